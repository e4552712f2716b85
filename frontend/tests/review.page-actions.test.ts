import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { effectScope, ref } from 'vue'
import type { Evidence } from '@/api/types'
import { useMeetingStore } from '@/stores/meeting'
import { mergePair, SAVED_FLASH_MS, useTaskReview } from '@/views/review/useTaskReview'
import { fakeService } from './support/fakeService'
import { meeting, segment, task } from './support/records'

const ui = vi.hoisted(() => ({ message: { warning: vi.fn(), info: vi.fn(), success: vi.fn(), error: vi.fn() } }))
vi.mock('element-plus', async (orig) => ({ ...(await orig<object>()), ElMessage: ui.message }))
const files = vi.hoisted(() => ({ downloadFile: vi.fn() }))
vi.mock('@/app/download', () => files)

let service: ReturnType<typeof fakeService>
const scope = effectScope()
beforeEach(() => {
  setActivePinia(createPinia())
  service = fakeService()
  for (const f of [...Object.values(ui.message), files.downloadFile]) f.mockReset()
})
afterEach(() => {
  service.restore()
  vi.useRealTimers()
})

function page(tasks = [task(1), task(2, { status: 'confirmed' }), task(3)], text = '李娜写周报，王强修复bug') {
  const store = useMeetingStore()
  store.current = meeting(5, { title: '周会' })
  store.segments = [segment(1)]
  store.tasks = tasks
  const meetingEvidence = ref<Evidence[]>([{ task_id: 1, segment_id: 1, start_offset: 0, end_offset: 5 }])
  const loadEvidence = vi.fn(async () => {})
  const review = scope.run(() => useTaskReview({ store, meetingEvidence, localText: () => text, loadEvidence }))!
  const tick = (...ids: number[]) => ids.forEach((id) => review.toggleSelect(task(id)))
  return { store, review, tick, loadEvidence }
}
const confirmed = (id: number) => ({ status: 200, body: task(id, { status: 'confirmed' }) })

describe('single actions', () => {
  it.each([
    ['confirm', 'confirm', '已确认'],
    ['reject', 'reject', '已忽略'],
  ] as const)('%s replaces the task and says so', async (action, path, text) => {
    const { store, review } = page()
    service.on('POST', `/tasks/1/${path}`, { status: 200, body: task(1, { status: 'x' }) })
    await review[action](task(1))
    expect(store.tasks.map((t) => t.status)).toEqual(['x', 'confirmed', 'pending'])
    expect(ui.message.success).toHaveBeenCalledWith(text)
  })

  it('a failed confirm shows the message, keeps the task and sets the store error', async () => {
    const { store, review } = page()
    service.on('POST', '/tasks/1/confirm', { status: 500, body: { detail: ' ' } })
    await review.confirm(task(1))
    expect(ui.message.error).toHaveBeenCalledWith('操作失败')
    expect(store.tasks[0].status).toBe('pending')
    expect(store.error).toBe('请求失败')
  })

  it('a save flashes its task for two seconds, the next save restarts the flash', async () => {
    vi.useFakeTimers()
    const { review } = page()
    service
      .on('PATCH', '/tasks/1', { status: 200, body: task(1) })
      .on('PATCH', '/tasks/3', { status: 200, body: task(3) })
    const change = { title: 'a', assignee_name: null, due_date: null, priority: 'low', status: 'pending' } as const
    await review.save(task(1), change)
    expect(review.flashedTaskId.value).toBe(1)
    vi.advanceTimersByTime(SAVED_FLASH_MS - 500)
    await review.save(task(3), change)
    vi.advanceTimersByTime(SAVED_FLASH_MS - 1)
    expect(review.flashedTaskId.value).toBe(3)
    vi.advanceTimersByTime(1)
    expect(review.flashedTaskId.value).toBe(null)
    expect(service.seen[0].body).toEqual(change)
  })

  it('a failed save gives no flash', async () => {
    const { review } = page()
    service.on('PATCH', '/tasks/1', {
      status: 422,
      body: { detail: { code: 'validation_error', message: '标题太长' } },
    })
    await review.save(task(1), { title: 'a', assignee_name: null, due_date: null, priority: 'low', status: 'done' })
    expect(review.flashedTaskId.value).toBe(null)
    expect(ui.message.error).toHaveBeenCalledWith('标题太长')
  })

  it('an undone task replaces its namesake and is never added', () => {
    const { store, review } = page()
    review.undoed(task(2, { title: '撤回' }))
    review.undoed(task(99))
    expect(store.tasks.map((t) => t.title)).toEqual(['待办1', '撤回', '待办3'])
  })
})

