/*
 * Decides which code points count as white space and trims UTF-8 text at both ends with one shared
 * test, returning a view into the caller's text that lives no longer than that text.
 */
#include "common/white_space.hpp"

#include "common/utf8.hpp"

namespace tessaly {
namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the white space that starts at text[i], 0 when none does.
std::size_t white_space_at(std::string_view text, std::size_t i) {
  char32_t cp = 0;
  const std::size_t n = utf8::decode_at(text, i, cp);
  return n != 0 && is_white_space(cp) ? n : 0;
}

}  // namespace

bool is_white_space(char32_t cp) {
  switch (cp) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t n = white_space_at(text, begin);
    if (n == 0) break;
    begin += n;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = end - 1;
    while (start > begin && is_continuation(text[start])) --start;
    // The sequence must reach exactly to end. For E3 80 80 (U+3000) start steps back two bytes and
    // length 3 matches; a space followed by a stray continuation byte gives 1 against 2, so both
    // bytes stay.
    if (white_space_at(text, start) != end - start) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace tessaly
