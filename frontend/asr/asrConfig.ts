// The user's transcription settings, kept on this device. The key is a secret: it is only ever sent in the
// Authorization header of the transcription request.

export const ASR_CONFIG_KEY = 'quelo.asr.config'

export interface AsrConfig {
  baseUrl: string
  apiKey: string
  model: string
  language: string
}

export const DEFAULT_ASR_CONFIG: Readonly<AsrConfig> = Object.freeze({
  baseUrl: 'https://api.siliconflow.cn/v1',
  apiKey: '',
  model: 'FunAudioLLM/SenseVoiceSmall',
  language: 'zh',
})

const textOr = (v: unknown) => (typeof v === 'string' ? v : '')

/** The stored settings; anything unreadable reads as the defaults, and empty fields but the key take them. */
export function loadAsrConfig(): AsrConfig {
  let raw: string | null
  let parsed: unknown
  try {
    raw = window.localStorage.getItem(ASR_CONFIG_KEY)
    if (!raw) return { ...DEFAULT_ASR_CONFIG }
    parsed = JSON.parse(raw)
  } catch {
    return { ...DEFAULT_ASR_CONFIG }
  }
  const o = parsed !== null && typeof parsed === 'object' ? (parsed as Record<string, unknown>) : {}
  return {
    baseUrl: textOr(o.baseUrl) || DEFAULT_ASR_CONFIG.baseUrl,
    apiKey: textOr(o.apiKey),
    model: textOr(o.model) || DEFAULT_ASR_CONFIG.model,
    language: textOr(o.language) || DEFAULT_ASR_CONFIG.language,
  }
}

export function saveAsrConfig(config: AsrConfig): void {
  const { baseUrl, apiKey, model, language } = config
  try {
    window.localStorage.setItem(ASR_CONFIG_KEY, JSON.stringify({ baseUrl, apiKey, model, language }))
  } catch {
    // a full or blocked storage leaves the previous settings
  }
}

/** A key, an address and a model, each not blank; the language does not count. */
export function isAsrConfigured(config: AsrConfig = loadAsrConfig()): boolean {
  return config.apiKey.trim() !== '' && config.baseUrl.trim() !== '' && config.model.trim() !== ''
}
