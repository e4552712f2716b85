#include "analysis/speech_tidy.hpp"

#include <algorithm>
#include <vector>

#include "analysis/corrections.hpp"
#include "analysis/disfluencies.hpp"

namespace tessaly::analysis {
namespace {

void blank(Doc& doc, const std::vector<Span>& spans) {
  for (const Span& s : spans) {
    for (std::size_t i = s.start; i < s.end; ++i) {
      if (is_line_break(doc.text[i])) continue;
      doc.text[i] = U' ';
      doc.lower[i] = U' ';
    }
  }
}

}  // namespace

void tidy_speech(Doc& doc, const Segmentation& seg, Date base, std::u32string& written) {
  bool changed = false;
  std::vector<Span> spans;
  for (const Block& b : seg.blocks) {
    if (b.label_only || b.table_row) continue;
    const Span words{std::min(b.body, b.span.end), b.span.end};
    // Hesitations first, so that "should we uh should we" is said twice and "周三 嗯 不对 周四" is a correction.
    for (int pass = 0; pass < 3; ++pass) {
      spans.clear();
      if (pass == 0) find_hesitations(doc, words, spans);
      if (pass == 1) find_false_starts(doc, words, spans);
      if (pass == 2) find_taken_back(doc, words, base, seg.names, spans);
      if (!changed && !spans.empty()) written = doc.text;
      blank(doc, spans);
      changed = changed || !spans.empty();
    }
  }
}

}  // namespace tessaly::analysis
