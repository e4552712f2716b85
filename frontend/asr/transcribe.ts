// Uploads one audio file to the user's OpenAI-compatible transcription service and returns its transcript.
// The meeting service never sees the audio, and the key goes nowhere but this request's Authorization header.
import { countCodePoints } from '@/storage/slice'
import type { AsrConfig } from './asrConfig'

export const TRANSCRIBE_TIMEOUT_MS = 600_000
export const UPLOAD_FILE_NAME = 'audio.webm'
export const BODY_EXCERPT_UNITS = 200

export const ASR_TEXTS = {
  badKey: 'Key 无效或没有权限，请检查后重填',
  tooMany: '请求太频繁或额度用完了，稍后再试',
  tooLarge: '音频太大，服务商拒绝了',
  timeout: '转写超时，网络或服务商响应太慢',
  unreachable: '连不上转写服务，请检查网络和地址填得对不对',
  empty: '转写服务没有返回文字',
} as const

export interface Transcript {
  text: string
  chars: number
}

export function transcriptionUrl(baseUrl: string): string {
  return `${baseUrl.replace(/\/+$/, '')}/audio/transcriptions`
}

/** The message for an answer outside 2xx. */
export function statusFailure(status: number, body: string): string {
  if (status === 401 || status === 403) return ASR_TEXTS.badKey
  if (status === 429) return ASR_TEXTS.tooMany
  if (status === 413) return ASR_TEXTS.tooLarge
  return `转写服务返回错误（HTTP ${status}）：${body.slice(0, BODY_EXCERPT_UNITS)}`
}

/** A JSON object's text member when it is a text; otherwise the whole body is the transcript. */
export function transcriptOf(body: string): string {
  try {
    const parsed: unknown = JSON.parse(body)
    if (parsed !== null && typeof parsed === 'object' && !Array.isArray(parsed)) {
      const text = (parsed as { text?: unknown }).text
      if (typeof text === 'string') return text
    }
  } catch {
    // plain text
  }
  return body
}

export const uploadPercent = (loaded: number, total: number) => Math.round((loaded / total) * 100)

export function transcribe(
  audio: Blob,
  config: AsrConfig,
  onProgress?: (percent: number) => void,
): Promise<Transcript> {
  return new Promise((resolve, reject) => {
    const fail = (message: string) => reject(new Error(message))
    const form = new FormData()
    form.append('file', audio, UPLOAD_FILE_NAME)
    form.append('model', config.model)
    form.append('language', config.language)

    const xhr = new XMLHttpRequest()
    try {
      xhr.open('POST', transcriptionUrl(config.baseUrl))
      xhr.timeout = TRANSCRIBE_TIMEOUT_MS
      xhr.setRequestHeader('Authorization', `Bearer ${config.apiKey}`)
    } catch {
      // an address the platform will not open is as unreachable as a dead one
      fail(ASR_TEXTS.unreachable)
      return
    }
    xhr.upload.onprogress = (e) => {
      if (e.lengthComputable && e.total > 0) onProgress?.(uploadPercent(e.loaded, e.total))
    }
    xhr.ontimeout = () => fail(ASR_TEXTS.timeout)
    xhr.onerror = () => fail(ASR_TEXTS.unreachable)
    xhr.onabort = () => fail(ASR_TEXTS.unreachable)
    xhr.onload = () => {
      const body = typeof xhr.responseText === 'string' ? xhr.responseText : ''
      if (xhr.status < 200 || xhr.status > 299) {
        fail(statusFailure(xhr.status, body))
        return
      }
      const text = transcriptOf(body).trim()
      if (text === '') fail(ASR_TEXTS.empty)
      else resolve({ text, chars: countCodePoints(text) })
    }
    try {
      xhr.send(form)
    } catch {
      fail(ASR_TEXTS.unreachable)
    }
  })
}
