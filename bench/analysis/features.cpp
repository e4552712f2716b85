// Prints every candidate the analyser proposes, with its evidence span (code points) and the features the task
// model weighs, for bench/analysis/train. Reads meetings from standard input, each as a line
// "<base date YYYY-MM-DD> <byte count>" followed by that many bytes of UTF-8 text; writes per meeting
// "meeting <n>" and then one line per candidate: "<start> <end> <probability> <feature> <feature> ...".
#include <cstdio>
#include <iostream>
#include <string>

#include "analysis/candidate_trace.hpp"
#include "meeting_frames.hpp"

int main() {
  using namespace tessaly;
  return bench::for_each_meeting("features", [](std::size_t n, const std::string& text, Date base) {
    std::cout << "meeting " << n << "\n";
    for (const analysis::CandidateTrace& c : analysis::trace_candidates(text, base)) {
      char p[32];
      std::snprintf(p, sizeof p, "%.6f", c.probability);
      std::cout << c.evidence.start << ' ' << c.evidence.end << ' ' << p;
      for (std::size_t i = 0; i < analysis::kTaskFeatureCount; ++i) {
        if (c.features.has(i)) std::cout << ' ' << analysis::feature_name(i);
      }
      std::cout << '\n';
    }
  });
}
