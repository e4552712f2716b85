import { fileURLToPath, URL } from 'node:url'
import vue from '@vitejs/plugin-vue'
import Components from 'unplugin-vue-components/vite'
import { ElementPlusResolver } from 'unplugin-vue-components/resolvers'
import { defineConfig } from 'vitest/config'
import { mainBundleTest } from './build/mainBundle.ts'
import { emitNamedChunks } from './build/namedChunks.ts'
import { precacheList } from './build/precache.ts'

const root = fileURLToPath(new URL('.', import.meta.url))
const inMainBundle = mainBundleTest(root)

export default defineConfig({
  root,
  base: '/',
  plugins: [
    vue(),
    Components({
      dirs: [],
      dts: 'components.d.ts',
      resolvers: [ElementPlusResolver({ importStyle: 'css' })],
    }),
    emitNamedChunks(root),
    precacheList(),
  ],
  resolve: {
    alias: { '@': root },
  },
  server: {
    port: 5173,
    strictPort: true,
    proxy: { '/api': { target: 'http://127.0.0.1:8787', changeOrigin: false } },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsDir: 'assets',
    chunkSizeWarningLimit: 1500,
    rolldownOptions: {
      output: {
        codeSplitting: {
          groups: [{ name: 'index', test: inMainBundle, priority: 10 }],
        },
      },
    },
  },
  test: {
    environment: 'happy-dom',
    include: ['tests/**/*.test.ts'],
    setupFiles: ['tests/setup.ts'],
    restoreMocks: true,
    server: {
      deps: {
        inline: [/element-plus\/es\/components\/.*\/style/, /element-plus\/theme-chalk/, 'element-plus'],
      },
    },
    // The one fake clock of every test: timers with their cancellation (else cancelled timers still fire) and
    // Date. Dexie and fake-indexeddb schedule through setImmediate and microtasks, which stay real.
    fakeTimers: { toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] },
  },
})
