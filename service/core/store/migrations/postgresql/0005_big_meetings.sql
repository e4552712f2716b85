-- What deletes and re-parses look up: the evidence of a removed segment (its foreign-key check), the merge
-- moves of a removed evidence row, and whether a meeting already has a title.
CREATE INDEX evidence_by_segment ON evidence (segment_id);
CREATE INDEX merge_moves_by_evidence ON merge_moves (evidence_id);
CREATE INDEX tasks_by_meeting_title ON tasks (meeting_id, title_key);

-- A parse writes its segments in steps under a new generation, which becomes the meeting's in one short
-- step. Segments of any other generation (a parse still writing, or the ones it replaced) are not shown.
ALTER TABLE meetings ADD COLUMN segment_generation BIGINT NOT NULL DEFAULT 0;
ALTER TABLE meetings ADD COLUMN last_generation BIGINT NOT NULL DEFAULT 0;
ALTER TABLE segments ADD COLUMN generation BIGINT NOT NULL DEFAULT 0;
CREATE INDEX segments_by_generation ON segments (meeting_id, generation, start_offset);
DROP INDEX segments_by_meeting;
