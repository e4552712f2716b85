// The detail page's handlers of card and bulk-bar events: single actions, bulk confirm, merge and the exports.
import { computed, onScopeDispose, ref, type Ref } from 'vue'
import { ElMessage } from 'element-plus'
import 'element-plus/es/components/message/style/css'
import { errorText } from '@/api/errors'
import type { Evidence, Task } from '@/api/types'
import type { MeetingStore } from '@/stores/meeting'
import { replaceTask } from '@/stores/meeting'
import { buildCsv, csvFileName, CSV_TYPE } from './csvExport'
import { downloadFile } from '@/app/download'
import { evidenceTexts } from './evidenceText'
import { buildIcal, icalFileName, ICAL_TYPE } from './icalExport'
import type { TaskChange } from './taskCardState'

export const SAVED_FLASH_MS = 2000

export interface ReviewPage {
  store: MeetingStore
  meetingEvidence: Ref<readonly Evidence[]>
  /** The local document's text, or the empty text when this device has none. */
  localText: () => string
  loadEvidence: () => Promise<void>
  /** The page's own state, when it keeps it; otherwise the handlers keep their own. */
  selectedIds?: Ref<Set<number>>
  bulkBusy?: Ref<boolean>
  flashedTaskId?: Ref<number | null>
}

/** Merge sends the smaller id as the source; anything but two ids gives no pair. */
export function mergePair(ids: Iterable<number>): [number, number] | null {
  const sorted = [...ids].sort((a, b) => a - b)
  return sorted.length === 2 ? [sorted[0], sorted[1]] : null
}

export function useTaskReview(page: ReviewPage) {
  const { store } = page
  const selectedIds = page.selectedIds ?? ref<Set<number>>(new Set())
  const bulkBusy = page.bulkBusy ?? ref(false)
  const flashedTaskId = page.flashedTaskId ?? ref<number | null>(null)
  let flashTimer: ReturnType<typeof setTimeout> | null = null

  const selectedCount = computed(() => selectedIds.value.size)
  const mergeable = computed(() => selectedIds.value.size === 2)

  function stopFlash() {
    if (flashTimer !== null) clearTimeout(flashTimer)
    flashTimer = null
  }
  onScopeDispose(stopFlash)

  async function confirm(task: Task) {
    try {
      await store.confirmTask(task.id)
      ElMessage.success('已确认')
    } catch (e) {
      ElMessage.error(errorText(e, '操作失败'))
    }
  }

  async function reject(task: Task) {
    try {
      await store.rejectTask(task.id)
      ElMessage.success('已忽略')
    } catch (e) {
      ElMessage.error(errorText(e, '操作失败'))
    }
  }

  async function save(task: Task, change: TaskChange) {
    try {
      await store.updateTask(task.id, change)
    } catch (e) {
      ElMessage.error(errorText(e, '保存失败'))
      return
    }
    flashedTaskId.value = task.id
    stopFlash()
    flashTimer = setTimeout(() => {
      flashTimer = null
      flashedTaskId.value = null
    }, SAVED_FLASH_MS)
  }

  function undoed(task: Task) {
    store.tasks = replaceTask(store.tasks, task)
  }

  function toggleSelect(task: Task) {
    const next = new Set(selectedIds.value)
    if (next.has(task.id)) next.delete(task.id)
    else next.add(task.id)
    selectedIds.value = next
  }

  function clearSelection() {
    selectedIds.value = new Set()
  }

  async function bulkConfirm() {
    const pending = store.tasks.filter((t) => selectedIds.value.has(t.id) && t.status === 'pending')
    if (pending.length === 0) {
      ElMessage.info('没有待确认的待办')
      return
    }
    bulkBusy.value = true
    try {
      await store.confirmTasks(pending.map((t) => t.id))
      clearSelection()
      ElMessage.success(`已确认 ${pending.length} 条`)
    } catch (e) {
      ElMessage.error(errorText(e, '批量确认失败'))
    } finally {
      bulkBusy.value = false
    }
  }

  async function merge() {
    const pair = mergePair(selectedIds.value)
    if (pair === null) return
    bulkBusy.value = true
    try {
      await store.mergeTask(pair[0], pair[1])
      clearSelection()
      await page.loadEvidence()
      ElMessage.success('已合并所选待办')
    } catch (e) {
      ElMessage.error(errorText(e, '合并失败'))
    } finally {
      bulkBusy.value = false
    }
  }

  /** The store's ticked tasks in its order; ids no longer there are ignored. */
  function tickedTasks(): Task[] | null {
    if (!store.current) return null
    const ticked = store.tasks.filter((t) => selectedIds.value.has(t.id))
    if (ticked.length === 0) {
      ElMessage.info('请先选择待办')
      return null
    }
    return ticked
  }

  function exportCsv() {
    const meeting = store.current
    const ticked = tickedTasks()
    if (!meeting || !ticked) return
    const evidenceOf = evidenceTexts(page.meetingEvidence.value, store.segments, page.localText())
    const csv = buildCsv(ticked, (t) => evidenceOf(t.id))
    downloadFile(csvFileName(meeting.title), csv, CSV_TYPE)
    ElMessage.success(`已导出 ${ticked.length} 条`)
  }

  function exportIcal() {
    const meeting = store.current
    const ticked = tickedTasks()
    if (!meeting || !ticked) return
    const file = buildIcal(ticked, new Date())
    downloadFile(icalFileName(meeting.title), file.content, ICAL_TYPE)
    ElMessage.success(
      file.skipped > 0
        ? `已导出 ${file.exported} 条，${file.skipped} 条没有截止日期已跳过`
        : `已导出 ${file.exported} 条`,
    )
  }

  return {
    selectedIds,
    selectedCount,
    mergeable,
    bulkBusy,
    flashedTaskId,
    confirm,
    reject,
    save,
    undoed,
    toggleSelect,
    clearSelection,
    bulkConfirm,
    merge,
    exportCsv,
    exportIcal,
  }
}
