// The route guard and the end of a session through a 401.
import assert from 'node:assert/strict'
import { after, before, describe, it } from 'node:test'
import { createAccount } from './support/api.mjs'
import { launchBrowser, newPage, openSignedIn, pathOf } from './support/browser.mjs'

let browser
let account
before(async () => {
  browser = await launchBrowser()
  account = await createAccount({ nickname: '守卫' })
})
after(() => browser?.close())

describe('route guard', () => {
  for (const [asked, redirect] of [
    ['/stats?x=1', '/stats?x=1'],
    ['/tasks', '/'],
    ['/', '/'],
  ]) {
    it(`a signed-out visit to ${asked} ends on /login with redirect ${redirect}`, async () => {
      const { context, page } = await newPage(browser)
      await page.goto(asked)
      await page.waitForURL((u) => u.pathname === '/login')
      assert.equal(new URL(page.url()).searchParams.get('redirect'), redirect)
      await page.getByText('登录后管理你的会议待办').waitFor()
      assert.equal(await page.locator('aside.sidebar, header.topbar').count(), 0, 'no shell on the sign-in page')
      await context.close()
    })
  }

  it('a signed-in visit to the sign-in pages ends on /', async () => {
    const { context, page } = await newPage(browser)
    await openSignedIn(page, account.token)
    await page.getByText('从会议里提取的、自己加的，都在这').waitFor()
    for (const path of ['/login', '/register', '/reset', '/tasks']) {
      await page.goto(path)
      await page.waitForURL((u) => u.pathname === '/')
      assert.equal(pathOf(page), '/')
    }
    await context.close()
  })

  it('signing in on /login?redirect=/stats ends on /stats', async () => {
    const { context, page } = await newPage(browser)
    await page.goto('/stats')
    await page.waitForURL((u) => u.pathname === '/login')
    await page.locator('#auth-email').fill(account.email)
    await page.locator('#auth-password').fill(account.password)
    await page.locator('#auth-password').press('Enter')
    await page.waitForURL((u) => u.pathname === '/stats')
    await context.close()
  })
})

describe('session end by a 401', () => {
  it('a corrupt stored token at start signs out and removes it', async () => {
    const { context, page } = await newPage(browser)
    await openSignedIn(page, 'not-a-valid-token')
    await page.waitForURL((u) => u.pathname === '/login')
    assert.equal(await page.evaluate(() => localStorage.getItem('quelo.auth.token')), null)
    await context.close()
  })

  it('a 401 while on the task list signs out; the next navigation leads to /login', async () => {
    const { context, page } = await newPage(browser)
    await openSignedIn(page, account.token)
    await page.getByText('从会议里提取的、自己加的，都在这').waitFor()
    await page.evaluate(() => localStorage.setItem('quelo.auth.token', 'corrupted'))
    const answered = page.waitForResponse((r) => r.url().includes('/api/tasks') && r.status() === 401)
    await page.locator('.tl-search input').fill('x')
    await answered
    await page.waitForFunction(() => localStorage.getItem('quelo.auth.token') === null)
    assert.equal(pathOf(page), '/')
    await page.locator('aside.sidebar .login-btn').waitFor()
    await page.locator('aside.sidebar').getByRole('link', { name: '统计' }).click()
    await page.waitForURL((u) => u.pathname === '/login')
    assert.equal(new URL(page.url()).searchParams.get('redirect'), '/stats')
    await context.close()
  })
})
