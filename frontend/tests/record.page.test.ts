import { flushPromises, mount } from '@vue/test-utils'
import { ElMessage } from 'element-plus'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import { ASR_CONFIG_KEY } from '@/asr/asrConfig'
import { db } from '@/storage/db'
import { hashFile } from '@/storage/hash'
import { listAudio } from '@/storage/opfs'
import {
  chooseMediaType,
  defaultMeetingTitle,
  elapsedText,
  MAX_RECORDING_BYTES,
  RECORD_TEXTS,
  recordingExtension,
  recordingSizeText,
  recordingTitle,
} from '@/views/record/recordRules'
import { EMPTY_RECORDING_TEXT, SAVE_FAILED_TEXT } from '@/views/record/useRecording'
import RecordView from '@/views/RecordView.vue'
import { fakeService } from './support/fakeService'

// Recordings of several MiB are hashed, zipped and stored for real; a busy machine needs the time.
vi.setConfig({ testTimeout: 30_000 })

const transcribeMock = vi.hoisted(() => ({ fn: null as null | ((audio: Blob) => Promise<{ text: string }>) }))
vi.mock('@/asr/transcribe', () => ({
  transcribe: (audio: Blob, _c: unknown, onProgress?: (p: number) => void) => {
    onProgress?.(50)
    return transcribeMock.fn!(audio)
  },
}))

describe('record rules', () => {
  it.each([
    [['audio/webm;codecs=opus', 'audio/webm', 'audio/mp4'], 'audio/webm;codecs=opus'],
    [['audio/webm', 'audio/mp4'], 'audio/webm'],
    [['audio/mp4'], 'audio/mp4'],
    [['audio/ogg'], ''],
  ])('with %j supported the recorder takes %j', (supported, want) => {
    expect(chooseMediaType((t) => supported.includes(t))).toBe(want)
  })

  it('takes no type without a recorder', () => expect(chooseMediaType(undefined)).toBe(''))

  it.each([
    ['audio/mp4', 'mp4'],
    ['audio/ogg;codecs=opus', 'ogg'],
    ['audio/webm;codecs=opus', 'webm'],
    ['', 'webm'],
  ])('%j records to .%s', (type, ext) => expect(recordingExtension(type)).toBe(ext))

  it.each([
    [0, '00:00'],
    [9_500, '00:09'],
    [61_000, '01:01'],
    [125 * 60_000, '125:00'],
  ])('%d ms reads %s', (ms, text) => expect(elapsedText(ms)).toBe(text))

  it.each([
    [0, ''],
    [512, '0.5 KB'],
    [1024 * 1024, '1.0 MB'],
  ])('%d bytes read %j', (n, text) => expect(recordingSizeText(n)).toBe(text))

  it('names meetings and recordings', () => {
    expect(defaultMeetingTitle('2024-03-05')).toBe('录音转写 03 月 05 日')
    expect(defaultMeetingTitle('')).toBe('')
    const now = new Date('2024-03-05T08:09:10.123Z')
    const hh = String(now.getHours()).padStart(2, '0')
    expect(recordingTitle(now)).toBe(`录音-2024-03-05 ${hh}:09`)
  })
})

// A recorder whose data is a blob of the size the test asks for, delivered when it stops.
let nextRecording: Blob = new Blob(['audio'])
class FakeRecorder {
  static supported = ['audio/webm;codecs=opus', 'audio/webm']
  static isTypeSupported = (t: string) => FakeRecorder.supported.includes(t)
  ondataavailable: ((e: { data: Blob }) => void) | null = null
  onstop: (() => void) | null = null
  constructor(
    public stream: unknown,
    public options?: { mimeType?: string },
  ) {}
  start() {}
  stop() {
    this.ondataavailable?.({ data: nextRecording })
    this.onstop?.()
  }
}

function track(kind: string) {
  return { kind, stop: vi.fn() }
}
function stream(kinds: string[]) {
  const tracks = kinds.map(track)
  return {
    tracks,
    getTracks: () => tracks,
    getVideoTracks: () => tracks.filter((t) => t.kind === 'video'),
    getAudioTracks: () => tracks.filter((t) => t.kind === 'audio'),
  }
}

const devices = { getUserMedia: vi.fn(), getDisplayMedia: vi.fn() }
let svc: ReturnType<typeof fakeService>

beforeEach(async () => {
  Object.assign(globalThis, { __TESSALY_HOST__: {}, MediaRecorder: FakeRecorder })
  Object.defineProperty(navigator, 'mediaDevices', { value: devices, configurable: true })
  devices.getUserMedia.mockReset().mockImplementation(async () => stream(['audio']))
  devices.getDisplayMedia.mockReset()
  localStorage.setItem('quelo.auth.userId', '1')
  localStorage.setItem(ASR_CONFIG_KEY, JSON.stringify({ baseUrl: 'http://asr/v1', apiKey: 'k', model: 'm' }))
  transcribeMock.fn = async () => ({ text: '李娜周五前提交设计稿。' })
  nextRecording = new Blob(['audio'])
  await db.docs.clear()
  await db.audioBlobs.clear()
  svc = fakeService()
})
afterEach(() => {
  svc.restore()
  localStorage.clear()
  delete (globalThis as Record<string, unknown>).__TESSALY_HOST__
})

