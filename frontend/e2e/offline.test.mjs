// The shell cache: once the worker controls the page, a reload without network still shows the UI.
import assert from 'node:assert/strict'
import { after, before, it } from 'node:test'
import { launchBrowser, newPage } from './support/browser.mjs'

let browser
before(async () => {
  browser = await launchBrowser()
})
after(() => browser?.close())

it('reloads the sign-in page offline from the shell cache', async () => {
  const { context, page } = await newPage(browser)
  try {
    await page.goto('/login')
    const controlled = await page.evaluate(async () => {
      if (!window.isSecureContext || !('serviceWorker' in navigator)) return false
      await navigator.serviceWorker.ready
      if (!navigator.serviceWorker.controller) {
        await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }))
      }
      return navigator.serviceWorker.controller !== null
    })
    assert.equal(controlled, true, 'the worker controls the page')
    // One visit under the worker stores the scripts and styles on the way.
    await page.reload()
    await page.getByText('登录后管理你的会议待办').waitFor()

    await context.setOffline(true)
    await page.reload()
    await page.getByText('登录后管理你的会议待办').waitFor()
    assert.equal(await page.locator('#auth-email').isVisible(), true)
    const apiOffline = await page.evaluate(() =>
      fetch('/api/health').then(
        () => 'answered',
        () => 'failed',
      ),
    )
    assert.equal(apiOffline, 'failed', 'service calls are never answered from the cache')

    // another route path is served the same cached page
    await page.goto('/register')
    await page.getByText('用邮箱注册，验证码 10 分钟内有效').waitFor()
  } finally {
    await context.setOffline(false)
    await context.close()
  }
})
