import { resetMocks, ui } from './support/widgets'
import { accountApi as api } from './support/accountApi'
import { flushPromises } from '@vue/test-utils'
import { describe, expect, it, vi } from 'vitest'
import { ApiError } from '@/api/errors'
import { authPageSuite, authResult, type AuthPage } from './support/authPage'

// The clock of the test config: timers, their cancellation and Date; the database's scheduling stays real.
const useFakeClock = () => vi.useFakeTimers()

const { open } = authPageSuite(() => resetMocks(api))

describe('password sign-in', () => {
  it.each([
    ['/login?redirect=/meetings', '/meetings'],
    ['/login', '/'],
  ])('%s ends on %s after a successful sign-in', async (path, target) => {
    api.login.mockResolvedValue(authResult)
    const p = await open(path)
    await p.type('auth-email', '  A@B.co ')
    await p.type('auth-password', ' secret1 ')
    await p.submit()
    expect(api.login).toHaveBeenCalledWith('A@B.co', ' secret1 ')
    expect(p.router.currentRoute.value.fullPath).toBe(target)
    expect(localStorage.getItem('quelo.auth.token')).toBe('tok-1')
    expect(localStorage.getItem('quelo.auth.email')).toBe('a@b.co')
  })

  it.each([
    ['not-an-address', 'pw', '请先填写正确的邮箱'],
    ['a@b.co', '', '请填写密码'],
  ])('refuses %j / %j with a warning and sends nothing', async (email, pw, warning) => {
    const p = await open('/login')
    await p.type('auth-email', email)
    await p.type('auth-password', pw)
    await p.submit()
    expect(ui.message.warning).toHaveBeenCalledWith(warning)
    expect(api.login).not.toHaveBeenCalled()
    expect(p.isDisabled('登录')).toBe(false)
  })

  it.each([
    [new ApiError(401, 'error', '邮箱或密码错误'), '邮箱或密码错误'],
    [new ApiError(0, 'network_error', 'Network Error'), '网络异常，请稍后再试'],
    [new Error('boom'), '网络异常，请稍后再试'],
  ])('a failure shows its text on the form and as a message, and frees the form', async (err, text) => {
    api.login.mockRejectedValue(err)
    const p = await open('/login')
    await p.type('auth-email', 'a@b.co')
    await p.type('auth-password', 'wrong')
    await p.submit()
    expect(p.wrapper.find('.auth-error').text()).toBe(text)
    expect(ui.message.error).toHaveBeenCalledWith(text)
    expect(p.input('auth-email').element.disabled).toBe(false)
    expect(p.input('auth-password').element.value).toBe('wrong')
    expect(p.router.currentRoute.value.path).toBe('/login')
    // editing a field clears the error line
    await p.type('auth-password', 'wrong2')
    expect(p.wrapper.find('.auth-error').exists()).toBe(false)
  })

  it('prefills the address from the query, else from the remembered one', async () => {
    localStorage.setItem('quelo.auth.email', 'remembered@x.io')
    expect((await open('/login')).input('auth-email').element.value).toBe('remembered@x.io')
    expect((await open('/login?email=q@x.io')).input('auth-email').element.value).toBe('q@x.io')
  })

  it('toggles the password between hidden and shown', async () => {
    const p = await open('/login')
    expect(p.input('auth-password').attributes('type')).toBe('password')
    await p.button('显示')!.trigger('click')
    expect(p.input('auth-password').attributes('type')).toBe('text')
    expect(p.button('隐藏')).toBeDefined()
  })
})

