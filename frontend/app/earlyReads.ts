// The first read of each page that has one, to start while a stored sign-in is being checked (see api/early).
import type { RouteLocationNormalized } from 'vue-router'
import { MEETING_LIST_KEY, STATS_KEY, startEarly, taskListKey } from '@/api/early'
import { listMeetings } from '@/api/meetings'
import { getStats, queryTasks } from '@/api/tasks'

// A page opens unfiltered: these are the reads its setup makes first.
const FIRST_READS: Record<string, [string, () => Promise<unknown>]> = {
  'task-list': [taskListKey({}), () => queryTasks({})],
  'meeting-list': [MEETING_LIST_KEY, () => listMeetings()],
  stats: [STATS_KEY, () => getStats()],
}

export function startFirstRead(to: Pick<RouteLocationNormalized, 'name' | 'meta'>, hasToken: boolean): void {
  if (!hasToken || to.meta.public === true || typeof to.name !== 'string') return
  const read = FIRST_READS[to.name]
  if (read) startEarly(read[0], read[1])
}
