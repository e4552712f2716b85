#include "analysis/standup.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/lexicon.hpp"
#include "analysis/task_rules.hpp"

namespace tessaly::analysis {
namespace {

const Lexicon& standup_names() {
  // clang-format off
  static const Lexicon lex{
      {U"站会", 1}, {U"站立会", 1}, {U"晨会", 1}, {U"早会", 1}, {U"班前会", 1}, {U"早班会", 1}, {U"每日例会", 1},
      {U"stand-up", 1}, {U"standup", 1}, {U"stand up", 1}, {U"daily scrum", 1}, {U"daily sync", 1}, {U"huddle", 1},
      {U"daily check-in", 1},
  };
  // clang-format on
  return lex;
}

// Times that open what one is about to do ("今天迁完…", "明天提测", "this afternoon I'll…").
const Lexicon& plan_times() {
  // clang-format off
  static const Lexicon lex{
      {U"今天", 1}, {U"今晚", 1}, {U"明天", 1}, {U"后天", 1}, {U"下午", 1}, {U"上午", 1}, {U"晚上", 1}, {U"中午", 1},
      {U"待会", 1}, {U"一会儿", 1}, {U"接下来", 1}, {U"本周", 1}, {U"这周", 1}, {U"下周", 1}, {U"周一", 1}, {U"周二", 1},
      {U"周三", 1}, {U"周四", 1}, {U"周五", 1}, {U"today", 1}, {U"tomorrow", 1}, {U"this afternoon", 1},
      {U"later today", 1}, {U"next", 1}, {U"will", 1}, {U"i'll", 1}, {U"then", 1}, {U"going to", 1},
  };
  // clang-format on
  return lex;
}

// What may stand before the time of a plan: "然后", "另外", "剩下的", "我", "and".
const Lexicon& plan_openers() {
  // clang-format off
  static const Lexicon lex{
      {U"然后", 1}, {U"另外", 1}, {U"剩下的", 1}, {U"剩下", 1}, {U"其余的", 1}, {U"我", 1}, {U"争取", 1}, {U"计划", 1},
      {U"打算", 1}, {U"and", 1}, {U"so", 1}, {U"i", 1},
  };
  // clang-format on
  return lex;
}

// Work under way, said as a report ("我在整理", "还在查", "still working on", "进展正常", "on track").
const Lexicon& under_way() {
  // clang-format off
  static const Lexicon lex{
      {U"在做", 1}, {U"在整理", 1}, {U"在跟", 1}, {U"在查", 1}, {U"在写", 1}, {U"在改", 1}, {U"在调", 1}, {U"在弄", 1},
      {U"在等", 1}, {U"在测", 1}, {U"在准备", 1}, {U"在对接", 1}, {U"在推进", 1}, {U"在处理", 1}, {U"在联调", 1},
      {U"在排查", 1}, {U"在梳理", 1}, {U"在核对", 1}, {U"在看", 1}, {U"在跑", 1}, {U"在谈", 1}, {U"在赶", 1},
      {U"进展正常", 1}, {U"进度正常", 1}, {U"进展顺利", 1}, {U"按计划推进", 1}, {U"一切正常", 1},
      {U"still working on", 1}, {U"i'm working on", 1}, {U"i am working on", 1}, {U"on track", 1},
      {U"i'm still", 1}, {U"still on", 1}, {U"making progress", 1}, {U"progressing", 1},
  };
  // clang-format on
  return lex;
}

// "在整理" reports work under way; "现在整理", "实在等不了" do not.
bool says_under_way(const Doc& doc, Span s) {
  for (std::size_t i = s.start; i < s.end;) {
    const LexFound f = under_way().find(doc.lower, Span{i, s.end});
    if (!f) return false;
    const char32_t before = f.pos > 0 ? doc.text[f.pos - 1] : U' ';
    if (doc.text[f.pos] != U'在' || std::u32string_view(U"现实存所自好").find(before) == std::u32string_view::npos) {
      return true;
    }
    i = f.pos + 1;
  }
  return false;
}

std::size_t skip_spaces(const Doc& doc, std::size_t i, std::size_t end) {
  while (i < end && is_space(doc.text[i])) ++i;
  return i;
}

bool clause_break(char32_t c) { return is_clause_sep(c) || is_sentence_end(c) || c == '.'; }

// Whether the clause at [i, end) opens with the time of a plan, after at most two openers.
bool opens_plan(const Doc& doc, std::size_t i, std::size_t end) {
  i = skip_spaces(doc, i, end);
  for (int k = 0; k < 2 && i < end; ++k) {
    const LexHit o = plan_openers().match_at(doc.lower, i);
    if (!o) break;
    i = skip_spaces(doc, i + o.length, end);
  }
  const LexHit t = plan_times().match_at(doc.lower, i);
  if (!t || i + t.length >= end) return false;
  // "今天继续联调", "today continuing with…": work still under way, not a plan.
  static const Lexicon kGoingOn{{U"继续", 1},     {U"接着", 1},       {U"还是", 1}, {U"还在", 1},
                                {U"continue", 1}, {U"continuing", 1}, {U"still", 1}};
  return !kGoingOn.match_at(doc.lower, skip_spaces(doc, i + t.length, end));
}

const Lexicon& not_own() {
  // clang-format off
  static const Lexicon lex{
      {U"谁", 1}, {U"哪位", 1}, {U"有人", 1}, {U"anyone", 1}, {U"someone", 1},
      {U"somebody", 1}, {U"anybody", 1}, {U"if ", 1},
  };
  // clang-format on
  return lex;
}

const Lexicon& back_references() {
  static const Lexicon lex{{U"这个", 1},   {U"那个", 1},     {U"这事", 1},
                           {U"这件事", 1}, {U"this one", 1}, {U"that one", 1}};
  return lex;
}

}  // namespace

bool own_plan(const Doc& doc, Span unit) {
  const std::size_t i = skip_spaces(doc, unit.start, unit.end);
  if (i >= unit.end || not_own().find(doc.lower, unit)) return false;
  // "大家…", "各位…" as the subject hand the work to all ("发给大家" does not).
  if (starts_with_at(doc.lower, i, U"大家") || starts_with_at(doc.lower, i, U"各位")) return false;
  // English work said with no subject is mostly a request; a time first ("today patching…") is one's plan.
  // A Chinese line that opens with an English term ("newsletter 的模板…") reads as Chinese.
  bool han = false;
  for (std::size_t k = i; k < unit.end && !han; ++k) han = is_han(doc.text[k]);
  if (!han && !plan_times().match_at(doc.lower, i)) return false;
  return !back_references().find(doc.lower, Span{i, std::min(unit.end, i + 8)});
}

bool is_standup_meeting(const Doc& doc) {
  // The title and the lines right after it.
  std::size_t end = 0;
  for (int lines = 0; end < doc.text.size() && lines < 3; ++end) lines += is_line_break(doc.text[end]);
  return static_cast<bool>(standup_names().find(doc.lower, Span{0, end}));
}

void mark_own_reports(const Doc& doc, Segmentation& seg) {
  const bool standup = is_standup_meeting(doc);
  std::optional<std::u32string> heading;  // "Leo：" alone on its line
  for (Block& b : seg.blocks) {
    if (!b.speaker) {
      heading.reset();
      continue;
    }
    if (b.body >= b.span.end && !b.list_item) {
      heading = b.speaker;
      continue;
    }
    const bool under_heading = b.list_item && heading && *heading == *b.speaker;
    if (!under_heading) heading.reset();
    b.own_report = standup || under_heading;
  }
}

std::size_t plan_after_status(const Doc& doc, Span unit) {
  for (std::size_t i = unit.start; i < unit.end; ++i) {
    if (!clause_break(doc.text[i]) || i == unit.start) continue;
    const std::size_t next = skip_spaces(doc, i + 1, unit.end);
    if (next < unit.end && opens_plan(doc, next, unit.end)) {
      const Span first{unit.start, i};
      if (is_done_or_cancelled(doc, first) || says_under_way(doc, first)) return next;
      return std::u32string::npos;
    }
  }
  return std::u32string::npos;
}

bool reports_status(const Doc& doc, Span unit) {
  return says_under_way(doc, unit) && plan_after_status(doc, unit) == std::u32string::npos;
}

}  // namespace tessaly::analysis
