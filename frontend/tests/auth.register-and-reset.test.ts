import { resetMocks, ui } from './support/widgets'
import { accountApi as api } from './support/accountApi'
import { flushPromises } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { ApiError } from '@/api/errors'
import { authPageSuite, authResult, type AuthPage } from './support/authPage'

const { open } = authPageSuite(() => resetMocks(api))

async function fill(p: AuthPage, fields: Record<string, string>) {
  for (const [id, value] of Object.entries(fields)) await p.type(id, value)
}

describe('registration', () => {
  it.each([
    ['  ', null],
    [' 小王 ', '小王'],
  ])('nickname %j is sent as %j, the rest trimmed or as typed', async (nick, sent) => {
    api.register.mockResolvedValue(authResult)
    const p = await open('/register?redirect=/meetings')
    await fill(p, {
      'auth-email': ' N@x.io ',
      'auth-code': ' 123456',
      'auth-new-password': ' pass word1',
      'auth-confirm': ' pass word1',
      'auth-nickname': nick,
    })
    await p.submit()
    expect(api.register).toHaveBeenCalledWith({
      email: 'N@x.io',
      code: '123456',
      password: ' pass word1',
      nickname: sent,
    })
    expect(p.router.currentRoute.value.fullPath).toBe('/meetings')
  })

  it.each([
    [{ 'auth-code': '12345', 'auth-new-password': 'abcdefg1', 'auth-confirm': 'abcdefg1' }, '请输入 6 位验证码'],
    [{ 'auth-code': '123456', 'auth-new-password': 'abcdefg1', 'auth-confirm': 'abcdefg2' }, '两次输入的密码不一致'],
  ])('refuses %j with %s', async (fields, warning) => {
    const p = await open('/register')
    await fill(p, { 'auth-email': 'n@x.io', ...fields })
    await p.submit()
    expect(ui.message.warning).toHaveBeenCalledWith(warning)
    expect(api.register).not.toHaveBeenCalled()
  })

  it('shows the service refusal of a weak password', async () => {
    api.register.mockRejectedValue(new ApiError(422, 'validation_error', '密码至少 8 位，包含字母和数字'))
    const p = await open('/register')
    await fill(p, {
      'auth-email': 'n@x.io',
      'auth-code': '123456',
      'auth-new-password': 'short',
      'auth-confirm': 'short',
    })
    await p.submit()
    expect(api.register).toHaveBeenCalled()
    expect(p.wrapper.find('.auth-error').text()).toBe('密码至少 8 位，包含字母和数字')
  })

  it('asks for a register code', async () => {
    api.sendEmailCode.mockResolvedValue({ dev_code: '000111' })
    const p = await open('/register')
    await p.type('auth-email', 'n@x.io')
    await p.button('获取验证码')!.trigger('click')
    await flushPromises()
    expect(api.sendEmailCode).toHaveBeenCalledWith('n@x.io', 'register')
  })

  it.each([
    ['', null, 0],
    ['abcdefgh', '中', 2],
    ['abcdefg1', '强', 3],
    ['abcdefg1!', '强', 3],
    ['abc', '弱', 1],
  ])('password %j shows %s with %i coloured bars', async (pw, label, bars) => {
    const p = await open('/register')
    await p.type('auth-new-password', pw)
    const meter = p.wrapper.find('[data-testid="strength-meter"]')
    if (label === null) {
      expect(meter.exists()).toBe(false)
      return
    }
    expect(meter.find('.strength-label').text()).toBe(label)
    expect(meter.findAll('.strength-bar.is-on')).toHaveLength(bars)
  })

  it('shows the register fields with their texts', async () => {
    const p = await open('/register')
    expect(p.input('auth-new-password').attributes('placeholder')).toBe('至少 8 位，包含字母和数字')
    expect(p.wrapper.find('.auth-hint').text()).toBe('至少 8 位，包含字母和数字')
    expect(p.input('auth-nickname').attributes('placeholder')).toBe('选填，会显示在侧边栏')
    expect(p.wrapper.find('.auth-footer').text()).toBe('已有账号？登录')
    expect(p.button('注册并登录')).toBeDefined()
  })
})

describe('password reset', () => {
  it('resets, says so and returns to /login still signed out', async () => {
    api.resetPassword.mockResolvedValue(undefined)
    const p = await open('/reset')
    await fill(p, {
      'auth-email': 'r@x.io',
      'auth-code': '654321',
      'auth-new-password': 'newpass1',
      'auth-confirm': 'newpass1',
    })
    await p.submit()
    expect(api.resetPassword).toHaveBeenCalledWith('r@x.io', '654321', 'newpass1')
    expect(ui.message.success).toHaveBeenCalledWith('密码已重置，请重新登录')
    expect(p.router.currentRoute.value.path).toBe('/login')
    expect(localStorage.getItem('quelo.auth.token')).toBeNull()
    // the mode change reset the form
    expect(p.input('auth-password').element.value).toBe('')
  })

  it('labels its fields for a new password without a hint line', async () => {
    const p = await open('/reset')
    expect(p.wrapper.find('label[for="auth-new-password"]').text()).toBe('新密码')
    expect(p.wrapper.find('label[for="auth-confirm"]').text()).toBe('确认新密码')
    expect(p.wrapper.find('.auth-hint').exists()).toBe(false)
    expect(p.wrapper.find('.auth-footer').text()).toBe('返回登录')
  })
})
