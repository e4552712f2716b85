// The detail page's state and its loads. The page creates it once and provides it, so that the task cards,
// the evidence marks and the re-parse tools read and change the same state and ask for the same refresh.
import { computed, inject, onBeforeUnmount, provide, reactive, ref, shallowRef, type InjectionKey } from 'vue'
import { ElMessage } from 'element-plus'
import 'element-plus/es/components/message/style/css'
import { errorText } from '@/api/errors'
import { listMeetingEvidence, listMeetingTasks, listSegments } from '@/api/meetings'
import type { Evidence, ReparseCandidate, Segment } from '@/api/types'
import { hasText, type DocRecord } from '@/storage/db'
import { findDoc } from '@/storage/attach'
import { readAudio } from '@/storage/opfs'
import { currentOwnerId } from '@/storage/owner'
import { codePointSlicer } from '@/storage/slice'
import { useMeetingStore } from '@/stores/meeting'
import type { Range } from './segmentPieces'
import { assigneeChoices, initialFilters, visibleTasks } from './taskFilters'

export interface TextSelection {
  segmentId: number
  start: number
  end: number
  text: string
}

export type MobileTab = 'tasks' | 'text'

export const NO_LOCAL_TEXT_WARNING = '这台设备上没有原文，没法提取。到创建这份会议的设备上打开，或者重新导入原文。'

/** A route id as a meeting id: anything that is not a finite number asks for meeting 0. */
export function meetingIdOf(raw: unknown): number {
  const n = Number(raw)
  return Number.isFinite(n) ? n : 0
}

/** Every evidence span, moved into its segment; spans of segments not in the list are dropped. */
export function evidenceHighlights(evidence: readonly Evidence[], segments: readonly Segment[]): Map<number, Range[]> {
  const starts = new Map(segments.map((s) => [s.id, s.start_offset]))
  const out = new Map<number, Range[]>()
  for (const e of evidence) {
    const base = starts.get(e.segment_id)
    if (base === undefined) continue
    const start = Math.max(0, e.start_offset - base)
    const end = Math.max(start, e.end_offset - base)
    out.set(e.segment_id, [...(out.get(e.segment_id) ?? []), { start, end }])
  }
  return out
}

/** Each segment's text, cut out of the local source by the service's code-point offsets. */
export function cutSegments(text: string, segments: readonly Segment[]): Map<number, string> {
  const slice = codePointSlicer(text)
  return new Map(segments.map((s) => [s.id, slice(s.start_offset, s.end_offset)]))
}

