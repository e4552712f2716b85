#pragma once
// Steps that the parse and the full re-parse share.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analyzer.hpp"
#include "common/result.hpp"
#include "domain/meeting_review.hpp"
#include "domain/records.hpp"
#include "store/database.hpp"

namespace tessaly::domain {

// Loads the meeting and checks that the text is the one its digest was taken of (text_mismatch otherwise).
Result<Meeting> meeting_for_text(store::Database& db, std::int64_t user_id, std::int64_t meeting_id,
                                 const std::string& text_sha256);

struct AnalysedText {
  std::string sha256;  // of the text
  analysis::Analysis analysis;
};
// meeting_for_text, then the analysis against the base date; outside any transaction, as it may take a while.
Result<AnalysedText> analyse_meeting_text(store::Database& db, const analysis::Analyzer& analyzer, std::int64_t user_id,
                                          std::int64_t meeting_id, const MeetingText& input,
                                          std::chrono::system_clock::time_point now);
// The meeting's tasks that are not absorbed by a merge.
Result<std::int64_t> count_tasks(store::Connection& conn, std::int64_t meeting_id);

}  // namespace tessaly::domain
