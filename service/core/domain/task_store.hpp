#pragma once
// Tasks and their evidence in the database. Lookups see only the account's tasks that are not absorbed
// by a merge; anything else is "not found".
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "domain/records.hpp"
#include "store/database.hpp"

namespace tessaly::domain {

Error task_not_found();

// updated_at of a change: now, but always later than the previous value, so every change is visible.
std::int64_t next_updated_at(std::int64_t previous, std::int64_t now_ms);

Result<Task> find_task(store::Connection& conn, std::int64_t user_id, std::int64_t task_id);
// Absorbed tasks included: for undoing a merge.
Result<Task> find_any_task(store::Connection& conn, std::int64_t user_id, std::int64_t task_id);
// In order of their first evidence, tasks without evidence last by id; each handed to visit as it is read.
Status list_meeting_tasks(store::Connection& conn, std::int64_t meeting_id, Paging paging, const TaskVisitor& visit);
// The same page in one statement, which is its own snapshot, with the account's change counter read by it,
// and only when the meeting is the account's. The counter rides on the rows: nullopt when none came back (an
// empty meeting, or one of another account), which is then read as above.
Result<std::optional<std::int64_t>> list_meeting_tasks_in_one(store::Connection& conn, std::int64_t user_id,
                                                              std::int64_t meeting_id, Paging paging,
                                                              const TaskVisitor& visit);
// Inserts t (its meeting_id, source, origin included) and answers the stored task.
Result<Task> insert_task(store::Connection& conn, std::int64_t user_id, const Task& t, std::int64_t now_ms);
// Writes every editable field of t and its updated_at.
Status save_task(store::Connection& conn, const Task& t);
Status set_merged_into(store::Connection& conn, std::int64_t task_id, std::optional<std::int64_t> survivor,
                       std::int64_t updated_at);
// Removes the task, the tasks it absorbed and their evidence; history of a meeting stays in its log.
Status delete_task(store::Connection& conn, std::int64_t task_id);
// The same for several tasks at once (at most a few hundred: one parameter each).
Status delete_tasks(store::Connection& conn, const std::vector<std::int64_t>& task_ids);

// Normalised titles of every task of the meeting, absorbed ones included.
Result<std::set<std::string>> meeting_title_keys(store::Connection& conn, std::int64_t meeting_id);

// The column list and joins that task_from reads; WHERE, ORDER and LIMIT are added by the caller.
extern const std::string kTaskSelect;
// The same in two parts, for a query that reads more columns after the task's kTaskColumnCount.
extern const std::string_view kTaskColumns;
extern const std::string_view kTaskFrom;
inline constexpr std::size_t kTaskColumnCount = 15;
Task task_from(const store::Row& row);
// The same row read in place, copying nothing.
TaskView task_view(const store::RowView& row);

}  // namespace tessaly::domain