export function useMeetingDetail() {
  const store = useMeetingStore()
  const meetingId = ref(0)
  const localDoc = shallowRef<DocRecord | null>(null)
  const segmentTexts = shallowRef<Map<number, string>>(new Map())
  const audioUrl = ref('')
  const meetingEvidence = shallowRef<Evidence[]>([])
  const selectedTaskIds = ref<Set<number>>(new Set())
  const bulkBusy = ref(false)
  const textSelection = ref<TextSelection | null>(null)
  const candidates = shallowRef<ReparseCandidate[]>([])
  const reparseBusy = ref(false)
  const mobileTab = ref<MobileTab>('tasks')
  const filters = reactive(initialFilters())
  const activeSegmentId = ref<number | null>(null)
  const markedSegmentId = ref<number | null>(null)
  const markRange = ref<Range | null>(null)
  const flashedTaskId = ref<number | null>(null)

  const hasLocalText = computed(() => hasText(localDoc.value))
  // The same names keep the same list, so a confirm or an edit does not redraw the filter bar's select.
  const assignees = computed<string[]>((prev) => {
    const next = assigneeChoices(store.tasks)
    return prev && prev.length === next.length && prev.every((n, i) => n === next[i]) ? prev : next
  })
  const visible = computed(() => visibleTasks(store.tasks, filters))
  const highlights = computed(() => evidenceHighlights(meetingEvidence.value, store.segments))

  function setAudio(blob: Blob | null) {
    if (audioUrl.value) URL.revokeObjectURL(audioUrl.value)
    audioUrl.value = blob ? URL.createObjectURL(blob) : ''
  }

  function fillTexts() {
    const doc = localDoc.value
    segmentTexts.value = doc && hasText(doc) ? cutSegments(doc.text!, store.segments) : new Map()
  }

  async function loadEvidence() {
    const id = store.current?.id ?? meetingId.value
    try {
      meetingEvidence.value = (await listMeetingEvidence(id)).items
    } catch (e) {
      ElMessage.error(errorText(e, '加载原文出处失败'))
    }
  }

  async function load(rawId: unknown = meetingId.value) {
    const id = meetingIdOf(rawId)
    meetingId.value = id
    store.clearDetail()
    localDoc.value = null
    segmentTexts.value = new Map()
    meetingEvidence.value = []
    selectedTaskIds.value = new Set()
    textSelection.value = null
    candidates.value = []
    mobileTab.value = 'tasks'
    setAudio(null)

    await Promise.all([store.fetchDetail(id), loadEvidence()])
    const meeting = store.current
    if (!meeting) return
    try {
      const owner = currentOwnerId()
      const doc = owner == null ? null : await findDoc(meeting.raw_sha256, owner)
      localDoc.value = doc
      fillTexts()
      if (meeting.source_kind === 'audio' && doc && owner != null) setAudio(await readAudio(doc.sha256, owner))
    } catch (e) {
      localDoc.value = null
      segmentTexts.value = new Map()
      ElMessage.error(errorText(e, '读取本机原文失败'))
    }
  }

  async function refresh() {
    const meeting = store.current
    if (!meeting) return
    try {
      const [segments, tasks] = await Promise.all([listSegments(meeting.id), listMeetingTasks(meeting.id)])
      store.segments = segments.items
      store.tasks = tasks.items
      fillTexts()
    } catch (e) {
      ElMessage.error(errorText(e, '刷新待办失败'))
      return
    }
    await loadEvidence()
  }

  async function startParse() {
    const meeting = store.current
    const doc = localDoc.value
    if (!meeting || !doc || !hasText(doc)) {
      ElMessage.warning(NO_LOCAL_TEXT_WARNING)
      return
    }
    let count: number
    try {
      count = await store.parseMeeting(meeting.id, doc.text!, meeting.meeting_date)
    } catch (e) {
      ElMessage.error(errorText(e, store.error || '提取失败'))
      return
    }
    await refresh()
    ElMessage.success(`提取完成，新增 ${count} 条待办`)
  }

  function scrollToSegment(segmentId: number) {
    document.getElementById(`seg-${segmentId}`)?.scrollIntoView({ behavior: 'smooth', block: 'center' })
  }

  function showTasksPane() {
    document.getElementById('task-panel')?.scrollIntoView({ behavior: 'smooth', block: 'start' })
  }

  onBeforeUnmount(() => {
    setAudio(null)
  })

  const detail = {
    store,
    meetingId,
    localDoc,
    segmentTexts,
    audioUrl,
    meetingEvidence,
    selectedTaskIds,
    bulkBusy,
    textSelection,
    candidates,
    reparseBusy,
    mobileTab,
    filters,
    activeSegmentId,
    markedSegmentId,
    markRange,
    flashedTaskId,
    hasLocalText,
    assignees,
    visible,
    highlights,
    load,
    refresh,
    loadEvidence,
    startParse,
    scrollToSegment,
    showTasksPane,
  }
  provide(DETAIL_KEY, detail)
  return detail
}

export type MeetingDetail = ReturnType<typeof useMeetingDetail>

const DETAIL_KEY: InjectionKey<MeetingDetail> = Symbol('meeting-detail')

/** The open page's state, for the components inside the detail page. */
export function useMeetingDetailContext(): MeetingDetail {
  const detail = inject(DETAIL_KEY)
  if (!detail) throw new Error('useMeetingDetailContext outside the meeting detail page')
  return detail
}
