// Times of day: "两点前" and "before 2pm" with no day said are limits on the meeting's own day; after a day
// ("明天 by 5pm", "Friday before noon") they only make that day's phrase longer.
#include "analysis/due_dates.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/numbers.hpp"

namespace tessaly::analysis::detail {
namespace {

// "2pm", "2 pm", "10:30", "5:30pm", "noon", "lunch": the words of a time of day at lower[p].
std::size_t english_time_at(std::u32string_view lower, std::size_t p, std::size_t end) {
  static const Lexicon named{{U"noon", 1},       {U"midday", 1},           {U"lunch", 1},       {U"lunchtime", 1},
                             {U"lunch time", 1}, {U"the end of lunch", 1}, {U"end of lunch", 1}};
  if (const LexHit h = named.match_at(lower, p); h && p + h.length <= end) {
    const std::size_t q = p + h.length;
    return q < lower.size() && is_word_char(lower[q]) ? 0 : h.length;
  }
  if (p > 0 && (is_word_char(lower[p - 1]) || lower[p - 1] == ':')) return 0;
  const NumberAt hour = arabic_number_at(lower, p, 2);
  if (!hour || hour.value > 24) return 0;
  std::size_t q = p + hour.length;
  bool minutes = false;
  if (q + 2 < end && lower[q] == ':' && is_digit(lower[q + 1]) && is_digit(lower[q + 2])) {
    q += 3;
    minutes = true;
  }
  std::size_t r = q;
  if (r < end && lower[r] == ' ') ++r;
  for (std::u32string_view w : {U"am", U"pm", U"a.m.", U"p.m."}) {
    if (r + w.size() <= end && starts_with_at(lower, r, w) &&
        (r + w.size() >= lower.size() || !is_word_char(lower[r + w.size()]) || w.back() == '.')) {
      return hour.value <= 12 ? r + w.size() - p : 0;
    }
  }
  // "by 5" alone may be a day of the month; only "by 17:00" is a time without am or pm.
  if (!minutes || (q < lower.size() && is_word_char(lower[q]))) return 0;
  return q - p;
}

// "两点", "一点半", "3点20", "14:00", "十点二十分" at text[p]: a time of day.
std::size_t chinese_time_at(std::u32string_view text, std::size_t p, std::size_t end) {
  if (p > 0 && (is_digit(text[p - 1]) || text[p - 1] == '.' || text[p - 1] == ':' || is_latin(text[p - 1]))) return 0;
  const NumberAt hour = number_at(text, p);
  if (!hour || hour.value > 24 || p + hour.length >= end) return 0;
  std::size_t q = p + hour.length;
  if (text[q] == ':') {
    if (q + 2 >= end || !is_digit(text[q + 1]) || !is_digit(text[q + 2])) return 0;
    return q + 3 - p;
  }
  if (text[q] != U'点') return 0;
  ++q;
  if (q < end && text[q] == U'半') return q + 1 - p;
  if (const NumberAt m = number_at(text, q); m && m.value < 60 && q + m.length <= end) {
    q += m.length;
    if (q < end && text[q] == U'分') ++q;
  }
  return q - p;
}

bool chinese_numeral(char32_t c) {
  switch (c) {
    case U'一':
    case U'二':
    case U'两':
    case U'三':
    case U'四':
    case U'五':
    case U'六':
    case U'七':
    case U'八':
    case U'九':
    case U'十':
    case U'零':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::size_t english_time_after(std::u32string_view lower, std::size_t p, std::size_t end) {
  static const Lexicon links{{U"by ", 1}, {U"before ", 1}, {U"at ", 0}};
  std::size_t q = p;
  if (q < end && (lower[q] == ' ' || lower[q] == ',')) ++q;
  while (q < end && lower[q] == ' ') ++q;
  if (const LexHit h = links.match_at(lower, q); h && q + h.length <= end) q += h.length;
  const std::size_t t = english_time_at(lower, q, end);
  return t == 0 ? 0 : q + t - p;
}

std::optional<ClockLimit> clock_limit_at(std::u32string_view text, std::u32string_view lower, std::size_t i,
                                         std::size_t end) {
  // Called at nearly every position: most are turned away by their first characters.
  if (i >= end) return std::nullopt;
  const char32_t c = lower[i];
  if (c == 'b' || c == 'n') {
    if (i + 3 >= end || !(lower[i + 1] == 'y' || lower[i + 1] == 'e' || lower[i + 1] == 'o')) return std::nullopt;
  } else {
    // A number of at most two characters, then 点 or ':'.
    if (!is_digit(c) && !chinese_numeral(c)) return std::nullopt;
    bool mark = false;
    for (std::size_t k = i + 1; k < end && k <= i + 3 && !mark; ++k) mark = text[k] == U'点' || text[k] == ':';
    if (!mark) return std::nullopt;
  }
  // "两点前", "一点半之前", "14:00前"
  if (const std::size_t t = chinese_time_at(text, i, end)) {
    std::size_t q = i + t;
    if (q < end && text[q] == ' ') ++q;
    for (std::u32string_view w : {U"之前", U"以前", U"前"}) {
      if (q + w.size() <= end && starts_with_at(text, q, w)) return ClockLimit{q + w.size() - i};
    }
    return std::nullopt;
  }
  // "before 2pm", "by noon", "before lunch"
  if (i > 0 && is_word_char(lower[i - 1])) return std::nullopt;
  // Not "until": "late checkout until 2 pm" is how long something lasts.
  for (std::u32string_view w : {U"before ", U"by ", U"no later than "}) {
    if (i + w.size() < end && starts_with_at(lower, i, w)) {
      std::size_t q = i + w.size();
      while (q < end && lower[q] == ' ') ++q;
      if (const std::size_t t = english_time_at(lower, q, end)) return ClockLimit{q + t - i};
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace tessaly::analysis::detail
