// The iCalendar file of ticked tasks: one all-day event per task that has a due date.
import type { Task } from '@/api/types'

export const ICAL_TYPE = 'text/calendar;charset=utf-8'
const CRLF = '\r\n'
const FIRST_LINE_BYTES = 75
// Continuation lines start with a space, which takes one of the 75 octets.
const NEXT_LINE_BYTES = 74

export const icalFileName = (meetingTitle: string) => `${meetingTitle}.ics`

const pad = (n: number, width = 2) => String(n).padStart(width, '0')

export function icalStamp(now: Date): string {
  return (
    `${pad(now.getUTCFullYear(), 4)}${pad(now.getUTCMonth() + 1)}${pad(now.getUTCDate())}` +
    `T${pad(now.getUTCHours())}${pad(now.getUTCMinutes())}${pad(now.getUTCSeconds())}Z`
  )
}

/** Backslash first, so the escapes added after it are not doubled. A lone carriage return also ends a line. */
export function icalEscape(text: string): string {
  return text
    .replace(/\\/g, '\\\\')
    .replace(/;/g, '\\;')
    .replace(/,/g, '\\,')
    .replace(/\r\n|\n|\r/g, '\\n')
}

const utf8Bytes = (ch: string) => {
  const cp = ch.codePointAt(0) ?? 0
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4
}

/** Cuts a content line into pieces of whole characters: 75 octets for the first, 74 for each later one. */
export function foldLine(line: string): string {
  const pieces: string[] = []
  let piece = ''
  let bytes = 0
  for (const ch of line) {
    const size = utf8Bytes(ch)
    const limit = pieces.length === 0 ? FIRST_LINE_BYTES : NEXT_LINE_BYTES
    if (piece !== '' && bytes + size > limit) {
      pieces.push(piece)
      piece = ''
      bytes = 0
    }
    piece += ch
    bytes += size
  }
  pieces.push(piece)
  return pieces.join(`${CRLF} `)
}

export interface IcalFile {
  content: string
  exported: number
  skipped: number
}

export function buildIcal(tasks: readonly Task[], now: Date): IcalFile {
  const stamp = icalStamp(now)
  const lines = ['BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//tarnwick//CN']
  let exported = 0
  let skipped = 0
  for (const t of tasks) {
    const due = t.due_date?.trim() ?? ''
    if (due === '') {
      skipped += 1
      continue
    }
    const description = [t.assignee_name || '未指定负责人', `优先级 ${t.priority}`, `状态 ${t.status}`].join('；')
    lines.push(
      'BEGIN:VEVENT',
      `UID:task-${t.id}@tarnwick`,
      `DTSTAMP:${stamp}`,
      `DTSTART;VALUE=DATE:${due.replace(/-/g, '')}`,
      `SUMMARY:${icalEscape(t.title)}`,
      `DESCRIPTION:${icalEscape(description)}`,
      'STATUS:CONFIRMED',
      'END:VEVENT',
    )
    exported += 1
  }
  lines.push('END:VCALENDAR')
  return { content: lines.map(foldLine).join(CRLF) + CRLF, exported, skipped }
}
