import { join, resolve } from 'node:path'
import { describe, expect, it } from 'vitest'
import { mainBundleTest } from '@/build/mainBundle'

const root = resolve(__dirname, '..')
const inMain = mainBundleTest(root)
const nm = (p: string) => join(root, 'node_modules', p)

describe('what the main bundle holds', () => {
  it.each([
    ['the UI runtime', nm('@vue/runtime-core/dist/runtime-core.esm-bundler.js'), true],
    ['the router', nm('vue-router/dist/vue-router.mjs'), true],
    ['the HTTP client', nm('axios/lib/axios.js'), true],
    ['the shell', join(root, 'app/App.vue'), true],
    ['a store', join(root, 'stores/auth.ts'), true],
    [
      'a page-only widget',
      nm('element-plus/es/components/date-picker-panel/src/date-picker-com/panel-date-pick.mjs'),
      false,
    ],
    ['a widget style', nm('element-plus/es/components/select/style/css.mjs'), false],
    ['a page', join(root, 'views/TaskListView.vue'), false],
    ['the account menu drop-down', join(root, 'app/UserMenuDropdown.vue'), false],
    ['the local database', join(root, 'storage/db.ts'), false],
    ['its library', nm('dexie/dist/dexie.mjs'), false],
    ['a module with a file of its own', join(root, 'api/review.ts'), false],
  ])('%s: %s', (_what, id, expected) => {
    expect(inMain(id)).toBe(expected)
  })
})
