-- The number of the account's listed tasks (those not absorbed by a merge), kept beside its change counter by
-- the same trigger, so that the unfiltered task list's total needs no walk over the account's tasks.
ALTER TABLE account_versions ADD COLUMN task_count BIGINT NOT NULL DEFAULT 0;

-- Accounts whose tasks predate the counter get a row at version 0, the counter they already read as.
INSERT INTO account_versions (user_id, version, task_count)
  SELECT user_id, 0, COUNT(*) FILTER (WHERE merged_into IS NULL) FROM tasks GROUP BY user_id
  ON CONFLICT (user_id) DO UPDATE SET task_count = excluded.task_count;

CREATE FUNCTION bump_account_tasks(account BIGINT, listed_change BIGINT) RETURNS void LANGUAGE sql AS $$
  INSERT INTO account_versions (user_id, version, task_count) VALUES (account, 1, GREATEST(listed_change, 0))
    ON CONFLICT (user_id) DO UPDATE SET version = account_versions.version + 1,
      task_count = account_versions.task_count + listed_change
$$;

CREATE FUNCTION bump_account_of_task() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    PERFORM bump_account_tasks(NEW.user_id, (NEW.merged_into IS NULL)::int);
  ELSIF TG_OP = 'DELETE' THEN
    PERFORM bump_account_tasks(OLD.user_id, -(OLD.merged_into IS NULL)::int);
  ELSIF OLD.user_id = NEW.user_id THEN
    PERFORM bump_account_tasks(NEW.user_id, (NEW.merged_into IS NULL)::int - (OLD.merged_into IS NULL)::int);
  ELSE
    -- A task that changes account leaves one list and joins another: both change.
    PERFORM bump_account_tasks(OLD.user_id, -(OLD.merged_into IS NULL)::int);
    PERFORM bump_account_tasks(NEW.user_id, (NEW.merged_into IS NULL)::int);
  END IF;
  RETURN NULL;
END
$$;

DROP TRIGGER tasks_bump ON tasks;
CREATE TRIGGER tasks_bump AFTER INSERT OR UPDATE OR DELETE ON tasks
  FOR EACH ROW EXECUTE FUNCTION bump_account_of_task();
