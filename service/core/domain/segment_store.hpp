#pragma once
// A meeting's segments (offsets, speaker, start time, never text) and the evidence that points into them.
#include <cstdint>
#include <vector>

#include "analysis/analyzer.hpp"
#include "common/result.hpp"
#include "domain/records.hpp"
#include "store/database.hpp"

namespace tessaly::domain {

// The segments of the meeting's current generation (see parse_writer).
Result<std::vector<Segment>> list_segments(store::Connection& conn, std::int64_t meeting_id);
Result<std::vector<Evidence>> list_meeting_evidence(store::Connection& conn, std::int64_t meeting_id);

// The segment whose [start, end) holds offset, or nullptr. segments: in text order, as list_segments gives.
const Segment* segment_holding(const std::vector<Segment>& segments, std::int64_t offset);

// A task's evidence in text order.
Result<std::vector<Evidence>> list_task_evidence(store::Connection& conn, std::int64_t task_id);
Status insert_evidence(store::Connection& conn, std::int64_t meeting_id, std::int64_t task_id, std::int64_t segment_id,
                       std::int64_t start_offset, std::int64_t end_offset);

// The segment that a span [start, end) belongs to: the one holding its start, else the first it overlaps.
const Segment* segment_for_span(const std::vector<Segment>& segments, std::int64_t start, std::int64_t end);

}  // namespace tessaly::domain
