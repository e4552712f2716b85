// How one change-log entry reads on the history page.
import { historyActionLabel, historyFieldLabel } from '@/api/labels'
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

export const historyValue = (v: string | null | undefined): string => (v == null || v === '' ? '空' : String(v))

export function historyLine(e: HistoryEntry): HistoryLine {
  return {
    time: historyTime(e.created_at),
    title: e.task_title,
    action: historyActionLabel(e.action),
    reverted: e.reverted === true,
    field: e.field_name == null ? '—' : historyFieldLabel(e.field_name),
    before: historyValue(e.before_value),
    after: historyValue(e.after_value),
  }
}
