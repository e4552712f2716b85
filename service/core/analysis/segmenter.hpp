#pragma once
// Cuts minutes into segments: speaker turns (with their time stamps), blank-line paragraphs and list items;
// long ones are split again at sentence ends. Each segment is trimmed of white space; offsets are code points.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/chars.hpp"
#include "analysis/names.hpp"

namespace tessaly::analysis {

// The decoded text and its lower-cased twin (ASCII letters lowered, ’ as '), same length, so that Latin
// rules can match case-insensitively at the same positions.
struct Doc {
  std::u32string text;
  std::u32string lower;
};
Doc make_doc(std::u32string text);

struct Block {
  Span span;              // the segment
  std::size_t body = 0;   // where the segment's own words start (after stamp, speaker, list marker)
  std::optional<std::u32string> speaker;
  std::optional<std::int64_t> start_ms;
  std::optional<Span> item_owner;  // "张伟：" opening an item of a to-do list
  bool list_item = false;
  bool checked = false;       // "- [x]"
  bool in_todo_list = false;  // under a to-do heading ("待办：") or a to-do line itself ("TODO: ...")
};

struct Segmentation {
  std::vector<Block> blocks;
  NameBook names;  // speakers seen, for owner detection
};

inline constexpr std::size_t kSegmentSoftMax = 200;  // longer paragraphs split at sentence ends
inline constexpr std::size_t kSegmentHardMax = 1000;  // a sentence longer than this is cut anyway

Segmentation segment_text(const Doc& doc);

}  // namespace tessaly::analysis
