// The stats page's data and its three charts: drawn after each render, fitted on resize, disposed on leaving.
import { nextTick, onBeforeUnmount, onMounted, ref, shallowRef, watch, type Ref } from 'vue'
import { errorText } from '@/api/errors'
import { STATS_KEY, takeEarly } from '@/api/early'
import { getStats } from '@/api/tasks'
import type { Stats } from '@/api/types'
import { useAuthStore } from '@/stores/auth'
import { barOption, lineOption, ringOption, rowsOf } from './chartOptions'
import type { Chart } from './charts'
import type { MakeChart } from './loadCharts'

export const STATS_LOAD_FALLBACK = '统计加载失败'

interface Slot {
  el: Readonly<Ref<HTMLElement | null>>
  chart: Chart | null
  // the element the chart was made on; a reload renders new containers, and an old chart would draw off-page
  on: HTMLElement | null
  option: (s: Stats) => Parameters<Chart['setOption']>[0]
}

export interface ChartAreas {
  bar: Readonly<Ref<HTMLElement | null>>
  ring: Readonly<Ref<HTMLElement | null>>
  line: Readonly<Ref<HTMLElement | null>>
}

/** `loadChart` gives the chart maker; the cards render while it loads. */
export function useStatsCharts(loadChart: () => Promise<MakeChart>, areas: ChartAreas) {
  const auth = useAuthStore()
  const stats = shallowRef<Stats | null>(null)
  const loading = ref(false)
  const error = ref('')
  const slots: Slot[] = [
    { el: areas.bar, chart: null, on: null, option: (s) => barOption(rowsOf(s.by_assignee)) },
    { el: areas.ring, chart: null, on: null, option: (s) => ringOption(rowsOf(s.by_priority)) },
    { el: areas.line, chart: null, on: null, option: (s) => lineOption(rowsOf(s.by_due_date)) },
  ]
  let left = false
  let latest = 0
  let drawQueued = false

  // One drawing per change: the answer and the end of loading come together, and a chart's first setOption is
  // its costliest step. The drawing reads the state as it stands once the render and the chart code are done.
  function draw() {
    if (drawQueued) return
    drawQueued = true
    void drawNow()
  }

  async function drawNow() {
    await nextTick()
    let makeChart: MakeChart | null = null
    try {
      if (slots.some((slot) => slot.el.value)) makeChart = await loadChart()
    } catch {
      // the chart code did not arrive: the page says it failed and offers 重试, which loads it again
      drawQueued = false
      if (!left) error.value = STATS_LOAD_FALLBACK
      return
    }
    drawQueued = false
    const s = stats.value
    if (!makeChart || !s || left || loading.value || error.value) return
    for (const slot of slots) {
      const el = slot.el.value
      if (!el) continue
      if (slot.chart && slot.on !== el) {
        slot.chart.dispose()
        slot.chart = null
      }
      if (!slot.chart) {
        slot.chart = makeChart(el)
        slot.on = el
      }
      slot.chart.setOption(slot.option(s), true)
    }
  }

  async function load() {
    const mine = ++latest
    loading.value = true
    error.value = ''
    try {
      const answer = await takeEarly(STATS_KEY, getStats)
      if (mine === latest) stats.value = answer
    } catch (e) {
      if (mine === latest) error.value = errorText(e, STATS_LOAD_FALLBACK)
    } finally {
      if (mine === latest) {
        loading.value = false
        void draw()
      }
    }
  }

  function fit() {
    for (const slot of slots) slot.chart?.resize()
  }

  watch(stats, () => void draw())
  watch(
    () => auth.userKey,
    () => void load(),
  )
  // The request starts with the page's setup, so it runs while the page mounts; drawing waits for the render.
  void load()
  onMounted(() => window.addEventListener('resize', fit))
  onBeforeUnmount(() => {
    left = true
    window.removeEventListener('resize', fit)
    for (const slot of slots) {
      slot.chart?.dispose()
      slot.chart = null
    }
  })

  return { stats, loading, error, load }
}
