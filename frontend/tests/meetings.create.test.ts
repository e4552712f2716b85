import { createHash } from 'node:crypto'
import { flushPromises } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { db } from '@/storage/db'
import { readAudio } from '@/storage/opfs'
import { MAX_AUDIO_BYTES, TEXTS } from '@/views/meetings/meetingRules'
import { useNewMeetingDialog } from '@/views/meetings/useNewMeetingDialog'
import { deferred, fakeService } from './support/fakeService'
import { installFakeOpfs, removeOpfs } from './support/fakeOpfs'
import { meeting } from './support/records'

const ui = vi.hoisted(() => ({ message: { warning: vi.fn(), info: vi.fn(), success: vi.fn(), error: vi.fn() } }))
vi.mock('element-plus', async (orig) => ({ ...(await orig<object>()), ElMessage: ui.message }))
const asr = vi.hoisted(() => ({ transcribe: vi.fn() }))
vi.mock('@/asr/transcribe', async (orig) => ({ ...(await orig<object>()), transcribe: asr.transcribe }))

const sha = (b: string | Buffer) => createHash('sha256').update(b).digest('hex')
const MINUTES = '张伟：登录页改版我来负责，周五前提交设计稿。李娜：好的🙂'
let service: ReturnType<typeof fakeService>
let nextId = 0

function start() {
  const created = vi.fn()
  const d = useNewMeetingDialog({ created })
  d.openDialog()
  return { d, created }
}

beforeEach(async () => {
  for (const f of [...Object.values(ui.message), asr.transcribe]) f.mockReset()
  localStorage.clear()
  localStorage.setItem('quelo.auth.userId', '7')
  localStorage.setItem('quelo.asr.config', JSON.stringify({ apiKey: 'k', baseUrl: 'http://asr/v1', model: 'm' }))
  await Promise.all([db.docs.clear(), db.audioBlobs.clear()])
  installFakeOpfs()
  service = fakeService()
  service.on('POST', '/meetings', (req) => ({ status: 201, body: meeting(++nextId, req.body as object) }))
  service.on('POST', `/meetings/${nextId + 1}/parse`, { status: 200, body: { task_count: 3 } })
})
afterEach(() => {
  service.restore()
  removeOpfs()
})

const creates = () => service.seen.filter((r) => r.method === 'POST' && r.url === '/api/meetings')

describe('creating from pasted text', () => {
  it('digests the trimmed text, keeps it on this device, creates, parses and opens the meeting', async () => {
    const { d, created } = start()
    d.form.title = '  周会 '
    d.form.meetingDate = '2026-12-18'
    d.form.text = `\n ${MINUTES} \n`
    const id = nextId + 1
    service.on('POST', `/meetings/${id}/parse`, { status: 200, body: { task_count: 3 } })
    await d.create()

    expect(creates()[0].body).toEqual({
      title: '周会',
      meeting_date: '2026-12-18',
      source_kind: 'text',
      raw_sha256: sha(MINUTES),
      raw_chars: Array.from(MINUTES).length,
      segment_count: 1,
    })
    const parse = service.seen.find((r) => r.url === `/api/meetings/${id}/parse`)!
    expect(parse.body).toEqual({ text: MINUTES, base_date: '2026-12-18' })
    const docs = await db.docs.toArray()
    expect(docs).toMatchObject([
      {
        sha256: sha(MINUTES),
        title: '周会',
        kind: 'text',
        text: MINUTES,
        byteSize: Buffer.byteLength(MINUTES),
        serverMeetingId: id,
        ownerId: 7,
      },
    ])
    expect(ui.message.success).toHaveBeenCalledWith('已创建，提取出 3 条待办')
    expect(created).toHaveBeenCalledWith(id)
    expect([d.open.value, d.creating.value]).toEqual([false, false])
  })

  it('a second meeting from the same text updates the one record to point at it', async () => {
    for (let i = 0; i < 2; i++) {
      const { d } = start()
      d.form.title = `周会${i}`
      d.form.text = MINUTES
      d.form.parseAfter = false
      await d.create()
    }
    const docs = await db.docs.toArray()
    expect(docs.map((r) => [r.title, r.serverMeetingId])).toEqual([['周会0', nextId]])
    expect(ui.message.success).toHaveBeenLastCalledWith('已创建')
  })

  it('a failed parse still opens the new meeting with a warning', async () => {
    const { d, created } = start()
    d.form.title = '周会'
    d.form.text = MINUTES
    service.on('POST', `/meetings/${nextId + 1}/parse`, { status: 500, body: { detail: '服务内部错误' } })
    await d.create()
    expect(ui.message.warning).toHaveBeenCalledWith(TEXTS.parseFailed)
    expect(created).toHaveBeenCalledWith(nextId)
  })

  it.each([
    ['a refusal', { status: 422, body: { detail: { code: 'validation_error', message: '标题太长' } } }, '标题太长'],
    ['a refusal without text', { status: 500, body: { detail: '  ' } }, TEXTS.createFailed],
  ])('%s of the create call leaves no record and keeps the dialog', async (_, reply, message) => {
    service.on('POST', '/meetings', reply)
    await db.docs.add({
      sha256: sha(MINUTES),
      title: '旧的',
      meetingDate: '',
      kind: 'text',
      text: MINUTES,
      byteSize: 1,
      createdAt: 1,
      serverMeetingId: 3,
      ownerId: 7,
    })
    await db.docs.add({
      sha256: sha('other'),
      title: '别的',
      meetingDate: '',
      kind: 'text',
      byteSize: 1,
      createdAt: 1,
      ownerId: 7,
    })
    const { d, created } = start()
    d.form.title = '周会'
    d.form.text = MINUTES
    await d.create()
    expect(ui.message.error).toHaveBeenCalledWith(message)
    expect((await db.docs.toArray()).map((r) => [r.title, r.serverMeetingId])).toEqual([
      ['旧的', 3],
      ['别的', undefined],
    ])
    d.form.text = 'x'.repeat(25)
    await d.create()
    expect(await db.docs.count()).toBe(2)
    expect([d.open.value, d.creating.value, d.form.title, created.mock.calls.length]).toEqual([true, false, '周会', 0])
  })

  it.each([
    ['no title', { title: '  ', text: MINUTES }, 'warning', TEXTS.noTitle],
    ['19 characters', { title: 't', text: `  ${'字'.repeat(19)}  ` }, 'warning', TEXTS.tooShort],
    ['an emoji counts two units', { title: 't', text: `${'字'.repeat(18)}🙂` }, null, null],
    ['over the service limit', { title: 't', text: '字'.repeat(2_800_000) }, 'warning', TEXTS.tooLong],
    ['nobody signed in', { title: 't', text: MINUTES, owner: false }, 'error', TEXTS.noOwner],
  ] as const)('refuses %s before anything is stored', async (_, input, kind, message) => {
    const { d } = start()
    if ('owner' in input) localStorage.removeItem('quelo.auth.userId')
    Object.assign(d.form, { title: input.title, text: input.text, parseAfter: false })
    await d.create()
    if (kind) {
      expect(ui.message[kind]).toHaveBeenCalledWith(message)
      expect([creates().length, await db.docs.count()]).toEqual([0, 0])
    } else expect(creates()).toHaveLength(1)
  })
})

