#include "domain/meeting_review.hpp"

#include "domain/history_store.hpp"
#include "domain/meeting_store.hpp"
#include "domain/parse_steps.hpp"
#include "domain/segment_store.hpp"
#include "domain/task_actions.hpp"
#include "domain/task_store.hpp"
#include "store/transaction.hpp"

namespace tessaly::domain {

Date resolve_base_date(const std::optional<Date>& given, const std::optional<std::string>& meeting_date,
                       std::chrono::system_clock::time_point now) {
  if (given) return *given;
  if (meeting_date) {
    if (auto d = parse_iso_date(*meeting_date)) return *d;
  }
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
  return in_transaction(db, [&](store::Connection& conn) -> Result<std::int64_t> {
    auto current = find_meeting(conn, user_id, meeting_id);
    if (!current) return current.take_error();
    // Later parses of the same text keep the segments (and so the evidence that points into them).
    auto segments = current->parsed && current->parsed_sha256 == sha
                        ? list_segments(conn, meeting_id)
                        : replace_segments(conn, meeting_id, analysis.segments);
    if (!segments) return segments.take_error();
    if (auto st = mark_parsed(conn, meeting_id, sha, now_ms); !st) return st.take_error();
    return add_candidates(conn, user_id, meeting_id, *segments, analysis.tasks, now_ms);
  });
}

Result<std::vector<analysis::TaskCandidate>> reparse_range(store::Database& db, const analysis::Analyzer& analyzer,
                                                           std::int64_t user_id, std::int64_t meeting_id,
                                                           const MeetingText& input, std::int64_t start,
                                                           std::int64_t end,
                                                           std::chrono::system_clock::time_point now) {
  auto meeting = in_transaction(db, [&](store::Connection& conn) { return find_meeting(conn, user_id, meeting_id); });
  if (!meeting) return meeting.take_error();
  return analyzer.analyze_range(input.text, start, end, resolve_base_date(input.base_date, meeting->meeting_date, now));
}

Result<Task> adopt_candidate(store::Connection& conn, std::int64_t user_id, std::int64_t meeting_id, Task t,
                             std::int64_t start, std::int64_t end, std::int64_t now_ms) {
  auto meeting = find_meeting(conn, user_id, meeting_id);
  if (!meeting) return meeting.take_error();
  t.meeting_id = meeting_id;
  t.source = TaskSource::meeting;
  t.origin = TaskOrigin::manual;
  t.status = TaskStatus::pending;
  auto task = create_task(conn, user_id, std::move(t), now_ms);
  if (!task) return task;
  auto segments = list_segments(conn, meeting_id);
  if (!segments) return segments.take_error();
  if (const Segment* home = segment_for_span(*segments, start, end)) {
    if (auto st = insert_evidence(conn, meeting_id, task->id, home->id, start, end); !st) return st.take_error();
    return find_task(conn, user_id, task->id);
  }
  return task;
}

}  // namespace tessaly::domain
