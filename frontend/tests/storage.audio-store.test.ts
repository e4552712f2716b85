import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { db } from '@/storage/db'
import { audioExtension, deleteAudio, listAudio, NO_OWNER_SAVE_TEXT, readAudio, saveAudio } from '@/storage/opfs'
import { installFakeOpfs, removeOpfs } from './support/fakeOpfs'

const KEY = 'quelo.auth.userId'
const A = 'a'.repeat(64)
const B = 'b'.repeat(64)

/** A file whose stream hands out its bytes in several chunks, one of them empty. */
function audioFile(name: string, type = 'audio/wav', parts: string[] = ['RIFF', '', 'data', '1234']) {
  return new File(parts, name, { type })
}
const textOf = async (b: Blob | null) => (b ? await b.text() : null)

beforeEach(async () => {
  localStorage.setItem(KEY, '1')
  await db.audioBlobs.clear()
})
afterEach(() => {
  localStorage.clear()
  removeOpfs()
})

describe('extension of an audio file', () => {
  it.each([
    ['Weekly.MP3', '', 'mp3'],
    ['a.b.webm', '', 'webm'],
    ['.webm', 'audio/ogg', 'ogg'],
    ['take1.', 'audio/mpeg', 'mp3'],
    ['take1', 'audio/x-wav', 'wav'],
    ['take1', 'audio/wav', 'wav'],
    ['take1', 'audio/m4a', 'm4a'],
    ['take1', 'audio/mp4', 'm4a'],
    ['take1', 'audio/webm', 'webm'],
    ['', 'audio/webm;codecs=opus', 'bin'],
    ['a.b.', 'audio/ogg', 'ogg'],
    ['blob', '', 'bin'],
  ])('%j of type %j gives %j', (name, type, want) => {
    expect(audioExtension({ name, type })).toBe(want)
  })
})

describe('saving audio', () => {
  it('writes the file chunk by chunk under the owner and digest, and reads it back', async () => {
    const fs = installFakeOpfs()
    await saveAudio(A, audioFile('会议.WAV'))
    const file = fs.audio().entries.get(`1-${A}.wav`) as import('./support/fakeOpfs').FakeFileHandle
    expect(await file.data.text()).toBe('RIFFdata1234')
    expect(await textOf(await readAudio(A))).toBe('RIFFdata1234')
    expect(await db.audioBlobs.count()).toBe(0)
  })

  it('refuses without a signed-in user and writes nothing', async () => {
    const fs = installFakeOpfs()
    localStorage.removeItem(KEY)
    await expect(saveAudio(A, audioFile('x.wav'))).rejects.toThrow(NO_OWNER_SAVE_TEXT)
    expect(fs.root.entries.size).toBe(0)
    expect(await db.audioBlobs.count()).toBe(0)
  })

  it.each([
    ['no private file system', null],
    ['a directory that cannot be opened', { failDirectory: true }],
    ['a write that fails halfway', { failWriteAfterChunks: 1 }],
    ['no writable streams', { noWritable: true }],
  ] as Array<[string, import('./support/fakeOpfs').OpfsFaults | null]>)(
    'with %s keeps the recording in the table and leaves no file',
    async (_, faults) => {
      const fs = faults ? installFakeOpfs(faults) : (removeOpfs(), null)
      if (fs && !faults!.failDirectory) fs.audio().put(`1-${A}.wav`, 'an earlier complete file')
      await saveAudio(A, audioFile('x.wav'))
      if (fs && !faults!.failDirectory) expect([...fs.audio().entries.keys()]).toEqual([])
      const record = await db.audioBlobs.get(A)
      expect(record?.ownerId).toBe(1)
      expect(await textOf(await readAudio(A))).toBe('RIFFdata1234')
      expect(await listAudio()).toEqual([{ sha256: A, name: `${A}.bin`, size: 12 }])
    },
  )

  it('aborts the half-written stream', async () => {
    const fs = installFakeOpfs({ failWriteAfterChunks: 1 })
    const handle = fs.audio().put(`1-${A}.wav`, '')
    await saveAudio(A, audioFile('x.wav'))
    expect(handle.writables.map((w) => w.aborted)).toEqual([true])
  })

  it('reports a failing table with its own message', async () => {
    removeOpfs()
    const put = db.audioBlobs.put
    db.audioBlobs.put = () => Promise.reject(new Error('QuotaExceededError: 空间不足')) as never
    try {
      await expect(saveAudio(A, audioFile('x.wav'))).rejects.toThrow('空间不足')
    } finally {
      db.audioBlobs.put = put
    }
  })
})

describe('reading, listing and deleting per owner', () => {
  it('never mixes owner 1 and owner 12, and lists a digest in both stores once, as the file', async () => {
    const fs = installFakeOpfs()
    const dir = fs.audio()
    dir.put(`12-${A}.webm`, 'twelve')
    dir.put(`1-${A}.mp3`, 'one-a')
    dir.put(`1-${'A'.repeat(64)}.mp3`, 'upper-case digest')
    dir.put(`1-${A.slice(1)}.mp3`, 'short digest')
    dir.put('1-notes.txt', 'not audio')
    await dir.getDirectoryHandle('1-sub', { create: true })
    await db.audioBlobs.bulkPut([
      { sha256: A, blob: new Blob(['table copy']), createdAt: 1, ownerId: 1 },
      { sha256: B, blob: new Blob(['bb']), createdAt: 1, ownerId: 12 },
    ])

    expect(await listAudio(1)).toEqual([{ sha256: A, name: `1-${A}.mp3`, size: 5 }])
    expect(await listAudio(12)).toEqual([
      { sha256: A, name: `12-${A}.webm`, size: 6 },
      { sha256: B, name: `${B}.bin`, size: 2 },
    ])
    expect(await textOf(await readAudio(A, 1))).toBe('one-a')
    expect(await textOf(await readAudio(A, 12))).toBe('twelve')
    expect(await readAudio(B, 1)).toBeNull()
    expect(await listAudio(null)).toEqual([])
    expect(await readAudio(A, null)).toBeNull()

    await deleteAudio(A, 1)
    expect([...dir.entries.keys()]).not.toContain(`1-${A}.mp3`)
    expect([...dir.entries.keys()]).toContain(`12-${A}.webm`)
    expect(await db.audioBlobs.get(A)).toBeUndefined()
    await deleteAudio(B, 1)
    expect(await db.audioBlobs.get(B)).toBeDefined()
  })

  it('gives none for a table record of another owner', async () => {
    removeOpfs()
    await db.audioBlobs.put({ sha256: A, blob: new Blob(['x']), createdAt: 1, ownerId: 12 })
    expect(await readAudio(A, 1)).toBeNull()
    expect(await listAudio(1)).toEqual([])
  })
})
