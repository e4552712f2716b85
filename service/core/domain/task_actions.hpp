#pragma once
// What a person does to a task, each with its history. Every function runs inside the caller's transaction
// and answers the task as it now stands.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/result.hpp"
#include "domain/records.hpp"
#include "store/database.hpp"

namespace tessaly::domain {

// Field name and new value (text, null as null), already validated.
using TaskPatch = std::vector<std::pair<std::string, std::optional<std::string>>>;

// t carries the fields; id, counts and times are filled in. Writes a "create" entry.
Result<Task> create_task(store::Connection& conn, std::int64_t user_id, Task t, std::int64_t now_ms);
// One "update" entry per changed field; nothing at all when no field changes.
Result<Task> update_task(store::Connection& conn, std::int64_t user_id, std::int64_t task_id, const TaskPatch& patch,
                         std::int64_t now_ms);
// confirmed (action confirm) or rejected (action reject).
Result<Task> set_task_status(store::Connection& conn, std::int64_t user_id, std::int64_t task_id, TaskStatus status,
                             HistoryAction action, std::int64_t now_ms);
// The task of the path survives and absorbs target_id.
Result<Task> merge_tasks(store::Connection& conn, std::int64_t user_id, std::int64_t task_id, std::int64_t target_id,
                         std::int64_t now_ms);
// Takes back the newest change not yet undone; nothing_to_undo when there is none.
Result<Task> undo_task(store::Connection& conn, std::int64_t user_id, std::int64_t task_id, std::int64_t now_ms);
Status remove_task(store::Connection& conn, std::int64_t user_id, std::int64_t task_id);

// Saves `after` when it differs from `before`: a change of `action` with an entry per changed field.
Result<Task> commit_change(store::Connection& conn, std::int64_t user_id, const Task& before, Task after,
                           HistoryAction action, std::int64_t now_ms);

}  // namespace tessaly::domain
