// What a task row shows besides its title.
import { MEETING_SOURCE_PREFIX, TASK_SOURCE_LABELS, UNKNOWN_MEETING } from '@/api/labels'
import type { Task, TaskQuery } from '@/api/types'

export interface TaskFilters {
  search: string
  statuses: string[]
  source: string
  priority: string
}

/** The query of a load: only the keys whose filter is set, nothing else. */
export function taskQueryOf(f: TaskFilters): TaskQuery {
  const query: TaskQuery = {}
  const q = f.search.trim()
  if (q !== '') query.q = q
  if (f.statuses.length > 0) query.status = [...f.statuses]
  if (f.source !== 'all') query.source = f.source
  if (f.priority !== 'all') query.priority = f.priority
  return query
}

export function isFiltered(f: TaskFilters): boolean {
  return f.search.trim() !== '' || f.statuses.length > 0 || f.source !== 'all' || f.priority !== 'all'
}

type MetaTask = Pick<Task, 'source' | 'meeting_title' | 'due_date' | 'assignee_name'>

/** The meta line after the origin piece: the due date and, when set, the owner. */
export function metaPieces(task: MetaTask): string[] {
  const pieces = [`· 截止 ${task.due_date ? task.due_date : '未设置'}`]
  if (task.assignee_name) pieces.push(` · 负责人 ${task.assignee_name}`)
  return pieces
}

/** Where a task came from: by hand, or a meeting (named, and linked when the answer says which). */
export function originPiece(task: MetaTask & Pick<Task, 'meeting_id'>): {
  prefix: string
  meeting: string | null
  meetingId: number | null
} {
  if (task.source === 'manual') return { prefix: TASK_SOURCE_LABELS.manual, meeting: null, meetingId: null }
  const id = typeof task.meeting_id === 'number' && task.meeting_id > 0 ? task.meeting_id : null
  return { prefix: MEETING_SOURCE_PREFIX, meeting: task.meeting_title ?? UNKNOWN_MEETING, meetingId: id }
}

export const canConfirm = (status: string) => status === 'pending'
export const canComplete = (status: string) => status === 'pending' || status === 'confirmed'

export const SOURCE_OPTIONS = [
  { value: 'all', label: '全部' },
  { value: 'meeting', label: '会议拆解' },
  { value: 'manual', label: '手动添加' },
]
export const STATUS_OPTIONS = [
  { value: 'pending', label: '待确认' },
  { value: 'confirmed', label: '已确认' },
  { value: 'done', label: '已完成' },
  { value: 'rejected', label: '已忽略' },
]
export const PRIORITY_OPTIONS = [
  { value: 'all', label: '全部优先级' },
  { value: 'high', label: '高' },
  { value: 'medium', label: '中' },
  { value: 'low', label: '低' },
]
