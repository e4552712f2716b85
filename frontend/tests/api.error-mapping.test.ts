import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { request, UNAUTHORIZED_EVENT } from '@/api/client'
import { ApiError, errorText } from '@/api/errors'
import { fakeService, type Reply } from './support/fakeService'

let service: ReturnType<typeof fakeService>
let unauthorized: ReturnType<typeof vi.fn<() => void>>

beforeEach(() => {
  localStorage.clear()
  service = fakeService()
  unauthorized = vi.fn<() => void>()
  window.addEventListener(UNAUTHORIZED_EVENT, unauthorized)
})
afterEach(() => {
  window.removeEventListener(UNAUTHORIZED_EVENT, unauthorized)
  service.restore()
})

async function failure(method: string, path: string, reply: Reply, timeout?: number): Promise<ApiError> {
  service.on(method, path, reply)
  const err = await request(method as 'GET', path, { timeout }).then(
    () => null,
    (e: unknown) => e,
  )
  expect(err).toBeInstanceOf(ApiError)
  return err as ApiError
}

describe('failures become one ApiError', () => {
  const cases: Array<
    [string, string, string, Reply, { status: number; code: string; message: string; fields?: unknown[] }]
  > = [
    [
      'text detail',
      'POST',
      '/auth/login',
      { status: 401, body: { detail: '邮箱或密码错误' } },
      { status: 401, code: 'error', message: '邮箱或密码错误' },
    ],
    [
      'object detail with code',
      'POST',
      '/auth/email-code',
      { status: 422, body: { detail: { code: 'email_not_found', message: '该邮箱还没有注册' } } },
      { status: 422, code: 'email_not_found', message: '该邮箱还没有注册' },
    ],
    [
      'object without code',
      'GET',
      '/meetings',
      { status: 422, body: { detail: { message: '标题太长' } } },
      { status: 422, code: 'error', message: '标题太长' },
    ],
    [
      'object with null message',
      'GET',
      '/meetings',
      { status: 422, body: { detail: { code: 'validation_error', message: null } } },
      { status: 422, code: 'validation_error', message: 'Request failed with status code 422' },
    ],
    [
      'fields passed on',
      'POST',
      '/tasks',
      {
        status: 422,
        body: {
          detail: { code: 'validation_error', message: '字段错误', fields: [{ field: 'title', message: '不能为空' }] },
        },
      },
      { status: 422, code: 'validation_error', message: '字段错误', fields: [{ field: 'title', message: '不能为空' }] },
    ],
    [
      'non-JSON body',
      'GET',
      '/stats',
      { status: 502, body: '<html>Bad Gateway</html>' },
      { status: 502, code: 'network_error', message: 'Request failed with status code 502' },
    ],
    [
      'no body',
      'GET',
      '/stats',
      { status: 500 },
      { status: 500, code: 'network_error', message: 'Request failed with status code 500' },
    ],
    [
      'body without detail',
      'GET',
      '/stats',
      { status: 503, body: { error: 'x' } },
      { status: 503, code: 'network_error', message: 'Request failed with status code 503' },
    ],
    [
      'no answer',
      'GET',
      '/health',
      { fail: 'network' },
      { status: 0, code: 'network_error', message: 'Network Error' },
    ],
    [
      'time-out',
      'GET',
      '/health',
      { fail: 'timeout' },
      { status: 0, code: 'network_error', message: 'timeout of 15000ms exceeded' },
    ],
    [
      'aborted',
      'GET',
      '/health',
      { fail: 'aborted' },
      { status: 0, code: 'network_error', message: 'Request aborted' },
    ],
  ]
  it.each(cases)('%s', async (_name, method, path, reply, want) => {
    const e = await failure(method, path, reply)
    expect(e.name).toBe('ApiError')
    expect({ status: e.status, code: e.code, message: e.message, fields: e.fields }).toEqual({ fields: [], ...want })
  })

  it('a call with its own time-out reports that time-out', async () => {
    const e = await failure('POST', '/meetings/1/parse', { fail: 'timeout' }, 300_000)
    expect(e.message).toBe('timeout of 300000ms exceeded')
  })
})

describe('the unauthorised event', () => {
  const signInPaths = ['/auth/login', '/auth/register', '/auth/login-code', '/auth/email-code', '/auth/reset-password']
  it.each(signInPaths)('a 401 on %s is only a wrong credential', async (path) => {
    await failure('POST', path, { status: 401, body: { detail: '验证码错误或已过期' } })
    expect(unauthorized).not.toHaveBeenCalled()
  })

  it('a 401 on any other call raises it once, before the caller sees the failure', async () => {
    service.on('GET', '/auth/me', { status: 401, body: { detail: '登录已失效，请重新登录' } })
    let seenBeforeCatch = -1
    await request('GET', '/auth/me').catch(() => (seenBeforeCatch = unauthorized.mock.calls.length))
    expect(seenBeforeCatch).toBe(1)
    expect(unauthorized).toHaveBeenCalledTimes(1)
  })

  it('other statuses raise nothing', async () => {
    await failure('GET', '/meetings/3', { status: 404, body: { detail: { code: 'not_found', message: '没有找到' } } })
    await failure('GET', '/stats', { status: 403 })
    expect(unauthorized).not.toHaveBeenCalled()
  })
})

describe('the bearer token', () => {
  it.each([
    ['stored token', 'tok-abc', 'Bearer tok-abc'],
    ['empty token', '', undefined],
    ['no key', null, undefined],
  ])('%s', async (_n, stored, header) => {
    if (stored !== null) localStorage.setItem('quelo.auth.token', stored)
    service.on('GET', '/health', { status: 200, body: { version: '1' } })
    await request('GET', '/health')
    expect(service.seen[0].headers.authorization).toBe(header)
    expect(service.seen[0].url).toBe('/api/health')
    expect(service.seen[0].timeout).toBe(15_000)
  })

  it('is read anew for every request', async () => {
    service.on('GET', '/health', { status: 200, body: {} })
    localStorage.setItem('quelo.auth.token', 'first')
    await request('GET', '/health')
    localStorage.removeItem('quelo.auth.token')
    await request('GET', '/health')
    expect(service.seen.map((r) => r.headers.authorization)).toEqual(['Bearer first', undefined])
  })
})

describe('errorText', () => {
  it.each([
    [new ApiError(500, 'error', '服务内部错误'), '服务内部错误'],
    [new ApiError(409, 'email_taken', '  已注册 '), '  已注册 '],
    // The HTTP library's English texts never reach the user.
    [new ApiError(0, 'network_error', 'Network Error'), '网络异常，请稍后再试'],
    [new ApiError(0, 'network_error', 'timeout of 15000ms exceeded'), '网络异常，请稍后再试'],
    [new ApiError(502, 'network_error', 'Request failed with status code 502'), '网络异常，请稍后再试'],
    [new ApiError(400, 'error', ''), '请求失败'],
    [new ApiError(400, 'error', '   '), '请求失败'],
    [new Error('磁盘已满'), '磁盘已满'],
    ['a bare string', '请求失败'],
    [{ message: 'not an error object' }, '请求失败'],
    [null, '请求失败'],
    [undefined, '请求失败'],
  ])('%#', (value, text) => {
    expect(errorText(value)).toBe(text)
  })
})
