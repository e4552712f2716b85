/*
 * Turns domain records into the JSON objects that answers are made of, using plain functions that
 * hold no state and do no I/O. The local helpers carry the shared conventions: an empty optional
 * becomes an explicit null, a millisecond count becomes ISO text, and counted names become small
 * objects. Named values pass through to_string, so clients see words instead of numbers. The key
 * strings are written out by hand, so renaming a record's member leaves the wire form unchanged,
 * while changing a key here changes it for clients.
 */
#include "api/domain_json.hpp"

#include <chrono>

#include "common/date.hpp"

namespace tessaly::api {
namespace {

namespace json = boost::json;

// Only an empty optional turns into null; a held 0 or "" is sent as itself. Because the key stays
// present, clients need not tell a missing key from an empty value. T must be a type that
// json::value_from can convert.
template <class T>
json::value nullable(const std::optional<T>& v) {
  if (!v) return nullptr;
  return json::value_from(*v);
}

std::string instant(std::int64_t millis) { return format_iso_millis(millis); }

// The caller picks the key of the label: a row named x with count 3 becomes {"name": "x", "count":
// 3} for assignees and {"date": "x", "count": 3} for due dates. Rows keep their order, and no rows
// give an empty array.
json::array name_counts(const std::vector<domain::NameCount>& rows, const char* key) {
  json::array out;
  for (const auto& r : rows) out.push_back(json::object{{key, r.name}, {"count", r.count}});
  return out;
}

}  // namespace

json::object meeting_json(const domain::Meeting& m) {
  return {{"id", m.id},
          {"title", m.title},
          {"status", to_string(m.status)},
          {"meeting_date", nullable(m.meeting_date)},
          {"segment_count", m.segment_count},
          {"task_count", m.task_count},
          {"raw_sha256", m.raw_sha256},
          {"source_kind", to_string(m.source_kind)}};
}

// Gives the segment's place by its offsets and does not include its text.
json::object segment_json(const domain::Segment& s) {
  return {{"id", s.id},
          {"seq", s.seq},
          {"speaker", nullable(s.speaker)},
          {"start_ms", nullable(s.start_ms)},
          {"start_offset", s.start_offset},
          {"end_offset", s.end_offset}};
}

json::object task_json(const domain::Task& t) {
  return {{"id", t.id},
          {"title", t.title},
          {"description", nullable(t.description)},
          {"assignee_name", nullable(t.assignee_name)},
          {"due_date", nullable(t.due_date)},
          {"due_granularity", to_string(t.due_granularity)},
          {"priority", to_string(t.priority)},
          {"status", to_string(t.status)},
          {"confidence", t.confidence},
          {"origin", to_string(t.origin)},
          {"evidence_count", t.evidence_count},
          {"updated_at", instant(t.updated_at)},
          {"source", to_string(t.source)},
          {"meeting_title", nullable(t.meeting_title)},
          {"meeting_id", nullable(t.meeting_id)}};
}

// task_id may be null, while segment_id and the two offsets are plain values.
json::object evidence_json(const domain::Evidence& e) {
  return {{"task_id", nullable(e.task_id)},
          {"segment_id", e.segment_id},
          {"start_offset", e.start_offset},
          {"end_offset", e.end_offset}};
}

json::object history_json(const domain::HistoryEntry& h) {
  return {{"log_id", h.log_id},
          {"created_at", instant(h.created_at)},
          {"task_title", h.task_title},
          {"action", to_string(h.action)},
          {"reverted", h.reverted},
          {"field_name", nullable(h.field_name)},
          {"before_value", nullable(h.before_value)},
          {"after_value", nullable(h.after_value)}};
}

// The due date is formatted here from a date value, unlike a task's, which nullable passes on as
// stored. Both arms are wrapped in json::value because the conditional needs one common type. The
// evidence offsets get longer keys than the members they come from.
json::object candidate_json(const analysis::TaskCandidate& c) {
  return {{"title", c.title},
          {"description", nullable(c.description)},
          {"assignee_name", nullable(c.assignee_name)},
          {"due_date", c.due_date ? json::value(format_iso_date(*c.due_date)) : json::value(nullptr)},
          {"priority", to_string(c.priority)},
          {"confidence", c.confidence},
          {"evidence_quote", c.evidence_quote},
          {"evidence_start_offset", c.evidence_start},
          {"evidence_end_offset", c.evidence_end}};
}

json::object stats_json(const domain::Stats& s) {
  return {{"task_total", s.task_total},
          {"task_pending", s.task_pending},
          {"meeting_total", s.meeting_total},
          {"task_manual_total", s.task_manual_total},
          {"by_assignee", name_counts(s.by_assignee, "name")},
          {"by_priority", name_counts(s.by_priority, "name")},
          {"by_due_date", name_counts(s.by_due_date, "date")}};
}

}  // namespace tessaly::api
