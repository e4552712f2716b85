import type { Plugin } from 'vite'

export const PRECACHE_MARKER = 'self.__QUELO_PRECACHE__'

/**
 * Writes the build's emitted assets into sw.js so the worker stores them at installation, beside the shell list.
 * Served unbuilt (the dev server), the worker falls back to the shell list alone.
 */
export function precacheList(): Plugin {
  return {
    name: 'quelo-precache-list',
    apply: 'build',
    writeBundle: {
      sequential: true,
      order: 'post',
      async handler(options, bundle) {
        const { readFile, writeFile } = await import('node:fs/promises')
        const { join } = await import('node:path')
        const assets = Object.keys(bundle)
          .filter((f) => f.startsWith('assets/'))
          .sort()
          .map((f) => `./${f}`)
        const file = join(options.dir ?? 'dist', 'sw.js')
        const src = await readFile(file, 'utf8')
        const placeholder = `${PRECACHE_MARKER} || []`
        if (!src.includes(placeholder)) throw new Error('sw.js lacks the precache placeholder')
        await writeFile(file, src.replace(placeholder, JSON.stringify(assets)))
      },
    },
  }
}
