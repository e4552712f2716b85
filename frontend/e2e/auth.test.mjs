// Sign-in by password and by code, registration, password reset, the register prompt and the code cooldown.
import assert from 'node:assert/strict'
import { after, before, describe, it } from 'node:test'
import { call, createAccount, uniqueEmail } from './support/api.mjs'
import { launchBrowser, expectMessage, newPage, pathOf } from './support/browser.mjs'

let browser
before(async () => {
  browser = await launchBrowser()
})
after(() => browser?.close())

async function withPage(fn, size) {
  const { context, page } = await newPage(browser, size)
  try {
    await fn(page)
  } finally {
    await context.close()
  }
}

/** Requests a code with the button and reads the development code from the information message. */
async function requestDevCode(page) {
  await page.getByRole('button', { name: '获取验证码' }).click()
  const text = await expectMessage(page, 'info', /^开发模式验证码：\d{6}$/)
  return text.slice(-6)
}

describe('sign-in page', () => {
  it('signs in by password with Enter and remembers the address', async () => {
    const account = await createAccount()
    await withPage(async (page) => {
      await page.goto('/login')
      await page.locator('#auth-email').fill(`  ${account.email.toUpperCase()} `)
      await page.locator('#auth-password').fill(account.password)
      await page.locator('#auth-password').press('Enter')
      await page.waitForURL((u) => u.pathname === '/')
      await page.getByText('待办清单').first().waitFor()
      assert.equal(await page.evaluate(() => localStorage.getItem('quelo.auth.email')), account.email)
    })
  })

  it('shows a wrong password on the form and stays', async () => {
    const account = await createAccount()
    await withPage(async (page) => {
      await page.goto('/login')
      await page.locator('#auth-email').fill(account.email)
      await page.locator('#auth-password').fill('wrong-password1')
      await page.getByRole('button', { name: '登录', exact: true }).click()
      await page.locator('.auth-error').waitFor()
      assert.equal(await page.locator('.auth-error').textContent(), '邮箱或密码错误')
      await expectMessage(page, 'error', '邮箱或密码错误')
      assert.equal(pathOf(page), '/login')
      assert.equal(await page.locator('#auth-password').inputValue(), 'wrong-password1')
      assert.equal(await page.getByRole('button', { name: '登录', exact: true }).isEnabled(), true)
    })
  })

  it('signs in by code, the development code shown as the information message', async () => {
    const account = await createAccount()
    await withPage(async (page) => {
      await page.goto('/login?redirect=/stats')
      await page.getByRole('button', { name: '验证码登录' }).click()
      await page.locator('#auth-email').fill(account.email)
      const code = await requestDevCode(page)
      assert.match((await page.locator('.auth-code-button').textContent()).trim(), /^(60|59)s 后重发$/)
      assert.equal(await page.locator('.auth-code-button').isDisabled(), true)
      // Development mode puts the code in its field, and its notice stays until the user signs in.
      assert.equal(await page.locator('#auth-code').inputValue(), code)
      await page.waitForTimeout(3500)
      assert.equal(await page.locator('.el-message--info').count(), 1)
      await page.locator('#auth-code').fill('')
      await page.locator('#auth-code').pressSequentially(`a${code.slice(0, 3)} ${code.slice(3)}9`)
      assert.equal(await page.locator('#auth-code').inputValue(), code)
      await page.locator('#auth-code').press('Enter')
      await page.waitForURL((u) => u.pathname === '/stats')
      await page.locator('.el-message--info').waitFor({ state: 'detached' })
    })
  })

  it('after five wrong codes says the code is spent and lets the user ask again at once', async () => {
    const account = await createAccount()
    await withPage(async (page) => {
      await page.goto('/login')
      await page.getByRole('button', { name: '验证码登录' }).click()
      await page.locator('#auth-email').fill(account.email)
      const code = await requestDevCode(page)
      const wrong = code.slice(0, 5) + String((Number(code[5]) + 1) % 10)
      for (let i = 0; i < 5; i++) {
        await page.locator('#auth-code').fill(wrong)
        await page.locator('#auth-code').press('Enter')
        await page.locator('.auth-error').getByText('验证码错误或已过期').waitFor()
        await page.locator('#auth-code').fill('')
      }
      await page.locator('#auth-code').fill(code)
      await page.locator('#auth-code').press('Enter')
      await page.locator('.auth-error').getByText('验证码已失效，请重新获取验证码').waitFor()
      const button = page.locator('.auth-code-button')
      assert.equal((await button.textContent()).trim(), '获取验证码')
      assert.equal(await button.isEnabled(), true)
      // Five identical refusals share one message box instead of stacking over the card (an earlier box may
      // already have timed out, so at most one is left).
      const boxes = await page.locator('.el-message--error').filter({ hasText: '验证码错误或已过期' }).count()
      assert.ok(boxes <= 1, `${boxes} boxes`)
      assert.equal(pathOf(page), '/login')
    })
  })

  it('offers to register an unknown address and opens the registration with it', async () => {
    const email = uniqueEmail('unknown')
    await withPage(async (page) => {
      await page.goto('/login')
      await page.getByRole('button', { name: '验证码登录' }).click()
      await page.locator('#auth-email').fill(email)
      await page.getByRole('button', { name: '获取验证码' }).click()
      const box = page.locator('.el-message-box')
      await box.getByText('该邮箱还没有注册，是否现在去注册？').waitFor()
      assert.equal((await box.locator('.el-message-box__title').textContent()).trim(), '账号未注册')
      await box.getByRole('button', { name: '去注册' }).click()
      await page.waitForURL((u) => u.pathname === '/register')
      assert.equal(new URL(page.url()).searchParams.get('email'), email)
      assert.equal(await page.locator('#auth-email').inputValue(), email)
      assert.equal(await page.locator('.el-message--error').count(), 0)
    })
  })

  it('registers with the strength meter and lands signed in', async () => {
    const email = uniqueEmail('reg')
    await withPage(async (page) => {
      await page.goto('/register')
      await page.locator('#auth-email').fill(email)
      const code = await requestDevCode(page)
      await page.locator('#auth-code').fill(code)
      const meter = page.locator('[data-testid="strength-meter"]')
      for (const [pw, label, bars] of [
        ['abcdefgh', '中', 2],
        ['abcdefgh1', '强', 3],
        ['abcdefgh1!', '强', 3],
      ]) {
        await page.locator('#auth-new-password').fill(pw)
        assert.equal(await meter.locator('.strength-label').textContent(), label)
        assert.equal(await meter.locator('.strength-bar.is-on').count(), bars)
      }
      await page.locator('#auth-confirm').fill('abcdefgh1!')
      await page.locator('#auth-nickname').fill('  新同事 ')
      await page.getByRole('button', { name: '注册并登录' }).click()
      await page.waitForURL((u) => u.pathname === '/')
      await page.locator('aside.sidebar .user-name').getByText('新同事').waitFor()
    })
  })

  it('resets the password, returns to /login signed out, and the new password works', async () => {
    const account = await createAccount()
    await withPage(async (page) => {
      await page.goto('/login')
      await page.getByRole('link', { name: '忘记密码？' }).click()
      await page.waitForURL((u) => u.pathname === '/reset')
      await page.locator('#auth-email').fill(account.email)
      const code = await requestDevCode(page)
      await page.locator('#auth-code').fill(code)
      await page.locator('#auth-new-password').fill('brandnew9')
      await page.locator('#auth-confirm').fill('brandnew9')
      await page.getByRole('button', { name: '重置密码' }).click()
      await expectMessage(page, 'success', '密码已重置，请重新登录')
      await page.waitForURL((u) => u.pathname === '/login')
      assert.equal(await page.evaluate(() => localStorage.getItem('quelo.auth.token')), null)
    })
    const old = await call('POST', '/auth/login', { body: { email: account.email, password: account.password } })
    assert.equal(old.status, 401)
    const fresh = await call('POST', '/auth/login', { body: { email: account.email, password: 'brandnew9' } })
    assert.equal(fresh.status, 200)
  })

  it('keeps counting the code cooldown down after a reload', async () => {
    const account = await createAccount()
    await withPage(async (page) => {
      await page.goto('/reset')
      await page.locator('#auth-email').fill(account.email)
      await requestDevCode(page)
      await page.reload()
      const button = page.locator('.auth-code-button')
      await button.waitFor()
      const text = (await button.textContent()).trim()
      const m = /^(\d+)s 后重发$/.exec(text)
      assert.ok(m, `button reads ${JSON.stringify(text)} after the reload`)
      assert.ok(Number(m[1]) > 0 && Number(m[1]) <= 60)
      assert.equal(await button.isDisabled(), true)
      // a footer link to another mode ends the cooldown
      await page.getByRole('link', { name: '返回登录' }).click()
      await page.getByRole('button', { name: '验证码登录' }).click()
      assert.equal((await button.textContent()).trim(), '获取验证码')
    })
  })

  it('refuses bad input before any call', async () => {
    await withPage(async (page) => {
      const requests = []
      page.on('request', (r) => r.url().includes('/api/auth/') && requests.push(r.url()))
      await page.goto('/login')
      await page.locator('#auth-email').fill('not-an-address')
      await page.getByRole('button', { name: '登录', exact: true }).click()
      await expectMessage(page, 'warning', '请先填写正确的邮箱')
      await page.locator('#auth-email').fill('a@b.co')
      await page.getByRole('button', { name: '登录', exact: true }).click()
      await expectMessage(page, 'warning', '请填写密码')
      assert.deepEqual(requests, [])
    })
  })

  it('fits a 390 px window with the card across the width', async () => {
    await withPage(
      async (page) => {
        await page.goto('/login')
        const card = await page.locator('.auth-card').boundingBox()
        assert.ok(card.width >= 390 - 2 * 20 - 1 && card.width <= 390 - 2 * 20 + 1, `card is ${card.width} px wide`)
      },
      { width: 390, height: 844 },
    )
  })
})
