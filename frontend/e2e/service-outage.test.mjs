// The service stops and comes back while a signed-in page is open: the texts stay Chinese, the status line tells
// the truth, and neither a failed call nor a reload signs the user out.
import assert from 'node:assert/strict'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { after, before, it } from 'node:test'
import { createAccount, createTask } from './support/api.mjs'
import { launchBrowser, expectMessage, newPage, openSignedIn, pathOf } from './support/browser.mjs'
import { freePort, startService } from './support/service.mjs'

const NETWORK_TEXT = '网络异常，请稍后再试'

let browser
let service
let base
const dataDir = mkdtempSync(join(tmpdir(), 'tessaly-e2e-outage-'))
let port

before(async () => {
  browser = await launchBrowser()
  port = await freePort()
  service = await startService({ port, dataDir })
  base = service.baseUrl
})
after(async () => {
  await browser?.close()
  await service?.stop()
  rmSync(dataDir, { recursive: true, force: true })
})

/** Waits until the shell cache controls the page and holds its files, so a reload works without the service. */
async function underShellCache(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready
    if (!navigator.serviceWorker.controller) {
      await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }))
    }
  })
  await page.reload()
}

it('keeps the session and speaks Chinese through an outage, and recovers when the service is back', async () => {
  const account = await createAccount({ nickname: '林晓', base })
  await createTask(account.token, { title: '断网前的待办' }, base)
  const { context, page } = await newPage(browser, { base })
  try {
    await openSignedIn(page, account.token)
    await page.evaluate((email) => localStorage.setItem('quelo.auth.email', email), account.email)
    await underShellCache(page)
    const row = page.locator('[data-testid="task-row"]').filter({ hasText: '断网前的待办' })
    await row.waitFor()
    const statusLine = page.locator('.status-text')
    assert.match(await statusLine.textContent(), /^服务正常 v\d/)

    await service.stop()

    // 1. Every action's failure reads as the network text, never the HTTP library's English.
    await row.hover()
    await row.getByRole('button', { name: '确认' }).click()
    await expectMessage(page, 'error', NETWORK_TEXT)
    // 2. The status line follows the failed call.
    await page.locator('.status-text').getByText('服务未连接').waitFor()

    await page.getByRole('button', { name: '新建待办' }).click()
    await page.locator('.new-task-dialog').getByPlaceholder('要做什么').fill('断网时新建')
    await page.locator('.new-task-dialog').getByRole('button', { name: '确定' }).click()
    await page.locator('.el-message--error').filter({ hasText: NETWORK_TEXT }).waitFor()
    await page.locator('.new-task-dialog').getByRole('button', { name: '取消' }).click()

    await page.locator('.tl-search input').fill('周报')
    const panel = page.locator('.el-result')
    await panel.getByText('加载失败').waitFor()
    assert.equal((await panel.locator('.el-result__subtitle').textContent()).trim(), NETWORK_TEXT)
    assert.equal(await page.getByText('Network Error').count(), 0)

    // 3. A reload without the service keeps the stored sign-in and shows the shell, not the sign-in page.
    await page.reload()
    await page.locator('.status-text').getByText('服务未连接').waitFor()
    assert.equal(pathOf(page), '/')
    assert.equal(await page.evaluate(() => localStorage.getItem('quelo.auth.token')), account.token)
    assert.equal((await page.locator('.user-email').textContent()).trim(), account.email)
    await page.locator('.el-result').getByText('加载失败').waitFor()

    service = await startService({ port, dataDir })

    // The first answer puts everything right: the list, the status line with its version, the verified account.
    await page.getByRole('button', { name: '重试' }).click()
    await row.waitFor()
    await page
      .locator('.status-text')
      .getByText(/^服务正常 v\d/)
      .waitFor()
    await page.locator('.user-name').getByText('林晓').waitFor()
    assert.equal(pathOf(page), '/')
  } finally {
    await context.close()
  }
})
