#pragma once
// Every candidate a full parse of text proposes, with the features the task model weighed (for training).
#include <string_view>
#include <vector>

#include "analysis/extractor.hpp"
#include "analysis/owner_choice.hpp"
#include "common/date.hpp"

namespace tessaly::analysis {

std::vector<CandidateTrace> trace_candidates(std::string_view text, Date base_date);

// Every task of a full parse with its owner candidates, their features and the one chosen (for training).
std::vector<OwnerChoiceTrace> trace_owner_choices(std::string_view text, Date base_date);

}  // namespace tessaly::analysis
