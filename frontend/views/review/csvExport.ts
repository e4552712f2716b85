// The CSV file of ticked tasks: UTF-8 with a byte order mark so spreadsheets read the Chinese text.
import type { Task } from '@/api/types'

export const CSV_HEADERS = ['任务名', '负责人', '截止日期', '优先级', '状态', '证据原文'] as const
export const CSV_TYPE = 'text/csv;charset=utf-8'
const BOM = '\uFEFF'

// A spreadsheet runs a cell that starts with one of these as a formula; a leading quote keeps it text.
const FORMULA_LEAD = /^[=+\-@\t\r]/
const NEEDS_QUOTES = /[",\r\n]/

export function csvCell(value: string): string {
  const safe = FORMULA_LEAD.test(value) ? `'${value}` : value
  return NEEDS_QUOTES.test(safe) ? `"${safe.replace(/"/g, '""')}"` : safe
}

export const csvFileName = (meetingTitle: string) => `${meetingTitle}-任务.csv`

export function buildCsv(tasks: readonly Task[], evidenceOf: (task: Task) => string): string {
  const rows: string[][] = [
    [...CSV_HEADERS],
    ...tasks.map((t) => [t.title, t.assignee_name ?? '', t.due_date ?? '', t.priority, t.status, evidenceOf(t)]),
  ]
  return BOM + rows.map((row) => row.map(csvCell).join(',')).join('\r\n')
}
