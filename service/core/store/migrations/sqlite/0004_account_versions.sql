-- A counter per account, raised in the same transaction as every change of its tasks, evidence or meetings,
-- so that an answer remembered with the counter it was read at is current while the counter is unchanged,
-- whichever instance wrote. Rows are never removed: a counter never goes back to a value it had.
CREATE TABLE account_versions (
  user_id INTEGER PRIMARY KEY,
  version INTEGER NOT NULL
);

CREATE TRIGGER tasks_bump_insert AFTER INSERT ON tasks BEGIN
  INSERT INTO account_versions (user_id, version) VALUES (NEW.user_id, 1)
    ON CONFLICT (user_id) DO UPDATE SET version = account_versions.version + 1;
END;
CREATE TRIGGER tasks_bump_update AFTER UPDATE ON tasks BEGIN
  INSERT INTO account_versions (user_id, version) VALUES (NEW.user_id, 1)
    ON CONFLICT (user_id) DO UPDATE SET version = account_versions.version + 1;
END;
CREATE TRIGGER tasks_bump_delete AFTER DELETE ON tasks BEGIN
  INSERT INTO account_versions (user_id, version) VALUES (OLD.user_id, 1)
    ON CONFLICT (user_id) DO UPDATE SET version = account_versions.version + 1;
END;

CREATE TRIGGER meetings_bump_insert AFTER INSERT ON meetings BEGIN
  INSERT INTO account_versions (user_id, version) VALUES (NEW.user_id, 1)
    ON CONFLICT (user_id) DO UPDATE SET version = account_versions.version + 1;
END;
CREATE TRIGGER meetings_bump_update AFTER UPDATE ON meetings BEGIN
  INSERT INTO account_versions (user_id, version) VALUES (NEW.user_id, 1)
    ON CONFLICT (user_id) DO UPDATE SET version = account_versions.version + 1;
END;
CREATE TRIGGER meetings_bump_delete AFTER DELETE ON meetings BEGIN
  INSERT INTO account_versions (user_id, version) VALUES (OLD.user_id, 1)
    ON CONFLICT (user_id) DO UPDATE SET version = account_versions.version + 1;
END;

CREATE TRIGGER evidence_bump_insert AFTER INSERT ON evidence BEGIN
  INSERT INTO account_versions (user_id, version) SELECT m.user_id, 1 FROM meetings m WHERE m.id = NEW.meeting_id
    ON CONFLICT (user_id) DO UPDATE SET version = account_versions.version + 1;
END;
CREATE TRIGGER evidence_bump_update AFTER UPDATE ON evidence BEGIN
  INSERT INTO account_versions (user_id, version) SELECT m.user_id, 1 FROM meetings m WHERE m.id = NEW.meeting_id
    ON CONFLICT (user_id) DO UPDATE SET version = account_versions.version + 1;
END;
CREATE TRIGGER evidence_bump_delete AFTER DELETE ON evidence BEGIN
  INSERT INTO account_versions (user_id, version) SELECT m.user_id, 1 FROM meetings m WHERE m.id = OLD.meeting_id
    ON CONFLICT (user_id) DO UPDATE SET version = account_versions.version + 1;
END;
