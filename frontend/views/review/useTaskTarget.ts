// Opening a task named in the address (`?task=<id>`, the task list's link): once the meeting's tasks are in, the
// card is brought into view, focused for the review keys and flashed, the way the review tools show a task.
import { nextTick, onScopeDispose, ref, watch } from 'vue'
import type { Task } from '@/api/types'

export const LOCATE_FLASH_MS = 1500

/** The task id of a `task` query value: a whole number from 1 up, else none. */
export function taskIdOf(raw: unknown): number | null {
  const value = Array.isArray(raw) ? raw[0] : raw
  if (typeof value !== 'string' || !/^[1-9]\d{0,15}$/.test(value)) return null
  const n = Number(value)
  return Number.isSafeInteger(n) ? n : null
}

export interface TaskTargetPage {
  /** The raw `task` query value. */
  query: () => unknown
  /** The loaded meeting's id, or null while loading or after a failure. */
  meetingId: () => number | null
  tasks: () => readonly Task[]
  visible: () => readonly Task[]
  /** Makes a task of the meeting visible when the filters hide it. */
  reveal: (task: Task) => void
  /** Shows the task pane (the mobile tab). */
  showTasks: () => void
  focus: (id: number) => void
}

export function useTaskTarget(page: TaskTargetPage) {
  const flashedId = ref<number | null>(null)
  let timer: ReturnType<typeof setTimeout> | null = null
  // One visit per meeting and task: a refresh after an edit must not pull the view back to the linked card.
  let done: string | null = null

  function stop() {
    if (timer !== null) clearTimeout(timer)
    timer = null
  }
  onScopeDispose(stop)

  async function open(task: Task) {
    page.showTasks()
    if (!page.visible().some((t) => t.id === task.id)) page.reveal(task)
    page.focus(task.id)
    flashedId.value = task.id
    stop()
    timer = setTimeout(() => {
      timer = null
      flashedId.value = null
    }, LOCATE_FLASH_MS)
    await nextTick()
    // one more frame so that the mobile tab switch has laid the pane out before it is scrolled
    await new Promise<void>((r) => requestAnimationFrame(() => r()))
    document.querySelector(`[data-task-id="${task.id}"]`)?.scrollIntoView({ behavior: 'smooth', block: 'center' })
  }

  watch(
    () => [taskIdOf(page.query()), page.meetingId(), page.tasks()] as const,
    ([id, meetingId, tasks]) => {
      if (id === null || meetingId === null) return
      const key = `${meetingId}:${id}`
      if (done === key) return
      const task = tasks.find((t) => t.id === id)
      if (!task) return
      done = key
      void open(task)
    },
    { immediate: true },
  )

  return { flashedId }
}
