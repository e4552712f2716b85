#pragma once
// The change log: one task_changes row per call that changed a task, one task_history entry per field it
// changed. Undo walks the changes of one task, newest first.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"
#include "domain/records.hpp"
#include "store/database.hpp"

namespace tessaly::domain {

// An empty field names no field (an entry about the whole task).
struct FieldChange {
  std::string field;
  std::optional<std::string> before;
  std::optional<std::string> after;
};

struct Change {
  std::int64_t id = 0;
  HistoryAction kind = HistoryAction::update;
  std::optional<std::int64_t> ref_task_id;
};

struct ChangeRef {
  std::int64_t user_id = 0;
  std::optional<std::int64_t> meeting_id;
  std::int64_t task_id = 0;
};

Result<std::int64_t> open_change(store::Connection& conn, const ChangeRef& ref, HistoryAction kind,
                                 std::optional<std::int64_t> ref_task_id, std::int64_t now_ms);
ChangeRef change_ref(std::int64_t user_id, const Task& t);
Status add_entry(store::Connection& conn, std::int64_t change_id, const ChangeRef& ref, const std::string& task_title,
                 HistoryAction action, const std::optional<FieldChange>& field, std::int64_t now_ms);
Status add_entries(store::Connection& conn, std::int64_t change_id, const ChangeRef& ref, const std::string& task_title,
                   HistoryAction action, const std::vector<FieldChange>& fields, std::int64_t now_ms);

// The newest change of the task that undo may take back, if any.
Result<std::optional<Change>> newest_undoable_change(store::Connection& conn, std::int64_t task_id);
// The field entries of one change, in the order they were written.
Result<std::vector<FieldChange>> change_fields(store::Connection& conn, std::int64_t change_id, std::int64_t task_id);
Status mark_reverted(store::Connection& conn, std::int64_t change_id);

Result<Page<HistoryEntry>> meeting_history(store::Connection& conn, std::int64_t meeting_id, Paging paging);
Result<std::int64_t> count_meeting_history(store::Connection& conn, std::int64_t meeting_id);
Status clear_meeting_history(store::Connection& conn, std::int64_t meeting_id);

}  // namespace tessaly::domain
