// Range and full re-parse of the open meeting, with the candidate list they fill.
import { ref, type Ref } from 'vue'
import { ElMessage } from 'element-plus'
import { askFirst } from '@/app/askFirst'
import 'element-plus/es/components/message/style/css'
import 'element-plus/es/components/message-box/style/css'
import { errorText } from '@/api/errors'
import { previewReparseAll, reparseAll, reparseRange } from '@/api/review'
import type { Meeting, ReparseCandidate } from '@/api/types'
import type { TextSelection } from '@/views/meeting/useMeetingDetail'

export const QUOTE_POINTS = 40

export function shortQuote(quote: string): string {
  const points = Array.from(quote)
  return points.length <= QUOTE_POINTS ? quote : `${points.slice(0, QUOTE_POINTS).join('')}…`
}

export interface ReparsePage {
  meeting: () => Meeting | null
  /** The local document's text, or the empty text when this device has none. */
  localText: () => string
  selection: Ref<TextSelection | null>
  /** Loads the page again after a full re-parse. */
  reload: () => Promise<void>
  /** The page's own state, when it keeps it. */
  candidates?: Ref<ReparseCandidate[]>
  reparseBusy?: Ref<boolean>
}

export function useReparse(page: ReparsePage) {
  const candidates = page.candidates ?? ref<ReparseCandidate[]>([])
  const reparseBusy = page.reparseBusy ?? ref(false)
  const fullBusy = ref(false)

  async function reparseSelection() {
    const meeting = page.meeting()
    const selection = page.selection.value
    if (!meeting || !selection) return
    const text = page.localText()
    if (text === '') {
      ElMessage.warning('这台设备上没有原文，没法再从这段找待办。')
      return
    }
    if (reparseBusy.value) return
    const length = Array.from(text).length
    if (!(selection.start >= 0 && selection.start < selection.end && selection.end <= length)) {
      ElMessage.warning('所选范围不在原文内，请重新选择')
      return
    }
    reparseBusy.value = true
    try {
      const answer = await reparseRange(meeting.id, {
        text,
        start_offset: selection.start,
        end_offset: selection.end,
        base_date: meeting.meeting_date,
      })
      candidates.value = answer.items
      if (answer.items.length === 0) ElMessage.info('这段没有找到候选待办')
    } catch (e) {
      ElMessage.error(errorText(e, '提取失败'))
    } finally {
      reparseBusy.value = false
    }
  }

  async function reparseWhole() {
    const meeting = page.meeting()
    const text = page.localText()
    if (!meeting || text === '') {
      ElMessage.warning('这台设备上没有原文，没法重新提取。')
      return
    }
    // A second start while one runs would ask the service to replace the tasks twice.
    if (fullBusy.value) return
    fullBusy.value = true
    try {
      let preview
      try {
        preview = await previewReparseAll(meeting.id)
      } catch (e) {
        ElMessage.error(errorText(e, '重新提取失败'))
        return
      }
      const message = `将删除 ${preview.to_delete} 条自动待确认待办、保留 ${preview.to_keep_manual} 条已核对待办、同时清空 ${preview.logs_to_delete} 条修改记录，手动待办的原文出处不受影响。`
      if (!(await askFirst(message, '重新提取全部', '继续'))) return
      try {
        const result = await reparseAll(meeting.id, text, meeting.meeting_date)
        ElMessage.success(`新增 ${result.added} / 移除 ${result.removed} / 共 ${result.task_count}`)
      } catch (e) {
        ElMessage.error(errorText(e, '重新提取失败'))
        return
      }
      await page.reload()
    } finally {
      fullBusy.value = false
    }
  }

  function clearCandidates() {
    candidates.value = []
  }

  return { candidates, reparseBusy, fullBusy, reparseSelection, reparseWhole, clearCandidates }
}
