import { tasksApi as api } from './support/tasksApi'
import { resetMocks, ui } from './support/widgets'
import { flushPromises } from '@vue/test-utils'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { ApiError } from '@/api/errors'
import { mountTaskList, task } from './support/taskListPage'

let page: Awaited<ReturnType<typeof mountTaskList>> | null = null
async function openWith(...tasks: ReturnType<typeof task>[]) {
  api.queryTasks.mockResolvedValue({ items: tasks, total: tasks.length })
  page = await mountTaskList()
  return page
}
const clickRow = async (i: number, text: string) => {
  await page!
    .rows()
    [i].findAll('button')
    .find((b) => b.text() === text)!
    .trigger('click')
  await flushPromises()
}

// The new-task dialog (date picker included) is imported on the first "新建待办"; cold, under load, that import can
// outlast the time-out of whichever case opens it first. Loading it here lets the page's own import hit the cache.
beforeAll(() => import('@/views/tasks/NewTaskDialog.vue').then(() => undefined), 60_000)

beforeEach(() => {
  resetMocks(api)
})
afterEach(() => {
  page?.wrapper.unmount()
  page = null
  document.body.innerHTML = ''
})

describe('task rows', () => {
  it('shows the source, due date and owner pieces', async () => {
    const p = await openWith(
      task({ id: 1, source: 'meeting', meeting_title: null }),
      task({ id: 2, source: 'meeting', meeting_title: '周会', due_date: '2026-03-01', assignee_name: '小李' }),
      task({ id: 3, source: 'manual', assignee_name: '' }),
    )
    const meta = p.rows().map((r) => r.findAll('.task-meta span').map((s) => s.element.textContent))
    expect(meta).toEqual([
      ['来自会议 · 未知会议', '· 截止 未设置'],
      ['来自会议 · 周会', '· 截止 2026-03-01', ' · 负责人 小李'],
      ['手动添加', '· 截止 未设置'],
    ])
  })

  it('a meeting task links its meeting and opens in it; a row without a meeting opens nothing', async () => {
    const p = await openWith(
      task({ id: 4, source: 'meeting', meeting_title: '周会', meeting_id: 9 }),
      task({ id: 5, source: 'manual' }),
    )
    const [fromMeeting, manual] = p.rows()
    expect(fromMeeting.find('.task-meeting').attributes('href')).toBe('/meeting/9')
    expect(manual.findAll('a')).toHaveLength(0)

    await manual.trigger('click')
    await flushPromises()
    expect(p.router.currentRoute.value.fullPath).toBe('/')
    // A click on a row's button acts, it does not navigate.
    api.updateTask.mockResolvedValue(task({ id: 4 }))
    await clickRow(0, '确认')
    expect(p.router.currentRoute.value.fullPath).toBe('/')
    await fromMeeting.find('.task-meta').trigger('click')
    await flushPromises()
    expect(p.router.currentRoute.value.fullPath).toBe('/meeting/9?task=4')
  })

  it.each([
    ['pending', 'high', ['确认', '完成', '删除'], '待确认', '高'],
    ['confirmed', 'medium', ['完成', '删除'], '已确认', '中'],
    ['done', 'low', ['删除'], '已完成', '低'],
    ['rejected', 'urgent', ['删除'], '已忽略', '低'],
    ['archived', 'low', ['删除'], '已忽略', '低'],
  ])('a %s task of priority %s offers %j and reads %s / %s', async (status, priority, buttons, sLabel, pLabel) => {
    const p = await openWith(task({ status, priority }))
    expect(p.rowButtons(0)).toEqual(buttons)
    expect(p.rows()[0].find('[data-testid="task-status"]').text()).toBe(sLabel)
    expect(p.rows()[0].find('[data-testid="task-priority"]').text()).toBe(pLabel)
  })
})

