import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { request, UNAUTHORIZED_EVENT } from '@/api/client'
import App from '@/app/App.vue'
import { loadUserMenuDropdown } from '@/app/lazyShell'
import UserMenu from '@/app/UserMenu.vue'
import { fakeService, type Reply } from './support/fakeService'
import { testRouter } from './support/appRouter'

const alice = { id: 7, email: 'alice@example.com', nickname: '  ' }
let service: ReturnType<typeof fakeService>
enableAutoUnmount(afterEach)

// The account menu's drop-down is imported on the first signed-in mount, and with it a good part of the widget
// kit; cold, under load, that import alone can outlast a test's time-out, in whichever case happens to run
// first. Load it once before the cases, with the hook's own time-out, so each case measures only its own work.
beforeAll(() => loadUserMenuDropdown().then(() => undefined), 60_000)

beforeEach(() => {
  localStorage.clear()
  service = fakeService()
})
afterEach(() => {
  service.restore()
  delete (globalThis as Record<string, unknown>).__TESSALY_HOST__
  document.body.innerHTML = ''
})

async function start(address: string, opts: { signedIn?: boolean; health?: Reply; me?: Reply } = {}) {
  service.on('GET', '/health', opts.health ?? { status: 200, body: { version: '1.2.3' } })
  if (opts.signedIn) {
    localStorage.setItem('quelo.auth.token', 'tok')
    service.on('GET', '/auth/me', opts.me ?? { status: 200, body: alice })
  }
  const pinia = createPinia()
  setActivePinia(pinia)
  const router = testRouter()
  const wrapper = mount(App, { global: { plugins: [pinia, router] }, attachTo: document.body })
  await router.push(address)
  // The drop-down arrives a few promise turns after mounting; waiting for it keeps each case's DOM the same.
  await loadUserMenuDropdown()
  await flushPromises()
  return { wrapper, router, path: () => router.currentRoute.value.fullPath }
}

const settle = async () => {
  for (let i = 0; i < 5; i++) await flushPromises()
}

describe('service status line', () => {
  it.each<[string, Reply, string]>([
    ['answer', { status: 200, body: { version: '1.2.3' } }, '服务正常 v1.2.3'],
    ['no answer', { fail: 'timeout' }, '服务未连接'],
    ['error status', { status: 500 }, '服务未连接'],
  ])('%s', async (_n, health, text) => {
    const { wrapper } = await start('/stats', { signedIn: true, health })
    expect(wrapper.find('.status-text').text()).toBe(text)
    expect(service.seen.filter((r) => r.url === '/api/health')).toHaveLength(1)
  })
})

describe('service status line after start', () => {
  const healthCalls = () => service.seen.filter((r) => r.url === '/api/health').length

  it('follows the calls: no answer is not connected, the next answer of any status connects again', async () => {
    const { wrapper } = await start('/stats', { signedIn: true })
    const line = () => wrapper.find('.status-text').text()
    service.on('GET', '/tasks', { fail: 'network' })
    await request('GET', '/tasks').catch(() => undefined)
    await settle()
    expect(line()).toBe('服务未连接')

    service.on('GET', '/health', { status: 200, body: { version: '1.2.4' } })
    service.on('GET', '/tasks', { status: 404, body: { detail: { code: 'not_found', message: '未找到' } } })
    await request('GET', '/tasks').catch(() => undefined)
    await request('GET', '/tasks').catch(() => undefined)
    await settle()
    expect(line()).toBe('服务正常 v1.2.4')
    expect(healthCalls()).toBe(2)
  })

  it('a refusing health answer at start is not undone by other answers', async () => {
    const { wrapper } = await start('/stats', { signedIn: true, health: { status: 503 } })
    await request('GET', '/auth/me')
    await settle()
    expect(wrapper.find('.status-text').text()).toBe('服务未连接')
    expect(healthCalls()).toBe(1)
  })
})

