-- The account's task list walks this index in its answer order (status rank, due date with none last, newest)
-- and stops at the page, instead of sorting every task of the account.
CREATE INDEX tasks_list_order ON tasks (
  user_id,
  (CASE status WHEN 'pending' THEN 0 WHEN 'confirmed' THEN 1 WHEN 'done' THEN 2 ELSE 3 END),
  (CASE WHEN due_date IS NULL THEN 1 ELSE 0 END),
  due_date,
  id DESC
) WHERE merged_into IS NULL;

-- Evidence counts and first offsets per task come from the index alone.
CREATE INDEX evidence_by_task_offset ON evidence (task_id, start_offset);
DROP INDEX evidence_by_task;
