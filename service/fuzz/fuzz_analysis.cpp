// Arbitrary bytes through the analyser, as the parse calls feed it: invalid UTF-8 is skipped (callers reject
// it), everything else must keep the offsets' invariants and never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analysis/analyzer.hpp"
#include "common/date.hpp"
#include "common/utf8.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!tessaly::utf8::is_valid(text)) return 0;
  static const auto analyzer = tessaly::analysis::make_rule_analyzer();
  // The first byte picks the base date so that roll-overs at month and year ends get exercised.
  const auto base = tessaly::Date{std::chrono::sys_days{std::chrono::days{20'000 + (size ? data[0] : 0) * 3}}};
  const std::u32string u = tessaly::utf8::decode(text).value();
  const auto length = static_cast<std::int64_t>(u.size());
  auto quote_ok = [&](const tessaly::analysis::TaskCandidate& t) {
    return t.evidence_start >= 0 && t.evidence_start < t.evidence_end && t.evidence_end <= length &&
           t.evidence_quote == tessaly::utf8::encode(std::u32string_view(u).substr(
                                   static_cast<std::size_t>(t.evidence_start),
                                   static_cast<std::size_t>(t.evidence_end - t.evidence_start))) &&
           !t.title.empty() && tessaly::utf8::is_valid(t.title) && t.confidence >= 0 && t.confidence <= 1;
  };

  const auto result = analyzer->analyze(text, base);
  std::int64_t previous_end = 0;
  for (const auto& s : result.segments) {
    check(previous_end <= s.start_offset && s.start_offset < s.end_offset && s.end_offset <= length);
    previous_end = s.end_offset;
  }
  for (const auto& t : result.tasks) check(quote_ok(t));

  // A range from the last two bytes, as a re-parse of a selection would send.
  if (size >= 2 && length > 0) {
    const std::int64_t start = data[size - 2] % length;
    const std::int64_t end = start + 1 + data[size - 1] % (length - start);
    for (const auto& t : analyzer->analyze_range(text, start, end, base)) {
      check(quote_ok(t) && t.evidence_start >= start && t.evidence_end <= end);
    }
  }
  return 0;
}
