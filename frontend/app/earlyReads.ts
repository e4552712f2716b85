// The first read of each page that has one, to start while a stored sign-in is being checked (see api/early).
import type { RouteLocationNormalized } from 'vue-router'
import { LOCAL_MARKS_KEY, MEETING_LIST_KEY, STATS_KEY, startEarly, taskListKey } from '@/api/early'
import { listMeetings } from '@/api/meetings'
import { getStats, queryTasks } from '@/api/tasks'
import type { ItemList, Meeting } from '@/api/types'
import { currentOwnerId } from '@/storage/owner'

// A page opens unfiltered: these are the reads its setup makes first.
const FIRST_READS: Record<string, [string, () => Promise<unknown>]> = {
  'task-list': [taskListKey({}), () => queryTasks({})],
  'meeting-list': [MEETING_LIST_KEY, () => listMeetings()],
  stats: [STATS_KEY, () => getStats()],
}

/** Which digests of a meeting list this device holds, for whom: what the list page looks up once it has its rows. */
export interface LocalMarks {
  owner: number | null
  digests: string[]
  here: Set<string>
}

/**
 * The list's local-source marks, looked up as soon as the list answers, while the page's code still loads and
 * its rows are drawn. Any failure gives null: the page then looks up for itself and reports its own failure.
 */
function startLocalMarks(list: Promise<ItemList<Meeting>>): void {
  const owner = currentOwnerId()
  startEarly<LocalMarks | null>(LOCAL_MARKS_KEY, async () => {
    try {
      const digests = (await list).items.map((m) => m.raw_sha256)
      const { digestsHere } = await import('@/storage/attach')
      return { owner, digests, here: await digestsHere(digests, owner) }
    } catch {
      return null
    }
  })
}

export function startFirstRead(to: Pick<RouteLocationNormalized, 'name' | 'meta'>, hasToken: boolean): void {
  if (!hasToken || to.meta.public === true || typeof to.name !== 'string') return
  const read = FIRST_READS[to.name]
  if (!read) return
  const answer = startEarly(read[0], read[1])
  if (answer && read[0] === MEETING_LIST_KEY) startLocalMarks(answer as Promise<ItemList<Meeting>>)
}