describe('importing an audio file', () => {
  const wav = (size = 44, name = 'talk.wav') => new File([new Uint8Array(size)], name, { type: 'audio/wav' })

  it('transcribes, keeps the recording and creates an audio meeting under the file digest', async () => {
    asr.transcribe.mockImplementation(async (_f, _c, progress) => {
      progress(40)
      return { text: MINUTES, chars: 27 }
    })
    const { d } = start()
    const file = wav()
    d.chooseFile([file])
    await flushPromises()
    expect([d.form.text, d.transcribed.value, d.progress.value]).toEqual([MINUTES, true, 40])
    expect(ui.message.success).toHaveBeenCalledWith('已转成 27 个字，可以检查后创建')
    d.form.title = '录音会'
    d.form.parseAfter = false
    await d.create()
    const digest = sha(Buffer.alloc(44))
    expect(creates()[0].body).toMatchObject({
      source_kind: 'audio',
      raw_sha256: digest,
      raw_chars: Array.from(MINUTES).length,
    })
    expect(await db.docs.toArray()).toMatchObject([{ sha256: digest, kind: 'audio', text: MINUTES, byteSize: 44 }])
    expect((await readAudio(digest, 7))?.size).toBe(44)
  })

  it.each([
    ['exactly 24 MiB', MAX_AUDIO_BYTES, 'audio/wav', null],
    ['one byte more', MAX_AUDIO_BYTES + 1, 'audio/wav', TEXTS.audioTooLarge],
    ['0 bytes', 0, 'audio/wav', TEXTS.audioEmpty],
    ['not audio', 10, 'application/pdf', TEXTS.notAudio],
  ])('%s', async (_, size, type, refusal) => {
    asr.transcribe.mockResolvedValue({ text: MINUTES, chars: 27 })
    const { d } = start()
    // a sparse stand-in: only size, name and type are looked at before the upload
    d.chooseFile([{ size, name: 'a.wav', type } as File])
    await flushPromises()
    if (refusal) {
      expect(ui.message.warning).toHaveBeenCalledWith(refusal)
      expect([d.audio.value, asr.transcribe.mock.calls.length]).toEqual([null, 0])
    } else expect(asr.transcribe).toHaveBeenCalledTimes(1)
  })

  it('drops a transcription that finishes after the dialog was closed, also when it is opened again', async () => {
    const answer = deferred<{ text: string; chars: number }>()
    asr.transcribe.mockReturnValue(answer.promise)
    const { d } = start()
    d.chooseFile([wav()])
    expect(d.transcribing.value).toBe(true)
    d.closed()
    d.openDialog()
    answer.release({ text: MINUTES, chars: 27 })
    await flushPromises()
    expect([d.form.text, d.transcribed.value, d.transcribing.value]).toEqual(['', false, false])
    expect(ui.message.success).not.toHaveBeenCalled()
  })

  it('a failed transcription offers a retry, and creating then takes the text path', async () => {
    asr.transcribe.mockRejectedValueOnce(new Error('Key 无效或没有权限，请检查后重填'))
    const { d } = start()
    d.chooseFile([wav()])
    await flushPromises()
    expect(d.importError.value).toBe('Key 无效或没有权限，请检查后重填')
    expect(ui.message.error).toHaveBeenCalledWith('Key 无效或没有权限，请检查后重填')
    Object.assign(d.form, { title: '手打的', text: MINUTES, parseAfter: false })
    await d.create()
    expect(creates()[0].body).toMatchObject({ source_kind: 'text', raw_sha256: sha(MINUTES) })
    expect(await db.audioBlobs.count()).toBe(0)
  })

  it('without a configured service warns instead of uploading', async () => {
    localStorage.removeItem('quelo.asr.config')
    const { d } = start()
    d.chooseFile([wav()])
    await flushPromises()
    expect(ui.message.warning).toHaveBeenCalledWith(TEXTS.notConfigured)
    expect(asr.transcribe).not.toHaveBeenCalled()
  })
})