async function mountPage() {
  setActivePinia(createPinia())
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:p(.*)*', component: {} }] })
  const wrapper = mount(RecordView, { global: { plugins: [router] }, attachTo: document.body })
  await flushPromises()
  const button = (text: string) => wrapper.findAll('button').find((b) => b.text() === text)
  return { wrapper, router, button }
}

async function record(page: Awaited<ReturnType<typeof mountPage>>) {
  await page.button('开始录音')!.trigger('click')
  await flushPromises()
  await page.button('停止')!.trigger('click')
  await vi.waitFor(
    async () => {
      await flushPromises()
      expect(page.wrapper.find('.rv-progress').exists()).toBe(false)
    },
    { timeout: 20_000, interval: 20 },
  )
}

describe('recording', () => {
  it('shows only the notice outside a native shell', async () => {
    delete (globalThis as Record<string, unknown>).__TESSALY_HOST__
    const { wrapper } = await mountPage()
    expect(wrapper.find('[data-testid="record-notice"]').exists()).toBe(true)
    expect(wrapper.text()).not.toContain('开始录音')
  })

  it('stores a recording of exactly the limit, writes its record and transcribes it', async () => {
    nextRecording = new Blob([new Uint8Array(MAX_RECORDING_BYTES)], { type: 'audio/webm;codecs=opus' })
    const success = vi.spyOn(ElMessage, 'success')
    const page = await mountPage()
    await record(page)
    expect(success).toHaveBeenCalledWith(RECORD_TEXTS.transcribed)
    expect((page.wrapper.find('textarea').element as HTMLTextAreaElement).value).toBe('李娜周五前提交设计稿。')
    const [doc] = await db.docs.toArray()
    expect(doc).toMatchObject({ kind: 'audio', byteSize: MAX_RECORDING_BYTES, ownerId: 1 })
    expect(doc.title).toMatch(/^录音-\d{4}-\d{2}-\d{2} \d{2}:\d{2}$/)
    expect((await listAudio(1)).map((a) => a.size)).toEqual([MAX_RECORDING_BYTES])
    expect(page.wrapper.find('[data-testid="record-size"]').text()).toBe('24.0 MB')
  }, 30_000)

  it.each([
    ['one byte over the limit', MAX_RECORDING_BYTES + 1, RECORD_TEXTS.tooLarge],
    ['nothing recorded', 0, EMPTY_RECORDING_TEXT],
  ])(
    'refuses %s and stores nothing',
    async (_n, size, message) => {
      nextRecording = new Blob([new Uint8Array(size)])
      const error = vi.spyOn(ElMessage, 'error')
      const page = await mountPage()
      await record(page)
      expect(error).toHaveBeenCalledWith(message)
      expect(await db.docs.count()).toBe(0)
      expect(await listAudio(1)).toEqual([])
      // a new recording can start at once
      expect(page.button('开始录音')!.attributes('disabled')).toBeUndefined()
    },
    30_000,
  )

  it('keeps the recording when the transcription fails and says so', async () => {
    transcribeMock.fn = () => Promise.reject(new Error('Key 无效或没有权限，请检查后重填'))
    const error = vi.spyOn(ElMessage, 'error')
    const page = await mountPage()
    await record(page)
    expect(error).toHaveBeenCalledWith('Key 无效或没有权限，请检查后重填。录音已保存在本机，可以稍后重试')
    expect(await db.docs.count()).toBe(1)
    expect(await listAudio(1)).toHaveLength(1)
  })

  it('says so when the recording cannot be stored, and writes no record', async () => {
    const put = db.audioBlobs.put
    db.audioBlobs.put = () => Promise.reject(new Error('QuotaExceededError')) as never
    const error = vi.spyOn(ElMessage, 'error')
    try {
      const page = await mountPage()
      await record(page)
      expect(error).toHaveBeenCalledWith(`${SAVE_FAILED_TEXT}：QuotaExceededError`)
      expect(await db.docs.count()).toBe(0)
      expect(page.button('开始录音')!.attributes('disabled')).toBeUndefined()
    } finally {
      db.audioBlobs.put = put
    }
  })

  it('updates only the duration of a record the owner already has', async () => {
    const sha256 = await hashFile(nextRecording)
    await db.docs.add({ sha256, title: '旧', meetingDate: '', kind: 'audio', byteSize: 5, createdAt: 1, ownerId: 1 })
    const page = await mountPage()
    await record(page)
    const docs = await db.docs.toArray()
    expect(docs).toHaveLength(1)
    expect(docs[0]).toMatchObject({ title: '旧', createdAt: 1 })
    expect(typeof docs[0].durationMs).toBe('number')
  })

  it.each([
    [
      'a share without its sound',
      () => {
        devices.getDisplayMedia.mockResolvedValue(stream(['video']))
        return 'system'
      },
      RECORD_TEXTS.noSystemAudio,
    ],
    [
      'a refused microphone',
      () => {
        devices.getUserMedia.mockRejectedValue(new Error('Permission denied'))
        return 'mic'
      },
      'Permission denied',
    ],
    [
      'no usable format',
      () => {
        FakeRecorder.supported = []
        return 'mic'
      },
      RECORD_TEXTS.noFormat,
    ],
  ])('%s stops the start with its message and leaves the phase', async (_n, arrange, message) => {
    const source = arrange()
    const error = vi.spyOn(ElMessage, 'error')
    const page = await mountPage()
    if (source === 'system') await page.wrapper.findAll('.el-radio-button')[1].find('input').setValue(true)
    await page.button('开始录音')!.trigger('click')
    await flushPromises()
    expect(error).toHaveBeenCalledWith(message)
    expect(page.button('停止')).toBeUndefined()
    FakeRecorder.supported = ['audio/webm;codecs=opus', 'audio/webm']
  })
})

