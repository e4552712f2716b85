import { flushPromises, mount } from '@vue/test-utils'
import { BarChart, LineChart, PieChart } from 'echarts/charts'
import { GridComponent, TooltipComponent } from 'echarts/components'
import { init, use } from 'echarts/core'
import { SVGRenderer } from 'echarts/renderers'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import type { Stats } from '@/api/types'
import { useAuthStore } from '@/stores/auth'
import { barOption, lineOption, ringOption } from '@/views/stats/chartOptions'
import StatsView from '@/views/StatsView.vue'
import { fakeService } from './support/fakeService'

const made = vi.hoisted(() => [] as Array<{ el: HTMLElement; options: object[]; resized: number; disposed: boolean }>)
vi.mock('@/views/stats/charts', () => ({
  makeChart: (el: HTMLElement) => {
    const c = { el, options: [] as object[], resized: 0, disposed: false }
    made.push(c)
    return {
      setOption: (o: object) => void c.options.push(o),
      resize: () => void c.resized++,
      dispose: () => void (c.disposed = true),
    }
  },
}))

const chartCode = vi.hoisted(() => ({ fail: false }))
vi.mock('@/views/stats/loadCharts', async (orig) => {
  const real = await orig<typeof import('@/views/stats/loadCharts')>()
  return {
    loadMakeChart: () =>
      chartCode.fail
        ? Promise.reject(new TypeError('Failed to fetch dynamically imported module'))
        : real.loadMakeChart(),
  }
})

const stats = (over: Partial<Stats> = {}): Stats => ({
  task_total: 12,
  task_pending: 5,
  meeting_total: 3,
  task_manual_total: 2,
  by_assignee: [{ name: '李娜', count: 4 }],
  by_priority: [{ name: 'high', count: 3 }],
  by_due_date: [{ date: '2026-12-20', count: 2 }],
  ...over,
})

describe('chart descriptions', () => {
  use([BarChart, PieChart, LineChart, GridComponent, TooltipComponent, SVGRenderer])
  const render = (option: Record<string, unknown>, width = 600, height = 300) => {
    const chart = init(null as unknown as HTMLElement, undefined, {
      renderer: 'svg',
      ssr: true,
      width,
      height,
    })
    chart.setOption(option)
    return chart
  }

  it('sizes the ring from half the smaller side and repeats the palette', () => {
    const rows = ['a', 'b', 'c', 'd', 'e'].map((name, i) => ({ name, count: i + 1 }))
    const chart = render(ringOption(rows))
    const data = (chart as any).getModel().getSeriesByIndex(0).getData()
    expect(data.getItemLayout(0)).toMatchObject({ r0: 60, r: 97.5 })
    expect(data.getItemVisual(4, 'style').fill).toBe('#1A1A1B')
    expect(data.getItemVisual(1, 'style').fill).toBe('#8A8F98')
    expect(chart.renderToSVGString()).toContain('e: 5')
    chart.dispose()
  })

  it('keeps the ring labels whole in a phone-wide card', () => {
    const chart = render(ringOption(['高', '中', '低'].map((name) => ({ name, count: 12 }))), 290, 260)
    const labels = chart.renderToSVGString().match(/(?<=<text[^>]*>)[^<]*(?=<\/text>)/g)
    expect(labels?.sort()).toEqual(['中: 12', '低: 12', '高: 12'])
    chart.dispose()
  })

  it('keeps every owner label, turned by 20 degrees, with square bottoms on the bars', () => {
    const rows = Array.from({ length: 10 }, (_, i) => ({ name: `负责人${i}`, count: i }))
    const o = barOption(rows)
    expect(o.xAxis).toMatchObject({ data: rows.map((r) => r.name), axisLabel: { interval: 0, rotate: 20 } })
    expect(o.series[0]).toMatchObject({ barMaxWidth: 32, itemStyle: { borderRadius: [4, 4, 0, 0] } })
    const svg = render(o).renderToSVGString()
    for (const r of rows) expect(svg).toContain(r.name)
  })

  it('draws one smoothed line with the dates as sent', () => {
    const o = lineOption([
      { date: '2026-12-01', count: 1 },
      { date: 'later', count: 3 },
    ])
    expect(o.xAxis.data).toEqual(['2026-12-01', 'later'])
    expect(o.series[0]).toMatchObject({ type: 'line', smooth: true, symbolSize: 4, lineStyle: { width: 1.5 } })
    expect(o.grid).toEqual({ left: 40, right: 16, top: 24, bottom: 48 })
  })
})

