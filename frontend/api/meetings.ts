import { request } from './client'
import type { Evidence, ItemList, Meeting, MeetingCreate, ParseResult, Segment, Task } from './types'

export const MEETING_LIST_LIMIT = 200
export const CREATE_MEETING_TIMEOUT_MS = 30_000
export const PARSE_TIMEOUT_MS = 300_000

export const listMeetings = () =>
  request<ItemList<Meeting>>('GET', '/meetings', { query: [['limit', MEETING_LIST_LIMIT]] })

export const createMeeting = (body: MeetingCreate) =>
  request<Meeting>('POST', '/meetings', { body, timeout: CREATE_MEETING_TIMEOUT_MS })

export const getMeeting = (id: number) => request<Meeting>('GET', `/meetings/${id}`)

export const listSegments = (id: number) => request<ItemList<Segment>>('GET', `/meetings/${id}/segments`)

export const listMeetingTasks = (id: number) =>
  request<ItemList<Task>>('GET', `/meetings/${id}/tasks`, { query: [['limit', MEETING_LIST_LIMIT]] })

export const listMeetingEvidence = (id: number) => request<ItemList<Evidence>>('GET', `/meetings/${id}/evidence`)

export async function deleteMeeting(id: number): Promise<void> {
  await request<unknown>('DELETE', `/meetings/${id}`)
}

export const parseMeeting = (id: number, text: string, baseDate: string | null) =>
  request<ParseResult>('POST', `/meetings/${id}/parse`, {
    body: { text, base_date: baseDate },
    timeout: PARSE_TIMEOUT_MS,
  })
