#pragma once
// The input of the training tools: meetings on standard input, each as a line
// "<base date YYYY-MM-DD> <byte count>" followed by that many bytes of UTF-8 text.
#include <iostream>
#include <string>

#include "common/date.hpp"

namespace tessaly::bench {

// Calls each(n, text, base) for every meeting in order; answers the tool's exit code (2 for a broken frame).
template <typename Each>
int for_each_meeting(const char* tool, Each each) {
  std::ios::sync_with_stdio(false);
  std::string date;
  std::size_t bytes = 0;
  for (std::size_t n = 0; std::cin >> date >> bytes; ++n) {
    std::cin.get();  // the line break after the header
    std::string text(bytes, '\0');
    if (!std::cin.read(text.data(), static_cast<std::streamsize>(bytes))) {
      std::cerr << tool << ": meeting " << n << " is cut short\n";
      return 2;
    }
    const auto base = parse_iso_date(date);
    if (!base) {
      std::cerr << tool << ": meeting " << n << " has a bad date " << date << "\n";
      return 2;
    }
    each(n, text, *base);
  }
  return 0;
}

}  // namespace tessaly::bench
