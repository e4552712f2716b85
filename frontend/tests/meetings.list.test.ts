import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { LOCAL_MARKS_KEY, startEarly } from '@/api/early'
import { db } from '@/storage/db'
import { filterMeetings, useMeetingList } from '@/views/meetings/useMeetingList'
import { fakeService } from './support/fakeService'
import { meeting } from './support/records'

const ui = vi.hoisted(() => ({
  message: { warning: vi.fn(), info: vi.fn(), success: vi.fn(), error: vi.fn() },
  confirm: vi.fn(),
}))
vi.mock('element-plus', async (orig) => ({
  ...(await orig<object>()),
  ElMessage: ui.message,
  ElMessageBox: { confirm: ui.confirm },
}))

const A = 'a'.repeat(64)
const B = 'b'.repeat(64)
let service: ReturnType<typeof fakeService>

beforeEach(async () => {
  for (const f of [...Object.values(ui.message), ui.confirm]) f.mockReset()
  setActivePinia(createPinia())
  localStorage.setItem('quelo.auth.userId', '7')
  await db.docs.clear()
  await db.docs.bulkAdd([
    { sha256: A, title: '本机', meetingDate: '', kind: 'text', text: 'x', byteSize: 1, createdAt: 1, ownerId: 7 },
    { sha256: B, title: '别人', meetingDate: '', kind: 'text', text: 'x', byteSize: 1, createdAt: 1, ownerId: 8 },
  ])
  service = fakeService()
  service.on('GET', '/meetings', {
    status: 200,
    body: { items: [meeting(3, { raw_sha256: A }), meeting(2, { raw_sha256: B }), meeting(1, { raw_sha256: A })] },
  })
})
afterEach(() => {
  service.restore()
  localStorage.clear()
})

describe('search', () => {
  const list = [meeting(1, { title: 'Weekly Sync' }), meeting(2, { title: '产品周会' })]
  it.each([
    ['', [1, 2]],
    ['   ', [1, 2]],
    ['  WEEKLY ', [1]],
    ['周', [2]],
    ['sync 周', []],
  ])('%j shows %j in the service order', (q, want) => {
    expect(filterMeetings(list, q).map((m) => m.id)).toEqual(want)
  })
})

describe('local-source marks', () => {
  it("marks the owner's sources with one look-up for the whole list and counts the others", async () => {
    const transaction = vi.spyOn(db, 'transaction')
    const list = useMeetingList()
    list.store.meetings = [meeting(9, { raw_sha256: A }), meeting(8)]
    expect([list.localDone.value, list.notHere.value]).toEqual([false, 2])
    await list.refresh()
    expect(transaction).toHaveBeenCalledTimes(1)
    expect([...list.local.value.keys()]).toEqual([A])
    expect([list.localDone.value, list.notHere.value]).toEqual([true, 1])
  })

  it.each([
    ['for these rows and owner is taken', [A, B], 7, [B]],
    ['for other rows is looked up anew', [A], 7, [A]],
    ['for another owner is looked up anew', [A, B], 8, [A]],
  ])('a look-up started with the first read %s', async (_what, digests, owner, want) => {
    localStorage.setItem('quelo.auth.token', 'tok')
    // marks that the database would not give, to tell which look-up the page used
    startEarly(LOCAL_MARKS_KEY, () => Promise.resolve({ owner, digests, here: new Set([B]) }))
    const list = useMeetingList()
    list.store.meetings = [meeting(9, { raw_sha256: A }), meeting(8, { raw_sha256: B })]
    service.on('GET', '/meetings', { status: 200, body: { items: list.store.meetings } })
    await list.refresh()
    expect([...list.local.value]).toEqual(want)
  })

  it('with nobody signed in every meeting counts as not here', async () => {
    localStorage.removeItem('quelo.auth.userId')
    const list = useMeetingList()
    await list.refresh()
    expect(list.notHere.value).toBe(3)
  })

  it('a failing look-up empties the marks and says so once', async () => {
    const list = useMeetingList()
    vi.spyOn(db.docs, 'where').mockImplementation(() => {
      throw new Error('')
    })
    await list.refresh()
    expect([list.local.value.size, list.localDone.value]).toEqual([0, true])
    expect(ui.message.error).toHaveBeenCalledTimes(1)
    expect(ui.message.error).toHaveBeenCalledWith('读取本机原文状态失败')
  })
})

describe('deleting', () => {
  it.each([
    ['cancelled', 'cancel', null, 0],
    ['confirmed', 'ok', { status: 204 }, 1],
    ['refused', 'ok', { status: 404, body: { detail: { code: 'not_found', message: '会议不存在' } } }, 1],
  ] as const)('%s', async (_, answer, reply, deletes) => {
    ui.confirm.mockImplementation(() => (answer === 'ok' ? Promise.resolve() : Promise.reject('cancel')))
    if (reply) service.on('DELETE', '/meetings/2', reply)
    const list = useMeetingList()
    await list.refresh()
    await list.remove(list.store.meetings[1])
    expect(ui.confirm.mock.calls[0].slice(0, 2)).toEqual([
      '删除会议「会议2」？该操作会同时删除服务端的分段和任务。',
      '确认删除',
    ])
    expect(service.seen.filter((r) => r.method === 'DELETE')).toHaveLength(deletes)
    if (reply?.status === 204) expect(ui.message.success).toHaveBeenCalledWith('已删除')
    if (reply?.status === 404) expect(ui.message.error).toHaveBeenCalledWith('会议不存在')
    expect(await db.docs.count()).toBe(2)
  })
})
