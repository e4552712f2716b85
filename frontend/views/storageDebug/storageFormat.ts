// Figures and names the storage page shows.

const KB = 1024
const MB = 1024 * 1024
const GB = 1024 * 1024 * 1024

export function sizeText(bytes: number): string {
  if (bytes < KB) return `${bytes} B`
  if (bytes < MB) return `${(bytes / KB).toFixed(1)} KB`
  if (bytes < GB) return `${(bytes / MB).toFixed(1)} MB`
  return `${(bytes / GB).toFixed(2)} GB`
}

/** The used share of the quota, from 0 to 1; 0 when the platform gives no quota. */
export function usedShare(total: number, quota: number): number {
  if (!(quota > 0)) return 0
  return Math.min(1, total / quota)
}

/** A chosen file is text by its media type or its name; anything else is taken as audio. */
export function isTextFile(file: { name: string; type: string }): boolean {
  return file.type.startsWith('text/') || file.name.toLowerCase().endsWith('.txt')
}

/** The download's name: the first eight digits of the record's digest. */
export const archiveFileName = (sha256: string) => `${sha256.slice(0, 8)}.quelo`

/**
 * The name under which an imported recording is kept: the entry's own extension when it is a plain one, else
 * "bin", so nothing of an outside name reaches a file path.
 */
export function importedAudioName(entryName: string): string {
  const dot = entryName.lastIndexOf('.')
  const ext = dot >= 0 ? entryName.slice(dot + 1) : ''
  return /^[A-Za-z0-9]{1,16}$/.test(ext) ? `original.${ext}` : 'original.bin'
}

export const IMPORT_RESULT_TEXTS: Readonly<Record<string, string>> = {
  created: '新建本地记录，哈希一致',
  bound: '补回原文并绑定会议，哈希一致',
  hash_mismatch: '哈希不一致',
}
