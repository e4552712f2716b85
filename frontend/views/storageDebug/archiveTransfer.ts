// Moving one meeting's source between devices: building its `.quelo` archive and taking one in.
import { db, type DocRecord } from '@/storage/db'
import { findDoc } from '@/storage/attach'
import { hashFile, hashText } from '@/storage/hash'
import { listAudio, readAudio } from '@/storage/opfs'
import { findByMeeting, keepRecording } from './localRecords'
import { openQuelo, TEXT_SOURCE, writeQuelo, type ArchiveSource } from './queloArchive'
import { importedAudioName } from './storageFormat'

export const EXPORT_TEXTS = {
  noSource: '本地没有该会议的原文',
  noAudio: '本地找不到该会议的音频',
  badMeetingId: '会议 ID 必须是正整数',
} as const

export const IMPORT_NO_OWNER = '请先登录再导入'

export type ImportResult =
  | { status: 'created' | 'bound'; docId: number }
  | { status: 'hash_mismatch' }
  | { status: 'invalid_archive'; message: string }

/**
 * A recording's archive carries the recording itself, even when its record also holds the transcript: the
 * manifest names the recording's digest, and only those bytes match it on import.
 */
async function sourceOf(record: DocRecord, owner: number): Promise<ArchiveSource> {
  if (record.kind !== 'audio') return { name: TEXT_SOURCE, data: new Blob([record.text ?? '']) }
  const audio = await readAudio(record.sha256, owner)
  if (!audio) throw new Error(EXPORT_TEXTS.noAudio)
  const listed = (await listAudio(owner)).find((a) => a.sha256 === record.sha256)
  const dot = listed ? listed.name.lastIndexOf('.') : -1
  const ext = listed && dot >= 0 && dot < listed.name.length - 1 ? listed.name.slice(dot + 1) : 'bin'
  return { name: `original.${ext}`, data: audio }
}

/** The archive of the meeting's source held by this owner. */
export async function buildArchive(meetingId: number, owner: number | null, now = new Date()): Promise<Blob> {
  if (owner == null) throw new Error(EXPORT_TEXTS.noSource)
  const record = await findByMeeting(meetingId, owner)
  if (!record) throw new Error(EXPORT_TEXTS.noSource)
  return writeQuelo(await sourceOf(record, owner), record.sha256, meetingId, now)
}

const invalid = (message: string): ImportResult => ({ status: 'invalid_archive', message })

/** Takes in an archive from outside; a refusal changes nothing in the stores. */
export async function importArchive(file: Blob, owner: number | null, now = new Date()): Promise<ImportResult> {
  if (owner == null) return invalid(IMPORT_NO_OWNER)
  const opened = await openQuelo(file)
  if (!opened.ok) return invalid(opened.message)
  const { manifest, source } = opened
  // The byte-order mark is kept: the digest was taken of the text exactly as it was stored.
  const text =
    source.kind === 'text'
      ? new TextDecoder('utf-8', { ignoreBOM: true }).decode(await source.data.arrayBuffer())
      : null
  const sha256 = text !== null ? await hashText(text) : await hashFile(source.data)
  if (sha256 !== manifest.sha256) return { status: 'hash_mismatch' }

  const existing = await findDoc(sha256, owner)
  if (existing?.docId != null) {
    await db.docs.update(existing.docId, { serverMeetingId: manifest.meetingId, ownerId: owner })
    return { status: 'bound', docId: existing.docId }
  }
  const base = {
    sha256,
    title: '导入的会议',
    meetingDate: '',
    byteSize: source.data.size,
    createdAt: now.getTime(),
    serverMeetingId: manifest.meetingId,
    ownerId: owner,
  }
  if (text !== null) {
    return { status: 'created', docId: await db.docs.add({ ...base, kind: 'text', text }) }
  }
  const audio = new File([source.data], importedAudioName(source.name))
  return { status: 'created', docId: await keepRecording(sha256, audio, { ...base, kind: 'audio' }, owner) }
}
