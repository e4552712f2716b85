/*
 * Sets label_only on the blocks at the top of a document that name or describe it, so a line such
 * as "日期：5月12日" is told apart from content. One pass walks the opening blocks in order: the first
 * may qualify as a title or a header line, the later ones only as header lines. Both tests match
 * word lists against the lowercased text but read punctuation from the original, with the same
 * offsets serving both.
 */
#include "analysis/doc_title.hpp"

#include "analysis/lexicon.hpp"

namespace tessaly::analysis {
namespace {

// Words that name a kind of document or meeting.
const Lexicon& document_words() {
  // clang-format off
  static const Lexicon lex{
      {U"纪要", 1}, {U"会议", 1}, {U"周会", 1}, {U"例会", 1}, {U"月会", 1}, {U"晨会", 1}, {U"早会", 1}, {U"站会", 1},
      {U"碰头会", 1}, {U"协调会", 1}, {U"推进会", 1}, {U"复盘", 1}, {U"跟踪表", 1}, {U"推进表", 1}, {U"跟进表", 1},
      {U"分解表", 1}, {U"分派表", 1}, {U"清单", 1}, {U"决议", 1}, {U"行动项", 1}, {U"待办", 1}, {U"议程", 1},
      {U"review", 1}, {U"minutes", 1}, {U"meeting", 1}, {U"stand-up", 1}, {U"standup", 1}, {U"agenda", 1},
      {U"action list", 1}, {U"action items", 1}, {U"actions", 1}, {U"retro", 1}, {U"retrospective", 1},
      {U"sync", 1}, {U"huddle", 1}, {U"check-in", 1}, {U"debrief", 1}, {U"briefing", 1}, {U"tracker", 1},
      {U"weekly", 1}, {U"monthly", 1}, {U"daily", 1}, {U"committee", 1}, {U"board", 1},
  };
  // clang-format on
  return lex;
}

// Labels of a header line: when, where, who chairs or writes the minutes.
const Lexicon& header_labels() {
  // clang-format off
  static const Lexicon lex{
      {U"日期", 1}, {U"时间", 1}, {U"更新", 1}, {U"更新日期", 1}, {U"更新时间", 1}, {U"汇总", 1}, {U"主持", 1},
      {U"主持人", 1}, {U"记录", 1}, {U"记录人", 1}, {U"地点", 1}, {U"会议时间", 1}, {U"会议地点", 1}, {U"整理", 1},
      {U"date", 1}, {U"time", 1}, {U"updated", 1}, {U"location", 1}, {U"venue", 1}, {U"chair", 1},
      {U"facilitator", 1}, {U"note-taker", 1}, {U"notes by", 1}, {U"minutes by", 1}, {U"recorder", 1},
  };
  // clang-format on
  return lex;
}

bool ends_statement(char32_t c) { return is_sentence_end(c) || c == '.' || c == '!' || c == '?'; }

// Needs a non-empty span, since it reads the character before the end; the caller stops at an
// empty block first.
bool title_line(const Doc& doc, const Block& b) {
  if (b.speaker || b.list_item || b.table_row || b.span.size() > 60 || ends_statement(doc.text[b.span.end - 1])) {
    return false;
  }
  for (std::size_t i = b.span.start; i < b.span.end; ++i) {
    // "、" only joins items in a list, so a title may contain it.
    if (is_clause_sep(doc.text[i]) && doc.text[i] != U'、') return false;  // "…，…" says something
  }
  return static_cast<bool>(document_words().find(doc.lower, b.span));
}

// The label must open the block and be followed by a colon, with only spaces between: "日期：5月12日"
// passes, "日期待定" does not.
bool header_line(const Doc& doc, const Block& b) {
  if (b.speaker || b.list_item) return false;
  std::size_t p = b.span.start;
  const LexHit h = header_labels().match_at(doc.lower, p);
  if (!h) return false;
  p += h.length;
  while (p < b.span.end && doc.text[p] == ' ') ++p;
  return p < b.span.end && (doc.text[p] == U'：' || doc.text[p] == ':');
}

}  // namespace

void mark_title_and_header(const Doc& doc, Segmentation& seg) {
  // The header: the lines up to the first blank line, at most five.
  std::size_t k = 0;
  for (; k < seg.blocks.size() && k < 5; ++k) {
    Block& b = seg.blocks[k];
    if (b.span.empty()) break;
    if (k > 0) {
      bool blank_before = false;
      for (std::size_t i = seg.blocks[k - 1].span.end; i < b.span.start; ++i) {
        // A break right at the previous block's end just closes that line; a second one means a
        // blank line. With the end at 10, breaks at 10 and 11 end the header.
        if (is_line_break(doc.text[i]) && i > seg.blocks[k - 1].span.end) blank_before = true;
      }
      if (blank_before) break;
    }
    // A block that fails both tests is left unmarked, but the scan goes on, so a header line below
    // it still counts.
    if ((k == 0 && title_line(doc, b)) || header_line(doc, b)) b.label_only = true;
  }
}

}  // namespace tessaly::analysis
