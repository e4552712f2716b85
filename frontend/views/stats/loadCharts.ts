// The chart code is most of what the stats page loads. It is fetched beside the page and its data, not after
// them, and the cards show without waiting for it.
import type { Chart } from './charts'

export type MakeChart = (el: HTMLElement) => Chart

let loading: Promise<MakeChart> | null = null

/** The chart maker, fetched once; a failed fetch is tried again on the next call. */
export function loadMakeChart(): Promise<MakeChart> {
  loading ??= import('./charts').then(
    (m) => m.makeChart,
    (e: unknown) => {
      loading = null
      throw e
    },
  )
  return loading
}