describe('row actions', () => {
  it.each([
    ['确认', 'confirmed'],
    ['完成', 'done'],
  ])('"%s" sends status %s alone and loads again, silently', async (button, status) => {
    const p = await openWith(task({ id: 9 }))
    api.updateTask.mockResolvedValue(task({ id: 9, status }))
    await clickRow(0, button)
    expect(api.updateTask).toHaveBeenCalledWith(9, { status })
    expect(api.queryTasks).toHaveBeenCalledTimes(2)
    expect(ui.message.success).not.toHaveBeenCalled()
    expect(p.rows()).toHaveLength(1)
  })

  it.each([
    [new ApiError(404, 'not_found', '待办不存在'), '待办不存在'],
    ['odd', '操作失败'],
  ])('a failed update shows %s and leaves the list', async (err, text) => {
    const p = await openWith(task())
    api.updateTask.mockRejectedValue(err)
    await clickRow(0, '完成')
    expect(ui.message.error).toHaveBeenCalledWith(text)
    expect(api.queryTasks).toHaveBeenCalledTimes(1)
    expect(p.rows()).toHaveLength(1)
  })

  it('asks before deleting; cancelling does nothing', async () => {
    await openWith(task({ id: 4, title: '订会议室' }))
    ui.confirm.mockRejectedValue('cancel')
    await clickRow(0, '删除')
    expect(ui.confirm).toHaveBeenCalledWith(
      '删除待办「订会议室」？',
      '确认删除',
      expect.objectContaining({ type: 'warning' }),
    )
    expect(api.deleteTask).not.toHaveBeenCalled()
    expect(ui.message.error).not.toHaveBeenCalled()
  })

  it('deletes after confirmation, says so and loads again', async () => {
    await openWith(task({ id: 4 }))
    ui.confirm.mockResolvedValue('confirm')
    api.deleteTask.mockResolvedValue(undefined)
    await clickRow(0, '删除')
    expect(api.deleteTask).toHaveBeenCalledWith(4)
    expect(ui.message.success).toHaveBeenCalledWith('已删除')
    expect(api.queryTasks).toHaveBeenCalledTimes(2)
  })

  it.each([
    [new ApiError(0, 'network_error', 'Network Error'), '网络异常，请稍后再试'],
    [new ApiError(404, 'not_found', '待办不存在'), '待办不存在'],
    [undefined, '删除失败'],
  ])('a failed delete shows %s', async (err, text) => {
    await openWith(task())
    ui.confirm.mockResolvedValue('confirm')
    api.deleteTask.mockRejectedValue(err)
    await clickRow(0, '删除')
    expect(ui.message.error).toHaveBeenCalledWith(text)
  })
})

describe('new-task dialog', () => {
  const dialogInput = (placeholder: string, nth = 0) =>
    document.body.querySelectorAll<HTMLInputElement | HTMLTextAreaElement>(
      `.new-task-dialog [placeholder="${placeholder}"]`,
    )[nth]
  async function type(el: HTMLInputElement | HTMLTextAreaElement, value: string) {
    el.value = value
    el.dispatchEvent(new Event('input'))
    await flushPromises()
  }
  const footerButton = (text: string) =>
    [...document.body.querySelectorAll<HTMLButtonElement>('.new-task-dialog button')].find(
      (b) => b.textContent?.trim() === text,
    )!
  async function openDialog(timeout = 1000) {
    await page!.wrapper
      .findAll('button')
      .find((b) => b.text() === '新建待办')!
      .trigger('click')
    // The dialog's code loads on first use.
    await vi.waitFor(() => expect(dialogInput('要做什么')).toBeTruthy(), { timeout })
    await flushPromises()
  }

  // The first dialog drawn in a worker also pays for the widget kit's first run (the date picker above all),
  // seconds on a busy machine; one drawing here, under the hook's own time-out, keeps that out of the cases.
  beforeAll(async () => {
    await openWith()
    await openDialog(30_000)
    page!.wrapper.unmount()
    page = null
    document.body.innerHTML = ''
  }, 60_000)

  it('refuses a blank title and sends nothing', async () => {
    await openWith()
    await openDialog()
    await type(dialogInput('要做什么'), '   ')
    footerButton('确定').click()
    await flushPromises()
    expect(ui.message.warning).toHaveBeenCalledWith('请填写标题')
    expect(api.createTask).not.toHaveBeenCalled()
  })

  it('creates with trimmed values, nulls for blanks and day granularity, then reloads', async () => {
    await openWith()
    api.createTask.mockResolvedValue(undefined)
    await openDialog()
    await type(dialogInput('要做什么'), '  准备材料 ')
    await type(dialogInput('选填', 0), '   ')
    await type(dialogInput('选填', 1), ' 小王 ')
    footerButton('确定').click()
    await flushPromises()
    expect(api.createTask).toHaveBeenCalledWith({
      title: '准备材料',
      description: null,
      assignee_name: '小王',
      due_date: null,
      due_granularity: 'day',
      priority: 'medium',
    })
    expect(ui.message.success).toHaveBeenCalledWith('已创建')
    expect(api.queryTasks).toHaveBeenCalledTimes(2)
  })

  it('keeps the dialog and its contents after a failure, and starts empty when opened again', async () => {
    await openWith()
    api.createTask.mockRejectedValue(new ApiError(422, 'validation_error', '标题过长'))
    await openDialog()
    await type(dialogInput('要做什么'), '写总结')
    footerButton('确定').click()
    await flushPromises()
    expect(ui.message.error).toHaveBeenCalledWith('标题过长')
    expect(dialogInput('要做什么').value).toBe('写总结')
    footerButton('取消').click()
    await flushPromises()
    await openDialog()
    expect(dialogInput('要做什么').value).toBe('')
    const priority = page!.wrapper.findAllComponents({ name: 'ElSelect' }).at(-1)!
    expect(priority.props('modelValue')).toBe('medium')
  })
})
