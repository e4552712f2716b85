// A ZIP reader for archives from outside: it reads the central directory from slices of the file, trusts no
// declared size and inflates only the entries asked for, under a budget of output bytes.
import { Inflate } from 'fflate'

export interface ZipEntry {
  name: string
  method: number
  flags: number
  compressedSize: number
  localOffset: number
}

/** The archive cannot be read as ZIP: truncated, not ZIP at all, or a form this reader does not take. */
export class ZipFormatError extends Error {
  override name = 'ZipFormatError'
}

/** Inflating went past the output budget: a zip bomb, or an archive too large to take. */
export class ZipTooLargeError extends Error {
  override name = 'ZipTooLargeError'
}

const EOCD_SIG = 0x06054b50
const CENTRAL_SIG = 0x02014b50
const LOCAL_SIG = 0x04034b50
const EOCD_MIN = 22
const MAX_COMMENT = 0xffff
// Input is fed to the inflater in small pieces, so one piece can expand to no more than a few MiB before the
// budget is checked again.
const FEED_BYTES = 16 * 1024

async function bytesOf(blob: Blob, start: number, end: number): Promise<Uint8Array> {
  return new Uint8Array(await blob.slice(start, end).arrayBuffer())
}

const view = (b: Uint8Array) => new DataView(b.buffer, b.byteOffset, b.byteLength)
const utf8 = new TextDecoder('utf-8')

/** Every entry of the central directory, in the archive's order. */
export async function listEntries(file: Blob): Promise<ZipEntry[]> {
  const size = file.size
  if (size < EOCD_MIN) throw new ZipFormatError('too short')
  const tailStart = Math.max(0, size - EOCD_MIN - MAX_COMMENT)
  const tail = await bytesOf(file, tailStart, size)
  const tv = view(tail)
  let at = -1
  for (let i = tail.length - EOCD_MIN; i >= 0; i--) {
    if (tv.getUint32(i, true) === EOCD_SIG && i + EOCD_MIN + tv.getUint16(i + 20, true) <= tail.length) {
      at = i
      break
    }
  }
  if (at < 0) throw new ZipFormatError('no end of central directory')
  const disk = tv.getUint16(at + 4, true)
  const cdDisk = tv.getUint16(at + 6, true)
  const count = tv.getUint16(at + 10, true)
  const cdSize = tv.getUint32(at + 12, true)
  const cdOffset = tv.getUint32(at + 16, true)
  if (disk !== 0 || cdDisk !== 0) throw new ZipFormatError('multi-disk archive')
  if (count === 0xffff || cdOffset === 0xffffffff || cdSize === 0xffffffff) throw new ZipFormatError('zip64')
  const eocdOffset = tailStart + at
  if (cdOffset + cdSize > eocdOffset) throw new ZipFormatError('central directory outside the file')

  const cd = await bytesOf(file, cdOffset, cdOffset + cdSize)
  const cv = view(cd)
  const entries: ZipEntry[] = []
  let p = 0
  for (let n = 0; n < count; n++) {
    if (p + 46 > cd.length || cv.getUint32(p, true) !== CENTRAL_SIG) throw new ZipFormatError('bad central entry')
    const nameLen = cv.getUint16(p + 28, true)
    const extraLen = cv.getUint16(p + 30, true)
    const commentLen = cv.getUint16(p + 32, true)
    const end = p + 46 + nameLen + extraLen + commentLen
    if (end > cd.length) throw new ZipFormatError('bad central entry')
    const entry: ZipEntry = {
      name: utf8.decode(cd.subarray(p + 46, p + 46 + nameLen)),
      flags: cv.getUint16(p + 8, true),
      method: cv.getUint16(p + 10, true),
      compressedSize: cv.getUint32(p + 20, true),
      localOffset: cv.getUint32(p + 42, true),
    }
    if (entry.localOffset + 30 + entry.compressedSize > cdOffset) throw new ZipFormatError('entry outside the file')
    entries.push(entry)
    p = end
  }
  return entries
}

/** Output bytes still allowed across every entry read from one archive. */
export interface Budget {
  left: number
}

function spend(budget: Budget, n: number) {
  budget.left -= n
  if (budget.left < 0) throw new ZipTooLargeError('archive expands too far')
}

/** The entry's content as a list of chunks; only stored and DEFLATE entries are read. */
export async function readEntry(file: Blob, entry: ZipEntry, budget: Budget): Promise<Uint8Array[]> {
  if (entry.flags & 1) throw new ZipFormatError('encrypted entry')
  if (entry.method !== 0 && entry.method !== 8) throw new ZipFormatError('unsupported compression')
  const head = await bytesOf(file, entry.localOffset, entry.localOffset + 30)
  const hv = view(head)
  if (head.length < 30 || hv.getUint32(0, true) !== LOCAL_SIG) throw new ZipFormatError('bad local header')
  const start = entry.localOffset + 30 + hv.getUint16(26, true) + hv.getUint16(28, true)
  const end = start + entry.compressedSize
  if (end > file.size) throw new ZipFormatError('entry data outside the file')

  const out: Uint8Array[] = []
  const reader = file.slice(start, end).stream().getReader()
  if (entry.method === 0) {
    try {
      for (;;) {
        const { done, value } = await reader.read()
        if (done) break
        spend(budget, value.length)
        out.push(value)
      }
    } finally {
      reader.releaseLock()
    }
    return out
  }

  let finished = false
  const inflater = new Inflate((chunk, final) => {
    if (chunk.length > 0) {
      spend(budget, chunk.length)
      out.push(chunk)
    }
    if (final) finished = true
  })
  try {
    for (;;) {
      const { done, value } = await reader.read()
      if (done) break
      for (let i = 0; i < value.length && !finished; i += FEED_BYTES) {
        inflate(inflater, value.subarray(i, i + FEED_BYTES), false)
      }
    }
    if (!finished) inflate(inflater, new Uint8Array(0), true)
  } finally {
    reader.releaseLock()
  }
  return out
}

function inflate(inflater: Inflate, piece: Uint8Array, final: boolean) {
  try {
    inflater.push(piece, final)
  } catch (e) {
    if (e instanceof ZipTooLargeError) throw e
    throw new ZipFormatError('bad deflate data')
  }
}
