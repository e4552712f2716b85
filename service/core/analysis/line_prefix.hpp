#pragma once
// What opens a line of minutes: a time stamp ("[00:03:12]", "00:03:12", "(03:12)"), a speaker and colon
// ("张伟：", "Tom: "), a list marker ("1.", "1、", "（1）", "-", "*", "•", "- [x]") or a to-do heading
// ("待办：", "Action items:").
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/chars.hpp"

namespace tessaly::analysis {

struct TimeStamp {
  std::int64_t ms = 0;
  std::size_t end = 0;  // position after the stamp and its brackets
};

// A time stamp at text[i] (brackets optional).
std::optional<TimeStamp> time_stamp_at(std::u32string_view text, std::size_t i, std::size_t limit);

struct NameColon {
  Span name;
  std::size_t body = 0;  // first position after the colon and its spaces
};

// "name：" or "name: " at the start of line (1-20 characters, no sentence punctuation, no digits for ASCII
// colons so that "10:30" stays a time). The name is not yet judged to be a speaker.
std::optional<NameColon> name_colon_at(std::u32string_view text, std::size_t i, std::size_t line_end);

struct ListMarker {
  std::size_t body = 0;  // first position after the marker and its spaces
  bool checked = false;  // "- [x]": already done
};

std::optional<ListMarker> list_marker_at(std::u32string_view text, std::size_t i, std::size_t line_end);

struct ListHeader {
  std::size_t body = 0;  // text after the heading's colon on the same line (== line end when none)
};

// A to-do heading at text[i]: a heading word, optionally followed by "：" or ":" (or "如下：").
// lower is the lower-cased text.
std::optional<ListHeader> list_header_at(std::u32string_view lower, std::size_t i, std::size_t line_end);

}  // namespace tessaly::analysis
