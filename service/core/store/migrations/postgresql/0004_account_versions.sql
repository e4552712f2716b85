-- A counter per account, raised in the same transaction as every change of its tasks, evidence or meetings,
-- so that an answer remembered with the counter it was read at is current while the counter is unchanged,
-- whichever instance wrote. Rows are never removed: a counter never goes back to a value it had.
CREATE TABLE account_versions (
  user_id BIGINT PRIMARY KEY,
  version BIGINT NOT NULL
);

CREATE FUNCTION bump_account_version(account BIGINT) RETURNS void LANGUAGE sql AS $$
  INSERT INTO account_versions (user_id, version) VALUES (account, 1)
    ON CONFLICT (user_id) DO UPDATE SET version = account_versions.version + 1
$$;

-- tasks and meetings carry their account; evidence reaches it through its meeting.
CREATE FUNCTION bump_account_of_row() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'DELETE' THEN
    PERFORM bump_account_version(OLD.user_id);
  ELSE
    PERFORM bump_account_version(NEW.user_id);
  END IF;
  RETURN NULL;
END
$$;

CREATE FUNCTION bump_account_of_evidence() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  meeting BIGINT;
BEGIN
  IF TG_OP = 'DELETE' THEN
    meeting := OLD.meeting_id;
  ELSE
    meeting := NEW.meeting_id;
  END IF;
  PERFORM bump_account_version(m.user_id) FROM meetings m WHERE m.id = meeting;
  RETURN NULL;
END
$$;

CREATE TRIGGER tasks_bump AFTER INSERT OR UPDATE OR DELETE ON tasks
  FOR EACH ROW EXECUTE FUNCTION bump_account_of_row();
CREATE TRIGGER meetings_bump AFTER INSERT OR UPDATE OR DELETE ON meetings
  FOR EACH ROW EXECUTE FUNCTION bump_account_of_row();
CREATE TRIGGER evidence_bump AFTER INSERT OR UPDATE OR DELETE ON evidence
  FOR EACH ROW EXECUTE FUNCTION bump_account_of_evidence();
