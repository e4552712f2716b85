#include "domain/segment_store.hpp"

namespace tessaly::domain {
namespace {

using store::Row;
using store::Value;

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

using store::opt_value;

}  // namespace

Result<std::vector<Segment>> list_segments(store::Connection& conn, std::int64_t meeting_id) {
  auto rows = conn.query(
      "SELECT id, seq, speaker, start_ms, start_offset, end_offset FROM segments WHERE meeting_id = $1 "
      "ORDER BY seq, id",
      {meeting_id});
  if (!rows) return rows.take_error();
  std::vector<Segment> out;
  for (const auto& row : *rows) out.push_back(segment_from(row));
  return out;
}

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

const Segment* segment_holding(const std::vector<Segment>& segments, std::int64_t offset) {
  for (const auto& s : segments) {
    if (s.start_offset <= offset && offset < s.end_offset) return &s;
  }
  return nullptr;
}

const Segment* segment_for_span(const std::vector<Segment>& segments, std::int64_t start, std::int64_t end) {
  if (start >= end) return nullptr;
  if (const Segment* home = segment_holding(segments, start)) return home;
  // A span that starts between two segments (on a line break) belongs to the one it runs into.
  for (const auto& s : segments) {
    if (s.start_offset < end && start < s.end_offset) return &s;
  }
  return nullptr;
}

Result<std::vector<Segment>> replace_segments(store::Connection& conn, std::int64_t meeting_id,
                                              const std::vector<analysis::SegmentSpan>& spans) {
  auto old_segments = list_segments(conn, meeting_id);
  if (!old_segments) return old_segments.take_error();
  std::vector<Segment> fresh;
  std::int64_t seq = 0;
  for (const auto& span : spans) {
    Segment s{0, ++seq, span.speaker, span.start_ms, span.start_offset, span.end_offset};
    auto id = conn.insert(
        "INSERT INTO segments (meeting_id, seq, speaker, start_ms, start_offset, end_offset) "
        "VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
        {meeting_id, s.seq, opt_value(s.speaker), s.start_ms ? Value{*s.start_ms} : Value{nullptr}, s.start_offset,
         s.end_offset});
    if (!id) return id.take_error();
    s.id = *id;
    fresh.push_back(std::move(s));
  }
  auto evidence = conn.query("SELECT id, start_offset, end_offset FROM evidence WHERE meeting_id = $1", {meeting_id});
  if (!evidence) return evidence.take_error();
  for (const auto& row : *evidence) {
    const Segment* home = segment_for_span(fresh, row.int_at(1), row.int_at(2));
    if (home) {
      auto r = conn.execute("UPDATE evidence SET segment_id = $1 WHERE id = $2", {home->id, row.int_at(0)});
      if (!r) return r.take_error();
      continue;
    }
    for (auto sql : {"DELETE FROM merge_moves WHERE evidence_id = $1", "DELETE FROM evidence WHERE id = $1"}) {
      if (auto r = conn.execute(sql, {row.int_at(0)}); !r) return r.take_error();
    }
  }
  for (const auto& s : *old_segments) {
    if (auto r = conn.execute("DELETE FROM segments WHERE id = $1", {s.id}); !r) return r.take_error();
  }
  return fresh;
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
