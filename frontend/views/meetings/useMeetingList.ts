// The meeting list's data: the store's list, which sources are on this device, the search and deleting.
import { computed, ref } from 'vue'
import { ElMessage } from 'element-plus'
import { askFirst } from '@/app/askFirst'
import 'element-plus/es/components/message/style/css'
import 'element-plus/es/components/message-box/style/css'
import { LOCAL_MARKS_KEY, takeEarly } from '@/api/early'
import { errorText } from '@/api/errors'
import { deleteMeeting } from '@/api/meetings'
import type { Meeting } from '@/api/types'
import type { LocalMarks } from '@/app/earlyReads'
import { db } from '@/storage/db'
import { digestsHere } from '@/storage/attach'
import { currentOwnerId } from '@/storage/owner'
import { useMeetingStore } from '@/stores/meeting'
import { TEXTS } from './meetingRules'

/** Meetings whose lower-cased title holds the trimmed, lower-cased search; all of them for a blank search. */
export function filterMeetings(list: readonly Meeting[], search: string): Meeting[] {
  const q = search.trim().toLowerCase()
  return q === '' ? [...list] : list.filter((m) => m.title.toLowerCase().includes(q))
}

export function useMeetingList() {
  const store = useMeetingStore()
  const search = ref('')
  const local = ref<Set<string>>(new Set())
  const localDone = ref(false)

  const visible = computed(() => filterMeetings(store.meetings, search.value))
  const notHere = computed(() =>
    localDone.value ? store.meetings.filter((m) => !local.value.has(m.raw_sha256)).length : store.meetings.length,
  )

  async function checkLocal() {
    localDone.value = false
    try {
      const owner = currentOwnerId()
      const digests = store.meetings.map((m) => m.raw_sha256)
      const lookUp = async (): Promise<LocalMarks> => ({ owner, digests, here: await digestsHere(digests, owner) })
      // the look-up started with the list's first read, when it was made for these very rows and owner
      const fits = (early: LocalMarks | null) =>
        early !== null &&
        early.owner === owner &&
        early.digests.length === digests.length &&
        early.digests.every((d, i) => d === digests[i])
      const marks = await takeEarly<LocalMarks | null>(LOCAL_MARKS_KEY, lookUp, fits)
      local.value = marks?.here ?? new Set()
    } catch (e) {
      local.value = new Set()
      ElMessage.error(errorText(e, TEXTS.localCheckFailed))
    } finally {
      localDone.value = true
    }
  }

  async function refresh() {
    // The database opens while the list loads, so the marks follow the rows at once.
    void db.open().catch(() => undefined)
    await store.fetchMeetings()
    await checkLocal()
  }

  async function remove(m: Meeting) {
    if (!(await askFirst(`删除会议「${m.title}」？该操作会同时删除服务端的分段和任务。`, '确认删除', '删除'))) return
    try {
      await deleteMeeting(m.id)
    } catch (e) {
      ElMessage.error(errorText(e, TEXTS.deleteFailed))
      return
    }
    ElMessage.success('已删除')
    await refresh()
  }

  return { store, search, local, localDone, visible, notHere, refresh, remove }
}
