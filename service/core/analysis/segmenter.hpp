#pragma once
// Cuts minutes into segments, each trimmed of white space, offsets in code points over the whole text:
//  - a speaker's turn: "张伟：...", "Tom: ...", "[00:03:12] 李娜：...", "00:03:12 李娜：..." (the stamp gives
//    start_ms), or "张伟 00:01:23" alone on a line with the words on the lines below (up to a blank line);
//    the speaker prefix stays inside the segment so that segments cover the text's content;
//  - a list item: "1." "1、" "1)" "（1）" "一、" "-" "*" "•" "①" (and "- [ ]" / "- [x]" check boxes);
//  - a paragraph: lines up to a blank line, where a line that ends a sentence (。！？；.) ends the segment too,
//    since minutes put one statement per line; "标题：内容" lines stand alone;
//  - segments longer than kSegmentSoftMax are split at sentence ends, and run-on text at kSegmentHardMax.
// Speakers: see plausible_speaker() in names.hpp. Later lines and list items of a turn keep its speaker until
// a blank line. Under a to-do heading ("待办：", "Action items:"), "张伟：..." names the item's owner.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/chars.hpp"
#include "analysis/events.hpp"
#include "analysis/names.hpp"
#include "analysis/table_columns.hpp"

namespace tessaly::analysis {

// The decoded text and its lower-cased twin (ASCII letters lowered, ’ as '), same length, so that Latin
// rules can match case-insensitively at the same positions.
struct Doc {
  std::u32string text;
  std::u32string lower;
};
Doc make_doc(std::u32string text);

struct Block {
  Span span;             // the segment
  std::size_t body = 0;  // where the segment's own words start (after stamp, speaker, list marker)
  std::optional<std::u32string> speaker;
  std::optional<std::int64_t> start_ms;
  std::optional<Span> item_owner;  // "张伟：" opening an item of a to-do list
  bool list_item = false;
  bool checked = false;       // "- [x]"
  bool in_todo_list = false;  // under a to-do heading ("待办：") or a to-do line itself ("TODO: ...")
  bool joins_lines = false;   // a turn opened by "张伟 00:01:23" on its own line takes every line below
  bool speaker_owns = false;  // one of a run of "X：work" lines: an action list, X owns the line
  bool table_row = false;     // a row of a table with an owner column: that column names the owner
  TableRowCells row;          // a table row read by its header's columns
  bool own_report = false;    // the speaker reports their own work (a stand-up turn, an item under their name)
  bool label_only = false;    // a heading ("## 进展"), a table's header or rule row: labels, never a task
};

struct Segmentation {
  std::vector<Block> blocks;
  NameBook names;        // speakers seen, for owner detection
  EventCalendar events;  // the days the meeting gives its events, for due dates counted from them
};

inline constexpr std::size_t kSegmentSoftMax = 200;   // longer paragraphs split at sentence ends
inline constexpr std::size_t kSegmentHardMax = 1000;  // a sentence longer than this is cut anyway

Segmentation segment_text(const Doc& doc);

}  // namespace tessaly::analysis