describe('bulk confirm', () => {
  it('confirms only the ticked pending tasks, hidden ones too, and clears the selection', async () => {
    const { review, tick } = page()
    service.on('POST', '/tasks/1/confirm', confirmed(1))
    tick(1, 2)
    await review.bulkConfirm()
    expect(service.seen.map((r) => r.url)).toEqual(['/api/tasks/1/confirm'])
    expect(ui.message.success).toHaveBeenCalledWith('已确认 1 条')
    expect(review.selectedCount.value).toBe(0)
    expect(review.bulkBusy.value).toBe(false)
  })

  it('stops at the first failure, keeps the selection and what was confirmed before', async () => {
    const { store, review, tick } = page([task(1), task(2), task(3)])
    service
      .on('POST', '/tasks/1/confirm', confirmed(1))
      .on('POST', '/tasks/2/confirm', { status: 500, body: { detail: '服务忙' } })
      .on('POST', '/tasks/3/confirm', confirmed(3))
    tick(3, 1, 2)
    await review.bulkConfirm()
    expect(service.seen.map((r) => r.url)).toEqual(['/api/tasks/1/confirm', '/api/tasks/2/confirm'])
    expect(store.tasks.map((t) => t.status)).toEqual(['confirmed', 'pending', 'pending'])
    expect(ui.message.error).toHaveBeenCalledWith('服务忙')
    expect([...review.selectedIds.value].sort()).toEqual([1, 2, 3])
    expect(review.bulkBusy.value).toBe(false)
  })

  it('with nothing pending only informs', async () => {
    const { review, tick } = page()
    tick(2)
    await review.bulkConfirm()
    expect(ui.message.info).toHaveBeenCalledWith('没有待确认的待办')
    expect(service.seen).toEqual([])
  })
})

describe('merge', () => {
  it.each([
    [
      [42, 7],
      [7, 42],
    ],
    [
      [7, 42],
      [7, 42],
    ],
    [
      [3, 10],
      [3, 10],
    ],
    [[1], null],
    [[1, 2, 3], null],
  ])('ticked %j merge as %j', (ids, pair) => {
    expect(mergePair(ids)).toEqual(pair)
  })

  it('merges the smaller id into the larger, reloads tasks and evidence', async () => {
    const { store, review, tick, loadEvidence } = page([task(42), task(7)])
    service
      .on('POST', '/tasks/7/merge', { status: 204 })
      .on('GET', '/meetings/5/tasks', { status: 200, body: { items: [task(7)] } })
    tick(42, 7)
    await review.merge()
    expect(service.seen[0]).toMatchObject({ url: '/api/tasks/7/merge', body: { target_task_id: 42 } })
    expect(store.tasks.map((t) => t.id)).toEqual([7])
    expect(loadEvidence).toHaveBeenCalledOnce()
    expect(review.selectedCount.value).toBe(0)
    expect(ui.message.success).toHaveBeenCalledWith('已合并所选待办')
  })

  it('a refused merge (tasks of two meetings) keeps the selection', async () => {
    const { review, tick, loadEvidence } = page([task(1), task(2)])
    service.on('POST', '/tasks/1/merge', {
      status: 422,
      body: { detail: { code: 'validation_error', message: '只能合并同一会议的待办' } },
    })
    tick(1, 2)
    await review.merge()
    expect(ui.message.error).toHaveBeenCalledWith('只能合并同一会议的待办')
    expect(review.selectedCount.value).toBe(2)
    expect(loadEvidence).not.toHaveBeenCalled()
    expect(review.bulkBusy.value).toBe(false)
  })
})

describe('exports', () => {
  it('write the ticked tasks in store order under the meeting title', () => {
    const { review, tick } = page([task(1, { due_date: '2026-01-09' }), task(2), task(3, { due_date: '2026-01-10' })])
    tick(3, 1, 99)
    review.exportCsv()
    const [csvName, csv, csvType] = files.downloadFile.mock.calls[0]
    expect([csvName, csvType]).toEqual(['周会-任务.csv', 'text/csv;charset=utf-8'])
    expect(csv.split('\r\n').slice(1)).toEqual([
      '待办1,,2026-01-09,medium,pending,李娜写周报',
      '待办3,,2026-01-10,medium,pending,',
    ])
    expect(ui.message.success).toHaveBeenLastCalledWith('已导出 2 条')
    review.exportIcal()
    expect(files.downloadFile.mock.calls[1][0]).toBe('周会.ics')
    expect(files.downloadFile.mock.calls[1][1].match(/UID:\S+/g)).toEqual([
      'UID:task-1@tarnwick',
      'UID:task-3@tarnwick',
    ])
    expect(ui.message.success).toHaveBeenLastCalledWith('已导出 2 条')
  })

  it('report skipped tasks', () => {
    const { review, tick } = page([task(1, { due_date: '2026-01-09' }), task(2)])
    tick(1, 2)
    review.exportIcal()
    expect(ui.message.success).toHaveBeenCalledWith('已导出 1 条，1 条没有截止日期已跳过')
  })

  it('without local text leave the evidence column empty', () => {
    const { review, tick } = page(undefined, '')
    tick(1)
    review.exportCsv()
    expect(files.downloadFile.mock.calls[0][1].split('\r\n')[1]).toBe('待办1,,,medium,pending,')
  })

  it('without a selection only inform', () => {
    const { review, tick } = page()
    tick(99)
    review.exportCsv()
    review.exportIcal()
    expect(ui.message.info.mock.calls).toEqual([['请先选择待办'], ['请先选择待办']])
    expect(files.downloadFile).not.toHaveBeenCalled()
  })
})
