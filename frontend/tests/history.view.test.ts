import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, describe, expect, it } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import type { HistoryEntry } from '@/api/types'
import { historyLine, historyTime } from '@/views/history/historyEntry'
import HistoryView from '@/views/HistoryView.vue'
import { fakeService } from './support/fakeService'

const entry = (over: Partial<HistoryEntry> = {}): HistoryEntry => ({
  log_id: 1,
  created_at: '2024-01-05T09:03:07',
  task_title: '写周报',
  action: 'update',
  reverted: false,
  field_name: 'title',
  before_value: '旧',
  after_value: '新',
  ...over,
})

describe('history entry lines', () => {
  it.each([
    ['no field, null and empty values', { field_name: null, before_value: null, after_value: '' }, ['—', '空', '空']],
    ['known field', { field_name: 'assignee_name' }, ['负责人', '旧', '新']],
    ['unknown field as it is', { field_name: 'colour' }, ['colour', '旧', '新']],
    [
      'status codes by label',
      { field_name: 'status', before_value: 'pending', after_value: 'confirmed' },
      ['状态', '待确认', '已确认'],
    ],
    [
      'priority codes by label',
      { field_name: 'priority', before_value: 'low', after_value: 'high' },
      ['优先级', '低', '高'],
    ],
    [
      'origin codes by label',
      { field_name: 'origin', before_value: 'auto', after_value: 'manual' },
      ['来源', '自动提取', '已校对'],
    ],
    [
      'an unknown code as it is',
      { field_name: 'status', before_value: 'toString', after_value: 'archived' },
      ['状态', 'toString', 'archived'],
    ],
    [
      'a code-like value of a free field as it is',
      { field_name: 'title', before_value: 'pending', after_value: 'high' },
      ['标题', 'pending', 'high'],
    ],
  ])('%s', (_n, over, [field, before, after]) => {
    const l = historyLine(entry(over))
    expect([l.field, l.before, l.after]).toEqual([field, before, after])
  })

  it.each([
    ['merge_in', '被合并'],
    ['undo', '撤销'],
    ['archive', 'archive'],
  ])('action %s reads %s', (action, label) => {
    expect(historyLine(entry({ action })).action).toBe(label)
  })

  it.each([
    ['2024-01-05T09:03:07', '2024/1/5 09:03:07'],
    ['2024-11-25T23:59:01', '2024/11/25 23:59:01'],
    ['yesterday-ish', 'yesterday-ish'],
    ['', ''],
  ])('time %s shows %s', (raw, shown) => {
    expect(historyTime(raw)).toBe(shown)
  })

  it('converts a zoned time to local time', () => {
    const raw = '2024-01-05T09:03:07Z'
    const d = new Date(raw)
    expect(historyTime(raw)).toBe(
      `${d.getFullYear()}/${d.getMonth() + 1}/${d.getDate()} ${String(d.getHours()).padStart(2, '0')}:03:07`,
    )
  })
})

