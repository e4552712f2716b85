// The audio store: recordings as files in the origin private file system, under `audio/`, with the
// `audioBlobs` table as the fallback when that file system is missing or fails.
import { audioExtension, audioFileName, audioPrefix, digestOfName, ownerPrefix } from './audioName'
import { db } from './db'
import { currentOwnerId } from './owner'

export { audioExtension } from './audioName'

export const AUDIO_DIR = 'audio'
export const NO_OWNER_SAVE_TEXT = '请先登录再保存录音'

export interface AudioListing {
  sha256: string
  name: string
  size: number
}

// The parts of the file-system handles used here; the DOM typings of some targets lack the iterators.
interface Writable {
  write(chunk: Uint8Array): Promise<void>
  close(): Promise<void>
  abort(): Promise<void>
}
interface FileHandle {
  kind: 'file'
  name: string
  getFile(): Promise<File>
  createWritable(): Promise<Writable>
}
interface DirHandle {
  kind: 'directory'
  name: string
  getDirectoryHandle(name: string, options?: { create?: boolean }): Promise<DirHandle>
  getFileHandle(name: string, options?: { create?: boolean }): Promise<FileHandle>
  removeEntry(name: string): Promise<void>
  values(): AsyncIterable<FileHandle | DirHandle>
}

function storageManager(): { getDirectory?: () => Promise<unknown> } | undefined {
  return (globalThis.navigator as { storage?: { getDirectory?: () => Promise<unknown> } } | undefined)?.storage
}

/** Whether the platform offers the private file system; it is not tried. */
export function opfsAvailable(): boolean {
  return typeof storageManager()?.getDirectory === 'function'
}

async function audioDir(create: boolean): Promise<DirHandle> {
  const root = (await storageManager()!.getDirectory!()) as DirHandle
  return root.getDirectoryHandle(AUDIO_DIR, { create })
}

async function writeFile(dir: DirHandle, name: string, audio: Blob): Promise<void> {
  const handle = await dir.getFileHandle(name, { create: true })
  let writable: Writable | null = null
  const reader = audio.stream().getReader()
  try {
    writable = await handle.createWritable()
    for (;;) {
      const { done, value } = await reader.read()
      if (done) break
      if (value && value.byteLength > 0) await writable.write(value)
    }
    await writable.close()
  } catch (e) {
    await writable?.abort().catch(() => undefined)
    // Also when no stream could be opened: the empty file made by the open would otherwise be read back.
    await dir.removeEntry(name).catch(() => undefined)
    throw e
  } finally {
    try {
      reader.releaseLock()
    } catch {
      // a reader that is already released needs nothing more
    }
  }
}

/** Keeps a recording on this device: as a file when the private file system works, else in the table. */
export async function saveAudio(sha256: string, audio: Blob, owner: number | null = currentOwnerId()): Promise<void> {
  if (owner == null) throw new Error(NO_OWNER_SAVE_TEXT)
  const ext = audioExtension(audio as File)
  if (opfsAvailable()) {
    try {
      await writeFile(await audioDir(true), audioFileName(owner, sha256, ext), audio)
      return
    } catch {
      // falls through to the table
    }
  }
  await db.audioBlobs.put({ sha256, blob: audio, createdAt: Date.now(), ownerId: owner })
}

async function* entries(dir: DirHandle): AsyncGenerator<FileHandle | DirHandle> {
  yield* dir.values()
}

/** The owner's recording with that digest, as the file itself (not read) or the stored blob. */
export async function readAudio(sha256: string, owner: number | null = currentOwnerId()): Promise<Blob | null> {
  if (owner == null) return null
  if (opfsAvailable()) {
    try {
      const prefix = audioPrefix(owner, sha256)
      for await (const entry of entries(await audioDir(false))) {
        if (entry.name.startsWith(prefix) && entry.kind === 'file') return await entry.getFile()
      }
    } catch {
      // a missing or failing directory leaves the table
    }
  }
  const record = await db.audioBlobs.get(sha256)
  return record && Number(record.ownerId) === owner ? record.blob : null
}

export async function deleteAudio(sha256: string, owner: number | null = currentOwnerId()): Promise<void> {
  if (owner == null) return
  if (opfsAvailable()) {
    try {
      const dir = await audioDir(false)
      const prefix = audioPrefix(owner, sha256)
      const names: string[] = []
      for await (const entry of entries(dir)) if (entry.name.startsWith(prefix)) names.push(entry.name)
      for (const name of names) await dir.removeEntry(name)
    } catch {
      // the table is still cleaned below
    }
  }
  const record = await db.audioBlobs.get(sha256)
  if (record && Number(record.ownerId) === owner) await db.audioBlobs.delete(sha256)
}

/** The owner's recordings: files first in directory order, then table records by digest, one per digest. */
export async function listAudio(owner: number | null = currentOwnerId()): Promise<AudioListing[]> {
  if (owner == null) return []
  const byDigest = new Map<string, AudioListing>()
  if (opfsAvailable()) {
    try {
      const prefix = ownerPrefix(owner)
      for await (const entry of entries(await audioDir(false))) {
        if (entry.kind !== 'file' || !entry.name.startsWith(prefix)) continue
        const file = await entry.getFile()
        const sha256 = digestOfName(entry.name, owner)
        if (sha256) byDigest.set(sha256, { sha256, name: entry.name, size: file.size })
      }
    } catch {
      // what was found before the failure stays
    }
  }
  const records = await db.audioBlobs.orderBy('sha256').toArray()
  for (const r of records) {
    if (Number(r.ownerId) !== owner || byDigest.has(r.sha256)) continue
    byDigest.set(r.sha256, { sha256: r.sha256, name: `${r.sha256}.bin`, size: r.blob.size })
  }
  return [...byDigest.values()]
}