describe('generating', () => {
  it('creates the audio meeting, binds the transcript, parses and opens it', async () => {
    svc
      .on('POST', '/meetings', (req) => ({ status: 200, body: { id: 8, ...(req.body as object) } }))
      .on('POST', '/meetings/8/parse', { status: 200, body: { task_count: 2 } })
    const success = vi.spyOn(ElMessage, 'success')
    const page = await mountPage()
    await record(page)
    await page.wrapper.find('textarea').setValue('  李娜周五前提交设计稿。改过 ')
    const picker = page.wrapper.findComponent({ name: 'ElDatePicker' })
    picker.vm.$emit('update:modelValue', '2024-03-05')
    await page.button('生成待办')!.trigger('click')
    await vi.waitFor(() => expect(page.router.currentRoute.value.path).toBe('/meetings/8'), { timeout: 20_000 })
    const created = svc.seen.find((r) => r.url === '/api/meetings')!.body
    expect(created).toMatchObject({
      title: '录音转写 03 月 05 日',
      meeting_date: '2024-03-05',
      source_kind: 'audio',
      raw_sha256: await hashFile(nextRecording),
      raw_chars: 13,
      segment_count: 0,
    })
    expect(svc.seen.at(-1)!.body).toEqual({ text: '李娜周五前提交设计稿。改过', base_date: '2024-03-05' })
    expect(success).toHaveBeenCalledWith('解析完成，生成 2 条待办')
    const [doc] = await db.docs.toArray()
    expect(doc).toMatchObject({ text: '李娜周五前提交设计稿。改过', serverMeetingId: 8 })
    expect(page.router.currentRoute.value.path).toBe('/meetings/8')
  })

  it('warns on a failed parse and still opens the meeting; keeps typed text as a text source', async () => {
    svc
      .on('POST', '/meetings', (req) => ({ status: 200, body: { id: 3, ...(req.body as object) } }))
      .on('POST', '/meetings/3/parse', { status: 500, body: { detail: '解析出错' } })
    const warning = vi.spyOn(ElMessage, 'warning')
    const page = await mountPage()
    await page.wrapper.find('textarea').setValue('直接粘贴的会议文字')
    await page.button('生成待办')!.trigger('click')
    await vi.waitFor(() => expect(page.router.currentRoute.value.path).toBe('/meetings/3'), { timeout: 20_000 })
    expect(warning).toHaveBeenCalledWith(RECORD_TEXTS.parseFailed)
    expect(page.router.currentRoute.value.path).toBe('/meetings/3')
    const [doc] = await db.docs.toArray()
    expect(doc).toMatchObject({ kind: 'text', text: '直接粘贴的会议文字', serverMeetingId: 3 })
  })

  it.each([
    ['a blank transcript', '   ', 'warning', RECORD_TEXTS.emptyTranscript],
    ['a refused creation', '会议文字', 'error', '标题不能为空'],
  ])('stops on %s without opening anything', async (_n, text, kind, message) => {
    svc.on('POST', '/meetings', { status: 422, body: { detail: '标题不能为空' } })
    const spy = vi.spyOn(ElMessage, kind as 'warning' | 'error')
    const page = await mountPage()
    await page.wrapper.find('textarea').setValue(text)
    await page.button('生成待办')!.trigger('click')
    await vi.waitFor(() => expect(spy).toHaveBeenCalledWith(message), { timeout: 20_000 })
    expect(page.button('生成待办')!.classes()).not.toContain('is-loading')
    expect(page.router.currentRoute.value.path).toBe('/')
    expect(await db.docs.count()).toBe(0)
  })
})
