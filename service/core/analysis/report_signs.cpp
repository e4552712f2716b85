#include "analysis/report_signs.hpp"

#include "analysis/lexicon.hpp"

namespace tessaly::analysis {

namespace {

// A day gone by in Chinese reports only when what follows it is done ("我昨天已经寄了", "上周就报给设备处了"):
// "上周那批退货…要把赔付单给他们" names the goods, not the work.
constexpr int kPastDay = -1;
// With a day ahead to do it by ("上周定位到了…我今天提修复"), what went before is the reason, not the report.
constexpr int kPast = -2;

const Lexicon& report_sign_words() {
  using F = TaskFeature;
  constexpr auto tag = [](F f) { return static_cast<int>(f); };
  // clang-format off
  static const Lexicon lex{
      // a day gone by, or work that is behind us
      {U"昨天", kPastDay}, {U"昨晚", kPastDay}, {U"前天", kPastDay}, {U"上周", kPastDay},
      {U"上星期", kPastDay}, {U"上礼拜", kPastDay}, {U"上个月", kPastDay}, {U"上月", kPastDay},
      {U"去年", kPastDay}, {U"刚才", kPastDay}, {U"刚刚", kPastDay}, {U"已于", kPast},
      {U"早就", kPastDay}, {U"已经", kPast}, {U"yesterday", kPast},
      {U"last week", kPast}, {U"last month", kPast}, {U"last night", kPast},
      {U"last year", kPast}, {U"last friday", kPast}, {U"last monday", kPast},
      {U"earlier today", kPast}, {U"already", kPast}, {U"no further action", kPast},
      {U"was raised", kPast}, {U"were raised", kPast}, {U"is uploaded", kPast},
      {U"was uploaded", kPast}, {U"is filed", kPast}, {U"was filed", kPast},
      {U"has been", kPast}, {U"have been", kPast}, {U"went to", kPast},
      {U"approved it", kPast}, {U"came in", kPast}, {U"deployed", kPast}, {U"added", kPast}, {U"caused", kPast},
      {U"happened", kPast}, {U"failed", kPast}, {U"went down", kPast}, {U"rolled back", kPast}, {U"re-printed", kPast},
      {U"reprinted", kPast}, {U"restarted", kPast}, {U"noticed", kPast},
      // an event at its time, not work of anyone here
      {U"开幕", tag(F::event_said)}, {U"开展", tag(F::event_said)}, {U"开考", tag(F::event_said)}, {U"下来查", tag(F::event_said)},
      {U"来检查", tag(F::event_said)}, {U"来参观", tag(F::event_said)}, {U"来听", tag(F::event_said)}, {U"来验收", tag(F::event_said)},
      {U"暂定", tag(F::event_said)},
      {U"定在", tag(F::event_said)}, {U"报名截止", tag(F::event_said)}, {U"心里有个数", tag(F::event_said)},
      {U"就要开", tag(F::event_said)}, {U"号开始", tag(F::event_said)}, {U"日开始", tag(F::event_said)},
      {U"点开始", tag(F::event_said)}, {U"号统一报到", tag(F::event_said)}, {U"来人", tag(F::event_said)},
      {U"goes live", tag(F::event_said)}, {U"go live", tag(F::event_said)}, {U"will close", tag(F::event_said)},
      {U"closes at", tag(F::event_said)}, {U"leaves", tag(F::event_said)}, {U"kicks off", tag(F::event_said)},
      {U"is booked", tag(F::event_said)}, {U"is confirmed", tag(F::event_said)}, {U"is scheduled", tag(F::event_said)},
      {U"date of review", tag(F::dated_field)}, {U"date of the review", tag(F::dated_field)},
      // a report opened
      {U"汇报一下", tag(F::report_open)},
      {U"我先汇报", tag(F::report_open)}, {U"通报一下", tag(F::report_open)},
      {U"介绍一下情况", tag(F::report_open)}, {U"说一下情况", tag(F::report_open)},
      // a duty that recurs, or holds from now on
      {U"以后所有", tag(F::recurring)}, {U"以后每", tag(F::recurring)},
      {U"轮流", tag(F::recurring)}, {U"开始生产", tag(F::recurring)},
      {U"on the rota", tag(F::recurring)}, {U"from now on", tag(F::recurring)}, {U"going forward", tag(F::recurring)},
      {U"stay on", tag(F::recurring)}, {U"stays on", tag(F::recurring)},
      // work under way, or nothing more to do
      {U"在联系", tag(F::in_progress)}, {U"在跟进", tag(F::in_progress)}, {U"在沟通", tag(F::in_progress)},
      {U"在对接", tag(F::in_progress)}, {U"在路上", tag(F::in_progress)}, {U"no further action", tag(F::done)},
      {U"no action needed", tag(F::done)}, {U"无需跟进", tag(F::done)}, {U"不需要跟进", tag(F::done)},
      {U"已解决", tag(F::done)}, {U"已关闭", tag(F::done)},
      // a notice to all, or to whoever it may concern
      {U"通知说", tag(F::notice)}, {U"知悉", tag(F::notice)},
      {U"周知", tag(F::notice)}, {U"特此通知", tag(F::notice)}, {U"如需", tag(F::notice)}, {U"如有需要", tag(F::notice)},
      // a rule from a day on, or what is not to be done
      {U"从下周开始", tag(F::recurring)}, {U"从下月开始", tag(F::recurring)}, {U"从下个月开始", tag(F::recurring)},
      {U"从这周开始", tag(F::recurring)}, {U"从本周开始", tag(F::recurring)}, {U"从今天开始", tag(F::recurring)},
      {U"不安排", tag(F::recurring)}, {U"不要", tag(F::recurring)}, {U"不准", tag(F::recurring)}, {U"不许", tag(F::recurring)},
      {U"禁止", tag(F::recurring)}, {U"严禁", tag(F::recurring)}, {U"不得", tag(F::recurring)},
      // a matter put off or left open
      {U"先放着", tag(F::undecided)}, {U"再议", tag(F::undecided)},
      {U"不讨论", tag(F::undecided)}, {U"不作决定", tag(F::undecided)}, {U"不做决定", tag(F::undecided)},
      {U"到时候再", tag(F::undecided)}, {U"以后再说", tag(F::undecided)},
      // a matter left open
      {U"到底", tag(F::undecided)}, {U"let's not", tag(F::undecided)}, {U"能不能做", tag(F::undecided)}, {U"定了吗", tag(F::undecided)}, {U"定了没", tag(F::undecided)},
      {U"怎么样了", tag(F::undecided)}, {U"还是嘉宾", tag(F::undecided)}, {U"是不是要", tag(F::undecided)},
      {U"有没有定", tag(F::undecided)}, {U"whether", tag(F::undecided)}, {U"any update on", tag(F::undecided)},
      {U"how's the", tag(F::undecided)}, {U"how is the", tag(F::undecided)}, {U"what's happening with", tag(F::undecided)},
  };
  // clang-format on
  return lex;
}

}  // namespace

void add_report_signs(const Doc& doc, Span unit, bool due_ahead, TaskFeatures& f) {
  const Lexicon& signs = report_sign_words();  // once, not at every position
  for (std::size_t i = unit.start; i < unit.end;) {
    const LexHit h = signs.match_at(doc.lower, i);
    if (!h || i + h.length > unit.end) {
      ++i;
      continue;
    }
    if (h.tag >= 0) {
      f.set(static_cast<TaskFeature>(h.tag));
    } else if (!due_ahead && (h.tag == kPast ||
                              std::u32string_view(doc.text).substr(i + h.length, unit.end - i - h.length).find(U'了') !=
                                  std::u32string_view::npos)) {
      f.set(TaskFeature::past_said);
    }
    i += h.length;
  }
  // "下周三前再召开一次协调会": calling a meeting again is work, not this meeting opening.
  const std::u32string_view text = std::u32string_view(doc.text).substr(unit.start, unit.size());
  if (text.find(U"再召开") != std::u32string_view::npos || text.find(U"召开一次") != std::u32string_view::npos) {
    f.set(TaskFeature::opening, false);
  }
}

}  // namespace tessaly::analysis
