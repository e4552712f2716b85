/*
 * Holds the SQL that reads, writes and deletes task rows. Reads share one column list and one
 * reader, task_view, which takes columns by position, so the two must change together. Single
 * lookups build a Task, while lists pass each row to a visitor as it is read. Writes keep the two
 * keys derived from the title in step with it. Some functions filter by account and others trust
 * the id they are given, so callers of the latter must have checked the owner first.
 */
#include "domain/task_store.hpp"

#include <algorithm>

#include "domain/account_version.hpp"
#include "domain/text_keys.hpp"

namespace tessaly::domain {
namespace {

using store::Value;

using store::opt_value;

// Named values are stored as their words, which task_view turns back with from_string_or.
template <class E>
Value stored(E v) {
  return std::string(to_string(v));
}

// The tasks and every task absorbed into them, at any depth; ids: "$1, $2, ...".
std::string task_family(const std::string& ids) {
  // Starts from the given ids and adds, round by round, the tasks whose merged_into points at one
  // already found: with 3 merged into 2 and 2 into 1, the id 1 yields 1, 2 and 3.
  return "WITH RECURSIVE fam(id) AS (SELECT id FROM tasks WHERE id IN (" + ids +
         ") UNION ALL SELECT t.id FROM tasks t JOIN fam ON t.merged_into = fam.id) ";
}

}  // namespace

// Starts with SELECT and stops before FROM, so that a caller can add columns of its own. The task
// takes columns 0 to 14; added ones are read from kTaskColumnCount on, which must equal the 15
// listed here.
const std::string_view kTaskColumns =
    "SELECT t.id, t.meeting_id, t.title, t.description, t.assignee_name, t.due_date, t.due_granularity, "
    "t.priority, t.status, t.confidence, t.origin, "
    "(SELECT COUNT(*) FROM evidence e WHERE e.task_id = t.id), t.updated_at, t.source, m.title";
// The LEFT JOIN keeps tasks that have no meeting; their meeting title is null. The closing space
// lets a WHERE follow directly.
const std::string_view kTaskFrom = " FROM tasks t LEFT JOIN meetings m ON m.id = t.meeting_id ";
const std::string kTaskSelect = std::string(kTaskColumns) + std::string(kTaskFrom);

TaskView task_view(const store::RowView& row) {
  TaskView t;
  t.id = row.int_at(0);
  t.meeting_id = row.opt_int(1);
  t.title = row.text_at(2);
  t.description = row.opt_text(3);
  t.assignee_name = row.opt_text(4);
  t.due_date = row.opt_text(5);
  // A stored word that is not recognised does not fail the read; the field takes the fallback
  // named here.
  t.due_granularity = from_string_or(row.text_at(6), DueGranularity::unknown);
  t.priority = from_string_or(row.text_at(7), TaskPriority::medium);
  t.status = from_string_or(row.text_at(8), TaskStatus::pending);
  t.confidence = row.real_at(9);
  t.origin = from_string_or(row.text_at(10), TaskOrigin::automatic);
  t.evidence_count = row.int_at(11);
  t.updated_at = row.int_at(12);
  t.source = from_string_or(row.text_at(13), TaskSource::meeting);
  t.meeting_title = row.opt_text(14);
  return t;
}

TaskView view_of(const Task& t) {
  TaskView v;
  v.id = t.id;
  v.meeting_id = t.meeting_id;
  v.title = t.title;
  v.description = t.description;
  v.assignee_name = t.assignee_name;
  v.due_date = t.due_date;
  v.due_granularity = t.due_granularity;
  v.priority = t.priority;
  v.status = t.status;
  v.confidence = t.confidence;
  v.origin = t.origin;
  v.evidence_count = t.evidence_count;
  v.updated_at = t.updated_at;
  v.source = t.source;
  v.meeting_title = t.meeting_title;
  return v;
}

// Goes through task_view, so that the column positions are written down in one place only.
Task task_from(const store::Row& row) {
  const TaskView v = task_view(store::StoredRowView(row));
  Task t;
  t.id = v.id;
  t.meeting_id = v.meeting_id;
  t.title = v.title;
  t.description = v.description;
  t.assignee_name = v.assignee_name;
  t.due_date = v.due_date;
  t.due_granularity = v.due_granularity;
  t.priority = v.priority;
  t.status = v.status;
  t.confidence = v.confidence;
  t.origin = v.origin;
  t.evidence_count = v.evidence_count;
  t.updated_at = v.updated_at;
  t.source = v.source;
  t.meeting_title = v.meeting_title;
  return t;
}

Error task_not_found() { return make_error(ErrorCode::not_found, "待办不存在"); }

// Makes updated_at grow with every change, even when the clock stands still or runs back: a
// previous 1000 with now_ms 990 gives 1001.
std::int64_t next_updated_at(std::int64_t previous, std::int64_t now_ms) { return std::max(now_ms, previous + 1); }

// A missing id, another account's task and an absorbed task all give the same not_found, so the
// caller cannot tell which it was.
Result<Task> find_task(store::Connection& conn, std::int64_t user_id, std::int64_t task_id) {
  auto rows = conn.query(std::string(kTaskSelect) + "WHERE t.id = $1 AND t.user_id = $2 AND t.merged_into IS NULL",
                         {task_id, user_id});
  if (!rows) return rows.take_error();
  if (rows->empty()) return task_not_found();
  return task_from(rows->front());
}

// Unlike find_task, also finds a task that was absorbed into another; the owner is still checked.
Result<Task> find_any_task(store::Connection& conn, std::int64_t user_id, std::int64_t task_id) {
  auto rows = conn.query(std::string(kTaskSelect) + "WHERE t.id = $1 AND t.user_id = $2", {task_id, user_id});
  if (!rows) return rows.take_error();
  if (rows->empty()) return task_not_found();
  return task_from(rows->front());
}

namespace {

// Orders tasks by their earliest evidence, and those without any come last. The CASE spells that
// out because engines differ on where null sorts. With earliest offsets 40 for task 1, none for 2
// and 5 for 3, the order is 3, 1, 2. The id breaks ties, so pages do not shuffle.
const std::string_view kMeetingTaskOrder =
    "ORDER BY CASE WHEN (SELECT MIN(e.start_offset) FROM evidence e WHERE e.task_id = t.id) IS NULL "
    "THEN 1 ELSE 0 END, (SELECT MIN(e.start_offset) FROM evidence e WHERE e.task_id = t.id), t.id ";

}  // namespace

Status list_meeting_tasks(store::Connection& conn, std::int64_t meeting_id, Paging paging, const TaskVisitor& visit) {
  // Built on the first call, when kTaskSelect, itself set up at program start, is ready. The
  // meeting's owner is not checked here.
  static const std::string sql = kTaskSelect + "WHERE t.meeting_id = $1 AND t.merged_into IS NULL " +
                                 std::string(kMeetingTaskOrder) + "LIMIT $2 OFFSET $3";
  return conn.each_row(sql, {meeting_id, paging.limit, paging.offset},
                       [&](const store::RowView& row) { visit(task_view(row)); });
}

Result<std::optional<std::int64_t>> list_meeting_tasks_in_one(store::Connection& conn, std::int64_t user_id,
                                                              std::int64_t meeting_id, Paging paging,
                                                              const TaskVisitor& visit) {
  // m is the task's meeting, so its owner is the check that the meeting is the caller's.
  static const std::string sql = std::string(kTaskColumns) + ", " + account_version_sql(2) + std::string(kTaskFrom) +
                                 "WHERE t.meeting_id = $1 AND m.user_id = $2 AND t.merged_into IS NULL " +
                                 std::string(kMeetingTaskOrder) + "LIMIT $3 OFFSET $4";
  std::optional<std::int64_t> version;
  auto read = conn.each_row(sql, {meeting_id, user_id, paging.limit, paging.offset}, [&](const store::RowView& row) {
    // The version is the same on each row, so the first one is kept. An empty page gives nullopt,
    // whether the meeting has no tasks, belongs to another account or the offset lies past the
    // end.
    if (!version) version = row.int_at(kTaskColumnCount);
    visit(task_view(row));
  });
  if (!read) return read.take_error();
  return version;
}

Result<Task> insert_task(store::Connection& conn, std::int64_t user_id, const Task& t, std::int64_t now_ms) {
  // $15 is used twice, so a new task starts with equal created_at and updated_at. Any id in t is
  // ignored; the database assigns one.
  auto id = conn.insert(
      "INSERT INTO tasks (user_id, meeting_id, title, title_key, title_fold, description, assignee_name, due_date, "
      "due_granularity, priority, status, confidence, origin, source, created_at, updated_at) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $15) RETURNING id",
      {user_id, t.meeting_id ? Value{*t.meeting_id} : Value{nullptr}, t.title, normalise_title(t.title),
       fold_case(t.title), opt_value(t.description), opt_value(t.assignee_name), opt_value(t.due_date),
       stored(t.due_granularity), stored(t.priority), stored(t.status), t.confidence, stored(t.origin),
       stored(t.source), now_ms});
  if (!id) return id.take_error();
  // Read back to fill in what the insert does not know, such as the evidence count and the
  // meeting's title.
  return find_task(conn, user_id, *id);
}

// Leaves meeting_id, confidence, source and merged_into as stored. updated_at is taken from t, so
// the caller must have advanced it, as commit_change does with next_updated_at.
Status save_task(store::Connection& conn, const Task& t) {
  auto r = conn.execute(
      "UPDATE tasks SET title = $1, title_key = $2, title_fold = $3, description = $4, assignee_name = $5, "
      "due_date = $6, due_granularity = $7, priority = $8, status = $9, origin = $10, updated_at = $11 "
      "WHERE id = $12",
      {t.title, normalise_title(t.title), fold_case(t.title), opt_value(t.description), opt_value(t.assignee_name),
       opt_value(t.due_date), stored(t.due_granularity), stored(t.priority), stored(t.status), stored(t.origin),
       t.updated_at, t.id});
  if (!r) return r.take_error();
  return ok_status();
}

// Without a survivor the link is cleared, and the task shows up again in queries that ask for
// merged_into IS NULL.
Status set_merged_into(store::Connection& conn, std::int64_t task_id, std::optional<std::int64_t> survivor,
                       std::int64_t updated_at) {
  Value merged_into{nullptr};
  if (survivor) merged_into = *survivor;
  auto r = conn.execute("UPDATE tasks SET merged_into = $1, updated_at = $2 WHERE id = $3",
                        {merged_into, updated_at, task_id});
  if (!r) return r.take_error();
  return ok_status();
}

Status delete_task(store::Connection& conn, std::int64_t task_id) { return delete_tasks(conn, {task_id}); }

Status delete_tasks(store::Connection& conn, const std::vector<std::int64_t>& task_ids) {
  // Returns early because an empty list would leave "IN ()", which standard SQL does not accept.
  if (task_ids.empty()) return ok_status();
  std::string ids;
  store::Params params;
  for (auto id : task_ids) {
    // The number is one above the current size because the id is pushed afterwards: ids 7 and 9
    // give "$1, $2". The same parameters then serve each statement below.
    ids += (params.empty() ? "$" : ", $") + std::to_string(params.size() + 1);
    params.emplace_back(id);
  }
  const std::string family = task_family(ids);
  // The order matters: merge_moves rows are found through the evidence they name, so they go
  // before that evidence does.
  const std::string deletes[] = {
      family +
          "DELETE FROM merge_moves WHERE evidence_id IN "
          "(SELECT id FROM evidence WHERE task_id IN (SELECT id FROM fam))",
      family + "DELETE FROM evidence WHERE task_id IN (SELECT id FROM fam)",
      // Changes of tasks added by hand show in no history; they go with the task.
      family + "DELETE FROM task_history WHERE meeting_id IS NULL AND task_id IN (SELECT id FROM fam)",
      family + "DELETE FROM task_changes WHERE meeting_id IS NULL AND task_id IN (SELECT id FROM fam)",
      family + "UPDATE tasks SET merged_into = NULL WHERE id IN (SELECT id FROM fam)",
      family + "DELETE FROM tasks WHERE id IN (SELECT id FROM fam)",
  };
  // Stops at the first failure with the earlier statements already carried out, so it takes a
  // surrounding transaction to undo them.
  for (const auto& sql : deletes) {
    if (auto r = conn.execute(sql, params); !r) return r.take_error();
  }
  return ok_status();
}

// Covers every task of the meeting, including rejected and absorbed ones, so their titles count as
// present too; the set drops repeats.
Result<std::set<std::string>> meeting_title_keys(store::Connection& conn, std::int64_t meeting_id) {
  auto rows = conn.query("SELECT title_key FROM tasks WHERE meeting_id = $1", {meeting_id});
  if (!rows) return rows.take_error();
  std::set<std::string> keys;
  for (const auto& row : *rows) keys.insert(row.text_at(0));
  return keys;
}

}  // namespace tessaly::domain
