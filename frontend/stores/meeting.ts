import { defineStore } from 'pinia'
import { ref } from 'vue'
import { MEETING_LIST_KEY, takeEarly } from '@/api/early'
import { errorText } from '@/api/errors'
import * as meetingsApi from '@/api/meetings'
import * as tasksApi from '@/api/tasks'
import type { Evidence, Meeting, Segment, Task, TaskPatch } from '@/api/types'

export const PARSE_TICK_MS = 1000

/** A new list with the task of the same id swapped for `next`; an unknown id is never added. */
export function replaceTask(list: readonly Task[], next: Task): Task[] {
  return list.map((t) => (t.id === next.id ? next : t))
}

export const useMeetingStore = defineStore('meeting', () => {
  const meetings = ref<Meeting[]>([])
  const current = ref<Meeting | null>(null)
  const segments = ref<Segment[]>([])
  const tasks = ref<Task[]>([])
  const loading = ref(false)
  const error = ref('')
  const parsing = ref(false)
  const parseSeconds = ref(0)
  const evidenceByTask = ref<Record<number, Evidence[]>>({})

  let ticker: ReturnType<typeof setInterval> | null = null

  function stopTicker(): void {
    if (ticker !== null) clearInterval(ticker)
    ticker = null
  }

  async function fetchMeetings(): Promise<void> {
    loading.value = true
    error.value = ''
    try {
      meetings.value = (await takeEarly(MEETING_LIST_KEY, () => meetingsApi.listMeetings())).items
    } catch (e) {
      error.value = errorText(e)
    } finally {
      loading.value = false
    }
  }

  async function fetchDetail(id: number): Promise<void> {
    loading.value = true
    error.value = ''
    evidenceByTask.value = {}
    // Promise.all rejects with the first failure to arrive, and nothing is applied unless all three succeed.
    try {
      const [m, s, t] = await Promise.all([
        meetingsApi.getMeeting(id),
        meetingsApi.listSegments(id),
        meetingsApi.listMeetingTasks(id),
      ])
      current.value = m
      segments.value = s.items
      tasks.value = t.items
    } catch (e) {
      error.value = errorText(e)
    } finally {
      loading.value = false
    }
  }

  async function refreshTasks(id: number): Promise<void> {
    tasks.value = (await meetingsApi.listMeetingTasks(id)).items
  }

  async function parseMeeting(id: number, text: string, baseDate: string | null): Promise<number> {
    parsing.value = true
    parseSeconds.value = 0
    error.value = ''
    stopTicker()
    ticker = setInterval(() => {
      parseSeconds.value += 1
    }, PARSE_TICK_MS)
    try {
      const result = await meetingsApi.parseMeeting(id, text, baseDate)
      await refreshTasks(id)
      evidenceByTask.value = {}
      return result.task_count
    } catch (e) {
      error.value = errorText(e)
      throw e
    } finally {
      parsing.value = false
      stopTicker()
    }
  }

  async function changeTask(call: () => Promise<Task>): Promise<Task> {
    try {
      const next = await call()
      tasks.value = replaceTask(tasks.value, next)
      return next
    } catch (e) {
      error.value = errorText(e)
      throw e
    }
  }

  const updateTask = (id: number, patch: TaskPatch) => changeTask(() => tasksApi.updateTask(id, patch))
  const confirmTask = (id: number) => changeTask(() => tasksApi.confirmTask(id))
  const rejectTask = (id: number) => changeTask(() => tasksApi.rejectTask(id))

  async function mergeTask(sourceId: number, targetId: number): Promise<void> {
    const open = current.value
    if (!open) return
    try {
      await tasksApi.mergeTask(sourceId, targetId)
      await refreshTasks(open.id)
      evidenceByTask.value = {}
    } catch (e) {
      error.value = errorText(e)
      throw e
    }
  }

  async function fetchEvidence(taskId: number): Promise<Evidence[]> {
    const cached = evidenceByTask.value[taskId]
    if (cached !== undefined) return cached
    const items = (await tasksApi.getTaskEvidence(taskId)).items
    evidenceByTask.value = { ...evidenceByTask.value, [taskId]: items }
    return items
  }

  function clearDetail(): void {
    stopTicker()
    current.value = null
    segments.value = []
    tasks.value = []
    evidenceByTask.value = {}
    parsing.value = false
    parseSeconds.value = 0
    error.value = ''
  }

  return {
    meetings,
    current,
    segments,
    tasks,
    loading,
    error,
    parsing,
    parseSeconds,
    evidenceByTask,
    fetchMeetings,
    fetchDetail,
    refreshTasks,
    parseMeeting,
    updateTask,
    confirmTask,
    rejectTask,
    mergeTask,
    fetchEvidence,
    clearDetail,
  }
})

export type MeetingStore = ReturnType<typeof useMeetingStore>
