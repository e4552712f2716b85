/*
 * Writes and reads the change log that undo and a meeting's paged history work from. open_change
 * creates the change row, and its id ties the field entries to it; undo then goes from the newest
 * open change to its fields and on to the reverted flag. Everything runs on the caller's
 * connection and starts no transaction, so writes that belong together need one from the caller.
 * Reverting only sets flags; rows go away in clear_meeting_history.
 */
#include "domain/history_store.hpp"

#include "store/sql_word.hpp"

namespace tessaly::domain {
namespace {

using store::Value;

using store::opt_value;

}  // namespace

// The returned id is the change_id that add_entry needs, so the change row has to be written
// before its entries.
Result<std::int64_t> open_change(store::Connection& conn, const ChangeRef& ref, HistoryAction kind,
                                 std::optional<std::int64_t> ref_task_id, std::int64_t now_ms) {
  return conn.insert(
      "INSERT INTO task_changes (user_id, meeting_id, task_id, kind, ref_task_id, created_at) "
      "VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
      {ref.user_id, opt_value(ref.meeting_id), ref.task_id, std::string(to_string(kind)), opt_value(ref_task_id),
       now_ms});
}

// Without a field, the name and both values are NULL. With a field whose name is empty, only the
// name is NULL and the values are still stored. change_fields skips entries with a NULL name, so
// neither kind comes back as a field change.
Status add_entry(store::Connection& conn, std::int64_t change_id, const ChangeRef& ref, const std::string& task_title,
                 HistoryAction action, const std::optional<FieldChange>& field, std::int64_t now_ms) {
  auto r = conn.insert(
      "INSERT INTO task_history (change_id, user_id, meeting_id, task_id, task_title, action, field_name, "
      "before_value, after_value, created_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) RETURNING id",
      {change_id, ref.user_id, opt_value(ref.meeting_id), ref.task_id, task_title, std::string(to_string(action)),
       field && !field->field.empty() ? Value{field->field} : Value{nullptr},
       field ? opt_value(field->before) : Value{nullptr}, field ? opt_value(field->after) : Value{nullptr}, now_ms});
  if (!r) return r.take_error();
  return ok_status();
}

ChangeRef change_ref(std::int64_t user_id, const Task& t) { return ChangeRef{user_id, t.meeting_id, t.id}; }

// Keeps the order of the list, which change_fields gives back by sorting on id. The first failure
// ends the loop with the earlier entries already written, so the caller has to roll back; an empty
// list writes nothing and succeeds.
Status add_entries(store::Connection& conn, std::int64_t change_id, const ChangeRef& ref, const std::string& task_title,
                   HistoryAction action, const std::vector<FieldChange>& fields, std::int64_t now_ms) {
  for (const auto& f : fields) {
    if (auto st = add_entry(conn, change_id, ref, task_title, action, f, now_ms); !st) return st;
  }
  return ok_status();
}

// Newest means the highest id, not the latest created_at. Kinds outside the four listed are passed
// over, so an older update beneath one is still found. With changes 7 and 9 open the answer is 9,
// and after mark_reverted on 9 it is 7. No match is an empty optional, not an error.
Result<std::optional<Change>> newest_undoable_change(store::Connection& conn, std::int64_t task_id) {
  auto rows = conn.query(
      "SELECT id, kind, ref_task_id FROM task_changes WHERE task_id = $1 AND reverted = 0 "
      "AND kind IN ($2, $3, $4, $5) ORDER BY id DESC LIMIT 1",
      {task_id, store::word_value(HistoryAction::update), store::word_value(HistoryAction::confirm),
       store::word_value(HistoryAction::reject), store::word_value(HistoryAction::merge)});
  if (!rows) return rows.take_error();
  if (rows->empty()) return std::optional<Change>{};
  const auto& row = rows->front();
  return std::optional<Change>{
      Change{row.int_at(0), from_string_or(row.text_at(1), HistoryAction::update), row.opt_int(2)}};
}

Result<std::vector<FieldChange>> change_fields(store::Connection& conn, std::int64_t change_id, std::int64_t task_id) {
  auto rows = conn.query(
      "SELECT field_name, before_value, after_value FROM task_history "
      "WHERE change_id = $1 AND task_id = $2 AND field_name IS NOT NULL ORDER BY id",
      {change_id, task_id});
  if (!rows) return rows.take_error();
  std::vector<FieldChange> out;
  for (const auto& row : *rows) out.push_back(FieldChange{row.text_at(0), row.opt_text(1), row.opt_text(2)});
  return out;
}

// The flag on the change takes it out of newest_undoable_change; the flag on its entries is what
// meeting_history shows. Both updates belong in one transaction, or a failure of the second leaves
// the two disagreeing.
Status mark_reverted(store::Connection& conn, std::int64_t change_id) {
  if (auto r = conn.execute("UPDATE task_changes SET reverted = 1 WHERE id = $1", {change_id}); !r)
    return r.take_error();
  if (auto r = conn.execute("UPDATE task_history SET reverted = 1 WHERE change_id = $1", {change_id}); !r)
    return r.take_error();
  return ok_status();
}

// total covers the whole meeting, not the page: with 45 entries, limit 20 and offset 40 the page
// holds 5 items and total is 45. Reverted entries are included and carry their flag.
Result<Page<HistoryEntry>> meeting_history(store::Connection& conn, std::int64_t meeting_id, Paging paging) {
  Page<HistoryEntry> page;
  auto total = count_meeting_history(conn, meeting_id);
  if (!total) return total.take_error();
  page.total = *total;
  auto rows = conn.query(
      "SELECT id, created_at, task_title, action, reverted, field_name, before_value, after_value "
      "FROM task_history WHERE meeting_id = $1 ORDER BY id DESC LIMIT $2 OFFSET $3",
      {meeting_id, paging.limit, paging.offset});
  if (!rows) return rows.take_error();
  for (const auto& row : *rows) {
    page.items.push_back(HistoryEntry{row.int_at(0), row.int_at(1), row.text_at(2),
                                      from_string_or(row.text_at(3), HistoryAction::update), row.int_at(4) != 0,
                                      row.opt_text(5), row.opt_text(6), row.opt_text(7)});
  }
  return page;
}

Result<std::int64_t> count_meeting_history(store::Connection& conn, std::int64_t meeting_id) {
  auto rows = conn.query("SELECT COUNT(*) FROM task_history WHERE meeting_id = $1", {meeting_id});
  if (!rows) return rows.take_error();
  return rows->front().int_at(0);
}

Status clear_meeting_history(store::Connection& conn, std::int64_t meeting_id) {
  // merge_moves must go first: its rows are found through task_changes, and once those are deleted
  // the subquery matches nothing.
  static constexpr std::string_view kDeletes[] = {
      "DELETE FROM merge_moves WHERE change_id IN (SELECT id FROM task_changes WHERE meeting_id = $1)",
      "DELETE FROM task_history WHERE meeting_id = $1",
      "DELETE FROM task_changes WHERE meeting_id = $1",
  };
  for (auto sql : kDeletes) {
    if (auto r = conn.execute(sql, {meeting_id}); !r) return r.take_error();
  }
  return ok_status();
}

}  // namespace tessaly::domain
