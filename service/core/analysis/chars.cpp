/*
 * Holds the character tests too long to inline, and trimming that only moves a span's ends over
 * the text.
 */
#include "analysis/chars.hpp"

namespace tessaly::analysis {

bool is_punct(char32_t c) {
  // ASCII # % & and @ are left out, so trimming "50%," drops the comma but keeps the percent sign.
  if (c < 0x80)
    return (c >= '!' && c <= '/' && c != '#' && c != '%' && c != '&' && c != '@') || (c >= ':' && c <= '?') ||
           c == '\\' || c == '^' || c == '`' || c == '|' || c == '~' || c == '[' || c == ']' || c == '{' || c == '}';
  return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
         (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65) || (c >= 0x2010 && c <= 0x2027) || c == 0xB7;
}

// Tabs and line breaks go with nothing in their place: "a\tb" becomes "ab", so offsets into s may
// no longer fit.
std::u32string without_controls(std::u32string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    if (!is_control(c)) out.push_back(c);
  }
  return out;
}

bool full_stop_ends_sentence(std::u32string_view text, std::size_t i) {
  // "M. Ortiz": an initial is no sentence end.
  if (i >= 1 && is_upper(text[i - 1]) && (i == 1 || !is_latin(text[i - 2])) && i + 2 < text.size() &&
      text[i + 1] == ' ' && is_upper(text[i + 2])) {
    return false;
  }
  return i + 1 >= text.size() || is_space(text[i + 1]);
}

Span trim(std::u32string_view text, Span s) {
  while (s.start < s.end && is_space(text[s.start])) ++s.start;
  while (s.end > s.start && is_space(text[s.end - 1])) --s.end;
  return s;
}

// One loop takes both kinds, so mixed runs such as ", (" come off whole.
Span trim_punct(std::u32string_view text, Span s) {
  while (s.start < s.end && (is_space(text[s.start]) || is_punct(text[s.start]))) ++s.start;
  while (s.end > s.start && (is_space(text[s.end - 1]) || is_punct(text[s.end - 1]))) --s.end;
  return s;
}

}  // namespace tessaly::analysis
