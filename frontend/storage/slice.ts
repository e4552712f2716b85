// Offsets from the meeting service count code points; a character outside the BMP is one, never cut in two.

function clampRange(n: number, start: number, end: number): [number, number] {
  const s = Math.max(0, Math.min(start, n))
  return [s, Math.max(s, Math.min(end, n))]
}

/** The text between two code-point offsets, both clamped into the text. */
export function safeSlice(text: string, start: number, end: number): string {
  const points = Array.from(text)
  const [s, e] = clampRange(points.length, start, end)
  return points.slice(s, e).join('')
}

/** Splits the text once for many slices, as a page cutting every segment out of one long source does. */
export function codePointSlicer(text: string): (start: number, end: number) => string {
  const points = Array.from(text)
  return (start, end) => {
    const [s, e] = clampRange(points.length, start, end)
    return points.slice(s, e).join('')
  }
}

export function countCodePoints(text: string): number {
  let n = 0
  for (const _ of text) n++
  return n
}
