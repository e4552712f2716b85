import { existsSync } from 'node:fs'
import { join } from 'node:path'
import type { Plugin } from 'vite'

/** Plain modules that ship as their own files, so the pages that need them load them on first use. */
export const NAMED_CHUNKS: ReadonlyArray<{ name: string; file: string }> = [
  { name: 'review', file: 'api/review.ts' },
  { name: 'asrConfig', file: 'asr/asrConfig.ts' },
  { name: 'opfs', file: 'storage/opfs.ts' },
  { name: 'hash', file: 'storage/hash.ts' },
  { name: 'attach', file: 'storage/attach.ts' },
]

export function presentNamedChunks(root: string) {
  return NAMED_CHUNKS.filter((c) => existsSync(join(root, c.file))).map((c) => ({ ...c, id: join(root, c.file) }))
}

/** Emits each present named module as an entry of its own, so pages share one file whatever imports it. */
export function emitNamedChunks(root: string): Plugin {
  return {
    name: 'quelo-named-chunks',
    apply: 'build',
    buildStart() {
      for (const c of presentNamedChunks(root)) {
        this.emitFile({ type: 'chunk', id: c.id, name: c.name, preserveSignature: 'exports-only' })
      }
    },
  }
}
