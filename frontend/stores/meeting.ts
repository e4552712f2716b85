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

/** `replaceTask` for several answers at once; of two answers for one id the later one holds. */
export function replaceTasks(list: readonly Task[], next: readonly Task[]): Task[] {
  const byId = new Map(next.map((t) => [t.id, t]))
  return list.map((t) => byId.get(t.id) ?? t)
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

  /**
   * Confirms the tasks one after another and stops at the first failure. The list takes the answers once a
   * frame (and all that are left at the end), so a frame shows every answer that came before it, as one
   * update per answer would, and the next call goes out as soon as an answer is in.
   */
  async function confirmTasks(ids: readonly number[]): Promise<void> {
    const answered: Task[] = []
    let frame: number | null = null
    const apply = () => {
      if (frame !== null) cancelAnimationFrame(frame)
      frame = null
      if (answered.length > 0) tasks.value = replaceTasks(tasks.value, answered.splice(0))
    }
    try {
      for (const id of ids) {
        answered.push(await tasksApi.confirmTask(id))
        frame ??= requestAnimationFrame(apply)
      }
    } catch (e) {
      error.value = errorText(e)
      throw e
    } finally {
      apply()
    }
  }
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
    confirmTasks,
    rejectTask,
    mergeTask,
    fetchEvidence,
    clearDetail,
  }
})

export type MeetingStore = ReturnType<typeof useMeetingStore>