describe('code sign-in', () => {
  async function codeMode() {
    const p = await open('/login')
    await p.button('验证码登录')!.trigger('click')
    await p.type('auth-email', ' c@d.io ')
    return p
  }

  it('filters typed codes to the first six digits', async () => {
    const p = await codeMode()
    await p.type('auth-code', 'ab12 34x5678')
    expect(p.input('auth-code').element.value).toBe('123456')
  })

  it('shows the development code, counts down 60 s and signs in with the code', async () => {
    useFakeClock()
    api.sendEmailCode.mockResolvedValue({ dev_code: '424242' })
    api.loginWithCode.mockResolvedValue(authResult)
    const notice = { close: vi.fn() }
    ui.message.info.mockReturnValue(notice)
    const p = await codeMode()
    await p.button('获取验证码')!.trigger('click')
    await flushPromises()
    expect(api.sendEmailCode).toHaveBeenCalledWith('c@d.io', 'login')
    // The notice stays until it is closed, and the code is already in its field.
    expect(ui.message.info).toHaveBeenCalledWith(
      expect.objectContaining({ message: '开发模式验证码：424242', duration: 0 }),
    )
    expect(p.input('auth-code').element.value).toBe('424242')
    expect(p.isDisabled('60s 后重发')).toBe(true)
    await vi.advanceTimersByTimeAsync(3000)
    expect(p.isDisabled('57s 后重发')).toBe(true)
    expect(notice.close).not.toHaveBeenCalled()
    await p.submit()
    expect(notice.close).toHaveBeenCalled()
    expect(api.loginWithCode).toHaveBeenCalledWith('c@d.io', '424242')
    expect(p.router.currentRoute.value.path).toBe('/')
  })

  it('a code spent by wrong tries says so and lets the user ask for a new one at once', async () => {
    useFakeClock()
    api.sendEmailCode.mockResolvedValue({})
    api.loginWithCode.mockRejectedValue(new ApiError(401, 'code_used_up', '验证码已失效，请重新获取验证码'))
    const p = await codeMode()
    await p.button('获取验证码')!.trigger('click')
    await flushPromises()
    await p.type('auth-code', '111111')
    await p.submit()
    expect(p.wrapper.find('.auth-error').text()).toBe('验证码已失效，请重新获取验证码')
    expect(ui.message.error).toHaveBeenCalledWith('验证码已失效，请重新获取验证码')
    expect(p.isDisabled('获取验证码')).toBe(false)
    expect(sessionStorage.getItem('quelo.auth.codeUntil')).toBeNull()
  })

  it('says "sent" when the answer has no development code', async () => {
    api.sendEmailCode.mockResolvedValue({})
    const p = await codeMode()
    await p.button('获取验证码')!.trigger('click')
    await flushPromises()
    expect(ui.message.success).toHaveBeenCalledWith('验证码已发送')
  })

  it('warns about a short code and sends nothing', async () => {
    const p = await codeMode()
    await p.type('auth-code', '12345')
    await p.submit()
    expect(ui.message.warning).toHaveBeenCalledWith('请输入 6 位验证码')
    expect(api.loginWithCode).not.toHaveBeenCalled()
  })

  it('a failed code request starts no cooldown', async () => {
    api.sendEmailCode.mockRejectedValue(new ApiError(429, 'too_many_requests', '请求太频繁'))
    const p = await codeMode()
    await p.button('获取验证码')!.trigger('click')
    await flushPromises()
    expect(ui.message.error).toHaveBeenCalledWith('请求太频繁')
    expect(p.isDisabled('获取验证码')).toBe(false)
    expect(sessionStorage.getItem('quelo.auth.codeUntil')).toBeNull()
  })

  it('offers to register an unknown address and opens the registration with it', async () => {
    api.sendEmailCode.mockRejectedValue(new ApiError(404, 'email_not_found', '该邮箱还没有注册'))
    ui.confirm.mockResolvedValue('confirm')
    const p = await codeMode()
    await p.button('获取验证码')!.trigger('click')
    await flushPromises()
    expect(ui.confirm).toHaveBeenCalledWith(
      '该邮箱还没有注册，是否现在去注册？',
      '账号未注册',
      expect.objectContaining({
        type: 'warning',
        confirmButtonText: '去注册',
        cancelButtonText: '取消',
      }),
    )
    expect(ui.message.error).not.toHaveBeenCalled()
    expect(p.router.currentRoute.value.path).toBe('/register')
    expect(p.router.currentRoute.value.query).toEqual({ email: 'c@d.io' })
    expect(p.input('auth-email').element.value).toBe('c@d.io')
    expect(p.wrapper.find('.auth-subtitle').text()).toBe('用邮箱注册，验证码 10 分钟内有效')
  })

  it('cancelling the register prompt stays put', async () => {
    api.sendEmailCode.mockRejectedValue(new ApiError(404, 'email_not_found', 'x'))
    ui.confirm.mockRejectedValue('cancel')
    const p = await codeMode()
    await p.button('获取验证码')!.trigger('click')
    await flushPromises()
    expect(p.router.currentRoute.value.path).toBe('/login')
  })
})

describe('code cooldown', () => {
  it('continues from the stored end after the page is shown again', async () => {
    useFakeClock()
    sessionStorage.setItem('quelo.auth.codeUntil', String(Date.now() + 41_200))
    const p = await open('/register')
    expect(p.isDisabled('42s 后重发')).toBe(true)
    await vi.advanceTimersByTimeAsync(42_000)
    expect(p.isDisabled('获取验证码')).toBe(false)
    expect(sessionStorage.getItem('quelo.auth.codeUntil')).toBeNull()
  })

  it.each([
    [
      'switching the login method',
      async (p: AuthPage) => {
        await p.button('密码登录')!.trigger('click')
        await p.button('验证码登录')!.trigger('click')
      },
    ],
    [
      'following a footer link',
      async (p: AuthPage) => {
        await p.router.push('/register')
        await flushPromises()
      },
    ],
  ])('%s stops a running cooldown', async (_name, act) => {
    api.sendEmailCode.mockResolvedValue({ dev_code: '111111' })
    const p = await open('/login')
    await p.button('验证码登录')!.trigger('click')
    await p.type('auth-email', 'c@d.io')
    await p.button('获取验证码')!.trigger('click')
    await flushPromises()
    expect(p.button('60s 后重发')).toBeDefined()
    await act(p)
    expect(p.isDisabled('获取验证码')).toBe(false)
    expect(sessionStorage.getItem('quelo.auth.codeUntil')).toBeNull()
  })

  it('leaving the page keeps the stored end', async () => {
    api.sendEmailCode.mockResolvedValue({})
    const p = await open('/reset')
    await p.type('auth-email', 'c@d.io')
    await p.button('获取验证码')!.trigger('click')
    await flushPromises()
    await p.router.push('/')
    await flushPromises()
    expect(Number(sessionStorage.getItem('quelo.auth.codeUntil'))).toBeGreaterThan(Date.now())
  })
})

describe('focus', () => {
  const focused = () => (document.activeElement as HTMLElement | null)?.id

  it('focuses the address on entry, then follows the focus rule', async () => {
    localStorage.setItem('quelo.auth.email', 'r@x.io')
    const p = await open('/login')
    expect(focused()).toBe('auth-email')
    await p.button('验证码登录')!.trigger('click')
    await flushPromises()
    expect(focused()).toBe('auth-code')
    await p.router.push('/reset')
    await flushPromises()
    expect(focused()).toBe('auth-code')
    await p.router.push('/login')
    await flushPromises()
    expect(focused()).toBe('auth-password')
  })
})
