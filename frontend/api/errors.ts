export class ApiError extends Error {
  readonly status: number
  readonly code: string
  readonly fields: unknown[]

  constructor(status: number, code: string, message: string, fields: unknown[] = []) {
    super(message)
    this.name = 'ApiError'
    this.status = status
    this.code = code
    this.fields = fields
  }
}

export const FALLBACK_ERROR_TEXT = '请求失败'
export const NETWORK_ERROR_TEXT = '网络异常，请稍后再试'

/**
 * The text a page shows for any failure value; `fallback` names the action when the failure carries no text.
 * A failure without a usable answer carries only the HTTP library's English text, so it reads as the network text.
 */
export function errorText(e: unknown, fallback: string = FALLBACK_ERROR_TEXT): string {
  if (e instanceof ApiError && e.code === 'network_error') return NETWORK_ERROR_TEXT
  if (e instanceof Error && typeof e.message === 'string' && e.message.trim() !== '') return e.message
  return fallback
}

/** Builds the error from an answer's status and body; `transportMessage` fills what the body leaves out. */
export function toApiError(status: number, body: unknown, transportMessage: string): ApiError {
  const detail = body !== null && typeof body === 'object' ? (body as { detail?: unknown }).detail : undefined
  if (typeof detail === 'string') return new ApiError(status, 'error', detail, [])
  if (detail !== null && typeof detail === 'object') {
    const d = detail as { code?: unknown; message?: unknown; fields?: unknown }
    const code = d.code !== undefined && d.code !== null ? String(d.code) : 'error'
    const message = d.message !== undefined && d.message !== null ? String(d.message) : transportMessage
    // Passed on unread, whatever their shape; only a missing or null value becomes the empty list.
    const fields = d.fields !== undefined && d.fields !== null ? (d.fields as unknown[]) : []
    return new ApiError(status, code, message, fields)
  }
  return new ApiError(status, 'network_error', transportMessage, [])
}
