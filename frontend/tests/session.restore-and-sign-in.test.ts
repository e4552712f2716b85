import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { request, UNAUTHORIZED_EVENT } from '@/api/client'
import { ApiError } from '@/api/errors'
import { useAuthStore } from '@/stores/auth'
import { useMeetingStore } from '@/stores/meeting'
import { deferred, fakeService, type Reply } from './support/fakeService'
import { meeting, task } from './support/records'

const TOKEN = 'quelo.auth.token'
const OWNER = 'quelo.auth.userId'
const alice = { id: 7, email: 'alice@example.com', nickname: '爱丽丝' }
const bob = { id: 8, email: 'bob@example.com', nickname: null }

let service: ReturnType<typeof fakeService>
beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
  service = fakeService()
})
afterEach(() => {
  useAuthStore().$dispose()
  service.restore()
})

function fillMeetingStore() {
  const m = useMeetingStore()
  m.meetings = [meeting(1)]
  m.current = meeting(1)
  m.tasks = [task(1)]
  return m
}

describe('bootstrap', () => {
  it('without a stored token makes no call and signs out', async () => {
    localStorage.setItem(OWNER, '7')
    const auth = useAuthStore()
    const m = fillMeetingStore()
    await auth.bootstrap()
    expect(service.seen).toEqual([])
    expect(localStorage.getItem(OWNER)).toBeNull()
    expect([auth.initialized, auth.isAuthed, auth.token, auth.user]).toEqual([true, false, '', null])
    expect([m.meetings, m.current, m.tasks]).toEqual([[], null, []])
  })

  it('verifies a stored token and signs in', async () => {
    localStorage.setItem(TOKEN, 'tok-7')
    service.on('GET', '/auth/me', { status: 200, body: alice })
    const auth = useAuthStore()
    const run = auth.bootstrap()
    expect(auth.isAuthed).toBe(false)
    expect(auth.initialized).toBe(false)
    await run
    expect(service.seen[0].headers.authorization).toBe('Bearer tok-7')
    expect([auth.initialized, auth.isAuthed, auth.userKey, auth.displayName]).toEqual([true, true, 7, '爱丽丝'])
    expect(localStorage.getItem(OWNER)).toBe('7')
  })

  it.each<[string, Reply]>([
    ['refused with 401', { status: 401, body: { detail: '登录已失效，请重新登录' } }],
    ['refused with 403', { status: 403, body: { detail: { code: 'forbidden', message: '无权访问' } } }],
  ])('a stored token %s ends signed out with the token removed', async (_n, reply) => {
    localStorage.setItem(TOKEN, 'stale')
    localStorage.setItem(OWNER, '7')
    service.on('GET', '/auth/me', reply)
    const auth = useAuthStore()
    await expect(auth.bootstrap()).resolves.toBeUndefined()
    expect([auth.initialized, auth.isAuthed, auth.token]).toEqual([true, false, ''])
    expect(localStorage.getItem(TOKEN)).toBeNull()
    expect(localStorage.getItem(OWNER)).toBeNull()
  })

  // Only the service's refusal ends a session: a blip at start must not sign the user out.
  it.each<[string, Reply]>([
    ['unreachable', { fail: 'network' }],
    ['timed out', { fail: 'timeout' }],
    ['a server error', { status: 500, body: { detail: '服务内部错误' } }],
    ['a proxy error page', { status: 502, body: '<html>Bad Gateway</html>' }],
  ])('a stored token whose check is %s is kept, unverified', async (_n, reply) => {
    localStorage.setItem(TOKEN, 'tok-7')
    localStorage.setItem(OWNER, '7')
    localStorage.setItem('quelo.auth.email', 'alice@example.com')
    service.on('GET', '/auth/me', reply)
    const auth = useAuthStore()
    await auth.bootstrap()
    expect([auth.initialized, auth.isAuthed, auth.hasSession, auth.token]).toEqual([true, false, true, 'tok-7'])
    expect([auth.displayName, auth.accountEmail]).toEqual(['alice', 'alice@example.com'])
    expect(localStorage.getItem(TOKEN)).toBe('tok-7')
    expect(localStorage.getItem(OWNER)).toBe('7')
  })

  it.each<[string, Reply, boolean]>([
    ['accepts the token', { status: 200, body: alice }, true],
    ['refuses the token', { status: 401, body: { detail: '登录已失效，请重新登录' } }, false],
  ])('a kept sign-in is checked again when the service next answers: it %s', async (_n, me, signedIn) => {
    localStorage.setItem(TOKEN, 'tok-7')
    service.on('GET', '/auth/me', { fail: 'network' })
    service.on('GET', '/tasks', { fail: 'network' })
    const auth = useAuthStore()
    await auth.bootstrap()
    await request('GET', '/tasks').catch(() => undefined)
    expect(service.seen.filter((r) => r.url === '/api/auth/me')).toHaveLength(1)

    service.on('GET', '/auth/me', me)
    service.on('GET', '/tasks', { status: 200, body: { items: [], total: 0 } })
    await request('GET', '/tasks')
    await flushPromises()
    expect(service.seen.filter((r) => r.url === '/api/auth/me')).toHaveLength(2)
    expect([auth.isAuthed, auth.hasSession, auth.unverified]).toEqual([signedIn, signedIn, false])
    expect(localStorage.getItem(TOKEN)).toBe(signedIn ? 'tok-7' : null)
  })

  it('returns at once when already initialised', async () => {
    const auth = useAuthStore()
    await auth.bootstrap()
    localStorage.setItem(TOKEN, 'later')
    await auth.bootstrap()
    expect(service.seen).toEqual([])
  })
})

