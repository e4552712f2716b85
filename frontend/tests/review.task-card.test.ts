import { flushPromises, mount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ApiError } from '@/api/errors'
import type { Task } from '@/api/types'
import TaskBulkBar from '@/views/review/TaskBulkBar.vue'
import TaskCard from '@/views/review/TaskCard.vue'
import { changeOf } from '@/views/review/taskCardState'
import { task } from './support/records'

const ui = vi.hoisted(() => ({ message: { warning: vi.fn(), info: vi.fn(), success: vi.fn(), error: vi.fn() } }))
vi.mock('element-plus', async (orig) => ({ ...(await orig<object>()), ElMessage: ui.message }))
const review = vi.hoisted(() => ({ undoTask: vi.fn() }))
vi.mock('@/api/review', async (orig) => ({ ...(await orig<object>()), undoTask: review.undoTask }))

const mountCard = (t: Task, over: Record<string, unknown> = {}) =>
  mount(TaskCard, {
    props: { task: t, highlighted: false, savedFlash: false, selected: false, selectable: true, ...over },
    attachTo: document.body,
    // The editor's date picker and selects are the kit's own; stubbed, the card's tests stay quick.
    global: { stubs: { ElDatePicker: true, ElSelect: true, ElOption: true } },
  })
type Card = ReturnType<typeof mountCard>
const byId = (w: Card, id: string) => w.find(`[data-testid="${id}"]`)
// The widget kit puts the test id on the input itself.
const titleInput = (w: Card) => w.find('input[data-testid="editor-title"]')

beforeEach(() => {
  for (const f of [...Object.values(ui.message), review.undoTask]) f.mockReset()
})
afterEach(() => {
  document.body.innerHTML = ''
})

describe('card display', () => {
  it.each([
    [0.8, true, null, '80'],
    [0.79, false, '建议核对', '79'],
    [0.5, false, '建议核对', '50'],
    [0.49, false, '待确认', '49'],
    [0.125, false, '待确认', '13'],
    [0.285, false, '待确认', '29'],
  ])('confidence %s: collapsed %s, tier %s, %s percent', (confidence, collapsed, tier, percent) => {
    const w = mountCard(task(1, { confidence }))
    expect(byId(w, 'card-actions').exists()).toBe(!collapsed)
    expect(byId(w, 'card-toggle').text()).toBe(collapsed ? '展开' : '收起')
    expect(byId(w, 'card-tier').exists() ? byId(w, 'card-tier').text() : null).toBe(tier)
    expect(byId(w, 'card-meta').text()).toContain(`把握 ${percent}%`)
  })

  it.each([
    ['pending', ['确认', '编辑', '忽略', '查看原文', '撤销'], '待确认'],
    ['confirmed', ['编辑', '忽略', '查看原文', '撤销'], '已确认'],
    ['done', ['编辑', '忽略', '查看原文', '撤销'], '已完成'],
    ['archived', ['编辑', '忽略', '查看原文', '撤销'], '已忽略'],
  ])('status %s shows its actions and label', (status, actions, label) => {
    const w = mountCard(task(1, { status, confidence: 0.5 }))
    expect(
      byId(w, 'card-actions')
        .findAll('button')
        .map((b) => b.text()),
    ).toEqual(actions)
    expect(byId(w, 'card-status').text()).toBe(label)
  })

  it('shows owner, due date, evidence count only while expanded, and the proofread badge', async () => {
    const w = mountCard(task(1, { assignee_name: '李娜', due_date: '2026-01-09', evidence_count: 2, origin: 'manual' }))
    expect(byId(w, 'card-meta').text()).not.toContain('原文')
    expect(byId(w, 'card-proofread').text()).toBe('已校对')
    await byId(w, 'card-title').trigger('click')
    expect(
      byId(w, 'card-meta')
        .findAll('span')
        .map((s) => s.text()),
    ).toEqual(['李娜', '2026-01-09', '原文 2 段', '把握 80%'])
  })

  it('ticking only emits toggle-select', async () => {
    const w = mountCard(task(1))
    await byId(w, 'card-tick').trigger('click')
    expect(w.emitted('toggle-select')).toHaveLength(1)
    expect(byId(w, 'card-actions').exists()).toBe(false)
  })
})

describe('card editing', () => {
  it('opens the editor expanded, passes save on, closes on the saved flash', async () => {
    const w = mountCard(task(1, { confidence: 0.9, title: '旧标题' }))
    ;(w.vm as unknown as { startEdit(): void }).startEdit()
    await flushPromises()
    expect(w.emitted('edit')).toHaveLength(1)
    const title = titleInput(w)
    await title.setValue('  新标题  ')
    await byId(w, 'editor-save').trigger('click')
    expect(w.emitted('save')?.[0]).toEqual([
      { title: '新标题', assignee_name: null, due_date: null, priority: 'medium', status: 'pending' },
    ])
    // A failed save gives no flash: the editor stays open.
    expect(byId(w, 'task-editor').exists()).toBe(true)
    await w.setProps({ savedFlash: true })
    expect(byId(w, 'task-editor').exists()).toBe(false)
    expect(byId(w, 'card-saved').text()).toBe('已保存')
  })

  it('cancel closes the editor and emits cancel-edit; another task resets the card', async () => {
    const w = mountCard(task(1, { confidence: 0.3 }))
    await byId(w, 'card-edit').trigger('click')
    await byId(w, 'editor-cancel').trigger('click')
    expect(w.emitted('cancel-edit')).toHaveLength(1)
    await byId(w, 'card-edit').trigger('click')
    await w.setProps({ task: task(2, { confidence: 0.95 }) })
    expect(byId(w, 'task-editor').exists()).toBe(false)
    expect(byId(w, 'card-actions').exists()).toBe(false)
  })

  it('a blank title warns and sends nothing', async () => {
    const w = mountCard(task(1, { confidence: 0.3 }))
    await byId(w, 'card-edit').trigger('click')
    await titleInput(w).setValue('   ')
    await byId(w, 'editor-save').trigger('click')
    expect(ui.message.warning).toHaveBeenCalledWith('标题不能为空')
    expect(w.emitted('save')).toBeUndefined()
  })
})

