#include "domain/parse_writer.hpp"

#include <chrono>

#include "domain/meeting_store.hpp"
#include "domain/segment_store.hpp"
#include "domain/task_store.hpp"
#include "domain/text_keys.hpp"
#include "store/sql_word.hpp"
#include "store/transaction.hpp"

namespace tessaly::domain {
namespace {

using store::Connection;
using store::Value;

// A step writes for about this long and then commits, so that waiting writers get in between two steps.
constexpr auto kStepTime = std::chrono::milliseconds(25);
// Rows one removing statement takes at most (a statement cannot stop on a clock).
constexpr std::int64_t kRemoveRows = 500;
constexpr std::int64_t kRemoveTasks = 200;  // each with its evidence, history and absorbed tasks

class StepClock {
 public:
  bool over() const { return std::chrono::steady_clock::now() >= end_; }

 private:
  std::chrono::steady_clock::time_point end_ = std::chrono::steady_clock::now() + kStepTime;
};

// Also the check, in every step, that the meeting is still the account's.
Result<std::int64_t> current_generation(Connection& conn, std::int64_t user_id, std::int64_t meeting_id) {
  auto rows =
      conn.query("SELECT segment_generation FROM meetings WHERE id = $1 AND user_id = $2", {meeting_id, user_id});
  if (!rows) return rows.take_error();
  if (rows->empty()) return meeting_not_found();
  return rows->front().int_at(0);
}

Task task_from_candidate(const analysis::TaskCandidate& c, std::int64_t meeting_id) {
  Task t;
  t.meeting_id = meeting_id;
  t.title = c.title;
  t.description = c.description;
  t.assignee_name = c.assignee_name;
  if (c.due_date) t.due_date = format_iso_date(*c.due_date);
  t.due_granularity = c.due_granularity;
  t.priority = c.priority;
  t.confidence = c.confidence;
  t.status = TaskStatus::pending;
  t.origin = TaskOrigin::automatic;
  t.source = TaskSource::meeting;
  return t;
}

// The segment of generation $2 for an evidence row's span: the rule of segment_for_span, in SQL, so that all of
// a meeting's evidence moves in one statement.
constexpr std::string_view kHomeSegment =
    "(CASE WHEN evidence.start_offset < evidence.end_offset THEN COALESCE("
    "(SELECT s.id FROM segments s WHERE s.meeting_id = $1 AND s.generation = $2 "
    "AND s.start_offset <= evidence.start_offset AND evidence.start_offset < s.end_offset "
    "ORDER BY s.start_offset DESC LIMIT 1), "
    "(SELECT s.id FROM segments s WHERE s.meeting_id = $1 AND s.generation = $2 "
    "AND s.start_offset > evidence.start_offset AND s.start_offset < evidence.end_offset "
    "ORDER BY s.start_offset LIMIT 1)) END)";

Status move_evidence(Connection& conn, std::int64_t meeting_id, std::int64_t generation) {
  const std::string home(kHomeSegment);
  const std::string statements[] = {
      "DELETE FROM merge_moves WHERE evidence_id IN "
      "(SELECT id FROM evidence WHERE meeting_id = $1 AND " +
          home + " IS NULL)",
      "DELETE FROM evidence WHERE meeting_id = $1 AND " + home + " IS NULL",
      "UPDATE evidence SET segment_id = " + home + " WHERE meeting_id = $1",
  };
  for (const auto& sql : statements) {
    if (auto r = conn.execute(sql, {meeting_id, generation}); !r) return r.take_error();
  }
  return ok_status();
}

// Runs step, one transaction each time, until it reports that nothing is left; commit runs after each step
// that was committed. A step may run more than once (the database retries it), so it starts from what the
// last commit left and keeps what it does until commit takes it over.
template <class Step, class Commit>
Status in_steps(store::Database& db, Step&& step, Commit&& commit) {
  for (;;) {
    auto more = in_transaction(db, step);
    if (!more) return more.take_error();
    commit();
    if (!*more) return ok_status();
  }
}

}  // namespace

Result<CurrentSegments> current_segments(Connection& conn, std::int64_t user_id, std::int64_t meeting_id) {
  auto generation = current_generation(conn, user_id, meeting_id);
  if (!generation) return generation.take_error();
  auto segments = list_segments(conn, meeting_id);
  if (!segments) return segments.take_error();
  return CurrentSegments{*generation, std::move(*segments)};
}

Result<CurrentSegments> write_segments(store::Database& db, std::int64_t user_id, std::int64_t meeting_id,
                                       const std::vector<analysis::SegmentSpan>& spans, const std::string& text_sha256,
                                       std::int64_t now_ms) {
  auto generation = in_transaction(db, [&](Connection& conn) -> Result<std::int64_t> {
    auto rows = conn.query(
        "UPDATE meetings SET last_generation = last_generation + 1 WHERE id = $1 AND user_id = $2 "
        "RETURNING last_generation",
        {meeting_id, user_id});
    if (!rows) return rows.take_error();
    if (rows->empty()) return meeting_not_found();
    return rows->front().int_at(0);
  });
  if (!generation) return generation.take_error();

  std::vector<Segment> fresh;
  fresh.reserve(spans.size());
  std::size_t committed = 0;
  auto step = [&](Connection& conn) -> Result<bool> {
    fresh.resize(committed);
    const std::size_t begun = committed;
    if (auto current = current_generation(conn, user_id, meeting_id); !current) return current.take_error();
    StepClock clock;
    while (fresh.size() < spans.size() && !(fresh.size() > begun && clock.over())) {
      const auto& span = spans[fresh.size()];
      Segment s{0,
                static_cast<std::int64_t>(fresh.size()) + 1,
                span.speaker,
                span.start_ms,
                span.start_offset,
                span.end_offset};
      auto id = conn.insert(
          "INSERT INTO segments (meeting_id, generation, seq, speaker, start_ms, start_offset, end_offset) "
          "VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING id",
          {meeting_id, *generation, s.seq, s.speaker ? Value{*s.speaker} : Value{nullptr},
           s.start_ms ? Value{*s.start_ms} : Value{nullptr}, s.start_offset, s.end_offset});
      if (!id) return id.take_error();
      s.id = *id;
      fresh.push_back(std::move(s));
    }
    return fresh.size() < spans.size();
  };
  auto written = in_steps(db, step, [&] { committed = fresh.size(); });
  if (!written) return written.take_error();

  bool superseded = false;
  auto swapped = in_transaction(db, [&](Connection& conn) -> Result<CurrentSegments> {
    auto current = current_generation(conn, user_id, meeting_id);
    if (!current) return current.take_error();
    if (auto st = mark_parsed(conn, meeting_id, text_sha256, now_ms); !st) return st.take_error();
    // A parse that began later has already put its segments in place; this one's are left to be removed.
    superseded = *current > *generation;
    if (superseded) return current_segments(conn, user_id, meeting_id);
    if (auto r = conn.execute("UPDATE meetings SET segment_generation = $1 WHERE id = $2", {*generation, meeting_id});
        !r)
      return r.take_error();
    if (auto st = move_evidence(conn, meeting_id, *generation); !st) return st.take_error();
    return CurrentSegments{};
  });
  if (!swapped) return swapped.take_error();
  if (superseded) return std::move(*swapped);
  return CurrentSegments{*generation, std::move(fresh)};
}

Result<std::int64_t> write_candidates(store::Database& db, std::int64_t user_id, std::int64_t meeting_id,
                                      CurrentSegments segments, const std::vector<analysis::TaskCandidate>& candidates,
                                      std::int64_t now_ms) {
  std::size_t next = 0, committed_next = 0;
  std::int64_t added = 0, committed_added = 0;
  auto step = [&](Connection& conn) -> Result<bool> {
    next = committed_next;
    added = committed_added;
    const std::size_t begun = next;
    auto current = current_generation(conn, user_id, meeting_id);
    if (!current) return current.take_error();
    if (segments.generation != *current) {
      // Another parse replaced the segments since they were read, maybe before this first step: evidence
      // goes to the ones now current, or it would point at segments that are about to be dropped.
      auto fresh = current_segments(conn, user_id, meeting_id);
      if (!fresh) return fresh.take_error();
      segments = std::move(*fresh);
    }
    StepClock clock;
    while (next < candidates.size() && !(next > begun && clock.over())) {
      const auto& c = candidates[next++];
      if (c.title.empty()) continue;
      auto seen = conn.query("SELECT 1 FROM tasks WHERE meeting_id = $1 AND title_key = $2 LIMIT 1",
                             {meeting_id, normalise_title(c.title)});
      if (!seen) return seen.take_error();
      if (!seen->empty()) continue;
      auto task = insert_task(conn, user_id, task_from_candidate(c, meeting_id), now_ms);
      if (!task) return task.take_error();
      if (const Segment* home = segment_for_span(segments.segments, c.evidence_start, c.evidence_end)) {
        if (auto e = insert_evidence(conn, meeting_id, task->id, home->id, c.evidence_start, c.evidence_end); !e)
          return e.take_error();
      }
      ++added;
    }
    return next < candidates.size();
  };
  auto st = in_steps(db, step, [&] {
    committed_next = next;
    committed_added = added;
  });
  if (!st) return st.take_error();
  return committed_added;
}

Status drop_old_segments(store::Database& db, std::int64_t meeting_id) {
  // Only generations below the current one: a higher one belongs to a parse still writing. Evidence never
  // points there (the swap moved it all), but a segment something still points to is kept all the same.
  return in_steps(
      db,
      [&](Connection& conn) -> Result<bool> {
        auto removed = conn.execute(
            "DELETE FROM segments WHERE id IN (SELECT s.id FROM segments s JOIN meetings m ON m.id = s.meeting_id "
            "WHERE s.meeting_id = $1 AND s.generation < m.segment_generation "
            "AND NOT EXISTS (SELECT 1 FROM evidence e WHERE e.segment_id = s.id) LIMIT $2)",
            {meeting_id, kRemoveRows});
        if (!removed) return removed.take_error();
        return *removed == kRemoveRows;
      },
      [] {});
}

const std::string& replaced_by_reparse_sql() {
  static const std::string sql =
      "origin <> " + store::sql_word(TaskOrigin::manual) + " AND status = " + store::sql_word(TaskStatus::pending);
  return sql;
}

Result<std::int64_t> delete_pending_auto_tasks(store::Database& db, std::int64_t user_id, std::int64_t meeting_id) {
  std::int64_t removed = 0, gone = 0;
  auto step = [&](Connection& conn) -> Result<bool> {
    if (auto current = current_generation(conn, user_id, meeting_id); !current) return current.take_error();
    auto doomed = conn.query("SELECT id FROM tasks WHERE meeting_id = $1 AND merged_into IS NULL AND " +
                                 replaced_by_reparse_sql() + " LIMIT $2",
                             {meeting_id, kRemoveTasks});
    if (!doomed) return doomed.take_error();
    std::vector<std::int64_t> ids;
    for (const auto& row : *doomed) ids.push_back(row.int_at(0));
    if (auto d = delete_tasks(conn, ids); !d) return d.take_error();
    gone = static_cast<std::int64_t>(ids.size());
    return gone == kRemoveTasks;
  };
  auto st = in_steps(db, step, [&] { removed += gone; });
  if (!st) return st.take_error();
  return removed;
}

Status delete_meeting_in_steps(store::Database& db, std::int64_t user_id, std::int64_t meeting_id) {
  // What ties the meeting's rows to each other goes first, in one statement each; then evidence, tasks and
  // segments in slices; the meeting with its history and whatever came meanwhile in the last step. A slice
  // takes any rows of the meeting (no order: sorting them all again for every slice would make it quadratic).
  auto untied = in_transaction(db, [&](Connection& conn) -> Status {
    if (auto current = current_generation(conn, user_id, meeting_id); !current) return current.take_error();
    for (std::string_view sql :
         {"DELETE FROM merge_moves WHERE change_id IN (SELECT id FROM task_changes WHERE meeting_id = $1)",
          "UPDATE tasks SET merged_into = NULL WHERE meeting_id = $1 AND merged_into IS NOT NULL"}) {
      if (auto r = conn.execute(sql, {meeting_id}); !r) return r.take_error();
    }
    return ok_status();
  });
  if (!untied) return untied;
  static constexpr std::string_view kSlices[] = {
      "DELETE FROM evidence WHERE id IN (SELECT id FROM evidence WHERE meeting_id = $1 LIMIT $2)",
      "DELETE FROM tasks WHERE id IN (SELECT id FROM tasks WHERE meeting_id = $1 LIMIT $2)",
      "DELETE FROM segments WHERE id IN (SELECT id FROM segments WHERE meeting_id = $1 LIMIT $2)",
  };
  for (std::string_view slice : kSlices) {
    auto st = in_steps(
        db,
        [&](Connection& conn) -> Result<bool> {
          if (auto current = current_generation(conn, user_id, meeting_id); !current) return current.take_error();
          auto removed = conn.execute(slice, {meeting_id, kRemoveRows});
          if (!removed) return removed.take_error();
          return *removed == kRemoveRows;
        },
        [] {});
    if (!st) return st;
  }
  return in_transaction(db, [&](Connection& conn) -> Status {
    if (auto current = current_generation(conn, user_id, meeting_id); !current) return current.take_error();
    return delete_meeting(conn, meeting_id);
  });
}

}  // namespace tessaly::domain
