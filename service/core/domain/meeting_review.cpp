/*
 * Turns a meeting's text into segments and tasks, and stores single candidates that were picked by
 * hand. parse_meeting analyses first, then settles in a transaction whether the stored segments
 * still fit the text, and writes the tasks last. reparse_range analyses a part of the text and
 * stores nothing; adopt_candidate is the path by which one candidate becomes a task with evidence.
 */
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

Date resolve_base_date(const std::optional<Date>& given, const std::optional<std::string>& meeting_date,
                       std::chrono::system_clock::time_point now) {
  if (given) return *given;
  // A meeting date that does not parse is no error; it falls through to today.
  if (meeting_date) {
    if (auto d = parse_iso_date(*meeting_date)) return *d;
  }
  // floor cuts to the start of the UTC day, so 23:30 UTC on the 14th gives the 14th even where the
  // local date is already the 15th.
  return Date{std::chrono::floor<std::chrono::days>(now)};
}

Result<std::int64_t> parse_meeting(store::Database& db, const analysis::Analyzer& analyzer, std::int64_t user_id,
                                   std::int64_t meeting_id, const MeetingText& input,
                                   std::chrono::system_clock::time_point now) {
  auto analysed = analyse_meeting_text(db, analyzer, user_id, meeting_id, input, now);
  if (!analysed) return analysed.take_error();
  const std::string& sha = analysed->sha256;
  const analysis::Analysis& analysis = analysed->analysis;
  const std::int64_t now_ms = unix_millis(now);
  // Later parses of the same text keep the segments (and so the evidence that points into them).
  bool same_text = false;
  auto kept = in_transaction(db, [&](store::Connection& conn) -> Result<CurrentSegments> {
    auto current = find_meeting(conn, user_id, meeting_id);
    if (!current) return current.take_error();
    // Compared after the analysis and inside the transaction, so a parse that finished in the
    // meantime is taken into account. A meeting that was never parsed counts as changed text.
    same_text = current->parsed && current->parsed_sha256 == sha;
    // The empty value is only a placeholder: with same_text false, kept is checked for an error
    // and then ignored in favour of write_segments.
    if (!same_text) return CurrentSegments{};
    // Kept segments do not pass through write_segments, so the new parse time is recorded here.
    if (auto st = mark_parsed(conn, meeting_id, sha, now_ms); !st) return st.take_error();
    return current_segments(conn, user_id, meeting_id);
  });
  if (!kept) return kept.take_error();
  auto segments = same_text ? std::move(kept) : write_segments(db, user_id, meeting_id, analysis.segments, sha, now_ms);
  if (!segments) return segments.take_error();
  auto added = write_candidates(db, user_id, meeting_id, std::move(*segments), analysis.tasks, now_ms);
  if (!added) return added.take_error();
  if (auto st = drop_old_segments(db, meeting_id); !st) return st.take_error();
  return added;
}

Result<std::vector<analysis::TaskCandidate>> reparse_range(store::Database& db, const analysis::Analyzer& analyzer,
                                                           std::int64_t user_id, std::int64_t meeting_id,
                                                           const MeetingText& input, std::int64_t start,
                                                           std::int64_t end,
                                                           std::chrono::system_clock::time_point now) {
  // The lookup checks the account and supplies the meeting's date. Its transaction ends before
  // analyze_range starts, so none stays open while the analyzer works.
  auto meeting = in_transaction(db, [&](store::Connection& conn) { return find_meeting(conn, user_id, meeting_id); });
  if (!meeting) return meeting.take_error();
  return analyzer.analyze_range(input.text, start, end, resolve_base_date(input.base_date, meeting->meeting_date, now));
}

Result<Task> adopt_candidate(store::Connection& conn, std::int64_t user_id, std::int64_t meeting_id, Task t,
                             std::int64_t start, std::int64_t end, std::int64_t now_ms) {
  auto meeting = find_meeting(conn, user_id, meeting_id);
  if (!meeting) return meeting.take_error();
  auto segments = list_segments(conn, meeting_id);
  if (!segments) return segments.take_error();
  // A candidate always comes with its evidence; a span no segment holds (beyond the text, or a meeting not
  // parsed yet) cannot be one.
  const Segment* home = segment_for_span(*segments, start, end);
  if (!home) {
    return make_error(ErrorCode::validation_error, "证据位置不在会议原文中",
                      {{"evidence_start_offset", "证据位置不在会议原文的任何分段内"}});
  }
  // These fields are set here whatever t carried, so a caller cannot place the task in another
  // meeting or hand it in with a status other than pending.
  t.meeting_id = meeting_id;
  t.source = TaskSource::meeting;
  t.origin = TaskOrigin::manual;
  t.status = TaskStatus::pending;
  auto task = create_task(conn, user_id, std::move(t), now_ms);
  if (!task) return task;
  // The task row exists by now, so if the evidence fails the caller's transaction has to take the
  // task back too.
  if (auto st = insert_evidence(conn, meeting_id, task->id, home->id, start, end); !st) return st.take_error();
  // Read back because the task that create_task returned predates its evidence.
  return find_task(conn, user_id, task->id);
}

}  // namespace tessaly::domain
