// What a task card derives from its task: confidence tier, percent and status colour.
import type { Task, TaskPatch, TaskPriority, TaskStatus } from '@/api/types'

export type ConfidenceTier = 'normal' | 'suggest' | 'confirm'

export function confidenceTier(confidence: number): ConfidenceTier {
  if (confidence >= 0.8) return 'normal'
  if (confidence >= 0.5) return 'suggest'
  return 'confirm'
}

export const TIER_LABELS: Readonly<Record<ConfidenceTier, string>> = {
  normal: '',
  suggest: '建议核对',
  confirm: '待确认',
}

/** A card opens by itself only when the service is unsure of the task. */
export const startsCollapsed = (task: Pick<Task, 'confidence'>) => task.confidence >= 0.8

export type StatusTone = 'grey' | 'green' | 'danger'

export function statusTone(status: string): StatusTone {
  if (status === 'pending') return 'grey'
  if (status === 'confirmed' || status === 'done') return 'green'
  return 'danger'
}

/** The editor's change record: every field, as the form holds it. */
export interface TaskChange extends TaskPatch {
  title: string
  assignee_name: string | null
  due_date: string | null
  priority: TaskPriority
  status: TaskStatus
}

export interface EditorFields {
  title: string
  assignee: string
  dueDate: string | null
  priority: TaskPriority
  status: TaskStatus
}

const PRIORITIES: readonly string[] = ['high', 'medium', 'low']
const STATUSES: readonly string[] = ['pending', 'confirmed', 'done', 'rejected']

export function editorFieldsOf(task: Task): EditorFields {
  return {
    title: task.title,
    assignee: task.assignee_name ?? '',
    dueDate: task.due_date || null,
    priority: (PRIORITIES.includes(task.priority) ? task.priority : 'medium') as TaskPriority,
    status: (STATUSES.includes(task.status) ? task.status : 'rejected') as TaskStatus,
  }
}

export const TITLE_MAX = 120
export const ASSIGNEE_MAX = 60

function isCalendarDate(value: string): boolean {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value)
  if (!m) return false
  const d = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])))
  return d.getUTCFullYear() === Number(m[1]) && d.getUTCMonth() === Number(m[2]) - 1 && d.getUTCDate() === Number(m[3])
}

/** The change record, or the warning that stops the save. */
export function changeOf(fields: EditorFields): { change: TaskChange } | { warning: string } {
  const title = fields.title.trim()
  if (title === '') return { warning: '标题不能为空' }
  if ([...title].length > TITLE_MAX) return { warning: `标题不能超过 ${TITLE_MAX} 个字` }
  const assignee = fields.assignee.trim()
  if ([...assignee].length > ASSIGNEE_MAX) return { warning: `负责人不能超过 ${ASSIGNEE_MAX} 个字` }
  const due = fields.dueDate || null
  if (due !== null && !isCalendarDate(due)) return { warning: '截止日期不是有效日期' }
  return {
    change: {
      title,
      assignee_name: assignee === '' ? null : assignee,
      due_date: due,
      priority: fields.priority,
      status: fields.status,
    },
  }
}
