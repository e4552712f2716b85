// Days counted from another day or event: "前两天", "前一周", "后三个工作日内", "当天", "two days before".
#include "analysis/calendar.hpp"
#include "analysis/due_dates.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/numbers.hpp"

namespace tessaly::analysis::detail {
namespace {

std::size_t skip_spaces(std::u32string_view text, std::size_t p, std::size_t end) {
  while (p < end && text[p] == ' ') ++p;
  return p;
}

// "两天", "3个工作日", "一周", "两个星期" at p: the count and unit, and where they end.
bool count_at(std::u32string_view text, std::size_t& p, std::size_t end, Offset& o) {
  const NumberAt n = number_at(text, p);
  // The count must be 1 to 365 and must leave at least one character before end, since a number
  // with no unit after it is no offset.
  if (!n || n.value <= 0 || n.value > 365 || p + n.length >= end) return false;
  std::size_t q = skip_spaces(text, p + n.length, end);
  static const Lexicon units{{U"天", kDays},    {U"日", kDays},      {U"个工作日", kWorkdays}, {U"工作日", kWorkdays},
                             {U"周", kWeeks},   {U"个星期", kWeeks}, {U"星期", kWeeks},        {U"个礼拜", kWeeks},
                             {U"礼拜", kWeeks}, {U"个月", kMonths}};
  const LexHit u = units.match_at(text, q);
  // The lexicon is given the whole text, so a unit that runs past end has to be turned down here.
  if (!u || q + u.length > end) return false;
  // p and o are written only once both number and unit have matched, so after a false the caller
  // still holds its old values.
  o.count = n.value;
  o.unit = u.tag;
  p = q + u.length;
  return true;
}

// What no event ends in: "前端", "前期", "后台", "后续" are words of their own.
bool word_goes_on(char32_t c, bool before) {
  static constexpr std::u32string_view kAfterQian = U"端台面期后天几些阵夕年提置往进去来排列沿线景者";
  static constexpr std::u32string_view kAfterHou = U"端台面续期来果天几年勤者门方排补备边头悔";
  return (before ? kAfterQian : kAfterHou).find(c) != std::u32string_view::npos;
}

}  // namespace

// Reads what follows an anchor: spaces and an optional 的, then a head such as 前 or 后, then a
// count. 前两天 gives count -2, 后三个工作日内 gives count 3 in working days. A 前 or 后 with no count is
// accepted only if bare is true. The length runs from the p passed in, so it includes the skipped
// spaces and 的.
std::optional<Offset> chinese_offset_at(std::u32string_view text, std::size_t p, std::size_t end, bool bare) {
  const std::size_t start = p;
  p = skip_spaces(text, p, end);
  if (p < end && text[p] == U'的') p = skip_spaces(text, p + 1, end);
  static const Lexicon heads{{U"前", 1},   {U"之前", 1}, {U"以前", 1},     {U"后", 2},      {U"之后", 2},
                             {U"以后", 2}, {U"当天", 3}, {U"当日", 3},     {U"那天", 3},    {U"那一天", 3},
                             {U"当晚", 3}, {U"那晚", 3}, {U"当天晚上", 3}, {U"那天晚上", 3}};
  const LexHit h = heads.match_at(text, p);
  if (!h || p + h.length > end) return std::nullopt;
  Offset o;
  p += h.length;
  // These heads are complete in themselves: they return before any count is looked for, whatever
  // bare says.
  if (h.tag == 3) {
    o.same_day = true;
    o.length = p - start;
    return o;
  }
  const bool before = h.tag == 1;
  const std::size_t after_head = p;
  std::size_t q = skip_spaces(text, p, end);
  if (!before) {
    static const Lexicon first{{U"第一个工作日", 1}, {U"的第一个工作日", 1}, {U"首个工作日", 1}, {U"第一天", 2}};
    if (const LexHit f = first.match_at(text, q); f && q + f.length <= end) {
      // The count stays 0 for a first working day because apply_offset tests first_workday before
      // it looks at count or unit.
      o.first_workday = f.tag == 1;
      o.count = f.tag == 2 ? 1 : 0;
      o.length = q + f.length - start;
      return o;
    }
  }
  if (count_at(text, q, end, o)) {
    if (before) {
      o.count = -o.count;
    } else {
      // 内 only lengthens the match: 后三天内 keeps the count of 后三天, so the result is the last day of
      // the span.
      static const Lexicon within{{U"内", 1}, {U"以内", 1}, {U"之内", 1}};
      if (const LexHit w = within.match_at(text, q); w && q + w.length <= end) q += w.length;
    }
    o.length = q - start;
    return o;
  }
  // Looks at the character directly after the head, with no spaces skipped: 后 followed by 台 is the
  // word 后台, not an offset. Phrases with a count have already returned.
  if (!bare || (after_head < end && word_goes_on(text[after_head], before))) return std::nullopt;
  o.vague = !before;  // "X前": X itself; "X后": some time after it
  o.length = after_head - start;
  return o;
}

// 提前两天 gives count -2. Days, working days and weeks are accepted, months are not. The unit may be
// tested in the same condition because count_at has filled it in by then.
std::optional<Offset> ahead_offset_at(std::u32string_view text, std::size_t p, std::size_t end) {
  if (p + 2 >= end || !starts_with_at(text, p, U"提前")) return std::nullopt;
  std::size_t q = skip_spaces(text, p + 2, end);
  Offset o;
  if (!count_at(text, q, end, o) || o.unit == kMonths) return std::nullopt;
  o.count = -o.count;
  o.length = q - p;
  return o;
}

// Reads backwards from pos, unit first and then count, going no further left than from while it
// collects words. For "two days before" with pos at "before", the unit is "days", the count -2 and
// the length 9, which includes the space ahead of pos.
std::optional<Offset> english_offset_before(std::u32string_view lower, std::size_t from, std::size_t pos) {
  std::size_t p = pos;
  while (p > from && lower[p - 1] == ' ') --p;
  std::size_t w = p;
  while (w > from && is_latin(lower[w - 1])) --w;
  const std::u32string_view unit = lower.substr(w, p - w);
  Offset o;
  if (unit == U"day" || unit == U"days" || unit == U"night" || unit == U"morning" || unit == U"evening") {
    o.unit = kDays;
  } else if (unit == U"week" || unit == U"weeks") {
    o.unit = kWeeks;
  } else if (unit == U"fortnight") {
    // "a fortnight before": two weeks
    std::size_t k = w;
    while (k > from && lower[k - 1] == ' ') --k;
    // Only a standalone "a" counts here; the "a" that ends a longer word is refused.
    if (k < 1 || lower[k - 1] != 'a' || (k >= 2 && is_word_char(lower[k - 2]))) return std::nullopt;
    o.unit = kWeeks;
    o.count = -2;
    o.length = pos - (k - 1);
    return o;
  } else {
    return std::nullopt;
  }
  // "two days", "3 working days", "the day": the count before the unit.
  const auto word_before = [&](std::size_t at, std::size_t& word_start) {
    std::size_t e = at;
    while (e > from && lower[e - 1] == ' ') --e;
    word_start = e;
    while (word_start > from && (is_latin(lower[word_start - 1]) || is_digit(lower[word_start - 1]))) --word_start;
    return lower.substr(word_start, e - word_start);
  };
  std::size_t k = w;
  std::u32string_view word = word_before(w, k);
  if (word == U"working" || word == U"business") {
    o.unit = kWorkdays;
    // The first parameter is a copy, so k can be both input and output: it moves from the start of
    // "working" to the start of the number, and the length then covers both words.
    word = word_before(k, k);
  }
  static const Lexicon counts{{U"the", 1},  {U"a", 1},    {U"one", 1}, {U"two", 2},   {U"three", 3},
                              {U"four", 4}, {U"five", 5}, {U"six", 6}, {U"seven", 7}, {U"ten", 10}};
  int n = 0;
  // The number must fill the whole word, so "3rd" is not read as 3.
  if (const NumberAt num = arabic_number_at(word, 0, 3); num && num.length == word.size()) {
    n = num.value;
  } else if (const LexHit c = counts.match_at(word, 0); c && c.length == word.size()) {
    n = c.tag;
  }
  if (n <= 0) return std::nullopt;
  o.count = -n;
  o.length = pos - k;
  return o;
}

// Moves the anchor by a signed offset. same_day and vague are not consulted here, so a caller that
// cares about them must look at them itself.
Date apply_offset(Date anchor, const Offset& o) {
  if (o.first_workday) {
    // Starts on the day after the anchor, so the anchor is never the answer: from a Friday,
    // Saturday and Sunday are passed over and Monday is returned.
    Date d = cal::add_days(anchor, 1);
    while (cal::iso_weekday(d) > 5) d = cal::add_days(d, 1);
    return d;
  }
  switch (o.unit) {
    case kWorkdays: {
      Date d = anchor;
      const int step = o.count < 0 ? -1 : 1;
      // Only Monday to Friday use up the count, and the anchor itself is not counted. From a
      // Monday, -2 passes Sunday and Saturday, counts Friday and stops on Thursday. Public
      // holidays count as ordinary weekdays.
      for (int left = o.count < 0 ? -o.count : o.count; left > 0;) {
        d = cal::add_days(d, step);
        if (cal::iso_weekday(d) <= 5) --left;
      }
      return d;
    }
    case kWeeks:
      return cal::add_days(anchor, 7 * o.count);
    case kMonths:
      return cal::add_months(anchor, o.count);
    default:
      return cal::add_days(anchor, o.count);
  }
}

}  // namespace tessaly::analysis::detail
