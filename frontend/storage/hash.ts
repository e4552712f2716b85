import { createSHA256 } from 'hash-wasm'

/** Files are read this many bytes at a time, so hashing needs one slice of memory whatever their size. */
export const FILE_SLICE_BYTES = 4 * 1024 * 1024

/** SHA-256 of the text's UTF-8 bytes, exactly as passed: callers that trim do so first. */
export async function hashText(text: string): Promise<string> {
  const hasher = await createSHA256()
  hasher.init()
  hasher.update(new TextEncoder().encode(text))
  return hasher.digest('hex')
}

/** SHA-256 of a file's bytes; each slice is awaited before the next is read, so the page stays responsive. */
export async function hashFile(file: Blob): Promise<string> {
  const hasher = await createSHA256()
  hasher.init()
  let offset = 0
  while (offset < file.size) {
    const end = Math.min(offset + FILE_SLICE_BYTES, file.size)
    hasher.update(new Uint8Array(await file.slice(offset, end).arrayBuffer()))
    offset = end
  }
  return hasher.digest('hex')
}