describe('sign-in', () => {
  it('stores the token, the owner and the trimmed lower-cased address', async () => {
    service.on('POST', '/auth/login', { status: 200, body: { token: 'tok-a', user: alice } })
    const auth = useAuthStore()
    const m = fillMeetingStore()
    const run = auth.loginWithPassword('  Alice@Example.COM ', 'secret123')
    expect(auth.loading).toBe(true)
    await run
    expect(service.seen[0].body).toEqual({ email: '  Alice@Example.COM ', password: 'secret123' })
    expect([auth.loading, auth.isAuthed, auth.initialized]).toEqual([false, true, true])
    expect(localStorage.getItem(TOKEN)).toBe('tok-a')
    expect(localStorage.getItem(OWNER)).toBe('7')
    expect(localStorage.getItem('quelo.auth.email')).toBe('alice@example.com')
    expect(m.meetings).toEqual([])
    expect(m.current).toBeNull()
  })

  it('a refused sign-in changes nothing and reaches the caller', async () => {
    service.on('POST', '/auth/login-code', { status: 401, body: { detail: '验证码错误或已过期' } })
    const auth = useAuthStore()
    await auth.bootstrap()
    const err = await auth.loginWithCode('a@b.co', '123456').catch((e: unknown) => e)
    expect(err).toBeInstanceOf(ApiError)
    expect((err as ApiError).message).toBe('验证码错误或已过期')
    expect([auth.loading, auth.isAuthed, auth.token]).toEqual([false, false, ''])
    expect(localStorage.getItem('quelo.auth.email')).toBeNull()
  })

  it('registration sends the body unchanged and remembers its address', async () => {
    service.on('POST', '/auth/register', { status: 200, body: { token: 'tok-b', user: bob } })
    const auth = useAuthStore()
    const body = { email: 'Bob@Example.com', code: '123456', password: 'secret123', nickname: null }
    await auth.register(body)
    expect(service.seen[0].body).toEqual(body)
    expect(auth.displayName).toBe('bob')
    expect(localStorage.getItem('quelo.auth.email')).toBe('bob@example.com')
  })

  it('a second account after sign-out starts with an empty meeting store and its own owner id', async () => {
    service.on('POST', '/auth/login', (req) =>
      (req.body as { email: string }).email === alice.email
        ? { status: 200, body: { token: 'tok-a', user: alice } }
        : { status: 200, body: { token: 'tok-b', user: bob } },
    )
    const auth = useAuthStore()
    await auth.loginWithPassword(alice.email, 'x')
    fillMeetingStore()
    auth.logout()
    expect(localStorage.getItem(TOKEN)).toBeNull()
    expect(localStorage.getItem(OWNER)).toBeNull()
    await auth.loginWithPassword(bob.email, 'y')
    const m = useMeetingStore()
    expect([m.meetings, m.current, m.tasks]).toEqual([[], null, []])
    expect(localStorage.getItem(OWNER)).toBe('8')
    expect(auth.userKey).toBe(8)
  })

  it('the code, reset and nickname calls', async () => {
    service
      .on('POST', '/auth/email-code', { status: 200, body: { dev_code: '654321' } })
      .on('POST', '/auth/reset-password', { status: 200 })
      .on('PATCH', '/auth/me', (req) => ({
        status: 200,
        body: { ...alice, nickname: (req.body as { nickname: string }).nickname },
      }))
    const auth = useAuthStore()
    expect(await auth.sendCode('a@b.co', 'reset')).toEqual({ dev_code: '654321' })
    await auth.resetPassword('a@b.co', '654321', 'newpass99')
    expect(auth.isAuthed).toBe(false)
    await auth.updateNickname('新名字')
    expect(auth.user?.nickname).toBe('新名字')
    expect(service.seen.map((r) => r.body)).toEqual([
      { email: 'a@b.co', purpose: 'reset' },
      { email: 'a@b.co', code: '654321', password: 'newpass99' },
      { nickname: '新名字' },
    ])
  })
})

describe('the unauthorised event', () => {
  it('signs out, again and again without harm', async () => {
    service.on('POST', '/auth/login', { status: 200, body: { token: 'tok-a', user: alice } })
    const auth = useAuthStore()
    await auth.loginWithPassword(alice.email, 'x')
    window.dispatchEvent(new CustomEvent(UNAUTHORIZED_EVENT))
    window.dispatchEvent(new CustomEvent(UNAUTHORIZED_EVENT))
    expect([auth.isAuthed, auth.token, auth.user]).toEqual([false, '', null])
    expect(localStorage.getItem(TOKEN)).toBeNull()
  })

  it('a sign-in that completes after it signs in with its own token', async () => {
    const answer = deferred()
    service.on('POST', '/auth/login', () => answer.promise)
    const auth = useAuthStore()
    const run = auth.loginWithPassword(alice.email, 'x')
    window.dispatchEvent(new CustomEvent(UNAUTHORIZED_EVENT))
    answer.release({ status: 200, body: { token: 'tok-late', user: alice } })
    await run
    expect(auth.isAuthed).toBe(true)
    expect(localStorage.getItem(TOKEN)).toBe('tok-late')
  })

  it('follows a 401 of an ordinary call', async () => {
    service
      .on('POST', '/auth/login', { status: 200, body: { token: 'tok-a', user: alice } })
      .on('GET', '/meetings', { status: 401, body: { detail: '登录已失效，请重新登录' } })
    const auth = useAuthStore()
    await auth.loginWithPassword(alice.email, 'x')
    await useMeetingStore().fetchMeetings()
    expect(auth.isAuthed).toBe(false)
    expect(localStorage.getItem(TOKEN)).toBeNull()
  })
})
