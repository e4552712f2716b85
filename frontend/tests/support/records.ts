import type { Meeting, Segment, Task } from '@/api/types'

export const meeting = (id: number, over: Partial<Meeting> = {}): Meeting => ({
  id,
  title: `会议${id}`,
  status: 'parsed',
  meeting_date: '2026-01-05',
  segment_count: 1,
  task_count: 2,
  raw_sha256: 'a'.repeat(64),
  source_kind: 'text',
  ...over,
})

export const segment = (id: number): Segment => ({
  id,
  seq: id,
  speaker: null,
  start_ms: null,
  start_offset: 0,
  end_offset: 10,
})

export const task = (id: number, over: Partial<Task> = {}): Task => ({
  id,
  title: `待办${id}`,
  description: null,
  assignee_name: null,
  due_date: null,
  due_granularity: 'unknown',
  priority: 'medium',
  status: 'pending',
  confidence: 0.8,
  origin: 'auto',
  evidence_count: 1,
  updated_at: '2026-01-05T00:00:00.000Z',
  source: 'meeting',
  meeting_title: '会议1',
  ...over,
})
