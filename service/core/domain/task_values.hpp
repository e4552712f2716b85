#pragma once
// The values a task and its history carry, in the order a refusal lists them. Their wire and stored form is
// to_string(); from_string<E>() reads it back (common/vocabulary.hpp).
#include <cstddef>
#include <string_view>

#include "common/vocabulary.hpp"

namespace tessaly::domain {

// A task's review state.
enum class TaskStatus { pending, confirmed, done, rejected };

enum class TaskPriority { high, medium, low };

// How precise a due date is: a named day, a week, a month, or none given.
enum class DueGranularity { day, week, month, unknown };

// Who wrote the task as it stands: the analysis, or a person (any change a person makes).
enum class TaskOrigin { automatic, manual };

// Where the task came from: a meeting's text, or added by hand outside any meeting.
enum class TaskSource { meeting, manual };

// What a history entry records; merge_in is the absorbed task's side of a merge.
enum class HistoryAction { create, update, confirm, reject, merge, merge_in, undo };

constexpr std::string_view to_string(TaskStatus v) {
  switch (v) {
    case TaskStatus::pending:
      return "pending";
    case TaskStatus::confirmed:
      return "confirmed";
    case TaskStatus::done:
      return "done";
    case TaskStatus::rejected:
      return "rejected";
  }
  return {};
}

constexpr std::string_view to_string(TaskPriority v) {
  switch (v) {
    case TaskPriority::high:
      return "high";
    case TaskPriority::medium:
      return "medium";
    case TaskPriority::low:
      return "low";
  }
  return {};
}

constexpr std::string_view to_string(DueGranularity v) {
  switch (v) {
    case DueGranularity::day:
      return "day";
    case DueGranularity::week:
      return "week";
    case DueGranularity::month:
      return "month";
    case DueGranularity::unknown:
      return "unknown";
  }
  return {};
}

constexpr std::string_view to_string(TaskOrigin v) {
  switch (v) {
    case TaskOrigin::automatic:
      return "auto";
    case TaskOrigin::manual:
      return "manual";
  }
  return {};
}

constexpr std::string_view to_string(TaskSource v) {
  switch (v) {
    case TaskSource::meeting:
      return "meeting";
    case TaskSource::manual:
      return "manual";
  }
  return {};
}

constexpr std::string_view to_string(HistoryAction v) {
  switch (v) {
    case HistoryAction::create:
      return "create";
    case HistoryAction::update:
      return "update";
    case HistoryAction::confirm:
      return "confirm";
    case HistoryAction::reject:
      return "reject";
    case HistoryAction::merge:
      return "merge";
    case HistoryAction::merge_in:
      return "merge_in";
    case HistoryAction::undo:
      return "undo";
  }
  return {};
}

}  // namespace tessaly::domain

namespace tessaly {

template <>
inline constexpr std::size_t kNameCount<domain::TaskStatus> = 4;
template <>
inline constexpr std::size_t kNameCount<domain::TaskPriority> = 3;
template <>
inline constexpr std::size_t kNameCount<domain::DueGranularity> = 4;
template <>
inline constexpr std::size_t kNameCount<domain::TaskOrigin> = 2;
template <>
inline constexpr std::size_t kNameCount<domain::TaskSource> = 2;
template <>
inline constexpr std::size_t kNameCount<domain::HistoryAction> = 7;

static_assert(names_every_value<domain::TaskStatus>());
static_assert(names_every_value<domain::TaskPriority>());
static_assert(names_every_value<domain::DueGranularity>());
static_assert(names_every_value<domain::TaskOrigin>());
static_assert(names_every_value<domain::TaskSource>());
static_assert(names_every_value<domain::HistoryAction>());

}  // namespace tessaly
