// The rule engine behind make_rule_analyzer(): decode once, segment, then read tasks segment by segment.
#include <algorithm>

#include "analysis/analyzer.hpp"
#include "analysis/extractor.hpp"
#include "analysis/segmenter.hpp"
#include "common/utf8.hpp"

namespace tessaly::analysis {
namespace {

struct Prepared {
  Doc doc;
  Segmentation seg;
};

std::optional<Prepared> prepare(std::string_view text) {
  auto decoded = utf8::decode(text);
  if (!decoded) return std::nullopt;  // callers validate; bad bytes give nothing rather than a crash
  Prepared p{make_doc(std::move(*decoded)), {}};
  p.seg = segment_text(p.doc);
  return p;
}

class RuleAnalyzer final : public Analyzer {
 public:
  Analysis analyze(std::string_view text, Date base_date) const override {
    Analysis result;
    const auto p = prepare(text);
    if (!p) return result;
    Extractor extractor(p->doc, p->seg, base_date, result.tasks);
    for (const Block& b : p->seg.blocks) {
      SegmentSpan& seg = result.segments.emplace_back();
      seg.start_offset = static_cast<std::int64_t>(b.span.start);
      seg.end_offset = static_cast<std::int64_t>(b.span.end);
      if (b.speaker) seg.speaker.emplace(utf8::encode(*b.speaker));
      seg.start_ms = b.start_ms;
      extractor.block(b, Span{std::min(b.body, b.span.end), b.span.end});
    }
    return result;
  }

  std::vector<TaskCandidate> analyze_range(std::string_view text, std::int64_t start, std::int64_t end,
                                           Date base_date) const override {
    std::vector<TaskCandidate> tasks;
    const auto p = prepare(text);
    if (!p) return tasks;
    const auto size = static_cast<std::int64_t>(p->doc.text.size());
    start = std::clamp<std::int64_t>(start, 0, size);
    end = std::clamp<std::int64_t>(end, 0, size);
    if (start >= end) return tasks;
    const auto from = static_cast<std::size_t>(start);
    const auto to = static_cast<std::size_t>(end);
    Extractor extractor(p->doc, p->seg, base_date, tasks);
    for (const Block& b : p->seg.blocks) {
      if (b.span.end <= from || b.span.start >= to) continue;
      const Span range{std::max(std::min(b.body, b.span.end), from), std::min(b.span.end, to)};
      extractor.block(b, range);
    }
    return tasks;
  }
};

}  // namespace

std::unique_ptr<Analyzer> make_rule_analyzer() { return std::make_unique<RuleAnalyzer>(); }

}  // namespace tessaly::analysis
