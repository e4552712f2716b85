#include "analysis/record_fields.hpp"

#include "analysis/lexicon.hpp"

namespace tessaly::analysis {
namespace {

constexpr std::size_t kLongestLabel = 12;

// Labels of the record's own day and of the next meeting's. Due labels ("截止：", "Due:") are not among them:
// their day is a deadline.
const Lexicon& record_day_labels() {
  // clang-format off
  static const Lexicon lex{
      {U"日期", 1}, {U"更新", 1}, {U"更新日期", 1}, {U"更新时间", 1}, {U"更新于", 1}, {U"会议日期", 1}, {U"会议时间", 1},
      {U"复盘日期", 1}, {U"记录日期", 1}, {U"汇总日期", 1}, {U"填表日期", 1}, {U"开会时间", 1}, {U"时间", 1},
      {U"date", 1}, {U"updated", 1}, {U"last updated", 1}, {U"meeting date", 1}, {U"review date", 1},
      {U"as of", 1}, {U"prepared", 1}, {U"review held", 1}, {U"meeting held", 1}, {U"held", 1}, {U"next review", 1},
      {U"follow-up review", 1}, {U"next meeting", 1}, {U"next sync", 1}, {U"下次会议", 1}, {U"下次例会", 1},
      {U"下次复盘", 1}, {U"下次复盘会", 1}, {U"复盘会", 1}, {U"下次周会", 1},
  };
  // clang-format on
  return lex;
}

}  // namespace

bool opens_with_dated_field(const Doc& doc, Span unit, const std::vector<DuePhrase>& dates) {
  std::size_t p = unit.start;
  while (p < unit.end && (is_space(doc.text[p]) || is_punct(doc.text[p]))) ++p;
  const LexHit label = record_day_labels().match_at(doc.lower, p);
  if (!label) return false;
  std::size_t q = p + label.length;
  while (q < unit.end && doc.text[q] == ' ') ++q;
  if (q >= unit.end || q - p > kLongestLabel || (doc.text[q] != U'：' && doc.text[q] != ':')) return false;
  ++q;
  while (q < unit.end && is_space(doc.text[q])) ++q;
  // "Date: Tue 6 Oct 2026", "11月23日（周一）": the value opens with a day, or with a weekday before it.
  for (std::size_t i = q; i < unit.end && i <= q + 4; ++i) {
    if (is_digit(doc.text[i])) return true;
  }
  for (const DuePhrase& d : dates) {
    if (d.span.end > q && d.span.start <= q + 4) return true;
  }
  return false;
}

bool is_title_line(const Doc& doc, const Block& b) {
  if (b.span.start != 0 || b.speaker || b.list_item || b.table_row || b.in_todo_list) return false;
  const Span line = trim(doc.text, b.span);
  if (line.empty() || line.end >= trim(doc.text, Span{0, doc.text.size()}).end) return false;
  for (std::size_t i = line.start; i < line.end; ++i) {
    const char32_t c = doc.text[i];
    if (c == U'，' || c == ',' || is_sentence_end(c) || ends_sentence(doc.text, i)) return false;
  }
  return true;
}

}  // namespace tessaly::analysis
