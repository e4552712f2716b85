// The record page's rules: the recorder's media type, the file it makes, and the texts it shows.

export const MAX_RECORDING_BYTES = 24 * 1024 * 1024
export const MAX_RECORDING_MB = 24
export const AUDIO_BITS_PER_SECOND = 32_000
export const CLOCK_TICK_MS = 200

export const MEDIA_TYPES = ['audio/webm;codecs=opus', 'audio/webm', 'audio/mp4'] as const

export const RECORD_TEXTS = {
  noDevices: '当前环境不支持录音，请用桌面版或安卓版',
  noFormat: '当前环境不支持可用的录音格式',
  noSystemAudio: '没有捕获到系统声音，请在共享窗口时勾选「分享系统音频」',
  noPermission: '无法获取录音权限',
  noOwner: '请先登录再保存到本机',
  tooLarge: `音频不能超过 ${MAX_RECORDING_MB} MB`,
  transcribed: '转写完成',
  transcribeFailed: '转写失败',
  savedForRetry: '。录音已保存在本机，可以稍后重试',
  emptyTranscript: '转写内容为空，请先录音或编辑文本',
  parseFailed: '会议已创建，解析失败，可到详情页重试',
  generateFailed: '生成待办失败',
  noTitleOrDate: '请填写会议标题或选择会议日期',
  saved: '已保存到本机',
  leaveGuard: '正在录音，确定离开吗？',
} as const

type Support = ((type: string) => boolean) | null | undefined

/** The first type the recorder takes; empty when it takes none or there is no recorder. */
export function chooseMediaType(isTypeSupported: Support): string {
  if (typeof isTypeSupported !== 'function') return ''
  for (const t of MEDIA_TYPES) {
    try {
      if (isTypeSupported(t)) return t
    } catch {
      // a test that throws counts as not supported
    }
  }
  return ''
}

export function recordingExtension(mediaType: string): string {
  if (mediaType.includes('mp4')) return 'mp4'
  if (mediaType.includes('ogg')) return 'ogg'
  return 'webm'
}

const pad2 = (n: number) => String(n).padStart(2, '0')

/** Whole seconds as minutes and seconds; the minutes are not capped. */
export function elapsedText(ms: number): string {
  const s = Math.max(0, Math.floor(ms / 1000))
  return `${pad2(Math.floor(s / 60))}:${pad2(s % 60)}`
}

export function recordingSizeText(bytes: number): string {
  if (!(bytes > 0)) return ''
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`
}

/** "录音-" with the UTC date and the local time of day. */
export function recordingTitle(now: Date): string {
  return `录音-${now.toISOString().slice(0, 10)} ${pad2(now.getHours())}:${pad2(now.getMinutes())}`
}

/** The default meeting title from the date field as written: "录音转写 03 月 05 日". */
export function defaultMeetingTitle(date: string): string {
  const m = /^\d{4}-(\d{2})-(\d{2})$/.exec(date)
  return m ? `录音转写 ${m[1]} 月 ${m[2]} 日` : ''
}

export const failedForRetry = (message: string) => `${message}${RECORD_TEXTS.savedForRetry}`
