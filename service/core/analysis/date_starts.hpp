#pragma once
// Asked at every position of every unit, and of the whole meeting for its calendar: whether a day, a date or a
// time of day may start there. The readers cost a call and a look at every form they know; most positions start
// none, and are turned away here inline.
#include <cstddef>
#include <string_view>

#include "analysis/char_set.hpp"
#include "analysis/chars.hpp"

namespace tessaly::analysis::detail {

// The characters a Chinese date phrase can start with (digits, numerals, 下周, 本月, 星期, 礼拜, 第二天, Q3,
// 今天, 明早, 后天, 大后天, 月底, 季度, 年底, 当天, 中旬, 上午, 早上, 晚上, 国庆, 元旦, 五一, 劳动节).
inline constexpr std::u32string_view kDateStarts =
    U"0123456789一二三四五六七八九十两半零〇下本这周星礼第Qq今明后大月季年当中上早晚国元劳";
inline bool may_start_date(char32_t c) {
  static const CharSet starts{kDateStarts};
  return starts.contains(c);
}

// Whether any reader of days or times (Chinese dates, English dates, clock limits) may start at i. Text and lower
// differ only in ASCII letters, which the English readers see. Inside a Latin word only a quarter starts ("Q3").
inline bool may_start_day_or_time(std::u32string_view text, std::u32string_view lower, std::size_t i) {
  const char32_t c = lower[i];
  if (is_latin(c)) return i == 0 || !is_word_char(lower[i - 1]) || c == 'q';
  return is_digit(c) || may_start_date(text[i]);
}

// English dates start a word, with a letter or a digit.
inline bool may_start_english_date(std::u32string_view lower, std::size_t i) {
  return (is_latin(lower[i]) || is_digit(lower[i])) && (i == 0 || !is_word_char(lower[i - 1]));
}

}  // namespace tessaly::analysis::detail
