import { strToU8, zipSync } from 'fflate'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { db, type DocRecord } from '@/storage/db'
import { hashFile, hashText } from '@/storage/hash'
import { listAudio, readAudio, saveAudio } from '@/storage/opfs'
import { buildArchive, EXPORT_TEXTS, importArchive } from '@/views/storageDebug/archiveTransfer'
import { addLocalFile, clearOwnerData, loadRecords } from '@/views/storageDebug/localRecords'
import { openQuelo } from '@/views/storageDebug/queloArchive'
import { importedAudioName, sizeText, usedShare } from '@/views/storageDebug/storageFormat'
import { installFakeOpfs, removeOpfs } from './support/fakeOpfs'

// Recordings of several MiB are hashed, zipped and stored for real; a busy machine needs the time.
vi.setConfig({ testTimeout: 30_000 })

const NOW = new Date('2026-12-20T07:00:00.000Z')
const bytes = async (b: Blob | null) => (b ? new Uint8Array(await b.arrayBuffer()) : null)

async function addDoc(over: Partial<DocRecord>): Promise<number> {
  return db.docs.add({
    sha256: await hashText(over.text ?? 'x'),
    title: 't',
    meetingDate: '2026-12-20',
    kind: 'text',
    text: 'x',
    byteSize: 1,
    createdAt: 1,
    ownerId: 1,
    ...over,
  })
}

beforeEach(async () => {
  await db.docs.clear()
  await db.audioBlobs.clear()
  await db.meta.clear()
})
afterEach(() => removeOpfs())

describe('figures', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [5 * 1024 * 1024, '5.0 MB'],
    [3 * 1024 ** 3, '3.00 GB'],
  ])('%d bytes read %s', (n, text) => expect(sizeText(n)).toBe(text))

  it.each([
    [10, 0, 0],
    [10, -1, 0],
    [25, 100, 0.25],
    [300, 100, 1],
  ])('share of %d in a quota of %d is %d', (total, quota, share) => expect(usedShare(total, quota)).toBe(share))

  it.each([
    ['original.webm', 'original.webm'],
    ['original.M4A', 'original.M4A'],
    ['original.a/b', 'original.bin'],
    ['original.', 'original.bin'],
  ])('an imported %s is kept as %s', (name, kept) => expect(importedAudioName(name)).toBe(kept))
})

describe('adding files', () => {
  it.each([
    ['NOTES.TXT', '', 'text'],
    ['table', 'text/csv', 'text'],
    ['周会.mp3', 'audio/mpeg', 'audio'],
  ])('%s of type %j is added as %s', async (name, type, kind) => {
    expect(await addLocalFile(new File(['内容'], name, { type }), 1, NOW)).toBe('added')
    const [r] = await loadRecords(1)
    expect(r).toMatchObject({ title: name, kind, meetingDate: '2026-12-20', createdAt: NOW.getTime(), ownerId: 1 })
    expect(r.byteSize).toBe(6)
    if (kind === 'audio') expect(await bytes(await readAudio(r.sha256, 1))).toEqual(strToU8('内容'))
    else expect(r.text).toBe('内容')
  })

  it('drops a byte-order mark, hashes the text, and reports a source already stored', async () => {
    const withBom = new File([new Uint8Array([0xef, 0xbb, 0xbf]), '纪要'], 'a.txt')
    expect(await addLocalFile(withBom, 1, NOW)).toBe('added')
    const [r] = await loadRecords(1)
    expect(r.sha256).toBe(await hashText('纪要'))
    expect(await addLocalFile(new File(['纪要'], 'b.txt'), 1, NOW)).toBe('text_exists')
    const audio = new File([new Uint8Array([1, 2])], 'x.wav', { type: 'audio/wav' })
    expect(await addLocalFile(audio, 1, NOW)).toBe('added')
    expect(await addLocalFile(audio, 1, NOW)).toBe('audio_exists')
    expect(await db.docs.count()).toBe(2)
  })

  it('takes back a recording when its record cannot be written', async () => {
    const add = db.docs.add
    db.docs.add = () => Promise.reject(new Error('QuotaExceededError')) as never
    try {
      await expect(addLocalFile(new File([new Uint8Array([9])], 'x.wav'), 1, NOW)).rejects.toThrow('QuotaExceeded')
    } finally {
      db.docs.add = add
    }
    expect(await listAudio(1)).toEqual([])
  })
})

describe('records and clearing', () => {
  it('lists the owner’s records newest first and clears only that owner', async () => {
    await addDoc({ text: 'a', createdAt: 1 })
    await addDoc({ text: 'b', createdAt: 3 })
    await addDoc({ text: 'c', createdAt: 1 })
    await addDoc({ text: 'other', ownerId: 2 })
    await saveAudio('1'.repeat(64), new Blob(['x']), 1)
    await saveAudio('2'.repeat(64), new Blob(['y']), 2)
    expect((await loadRecords(1)).map((r) => r.text)).toEqual(['b', 'a', 'c'])
    expect(await loadRecords(null)).toEqual([])
    await clearOwnerData(1)
    expect(await loadRecords(1)).toEqual([])
    expect((await loadRecords(2)).map((r) => r.text)).toEqual(['other'])
    expect(await listAudio(2)).toHaveLength(1)
    expect(await listAudio(1)).toEqual([])
  })
})

