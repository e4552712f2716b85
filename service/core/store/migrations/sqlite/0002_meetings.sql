-- Meetings and what the service derives from their texts (never the text itself), tasks, evidence and the
-- change history. Times are milliseconds since 1970-01-01 UTC, dates are 'YYYY-MM-DD' texts.
CREATE TABLE meetings (
  id                INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id           INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title             TEXT NOT NULL,
  meeting_date      TEXT,
  source_kind       TEXT NOT NULL,
  raw_sha256        TEXT NOT NULL,
  raw_chars         INTEGER NOT NULL,
  declared_segments INTEGER NOT NULL,
  parsed_at         INTEGER,
  parsed_sha256     TEXT,
  created_at        INTEGER NOT NULL
);
CREATE INDEX meetings_by_user ON meetings(user_id, id);

CREATE TABLE segments (
  id           INTEGER PRIMARY KEY AUTOINCREMENT,
  meeting_id   INTEGER NOT NULL REFERENCES meetings(id) ON DELETE CASCADE,
  seq          INTEGER NOT NULL,
  speaker      TEXT,
  start_ms     INTEGER,
  start_offset INTEGER NOT NULL,
  end_offset   INTEGER NOT NULL
);
CREATE INDEX segments_by_meeting ON segments(meeting_id, seq);

-- title_key: the normalised title that keeps a parse from adding a task twice, title_fold: the case-folded
-- title that the search matches. merged_into: set while the task is absorbed by a merge (hidden everywhere).
-- AUTOINCREMENT so that an id is never handed out again and never inherits an old task's history.
CREATE TABLE tasks (
  id              INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id         INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  meeting_id      INTEGER REFERENCES meetings(id) ON DELETE CASCADE,
  title           TEXT NOT NULL,
  title_key       TEXT NOT NULL,
  title_fold      TEXT NOT NULL,
  description     TEXT,
  assignee_name   TEXT,
  due_date        TEXT,
  due_granularity TEXT NOT NULL,
  priority        TEXT NOT NULL,
  status          TEXT NOT NULL,
  confidence      REAL NOT NULL,
  origin          TEXT NOT NULL,
  source          TEXT NOT NULL,
  merged_into     INTEGER REFERENCES tasks(id) ON DELETE CASCADE,
  created_at      INTEGER NOT NULL,
  updated_at      INTEGER NOT NULL
);
CREATE INDEX tasks_by_user ON tasks(user_id, status, due_date);
CREATE INDEX tasks_by_meeting ON tasks(meeting_id);
CREATE INDEX tasks_by_merged ON tasks(merged_into);

CREATE TABLE evidence (
  id           INTEGER PRIMARY KEY AUTOINCREMENT,
  meeting_id   INTEGER NOT NULL REFERENCES meetings(id) ON DELETE CASCADE,
  task_id      INTEGER REFERENCES tasks(id) ON DELETE CASCADE,
  segment_id   INTEGER NOT NULL REFERENCES segments(id) ON DELETE CASCADE,
  start_offset INTEGER NOT NULL,
  end_offset   INTEGER NOT NULL
);
CREATE INDEX evidence_by_meeting ON evidence(meeting_id);
CREATE INDEX evidence_by_task ON evidence(task_id);

-- One row per call that changed a task, its field entries are in task_history. meeting_id is null for tasks
-- added by hand, whose changes can be undone but appear in no meeting's history. task_id has no foreign key:
-- the log outlives a deleted task.
CREATE TABLE task_changes (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id     INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  meeting_id  INTEGER REFERENCES meetings(id) ON DELETE CASCADE,
  task_id     INTEGER NOT NULL,
  kind        TEXT NOT NULL,
  ref_task_id INTEGER,
  reverted    INTEGER NOT NULL DEFAULT 0,
  created_at  INTEGER NOT NULL
);
CREATE INDEX task_changes_by_task ON task_changes(task_id, id);
CREATE INDEX task_changes_by_meeting ON task_changes(meeting_id);

CREATE TABLE task_history (
  id           INTEGER PRIMARY KEY AUTOINCREMENT,
  change_id    INTEGER NOT NULL REFERENCES task_changes(id) ON DELETE CASCADE,
  user_id      INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  meeting_id   INTEGER REFERENCES meetings(id) ON DELETE CASCADE,
  task_id      INTEGER NOT NULL,
  task_title   TEXT NOT NULL,
  action       TEXT NOT NULL,
  field_name   TEXT,
  before_value TEXT,
  after_value  TEXT,
  reverted     INTEGER NOT NULL DEFAULT 0,
  created_at   INTEGER NOT NULL
);
CREATE INDEX task_history_by_meeting ON task_history(meeting_id, id);
CREATE INDEX task_history_by_change ON task_history(change_id);

-- Evidence that a merge moved to the surviving task, so that undoing the merge gives it back.
CREATE TABLE merge_moves (
  change_id   INTEGER NOT NULL REFERENCES task_changes(id) ON DELETE CASCADE,
  evidence_id INTEGER NOT NULL REFERENCES evidence(id) ON DELETE CASCADE,
  PRIMARY KEY (change_id, evidence_id)
);
