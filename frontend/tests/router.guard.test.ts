import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { createMemoryHistory, createRouter, type RouteRecordRaw } from 'vue-router'
import { preloadPage } from '@/app/router'
import { routes } from '@/app/routes'
import { fakeService } from './support/fakeService'
import { testRouter } from './support/appRouter'

const alice = { id: 7, email: 'alice@example.com', nickname: null }
let service: ReturnType<typeof fakeService>

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
  service = fakeService()
})
afterEach(() => service.restore())

async function visit(address: string, signedIn: boolean) {
  if (signedIn) {
    localStorage.setItem('quelo.auth.token', 'tok')
    service.on('GET', '/auth/me', { status: 200, body: alice })
  }
  const router = testRouter()
  await router.push(address)
  return router.currentRoute.value
}

describe('guard decisions', () => {
  it.each([
    ['signed out to a page', '/stats?x=1', false, '/login?redirect=/stats?x%3D1'],
    ['signed out to the task list', '/', false, '/login?redirect=/'],
    ['signed out keeps the hash', '/meetings?new=1#top', false, '/login?redirect=/meetings?new%3D1%23top'],
    ['signed out to the sign-in page', '/login', false, '/login'],
    ['signed out to registration', '/register', false, '/register'],
    ['signed out to an unknown path', '/nowhere', false, '/login?redirect=/nowhere'],
    ['signed in to the sign-in page', '/login', true, '/'],
    ['signed in to registration', '/register', true, '/'],
    ['signed in to reset', '/reset?redirect=/stats', true, '/'],
    ['signed in to a page', '/stats', true, '/stats'],
    ['signed in to the old task address', '/tasks', true, '/'],
    ['signed in to the old meeting address', '/meetings/17', true, '/meeting/17'],
    ['signed out to the old meeting address', '/meetings/17', false, '/login?redirect=/meeting/17'],
  ])('%s', async (_n, address, signedIn, want) => {
    const route = await visit(address, signedIn)
    expect(decodeURIComponent(route.fullPath)).toBe(decodeURIComponent(want))
  })

  it('the redirect query holds the full requested address', async () => {
    const route = await visit('/stats?x=1', false)
    expect(route.query.redirect).toBe('/stats?x=1')
  })

  it('waits for bootstrap before judging, and verifies the token once', async () => {
    const route = await visit('/meetings', true)
    expect(route.name).toBe('meeting-list')
    expect(service.seen.filter((r) => r.url === '/api/auth/me')).toHaveLength(1)
  })

  it.each([
    ['/meeting/17', 'meeting-detail', { id: '17' }],
    ['/meetings/5/history', 'meeting-history', { id: '5' }],
    ['/debug/storage', 'storage-debug', {}],
    ['/record', 'record', {}],
    ['/nowhere/at/all?x=1', 'not-found', { pathMatch: ['nowhere', 'at', 'all'] }],
  ])('%s opens %s', async (address, name, params) => {
    const route = await visit(address, true)
    expect(route.name).toBe(name)
    expect(route.params).toEqual(params)
  })
})

describe('page code fetched during the sign-in check', () => {
  it.each([
    ['a protected page with a token', '/stats', true, 1],
    ['a protected page without a token', '/stats', false, 0],
    ['a sign-in page with a token', '/login', true, 0],
  ])('%s: %i fetches', async (_name, path, hasToken, fetches) => {
    let calls = 0
    const loader = () => {
      calls++
      return Promise.resolve({ default: {} })
    }
    const records = routes.map((r) =>
      'component' in r && r.component ? ({ ...r, component: loader } as RouteRecordRaw) : r,
    )
    const router = createRouter({ history: createMemoryHistory(), routes: records })
    preloadPage(router.resolve(path), hasToken)
    expect(calls).toBe(fetches)
  })
})
