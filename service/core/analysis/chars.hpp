#pragma once
// Character classes the rules are written in. Everything works on decoded code points so that positions are
// the wire's offsets directly.
#include <cstddef>
#include <string>
#include <string_view>

namespace tessaly::analysis {

// A half-open range of code points in the whole text.
struct Span {
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - start; }
  bool empty() const { return end <= start; }
};

bool is_space(char32_t c);       // white space as the service trims it (common/white_space.hpp)
bool is_line_break(char32_t c);  // \n only; \r counts as space so that CRLF lines work
bool is_han(char32_t c);
bool is_digit(char32_t c);
bool is_latin(char32_t c);  // ASCII letters
bool is_upper(char32_t c);
bool is_word_char(char32_t c);     // ASCII letter, digit, apostrophe
bool is_sentence_end(char32_t c);  // 。！？!?；; and the full stop handled by ends_sentence
bool is_clause_sep(char32_t c);    // ，,；;：: and | (table cells)
bool is_punct(char32_t c);         // punctuation that may be trimmed off the ends of a quote or title
bool is_control(char32_t c);       // C0, DEL and C1: never part of a title or a name
char32_t to_lower(char32_t c);

// True when text[i] ends a sentence: a sentence mark, or '.' followed by white space or the end.
bool ends_sentence(std::u32string_view text, std::size_t i);

// Span with white space removed from both ends (may become empty).
Span trim(std::u32string_view text, Span s);
// Span with white space and punctuation removed from both ends.
Span trim_punct(std::u32string_view text, Span s);

// s without control characters (titles and names must be storable and printable).
std::u32string without_controls(std::u32string_view s);

bool starts_with_at(std::u32string_view text, std::size_t i, std::u32string_view word);

}  // namespace tessaly::analysis
