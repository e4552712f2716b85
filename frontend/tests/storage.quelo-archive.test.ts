import { execFileSync } from 'node:child_process'
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { strToU8, zipSync, type Zippable } from 'fflate'
import { afterAll, describe, expect, it, vi } from 'vitest'
import { ARCHIVE_MESSAGES, manifestText, openQuelo, writeQuelo } from '@/views/storageDebug/queloArchive'
import { listEntries } from '@/views/storageDebug/zipRead'

// Recordings of several MiB are hashed, zipped and stored for real; a busy machine needs the time.
vi.setConfig({ testTimeout: 30_000 })

const SHA = 'ab'.repeat(32)
const manifest = (over: Record<string, unknown> = {}) =>
  JSON.stringify({ version: 1, sha256: SHA, meetingId: 5, exportedAt: '2024-03-05T08:09:10.123Z', ...over })
const zipOf = (files: Zippable, level: 0 | 6 = 6) => new Blob([zipSync(files, { level, mtime: '2024-03-05' })])
const bytes = async (b: Blob) => new Uint8Array(await b.arrayBuffer())
const text = async (b: Blob) => new TextDecoder().decode(await bytes(b))
const WHEN = new Date('2024-03-05T08:09:10.123Z')

describe('the archive writer', () => {
  it('writes the source, the manifest and the task list in that order, all deflated, and reads them back', async () => {
    const source = '会议纪要：李娜周五前提交设计稿。\n🙂'
    const blob = await writeQuelo({ name: 'original.txt', data: new Blob([source]) }, SHA, 5, WHEN)
    expect(blob.type).toBe('application/zip')
    const entries = await listEntries(blob)
    expect(entries.map((e) => [e.name, e.method])).toEqual([
      ['original.txt', 8],
      ['manifest.json', 8],
      ['tasks.json', 8],
    ])
    const opened = await openQuelo(blob)
    if (!opened.ok) throw new Error(opened.message)
    expect(opened.manifest).toEqual({ version: 1, sha256: SHA, meetingId: 5, exportedAt: '2024-03-05T08:09:10.123Z' })
    expect(opened.source.kind).toBe('text')
    expect(await text(opened.source.data)).toBe(source)
  })

  it('writes the manifest without white space, members in order', () => {
    expect(manifestText(SHA, 12, WHEN)).toBe(
      `{"version":1,"sha256":"${SHA}","meetingId":12,"exportedAt":"2024-03-05T08:09:10.123Z"}`,
    )
  })

  it('carries a recording byte for byte', async () => {
    const audio = new Uint8Array(300_000).map((_, i) => (i * 7919) % 251)
    const blob = await writeQuelo({ name: 'original.webm', data: new Blob([audio]) }, SHA, 1, WHEN)
    const opened = await openQuelo(blob)
    if (!opened.ok) throw new Error(opened.message)
    expect(opened.source).toMatchObject({ name: 'original.webm', kind: 'audio' })
    expect(await bytes(opened.source.data)).toEqual(audio)
  }, 30_000)
})

describe('the archive reader refuses', () => {
  const source = { 'original.txt': strToU8('x') }
  it.each<[string, () => Blob | Promise<Blob>, string]>([
    ['a file that is not ZIP', () => new Blob(['这不是压缩包'.repeat(10)]), ARCHIVE_MESSAGES.notZip],
    ['an empty file', () => new Blob([]), ARCHIVE_MESSAGES.notZip],
    [
      'a truncated archive',
      async () => {
        const whole = await bytes(zipOf({ ...source, 'manifest.json': strToU8(manifest()) }))
        return new Blob([whole.subarray(0, whole.length - 30)])
      },
      ARCHIVE_MESSAGES.notZip,
    ],
    ['no manifest', () => zipOf(source), ARCHIVE_MESSAGES.noManifest],
    [
      'a manifest that is not JSON',
      () => zipOf({ ...source, 'manifest.json': strToU8('{version:1') }),
      ARCHIVE_MESSAGES.manifestJson,
    ],
    [
      'no source',
      () => zipOf({ 'manifest.json': strToU8(manifest()), 'notes.txt': strToU8('x') }),
      ARCHIVE_MESSAGES.noSource,
    ],
    [
      'a traversal name',
      () => zipOf({ ...source, 'manifest.json': strToU8(manifest()), '../../etc/x': strToU8('x') }),
      ARCHIVE_MESSAGES.unsafeName,
    ],
    [
      'an absolute name',
      () => zipOf({ ...source, 'manifest.json': strToU8(manifest()), '/tmp/original.txt': strToU8('x') }),
      ARCHIVE_MESSAGES.unsafeName,
    ],
    [
      'a climbing source name',
      () => zipOf({ 'manifest.json': strToU8(manifest()), 'original./../../a': strToU8('x') }),
      ARCHIVE_MESSAGES.unsafeName,
    ],
    [
      'a backslash name',
      () => zipOf({ ...source, 'manifest.json': strToU8(manifest()), 'a\\..\\b': strToU8('x') }),
      ARCHIVE_MESSAGES.unsafeName,
    ],
  ])('%s', async (_n, make, message) => {
    expect(await openQuelo(await make())).toEqual({ ok: false, message })
  })

  it.each([
    ['version 2', { version: 2 }],
    ['version as text', { version: '1' }],
    ['a digest in capitals', { sha256: SHA.toUpperCase() }],
    ['a short digest', { sha256: SHA.slice(1) }],
    ['a meeting id as text', { meetingId: '5' }],
    ['no exportedAt', { exportedAt: undefined }],
    ['exportedAt as a number', { exportedAt: 1 }],
  ])('a manifest with %s', async (_n, over) => {
    const blob = zipOf({ 'original.txt': strToU8('x'), 'manifest.json': strToU8(manifest(over)) })
    expect(await openQuelo(blob)).toEqual({ ok: false, message: ARCHIVE_MESSAGES.manifestRules })
  })

  it.each([
    ['an array', '[1]'],
    ['null', 'null'],
    ['a number', '1'],
  ])('a manifest that is %s', async (_n, body) => {
    const blob = zipOf({ 'original.txt': strToU8('x'), 'manifest.json': strToU8(body) })
    expect(await openQuelo(blob)).toEqual({ ok: false, message: ARCHIVE_MESSAGES.manifestRules })
  })

  it('a zip bomb, before it fills memory', async () => {
    const bomb = zipOf({ 'manifest.json': strToU8(manifest()), 'original.bin': new Uint8Array(40 * 1024 * 1024) })
    expect(bomb.size).toBeLessThan(200_000)
    expect(await openQuelo(bomb)).toEqual({ ok: false, message: ARCHIVE_MESSAGES.tooLarge })
  }, 30_000)
})

