/*
 * Ties a submitted text to its meeting before any analysis is spent on it. The text is hashed, the
 * meeting is loaded in a transaction of its own and the digests are compared; only then does the
 * analyzer run, with a base date resolved from the input, the meeting's date and the current time.
 */
#include "domain/parse_steps.hpp"

#include "domain/digest.hpp"
#include "domain/meeting_store.hpp"
#include "store/transaction.hpp"

namespace tessaly::domain {

Result<Meeting> meeting_for_text(store::Database& db, std::int64_t user_id, std::int64_t meeting_id,
                                 const std::string& text_sha256) {
  auto meeting = in_transaction(db, [&](store::Connection& conn) { return find_meeting(conn, user_id, meeting_id); });
  if (!meeting) return meeting;
  // Only a text meeting with a stored digest is compared; an audio meeting, or one whose digest is
  // empty, accepts whatever text comes.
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

Result<std::int64_t> count_tasks(store::Connection& conn, std::int64_t meeting_id) {
  // COUNT without GROUP BY answers one row even for a meeting without tasks, so front() has a row
  // to read.
  auto rows = conn.query("SELECT COUNT(*) FROM tasks WHERE meeting_id = $1 AND merged_into IS NULL", {meeting_id});
  if (!rows) return rows.take_error();
  return rows->front().int_at(0);
}

}  // namespace tessaly::domain
