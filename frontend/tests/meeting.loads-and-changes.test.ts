import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ApiError } from '@/api/errors'
import { useMeetingStore } from '@/stores/meeting'
import { deferred, fakeService } from './support/fakeService'
import { meeting, segment, task } from './support/records'

let service: ReturnType<typeof fakeService>
const fail = (message = '服务内部错误', status = 500) => ({ status, body: { detail: message } })
const blank = { status: 500, body: { detail: '  ' } }

beforeEach(() => {
  setActivePinia(createPinia())
  service = fakeService()
})
afterEach(() => {
  service.restore()
  vi.useRealTimers()
})

function openMeeting(store: ReturnType<typeof useMeetingStore>, id = 1) {
  store.current = meeting(id)
  store.tasks = [task(1), task(2)]
  store.segments = [segment(1)]
}

describe('list load', () => {
  it('fills meetings and clears the busy flag', async () => {
    service.on('GET', '/meetings', { status: 200, body: { items: [meeting(2), meeting(1)] } })
    const store = useMeetingStore()
    store.error = 'old'
    const run = store.fetchMeetings()
    expect(store.loading).toBe(true)
    expect(store.error).toBe('')
    await run
    expect(store.meetings.map((m) => m.id)).toEqual([2, 1])
    expect(store.loading).toBe(false)
    expect(service.seen[0].url).toBe('/api/meetings?limit=200')
  })

  it.each([
    ['its message', fail('数据库忙'), '数据库忙'],
    ['a blank message', blank, '请求失败'],
  ])('a failure keeps the list and shows %s', async (_n, reply, text) => {
    service.on('GET', '/meetings', reply)
    const store = useMeetingStore()
    store.meetings = [meeting(9)]
    await expect(store.fetchMeetings()).resolves.toBeUndefined()
    expect(store.meetings.map((m) => m.id)).toEqual([9])
    expect(store.error).toBe(text)
    expect(store.loading).toBe(false)
  })
})

describe('detail load', () => {
  function detailRoutes(failing?: string) {
    service
      .on('GET', '/meetings/1', failing === 'meeting' ? fail('会议不存在', 404) : { status: 200, body: meeting(1) })
      .on(
        'GET',
        '/meetings/1/segments',
        failing === 'segments' ? fail() : { status: 200, body: { items: [segment(1), segment(2)] } },
      )
      .on(
        'GET',
        '/meetings/1/tasks',
        failing === 'tasks' ? fail('任务加载失败') : { status: 200, body: { items: [task(3)] } },
      )
  }

  it('applies all three answers together', async () => {
    detailRoutes()
    const store = useMeetingStore()
    store.evidenceByTask = { 3: [] }
    await store.fetchDetail(1)
    expect(store.current?.id).toBe(1)
    expect(store.segments.map((s) => s.id)).toEqual([1, 2])
    expect(store.tasks.map((t) => t.id)).toEqual([3])
    expect(store.evidenceByTask).toEqual({})
    expect(service.seen.map((r) => r.url).sort()).toEqual([
      '/api/meetings/1',
      '/api/meetings/1/segments',
      '/api/meetings/1/tasks?limit=200',
    ])
  })

  it.each(['meeting', 'segments', 'tasks'])('a failing %s request applies nothing', async (which) => {
    detailRoutes(which)
    const store = useMeetingStore()
    store.clearDetail()
    await expect(store.fetchDetail(1)).resolves.toBeUndefined()
    expect(store.current).toBeNull()
    expect(store.segments).toEqual([])
    expect(store.tasks).toEqual([])
    expect(store.error).not.toBe('')
    expect(store.loading).toBe(false)
  })

  it('reports the first failure to arrive', async () => {
    const slow = deferred()
    service
      .on('GET', '/meetings/1', () => slow.promise)
      .on('GET', '/meetings/1/segments', fail('分段失败'))
      .on('GET', '/meetings/1/tasks', { status: 200, body: { items: [] } })
    const store = useMeetingStore()
    const run = store.fetchDetail(1)
    await vi.waitFor(() => expect(store.error).toBe('分段失败'))
    slow.release(fail('会议失败'))
    await run
    expect(store.error).toBe('分段失败')
  })
})

