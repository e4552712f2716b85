// How a segment's text is drawn: evidence highlights and the active mark as pieces, its time label, and the
// conversion of a text selection from UTF-16 positions to code-point offsets.
import type { Segment } from '@/api/types'

export interface Range {
  start: number
  end: number
}

export interface Piece {
  text: string
  highlighted: boolean
  active: boolean
}

const clamp = (v: number, n: number) => Math.max(0, Math.min(v, n))

/** Clamped, sorted and merged ranges; touching ranges become one. */
export function mergeRanges(ranges: readonly Range[], n: number): Range[] {
  const clean = ranges
    .map((r) => ({ start: clamp(r.start, n), end: clamp(r.end, n) }))
    .filter((r) => r.end > r.start)
    .sort((a, b) => a.start - b.start)
  const merged: Range[] = []
  for (const r of clean) {
    const last = merged[merged.length - 1]
    if (last && r.start <= last.end) last.end = Math.max(last.end, r.end)
    else merged.push({ ...r })
  }
  return merged
}

/**
 * The pieces of one segment's text. `highlights` are within the segment; `mark` is in offsets of the whole
 * meeting text and is moved into the segment by its start offset.
 */
export function segmentPieces(
  text: string,
  segmentStart: number,
  highlights: readonly Range[] | undefined,
  mark: Range | null,
): Piece[] {
  const points = Array.from(text)
  const n = points.length
  const merged = mergeRanges(highlights ?? [], n)
  const m = mark ? { start: clamp(mark.start - segmentStart, n), end: clamp(mark.end - segmentStart, n) } : null
  const cuts = new Set([0, n])
  for (const r of merged) cuts.add(r.start).add(r.end)
  if (m && m.end > m.start) cuts.add(m.start).add(m.end)
  const sorted = [...cuts].sort((a, b) => a - b)
  const pieces: Piece[] = []
  for (let i = 0; i + 1 < sorted.length; i++) {
    const [a, b] = [sorted[i], sorted[i + 1]]
    pieces.push({
      text: points.slice(a, b).join(''),
      highlighted: merged.some((r) => r.start <= a && b <= r.end),
      active: m !== null && m.start <= a && b <= m.end,
    })
  }
  if (pieces.length === 0) pieces.push({ text: '', highlighted: false, active: false })
  return pieces
}

/** "m:ss" of the start time, minutes unpadded and without hours; the offsets when there is no time. */
export function timeLabel(seg: Pick<Segment, 'start_ms' | 'start_offset' | 'end_offset'>): string {
  if (seg.start_ms != null) {
    const s = Math.floor(seg.start_ms / 1000)
    return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`
  }
  return `${seg.start_offset}–${seg.end_offset}`
}

/** A UTF-16 length into the text as a code-point index; a boundary inside a surrogate pair falls before it. */
export function codePointIndex(text: string, units: number): number {
  if (units <= 0) return 0
  if (units >= text.length) return Array.from(text).length
  let sum = 0
  let index = 0
  for (const ch of text) {
    sum += ch.length
    if (sum > units) return index
    index++
  }
  return index
}
