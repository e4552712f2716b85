import { fileURLToPath, URL } from 'node:url'
import vue from '@vitejs/plugin-vue'
import Components from 'unplugin-vue-components/vite'
import { ElementPlusResolver } from 'unplugin-vue-components/resolvers'
import { defineConfig } from 'vitest/config'
import { emitNamedChunks, presentNamedChunks } from './build/namedChunks.ts'
import { precacheList } from './build/precache.ts'

const root = fileURLToPath(new URL('.', import.meta.url))
// The runtime, widget kit and client core belong to the main bundle, not to chunks shared by pages.
const SHARED_CORE = /([\\/](node_modules|app|api|stores|storage)[\\/])|([\\/]main\.ts$)|modulepreload-polyfill/
const namedIds = new Set(presentNamedChunks(root).map((c) => c.id))
// Libraries of single pages stay with them: charts with the stats page, hashing and archives with their modules.
const PAGE_LIBRARIES = /[\\/]node_modules[\\/](echarts|zrender|hash-wasm|fflate)[\\/]/
const inMainBundle = (id: string) => SHARED_CORE.test(id) && !PAGE_LIBRARIES.test(id) && !namedIds.has(id)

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
    // Dexie schedules through microtasks and setImmediate; leave those real.
    fakeTimers: { toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] },
  },
})
