// A page's first read, started beside the check of a stored sign-in instead of after it: the page takes the
// answer already on its way, so the check and the read cost one round trip together.
import { readToken } from './client'
import type { TaskQuery } from './types'

export const taskListKey = (query: TaskQuery): string => `tasks ${JSON.stringify(query)}`
export const MEETING_LIST_KEY = 'meetings'
export const STATS_KEY = 'stats'
export const LOCAL_MARKS_KEY = 'local marks'

// Long enough for a page to mount on a loaded machine; an answer older than this is not taken, the page reads anew.
export const EARLY_MS = 10_000

interface Early {
  token: string
  at: number
  answer: Promise<unknown>
}

const pending = new Map<string, Early>()

/**
 * Starts `call` now, kept under `key` for the first `takeEarly` of the same key while the token is the same;
 * gives its answer, for a read that follows from it, or null when nothing was started.
 */
export function startEarly<T>(key: string, call: () => Promise<T>): Promise<T> | null {
  const token = readToken()
  if (token === '') return null
  const answer = call()
  // Its failure belongs to the page that takes it; one that nobody takes is dropped silently.
  answer.catch(() => undefined)
  pending.set(key, { token, at: Date.now(), answer })
  return answer
}

/**
 * The early answer for `key` when one is on its way for the current sign-in, else a fresh `call()`. With `fits`,
 * an early answer that does not fit what the page asks now is dropped for a fresh `call()`.
 */
export function takeEarly<T>(key: string, call: () => Promise<T>, fits?: (early: T) => boolean): Promise<T> {
  const early = pending.get(key)
  pending.delete(key)
  if (!early || early.token !== readToken() || Date.now() - early.at >= EARLY_MS) return call()
  const answer = early.answer as Promise<T>
  return fits ? answer.then((a) => (fits(a) ? a : call())) : answer
}
