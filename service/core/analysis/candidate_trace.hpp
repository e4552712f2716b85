#pragma once
// Every candidate a full parse of text proposes, with the features the task model weighed (for training).
#include <string_view>
#include <vector>

#include "analysis/extractor.hpp"
#include "common/date.hpp"

namespace tessaly::analysis {

std::vector<CandidateTrace> trace_candidates(std::string_view text, Date base_date);

}  // namespace tessaly::analysis
