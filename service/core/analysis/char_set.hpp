#pragma once
// A set of code points asked about at nearly every position of a meeting ("is this a function word", "is this a
// verb said as one character"). Searching a string of fifty characters one by one cost more than the rule that
// asked; a folded bit filter turns most code points away at once, and a sorted copy answers the rest.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessaly::analysis {

class CharSet {
 public:
  explicit CharSet(std::u32string_view chars) : sorted_(chars) {
    std::sort(sorted_.begin(), sorted_.end());
    for (char32_t c : sorted_) {
      const std::size_t bit = c & (kFilterBits - 1);
      filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
  }

  bool empty() const { return sorted_.empty(); }
  bool contains(char32_t c) const {
    const std::size_t bit = c & (kFilterBits - 1);
    if (!((filter_[bit / 64] >> (bit % 64)) & 1)) return false;
    return std::binary_search(sorted_.begin(), sorted_.end(), c);
  }

 private:
  static constexpr std::size_t kFilterBits = 4096;
  std::uint64_t filter_[kFilterBits / 64] = {};
  std::u32string sorted_;
};

}  // namespace tessaly::analysis
