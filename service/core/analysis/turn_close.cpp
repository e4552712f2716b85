#include "analysis/turn_close.hpp"

#include <algorithm>

#include "analysis/corrections.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

constexpr std::size_t kCloseWords = 12;  // "可以", "那就周四吧", "ok, Monday then"

std::size_t words_from(const Doc& doc, Span s) {
  std::size_t p = s.start;
  while (p < s.end && (is_space(doc.text[p]) || is_punct(doc.text[p]) || doc.text[p] == '@')) ++p;
  return p;
}

const Lexicon& close_acceptances() {
  // clang-format off
  static const Lexicon lex{
      {U"好", 1}, {U"好的", 1}, {U"行", 1}, {U"可以", 1}, {U"没问题", 1}, {U"那就", 1}, {U"就", 1}, {U"也行", 1},
      {U"也可以", 1}, {U"ok", 1}, {U"okay", 1}, {U"fine", 1}, {U"is fine", 1}, {U"works", 1},
      {U"sure", 1}, {U"agreed", 1}, {U"deal", 1}, {U"great", 1}, {U"yes", 1}, {U"嗯", 1}, {U"对", 1},
  };
  // clang-format on
  return lex;
}

}  // namespace

bool pushes_back(const Doc& doc, Span s) {
  // clang-format off
  static const Lexicon lex{
      {U"吗", 1}, {U"?", 1}, {U"？", 1}, {U"来不及", 1}, {U"有点紧", 1}, {U"有点赶", 1}, {U"有点难", 1}, {U"有点悬", 1},
      {U"有点晚", 1}, {U"太晚", 1}, {U"晚了", 1}, {U"太迟", 1}, {U"不行", 1}, {U"改", 1}, {U"instead", 1},
      {U"to be safe", 1}, {U"how about", 1}, {U"could we", 1}, {U"can we", 1}, {U"too late", 1}, {U"is tight", 1},
      {U"'s tight", 1}, {U"too tight", 1}, {U"tough", 1}, {U"can't make", 1}, {U"won't make", 1}, {U"earlier", 1},
      {U"提前", 1}, {U"早一点", 1}, {U"早点", 1},
  };
  // clang-format on
  return static_cast<bool>(lex.find(doc.lower, s));
}

bool closes_meeting(const Doc& doc, Span s) {
  // clang-format off
  static const Lexicon lex{
      // Not "就这样" alone: "那就这样，周五前交" agrees on how.
      {U"散会", 1}, {U"散了", 1}, {U"今天就这样", 1}, {U"今天先这样", 1}, {U"今天就先这样", 1}, {U"就到这", 1},
      {U"先到这", 1}, {U"到此为止", 1},
      {U"that's all for today", 1}, {U"that's it for today", 1}, {U"let's wrap up", 1}, {U"meeting closed", 1},
      {U"that's all for now", 1}, {U"let's leave it there", 1},
  };
  // clang-format on
  return static_cast<bool>(lex.find(doc.lower, s));
}

CloseKind asker_close_kind(const Doc& doc, Span s, const std::vector<DuePhrase>& dates, const TaskCandidate& t) {
  const std::size_t p = words_from(doc, s);
  if (p >= s.end || closes_meeting(doc, s)) return CloseKind::kNone;
  // A close names the day already on the table ("行 下周三…", "年底前有点晚…") or is only a word or two; a
  // longer turn with another day has moved on to something else.
  const DuePhrase* first = nullptr;
  for (const DuePhrase& d : dates) {
    if (d.usable && !d.start) {
      first = &d;
      break;
    }
  }
  // "Thursday's fine" after "next Thursday": the same weekday restates it.
  const auto gap =
      first && t.due_date ? (std::chrono::sys_days{first->date} - std::chrono::sys_days{*t.due_date}).count() : 1;
  const bool restates = gap == 0 || gap == 7 || gap == -7;
  // "actually wait no we need it before the demo on wednesday": taking the answer back counters it.
  const bool withdraws = opens_with_withdrawal(doc, s);
  if (!restates && !withdraws && s.end - p > kCloseWords) return CloseKind::kNone;
  std::size_t after = p;
  if (!dates.empty() && dates.front().span.start <= p) {
    after = dates.front().span.end;
    if (starts_with_at(doc.lower, after, U"'s ")) after += 3;
    while (after < s.end && (is_space(doc.text[after]) || is_punct(doc.text[after]))) ++after;
  }
  // "行 下周三", "25号 行", "Thursday's fine": agreeing first, or restating the day and then agreeing.
  const bool agrees = static_cast<bool>(close_acceptances().match_at(doc.lower, p)) ||
                      (after != p && static_cast<bool>(close_acceptances().match_at(doc.lower, after)));
  const bool day_said = std::any_of(dates.begin(), dates.end(), [](const DuePhrase& d) { return d.usable; });
  // "年底前有点晚 … 二十五号之前做完": pushing back on the reply's day with one of its own.
  if (!agrees && day_said && (withdraws || pushes_back(doc, s))) return CloseKind::kCounters;
  return agrees ? CloseKind::kAccepts : CloseKind::kNone;
}

std::optional<DuePhrase> close_day(CloseKind kind, const std::vector<DuePhrase>& dates, const TaskCandidate& t) {
  std::optional<DuePhrase> day;
  for (const DuePhrase& d : dates) {
    if (!d.usable || d.start || d.event_day) continue;
    if (kind == CloseKind::kAccepts) {  // the day it restates comes first; "deadline 是月底" after it is context
      day = d;
      break;
    }
    if (d.deadline || !day || !day->deadline) day = d;
  }
  if (day && t.due_date && kind == CloseKind::kAccepts) {
    // "Thursday's fine" after "could we say next Thursday": the same weekday, said without "next".
    const auto gap = (std::chrono::sys_days{day->date} - std::chrono::sys_days{*t.due_date}).count();
    if (gap != 0 && gap % 7 == 0) return std::nullopt;
    // "那就十五号" after "十月十五号吧": the same day of the month, said without its month.
    if (gap != 0 && day->date.day() == t.due_date->day()) return std::nullopt;
  }
  return day;
}

}  // namespace tessaly::analysis
