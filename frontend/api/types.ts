// Records exchanged with the meeting service. Wire names stay in snake_case.

export type TaskStatus = 'pending' | 'confirmed' | 'done' | 'rejected'
export type TaskPriority = 'high' | 'medium' | 'low'
export type TaskSource = 'meeting' | 'manual'
export type MeetingStatus = 'draft' | 'parsed' | 'reviewed'
export type SourceKind = 'text' | 'audio'
export type DueGranularity = 'day' | 'unknown'
export type CodePurpose = 'login' | 'register' | 'reset'
export type HistoryAction = 'update' | 'confirm' | 'reject' | 'merge' | 'merge_in' | 'create' | 'undo'

export interface User {
  id: number
  email: string
  nickname?: string | null
}

export interface AuthResult {
  token: string
  user: User
}

export interface CodeSendResult {
  dev_code?: string
}

export interface RegisterBody {
  email: string
  code: string
  password: string
  nickname: string | null
}

export interface Meeting {
  id: number
  title: string
  status: MeetingStatus | string
  meeting_date: string | null
  segment_count: number
  task_count: number
  raw_sha256: string
  source_kind: SourceKind | string
}

export interface MeetingCreate {
  title: string
  meeting_date: string | null
  source_kind: SourceKind
  raw_sha256: string
  raw_chars: number
  segment_count: number
}

export interface Segment {
  id: number
  seq: number
  speaker?: string | null
  start_ms?: number | null
  start_offset: number
  end_offset: number
}

export interface Task {
  id: number
  title: string
  description?: string | null
  assignee_name?: string | null
  due_date?: string | null
  due_granularity: DueGranularity | string
  priority: TaskPriority | string
  status: TaskStatus | string
  confidence: number
  origin: string
  evidence_count: number
  updated_at: string
  source: TaskSource | string
  meeting_title?: string | null
  /** The meeting the task came from; null for tasks added by hand. */
  meeting_id?: number | null
}

export interface TaskCreate {
  title: string
  description: string | null
  assignee_name: string | null
  due_date: string | null
  due_granularity: 'day'
  priority: TaskPriority
}

export interface TaskPatch {
  title?: string
  assignee_name?: string | null
  due_date?: string | null
  priority?: TaskPriority
  status?: TaskStatus
}

export interface Evidence {
  task_id?: number | null
  segment_id: number
  start_offset: number
  end_offset: number
}

export interface ReparseCandidate {
  title: string
  description?: string | null
  assignee_name?: string | null
  due_date?: string | null
  priority: TaskPriority | string
  confidence: number
  evidence_quote: string
  evidence_start_offset: number
  evidence_end_offset: number
}

export interface MeetingTaskCreate {
  text: string
  title: string
  description: string | null
  assignee_name: string | null
  due_date: string | null
  priority: TaskPriority | string
  confidence: number
  evidence_quote: string
  evidence_start_offset: number
  evidence_end_offset: number
  due_granularity: DueGranularity
}

export interface ParseResult {
  task_count: number
}

export interface ReparsePreview {
  to_delete: number
  to_keep_manual: number
  logs_to_delete: number
}

export interface ReparseAllResult {
  added: number
  removed: number
  task_count: number
}

export interface UndoResult {
  task: Task
}

export interface HistoryEntry {
  log_id: number
  created_at: string
  task_title: string
  action: HistoryAction | string
  reverted: boolean
  field_name?: string | null
  before_value?: string | null
  after_value?: string | null
}

export interface NameCount {
  name: string
  count: number
}

export interface DateCount {
  date: string
  count: number
}

export interface Stats {
  task_total: number
  task_pending: number
  meeting_total: number
  task_manual_total: number
  by_assignee: NameCount[]
  by_priority: NameCount[]
  by_due_date: DateCount[]
}

export interface Health {
  version: string
}

export interface ItemList<T> {
  items: T[]
}

export interface ItemPage<T> {
  items: T[]
  total: number
}

export interface ErrorDetail {
  code?: string | null
  message?: string | null
  fields?: unknown[] | null
}

export interface ErrorBody {
  detail: string | ErrorDetail
}

export interface TaskQuery {
  status?: string[]
  priority?: string
  assignee?: string
  q?: string
  source?: string
  due_from?: string
  due_to?: string
  offset?: number
  limit?: number
}
