// How one change-log entry reads on the history page.
import {
  historyActionLabel,
  historyFieldLabel,
  PROOFREAD_BADGE,
  TASK_PRIORITY_LABELS,
  TASK_STATUS_LABELS,
} from '@/api/labels'
import type { HistoryEntry } from '@/api/types'

export interface HistoryLine {
  time: string
  title: string
  action: string
  reverted: boolean
  field: string
  before: string
  after: string
}

const pad2 = (n: number) => String(n).padStart(2, '0')

/** zh-CN date and time (2024/1/5 09:03:07) in local time; a value that does not parse is shown as it came. */
export function historyTime(raw: string): string {
  const d = new Date(raw)
  if (typeof raw !== 'string' || raw.trim() === '' || Number.isNaN(d.getTime())) return String(raw ?? '')
  return (
    `${d.getFullYear()}/${d.getMonth() + 1}/${d.getDate()} ` +
    `${pad2(d.getHours())}:${pad2(d.getMinutes())}:${pad2(d.getSeconds())}`
  )
}

// Fields whose values are codes read by their labels, as everywhere else on the pages; a code without a label and
// every other field's value stay as they came.
const VALUE_LABELS: Readonly<Record<string, Readonly<Record<string, string>>>> = {
  status: TASK_STATUS_LABELS,
  priority: TASK_PRIORITY_LABELS,
  origin: { auto: '自动提取', manual: PROOFREAD_BADGE },
}

export function historyValue(v: string | null | undefined, field?: string | null): string {
  if (v == null || v === '') return '空'
  const labels = field == null ? undefined : VALUE_LABELS[field]
  return labels && Object.hasOwn(labels, v) ? labels[v] : String(v)
}

export function historyLine(e: HistoryEntry): HistoryLine {
  return {
    time: historyTime(e.created_at),
    title: e.task_title,
    action: historyActionLabel(e.action),
    reverted: e.reverted === true,
    field: e.field_name == null ? '—' : historyFieldLabel(e.field_name),
    before: historyValue(e.before_value, e.field_name),
    after: historyValue(e.after_value, e.field_name),
  }
}
