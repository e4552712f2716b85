// Which of the open meeting's tasks the task pane shows, and the filter bar's input rules.
import type { Task } from '@/api/types'

export type StatusFilter = 'all' | 'pending' | 'confirmed' | 'done' | 'rejected'
export type PriorityFilter = 'all' | 'high' | 'medium' | 'low'

export interface TaskFilterState {
  status: StatusFilter
  assignee: string
  priority: PriorityFilter
  keyword: string
  /** Minimum confidence in percent, 0–100. */
  confidence: number
  needsReview: boolean
}

export const NEEDS_REVIEW_BELOW = 0.8

export const initialFilters = (): TaskFilterState => ({
  status: 'all',
  assignee: '',
  priority: 'all',
  keyword: '',
  confidence: 0,
  needsReview: false,
})

export function visibleTasks(tasks: readonly Task[], f: TaskFilterState): Task[] {
  const keyword = f.keyword.trim().toLowerCase()
  return tasks.filter(
    (t) =>
      (f.status === 'all' ? t.status !== 'rejected' : t.status === f.status) &&
      (!f.needsReview || t.confidence < NEEDS_REVIEW_BELOW || t.status === 'pending') &&
      (f.assignee === '' || t.assignee_name === f.assignee) &&
      (f.priority === 'all' || t.priority === f.priority) &&
      // rounded like the label, so that 0.29 passes a threshold of 29 although 0.29 * 100 is 28.999…
      !(Math.round(t.confidence * 1e6) / 1e4 < f.confidence) &&
      (keyword === '' || t.title.toLowerCase().includes(keyword)),
  )
}

/** Distinct owners that are not blank, in order of first appearance, each as written. */
export function assigneeChoices(tasks: readonly Task[]): string[] {
  const seen = new Set<string>()
  for (const t of tasks) {
    const name = t.assignee_name
    if (typeof name === 'string' && name.trim() !== '') seen.add(name)
  }
  return [...seen]
}

const STATUSES = new Set(['all', 'pending', 'confirmed', 'done', 'rejected'])
const PRIORITIES = new Set(['all', 'high', 'medium', 'low'])

export const acceptStatus = (v: unknown): v is StatusFilter => typeof v === 'string' && STATUSES.has(v)
export const acceptPriority = (v: unknown): v is PriorityFilter => typeof v === 'string' && PRIORITIES.has(v)
export const acceptText = (v: unknown): v is string => typeof v === 'string'
export const acceptNumber = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v)
