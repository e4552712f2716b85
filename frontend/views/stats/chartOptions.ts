// The three charts' full descriptions, built from the service's lists as they came.
import type { DateCount, NameCount } from '@/api/types'

export const PALETTE = ['#1A1A1B', '#8A8F98', '#C9CDD4', '#E5E7EB']
export const AXIS_LABEL = '#9AA0A6'
export const AXIS_LINE = '#ECECEE'
export const GRID_LINE = '#F2F2F3'
export const PLOT_GRID = { left: 40, right: 16, top: 24, bottom: 48 }
export const INK = '#1A1A1B'

const categoryAxis = (data: string[], extra: Record<string, unknown> = {}) => ({
  type: 'category',
  data,
  axisLine: { lineStyle: { color: AXIS_LINE } },
  axisTick: { show: false },
  axisLabel: { color: AXIS_LABEL, ...extra },
})

const valueAxis = () => ({
  type: 'value',
  axisLabel: { color: AXIS_LABEL },
  splitLine: { lineStyle: { color: GRID_LINE } },
})

export function barOption(rows: NameCount[]) {
  return {
    color: PALETTE,
    grid: PLOT_GRID,
    tooltip: { trigger: 'axis' },
    xAxis: categoryAxis(
      rows.map((r) => r.name),
      // every owner keeps its label
      { interval: 0, rotate: 20 },
    ),
    yAxis: valueAxis(),
    series: [
      {
        type: 'bar',
        data: rows.map((r) => r.count),
        barMaxWidth: 32,
        itemStyle: { color: INK, borderRadius: [4, 4, 0, 0] },
      },
    ],
  }
}

export function ringOption(rows: NameCount[]) {
  return {
    color: PALETTE,
    tooltip: { trigger: 'item' },
    series: [
      {
        type: 'pie',
        radius: ['40%', '65%'],
        data: rows.map((r) => ({ name: r.name, value: r.count })),
        // On a phone the space beside the ring is narrow: short leader lines leave room for the whole label,
        // which must never shrink to "..." (a count the user cannot read).
        label: { formatter: '{b}: {c}', color: '#5F6368', fontSize: 12, overflow: 'none' },
        labelLine: { length: 8, length2: 6 },
        itemStyle: { borderColor: '#FFFFFF', borderWidth: 2 },
      },
    ],
  }
}

export function lineOption(rows: DateCount[]) {
  return {
    color: PALETTE,
    grid: PLOT_GRID,
    tooltip: { trigger: 'axis' },
    xAxis: categoryAxis(rows.map((r) => r.date)),
    yAxis: valueAxis(),
    series: [
      {
        type: 'line',
        smooth: true,
        data: rows.map((r) => r.count),
        lineStyle: { width: 1.5, color: INK },
        itemStyle: { color: INK },
        symbolSize: 4,
      },
    ],
  }
}

/** The slice colour a ring row gets: the palette repeats. */
export const sliceColour = (index: number): string => PALETTE[index % PALETTE.length]

/** A distribution as a list; anything else the service might send reads as no rows. */
export const rowsOf = <T>(list: T[] | null | undefined): T[] => (Array.isArray(list) ? list : [])
