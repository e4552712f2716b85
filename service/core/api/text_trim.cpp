/*
 * Trims white space from both ends of UTF-8 text without copying it. trim works inwards from each
 * end, decoding one code point at a time and asking is_white_space whether to go on. The result is
 * a view into the caller's buffer, so that buffer must outlive it.
 */
#include "api/text_trim.hpp"

#include <optional>

#include "common/utf8.hpp"

namespace tessaly::api {
namespace {

// Decodes the code point at text[i]; length in n. Input is valid UTF-8.
char32_t decode_at(std::string_view text, std::size_t i, std::size_t& n) {
  const auto b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) {
    n = 1;
    return b;
  }
  n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
  if (i + n > text.size()) {
    n = 1;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits: E3 80 80 has n = 3 and mask 0x0F, and the loop then yields
  // 0x3000.
  char32_t cp = b & (0xFF >> (n + 1));
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return cp;
}

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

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

std::string_view trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t n = 1;
    if (!is_white_space(decode_at(text, begin, n))) break;
    begin += n;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Steps back over continuation bytes to find where the last code point starts.
    std::size_t start = end - 1;
    while (start > begin && is_continuation(text[start])) --start;
    std::size_t n = 1;
    if (!is_white_space(decode_at(text, start, n))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace tessaly::api
