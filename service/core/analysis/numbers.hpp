#pragma once
// Small numbers as minutes write them: "15", "十五", "二十三", "两".
#include <cstddef>
#include <string_view>

namespace tessaly::analysis {

struct NumberAt {
  int value = 0;
  std::size_t length = 0;  // 0: no number at that position
  explicit operator bool() const { return length != 0; }
};

// Arabic digits (at most max_digits, and not followed by another digit) at text[i].
NumberAt arabic_number_at(std::u32string_view text, std::size_t i, std::size_t max_digits = 4);
// Chinese numerals from 1 to 99 at text[i].
NumberAt chinese_number_at(std::u32string_view text, std::size_t i);
// Either kind.
NumberAt number_at(std::u32string_view text, std::size_t i);

}  // namespace tessaly::analysis
