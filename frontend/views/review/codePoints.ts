// Cuts a text between two code-point offsets, clamping both into the text; a character outside the BMP stays whole.
export function sliceCodePoints(text: string, start: number, end: number): string {
  const points = Array.from(text)
  const from = Math.max(0, Math.min(start, points.length))
  const to = Math.max(from, Math.min(end, points.length))
  return points.slice(from, to).join('')
}
