#pragma once
// The domain's records as they are stored and answered. Times are milliseconds since 1970 UTC.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/meeting_values.hpp"
#include "domain/task_values.hpp"

namespace tessaly::domain {

struct Meeting {
  std::int64_t id = 0;
  std::string title;
  MeetingStatus status = MeetingStatus::draft;
  std::optional<std::string> meeting_date;
  std::int64_t segment_count = 0;
  std::int64_t task_count = 0;
  std::string raw_sha256;
  SourceKind source_kind = SourceKind::text;
  bool parsed = false;
  std::optional<std::string> parsed_sha256;  // digest of the text the stored segments were cut from
};

struct Segment {
  std::int64_t id = 0;
  std::int64_t seq = 0;
  std::optional<std::string> speaker;
  std::optional<std::int64_t> start_ms;
  std::int64_t start_offset = 0;
  std::int64_t end_offset = 0;
};

struct Task {
  std::int64_t id = 0;
  std::optional<std::int64_t> meeting_id;
  std::string title;
  std::optional<std::string> description;
  std::optional<std::string> assignee_name;
  std::optional<std::string> due_date;
  DueGranularity due_granularity = DueGranularity::unknown;
  TaskPriority priority = TaskPriority::medium;
  TaskStatus status = TaskStatus::pending;
  double confidence = 0.5;
  TaskOrigin origin = TaskOrigin::automatic;
  std::int64_t evidence_count = 0;
  std::int64_t updated_at = 0;
  TaskSource source = TaskSource::meeting;
  std::optional<std::string> meeting_title;
};

// A task as a list reads it from its row, for answers written straight from the rows: the texts point into
// the row and are valid only while the visitor runs.
struct TaskView {
  std::int64_t id = 0;
  std::optional<std::int64_t> meeting_id;
  std::string_view title;
  std::optional<std::string_view> description;
  std::optional<std::string_view> assignee_name;
  std::optional<std::string_view> due_date;
  DueGranularity due_granularity = DueGranularity::unknown;
  TaskPriority priority = TaskPriority::medium;
  TaskStatus status = TaskStatus::pending;
  double confidence = 0.5;
  TaskOrigin origin = TaskOrigin::automatic;
  std::int64_t evidence_count = 0;
  std::int64_t updated_at = 0;
  TaskSource source = TaskSource::meeting;
  std::optional<std::string_view> meeting_title;
};

using TaskVisitor = std::function<void(const TaskView&)>;

// The view of a task held in full.
TaskView view_of(const Task& t);

struct Evidence {
  std::int64_t id = 0;
  std::optional<std::int64_t> task_id;
  std::int64_t segment_id = 0;
  std::int64_t start_offset = 0;
  std::int64_t end_offset = 0;
};

struct HistoryEntry {
  std::int64_t log_id = 0;
  std::int64_t created_at = 0;
  std::string task_title;
  HistoryAction action = HistoryAction::update;
  bool reverted = false;
  std::optional<std::string> field_name;
  std::optional<std::string> before_value;
  std::optional<std::string> after_value;
};

template <class T>
struct Page {
  std::vector<T> items;
  std::int64_t total = 0;
};

struct Paging {
  std::int64_t offset = 0;
  std::int64_t limit = 0;
};

}  // namespace tessaly::domain
