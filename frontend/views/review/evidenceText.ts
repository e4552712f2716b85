// The words behind a task, cut from this device's copy of the meeting text.
import type { Evidence, Segment } from '@/api/types'
import { codePointSlicer } from '@/storage/slice'

export const EVIDENCE_JOINER = ' | '

/** Empty without local text; otherwise the task's spans in the order received, joined. */
export function evidenceTextOf(
  taskId: number,
  evidence: readonly Evidence[],
  segments: readonly Segment[],
  localText: string,
): string {
  if (localText === '') return ''
  return evidenceTexts(evidence, segments, localText)(taskId)
}

/** One split of the text for a whole export: the reader gives each task's joined spans. */
export function evidenceTexts(
  evidence: readonly Evidence[],
  segments: readonly Segment[],
  localText: string,
): (taskId: number) => string {
  if (localText === '') return () => ''
  const segmentIds = new Set(segments.map((s) => s.id))
  const slice = codePointSlicer(localText)
  return (taskId) =>
    evidence
      .filter((e) => e.task_id != null && e.task_id === taskId && segmentIds.has(e.segment_id))
      .map((e) => slice(e.start_offset, e.end_offset))
      .join(EVIDENCE_JOINER)
}
