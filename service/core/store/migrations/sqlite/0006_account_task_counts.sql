-- The number of the account's listed tasks (those not absorbed by a merge), kept beside its change counter by
-- the same triggers, so that the unfiltered task list's total needs no walk over the account's tasks.
ALTER TABLE account_versions ADD COLUMN task_count INTEGER NOT NULL DEFAULT 0;

-- Accounts whose tasks predate the counter get a row at version 0, the counter they already read as.
INSERT INTO account_versions (user_id, version, task_count)
  SELECT user_id, 0, SUM(merged_into IS NULL) FROM tasks WHERE 1 GROUP BY user_id
  ON CONFLICT (user_id) DO UPDATE SET task_count = excluded.task_count;

DROP TRIGGER tasks_bump_insert;
DROP TRIGGER tasks_bump_update;
DROP TRIGGER tasks_bump_delete;

CREATE TRIGGER tasks_bump_insert AFTER INSERT ON tasks BEGIN
  INSERT INTO account_versions (user_id, version, task_count) VALUES (NEW.user_id, 1, NEW.merged_into IS NULL)
    ON CONFLICT (user_id) DO UPDATE SET version = account_versions.version + 1,
      task_count = account_versions.task_count + excluded.task_count;
END;
CREATE TRIGGER tasks_bump_update AFTER UPDATE ON tasks WHEN OLD.user_id = NEW.user_id BEGIN
  INSERT INTO account_versions (user_id, version, task_count)
    VALUES (NEW.user_id, 1, MAX(0, (NEW.merged_into IS NULL) - (OLD.merged_into IS NULL)))
    ON CONFLICT (user_id) DO UPDATE SET version = account_versions.version + 1,
      task_count = account_versions.task_count + (NEW.merged_into IS NULL) - (OLD.merged_into IS NULL);
END;
-- A task that changes account leaves one list and joins another: both change.
CREATE TRIGGER tasks_bump_move AFTER UPDATE ON tasks WHEN OLD.user_id IS NOT NEW.user_id BEGIN
  UPDATE account_versions SET version = version + 1, task_count = task_count - (OLD.merged_into IS NULL)
    WHERE user_id = OLD.user_id;
  INSERT INTO account_versions (user_id, version, task_count) VALUES (NEW.user_id, 1, NEW.merged_into IS NULL)
    ON CONFLICT (user_id) DO UPDATE SET version = account_versions.version + 1,
      task_count = account_versions.task_count + excluded.task_count;
END;
CREATE TRIGGER tasks_bump_delete AFTER DELETE ON tasks BEGIN
  INSERT INTO account_versions (user_id, version, task_count) VALUES (OLD.user_id, 1, 0)
    ON CONFLICT (user_id) DO UPDATE SET version = account_versions.version + 1,
      task_count = account_versions.task_count - (OLD.merged_into IS NULL);
END;
