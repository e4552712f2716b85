// One meeting's change log, twenty entries a page.
import { ref } from 'vue'
import { errorText } from '@/api/errors'
import { getMeetingHistory } from '@/api/review'
import type { HistoryEntry } from '@/api/types'

export const HISTORY_LOAD_FALLBACK = '加载失败'

/** The route's id as a number; anything that is not finite asks for meeting 0 and shows the service's refusal. */
export function meetingIdOf(raw: unknown): number {
  const n = Number(raw)
  return Number.isFinite(n) ? n : 0
}

export function useHistoryPage(rawId: () => unknown) {
  const entries = ref<HistoryEntry[]>([])
  const total = ref(0)
  const page = ref(1)
  const loading = ref(false)
  const error = ref('')
  // Only the newest load's answer is applied, so a quick page change cannot show an older page.
  let latest = 0

  async function load() {
    const mine = ++latest
    loading.value = true
    error.value = ''
    try {
      const answer = await getMeetingHistory(meetingIdOf(rawId()), page.value)
      if (mine !== latest) return
      entries.value = Array.isArray(answer?.items) ? answer.items : []
      total.value = typeof answer?.total === 'number' ? answer.total : 0
    } catch (e) {
      if (mine === latest) error.value = errorText(e, HISTORY_LOAD_FALLBACK)
    } finally {
      if (mine === latest) loading.value = false
    }
  }

  function choosePage(p: number) {
    page.value = p
    void load()
  }

  return { entries, total, page, loading, error, load, choosePage }
}