describe('editor change record', () => {
  const base = { title: '写周报', assignee: '', dueDate: null, priority: 'high', status: 'done' } as const
  it.each([
    ['blank assignee becomes null', { assignee: '   ' }, { change: { ...expectChange(), assignee_name: null } }],
    ['assignee trimmed', { assignee: ' 王强 ' }, { change: { ...expectChange(), assignee_name: '王强' } }],
    ['a chosen date is sent', { dueDate: '2026-02-28' }, { change: { ...expectChange(), due_date: '2026-02-28' } }],
    ['blank title', { title: ' \n ' }, { warning: '标题不能为空' }],
    ['a date that is not a date', { dueDate: '2026-02-30' }, { warning: '截止日期不是有效日期' }],
    ['a date in another form', { dueDate: '28/02/2026' }, { warning: '截止日期不是有效日期' }],
    ['title above 120 characters', { title: '😀'.repeat(121) }, { warning: '标题不能超过 120 个字' }],
  ])('%s', (_name, over, expected) => {
    expect(changeOf({ ...base, ...over })).toEqual(expected)
  })
  function expectChange() {
    return { title: '写周报', assignee_name: null, due_date: null, priority: 'high', status: 'done' }
  }
})

describe('card undo', () => {
  it('emits the undone task', async () => {
    review.undoTask.mockResolvedValue({ task: task(1, { title: '回来了' }) })
    const w = mountCard(task(1, { confidence: 0.3 }))
    await byId(w, 'card-undo').trigger('click')
    await flushPromises()
    expect(w.emitted('undoed')?.[0]).toEqual([task(1, { title: '回来了' })])
  })

  it('nothing to undo disables the button silently until the task changes', async () => {
    review.undoTask.mockRejectedValue(new ApiError(409, 'nothing_to_undo', '没有可以撤销的修改'))
    const w = mountCard(task(1, { confidence: 0.3 }))
    await byId(w, 'card-undo').trigger('click')
    await flushPromises()
    expect(byId(w, 'card-undo').attributes('disabled')).toBeDefined()
    expect(ui.message.error).not.toHaveBeenCalled()
    await byId(w, 'card-undo').trigger('click')
    expect(review.undoTask).toHaveBeenCalledTimes(1)
    await w.setProps({ task: task(1, { confidence: 0.3, updated_at: '2026-01-06T00:00:00.000Z' }) })
    expect(byId(w, 'card-undo').attributes('disabled')).toBeUndefined()
  })

  it.each([
    [new ApiError(500, 'error', '服务内部错误'), '服务内部错误'],
    [new ApiError(500, 'error', '  '), '撤销失败'],
  ])('another failure shows its message or the fallback', async (failure, text) => {
    review.undoTask.mockRejectedValue(failure)
    const w = mountCard(task(1, { confidence: 0.3 }))
    await byId(w, 'card-undo').trigger('click')
    await flushPromises()
    expect(ui.message.error).toHaveBeenCalledWith(text)
    expect(byId(w, 'card-undo').attributes('disabled')).toBeUndefined()
  })
})

describe('bulk bar', () => {
  const enabled = (w: ReturnType<typeof mount>) =>
    w.findAll('button').map((b) => `${b.text()}:${b.attributes('disabled') === undefined ? 'on' : 'off'}`)

  it.each([
    [1, false, false, ['批量确认:on', '合并所选:off', '导出 CSV:on', '导出 iCal:on', '清空选择:on']],
    [2, true, false, ['批量确认:on', '合并所选:on', '导出 CSV:on', '导出 iCal:on', '清空选择:on']],
    [2, true, true, ['批量确认:off', '合并所选:off', '导出 CSV:off', '导出 iCal:off', '清空选择:off']],
  ])('%s selected, mergeable %s, busy %s', (selectedCount, mergeable, busy, states) => {
    const w = mount(TaskBulkBar, { props: { selectedCount, mergeable, busy } })
    expect(w.text()).toContain(`已选 ${selectedCount} 条`)
    expect(enabled(w)).toEqual(states)
  })

  it('is hidden without a selection', () => {
    expect(mount(TaskBulkBar, { props: { selectedCount: 0, mergeable: false, busy: false } }).html()).not.toContain(
      'bulk-bar',
    )
  })
})
