// The full re-parse and its preview: what goes, what stays, and the fresh analysis.
#include "domain/meeting_review.hpp"

#include "domain/history_store.hpp"
#include "domain/meeting_store.hpp"
#include "domain/parse_steps.hpp"
#include "domain/parse_writer.hpp"
#include "domain/segment_store.hpp"
#include "domain/task_actions.hpp"
#include "domain/task_store.hpp"
#include "store/transaction.hpp"

namespace tessaly::domain {

// The lookup comes first because the counts below filter by meeting_id alone; it is what ties them
// to the account.
Result<ReparsePreview> reparse_preview(store::Connection& conn, std::int64_t user_id, std::int64_t meeting_id) {
  auto meeting = find_meeting(conn, user_id, meeting_id);
  if (!meeting) return meeting.take_error();
  // One pass gives both numbers: the sum counts the tasks a re-parse replaces, and the remainder
  // of COUNT(*) is kept. With 7 tasks of which 5 match, to_delete is 5 and to_keep_manual is 2.
  // Tasks merged into another are in neither number.
  auto rows = conn.query("SELECT SUM(CASE WHEN " + replaced_by_reparse_sql() +
                             " THEN 1 ELSE 0 END), COUNT(*) FROM tasks WHERE meeting_id = $1 AND merged_into IS NULL",
                         {meeting_id});
  if (!rows) return rows.take_error();
  auto logs = count_meeting_history(conn, meeting_id);
  if (!logs) return logs.take_error();
  ReparsePreview preview;
  preview.to_delete = rows->front().int_at(0);
  preview.to_keep_manual = rows->front().int_at(1) - preview.to_delete;
  preview.logs_to_delete = *logs;
  return preview;
}

Result<ReparseAllResult> reparse_all(store::Database& db, const analysis::Analyzer& analyzer, std::int64_t user_id,
                                     std::int64_t meeting_id, const MeetingText& input,
                                     std::chrono::system_clock::time_point now) {
  // The analysis runs before the first delete, so when it fails the old tasks, history and
  // segments are still there.
  auto analysed = analyse_meeting_text(db, analyzer, user_id, meeting_id, input, now);
  if (!analysed) return analysed.take_error();
  const std::string& sha = analysed->sha256;
  const analysis::Analysis& analysis = analysed->analysis;
  const std::int64_t now_ms = unix_millis(now);
  ReparseAllResult result;
  auto removed = delete_pending_auto_tasks(db, user_id, meeting_id);
  if (!removed) return removed.take_error();
  result.removed = *removed;
  // History and merged-away tasks go in one transaction, so a failure cannot leave such a task
  // behind without the change that explains it.
  auto cleared = in_transaction(db, [&](store::Connection& conn) -> Status {
    // Looked up again because the meeting may have changed or gone since the analysis. The
    // statements below carry no account, so this check guards them.
    auto current = find_meeting(conn, user_id, meeting_id);
    if (!current) return current.take_error();
    // With the history gone no merge can be undone: tasks kept aside by merges go as well.
    if (auto st = clear_meeting_history(conn, meeting_id); !st) return st.take_error();
    if (auto r = conn.execute("DELETE FROM tasks WHERE meeting_id = $1 AND merged_into IS NOT NULL", {meeting_id}); !r)
      return r.take_error();
    return ok_status();
  });
  if (!cleared) return cleared.take_error();
  auto segments = write_segments(db, user_id, meeting_id, analysis.segments, sha, now_ms);
  if (!segments) return segments.take_error();
  // New tasks are written against the segments just stored, so this follows write_segments. The
  // list is moved in and must not be used afterwards.
  auto added = write_candidates(db, user_id, meeting_id, std::move(*segments), analysis.tasks, now_ms);
  if (!added) return added.take_error();
  result.added = *added;
  if (auto st = drop_old_segments(db, meeting_id); !st) return st.take_error();
  // Counted in the database after all writes, since added and removed say nothing about the tasks
  // that were kept.
  auto total = in_read_transaction(db, [&](store::Connection& conn) { return count_tasks(conn, meeting_id); });
  if (!total) return total.take_error();
  result.task_count = *total;
  return result;
}

}  // namespace tessaly::domain
