// Screenshots of the review pieces of the detail page at a desktop and a phone width.
import { mkdirSync } from 'node:fs'
import { join } from 'node:path'
import { after, before, it } from 'node:test'
import { createAccount } from './support/api.mjs'
import { launchBrowser, newPage, openSignedIn } from './support/browser.mjs'
import { repoRoot } from './support/service.mjs'

const dir = join(repoRoot, 'build/screenshots')
const MINUTES = [
  '[00:01:12] 李娜：登录页的改版我来负责，周五前提交设计稿。',
  '[00:02:40] 张伟：王强，支付回调的bug你尽快修复，明天上线。',
  '[00:05:10] 张伟：性能测试交给赵敏，月底前输出报告，不急。',
  '[00:06:30] 李娜：陈静负责整理会议纪要，下周一发给大家。',
].join('\n')

let browser
before(async () => {
  mkdirSync(dir, { recursive: true })
  browser = await launchBrowser()
})
after(() => browser?.close())

const shot = (target, name) => target.screenshot({ path: join(dir, name), animations: 'disabled' })

for (const [width, height] of [
  [1280, 820],
  [390, 844],
]) {
  it(`captures cards, editor, bar, candidates and the re-parse dialog at ${width} px`, async () => {
    const account = await createAccount()
    const { context, page } = await newPage(browser, { width, height })
    try {
      await openSignedIn(page, account.token, '/meetings')
      await page.locator('[data-testid="new-meeting"]').click()
      await page.locator('.nm-dialog input[data-testid="nm-title"]').fill('产品周会')
      await page.locator('.nm-dialog textarea[data-testid="nm-text"]').fill(MINUTES)
      await page.locator('[data-testid="nm-create"]').click()
      const cards = page.locator('[data-testid="task-card"]')
      await cards.first().waitFor({ timeout: 30000 })
      await page.locator('.el-message').first().waitFor({ state: 'detached', timeout: 6000 })

      // One card of each state: collapsed pending, expanded confirmed, the editor, the saved flash.
      await cards.nth(1).locator('[data-testid="card-toggle"]').click()
      await cards.nth(1).locator('[data-testid="card-confirm"]').click()
      await cards.nth(1).locator('[data-testid="card-status"]').filter({ hasText: '已确认' }).waitFor()
      await cards.nth(2).locator('[data-testid="card-toggle"]').click()
      await cards.nth(2).locator('[data-testid="card-edit"]').click()
      await cards.nth(3).locator('[data-testid="card-toggle"]').click()
      await cards.nth(3).locator('[data-testid="card-edit"]').click()
      await cards.nth(3).locator('[data-testid="editor-save"]').click()
      await cards.nth(3).locator('[data-testid="card-saved"]').waitFor()
      await cards.nth(0).locator('[data-testid="card-tick"]').click()
      await cards.nth(3).locator('[data-testid="card-tick"]').click()
      await page.waitForTimeout(300)
      await shot(page.locator('#task-panel'), `review-cards-${width}.png`)
      await shot(page, `review-page-${width}.png`)

      await page.locator('[data-testid="head-csv"]').scrollIntoViewIfNeeded()
      if (width <= 768) await page.getByRole('tab', { name: '原文' }).click()
      const text = page.locator('[data-testid="segment"]').nth(2).locator('.seg-text')
      const box = await text.boundingBox()
      await page.mouse.move(box.x + 1, box.y + 8)
      await page.mouse.down()
      await page.mouse.move(box.x + 30, box.y + 8, { steps: 4 })
      await page.mouse.up()
      await page.keyboard.press('Shift+End')
      await page.locator('[data-testid="reparse-range"]').click()
      if (width <= 768) await page.getByRole('tab', { name: '待办' }).click()
      await page.locator('[data-testid="cand-row"]').first().waitFor()
      await page.waitForTimeout(300)
      await shot(page.locator('[data-testid="candidates"]'), `review-candidates-${width}.png`)

      await page.locator('[data-testid="reparse-all"]').click()
      await page.locator('.el-message-box').waitFor()
      await page.waitForTimeout(400)
      await shot(page, `review-reparse-dialog-${width}.png`)
      await page.locator('.el-message-box').getByRole('button', { name: '取消' }).click()

      await page.locator('[data-testid="keys-help"]').click()
      await page.locator('[data-testid="keys-table"]').waitFor()
      await page.waitForTimeout(300)
      await shot(page, `review-keys-${width}.png`)
    } finally {
      await context.close()
    }
  })
}
