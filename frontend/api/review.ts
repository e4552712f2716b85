import { request } from './client'
import type {
  HistoryEntry,
  ItemList,
  ItemPage,
  MeetingTaskCreate,
  ReparseAllResult,
  ReparseCandidate,
  ReparsePreview,
  UndoResult,
} from './types'

export const REPARSE_TIMEOUT_MS = 120_000
export const REPARSE_ALL_TIMEOUT_MS = 300_000
export const HISTORY_PAGE_SIZE = 20

export interface ReparseRange {
  text: string
  start_offset: number
  end_offset: number
  base_date: string | null
}

export const reparseRange = (meetingId: number, range: ReparseRange) =>
  request<ItemList<ReparseCandidate>>('POST', `/meetings/${meetingId}/reparse`, {
    body: range,
    timeout: REPARSE_TIMEOUT_MS,
  })

/** The adoption body: the candidate's fields unchanged, with the granularity its due date implies. */
export function candidateToTask(text: string, c: ReparseCandidate): MeetingTaskCreate {
  const dueDate = c.due_date ?? null
  return {
    text,
    title: c.title,
    description: c.description ?? null,
    assignee_name: c.assignee_name ?? null,
    due_date: dueDate,
    priority: c.priority,
    confidence: c.confidence,
    evidence_quote: c.evidence_quote,
    evidence_start_offset: c.evidence_start_offset,
    evidence_end_offset: c.evidence_end_offset,
    due_granularity: dueDate === null ? 'unknown' : 'day',
  }
}

export async function adoptCandidate(meetingId: number, body: MeetingTaskCreate): Promise<void> {
  await request<unknown>('POST', `/meetings/${meetingId}/tasks`, { body })
}

export const previewReparseAll = (meetingId: number) =>
  request<ReparsePreview>('POST', `/meetings/${meetingId}/reparse-all/preview`)

export const reparseAll = (meetingId: number, text: string, baseDate: string | null) =>
  request<ReparseAllResult>('POST', `/meetings/${meetingId}/reparse-all`, {
    body: { text, base_date: baseDate, confirm: true },
    timeout: REPARSE_ALL_TIMEOUT_MS,
  })

export const undoTask = (taskId: number) => request<UndoResult>('POST', `/tasks/${taskId}/undo`)

/** `page` counts from 1. */
export const getMeetingHistory = (meetingId: number, page: number) =>
  request<ItemPage<HistoryEntry>>('GET', `/meetings/${meetingId}/history`, {
    query: [
      ['offset', (Math.max(1, Math.floor(page)) - 1) * HISTORY_PAGE_SIZE],
      ['limit', HISTORY_PAGE_SIZE],
    ],
  })
