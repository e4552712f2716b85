#pragma once
// The rules name a priority or a due date's precision in words ("high", "week"); a TaskCandidate carries
// the task's own values. These read the rules' words into them.
#include <string_view>

#include "common/vocabulary.hpp"
#include "domain/task_values.hpp"

namespace tessaly::analysis {

inline domain::TaskPriority priority_of(std::string_view word) {
  return from_string_or(word, domain::TaskPriority::medium);
}

inline domain::DueGranularity granularity_of(std::string_view word) {
  return from_string_or(word, domain::DueGranularity::unknown);
}

}  // namespace tessaly::analysis
