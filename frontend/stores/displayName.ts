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

/**
 * The avatar letter: the display name's first character as the reader sees it (a whole emoji with its modifiers
 * where the platform segments graphemes, else the first code point), never half of a surrogate pair.
 */
export function avatarLetter(name: string, Segmenter: SegmenterClass | null = segmenterClass()): string {
  if (name === '') return ''
  if (Segmenter) {
    for (const { segment } of new Segmenter(undefined, { granularity: 'grapheme' }).segment(name)) return segment
  }
  return String.fromCodePoint(name.codePointAt(0)!)
}
