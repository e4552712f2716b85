#pragma once
// Character classes the rules are written in. Everything works on decoded code points so that positions are
// the wire's offsets directly.
#include <cstddef>
#include <string>
#include <string_view>

#include "common/white_space.hpp"

namespace tessaly::analysis {

// A half-open range of code points in the whole text.
struct Span {
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - start; }
  bool empty() const { return end <= start; }
};

// Asked of nearly every code point by nearly every rule, so defined here to be inlined.

// White space as the service trims it (common/white_space.hpp); ASCII and Han text answer without a call.
inline bool is_space(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  if (c < 0xA0 || (c > 0x3000 && c != 0xFEFF)) return false;
  return is_white_space(c);
}
inline bool is_line_break(char32_t c) { return c == '\n'; }  // \r counts as space so that CRLF lines work
inline bool is_han(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x2FA1F) ||
         (c >= 0xF900 && c <= 0xFAFF);
}
inline bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }
inline bool is_latin(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }  // ASCII letters
inline bool is_upper(char32_t c) { return c >= 'A' && c <= 'Z'; }
// ASCII letter, digit, apostrophe
inline bool is_word_char(char32_t c) { return is_latin(c) || is_digit(c) || c == '\'' || c == '_'; }
// 。！？!?；; and the full stop handled by ends_sentence
inline bool is_sentence_end(char32_t c) {
  return c == U'。' || c == U'！' || c == U'？' || c == '!' || c == '?' || c == U'；' || c == ';' || c == U'…';
}
// ，,；;：: and | (table cells)
inline bool is_clause_sep(char32_t c) {
  return c == U'，' || c == ',' || c == U'；' || c == ';' || c == U'：' || c == ':' || c == '|';
}
bool is_punct(char32_t c);  // punctuation that may be trimmed off the ends of a quote or title
inline bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }  // never in a title or name
inline char32_t to_lower(char32_t c) { return is_upper(c) ? c + 32 : c; }

// Whether the '.' at text[i] ends a sentence: followed by white space or the end, and no initial ("M. Ortiz").
bool full_stop_ends_sentence(std::u32string_view text, std::size_t i);
// True when text[i] ends a sentence: a sentence mark, or '.' followed by white space or the end. Asked of every
// code point of a block, so what is no mark answers inline.
inline bool ends_sentence(std::u32string_view text, std::size_t i) {
  const char32_t c = text[i];
  if (is_sentence_end(c)) return true;
  return c == '.' && full_stop_ends_sentence(text, i);
}

// Span with white space removed from both ends (may become empty).
Span trim(std::u32string_view text, Span s);
// Span with white space and punctuation removed from both ends.
Span trim_punct(std::u32string_view text, Span s);

// s without control characters (titles and names must be storable and printable).
std::u32string without_controls(std::u32string_view s);

inline bool starts_with_at(std::u32string_view text, std::size_t i, std::u32string_view word) {
  if (i > text.size() || text.size() - i < word.size()) return false;
  // Asked with a word at nearly every position: most calls fail on the first code point.
  if (!word.empty() && text[i] != word.front()) return false;
  return text.compare(i, word.size(), word) == 0;
}
// The same with a literal, whose length is known here rather than counted at every call.
template <std::size_t N>
inline bool starts_with_at(std::u32string_view text, std::size_t i, const char32_t (&word)[N]) {
  return starts_with_at(text, i, std::u32string_view(word, N - 1));
}

}  // namespace tessaly::analysis
