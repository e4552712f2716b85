import { afterEach, describe, expect, it, vi } from 'vitest'
import type { AsrConfig } from '@/asr/asrConfig'
import { ASR_TEXTS, transcribe, TRANSCRIBE_TIMEOUT_MS, transcriptionUrl } from '@/asr/transcribe'

/** The multipart body as the platform would build it: fields in order, a blob part with its file name. */
class FakeFormData {
  fields: Array<[string, unknown, string | undefined]> = []
  append(name: string, value: unknown, fileName?: string) {
    this.fields.push([name, value, fileName])
  }
}

/** Stands in for the platform's XMLHttpRequest; the test plays the service through `answer` and the events. */
class FakeXhr {
  static last: FakeXhr
  method = ''
  url = ''
  headers: Record<string, string> = {}
  body: FakeFormData | null = null
  timeout = 0
  status = 0
  responseText = ''
  upload: { onprogress: ((e: { lengthComputable: boolean; loaded: number; total: number }) => void) | null } = {
    onprogress: null,
  }
  onload: (() => void) | null = null
  onerror: (() => void) | null = null
  ontimeout: (() => void) | null = null
  onabort: (() => void) | null = null
  constructor() {
    FakeXhr.last = this
  }
  open(method: string, url: string) {
    this.method = method
    this.url = url
  }
  setRequestHeader(k: string, v: string) {
    this.headers[k] = v
  }
  send(body: FakeFormData) {
    this.body = body
  }
  answer(status: number, body: string) {
    this.status = status
    this.responseText = body
    this.onload?.()
  }
}

const config: AsrConfig = { baseUrl: 'http://asr.test/v1///', apiKey: 'sk-secret', model: 'm1', language: 'zh' }

function start(audio: Blob = new File(['ID3'], 'talk.mp3', { type: 'audio/mpeg' })) {
  vi.stubGlobal('XMLHttpRequest', FakeXhr)
  vi.stubGlobal('FormData', FakeFormData)
  const progress: number[] = []
  const result = transcribe(audio, config, (p) => progress.push(p))
  return { xhr: FakeXhr.last, result, progress }
}

afterEach(() => vi.unstubAllGlobals())

describe('transcription request', () => {
  it('posts file, model and language with the key only in the Authorization header', async () => {
    const { xhr, result } = start()
    expect(xhr.method).toBe('POST')
    expect(xhr.url).toBe('http://asr.test/v1/audio/transcriptions')
    expect(xhr.headers).toEqual({ Authorization: 'Bearer sk-secret' })
    expect(xhr.timeout).toBe(TRANSCRIBE_TIMEOUT_MS)
    const fields = xhr.body!.fields
    expect(fields.map(([k]) => k)).toEqual(['file', 'model', 'language'])
    expect([fields[0][2], (fields[0][1] as Blob).type]).toEqual(['audio.webm', 'audio/mpeg'])
    expect(fields.slice(1).map(([, v]) => v)).toEqual(['m1', 'zh'])
    xhr.answer(200, '{"text":"  好的 🙂 "}')
    await expect(result).resolves.toEqual({ text: '好的 🙂', chars: 4 })
  })

  it('joins a base address with one slash', () => {
    expect(transcriptionUrl('http://h/v1')).toBe('http://h/v1/audio/transcriptions')
    expect(transcriptionUrl('http://h/v1///')).toBe('http://h/v1/audio/transcriptions')
  })

  it('reports upload progress in whole percent, halves up, only when the total is known', async () => {
    const { xhr, result, progress } = start()
    for (const [loaded, total, known] of [
      [1, 8, true],
      [1, 3, true],
      [5, 0, true],
      [2, 4, false],
      [8, 8, true],
    ] as const)
      xhr.upload.onprogress!({ lengthComputable: known, loaded, total })
    xhr.answer(200, 'x')
    await result
    expect(progress).toEqual([13, 33, 100])
  })
})

describe('transcription answers', () => {
  const long = '错'.repeat(300)
  it.each([
    [200, '{"text":"会议开始"}', { text: '会议开始', chars: 4 }],
    [201, '纯文本的转写', { text: '纯文本的转写', chars: 6 }],
    [200, '{"segments":[]}', { text: '{"segments":[]}', chars: 15 }],
    [200, '{"text":5}', { text: '{"text":5}', chars: 10 }],
    [200, '["a"]', { text: '["a"]', chars: 5 }],
    [200, '{"text":"   "}', ASR_TEXTS.empty],
    [200, '', ASR_TEXTS.empty],
    [401, 'bad key', ASR_TEXTS.badKey],
    [403, '{"text":"ok"}', ASR_TEXTS.badKey],
    [429, '', ASR_TEXTS.tooMany],
    [413, '', ASR_TEXTS.tooLarge],
    [500, long, `转写服务返回错误（HTTP 500）：${'错'.repeat(200)}`],
    [502, '', '转写服务返回错误（HTTP 502）：'],
    [404, 'no route', '转写服务返回错误（HTTP 404）：no route'],
  ])('status %i with %j', async (status, body, want) => {
    const { xhr, result } = start()
    xhr.answer(status, body)
    if (typeof want === 'string') await expect(result).rejects.toThrow(want)
    else await expect(result).resolves.toEqual(want)
  })

  it.each([
    ['ontimeout', ASR_TEXTS.timeout],
    ['onerror', ASR_TEXTS.unreachable],
    ['onabort', ASR_TEXTS.unreachable],
  ] as const)('%s fails with %j', async (event, message) => {
    const { xhr, result } = start()
    xhr[event]!()
    const err = await result.catch((e: Error) => e)
    expect((err as Error).message).toBe(message)
    expect((err as Error).message).not.toContain('sk-secret')
  })
})
