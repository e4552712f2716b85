// The words behind the task model's lexical features, each tagged with the feature it sets.
#include "analysis/task_feature_words.hpp"

namespace tessaly::analysis {

const Lexicon& task_feature_words() {
  using F = TaskFeature;
  constexpr auto tag = [](F f) { return static_cast<int>(f); };
  // clang-format off
  static const Lexicon lex{
      // a proposal or a question raised ("要不…", "I wonder if we should…", "asked whether")
      {U"要不", tag(F::proposal)}, {U"不如", tag(F::proposal)}, {U"建议", tag(F::proposal)}, {U"可以考虑", tag(F::proposal)},
      {U"是不是可以", tag(F::proposal)}, {U"或许", tag(F::proposal)}, {U"倒是可以", tag(F::proposal)},
      {U"i wonder", tag(F::proposal)}, {U"how about", tag(F::proposal)}, {U"what if", tag(F::proposal)},
      {U"should we", tag(F::proposal)}, {U"we could", tag(F::proposal)}, {U"maybe we", tag(F::proposal)},
      {U"i suggest", tag(F::proposal)}, {U"suggest", tag(F::proposal)}, {U"propose", tag(F::proposal)},
      {U"asked whether", tag(F::proposal)}, {U"asked if", tag(F::proposal)}, {U"whether we should", tag(F::proposal)},
      {U"问是否", tag(F::proposal)}, {U"问要不要", tag(F::proposal)},
      // a greeting that opens an announcement
      {U"各位早", tag(F::greeting)}, {U"大家早", tag(F::greeting)}, {U"大家好", tag(F::greeting)}, {U"早上好", tag(F::greeting)},
      {U"各位好", tag(F::greeting)}, {U"下午好", tag(F::greeting)}, {U"good morning", tag(F::greeting)},
      {U"hi all", tag(F::greeting)}, {U"hi everyone", tag(F::greeting)}, {U"hello everyone", tag(F::greeting)},
      {U"各位老师早", tag(F::greeting)}, {U"老师们早", tag(F::greeting)}, {U"各位同事早", tag(F::greeting)},
      {U"同事们早", tag(F::greeting)}, {U"家长们好", tag(F::greeting)}, {U"各位家长", tag(F::greeting)},
      // a meeting moved ("改到", "moved to")
      {U"改到", tag(F::reschedule)}, {U"同一时间", tag(F::reschedule)}, {U"next review", tag(F::reschedule)},
      {U"next meeting", tag(F::reschedule)}, {U"改为", tag(F::reschedule)}, {U"改成", tag(F::reschedule)},
      {U"推迟到", tag(F::reschedule)}, {U"改在", tag(F::reschedule)}, {U"顺延", tag(F::reschedule)}, {U"moved to", tag(F::reschedule)},
      {U"postponed", tag(F::reschedule)}, {U"rescheduled", tag(F::reschedule)},
      // a notice passed on ("告示：请…", "reminder for all: …")
      {U"告示", tag(F::notice)}, {U"念一下", tag(F::notice)}, {U"的通知", tag(F::notice)}, {U"通知邮件", tag(F::notice)},
      {U"继续执行", tag(F::notice)}, {U"new rule", tag(F::notice)}, {U"公告", tag(F::notice)}, {U"须知", tag(F::notice)}, {U"通告", tag(F::notice)},
      {U"提醒一下", tag(F::notice)}, {U"温馨提示", tag(F::notice)}, {U"请各位员工注意", tag(F::notice)}, {U"notice", tag(F::notice)},
      {U"reminder", tag(F::notice)}, {U"heads up", tag(F::notice)}, {U"heads-up", tag(F::notice)},
      {U"fyi", tag(F::notice)}, {U"emailed", tag(F::notice)}, {U"定于", tag(F::notice)}, {U"会议确认", tag(F::notice)},
      {U"is set for", tag(F::notice)},
      // work under way or waiting, reported ("还在调", "waiting on head office")
      {U"还在", tag(F::in_progress)}, {U"正在", tag(F::in_progress)}, {U"还没", tag(F::in_progress)},
      {U"评估中", tag(F::in_progress)}, {U"进行中", tag(F::in_progress)}, {U"待定", tag(F::in_progress)},
      {U"waiting on", tag(F::in_progress)}, {U"waiting for", tag(F::in_progress)},
      {U"in progress", tag(F::in_progress)}, {U"tbc", tag(F::in_progress)}, {U"tbd", tag(F::in_progress)},
      {U"still", tag(F::in_progress)}, {U"on track", tag(F::in_progress)}, {U"进展正常", tag(F::in_progress)},
      {U"进度正常", tag(F::in_progress)}, {U"在整理", tag(F::in_progress)}, {U"在做", tag(F::in_progress)},
      {U"在调", tag(F::in_progress)}, {U"在写", tag(F::in_progress)}, {U"在改", tag(F::in_progress)},
      {U"在推进", tag(F::in_progress)}, {U"i'm working on", tag(F::in_progress)}, {U"quick update", tag(F::in_progress)},
      {U"case update", tag(F::in_progress)}, {U"status update", tag(F::in_progress)},
      // a duty that recurs as it always has ("每月5日 | 常规工作", "every Friday | routine")
      {U"常规工作", tag(F::routine)}, {U"常规要求", tag(F::routine)}, {U"例行工作", tag(F::routine)}, {U"常规", tag(F::routine)},
      {U"例行", tag(F::routine)}, {U"按惯例", tag(F::routine)}, {U"照常", tag(F::routine)}, {U"routine", tag(F::routine)},
      {U"as usual", tag(F::routine)}, {U"老规矩", tag(F::routine)}, {U"照旧", tag(F::routine)}, {U"as always", tag(F::routine)}, {U"business as usual", tag(F::routine)},
      // how a spoken meeting opens ("今天开个碰头会", "this is the launch readiness check")
      {U"开个会", tag(F::opening)}, {U"我们开始吧", tag(F::opening)}, {U"我们开始 ", tag(F::opening)}, {U"我们 开始", tag(F::opening)},
      {U"今天主要", tag(F::opening)}, {U"今天 主要", tag(F::opening)}, {U"今天是", tag(F::opening)},
      {U"今天 是", tag(F::opening)}, {U"今天说一下", tag(F::opening)}, {U"今天 说 一下", tag(F::opening)},
      {U"先说一下", tag(F::opening)}, {U"召开", tag(F::opening)}, {U"开个短会", tag(F::opening)}, {U"开个碰头会", tag(F::opening)}, {U"今天开会", tag(F::opening)},
      {U"this is the", tag(F::opening)}, {U"welcome", tag(F::opening)}, {U"let's get going", tag(F::opening)},
      {U"let's get started", tag(F::opening)}, {U"开一下", tag(F::opening)}, {U"到齐了", tag(F::opening)},
      {U"差不多齐了", tag(F::opening)}, {U"咱们抓紧时间", tag(F::opening)}, {U"我先说", tag(F::opening)}, {U"快速过一下", tag(F::opening)}, {U"每人两句", tag(F::opening)},
      {U"每人说两句", tag(F::opening)},
      // a report in figures set against a period ("同比增长", "比去年高了一成")
      {U"同比", tag(F::figures)}, {U"比去年", tag(F::figures)}, {U"环比", tag(F::figures)},
      {U"year on year", tag(F::figures)}, {U"compared with last", tag(F::figures)},
  };
  // clang-format on
  return lex;
}

}  // namespace tessaly::analysis
