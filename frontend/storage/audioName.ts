// File names of the audio store: `<ownerId>-<sha256>.<ext>`; the hyphen keeps owner 1 apart from owner 12.

const EXT_BY_TYPE: Record<string, string> = {
  'audio/mpeg': 'mp3',
  'audio/wav': 'wav',
  'audio/x-wav': 'wav',
  'audio/mp4': 'm4a',
  'audio/m4a': 'm4a',
  'audio/ogg': 'ogg',
  'audio/webm': 'webm',
}

/** The name's own extension when it has a dot inside it, else one from the exact media type, else "bin". */
export function audioExtension(file: { name?: string; type?: string }): string {
  const name = typeof file.name === 'string' ? file.name : ''
  // A name like "a.b." has an inner dot but nothing after its last one; it falls to the type as well.
  const ext = name.slice(1, -1).includes('.') ? name.slice(name.lastIndexOf('.') + 1).toLowerCase() : ''
  if (ext !== '') return ext
  return EXT_BY_TYPE[file.type ?? ''] ?? 'bin'
}

export const ownerPrefix = (owner: number) => `${owner}-`
export const audioPrefix = (owner: number, sha256: string) => `${owner}-${sha256}.`
export const audioFileName = (owner: number, sha256: string, ext: string) => `${audioPrefix(owner, sha256)}${ext}`

const DIGEST = /^[0-9a-f]{64}$/

/** The digest a file name of this owner carries, or null for names that are not the store's. */
export function digestOfName(name: string, owner: number): string | null {
  const prefix = ownerPrefix(owner)
  if (!name.startsWith(prefix)) return null
  const rest = name.slice(prefix.length)
  const dot = rest.indexOf('.')
  const digest = dot < 0 ? rest : rest.slice(0, dot)
  return DIGEST.test(digest) ? digest : null
}
