import Dexie, { type Table, type Transaction } from 'dexie'
import { isOwnerId } from './ownerId'

export { isOwnerId, MAX_OWNER_ID } from './ownerId'
export const DB_NAME = 'quelo-local'

export type DocKind = 'text' | 'audio'

export interface DocRecord {
  docId?: number
  sha256: string
  title: string
  meetingDate: string
  kind: DocKind
  text?: string
  durationMs?: number
  byteSize: number
  createdAt: number
  serverMeetingId?: number
  ownerId?: number
}

export interface AudioRecord {
  sha256: string
  blob: Blob
  createdAt: number
  ownerId?: number
}

export interface MetaRecord {
  k: string
  v?: unknown
}

/** Version-1 records carry no owner; they go to whoever was signed in last, or stay unowned. */
export async function stampOwners(tx: Transaction): Promise<void> {
  const last = (await tx.table('meta').get('lastOwnerId')) as MetaRecord | undefined
  const owner = last?.v
  if (!isOwnerId(owner)) return
  await tx.table('docs').toCollection().modify({ ownerId: owner })
  await tx.table('audioBlobs').toCollection().modify({ ownerId: owner })
}

export class QueloDb extends Dexie {
  docs!: Table<DocRecord, number>
  meta!: Table<MetaRecord, string>
  audioBlobs!: Table<AudioRecord, string>

  constructor(name: string = DB_NAME) {
    super(name)
    this.version(1).stores({
      docs: '++docId, sha256, serverMeetingId',
      meta: 'k',
      audioBlobs: 'sha256',
    })
    this.version(2)
      .stores({
        docs: '++docId, sha256, serverMeetingId, ownerId',
        meta: 'k',
        audioBlobs: 'sha256, ownerId',
      })
      .upgrade(stampOwners)
  }
}

/** The one shared handle; Dexie opens it on first use. */
export const db = new QueloDb()

/** True when the record holds a text of at least one character (white space counts). */
export function hasText(doc: Pick<DocRecord, 'text'> | null | undefined): boolean {
  return typeof doc?.text === 'string' && doc.text.length > 0
}
