// Screenshots of the sign-in page, the shell and the task list at a desktop, a narrow desktop and a phone width.
import assert from 'node:assert/strict'
import { mkdirSync } from 'node:fs'
import { join } from 'node:path'
import { after, before, it } from 'node:test'
import { call, createAccount, createMeetingTask, createTask, uniqueEmail } from './support/api.mjs'
import { launchBrowser, newPage, openSignedIn } from './support/browser.mjs'
import { repoRoot } from './support/service.mjs'

const dir = join(repoRoot, 'build/screenshots')
// 840 px: the narrow content column between the phone layout and the desktop one.
const widths = [
  [1280, 820],
  [840, 820],
  [390, 844],
]

let browser
let empty
let busy
before(async () => {
  mkdirSync(dir, { recursive: true })
  browser = await launchBrowser()
  empty = await createAccount({ nickname: '👍🏽新用户' })
  busy = await createAccount({ nickname: '林晓' })
  await createMeetingTask(busy.token, { meetingTitle: '产品周会', taskTitle: '整理下季度需求清单并和设计对齐' })
  await createTask(busy.token, {
    title: '预订周五的会议室',
    assignee_name: '小王',
    due_date: '2026-01-09',
    priority: 'high',
  })
  await createTask(busy.token, { title: '给客户发送会议纪要', due_date: '2026-01-12' })
  await createTask(busy.token, { title: '更新项目排期表', priority: 'low' })
  const done = await createTask(busy.token, { title: '已经发出的周报', assignee_name: '林晓' })
  await call('PATCH', `/tasks/${done.id}`, { token: busy.token, body: { status: 'done' } })
})
after(() => browser?.close())

const shot = (page, name) => page.screenshot({ path: join(dir, name), animations: 'disabled', fullPage: true })

for (const [width, height] of widths) {
  it(`captures the pages at ${width} px`, async () => {
    const { context, page } = await newPage(browser, { width, height })
    try {
      await page.goto('/login')
      await page.getByText('登录后管理你的会议待办').waitFor()
      await shot(page, `signin-${width}.png`)

      await page.goto('/register')
      await page.locator('#auth-email').fill(uniqueEmail('shot'))
      await page.getByRole('button', { name: '获取验证码' }).click()
      await page.locator('.el-message--info').waitFor()
      await page.waitForTimeout(400)
      await shot(page, `devcode-${width}.png`)
      await page.evaluate(() => sessionStorage.clear())

      await page.goto('/register')
      await page.locator('#auth-new-password').fill('abcdefgh1')
      await shot(page, `register-${width}.png`)

      await openSignedIn(page, empty.token)
      await page.getByText('还没有待办，点右上角新建一条').waitFor()
      if (width <= 768) {
        await page.getByRole('button', { name: '打开导航' }).click()
        await page.locator('.drawer-mask').waitFor()
      }
      await shot(page, `shell-${width}.png`)

      await openSignedIn(page, busy.token)
      await page.locator('[data-testid="task-row"]').nth(4).waitFor()
      await page.locator('[data-testid="task-row"]').nth(1).hover()
      await page.waitForTimeout(300)
      await shot(page, `tasklist-${width}.png`)

      await page.locator('.tl-filter').nth(1).click()
      for (const label of ['待确认', '已完成']) {
        await page.locator('.el-select-dropdown__item:visible').filter({ hasText: label }).click()
      }
      await page.keyboard.press('Escape')
      await page.locator('[data-testid="status-summary"]').waitFor()
      await page.mouse.move(0, 0)
      await page.waitForTimeout(300)
      await shot(page, `statusfilter-${width}.png`)

      await page.getByRole('button', { name: '新建待办' }).click()
      await page.locator('.new-task-dialog').getByPlaceholder('要做什么').waitFor()
      await page.waitForTimeout(400)
      await shot(page, `newtask-${width}.png`)

      // The dialog's code loads on demand; its date picker must still speak the app's locale.
      await page.locator('.new-task-dialog').getByPlaceholder('选填').last().click()
      const weekdays = page.locator('.el-date-table th')
      await weekdays.first().waitFor()
      const names = (await weekdays.allTextContents()).map((t) => t.trim())
      assert.deepEqual([...names].sort(), [...'日一二三四五六'].sort())
      await shot(page, `datepicker-${width}.png`)

      await page.goto('/no/such/page')
      await page.getByRole('button', { name: '返回待办清单' }).waitFor()
      await shot(page, `notfound-${width}.png`)
    } finally {
      await context.close()
    }
  })
}
