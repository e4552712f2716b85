// Creating a meeting from a source: the source is kept on this device first, then the meeting is created,
// then the record points at it. A failed step takes back what this creation added, so no record or meeting
// is left half-made.
import { createMeeting, deleteMeeting } from '@/api/meetings'
import type { Meeting } from '@/api/types'
import { db, type DocRecord } from '@/storage/db'
import { findDoc } from '@/storage/attach'
import { hashFile, hashText } from '@/storage/hash'
import { saveAudio } from '@/storage/opfs'
import { countCodePoints } from '@/storage/slice'

export interface SourceToCreate {
  title: string
  meetingDate: string
  /** Trimmed text, or the transcript of `audio`. */
  text: string
  audio: File | null
  owner: number
}

type Undo = () => Promise<unknown>

async function keepDocument(source: SourceToCreate, sha256: string): Promise<{ docId: number; undo: Undo }> {
  const { text, audio, owner } = source
  const existing = await findDoc(sha256, owner)
  if (existing?.docId != null) {
    const docId = existing.docId
    const before: Partial<DocRecord> = {
      kind: existing.kind,
      text: existing.text,
      byteSize: existing.byteSize,
      serverMeetingId: existing.serverMeetingId,
    }
    const changes: Partial<DocRecord> = audio
      ? { kind: 'audio', text, byteSize: audio.size, ownerId: owner }
      : { text, ownerId: owner }
    await db.docs.update(docId, changes)
    return { docId, undo: () => db.docs.update(docId, before) }
  }
  const record: DocRecord = {
    sha256,
    title: source.title,
    meetingDate: source.meetingDate,
    kind: audio ? 'audio' : 'text',
    text,
    byteSize: audio ? audio.size : new TextEncoder().encode(text).length,
    createdAt: Date.now(),
    ownerId: owner,
  }
  const docId = await db.docs.add(record)
  return { docId, undo: () => db.docs.delete(docId) }
}

/** Keeps the source on this device and creates its meeting; gives the new meeting. */
export async function createFromSource(source: SourceToCreate): Promise<Meeting> {
  const { audio, owner } = source
  const sha256 = audio ? await hashFile(audio) : await hashText(source.text)
  // The recording stays when a later step fails: it is the same bytes under the same digest for a retry.
  if (audio) await saveAudio(sha256, audio, owner)
  const doc = await keepDocument(source, sha256)
  let meeting: Meeting
  try {
    meeting = await createMeeting({
      title: source.title,
      meeting_date: source.meetingDate,
      source_kind: audio ? 'audio' : 'text',
      raw_sha256: sha256,
      raw_chars: countCodePoints(source.text),
      segment_count: 1,
    })
  } catch (e) {
    await doc.undo().catch(() => undefined)
    throw e
  }
  try {
    await db.docs.update(doc.docId, { serverMeetingId: meeting.id })
  } catch (e) {
    await deleteMeeting(meeting.id).catch(() => undefined)
    await doc.undo().catch(() => undefined)
    throw e
  }
  return meeting
}
