// Evidence on the transcript: highlights of every task's spans, and the way from a task to its words.
import { computed, nextTick, onScopeDispose, ref, type Ref } from 'vue'
import { ElMessage } from 'element-plus'
import 'element-plus/es/components/message/style/css'
import { errorText } from '@/api/errors'
import type { Evidence, Segment, Task } from '@/api/types'
import type { MeetingStore } from '@/stores/meeting'

export const MARK_MS = 1500
export const NARROW_MAX_PX = 768

export interface SegmentRange {
  start: number
  end: number
}

/** Each span relative to its segment; spans of segments not in the list are dropped. */
export function highlightsOf(evidence: readonly Evidence[], segments: readonly Segment[]): Map<number, SegmentRange[]> {
  const byId = new Map(segments.map((s) => [s.id, s]))
  const out = new Map<number, SegmentRange[]>()
  for (const e of evidence) {
    const seg = byId.get(e.segment_id)
    if (!seg) continue
    const start = Math.max(0, e.start_offset - seg.start_offset)
    const end = Math.max(start, e.end_offset - seg.start_offset)
    const list = out.get(seg.id)
    if (list) list.push({ start, end })
    else out.set(seg.id, [{ start, end }])
  }
  return out
}

export interface EvidencePage {
  store: MeetingStore
  meetingEvidence: Ref<readonly Evidence[]>
  hasLocalText: () => boolean
  /** Switches a narrow window to the transcript pane. */
  showText: () => void
  /** The page's own state, when it keeps it. */
  activeSegmentId?: Ref<number | null>
  markedSegmentId?: Ref<number | null>
  markRange?: Ref<SegmentRange | null>
}

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()))

export function useEvidence(page: EvidencePage) {
  const activeSegmentId = page.activeSegmentId ?? ref<number | null>(null)
  const markedSegmentId = page.markedSegmentId ?? ref<number | null>(null)
  const markRange = page.markRange ?? ref<SegmentRange | null>(null)
  let markTimer: ReturnType<typeof setTimeout> | null = null

  const defaultHighlights = computed(() => highlightsOf(page.meetingEvidence.value, page.store.segments))

  function stopMark() {
    if (markTimer !== null) clearTimeout(markTimer)
    markTimer = null
  }
  onScopeDispose(stopMark)

  async function showEvidence(task: Task) {
    try {
      const first = (await page.store.fetchEvidence(task.id))[0]
      if (!first) {
        ElMessage.info('这条待办没找到原文出处')
        return
      }
      const segment = page.store.segments.find((s) => s.id === first.segment_id)
      if (!page.hasLocalText() || !segment) {
        ElMessage.info('这条待办引用的原文片段不在这台设备上')
        return
      }
      if (window.innerWidth <= NARROW_MAX_PX) {
        page.showText()
        await nextTick()
        await nextFrame()
      }
      document.getElementById(`seg-${segment.id}`)?.scrollIntoView({ behavior: 'smooth', block: 'center' })
      activeSegmentId.value = segment.id
      markedSegmentId.value = segment.id
      markRange.value = { start: first.start_offset, end: first.end_offset }
      stopMark()
      markTimer = setTimeout(() => {
        markTimer = null
        markedSegmentId.value = null
        markRange.value = null
      }, MARK_MS)
    } catch (e) {
      ElMessage.error(errorText(e, '原文出处加载失败'))
    }
  }

  return { activeSegmentId, markedSegmentId, markRange, defaultHighlights, showEvidence }
}
