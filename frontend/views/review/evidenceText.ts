// The words behind a task, cut from this device's copy of the meeting text.
import type { Evidence, Segment } from '@/api/types'
import { sliceCodePoints } from './codePoints'

export const EVIDENCE_JOINER = ' | '

/** Empty without local text; otherwise the task's spans in the order received, joined. */
export function evidenceTextOf(
  taskId: number,
  evidence: readonly Evidence[],
  segments: readonly Segment[],
  localText: string,
): string {
  if (localText === '') return ''
  const segmentIds = new Set(segments.map((s) => s.id))
  return evidence
    .filter((e) => e.task_id != null && e.task_id === taskId && segmentIds.has(e.segment_id))
    .map((e) => sliceCodePoints(localText, e.start_offset, e.end_offset))
    .join(EVIDENCE_JOINER)
}
