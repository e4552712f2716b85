/*
 * Builds comparison keys from text. Both key functions decode UTF-8 to code points and re-encode
 * them through fold_char; the title key also narrows full-width letters and digits and skips what
 * is_dropped reports. Text that fails to decode comes back unchanged, so neither function reports
 * an error. The LIKE helper works on raw bytes and folds nothing.
 */
#include "domain/text_keys.hpp"

#include "common/utf8.hpp"

namespace tessaly::domain {
namespace {

char32_t fold_char(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;    // Latin-1
  if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;  // Latin Extended-A pairs
  // Upper case sits on odd code points here, not even ones: 0x139 becomes 0x13A.
  if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
  if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
  if (c == 0x178) return 0xFF;
  if (c == 0x179 || c == 0x17B || c == 0x17D) return c + 1;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;  // full-width Latin
  return c;
}

bool is_dropped(char32_t c) {
  if (c <= 0x7F) return !((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'));
  if (c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x206F)) return true;  // spaces, general punctuation
  if (c >= 0x3001 && c <= 0x303F) return true;                                // CJK punctuation
  if (c >= 0xFF01 && c <= 0xFF0F) return true;                                // full-width punctuation
  if ((c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65)) return true;
  return c == 0xFE0F || c == 0xFEFF;
}

}  // namespace

std::string fold_case(std::string_view text) {
  auto decoded = utf8::decode(text);
  if (!decoded) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (char32_t c : *decoded) utf8::append(out, fold_char(c));
  return out;
}

std::string normalise_title(std::string_view title) {
  auto decoded = utf8::decode(title);
  if (!decoded) return std::string(title);
  std::string out;
  for (char32_t c : *decoded) {
    // Narrowed before folding, so full-width A (0xFF21) becomes 0x41 and then 0x61, the same key
    // as a plain a.
    if (c >= 0xFF10 && c <= 0xFF5A && !(c >= 0xFF1A && c <= 0xFF20) && !(c >= 0xFF3B && c <= 0xFF40))
      c -= 0xFEE0;  // full-width digits and letters
    // A title made only of such characters ends as an empty key.
    if (is_dropped(c)) continue;
    utf8::append(out, fold_char(c));
  }
  return out;
}

std::string like_contains_pattern(std::string_view needle) {
  std::string out = "%";
  for (char c : needle) {
    // The needle 50% becomes %50\%%, and an empty one becomes %%, which matches any text.
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  out += '%';
  return out;
}

}  // namespace tessaly::domain
