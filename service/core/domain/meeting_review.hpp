#pragma once
// Parse, re-parse and adoption: where a meeting's text meets the analyzer. The text is only read: the
// meeting keeps segments as offsets, tasks and evidence. Analysis runs outside any transaction.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analyzer.hpp"
#include "common/date.hpp"
#include "common/result.hpp"
#include "domain/records.hpp"
#include "store/database.hpp"

namespace tessaly::domain {

struct MeetingText {
  std::string text;  // valid UTF-8, not empty
  std::optional<Date> base_date;
};

struct ReparsePreview {
  std::int64_t to_delete = 0;
  std::int64_t to_keep_manual = 0;
  std::int64_t logs_to_delete = 0;
};

struct ReparseAllResult {
  std::int64_t added = 0;
  std::int64_t removed = 0;
  std::int64_t task_count = 0;
};

// The day relative dates resolve against: the given one, else the meeting's date, else today (UTC).
Date resolve_base_date(const std::optional<Date>& given, const std::optional<std::string>& meeting_date,
                       std::chrono::system_clock::time_point now);

// Answers the number of tasks added.
Result<std::int64_t> parse_meeting(store::Database& db, const analysis::Analyzer& analyzer, std::int64_t user_id,
                                   std::int64_t meeting_id, const MeetingText& input,
                                   std::chrono::system_clock::time_point now);
// start and end already checked against the text.
Result<std::vector<analysis::TaskCandidate>> reparse_range(store::Database& db, const analysis::Analyzer& analyzer,
                                                           std::int64_t user_id, std::int64_t meeting_id,
                                                           const MeetingText& input, std::int64_t start,
                                                           std::int64_t end, std::chrono::system_clock::time_point now);
Result<ReparsePreview> reparse_preview(store::Connection& conn, std::int64_t user_id, std::int64_t meeting_id);
Result<ReparseAllResult> reparse_all(store::Database& db, const analysis::Analyzer& analyzer, std::int64_t user_id,
                                     std::int64_t meeting_id, const MeetingText& input,
                                     std::chrono::system_clock::time_point now);
// t carries the candidate's fields; its evidence [start, end) must fall into a segment (validation_error).
Result<Task> adopt_candidate(store::Connection& conn, std::int64_t user_id, std::int64_t meeting_id, Task t,
                             std::int64_t start, std::int64_t end, std::int64_t now_ms);

}  // namespace tessaly::domain
