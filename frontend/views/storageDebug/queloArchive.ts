// The `.quelo` archive of one meeting's source: the source, then manifest.json, then tasks.json.
import { listEntries, readEntry, ZipFormatError, ZipTooLargeError, type ZipEntry } from './zipRead'
import { writeZip } from './zipWrite'

export const MANIFEST_NAME = 'manifest.json'
export const TASKS_NAME = 'tasks.json'
export const SOURCE_PREFIX = 'original.'
export const TEXT_SOURCE = 'original.txt'

// What an import may inflate: never past 512 MiB, and never more than 100 times the archive's own size, save
// for archives that stay under 32 MiB expanded (a silent recording compresses far beyond 100:1).
export const MAX_EXPANDED_BYTES = 512 * 1024 * 1024
export const MAX_RATIO = 100
export const RATIO_FLOOR_BYTES = 32 * 1024 * 1024

export const ARCHIVE_MESSAGES = {
  notZip: '不是有效的 zip 归档',
  noManifest: '缺少 manifest.json',
  manifestJson: 'manifest.json 不是合法 JSON',
  manifestRules: 'manifest 字段不完整或版本不支持',
  noSource: '缺少 original 文件',
  tooLarge: '归档解压后过大，已拒绝导入',
  unsafeName: '归档里有不安全的文件名，已拒绝导入',
} as const

export interface Manifest {
  version: 1
  sha256: string
  meetingId: number
  exportedAt: string
}

export const DIGEST_FORM = /^[0-9a-f]{64}$/

export function isManifest(v: unknown): v is Manifest {
  if (v === null || typeof v !== 'object' || Array.isArray(v)) return false
  const m = v as Record<string, unknown>
  return (
    m.version === 1 &&
    typeof m.sha256 === 'string' &&
    DIGEST_FORM.test(m.sha256) &&
    typeof m.meetingId === 'number' &&
    Number.isFinite(m.meetingId) &&
    typeof m.exportedAt === 'string'
  )
}

/** Members in their fixed order, without white space. */
export function manifestText(sha256: string, meetingId: number, exportedAt: Date): string {
  return JSON.stringify({ version: 1, sha256, meetingId, exportedAt: exportedAt.toISOString() })
}

export interface ArchiveSource {
  /** "original.txt", or "original.{ext}" for a recording */
  name: string
  data: Blob
}

export function writeQuelo(source: ArchiveSource, sha256: string, meetingId: number, now: Date): Promise<Blob> {
  return writeZip(
    [
      source,
      { name: MANIFEST_NAME, data: new Blob([manifestText(sha256, meetingId, now)]) },
      { name: TASKS_NAME, data: new Blob(['[]']) },
    ],
    now,
  )
}

/**
 * A name that could climb out of a folder or start at a root, were anything to use it as a path: such an
 * archive was made to attack its reader and is refused whole.
 */
export function isUnsafeEntryName(name: string): boolean {
  if (name.includes('\\') || name.includes('\0')) return true
  if (name.startsWith('/') || /^[a-zA-Z]:/.test(name)) return true
  return name.split('/').some((part) => part === '..')
}

export type OpenedArchive =
  | { ok: true; manifest: Manifest; source: { name: string; kind: 'text' | 'audio'; data: Blob } }
  | { ok: false; message: string }

const refuse = (message: string): OpenedArchive => ({ ok: false, message })
const utf8 = new TextDecoder('utf-8')

/** Opens an archive from outside and checks every rule of the format but the digest of its source. */
export async function openQuelo(file: Blob): Promise<OpenedArchive> {
  const budget = { left: Math.min(MAX_EXPANDED_BYTES, Math.max(RATIO_FLOOR_BYTES, file.size * MAX_RATIO)) }
  try {
    const entries = await listEntries(file)
    if (entries.some((e) => isUnsafeEntryName(e.name))) return refuse(ARCHIVE_MESSAGES.unsafeName)
    const manifestEntry = entries.find((e) => e.name === MANIFEST_NAME)
    if (!manifestEntry) return refuse(ARCHIVE_MESSAGES.noManifest)
    let manifest: unknown
    try {
      manifest = JSON.parse(utf8.decode(await joined(file, manifestEntry, budget)))
    } catch (e) {
      if (e instanceof ZipFormatError || e instanceof ZipTooLargeError) throw e
      return refuse(ARCHIVE_MESSAGES.manifestJson)
    }
    if (!isManifest(manifest)) return refuse(ARCHIVE_MESSAGES.manifestRules)
    const sourceEntry = entries.find((e) => e.name.startsWith(SOURCE_PREFIX))
    if (!sourceEntry) return refuse(ARCHIVE_MESSAGES.noSource)
    const chunks = await readEntry(file, sourceEntry, budget)
    const kind = sourceEntry.name === TEXT_SOURCE ? 'text' : 'audio'
    return { ok: true, manifest, source: { name: sourceEntry.name, kind, data: new Blob(chunks as BlobPart[]) } }
  } catch (e) {
    if (e instanceof ZipTooLargeError) return refuse(ARCHIVE_MESSAGES.tooLarge)
    if (e instanceof ZipFormatError) return refuse(ARCHIVE_MESSAGES.notZip)
    throw e
  }
}

async function joined(file: Blob, entry: ZipEntry, budget: { left: number }): Promise<Uint8Array> {
  return new Uint8Array(await new Blob((await readEntry(file, entry, budget)) as BlobPart[]).arrayBuffer())
}
