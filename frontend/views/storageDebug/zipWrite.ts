// Writes a ZIP archive entry by entry, DEFLATE throughout, streaming each source so that a long recording is
// never held twice in memory.
import { Zip, ZipDeflate } from 'fflate'

export interface ZipSource {
  name: string
  data: Blob
}

// DOS time stamps start in 1980; an earlier clock still writes a readable archive.
const DOS_EPOCH = Date.UTC(1980, 0, 2)

export async function writeZip(sources: ZipSource[], when: Date, type = 'application/zip'): Promise<Blob> {
  const mtime = new Date(Math.max(when.getTime() || 0, DOS_EPOCH))
  const parts: Uint8Array<ArrayBuffer>[] = []
  let failed: Error | null = null
  let ended!: () => void
  const done = new Promise<void>((resolve) => (ended = resolve))
  const zip = new Zip((err, chunk, final) => {
    if (err) failed = err
    else parts.push(chunk as Uint8Array<ArrayBuffer>)
    if (err || final) ended()
  })
  for (const source of sources) {
    const entry = new ZipDeflate(source.name, { level: 6 })
    entry.mtime = mtime
    zip.add(entry)
    const reader = source.data.stream().getReader()
    try {
      for (;;) {
        const { done: last, value } = await reader.read()
        if (last) break
        entry.push(value, false)
        if (failed) throw failed
      }
    } finally {
      reader.releaseLock()
    }
    entry.push(new Uint8Array(0), true)
  }
  zip.end()
  await done
  if (failed) throw failed
  return new Blob(parts, { type })
}
