#include "domain/parse_steps.hpp"

#include "domain/meeting_store.hpp"
#include "domain/transaction.hpp"

namespace tessaly::domain {
Result<Meeting> meeting_for_text(store::Database& db, std::int64_t user_id, std::int64_t meeting_id,
                                 const std::string& text_sha256) {
  auto meeting = in_transaction(db, [&](store::Connection& conn) { return find_meeting(conn, user_id, meeting_id); });
  if (!meeting) return meeting;
  if (meeting->source_kind == "text" && !meeting->raw_sha256.empty() && meeting->raw_sha256 != text_sha256) {
    return make_error("text_mismatch", "会议原文与创建时的内容不一致",
                      {{"text", "原文的 SHA-256 与会议记录的摘要不一致"}});
  }
  return meeting;
}

Result<std::int64_t> count_tasks(store::Connection& conn, std::int64_t meeting_id) {
  auto rows = conn.query("SELECT COUNT(*) FROM tasks WHERE meeting_id = $1 AND merged_into IS NULL", {meeting_id});
  if (!rows) return rows.take_error();
  return rows->front().int_at(0);
}

}  // namespace tessaly::domain
