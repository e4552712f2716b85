import type { User } from '@/api/types'

/** Trimmed nickname, else the e-mail's local part (the whole address when it has no at sign). */
export function displayNameOf(user: User | null | undefined): string {
  if (!user) return ''
  const nick = typeof user.nickname === 'string' ? user.nickname.trim() : ''
  if (nick) return nick
  const email = user.email ?? ''
  const at = email.indexOf('@')
  return at >= 0 ? email.slice(0, at) : email
}

type Segmenter = { segment(text: string): Iterable<{ segment: string }> }
type SegmenterClass = new (locale?: string, options?: { granularity: 'grapheme' }) => Segmenter
const segmenterClass = (): SegmenterClass | null =>
  (globalThis as { Intl?: { Segmenter?: SegmenterClass } }).Intl?.Segmenter ?? null

// Characters that never join the one before or after them into a single character the reader sees: printable
// ASCII and the common CJK ideographs. A name that starts with two of them needs no grapheme segmentation, whose
// first use costs the page tens of milliseconds while it loads the platform's break rules.
const standsAlone = (cp: number | undefined): boolean =>
  cp !== undefined && ((cp >= 0x20 && cp <= 0x7e) || (cp >= 0x4e00 && cp <= 0x9fff) || (cp >= 0x3400 && cp <= 0x4dbf))

let segmenter: { from: SegmenterClass; instance: Segmenter } | null = null
function graphemeSegmenter(Segmenter: SegmenterClass): Segmenter {
  if (segmenter?.from !== Segmenter)
    segmenter = { from: Segmenter, instance: new Segmenter(undefined, { granularity: 'grapheme' }) }
  return segmenter.instance
}

/**
 * The avatar letter: the display name's first character as the reader sees it (a whole emoji with its modifiers
 * where the platform segments graphemes, else the first code point), never half of a surrogate pair.
 */
export function avatarLetter(name: string, Segmenter: SegmenterClass | null = segmenterClass()): string {
  if (name === '') return ''
  const first = name.codePointAt(0)!
  const firstChar = String.fromCodePoint(first)
  const next = name.codePointAt(firstChar.length)
  if (standsAlone(first) && (next === undefined || standsAlone(next))) return firstChar
  if (Segmenter) {
    for (const { segment } of graphemeSegmenter(Segmenter).segment(name)) return segment
  }
  return firstChar
}