describe('the archive reader accepts', () => {
  it('takes whichever source comes first, ignores further manifest members and stored entries', async () => {
    const blob = zipOf(
      {
        'original.webm': new Uint8Array([1, 2, 3]),
        'original.txt': strToU8('text'),
        'manifest.json': strToU8(manifest({ note: 'extra' })),
      },
      0,
    )
    expect((await listEntries(blob)).every((e) => e.method === 0)).toBe(true)
    const opened = await openQuelo(blob)
    if (!opened.ok) throw new Error(opened.message)
    expect(opened.source.name).toBe('original.webm')
    expect(await bytes(opened.source.data)).toEqual(new Uint8Array([1, 2, 3]))
  })

  it('a silent recording that compresses far beyond 100:1', async () => {
    const silence = new Uint8Array(20 * 1024 * 1024)
    const blob = await writeQuelo({ name: 'original.wav', data: new Blob([silence]) }, SHA, 1, WHEN)
    expect(blob.size * 100).toBeLessThan(silence.length)
    const opened = await openQuelo(blob)
    if (!opened.ok) throw new Error(opened.message)
    expect(opened.source.data.size).toBe(silence.length)
  }, 30_000)

  it('does not trust the declared sizes', async () => {
    const whole = await bytes(zipOf({ 'original.txt': strToU8('原文'), 'manifest.json': strToU8(manifest()) }))
    // every central entry claims 2 GiB of output
    const dv = new DataView(whole.buffer)
    for (let i = 0; i + 4 <= whole.length; i++)
      if (dv.getUint32(i, true) === 0x02014b50) dv.setUint32(i + 24, 0x7fffffff, true)
    const opened = await openQuelo(new Blob([whole]))
    if (!opened.ok) throw new Error(opened.message)
    expect(await text(opened.source.data)).toBe('原文')
  })
})

describe('archives and real tools', () => {
  const dir = mkdtempSync(join(tmpdir(), 'quelo-'))
  afterAll(() => rmSync(dir, { recursive: true, force: true }))

  it('an exported archive passes unzip -t and Python zipfile -t', async () => {
    const blob = await writeQuelo({ name: 'original.txt', data: new Blob(['纪要'.repeat(2000)]) }, SHA, 3, WHEN)
    const path = join(dir, 'abababab.quelo')
    writeFileSync(path, await bytes(blob))
    expect(execFileSync('unzip', ['-t', path]).toString()).toMatch(/No errors detected/)
    execFileSync('/usr/bin/python3', ['-m', 'zipfile', '-t', path])
    expect(execFileSync('unzip', ['-Z1', path]).toString().split('\n').filter(Boolean)).toEqual([
      'original.txt',
      'manifest.json',
      'tasks.json',
    ])
  })

  it.each([
    ['stored', '-0'],
    ['deflated', '-9'],
  ])('an archive made by zip (%s) imports', async (_n, level) => {
    writeFileSync(join(dir, 'original.txt'), '周会纪要'.repeat(100))
    writeFileSync(join(dir, 'manifest.json'), manifest())
    const out = join(dir, `made${level}.quelo`)
    execFileSync('zip', ['-q', '-X', level, out, 'original.txt', 'manifest.json'], { cwd: dir })
    const blob = new Blob([readFileSync(out)])
    expect((await listEntries(blob)).map((e) => e.method)).toEqual(level === '-0' ? [0, 0] : [8, 8])
    const opened = await openQuelo(blob)
    if (!opened.ok) throw new Error(opened.message)
    expect(await text(opened.source.data)).toBe('周会纪要'.repeat(100))
  })
})
