import { tasksApi as api } from './support/tasksApi'
import { flushPromises } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { buildQuery, taskQueryParams } from '@/api/query'
import { ApiError } from '@/api/errors'
import { taskQueryOf, type TaskFilters } from '@/views/tasks/taskMeta'
import { mountTaskList, task } from './support/taskListPage'

// The clock of the test config: timers, their cancellation and Date; the database's scheduling stays real.
const useFakeClock = () => vi.useFakeTimers()

let page: Awaited<ReturnType<typeof mountTaskList>> | null = null
const open = async () => (page = await mountTaskList())
const selects = () => page!.wrapper.findAllComponents({ name: 'ElSelect' })
async function choose(index: number, value: unknown) {
  selects()[index].vm.$emit('update:modelValue', value)
  await flushPromises()
}

beforeEach(() => {
  for (const f of Object.values(api)) f.mockReset()
  api.queryTasks.mockResolvedValue({ items: [], total: 0 })
})
afterEach(() => {
  page?.wrapper.unmount()
  page = null
  vi.useRealTimers()
})

describe('task query of the filters', () => {
  const none: TaskFilters = { search: '', statuses: [], source: 'all', priority: 'all' }
  it.each<[Partial<TaskFilters>, string]>([
    [{}, ''],
    [{ statuses: ['pending', 'done'] }, 'status=pending&status=done'],
    [{ statuses: ['done', 'pending'] }, 'status=done&status=pending'],
    [{ statuses: ['pending', 'done'], search: ' a b ' }, 'status=pending&status=done&q=a+b'],
    [{ search: '   ' }, ''],
    [{ source: 'manual', priority: 'high', search: '周报' }, 'priority=high&q=%E5%91%A8%E6%8A%A5&source=manual'],
    [{ source: 'meeting' }, 'source=meeting'],
  ])('%j goes out as %j', (f, qs) => {
    expect(buildQuery(taskQueryParams(taskQueryOf({ ...none, ...f })))).toBe(qs)
  })
})

describe('loading the task list', () => {
  it('loads once on entry with no filter, and at once on each filter change', async () => {
    await open()
    expect(api.queryTasks.mock.calls).toEqual([[{}]])
    await choose(1, ['pending'])
    await choose(1, ['pending', 'done'])
    await choose(0, 'manual')
    await choose(2, 'low')
    expect(api.queryTasks.mock.calls.slice(1)).toEqual([
      [{ status: ['pending'] }],
      [{ status: ['pending', 'done'] }],
      [{ status: ['pending', 'done'], source: 'manual' }],
      [{ status: ['pending', 'done'], source: 'manual', priority: 'low' }],
    ])
  })

  it('searches once, 300 ms after the last keystroke', async () => {
    useFakeClock()
    await open()
    const input = page!.wrapper.find('input[placeholder="搜索待办标题"]')
    for (const text of ['会', '会议', '会议纪']) {
      await input.setValue(text)
      await vi.advanceTimersByTimeAsync(200)
    }
    expect(api.queryTasks).toHaveBeenCalledTimes(1)
    await vi.advanceTimersByTimeAsync(100)
    expect(api.queryTasks).toHaveBeenCalledTimes(2)
    expect(api.queryTasks).toHaveBeenLastCalledWith({ q: '会议纪' })
  })

  it.each([
    ['   ', '还没有待办，点右上角新建一条'],
    ['x', '没有匹配的待办'],
  ])('an empty answer for the search %j reads %s', async (search, text) => {
    useFakeClock()
    await open()
    await page!.wrapper.find('input[placeholder="搜索待办标题"]').setValue(search)
    await vi.advanceTimersByTimeAsync(300)
    expect(api.queryTasks).toHaveBeenLastCalledWith(search.trim() ? { q: search } : {})
    expect(page!.wrapper.find('.el-empty').text()).toContain(text)
  })

  it('a chosen status alone makes the empty list read "no match"', async () => {
    await open()
    await choose(1, ['rejected'])
    expect(page!.wrapper.find('.el-empty').text()).toContain('没有匹配的待办')
  })

  it('shows a failed load in the error panel and loads again on "重试"', async () => {
    api.queryTasks.mockRejectedValueOnce(new ApiError(500, 'error', '服务内部错误'))
    await open()
    const panel = page!.wrapper.find('.el-result')
    expect(panel.text()).toContain('加载失败')
    expect(panel.text()).toContain('服务内部错误')
    api.queryTasks.mockResolvedValue({ items: [task()], total: 1 })
    await panel.find('button').trigger('click')
    await flushPromises()
    expect(page!.rows()).toHaveLength(1)
  })

  it('shows six skeleton lines while loading', async () => {
    api.queryTasks.mockReturnValue(new Promise(() => undefined))
    await open()
    expect(page!.wrapper.findAll('.el-skeleton__item')).toHaveLength(6)
  })

  it('applies only the newest answer when loads overlap', async () => {
    let first!: (v: unknown) => void
    api.queryTasks.mockReturnValueOnce(new Promise((r) => (first = r)))
    await open()
    api.queryTasks.mockResolvedValueOnce({ items: [task({ id: 2, title: '新的' })], total: 1 })
    await choose(2, 'high')
    first({ items: [task({ id: 1, title: '旧的' })], total: 1 })
    await flushPromises()
    expect(page!.rows().map((r) => r.find('.task-title').text())).toEqual(['新的'])
  })

  it('loads again when the signed-in account changes', async () => {
    await open()
    page!.auth.applyToken({ token: 't2', user: { id: 2, email: 'c@d.io', nickname: null } })
    await flushPromises()
    expect(api.queryTasks).toHaveBeenCalledTimes(2)
  })
})
