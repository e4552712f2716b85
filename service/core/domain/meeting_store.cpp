/*
 * Stores meetings and builds Meeting records from their rows. Both reads share one SELECT and one
 * mapper, so the column order and the indexes in meeting_from have to change together. Task counts
 * and status are not stored but worked out on each read. The reads filter by account, while
 * delete_meeting and mark_parsed take a bare meeting id, so the caller has to settle ownership
 * before calling them.
 */
#include "domain/meeting_store.hpp"

#include <string>

#include "domain/task_values.hpp"
#include "store/sql_word.hpp"

namespace tessaly::domain {
namespace {

using store::Row;
using store::Value;

// Segments count only in the meeting's current generation, so rows of another generation do not
// inflate the number while they exist. Tasks merged into another are left out of both task counts.
// The text ends in a space because callers append their WHERE directly.
const std::string kMeetingSelect =
    "SELECT m.id, m.title, m.meeting_date, m.source_kind, m.raw_sha256, m.declared_segments, m.parsed_at, "
    "m.parsed_sha256, "
    "(SELECT COUNT(*) FROM segments s WHERE s.meeting_id = m.id AND s.generation = m.segment_generation), "
    "(SELECT COUNT(*) FROM tasks t WHERE t.meeting_id = m.id AND t.merged_into IS NULL), "
    "(SELECT COUNT(*) FROM tasks t WHERE t.meeting_id = m.id AND t.merged_into IS NULL AND t.status = " +
    store::sql_word(TaskStatus::pending) + ") FROM meetings m ";

Meeting meeting_from(const Row& row) {
  Meeting m;
  m.id = row.int_at(0);
  m.title = row.text_at(1);
  m.meeting_date = row.opt_text(2);
  m.source_kind = from_string_or(row.text_at(3), SourceKind::text);
  m.raw_sha256 = row.text_at(4);
  // parsed_at doubles as the flag: NULL means the meeting has not been parsed.
  m.parsed = !row.is_null(6);
  m.parsed_sha256 = row.opt_text(7);
  // Until the first parse the count is what the client declared; afterwards what is stored.
  m.segment_count = m.parsed ? row.int_at(8) : row.int_at(5);
  m.task_count = row.int_at(9);
  const std::int64_t pending = row.int_at(10);
  // With 3 tasks of which 1 is pending the meeting is parsed, and with none pending it is
  // reviewed. A parse that left no tasks stays parsed, because zero pending out of zero tasks is
  // no review.
  if (!m.parsed) {
    m.status = MeetingStatus::draft;
  } else if (m.task_count > 0 && pending == 0) {
    m.status = MeetingStatus::reviewed;
  } else {
    m.status = MeetingStatus::parsed;
  }
  return m;
}

using store::opt_value;

}  // namespace

// The same error serves a missing meeting and one of another account, so the answer does not
// reveal which ids exist.
Error meeting_not_found() { return make_error(ErrorCode::not_found, "会议不存在"); }

Result<Meeting> find_meeting(store::Connection& conn, std::int64_t user_id, std::int64_t meeting_id) {
  auto rows = conn.query(std::string(kMeetingSelect) + "WHERE m.id = $1 AND m.user_id = $2", {meeting_id, user_id});
  if (!rows) return rows.take_error();
  if (rows->empty()) return meeting_not_found();
  return meeting_from(rows->front());
}

// Sorting by the id gives a fixed order from page to page. An offset past the end gives an empty
// list, not an error.
Result<std::vector<Meeting>> list_meetings(store::Connection& conn, std::int64_t user_id, Paging paging) {
  auto rows = conn.query(std::string(kMeetingSelect) + "WHERE m.user_id = $1 ORDER BY m.id DESC LIMIT $2 OFFSET $3",
                         {user_id, paging.limit, paging.offset});
  if (!rows) return rows.take_error();
  std::vector<Meeting> out;
  for (const auto& row : *rows) out.push_back(meeting_from(row));
  return out;
}

// segment_count goes into declared_segments, the number meeting_from reports until the first
// parse.
Result<std::int64_t> insert_meeting(store::Connection& conn, std::int64_t user_id, const NewMeeting& m,
                                    std::int64_t now_ms) {
  return conn.insert(
      "INSERT INTO meetings (user_id, title, meeting_date, source_kind, raw_sha256, raw_chars, declared_segments, "
      "created_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING id",
      {user_id, m.title, opt_value(m.meeting_date), std::string(to_string(m.source_kind)), m.raw_sha256, m.raw_chars,
       m.segment_count, now_ms});
}

Status delete_meeting(store::Connection& conn, std::int64_t meeting_id) {
  // Children first and explicitly, so that nothing is left behind whatever the foreign-key setting.
  static constexpr std::string_view kDeletes[] = {
      "DELETE FROM merge_moves WHERE change_id IN (SELECT id FROM task_changes WHERE meeting_id = $1)",
      "DELETE FROM task_history WHERE meeting_id = $1",
      "DELETE FROM task_changes WHERE meeting_id = $1",
      "DELETE FROM evidence WHERE meeting_id = $1",
      "UPDATE tasks SET merged_into = NULL WHERE meeting_id = $1",
      "DELETE FROM tasks WHERE meeting_id = $1",
      "DELETE FROM segments WHERE meeting_id = $1",
      "DELETE FROM meetings WHERE id = $1",
  };
  // The order matters: merge_moves is found through task_changes, and merged_into is cleared so
  // that no task refers to another while the tasks are deleted. The first failure stops the loop,
  // so the caller's transaction must undo the statements before it.
  for (auto sql : kDeletes) {
    if (auto r = conn.execute(sql, {meeting_id}); !r) return r.take_error();
  }
  return ok_status();
}

// Time and hash are set in one statement because parse_meeting trusts the hash only together with
// parsed_at. An id that matches no row changes nothing and is not reported as an error.
Status mark_parsed(store::Connection& conn, std::int64_t meeting_id, const std::string& text_sha256,
                   std::int64_t now_ms) {
  auto r = conn.execute("UPDATE meetings SET parsed_at = $1, parsed_sha256 = $2 WHERE id = $3",
                        {now_ms, text_sha256, meeting_id});
  if (!r) return r.take_error();
  return ok_status();
}

}  // namespace tessaly::domain
