#pragma once
// Meetings and their segments and evidence in the database. Every lookup is scoped to one account; another
// account's meeting is "not found".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "domain/records.hpp"
#include "store/database.hpp"

namespace tessaly::domain {

struct NewMeeting {
  std::string title;
  std::optional<std::string> meeting_date;
  SourceKind source_kind = SourceKind::text;
  std::string raw_sha256;
  std::int64_t raw_chars = 0;
  std::int64_t segment_count = 0;
};

Error meeting_not_found();

Result<Meeting> find_meeting(store::Connection& conn, std::int64_t user_id, std::int64_t meeting_id);
Result<std::vector<Meeting>> list_meetings(store::Connection& conn, std::int64_t user_id, Paging paging);
Result<std::int64_t> insert_meeting(store::Connection& conn, std::int64_t user_id, const NewMeeting& meeting,
                                    std::int64_t now_ms);
// Removes the meeting with its segments, tasks, evidence and history.
Status delete_meeting(store::Connection& conn, std::int64_t meeting_id);

Status mark_parsed(store::Connection& conn, std::int64_t meeting_id, const std::string& text_sha256,
                   std::int64_t now_ms);

}  // namespace tessaly::domain
