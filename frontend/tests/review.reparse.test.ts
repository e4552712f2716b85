import { flushPromises, mount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { effectScope, ref } from 'vue'
import type { ReparseCandidate } from '@/api/types'
import ReparseCandidates from '@/views/review/ReparseCandidates.vue'
import type { TextSelection } from '@/views/meeting/useMeetingDetail'
import { shortQuote, useReparse } from '@/views/review/useReparse'
import { deferred, fakeService } from './support/fakeService'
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

const cand = (title: string, due: string | null = null): ReparseCandidate => ({
  title,
  description: null,
  assignee_name: null,
  due_date: due,
  priority: 'high',
  confidence: 0.625,
  evidence_quote: `${title}的原文`,
  evidence_start_offset: 0,
  evidence_end_offset: 4,
})

let service: ReturnType<typeof fakeService>
beforeEach(() => {
  service = fakeService()
  for (const f of [...Object.values(ui.message), ui.confirm]) f.mockReset()
})
afterEach(() => {
  service.restore()
  document.body.innerHTML = ''
})

describe('short quote', () => {
  it.each([
    ['40 code points stay whole', '😀'.repeat(40), '😀'.repeat(40)],
    ['41 are cut to 40 and an ellipsis', '😀'.repeat(41), '😀'.repeat(40) + '…'],
    ['short text', '周五前提交', '周五前提交'],
  ])('%s', (_name, quote, shown) => {
    expect(shortQuote(quote)).toBe(shown)
  })
})

describe('candidate panel', () => {
  const mountPanel = (candidates: ReparseCandidate[], loading = false) =>
    mount(ReparseCandidates, { props: { meetingId: 3, candidates, loading, text: '全文' } })

  it('shows each candidate with its meta line and the priority value as sent', () => {
    const w = mountPanel([cand('写周报', '2026-01-09')])
    expect(w.text()).toContain('候选待办 · 1 条')
    expect(w.findAll('.cand-meta span').map((s) => s.text())).toEqual([
      '未指定',
      '2026-01-09',
      '优先级 high',
      '把握 63%',
    ])
  })

  it('adopting one removes it, sends the granularity its date implies, and emits adopted', async () => {
    service.on('POST', '/meetings/3/tasks', { status: 201, body: { id: 1 } })
    const w = mountPanel([cand('甲'), cand('乙', '2026-01-09')])
    const buttons = w.findAll('[data-testid="cand-adopt"]')
    await buttons[1].trigger('click')
    await flushPromises()
    await w.find('[data-testid="cand-adopt"]').trigger('click')
    await flushPromises()
    expect(service.seen.map((r) => (r.body as { due_granularity: string }).due_granularity)).toEqual(['day', 'unknown'])
    expect(service.seen[0].body).toMatchObject({ text: '全文', title: '乙' })
    expect(w.emitted('adopted')).toHaveLength(2)
    // The page's list is untouched, so the panel stays with its empty state, and "清空" puts it away.
    expect(w.find('[data-testid="cand-empty"]').text()).toBe('没有待采纳的候选')
    await w.find('[data-testid="cand-clear"]').trigger('click')
    expect(w.emitted('cleared')).toHaveLength(1)
  })

  it('adopt all stops at the first failure and names its position', async () => {
    let n = 0
    service.on('POST', '/meetings/3/tasks', () =>
      ++n === 2
        ? { status: 422, body: { detail: { code: 'validation_error', message: '标题重复' } } }
        : { status: 201 },
    )
    const w = mountPanel([cand('甲'), cand('乙'), cand('丙')])
    await w.find('[data-testid="cand-adopt-all"]').trigger('click')
    await flushPromises()
    expect(service.seen).toHaveLength(2)
    expect(ui.message.error).toHaveBeenCalledWith('第 2 条采纳失败：标题重复')
    expect(w.findAll('[data-testid="cand-row"]').map((r) => r.find('.cand-name').text())).toEqual(['乙', '丙'])
  })

  it('a failed adoption keeps its candidate; clearing empties the list and emits cleared', async () => {
    service.on('POST', '/meetings/3/tasks', { status: 500, body: { detail: '' } })
    const w = mountPanel([cand('甲')])
    await w.find('[data-testid="cand-adopt"]').trigger('click')
    await flushPromises()
    expect(ui.message.error).toHaveBeenCalledWith('采纳失败')
    expect(w.findAll('[data-testid="cand-row"]')).toHaveLength(1)
    await w.find('[data-testid="cand-clear"]').trigger('click')
    expect(w.emitted('cleared')).toHaveLength(1)
    expect(w.text()).toContain('候选待办 · 0 条')
  })

  it('"清空" waits while adoptions run', async () => {
    const held = deferred()
    service.on('POST', '/meetings/3/tasks', () => held.promise)
    const w = mountPanel([cand('甲'), cand('乙')])
    const clearButton = () => w.find('[data-testid="cand-clear"]')
    await w.find('[data-testid="cand-adopt-all"]').trigger('click')
    expect(clearButton().attributes('disabled')).toBeDefined()
    held.release({ status: 201 })
    await flushPromises()
    expect([service.seen.length, clearButton().attributes('disabled')]).toEqual([2, undefined])
  })

  it('while a range re-parse runs it shows the skeleton and sends nothing', async () => {
    const w = mountPanel([cand('甲')], true)
    expect(w.find('.el-skeleton').exists()).toBe(true)
    await w.find('[data-testid="cand-adopt-all"]').trigger('click')
    expect(service.seen).toEqual([])
  })

  it('takes a new list from the page', async () => {
    const w = mountPanel([cand('甲')])
    await w.setProps({ candidates: [cand('乙'), cand('丙')] })
    expect(w.text()).toContain('候选待办 · 2 条')
  })
})

describe('range and full re-parse', () => {
  const TEXT = '李娜😀写周报，王强修复bug。'
  function reparse(text = TEXT) {
    const selection = ref<TextSelection | null>({ segmentId: 1, start: 2, end: 6, text: '写周报，' })
    const reload = vi.fn(async () => {})
    const r = effectScope().run(() =>
      useReparse({
        meeting: () => meeting(3, { meeting_date: '2026-01-05' }),
        localText: () => text,
        selection,
        reload,
      }),
    )!
    return { r, selection, reload }
  }

  it('sends the selection in code points of the whole text and fills the candidates', async () => {
    service.on('POST', '/meetings/3/reparse', { status: 200, body: { items: [cand('写周报')] } })
    const { r } = reparse()
    await r.reparseSelection()
    expect(service.seen[0].body).toEqual({ text: TEXT, start_offset: 2, end_offset: 6, base_date: '2026-01-05' })
    expect(r.candidates.value.map((c) => c.title)).toEqual(['写周报'])
    expect(r.reparseBusy.value).toBe(false)
  })

  it('an empty answer informs; a failure keeps the candidates', async () => {
    const { r } = reparse()
    service.on('POST', '/meetings/3/reparse', { status: 200, body: { items: [cand('甲')] } })
    await r.reparseSelection()
    service.on('POST', '/meetings/3/reparse', { status: 500, body: { detail: '' } })
    await r.reparseSelection()
    expect(ui.message.error).toHaveBeenCalledWith('提取失败')
    expect(r.candidates.value).toHaveLength(1)
    service.on('POST', '/meetings/3/reparse', { status: 200, body: { items: [] } })
    await r.reparseSelection()
    expect(ui.message.info).toHaveBeenCalledWith('这段没有找到候选待办')
    expect(r.candidates.value).toEqual([])
  })

  it.each([
    ['no local text', '', { segmentId: 1, start: 0, end: 2, text: '李娜' }, '这台设备上没有原文，没法再从这段找待办。'],
    ['a range past the end', TEXT, { segmentId: 1, start: 10, end: 40, text: 'x' }, '所选范围不在原文内，请重新选择'],
    ['an empty range', TEXT, { segmentId: 1, start: 4, end: 4, text: '' }, '所选范围不在原文内，请重新选择'],
  ])('%s warns and sends nothing', async (_name, text, sel, warning) => {
    const { r, selection } = reparse(text)
    selection.value = sel
    await r.reparseSelection()
    expect(ui.message.warning).toHaveBeenCalledWith(warning)
    expect(service.seen).toEqual([])
  })

  const preview = { status: 200, body: { to_delete: 3, to_keep_manual: 2, logs_to_delete: 7 } }

  it('the full re-parse asks with the preview counts; cancelling sends nothing more', async () => {
    service.on('POST', '/meetings/3/reparse-all/preview', preview)
    ui.confirm.mockRejectedValue('cancel')
    const { r, reload } = reparse()
    await r.reparseWhole()
    expect(ui.confirm.mock.calls[0].slice(0, 2)).toEqual([
      '将删除 3 条自动待确认待办、保留 2 条已核对待办、同时清空 7 条修改记录，手动待办的原文出处不受影响。',
      '重新提取全部',
    ])
    expect(ui.confirm.mock.calls[0][2]).toMatchObject({
      type: 'warning',
      confirmButtonText: '继续',
      cancelButtonText: '取消',
    })
    expect(service.seen.map((s) => s.url)).toEqual(['/api/meetings/3/reparse-all/preview'])
    expect(reload).not.toHaveBeenCalled()
    expect(Object.values(ui.message).every((f) => f.mock.calls.length === 0)).toBe(true)
    expect(r.fullBusy.value).toBe(false)
  })

  it('confirmed, it re-parses with the whole text, reports the counts and reloads', async () => {
    service
      .on('POST', '/meetings/3/reparse-all/preview', preview)
      .on('POST', '/meetings/3/reparse-all', { status: 200, body: { added: 4, removed: 3, task_count: 6 } })
    ui.confirm.mockResolvedValue('confirm')
    const { r, reload } = reparse()
    await r.reparseWhole()
    expect(service.seen[1].body).toEqual({ text: TEXT, base_date: '2026-01-05', confirm: true })
    expect(ui.message.success).toHaveBeenCalledWith('新增 4 / 移除 3 / 共 6')
    expect(reload).toHaveBeenCalledOnce()
  })

  it.each([
    ['refused', { status: 500, body: { detail: '预览失败了' } }, '预览失败了'],
    ['unanswered', { fail: 'network' as const }, '网络异常，请稍后再试'],
  ])('a %s preview shows its message and asks nothing', async (_step, reply, text) => {
    service.on('POST', '/meetings/3/reparse-all/preview', reply)
    const { r } = reparse()
    await r.reparseWhole()
    expect(ui.message.error).toHaveBeenCalledWith(text)
    expect(ui.confirm).not.toHaveBeenCalled()
  })

  it('a failed re-parse after the confirmation shows its message and does not reload', async () => {
    service
      .on('POST', '/meetings/3/reparse-all/preview', preview)
      .on('POST', '/meetings/3/reparse-all', { status: 500, body: {} })
    ui.confirm.mockResolvedValue('confirm')
    const { r, reload } = reparse()
    await r.reparseWhole()
    expect(ui.message.error).toHaveBeenCalledWith('网络异常，请稍后再试')
    expect(reload).not.toHaveBeenCalled()
  })

  it('without local text the full re-parse warns and sends nothing', async () => {
    const { r } = reparse('')
    await r.reparseWhole()
    expect(ui.message.warning).toHaveBeenCalledWith('这台设备上没有原文，没法重新提取。')
    expect(service.seen).toEqual([])
  })
})
