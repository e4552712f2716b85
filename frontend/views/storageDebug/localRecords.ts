// What this device holds for one account: its document records and recordings, their figures, and clearing.
import { db, type DocRecord } from '@/storage/db'
import { findDoc } from '@/storage/attach'
import { hashFile, hashText } from '@/storage/hash'
import { deleteAudio, listAudio, opfsAvailable, readAudio, saveAudio } from '@/storage/opfs'
import { todayUtc } from '@/views/meetings/meetingRules'
import { isTextFile } from './storageFormat'

const ownedBy = (owner: number) => (r: DocRecord) => Number(r.ownerId) === owner

/** The owner's records, newest first; equal times keep their key order. */
export async function loadRecords(owner: number | null): Promise<DocRecord[]> {
  if (owner == null) return []
  const all = await db.docs.toArray()
  return all.filter(ownedBy(owner)).sort((a, b) => b.createdAt - a.createdAt)
}

/** The owner's first record bound to the meeting, lowest key first. */
export async function findByMeeting(meetingId: number, owner: number): Promise<DocRecord | null> {
  const found = await db.docs.where('serverMeetingId').equals(meetingId).filter(ownedBy(owner)).first()
  return found ?? null
}

/** Binds a record of this owner to a meeting; another owner's record is left alone. */
export async function bindRecord(docId: number, meetingId: number, owner: number): Promise<void> {
  const record = await db.docs.get(docId)
  if (record && Number(record.ownerId) === owner)
    await db.docs.update(docId, { serverMeetingId: meetingId, ownerId: owner })
}

/**
 * Keeps a recording and adds its record; when the record cannot be added, a recording that this call put there
 * is taken back, so a failed add leaves the stores as they were.
 */
export async function keepRecording(sha256: string, audio: Blob, record: DocRecord, owner: number): Promise<number> {
  const before = await readAudio(sha256, owner)
  await saveAudio(sha256, audio, owner)
  try {
    return await db.docs.add(record)
  } catch (e) {
    if (!before) await deleteAudio(sha256, owner).catch(() => undefined)
    throw e
  }
}

export type AddOutcome = 'added' | 'text_exists' | 'audio_exists'

export async function addLocalFile(file: File, owner: number, now = new Date()): Promise<AddOutcome> {
  const base = { title: file.name, meetingDate: todayUtc(now), createdAt: now.getTime(), ownerId: owner }
  if (isTextFile(file)) {
    // the decoder drops a leading byte-order mark and turns invalid bytes into U+FFFD
    const text = new TextDecoder('utf-8').decode(await file.arrayBuffer())
    const sha256 = await hashText(text)
    if (await findDoc(sha256, owner)) return 'text_exists'
    const byteSize = new TextEncoder().encode(text).length
    await db.docs.add({ ...base, sha256, kind: 'text', text, byteSize })
    return 'added'
  }
  const sha256 = await hashFile(file)
  if (await findDoc(sha256, owner)) return 'audio_exists'
  await keepRecording(sha256, file, { ...base, sha256, kind: 'audio', byteSize: file.size }, owner)
  return 'added'
}

/** Deletes every recording and record of the owner; other accounts' data stays. */
export async function clearOwnerData(owner: number): Promise<void> {
  for (const r of await listAudio(owner)) await deleteAudio(r.sha256, owner)
  await db.docs.where('ownerId').equals(owner).delete()
  await db.audioBlobs.where('ownerId').equals(owner).delete()
}

interface StorageManagerLike {
  estimate?: () => Promise<{ quota?: number }>
  persist?: () => Promise<boolean>
}

const storageManager = (): StorageManagerLike | undefined =>
  (globalThis.navigator as { storage?: StorageManagerLike } | undefined)?.storage

export interface StorageFigures {
  quota: number
  persisted: boolean
  opfs: boolean
}

export async function storageFigures(): Promise<StorageFigures> {
  let quota = 0
  try {
    const estimate = await storageManager()?.estimate?.()
    quota = typeof estimate?.quota === 'number' && estimate.quota > 0 ? estimate.quota : 0
  } catch {
    quota = 0
  }
  const flag = await db.meta.get('persisted')
  return { quota, persisted: flag?.v === true, opfs: opfsAvailable() }
}

/** Asks the platform to keep this origin's storage; the answer is remembered in `meta`. */
export async function requestPersistence(): Promise<boolean> {
  const persist = storageManager()?.persist
  let granted = false
  if (typeof persist === 'function') {
    try {
      granted = (await persist.call(storageManager())) === true
    } catch {
      granted = false
    }
  }
  await db.meta.put({ k: 'persisted', v: granted })
  return granted
}
