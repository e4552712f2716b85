/*
 * Applies a person's changes to a task and records them in the history. An edit loads the task,
 * changes a copy and passes it through proofread to commit_change, which saves the copy and then
 * writes the change and its entries. An error midway returns at once and takes nothing back here,
 * so only the surrounding transaction keeps task and history in step. Tasks are loaded by account
 * with find_task, so one that was absorbed into another cannot be edited or removed here.
 */
#include "domain/task_actions.hpp"

#include "domain/history_store.hpp"
#include "domain/task_fields.hpp"
#include "domain/task_store.hpp"

namespace tessaly::domain {
namespace {

// A person's change marks the task as proofread, but only when it changes something.
std::vector<FieldChange> proofread(const Task& before, Task& after) {
  // The first diff decides whether anything changed, the second adds the move of origin to manual.
  // A new title on an automatic task thus gives two changes, title and origin, while a patch that
  // only turns origin from manual to automatic is set back and gives none.
  if (diff_tasks(before, after).empty()) return {};
  after.origin = TaskOrigin::manual;
  return diff_tasks(before, after);
}

}  // namespace

Result<Task> commit_change(store::Connection& conn, std::int64_t user_id, const Task& before, Task after,
                           HistoryAction action, std::int64_t now_ms) {
  // Compared again here because callers may come without proofread; equal tasks are answered as
  // given, with updated_at untouched.
  auto changes = diff_tasks(before, after);
  if (changes.empty()) return before;
  after.updated_at = next_updated_at(before.updated_at, now_ms);
  if (auto st = save_task(conn, after); !st) return st.take_error();
  const auto ref = change_ref(user_id, after);
  auto change_id = open_change(conn, ref, action, std::nullopt, now_ms);
  if (!change_id) return change_id.take_error();
  if (auto st = add_entries(conn, *change_id, ref, after.title, action, changes, now_ms); !st) return st.take_error();
  return find_task(conn, user_id, after.id);
}

Result<Task> create_task(store::Connection& conn, std::int64_t user_id, Task t, std::int64_t now_ms) {
  auto task = insert_task(conn, user_id, t, now_ms);
  if (!task) return task;
  const auto ref = change_ref(user_id, *task);
  auto change_id = open_change(conn, ref, HistoryAction::create, std::nullopt, now_ms);
  if (!change_id) return change_id.take_error();
  // A new task has no earlier state to compare with, so its one entry carries no field change.
  if (auto st = add_entry(conn, *change_id, ref, task->title, HistoryAction::create, std::nullopt, now_ms); !st)
    return st.take_error();
  return task;
}

Result<Task> update_task(store::Connection& conn, std::int64_t user_id, std::int64_t task_id, const TaskPatch& patch,
                         std::int64_t now_ms) {
  auto before = find_task(conn, user_id, task_id);
  if (!before) return before;
  Task after = *before;
  bool granularity_given = false;
  // Applied in order, so a field given twice ends with its last value.
  for (const auto& [field, value] : patch) {
    set_field_value(after, field, value);
    granularity_given = granularity_given || field == "due_granularity";
  }
  // A date chosen in the editor is a day; no date has no precision.
  if (!granularity_given && after.due_date != before->due_date) {
    // Clearing the date also drops a known precision. A new date turns only an unknown precision
    // into day; a known one stays as it is.
    if (!after.due_date)
      after.due_granularity = DueGranularity::unknown;
    else if (after.due_granularity == DueGranularity::unknown)
      after.due_granularity = DueGranularity::day;
  }
  if (proofread(*before, after).empty()) return before;
  return commit_change(conn, user_id, *before, std::move(after), HistoryAction::update, now_ms);
}

Result<Task> set_task_status(store::Connection& conn, std::int64_t user_id, std::int64_t task_id, TaskStatus status,
                             HistoryAction action, std::int64_t now_ms) {
  auto before = find_task(conn, user_id, task_id);
  if (!before) return before;
  Task after = *before;
  // Through proofread a new status also makes an automatic task manual; setting the status it
  // already has writes nothing.
  after.status = status;
  if (proofread(*before, after).empty()) return before;
  return commit_change(conn, user_id, *before, std::move(after), action, now_ms);
}

Status remove_task(store::Connection& conn, std::int64_t user_id, std::int64_t task_id) {
  // delete_task takes no user id, so this lookup is the ownership check and has to come first.
  auto task = find_task(conn, user_id, task_id);
  if (!task) return task.take_error();
  return delete_task(conn, task_id);
}

}  // namespace tessaly::domain
