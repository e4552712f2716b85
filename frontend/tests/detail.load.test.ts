import { flushPromises, mount } from '@vue/test-utils'
import { createPinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent } from 'vue'
import { db } from '@/storage/db'
import { NO_LOCAL_TEXT_WARNING, useMeetingDetail, type MeetingDetail } from '@/views/meeting/useMeetingDetail'
import { deferred, fakeService } from './support/fakeService'
import { removeOpfs } from './support/fakeOpfs'
import { meeting, task } from './support/records'

const ui = vi.hoisted(() => ({ message: { warning: vi.fn(), info: vi.fn(), success: vi.fn(), error: vi.fn() } }))
vi.mock('element-plus', async (orig) => ({ ...(await orig<object>()), ElMessage: ui.message }))

const SHA = 'c'.repeat(64)
const TEXT = '李娜：好的😀。张伟：收到，明天上线。'
let service: ReturnType<typeof fakeService>

function serve(kind: 'text' | 'audio') {
  service.on('GET', '/meetings/1', { status: 200, body: meeting(1, { raw_sha256: SHA, source_kind: kind }) })
  service.on('GET', '/meetings/1/segments', {
    status: 200,
    body: {
      items: [
        { id: 11, seq: 1, speaker: '李娜', start_ms: null, start_offset: 0, end_offset: 7 },
        { id: 12, seq: 2, speaker: '张伟', start_ms: null, start_offset: 7, end_offset: 40 },
      ],
    },
  })
  service.on('GET', '/meetings/1/tasks', { status: 200, body: { items: [task(1)] } })
  service.on('GET', '/meetings/1/evidence', { status: 200, body: { items: [] } })
}

async function open(raw: unknown = '1') {
  let detail!: MeetingDetail
  const Host = defineComponent({
    setup() {
      detail = useMeetingDetail()
      return () => null
    },
  })
  const wrapper = mount(Host, { global: { plugins: [createPinia()] } })
  await detail.load(raw)
  return { detail, wrapper }
}

beforeEach(async () => {
  for (const f of Object.values(ui.message)) f.mockReset()
  localStorage.setItem('quelo.auth.userId', '7')
  removeOpfs()
  await Promise.all([db.docs.clear(), db.audioBlobs.clear()])
  await db.audioBlobs.put({ sha256: SHA, blob: new Blob(['RIFF'], { type: 'audio/wav' }), createdAt: 1, ownerId: 7 })
  service = fakeService()
  vi.spyOn(URL, 'createObjectURL').mockReturnValue('blob:recording')
  vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => undefined)
})
afterEach(() => {
  service.restore()
  localStorage.clear()
})

const addDoc = (kind: 'text' | 'audio', ownerId = 7) =>
  db.docs.add({ sha256: SHA, title: 't', meetingDate: '', kind, text: TEXT, byteSize: 1, createdAt: 1, ownerId })

describe('loading the detail page', () => {
  it('cuts the segments from the local copy and plays the recording of an audio meeting', async () => {
    serve('audio')
    await addDoc('audio')
    const { detail, wrapper } = await open()
    expect(detail.hasLocalText.value).toBe(true)
    expect([...detail.segmentTexts.value]).toEqual([
      [11, '李娜：好的😀。'],
      [12, '张伟：收到，明天上线。'],
    ])
    expect(detail.audioUrl.value).toBe('blob:recording')
    wrapper.unmount()
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:recording')
  })

  it('never plays a recording for a text meeting with the same digest', async () => {
    serve('text')
    await addDoc('text')
    const { detail } = await open()
    expect([detail.hasLocalText.value, detail.audioUrl.value]).toEqual([true, ''])
  })

  it.each([
    ['no document here', null],
    ["another owner's document", 8],
  ])('with %s shows no texts, and a parse only warns', async (_, owner) => {
    serve('audio')
    if (owner) await addDoc('audio', owner)
    const { detail } = await open()
    expect([detail.hasLocalText.value, detail.segmentTexts.value.size, detail.audioUrl.value]).toEqual([false, 0, ''])
    expect(detail.store.tasks).toHaveLength(1)
    await detail.startParse()
    expect(ui.message.warning).toHaveBeenCalledWith(NO_LOCAL_TEXT_WARNING)
    expect(service.seen.some((r) => r.url.endsWith('/parse'))).toBe(false)
  })

  it('asks for meeting 0 when the route id is not a number, and shows the failure', async () => {
    const { detail } = await open('abc')
    expect(service.seen.map((r) => r.url)).toContain('/api/meetings/0')
    expect([detail.store.current, detail.store.error]).toEqual([null, '未找到'])
  })
})

describe('starting a parse', () => {
  it('counts the seconds, then refreshes segments, tasks and evidence', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] })
    serve('text')
    await addDoc('text')
    const { detail } = await open()
    const answer = deferred()
    service.on('POST', '/meetings/1/parse', () => answer.promise)
    service.on('GET', '/meetings/1/tasks', { status: 200, body: { items: [task(1), task(2)] } })
    const parsing = detail.startParse()
    await flushPromises()
    vi.advanceTimersByTime(3000)
    expect([detail.store.parsing, detail.store.parseSeconds]).toEqual([true, 3])
    answer.release({ status: 200, body: { task_count: 1 } })
    await parsing
    const parse = service.seen.find((r) => r.url.endsWith('/parse'))!
    expect(parse.body).toEqual({ text: TEXT, base_date: '2026-01-05' })
    expect(detail.store.tasks).toHaveLength(2)
    expect(service.seen.filter((r) => r.url === '/api/meetings/1/evidence')).toHaveLength(2)
    expect(ui.message.success).toHaveBeenCalledWith('提取完成，新增 1 条待办')
    vi.useRealTimers()
  })
})
