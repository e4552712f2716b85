// Merging two tasks and taking a change back: both move evidence and hide or bring back a task.
#include "domain/history_store.hpp"
#include "domain/task_actions.hpp"
#include "domain/task_fields.hpp"
#include "domain/task_store.hpp"

namespace tessaly::domain {

// task_id survives and target_id is absorbed. No transaction is opened here, so the caller has to
// hold one, or an error after the first write would leave the merge half done.
Result<Task> merge_tasks(store::Connection& conn, std::int64_t user_id, std::int64_t task_id, std::int64_t target_id,
                         std::int64_t now_ms) {
  if (target_id == task_id) {
    return make_error(ErrorCode::validation_error, "不能与自身合并", {{"target_task_id", "不能与自身合并"}});
  }
  auto survivor = find_task(conn, user_id, task_id);
  if (!survivor) return survivor;
  auto absorbed = find_task(conn, user_id, target_id);
  if (!absorbed) return absorbed;
  // Two tasks without a meeting would compare equal as empty optionals, so the first test is what
  // refuses them.
  if (!survivor->meeting_id || survivor->meeting_id != absorbed->meeting_id) {
    return make_error(ErrorCode::validation_error, "只能合并同一会议的待办",
                      {{"target_task_id", "只能合并同一会议的待办"}});
  }
  // The survivor's own values win and the absorbed task only fills gaps: a survivor with an
  // assignee but no description keeps the assignee and takes the other's description.
  Task after = *survivor;
  if (!after.assignee_name) after.assignee_name = absorbed->assignee_name;
  if (!after.description) after.description = absorbed->description;
  // The granularity belongs to the date, so the two are taken together or not at all.
  if (!after.due_date && absorbed->due_date) {
    after.due_date = absorbed->due_date;
    after.due_granularity = absorbed->due_granularity;
  }
  // A full re-parse deletes only pending tasks whose origin is not manual, so this keeps the
  // merged task out of its reach.
  after.origin = TaskOrigin::manual;
  const auto changes = diff_tasks(*survivor, after);
  after.updated_at = next_updated_at(survivor->updated_at, now_ms);
  if (auto st = save_task(conn, after); !st) return st.take_error();

  const auto ref = change_ref(user_id, after);
  auto change_id = open_change(conn, ref, HistoryAction::merge, absorbed->id, now_ms);
  if (!change_id) return change_id.take_error();
  // Written even when no field was filled, with an empty field name and the absorbed title as the
  // after value.
  if (auto st = add_entry(conn, *change_id, ref, after.title, HistoryAction::merge,
                          FieldChange{"", std::nullopt, absorbed->title}, now_ms);
      !st)
    return st.take_error();
  if (auto st = add_entries(conn, *change_id, ref, after.title, HistoryAction::merge, changes, now_ms); !st)
    return st.take_error();
  if (auto st = add_entry(conn, *change_id, change_ref(user_id, *absorbed), absorbed->title, HistoryAction::merge_in,
                          FieldChange{"", std::nullopt, after.title}, now_ms);
      !st)
    return st.take_error();

  // Has to run before the evidence moves, as it finds the rows by the absorbed task's id. If the
  // survivor holds evidence 1 and 2 and the absorbed task 3, only 3 is noted, so undo can hand
  // back just that one.
  if (auto r = conn.execute("INSERT INTO merge_moves (change_id, evidence_id) SELECT $1, id FROM evidence "
                            "WHERE task_id = $2",
                            {*change_id, absorbed->id});
      !r)
    return r.take_error();
  if (auto r = conn.execute("UPDATE evidence SET task_id = $1 WHERE task_id = $2", {after.id, absorbed->id}); !r)
    return r.take_error();
  if (auto st = set_merged_into(conn, absorbed->id, after.id, next_updated_at(absorbed->updated_at, now_ms)); !st)
    return st.take_error();
  // Read again because after still holds the evidence_count from before the move.
  return find_task(conn, user_id, after.id);
}

Result<Task> undo_task(store::Connection& conn, std::int64_t user_id, std::int64_t task_id, std::int64_t now_ms) {
  auto current = find_task(conn, user_id, task_id);
  if (!current) return current;
  auto change = newest_undoable_change(conn, task_id);
  if (!change) return change.take_error();
  if (!*change) return make_error(ErrorCode::nothing_to_undo, "没有可以撤销的修改");
  auto fields = change_fields(conn, (*change)->id, task_id);
  if (!fields) return fields.take_error();

  Task after = *current;
  // Goes backwards so that a field listed twice ends at its earliest value: entries A to B, then B
  // to C, set B first and A last.
  for (auto it = fields->rbegin(); it != fields->rend(); ++it) set_field_value(after, it->field, it->before);
  if (auto st = mark_reverted(conn, (*change)->id); !st) return st.take_error();

  const auto ref = change_ref(user_id, after);
  auto undo_id = open_change(conn, ref, HistoryAction::undo, (*change)->ref_task_id, now_ms);
  if (!undo_id) return undo_id.take_error();
  auto restored = diff_tasks(*current, after);
  // When no field differs, one entry without a field name still records the undo.
  if (restored.empty()) restored.push_back(FieldChange{"", std::nullopt, std::nullopt});
  if (auto st = add_entries(conn, *undo_id, ref, after.title, HistoryAction::undo, restored, now_ms); !st)
    return st.take_error();

  if ((*change)->kind == HistoryAction::merge && (*change)->ref_task_id) {
    auto absorbed = find_any_task(conn, user_id, *(*change)->ref_task_id);
    if (absorbed) {
      // Both conditions matter: the noted ids leave the survivor's own evidence in place, and the
      // task_id test leaves alone rows that now belong to another task.
      if (auto r = conn.execute("UPDATE evidence SET task_id = $1 WHERE task_id = $2 AND id IN "
                                "(SELECT evidence_id FROM merge_moves WHERE change_id = $3)",
                                {absorbed->id, after.id, (*change)->id});
          !r)
        return r.take_error();
      if (auto r = conn.execute("DELETE FROM merge_moves WHERE change_id = $1", {(*change)->id}); !r)
        return r.take_error();
      if (auto st = set_merged_into(conn, absorbed->id, std::nullopt, next_updated_at(absorbed->updated_at, now_ms));
          !st)
        return st.take_error();
      if (auto st = add_entry(conn, *undo_id, change_ref(user_id, *absorbed), absorbed->title, HistoryAction::undo,
                              std::nullopt, now_ms);
          !st)
        return st.take_error();
    }
  }
  after.updated_at = next_updated_at(current->updated_at, now_ms);
  if (auto st = save_task(conn, after); !st) return st.take_error();
  return find_task(conn, user_id, after.id);
}

}  // namespace tessaly::domain
