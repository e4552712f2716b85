#pragma once
// Writing what a parse of a long text produces, and removing a big meeting, in steps: each step is one short
// transaction, so a meeting of tens of thousands of lines never keeps the database from other accounts'
// writes for long. Every step checks the meeting again; what a step leaves is always a state the next parse
// or delete completes.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analyzer.hpp"
#include "common/result.hpp"
#include "domain/records.hpp"
#include "store/database.hpp"

namespace tessaly::domain {

// A meeting's current segments with the generation they belong to, so that a later step can tell whether
// another parse has replaced them since.
struct CurrentSegments {
  std::int64_t generation = 0;
  std::vector<Segment> segments;
};
// The meeting's current segments, read in one transaction with their generation; not_found when the meeting
// is not the account's.
Result<CurrentSegments> current_segments(store::Connection& conn, std::int64_t user_id, std::int64_t meeting_id);

// Writes spans as a new generation of the meeting's segments, then in one short step makes it the meeting's
// current one, moves the evidence that stays onto it (the span's segment as segment_for_span picks it; evidence
// no new segment takes is dropped) and marks the meeting parsed from text_sha256. A parse that finishes after
// a later-started one keeps that one's segments. Answers the segments now current.
Result<CurrentSegments> write_segments(store::Database& db, std::int64_t user_id, std::int64_t meeting_id,
                                       const std::vector<analysis::SegmentSpan>& spans, const std::string& text_sha256,
                                       std::int64_t now_ms);
// Adds the candidates whose normalised title the meeting does not have yet, with their evidence; answers how
// many. segments: as write_segments or current_segments answered them; reloaded in any step that finds
// another generation current, the first one included, so no evidence ever points at segments not shown.
Result<std::int64_t> write_candidates(store::Database& db, std::int64_t user_id, std::int64_t meeting_id,
                                      CurrentSegments segments, const std::vector<analysis::TaskCandidate>& candidates,
                                      std::int64_t now_ms);
// Removes segments of generations the meeting has left behind.
Status drop_old_segments(store::Database& db, std::int64_t meeting_id);
// The SQL condition on a task row for what a full re-parse replaces: still pending and as the analyser made
// it. The preview counts with it and delete_pending_auto_tasks removes with it.
const std::string& replaced_by_reparse_sql();
// Removes the pending tasks the analyser made (origin not "manual"); answers how many.
Result<std::int64_t> delete_pending_auto_tasks(store::Database& db, std::int64_t user_id, std::int64_t meeting_id);
// Removes the meeting with everything it holds; not_found when it is not the account's.
Status delete_meeting_in_steps(store::Database& db, std::int64_t user_id, std::int64_t meeting_id);

}  // namespace tessaly::domain