describe('export and import', () => {
  it('gives "bound" on the exporting account and "created" on another', async () => {
    const docId = await addDoc({ text: '周会纪要', serverMeetingId: 4 })
    const archive = await buildArchive(4, 1, NOW)
    expect(await importArchive(archive, 1, NOW)).toEqual({ status: 'bound', docId })
    const created = await importArchive(archive, 2, NOW)
    expect(created.status).toBe('created')
    const [r] = await loadRecords(2)
    expect(r).toMatchObject({
      title: '导入的会议',
      meetingDate: '',
      kind: 'text',
      text: '周会纪要',
      serverMeetingId: 4,
    })
    expect(r.byteSize).toBe(12)
  })

  it('writes the lower record when two are bound to one meeting', async () => {
    await addDoc({ text: 'first', serverMeetingId: 9 })
    await addDoc({ text: 'second', serverMeetingId: 9 })
    const opened = await openQuelo(await buildArchive(9, 1, NOW))
    if (!opened.ok) throw new Error(opened.message)
    expect(await opened.source.data.text()).toBe('first')
  })

  it('carries a recording with its stored extension, also when its record holds the transcript', async () => {
    installFakeOpfs()
    const audio = new File([new Uint8Array([5, 6, 7, 8])], 'rec.webm', { type: 'audio/webm' })
    const sha256 = await hashFile(audio)
    await saveAudio(sha256, audio, 1)
    await addDoc({ sha256, kind: 'audio', text: '转写文本', byteSize: 4, serverMeetingId: 2 })
    const archive = await buildArchive(2, 1, NOW)
    const opened = await openQuelo(archive)
    if (!opened.ok) throw new Error(opened.message)
    expect(opened.source.name).toBe('original.webm')
    expect(await importArchive(archive, 1, NOW)).toMatchObject({ status: 'bound' })
    expect(await importArchive(archive, 3, NOW)).toMatchObject({ status: 'created' })
    const [r] = await loadRecords(3)
    expect(r).toMatchObject({ kind: 'audio', sha256, byteSize: 4 })
    expect(r.text).toBeUndefined()
    expect((await listAudio(3)).map((a) => a.name)).toEqual([`3-${sha256}.webm`])
    expect(await bytes(await readAudio(sha256, 3))).toEqual(new Uint8Array([5, 6, 7, 8]))
  })

  it.each([
    ['no owner', async () => buildArchive(1, null), EXPORT_TEXTS.noSource],
    ['no record bound to the meeting', async () => buildArchive(77, 1), EXPORT_TEXTS.noSource],
    [
      'a recording that is gone',
      async () => {
        await addDoc({ sha256: 'f'.repeat(64), kind: 'audio', text: undefined, serverMeetingId: 3 })
        return buildArchive(3, 1)
      },
      EXPORT_TEXTS.noAudio,
    ],
  ])('export fails with %s', async (_n, run, message) => {
    await expect(run()).rejects.toThrow(message)
  })

  it.each([
    ['a changed original.txt', () => ({ 'original.txt': strToU8('改过的'), 'manifest.json': 'REAL' }), 'hash_mismatch'],
    ['no owner', () => null, 'invalid_archive'],
    ['a bad manifest', () => ({ 'original.txt': strToU8('x'), 'manifest.json': '{"version":2}' }), 'invalid_archive'],
  ])('import of %s stores nothing', async (_n, files, status) => {
    const sha256 = await hashText('原文')
    const manifest = JSON.stringify({ version: 1, sha256, meetingId: 1, exportedAt: NOW.toISOString() })
    const f = files()
    const archive = f
      ? new Blob([
          zipSync(
            Object.fromEntries(
              Object.entries(f).map(([k, v]) => [
                k,
                v === 'REAL' ? strToU8(manifest) : typeof v === 'string' ? strToU8(v) : v,
              ]),
            ),
          ),
        ])
      : await buildArchive(1, 1).catch(() => new Blob([]))
    const result = await importArchive(archive, f ? 1 : null, NOW)
    expect(result.status).toBe(status)
    if (!f) expect(result).toEqual({ status: 'invalid_archive', message: '请先登录再导入' })
    expect(await db.docs.count()).toBe(0)
    expect(await db.audioBlobs.count()).toBe(0)
  })

  it('keeps a text that starts with a byte-order mark matching its digest', async () => {
    await addDoc({ text: '\uFEFF纪要', serverMeetingId: 6 })
    expect(await importArchive(await buildArchive(6, 1, NOW), 2, NOW)).toMatchObject({ status: 'created' })
  })
})