describe('history page', () => {
  let svc: ReturnType<typeof fakeService>
  afterEach(() => svc.restore())

  async function mountPage(id: string) {
    setActivePinia(createPinia())
    const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:p(.*)*', component: {} }] })
    const wrapper = mount(HistoryView, { props: { id }, global: { plugins: [router] }, attachTo: document.body })
    await flushPromises()
    return { wrapper, router }
  }

  it('pages through the log and asks for the chosen page', async () => {
    svc = fakeService().on('GET', '/meetings/7/history', (req) => {
      const offset = Number(new URL(req.url, 'http://x').searchParams.get('offset'))
      return { status: 200, body: { items: [entry({ log_id: offset + 1, task_title: `第${offset}` })], total: 45 } }
    })
    const { wrapper } = await mountPage('7')
    expect(svc.seen[0].url).toBe('/api/meetings/7/history?offset=0&limit=20')
    expect(wrapper.find('[data-testid="history-list"]').text()).toContain('第0')
    await wrapper.find('.el-pager li:nth-child(3)').trigger('click')
    await flushPromises()
    expect(svc.seen.at(-1)!.url).toBe('/api/meetings/7/history?offset=40&limit=20')
    expect(wrapper.text()).toContain('第40')
    // 刷新 asks for the same page again
    await wrapper
      .findAll('button')
      .find((b) => b.text() === '刷新')!
      .trigger('click')
    await flushPromises()
    expect(svc.seen.at(-1)!.url).toBe('/api/meetings/7/history?offset=40&limit=20')
  })

  it('marks undone changes and lists undo steps', async () => {
    svc = fakeService().on('GET', '/meetings/1/history', {
      status: 200,
      body: { items: [entry({ log_id: 1, reverted: true }), entry({ log_id: 2, action: 'undo' })], total: 2 },
    })
    const { wrapper } = await mountPage('1')
    const items = wrapper.findAll('.hv-item')
    expect(items[0].classes()).toContain('hv-reverted')
    expect(items[0].text()).toContain('已撤销')
    expect(items[1].classes()).not.toContain('hv-reverted')
    expect(items[1].text()).toContain('撤销')
    expect(items[1].text()).not.toContain('已撤销')
  })

  it('shows the empty panel without a pager when the page holds nothing', async () => {
    svc = fakeService().on('GET', '/meetings/1/history', { status: 200, body: { items: [], total: 40 } })
    const { wrapper } = await mountPage('1')
    expect(wrapper.text()).toContain('还没有修改记录')
    expect(wrapper.find('.el-pagination').exists()).toBe(false)
  })

  it.each([
    [
      'another account',
      '9',
      { status: 404, body: { detail: { code: 'not_found', message: '会议不存在' } } },
      '会议不存在',
    ],
    ['not a number', 'abc', { status: 404, body: { detail: '会议不存在' } }, '会议不存在'],
    ['no answer body', '9', { status: 502 }, '网络异常，请稍后再试'],
  ])('a refused load (%s) shows the error panel and retries', async (_n, id, reply, text) => {
    const path = id === 'abc' ? '/meetings/0/history' : `/meetings/${id}/history`
    let fail = true
    svc = fakeService().on('GET', path, () => (fail ? reply : { status: 200, body: { items: [entry()], total: 1 } }))
    const { wrapper } = await mountPage(id)
    expect(wrapper.text()).toContain('加载失败')
    expect(wrapper.text()).toContain(text)
    fail = false
    await wrapper
      .findAll('button')
      .find((b) => b.text() === '重试')!
      .trigger('click')
    await flushPromises()
    expect(wrapper.find('[data-testid="history-list"]').exists()).toBe(true)
  })

  it('starts again at page 1 when the route names another meeting', async () => {
    svc = fakeService()
      .on('GET', '/meetings/1/history', { status: 200, body: { items: [entry()], total: 60 } })
      .on('GET', '/meetings/2/history', { status: 200, body: { items: [entry({ task_title: '另一个' })], total: 1 } })
    const { wrapper } = await mountPage('1')
    await wrapper.find('.el-pager li:nth-child(2)').trigger('click')
    await flushPromises()
    await wrapper.setProps({ id: '2' })
    await flushPromises()
    expect(svc.seen.at(-1)!.url).toBe('/api/meetings/2/history?offset=0&limit=20')
    expect(wrapper.text()).toContain('另一个')
  })

  it('返回会议 opens the meeting', async () => {
    svc = fakeService().on('GET', '/meetings/5/history', { status: 200, body: { items: [], total: 0 } })
    const { wrapper, router } = await mountPage('5')
    await wrapper
      .findAll('button')
      .find((b) => b.text() === '返回会议')!
      .trigger('click')
    await flushPromises()
    expect(router.currentRoute.value.path).toBe('/meeting/5')
  })
})
