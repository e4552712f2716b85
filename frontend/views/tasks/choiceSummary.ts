// What a multiple-choice box shows for its chosen entries: all of them while they fit, else only their count.

export interface ChoiceSummary {
  /** The box's text. */
  text: string
  /** Every chosen label, for the tooltip when the text is only a count. */
  full: string
  collapsed: boolean
}

export const CHOICE_SEPARATOR = '、'

export function choiceSummary(labels: string[], width: number, measure: (text: string) => number): ChoiceSummary {
  const full = labels.join(CHOICE_SEPARATOR)
  if (labels.length <= 1 || measure(full) <= width) return { text: full, full, collapsed: false }
  return { text: `已选 ${labels.length} 项`, full, collapsed: true }
}

// Wide characters: CJK scripts and punctuation, full-width forms, and the emoji planes.
const WIDE =
  /[\u1100-\u115f\u2e80-\ua4cf\uac00-\ud7a3\uf900-\ufaff\ufe30-\ufe4f\uff00-\uff60\uffe0-\uffe6]|[\u{1f000}-\u{1faff}]/u

/** A text's width in px without a canvas: wide characters take 1 em, the others about 0.6 em. */
export function estimateTextWidth(text: string, fontPx: number): number {
  let em = 0
  for (const ch of text) em += WIDE.test(ch) ? 1 : 0.6
  return em * fontPx
}