describe('parse', () => {
  it('counts seconds while it runs, refreshes tasks and empties the evidence cache', async () => {
    vi.useFakeTimers()
    const answer = deferred()
    service
      .on('POST', '/meetings/1/parse', () => answer.promise)
      .on('GET', '/meetings/1/tasks', { status: 200, body: { items: [task(5), task(6)] } })
    const store = useMeetingStore()
    openMeeting(store)
    store.evidenceByTask = { 1: [] }
    const run = store.parseMeeting(1, '会议全文', '2026-01-05')
    expect(store.parsing).toBe(true)
    await vi.advanceTimersByTimeAsync(3000)
    expect(store.parseSeconds).toBe(3)
    answer.release({ status: 200, body: { task_count: 2 } })
    await expect(run).resolves.toBe(2)
    expect(store.parsing).toBe(false)
    expect(store.tasks.map((t) => t.id)).toEqual([5, 6])
    expect(store.evidenceByTask).toEqual({})
    await vi.advanceTimersByTimeAsync(5000)
    expect(store.parseSeconds).toBe(3)
    const call = service.seen.find((r) => r.method === 'POST')!
    expect(call.body).toEqual({ text: '会议全文', base_date: '2026-01-05' })
    expect(call.timeout).toBe(300_000)
  })

  it('a failed refresh after a good parse reaches the caller and keeps the count', async () => {
    vi.useFakeTimers()
    const answer = deferred()
    service.on('POST', '/meetings/1/parse', () => answer.promise).on('GET', '/meetings/1/tasks', fail('刷新失败'))
    const store = useMeetingStore()
    openMeeting(store)
    store.evidenceByTask = { 1: [] }
    const run = store.parseMeeting(1, 't', '2026-01-05')
    const settled = run.catch((e: unknown) => e)
    await vi.advanceTimersByTimeAsync(2000)
    answer.release({ status: 200, body: { task_count: 1 } })
    expect(await settled).toBeInstanceOf(ApiError)
    expect(store.error).toBe('刷新失败')
    expect(store.parsing).toBe(false)
    expect(store.parseSeconds).toBe(2)
    expect(store.evidenceByTask).toEqual({ 1: [] })
    await vi.advanceTimersByTimeAsync(3000)
    expect(store.parseSeconds).toBe(2)
  })
})

describe('single task changes', () => {
  const calls = [
    ['updateTask', 'PATCH', '/tasks/2'],
    ['confirmTask', 'POST', '/tasks/2/confirm'],
    ['rejectTask', 'POST', '/tasks/2/reject'],
  ] as const

  it.each(calls)('%s puts the answer in place of the task', async (op, method, path) => {
    service.on(method, path, { status: 200, body: task(2, { status: 'confirmed', title: '新标题' }) })
    const store = useMeetingStore()
    openMeeting(store)
    const before = store.tasks
    const got = op === 'updateTask' ? await store.updateTask(2, { title: '新标题' }) : await store[op](2)
    expect(got.title).toBe('新标题')
    expect(store.tasks).not.toBe(before)
    expect(store.tasks.map((t) => [t.id, t.title])).toEqual([
      [1, '待办1'],
      [2, '新标题'],
    ])
  })

  it('never adds a task it does not hold', async () => {
    service.on('POST', '/tasks/99/confirm', { status: 200, body: task(99) })
    const store = useMeetingStore()
    openMeeting(store)
    expect((await store.confirmTask(99)).id).toBe(99)
    expect(store.tasks.map((t) => t.id)).toEqual([1, 2])
  })

  it.each(calls)('%s failing sets the error, keeps the tasks and rethrows', async (op, method, path) => {
    service.on(method, path, blank)
    const store = useMeetingStore()
    openMeeting(store)
    const before = store.tasks
    const run = op === 'updateTask' ? store.updateTask(2, { status: 'done' }) : store[op](2)
    await expect(run).rejects.toBeInstanceOf(ApiError)
    expect(store.error).toBe('请求失败')
    expect(store.tasks).toBe(before)
  })
})

