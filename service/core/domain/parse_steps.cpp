#include "domain/parse_steps.hpp"

#include "domain/digest.hpp"
#include "domain/meeting_store.hpp"
#include "domain/segment_store.hpp"
#include "domain/task_store.hpp"
#include "domain/text_keys.hpp"
#include "store/transaction.hpp"

namespace tessaly::domain {
namespace {

Task task_from_candidate(const analysis::TaskCandidate& c, std::int64_t meeting_id) {
  Task t;
  t.meeting_id = meeting_id;
  t.title = c.title;
  t.description = c.description;
  t.assignee_name = c.assignee_name;
  if (c.due_date) t.due_date = format_iso_date(*c.due_date);
  // The analysis speaks the wire forms; anything else would be its mistake, read as "no better word".
  t.due_granularity = from_string_or(c.due_granularity, DueGranularity::unknown);
  t.priority = from_string_or(c.priority, TaskPriority::medium);
  t.confidence = c.confidence;
  t.status = TaskStatus::pending;
  t.origin = TaskOrigin::automatic;
  t.source = TaskSource::meeting;
  return t;
}

}  // namespace

Result<Meeting> meeting_for_text(store::Database& db, std::int64_t user_id, std::int64_t meeting_id,
                                 const std::string& text_sha256) {
  auto meeting = in_transaction(db, [&](store::Connection& conn) { return find_meeting(conn, user_id, meeting_id); });
  if (!meeting) return meeting;
  if (meeting->source_kind == SourceKind::text && !meeting->raw_sha256.empty() && meeting->raw_sha256 != text_sha256) {
    return make_error(ErrorCode::text_mismatch, "会议原文与创建时的内容不一致",
                      {{"text", "原文的 SHA-256 与会议记录的摘要不一致"}});
  }
  return meeting;
}

Result<AnalysedText> analyse_meeting_text(store::Database& db, const analysis::Analyzer& analyzer, std::int64_t user_id,
                                          std::int64_t meeting_id, const MeetingText& input,
                                          std::chrono::system_clock::time_point now) {
  std::string sha = sha256_hex(input.text);
  auto meeting = meeting_for_text(db, user_id, meeting_id, sha);
  if (!meeting) return meeting.take_error();
  return AnalysedText{std::move(sha),
                      analyzer.analyze(input.text, resolve_base_date(input.base_date, meeting->meeting_date, now))};
}

Result<std::int64_t> add_candidates(store::Connection& conn, std::int64_t user_id, std::int64_t meeting_id,
                                    const std::vector<Segment>& segments,
                                    const std::vector<analysis::TaskCandidate>& candidates, std::int64_t now_ms) {
  auto keys = meeting_title_keys(conn, meeting_id);
  if (!keys) return keys.take_error();
  std::int64_t added = 0;
  for (const auto& c : candidates) {
    if (c.title.empty() || !keys->insert(normalise_title(c.title)).second) continue;
    auto task = insert_task(conn, user_id, task_from_candidate(c, meeting_id), now_ms);
    if (!task) return task.take_error();
    if (const Segment* home = segment_for_span(segments, c.evidence_start, c.evidence_end)) {
      if (auto st = insert_evidence(conn, meeting_id, task->id, home->id, c.evidence_start, c.evidence_end); !st)
        return st.take_error();
    }
    ++added;
  }
  return added;
}

Result<std::int64_t> count_tasks(store::Connection& conn, std::int64_t meeting_id) {
  auto rows = conn.query("SELECT COUNT(*) FROM tasks WHERE meeting_id = $1 AND merged_into IS NULL", {meeting_id});
  if (!rows) return rows.take_error();
  return rows->front().int_at(0);
}

}  // namespace tessaly::domain
