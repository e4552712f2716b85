#pragma once
// Helpers shared by the analyser's tests: slicing by code points and the invariants every result keeps.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analyzer.hpp"
#include "common/date.hpp"
#include "common/utf8.hpp"

namespace tessaly::analysis::test {

inline Date day(std::string_view iso) { return parse_iso_date(iso).value(); }

inline std::string slice(std::string_view text, std::int64_t start, std::int64_t end) {
  const std::u32string u = utf8::decode(text).value();
  return utf8::encode(
      std::u32string_view(u).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

// Offsets in bounds, segments ordered, disjoint and trimmed, every quote the slice it names and starting
// inside a segment.
inline void expect_invariants(std::string_view text, const Analysis& a) {
  const auto length = static_cast<std::int64_t>(utf8::length(text));
  std::int64_t previous_end = 0;
  for (const SegmentSpan& s : a.segments) {
    EXPECT_LE(previous_end, s.start_offset);
    EXPECT_LT(s.start_offset, s.end_offset);
    EXPECT_LE(s.end_offset, length);
    const std::string seg = slice(text, s.start_offset, s.end_offset);
    EXPECT_FALSE(seg.empty());
    EXPECT_NE(seg.front(), ' ');
    EXPECT_NE(seg.back(), ' ');
    EXPECT_NE(seg.back(), '\n');
    previous_end = s.end_offset;
  }
  for (const TaskCandidate& t : a.tasks) {
    EXPECT_LT(t.evidence_start, t.evidence_end);
    EXPECT_LE(t.evidence_end, length);
    EXPECT_EQ(t.evidence_quote, slice(text, t.evidence_start, t.evidence_end));
    EXPECT_FALSE(t.title.empty());
    EXPECT_LE(utf8::length(t.title), 60u);
    EXPECT_GE(t.confidence, 0.0);
    EXPECT_LE(t.confidence, 1.0);
    // Evidence starts inside a segment; agreed over several turns, it may end in a later one.
    bool inside = false;
    for (const SegmentSpan& s : a.segments) {
      inside = inside || (s.start_offset <= t.evidence_start && t.evidence_start < s.end_offset);
    }
    EXPECT_TRUE(inside) << t.evidence_quote;
  }
}

// Each of the minutes, read on base, proposes no task.
inline void expect_no_tasks(const std::vector<const char*>& table, Date base) {
  const auto analyzer = make_rule_analyzer();
  for (const char* minutes : table) {
    SCOPED_TRACE(minutes);
    const Analysis a = analyzer->analyze(minutes, base);
    EXPECT_TRUE(a.tasks.empty()) << a.tasks.front().title;
  }
}

struct OwnerCase {
  const char* minutes;
  std::optional<std::string> owner;  // of the last task
};

// Each of the minutes, read on 2026-03-11, ends on a task with this owner.
inline void expect_last_owners(const std::vector<OwnerCase>& table) {
  const auto analyzer = make_rule_analyzer();
  for (const OwnerCase& c : table) {
    SCOPED_TRACE(c.minutes);
    const Analysis a = analyzer->analyze(c.minutes, day("2026-03-11"));
    ASSERT_FALSE(a.tasks.empty());
    EXPECT_EQ(a.tasks.back().assignee_name, c.owner);
    expect_invariants(c.minutes, a);
  }
}

}  // namespace tessaly::analysis::test
