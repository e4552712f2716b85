#pragma once
// The rules name a priority or a due date's precision in words ("high", "week"); a TaskCandidate carries
// the task's own values. These read the rules' words into them, and carry values from a candidate that another
// takes in.
#include <string_view>

#include "analysis/analyzer.hpp"
#include "common/vocabulary.hpp"
#include "domain/task_values.hpp"

namespace tessaly::analysis {

inline domain::TaskPriority priority_of(std::string_view word) {
  return from_string_or(word, domain::TaskPriority::medium);
}

inline domain::DueGranularity granularity_of(std::string_view word) {
  return from_string_or(word, domain::DueGranularity::unknown);
}

// A task that takes another in keeps its own due date, else takes the other's with its precision and limit.
inline void take_due_if_none(TaskCandidate& into, const TaskCandidate& from) {
  if (into.due_date || !from.due_date) return;
  into.due_date = from.due_date;
  into.due_granularity = from.due_granularity;
  into.due_is_limit = from.due_is_limit;
}

// Urgency said in what a task takes in counts for it; so does a low key, over a task of no marked priority.
inline void take_marked_priority(TaskCandidate& into, const TaskCandidate& from) {
  if (from.priority == domain::TaskPriority::high ||
      (from.priority == domain::TaskPriority::low && into.priority == domain::TaskPriority::medium)) {
    into.priority = from.priority;
  }
}

}  // namespace tessaly::analysis
