/*
 * Reads and stores the spans that tie a meeting's text to its speakers and tasks, and finds which
 * segment an offset or a span falls in. The queries answer rows in text order, and both lookups
 * depend on it, so they take a list as list_segments gives it. A lookup answers a pointer into the
 * caller's vector, valid only while that vector lives unchanged. A failed query comes back as its
 * error, with no partial list.
 */
#include "domain/segment_store.hpp"

#include <algorithm>

namespace tessaly::domain {
namespace {

using store::Row;

// Reads columns by position, so the order must match the SELECT in list_segments; speaker and
// start_ms may be null.
Segment segment_from(const Row& row) {
  Segment s;
  s.id = row.int_at(0);
  s.seq = row.int_at(1);
  s.speaker = row.opt_text(2);
  s.start_ms = row.opt_int(3);
  s.start_offset = row.int_at(4);
  s.end_offset = row.int_at(5);
  return s;
}

}  // namespace

// For a meeting id that does not exist the subquery is null, which equals no generation, so the
// answer is an empty list and not an error.
Result<std::vector<Segment>> list_segments(store::Connection& conn, std::int64_t meeting_id) {
  auto rows = conn.query(
      "SELECT id, seq, speaker, start_ms, start_offset, end_offset FROM segments WHERE meeting_id = $1 "
      "AND generation = (SELECT segment_generation FROM meetings WHERE id = $1) ORDER BY seq, id",
      {meeting_id});
  if (!rows) return rows.take_error();
  std::vector<Segment> out;
  for (const auto& row : *rows) out.push_back(segment_from(row));
  return out;
}

// The LEFT JOIN keeps evidence that has no task, while evidence of a task absorbed into another is
// left out.
Result<std::vector<Evidence>> list_meeting_evidence(store::Connection& conn, std::int64_t meeting_id) {
  auto rows = conn.query(
      "SELECT e.id, e.task_id, e.segment_id, e.start_offset, e.end_offset FROM evidence e "
      "LEFT JOIN tasks t ON t.id = e.task_id "
      "WHERE e.meeting_id = $1 AND (t.id IS NULL OR t.merged_into IS NULL) ORDER BY e.start_offset, e.id",
      {meeting_id});
  if (!rows) return rows.take_error();
  std::vector<Evidence> out;
  for (const auto& row : *rows) {
    out.push_back(Evidence{row.int_at(0), row.opt_int(1), row.int_at(2), row.int_at(3), row.int_at(4)});
  }
  return out;
}

// Segments come in text order and do not overlap, so both lookups are binary searches: a parse of a long text
// looks up a span for every candidate.
const Segment* segment_holding(const std::vector<Segment>& segments, std::int64_t offset) {
  // Finds the first segment that starts after offset; the one before it is the only candidate.
  // With [0, 10) and [12, 20), offset 5 gives the first, 12 the second, and 10 none, as it fails
  // the end check.
  auto after = std::upper_bound(segments.begin(), segments.end(), offset,
                                [](std::int64_t o, const Segment& s) { return o < s.start_offset; });
  if (after == segments.begin()) return nullptr;
  const Segment& s = *std::prev(after);
  return offset < s.end_offset ? &s : nullptr;
}

const Segment* segment_for_span(const std::vector<Segment>& segments, std::int64_t start, std::int64_t end) {
  if (start >= end) return nullptr;
  if (const Segment* home = segment_holding(segments, start)) return home;
  // A span that starts between two segments (on a line break) belongs to the one it runs into.
  auto next = std::upper_bound(segments.begin(), segments.end(), start,
                               [](std::int64_t o, const Segment& s) { return o < s.start_offset; });
  // With segments [0, 10) and [12, 20), the span [10, 13) takes the second because 12 < 13, while
  // [10, 12) stops short of it and takes none.
  if (next != segments.end() && next->start_offset < end) return &*next;
  return nullptr;
}

Result<std::vector<Evidence>> list_task_evidence(store::Connection& conn, std::int64_t task_id) {
  auto rows = conn.query(
      "SELECT id, task_id, segment_id, start_offset, end_offset FROM evidence WHERE task_id = $1 "
      "ORDER BY start_offset, id",
      {task_id});
  if (!rows) return rows.take_error();
  std::vector<Evidence> out;
  for (const auto& row : *rows) {
    out.push_back(Evidence{row.int_at(0), row.opt_int(1), row.int_at(2), row.int_at(3), row.int_at(4)});
  }
  return out;
}

// The id of the new row is not passed on; the caller learns only whether the insert worked.
Status insert_evidence(store::Connection& conn, std::int64_t meeting_id, std::int64_t task_id, std::int64_t segment_id,
                       std::int64_t start_offset, std::int64_t end_offset) {
  auto r = conn.insert(
      "INSERT INTO evidence (meeting_id, task_id, segment_id, start_offset, end_offset) "
      "VALUES ($1, $2, $3, $4, $5) RETURNING id",
      {meeting_id, task_id, segment_id, start_offset, end_offset});
  if (!r) return r.take_error();
  return ok_status();
}

}  // namespace tessaly::domain
