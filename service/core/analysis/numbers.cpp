/*
 * Reads a small number at one position of a text and returns its value with the characters it
 * took, trying Chinese numerals only where Arabic digits give nothing.
 */
#include "analysis/numbers.hpp"

#include "analysis/chars.hpp"

namespace tessaly::analysis {
namespace {

int chinese_digit(char32_t c) {
  switch (c) {
    case U'一':
      return 1;
    case U'二':
    case U'两':
      return 2;
    case U'三':
      return 3;
    case U'四':
      return 4;
    case U'五':
      return 5;
    case U'六':
      return 6;
    case U'七':
      return 7;
    case U'八':
      return 8;
    case U'九':
      return 9;
    default:
      // 十 lands here too, so chinese_number_at tests for it before rejecting a negative digit.
      return -1;
  }
}

}  // namespace

NumberAt arabic_number_at(std::u32string_view text, std::size_t i, std::size_t max_digits) {
  std::size_t n = 0;
  int value = 0;
  while (i + n < text.size() && is_digit(text[i + n])) {
    // A longer run is refused whole, not cut: with a limit of 4, "12345" gives no number rather
    // than 1234.
    if (n == max_digits) return {};
    value = value * 10 + static_cast<int>(text[i + n] - '0');
    ++n;
  }
  if (n == 0) return {};
  return NumberAt{value, n};
}

NumberAt chinese_number_at(std::u32string_view text, std::size_t i) {
  if (i >= text.size()) return {};
  // Past the end this yields 0, which matches no numeral, so look-ahead needs no bounds checks.
  const auto at = [&](std::size_t k) -> char32_t { return i + k < text.size() ? text[i + k] : 0; };
  const int d0 = chinese_digit(at(0));
  if (at(0) == U'十') {  // 十, 十五
    const int d1 = chinese_digit(at(1));
    return d1 > 0 ? NumberAt{10 + d1, 2} : NumberAt{10, 1};
  }
  if (d0 < 0) return {};
  if (at(1) == U'十') {  // 二十, 二十三
    const int d2 = chinese_digit(at(2));
    // "二十三" gives 2 * 10 + 3 = 23, length 3.
    return d2 > 0 ? NumberAt{d0 * 10 + d2, 3} : NumberAt{d0 * 10, 2};
  }
  return NumberAt{d0, 1};
}

NumberAt number_at(std::u32string_view text, std::size_t i) {
  if (NumberAt n = arabic_number_at(text, i)) return n;
  return chinese_number_at(text, i);
}

}  // namespace tessaly::analysis
