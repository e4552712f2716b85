// The new-meeting dialog's limits and small texts, kept apart from the widgets so they can be tested alone.

export const MAX_AUDIO_BYTES = 24 * 1024 * 1024
export const MIN_TEXT_UNITS = 20
export const MAX_TITLE_CHARS = 100
/** The meeting service refuses request bodies above this size; the parse body carries the whole text. */
export const SERVICE_BODY_LIMIT_BYTES = 8 * 1024 * 1024
export const AUDIO_ACCEPT = 'audio/*,.mp3,.m4a,.wav,.webm,.ogg,.aac,.flac,.mp4'

export const TEXTS = {
  noTitle: '请填写会议标题',
  tooShort: '正文太短了，至少粘 20 个字',
  tooLong: '正文太长了，超过了服务端能接收的 8 MB，请分成几份会议',
  noOwner: '请先登录再保存到本机',
  audioTooLarge: '录音太大了，单个不超过 24MB',
  audioEmpty: '这个录音文件是空的（0 字节），换一个文件试试',
  notAudio: '这不是音频文件，请选择 mp3 / m4a / wav / webm 等录音',
  notConfigured: '先填好转写服务的 Key 才能导入录音',
  transcribeFailed: '转写失败',
  createFailed: '创建失败',
  parseFailed: '会议已创建，提取待办失败，可以到详情页重试',
  localCheckFailed: '读取本机原文状态失败',
  deleteFailed: '删除失败',
} as const

/** The calendar date of now in UTC, as the first ten characters of the ISO instant. */
export const todayUtc = (now: Date = new Date()) => now.toISOString().slice(0, 10)

export function sizeText(bytes: number): string {
  const MB = 1024 * 1024
  return bytes < MB ? `${(bytes / 1024).toFixed(1)} KB` : `${(bytes / MB).toFixed(1)} MB`
}

const AUDIO_NAME = /\.(mp3|m4a|wav|webm|ogg|aac|flac|mp4)$/i

/** What the file chooser allows: an audio media type, or a known audio extension when the type is missing. */
export function looksLikeAudio(file: { name: string; type: string }): boolean {
  if (file.type.startsWith('audio/')) return true
  if (file.type === 'video/mp4' || file.type === 'video/webm') return true
  return file.type === '' || file.type === 'application/octet-stream' ? AUDIO_NAME.test(file.name) : false
}

export interface NewMeetingInput {
  title: string
  text: string
}

/** The first rule the dialog's fields break, in the order the user is told; null when they pass. */
export function validationFailure(input: NewMeetingInput, owner: number | null): string | null {
  if (input.title.trim() === '') return TEXTS.noTitle
  const text = input.text.trim()
  if (text.length < MIN_TEXT_UNITS) return TEXTS.tooShort
  if (parseBodyBytes(text) > SERVICE_BODY_LIMIT_BYTES) return TEXTS.tooLong
  if (owner == null) return TEXTS.noOwner
  return null
}

/** Bytes of the parse request's body for this text, with a date, as the client sends it. */
export function parseBodyBytes(text: string): number {
  return new TextEncoder().encode(JSON.stringify({ text, base_date: '0000-00-00' })).length
}