describe('merge', () => {
  it('does nothing while no meeting is open', async () => {
    const store = useMeetingStore()
    await store.mergeTask(1, 2)
    expect(service.seen).toEqual([])
    expect(store.error).toBe('')
  })

  it('merges, reloads the tasks and empties the evidence cache', async () => {
    service
      .on('POST', '/tasks/1/merge', { status: 200, body: {} })
      .on('GET', '/meetings/4/tasks', { status: 200, body: { items: [task(2)] } })
    const store = useMeetingStore()
    openMeeting(store, 4)
    store.evidenceByTask = { 1: [], 2: [] }
    await store.mergeTask(1, 2)
    expect(service.seen[0].body).toEqual({ target_task_id: 2 })
    expect(store.tasks.map((t) => t.id)).toEqual([2])
    expect(store.evidenceByTask).toEqual({})
  })

  it('a failure sets the error and rethrows', async () => {
    service.on('POST', '/tasks/1/merge', fail('不能合并', 422))
    const store = useMeetingStore()
    openMeeting(store)
    await expect(store.mergeTask(1, 2)).rejects.toThrow('不能合并')
    expect(store.error).toBe('不能合并')
  })
})

describe('evidence cache', () => {
  const span = { task_id: 1, segment_id: 1, start_offset: 0, end_offset: 3 }

  it('asks once per task, empty lists included, until a parse or merge', async () => {
    service
      .on('GET', '/tasks/1/evidence', { status: 200, body: { items: [span] } })
      .on('GET', '/tasks/2/evidence', { status: 200, body: { items: [] } })
      .on('POST', '/tasks/1/merge', { status: 200 })
      .on('GET', '/meetings/1/tasks', { status: 200, body: { items: [task(1)] } })
    const store = useMeetingStore()
    openMeeting(store)
    expect(await store.fetchEvidence(1)).toEqual([span])
    expect(await store.fetchEvidence(1)).toEqual([span])
    expect(await store.fetchEvidence(2)).toEqual([])
    expect(await store.fetchEvidence(2)).toEqual([])
    expect(service.seen.filter((r) => r.url.endsWith('/evidence'))).toHaveLength(2)
    await store.mergeTask(1, 2)
    await store.fetchEvidence(1)
    expect(service.seen.filter((r) => r.url === '/api/tasks/1/evidence')).toHaveLength(2)
  })

  it('a failure caches nothing and leaves the error alone', async () => {
    service.on('GET', '/tasks/1/evidence', fail('证据失败'))
    const store = useMeetingStore()
    openMeeting(store)
    await expect(store.fetchEvidence(1)).rejects.toThrow('证据失败')
    expect(store.evidenceByTask).toEqual({})
    expect(store.error).toBe('')
  })

  it('survives task updates', async () => {
    service.on('POST', '/tasks/1/confirm', { status: 200, body: task(1, { status: 'confirmed' }) })
    const store = useMeetingStore()
    openMeeting(store)
    store.evidenceByTask = { 1: [span] }
    await store.confirmTask(1)
    expect(store.evidenceByTask).toEqual({ 1: [span] })
  })
})

describe('clearDetail', () => {
  it('empties the detail side, stops the ticker and leaves the list alone', async () => {
    vi.useFakeTimers()
    service.on('POST', '/meetings/1/parse', () => new Promise(() => undefined))
    const store = useMeetingStore()
    openMeeting(store)
    store.meetings = [meeting(1)]
    store.loading = true
    void store.parseMeeting(1, 't', '2026-01-05')
    await vi.advanceTimersByTimeAsync(2000)
    store.clearDetail()
    await vi.advanceTimersByTimeAsync(3000)
    expect(store.parseSeconds).toBe(0)
    expect(store.parsing).toBe(false)
    expect(store.current).toBeNull()
    expect([store.segments, store.tasks, store.evidenceByTask, store.error]).toEqual([[], [], {}, ''])
    expect(store.meetings).toHaveLength(1)
    expect(store.loading).toBe(true)
  })
})
