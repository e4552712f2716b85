// The way from a task to its words: the transcript scrolled to the first span, which carries the mark a moment.
import { nextTick, onScopeDispose, ref, toRaw, type Ref } from 'vue'
import { ElMessage } from 'element-plus'
import 'element-plus/es/components/message/style/css'
import { errorText } from '@/api/errors'
import type { Task } from '@/api/types'
import type { MeetingStore } from '@/stores/meeting'
import type { Range } from '@/views/meeting/segmentPieces'

export const MARK_MS = 1500
export const NARROW_MAX_PX = 768

export interface EvidencePage {
  store: MeetingStore
  hasLocalText: () => boolean
  /** Switches a narrow window to the transcript pane. */
  showText: () => void
  /** The page's own state, when it keeps it. */
  activeSegmentId?: Ref<number | null>
  markedSegmentId?: Ref<number | null>
  markRange?: Ref<Range | null>
}

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()))

export function useEvidence(page: EvidencePage) {
  const activeSegmentId = page.activeSegmentId ?? ref<number | null>(null)
  const markedSegmentId = page.markedSegmentId ?? ref<number | null>(null)
  const markRange = page.markRange ?? ref<Range | null>(null)
  let markTimer: ReturnType<typeof setTimeout> | null = null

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
      const segment = toRaw(page.store.segments).find((s) => s.id === first.segment_id)
      if (!page.hasLocalText() || !segment) {
        ElMessage.info('这条待办引用的原文片段不在这台设备上')
        return
      }
      if (window.innerWidth <= NARROW_MAX_PX) {
        page.showText()
        await nextTick()
        await nextFrame()
      }
      activeSegmentId.value = segment.id
      markedSegmentId.value = segment.id
      markRange.value = { start: first.start_offset, end: first.end_offset }
      stopMark()
      markTimer = setTimeout(() => {
        markTimer = null
        markedSegmentId.value = null
        markRange.value = null
      }, MARK_MS)
      // Scrolling measures the page: after the mark is drawn in, so the frame lays the transcript out once.
      await nextTick()
      document.getElementById(`seg-${segment.id}`)?.scrollIntoView({ behavior: 'smooth', block: 'center' })
    } catch (e) {
      ElMessage.error(errorText(e, '原文出处加载失败'))
    }
  }

  return { activeSegmentId, markedSegmentId, markRange, showEvidence }
}