describe('start without the service', () => {
  it('keeps the stored sign-in and the opened page, and shows the account from the last sign-in', async () => {
    localStorage.setItem('quelo.auth.email', 'alice@example.com')
    const { wrapper, path } = await start('/stats?x=1', {
      signedIn: true,
      me: { fail: 'network' },
      health: { fail: 'network' },
    })
    await settle()
    expect(path()).toBe('/stats?x=1')
    expect(localStorage.getItem('quelo.auth.token')).toBe('tok')
    expect(wrapper.find('.status-text').text()).toBe('服务未连接')
    expect([wrapper.find('.user-name').text(), wrapper.find('.user-email').text()]).toEqual([
      'alice',
      'alice@example.com',
    ])

    // The service is back: the next answer verifies the sign-in without moving the user.
    service.on('GET', '/auth/me', { status: 200, body: { ...alice, nickname: '爱丽丝' } })
    service.on('GET', '/health', { status: 200, body: { version: '1.2.3' } })
    service.on('GET', '/stats', { status: 200, body: {} })
    await request('GET', '/stats')
    await settle()
    expect(path()).toBe('/stats?x=1')
    expect(wrapper.find('.user-name').text()).toBe('爱丽丝')
    expect(wrapper.find('.status-text').text()).toBe('服务正常 v1.2.3')
  })
})

describe('layout', () => {
  it.each(['/login', '/register', '/reset'])('%s shows the page alone', async (address) => {
    const { wrapper } = await start(address)
    expect(wrapper.find('.sidebar').exists()).toBe(false)
    expect(wrapper.find('.topbar').exists()).toBe(false)
  })

  it('a signed-in page has the sidebar with the user block', async () => {
    const { wrapper } = await start('/stats', { signedIn: true })
    expect(wrapper.find('.user-name').text()).toBe('alice')
    expect(wrapper.find('.avatar').text()).toBe('a')
    expect(wrapper.find('.user-email').text()).toBe('alice@example.com')
    const entries = wrapper.findAll('.nav-item')
    expect(entries.map((e) => e.text())).toEqual(['待办清单', '会议列表', '统计', '存储用量'])
    expect(entries.filter((e) => e.classes('active')).map((e) => e.text())).toEqual(['统计'])
  })

  it('offers the record page inside the desktop shell', async () => {
    ;(globalThis as Record<string, unknown>).__TESSALY_HOST__ = {}
    const { wrapper } = await start('/', { signedIn: true })
    expect(wrapper.findAll('.nav-item').map((e) => e.text())).toContain('录音转待办')
  })

  it('the drawer opens from the top bar and closes by a navigation entry', async () => {
    const { wrapper, router } = await start('/stats', { signedIn: true })
    await wrapper.find('button[aria-label="打开导航"]').trigger('click')
    expect(wrapper.find('.drawer-mask').exists()).toBe(true)
    await wrapper.findAll('.nav-item')[1].trigger('click')
    await settle()
    expect(wrapper.find('.drawer-mask').exists()).toBe(false)
    expect(router.currentRoute.value.path).toBe('/meetings')
  })

  it('the new-meeting button opens the dialog address', async () => {
    const { wrapper, path } = await start('/stats', { signedIn: true })
    await wrapper.find('.new-meeting').trigger('click')
    await settle()
    expect(path()).toBe('/meetings?new=1')
  })
})

describe('identity changes', () => {
  it('restoring a sign-in at start keeps the opened page', async () => {
    const { path } = await start('/stats?x=1', { signedIn: true })
    await settle()
    expect(path()).toBe('/stats?x=1')
  })

  it('signing out away from / ends on the sign-in page with redirect /', async () => {
    const { wrapper, router } = await start('/meetings', { signedIn: true })
    wrapper.findComponent(UserMenu).vm.$emit('logout')
    await settle()
    expect(router.currentRoute.value.path).toBe('/login')
    expect(router.currentRoute.value.query.redirect).toBe('/')
    expect(localStorage.getItem('quelo.auth.token')).toBeNull()
    expect(wrapper.find('.sidebar').exists()).toBe(false)
  })

  it('signing out on / ends on the sign-in page without redirect', async () => {
    const { wrapper, path } = await start('/', { signedIn: true })
    wrapper.findComponent(UserMenu).vm.$emit('logout')
    await settle()
    expect(path()).toBe('/login')
  })

  it('a 401 away from / leads through / to the sign-in page', async () => {
    const { path } = await start('/meetings', { signedIn: true })
    window.dispatchEvent(new CustomEvent(UNAUTHORIZED_EVENT))
    await settle()
    expect(decodeURIComponent(path())).toBe('/login?redirect=/')
  })

  it('a 401 on / keeps the page and shows the sign-in button', async () => {
    const { wrapper, path } = await start('/', { signedIn: true })
    window.dispatchEvent(new CustomEvent(UNAUTHORIZED_EVENT))
    await settle()
    expect(path()).toBe('/')
    expect(wrapper.find('.login-btn').text()).toBe('登录')
  })
})
