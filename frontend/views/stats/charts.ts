// Only the chart kinds this page draws, so no other page carries chart code.
import { BarChart, LineChart, PieChart } from 'echarts/charts'
import { GridComponent, TooltipComponent } from 'echarts/components'
import { init, use, type ECharts } from 'echarts/core'
import { CanvasRenderer } from 'echarts/renderers'

use([BarChart, PieChart, LineChart, GridComponent, TooltipComponent, CanvasRenderer])

export type Chart = Pick<ECharts, 'setOption' | 'resize' | 'dispose'>

export function makeChart(el: HTMLElement): Chart {
  return init(el)
}
