/*
 * Checks which segment a span of offsets is assigned to, with null when none fits.
 */
#include <gtest/gtest.h>

#include "domain/segment_store.hpp"

namespace tessaly::domain {
namespace {

TEST(SegmentForSpan, HoldsStartElseFirstOverlap) {
  // Two lines with a line break at offset 20 between them.
  const std::vector<Segment> segments = {{1, 1, std::nullopt, std::nullopt, 0, 20},
                                         {2, 2, std::nullopt, std::nullopt, 21, 48}};
  struct Case {
    std::int64_t start, end, segment;  // 0: none
  };
  // Ends are exclusive: {48, 50} misses the segment ending at 48. {20, 30} starts on the line
  // break, so its first overlap, 2, is taken.
  const Case cases[] = {
      {0, 5, 1}, {19, 25, 1}, {20, 30, 2}, {21, 48, 2}, {47, 60, 2}, {48, 50, 0}, {5, 5, 0}, {9, 3, 0}, {-4, -1, 0},
  };
  for (const auto& c : cases) {
    const Segment* s = segment_for_span(segments, c.start, c.end);
    EXPECT_EQ(s ? s->id : 0, c.segment) << c.start << ".." << c.end;
  }
}

}  // namespace
}  // namespace tessaly::domain
