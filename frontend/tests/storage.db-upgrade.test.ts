import Dexie from 'dexie'
import { afterEach, describe, expect, it } from 'vitest'
import { QueloDb } from '@/storage/db'

const opened: Dexie[] = []
let seq = 0
const freshName = () => `quelo-local-test-${++seq}`

afterEach(async () => {
  for (const d of opened.splice(0)) {
    d.close()
    await Dexie.delete(d.name)
  }
})

/** Writes a database the way the first release did. */
async function versionOneDb(name: string, lastOwner: unknown | undefined) {
  const v1 = new Dexie(name)
  v1.version(1).stores({ docs: '++docId, sha256, serverMeetingId', meta: 'k', audioBlobs: 'sha256' })
  const sha = (c: string) => c.repeat(64)
  await v1.table('docs').bulkAdd([
    {
      sha256: sha('a'),
      title: '周会',
      meetingDate: '2026-01-02',
      kind: 'text',
      text: '内容',
      byteSize: 6,
      createdAt: 1,
    },
    { sha256: sha('b'), title: '录音', meetingDate: '', kind: 'audio', byteSize: 3, createdAt: 2, ownerId: 99 },
  ])
  await v1
    .table('audioBlobs')
    .put({ sha256: sha('b'), blob: new Blob([new Uint8Array([1, 2, 3])], { type: 'audio/webm' }), createdAt: 2 })
  if (lastOwner !== undefined) await v1.table('meta').put({ k: 'lastOwnerId', v: lastOwner })
  else await v1.table('meta').put({ k: 'persisted', v: true })
  v1.close()
}

function open(name: string) {
  const db = new QueloDb(name)
  opened.push(db)
  return db
}

describe('upgrade from version 1', () => {
  it('stamps the last owner on every document and recording', async () => {
    const name = freshName()
    await versionOneDb(name, 7)
    const db = open(name)
    const docs = await db.docs.toArray()
    const audio = await db.audioBlobs.toArray()
    expect(docs.map((d) => d.ownerId)).toEqual([7, 7])
    expect(audio.map((a) => a.ownerId)).toEqual([7])
    expect(await db.docs.where('ownerId').equals(7).count()).toBe(2)
    expect(audio[0].blob.size).toBe(3)
    expect(db.backendDB().version).toBe(20)
  })

  it.each([
    ['missing', undefined],
    ['zero', 0],
    ['negative', -3],
    ['fraction', 2.5],
    ['text', '7'],
    ['too large', 2 ** 53],
    ['null', null],
  ])('with a %s last owner leaves the records unowned', async (_n, lastOwner) => {
    const name = freshName()
    await versionOneDb(name, lastOwner)
    const db = open(name)
    const docs = await db.docs.toArray()
    expect(docs.map((d) => d.ownerId)).toEqual([undefined, 99])
    expect((await db.audioBlobs.toArray())[0].ownerId).toBeUndefined()
    expect(await db.docs.where('ownerId').equals(7).count()).toBe(0)
  })
})

describe('a new database', () => {
  it('is created at version 20 with every table and index', async () => {
    const db = open(freshName())
    await db.open()
    const idb = db.backendDB()
    expect(idb.version).toBe(20)
    expect([...idb.objectStoreNames].sort()).toEqual(['audioBlobs', 'docs', 'meta'])
    const tx = idb.transaction(['docs', 'meta', 'audioBlobs'], 'readonly')
    const docs = tx.objectStore('docs')
    expect(docs.keyPath).toBe('docId')
    expect(docs.autoIncrement).toBe(true)
    expect([...docs.indexNames].sort()).toEqual(['ownerId', 'serverMeetingId', 'sha256'])
    expect(tx.objectStore('meta').keyPath).toBe('k')
    expect([...tx.objectStore('meta').indexNames]).toEqual([])
    expect(tx.objectStore('audioBlobs').keyPath).toBe('sha256')
    expect([...tx.objectStore('audioBlobs').indexNames]).toEqual(['ownerId'])
  })

  it('keeps two owners of one text apart', async () => {
    const db = open(freshName())
    const base = {
      sha256: 'c'.repeat(64),
      title: 't',
      meetingDate: '',
      kind: 'text' as const,
      text: 'x',
      byteSize: 1,
      createdAt: 1,
    }
    const first = await db.docs.add({ ...base, ownerId: 1 })
    await db.docs.add({ ...base, ownerId: 2 })
    expect(first).toBe(1)
    const mine = await db.docs
      .where('sha256')
      .equals(base.sha256)
      .filter((d) => d.ownerId === 2)
      .toArray()
    expect(mine).toHaveLength(1)
    expect(await db.docs.where('ownerId').equals(1).count()).toBe(1)
  })
})
