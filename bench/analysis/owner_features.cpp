// Prints every task a full parse finds with its owner candidates and their features, for
// bench/analysis/train-owners. Reads meetings as bench/analysis/features does: a line
// "<base date YYYY-MM-DD> <byte count>" followed by that many bytes of UTF-8 text. Writes per meeting
// "meeting <n>", per task "task <start> <end> <chosen index>", and per candidate a line
// "cand\t<name, or - for nobody>\t<feature> <feature> ..." (names may hold spaces, never tabs).
#include <iostream>
#include <string>

#include "analysis/candidate_trace.hpp"
#include "common/utf8.hpp"
#include "meeting_frames.hpp"

int main() {
  using namespace tessaly;
  return bench::for_each_meeting("owner_features", [](std::size_t n, const std::string& text, Date base) {
    std::cout << "meeting " << n << "\n";
    for (const analysis::OwnerChoiceTrace& t : analysis::trace_owner_choices(text, base)) {
      std::cout << "task " << t.evidence.start << ' ' << t.evidence.end << ' ' << t.chosen << '\n';
      for (const analysis::OwnerCandidate& c : t.candidates) {
        std::string name = c.name ? utf8::encode(*c.name) : "-";
        for (char& ch : name) {
          if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
        }
        std::cout << "cand\t" << name << '\t';
        bool first = true;
        for (std::size_t i = 0; i < analysis::kOwnerFeatureCount; ++i) {
          if (!c.features.test(i)) continue;
          std::cout << (first ? "" : " ") << analysis::owner_feature_name(i);
          first = false;
        }
        std::cout << '\n';
      }
    }
  });
}
