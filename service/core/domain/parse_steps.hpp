#pragma once
// Steps that the parse and the full re-parse share.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analyzer.hpp"
#include "common/result.hpp"
#include "domain/records.hpp"
#include "store/database.hpp"

namespace tessaly::domain {

// Loads the meeting and checks that the text is the one its digest was taken of (text_mismatch otherwise).
Result<Meeting> meeting_for_text(store::Database& db, std::int64_t user_id, std::int64_t meeting_id,
                                 const std::string& text_sha256);
// The meeting's tasks that are not absorbed by a merge.
Result<std::int64_t> count_tasks(store::Connection& conn, std::int64_t meeting_id);

}  // namespace tessaly::domain
