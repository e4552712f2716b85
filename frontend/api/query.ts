import type { TaskQuery } from './types'

export type QueryValue = string | number | readonly string[] | null | undefined
/** Ordered pairs: keys go out in the order given. */
export type QueryParams = ReadonlyArray<readonly [string, QueryValue]>

function encodeComponent(value: string): string {
  return encodeURIComponent(value).replace(/%3A/gi, ':').replace(/%24/g, '$').replace(/%2C/gi, ',').replace(/%20/g, '+')
}

/**
 * Serialises parameters as key=value pairs. Empty texts, empty lists, null and undefined are left out;
 * numbers (0 included) are sent; a list repeats its key once per element.
 */
export function buildQuery(params: QueryParams): string {
  const parts: string[] = []
  for (const [key, value] of params) {
    if (value === undefined || value === null) continue
    if (Array.isArray(value)) {
      for (const v of value as readonly string[]) parts.push(`${encodeComponent(key)}=${encodeComponent(String(v))}`)
      continue
    }
    if (typeof value === 'number') {
      if (!Number.isFinite(value)) continue
      parts.push(`${encodeComponent(key)}=${encodeComponent(String(value))}`)
      continue
    }
    if (value === '') continue
    parts.push(`${encodeComponent(key)}=${encodeComponent(value as string)}`)
  }
  return parts.join('&')
}

export function taskQueryParams(q: TaskQuery): QueryParams {
  return [
    ['status', q.status],
    ['priority', q.priority],
    ['assignee', q.assignee],
    ['q', q.q],
    ['source', q.source],
    ['due_from', q.due_from],
    ['due_to', q.due_to],
    ['offset', q.offset],
    ['limit', q.limit],
  ]
}

/** Appends the query string to a path, adding nothing when no key is sent. */
export function withQuery(path: string, params?: QueryParams): string {
  if (!params) return path
  const qs = buildQuery(params)
  return qs ? `${path}?${qs}` : path
}