describe('stats page', () => {
  let svc: ReturnType<typeof fakeService>
  afterEach(() => {
    svc.restore()
    made.length = 0
  })

  async function mountPage() {
    const pinia = createPinia()
    setActivePinia(pinia)
    const auth = useAuthStore()
    auth.applyToken({ token: 't', user: { id: 1, email: 'a@b.co', nickname: null } })
    const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:p(.*)*', component: {} }] })
    const wrapper = mount(StatsView, { global: { plugins: [pinia, router] }, attachTo: document.body })
    await flushPromises()
    await flushPromises()
    return { wrapper, auth }
  }
  const cardNumbers = (w: ReturnType<typeof mount>) =>
    w.findAll('[data-testid="stats-card"]').map((c) => c.find('.sv-num').text() + c.find('.sv-label').text())

  it('shows the four cards and three empty panels, making no chart, when the lists are empty', async () => {
    svc = fakeService().on('GET', '/stats', {
      status: 200,
      body: stats({ by_assignee: [], by_priority: [], by_due_date: [] }),
    })
    const { wrapper } = await mountPage()
    expect(cardNumbers(wrapper)).toEqual(['12待办总数', '5待确认', '3会议总数', '2手动待办'])
    expect(wrapper.findAll('.el-empty').map((e) => e.text())).toEqual(['暂无数据', '暂无数据', '暂无数据'])
    expect(made).toHaveLength(0)
  })

  it('draws into each chart area, refits on resize and disposes on leaving', async () => {
    svc = fakeService().on('GET', '/stats', { status: 200, body: stats({ by_priority: [] }) })
    const { wrapper } = await mountPage()
    expect(made.map((c) => c.el.dataset.testid)).toEqual(['chart-assignee', 'chart-due'])
    expect(made.every((c) => c.options.length > 0)).toBe(true)
    expect(wrapper.text()).toContain('暂无数据')
    window.dispatchEvent(new Event('resize'))
    expect(made.map((c) => c.resized)).toEqual([1, 1])
    wrapper.unmount()
    expect(made.every((c) => c.disposed)).toBe(true)
    window.dispatchEvent(new Event('resize'))
    expect(made.map((c) => c.resized)).toEqual([1, 1])
  })

  it('shows a failed load and draws new charts on the new areas after 重试', async () => {
    let reply: { status: number; body?: unknown } = { status: 200, body: stats() }
    svc = fakeService().on('GET', '/stats', () => reply)
    const { wrapper, auth } = await mountPage()
    expect(made).toHaveLength(3)
    reply = { status: 500, body: { detail: '统计服务出错' } }
    // another account signs in: the page loads again
    auth.applyToken({ token: 'u', user: { id: 2, email: 'c@d.co', nickname: null } })
    await flushPromises()
    expect(wrapper.text()).toContain('加载失败')
    expect(wrapper.text()).toContain('统计服务出错')
    expect(wrapper.find('[data-testid="stats-card"]').exists()).toBe(false)
    reply = { status: 200, body: stats({ task_total: 99 }) }
    await wrapper
      .findAll('button')
      .find((b) => b.text() === '重试')!
      .trigger('click')
    await flushPromises()
    await flushPromises()
    expect(cardNumbers(wrapper)[0]).toBe('99待办总数')
    expect(made).toHaveLength(6)
    expect(made.slice(0, 3).every((c) => c.disposed)).toBe(true)
    expect(made.slice(3).every((c) => c.el.isConnected && !c.disposed)).toBe(true)
  })

  it('says so when the chart code does not arrive, and draws each chart once after 重试', async () => {
    svc = fakeService().on('GET', '/stats', { status: 200, body: stats() })
    chartCode.fail = true
    try {
      const { wrapper } = await mountPage()
      expect(wrapper.text()).toContain('统计加载失败')
      expect(made).toHaveLength(0)
      chartCode.fail = false
      await wrapper
        .findAll('button')
        .find((b) => b.text() === '重试')!
        .trigger('click')
      await flushPromises()
      await flushPromises()
      expect(cardNumbers(wrapper)[0]).toBe('12待办总数')
      expect(made.map((c) => c.options.length)).toEqual([1, 1, 1])
    } finally {
      chartCode.fail = false
    }
  })
})
