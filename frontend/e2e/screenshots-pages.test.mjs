// Screenshots of the record, history, stats (with data and empty) and storage pages at a desktop and a phone width.
import { createHash } from 'node:crypto'
import { mkdirSync } from 'node:fs'
import { join } from 'node:path'
import { after, before, it } from 'node:test'
import { call, createAccount } from './support/api.mjs'
import { launchBrowser, markNativeShell, newPage, openSignedIn } from './support/browser.mjs'
import { CHINESE_MINUTES } from './support/meetings.mjs'
import { repoRoot } from './support/service.mjs'

const dir = join(repoRoot, 'build/screenshots')
let browser
let empty
let busy
let meetingId
before(async () => {
  mkdirSync(dir, { recursive: true })
  browser = await launchBrowser()
  empty = await createAccount()
  busy = await createAccount({ nickname: '林晓' })
  const meeting = (
    await call('POST', '/meetings', {
      token: busy.token,
      body: {
        title: '产品周会',
        meeting_date: '2026-12-18',
        source_kind: 'text',
        raw_sha256: createHash('sha256').update(CHINESE_MINUTES).digest('hex'),
        raw_chars: [...CHINESE_MINUTES].length,
        segment_count: 1,
      },
    })
  ).json
  meetingId = meeting.id
  await call('POST', `/meetings/${meetingId}/parse`, {
    token: busy.token,
    body: { text: CHINESE_MINUTES, base_date: '2026-12-18' },
  })
  const tasks = (await call('GET', `/meetings/${meetingId}/tasks?limit=200`, { token: busy.token })).json.items
  await call('PATCH', `/tasks/${tasks[0].id}`, { token: busy.token, body: { title: '登录页改版设计稿（含移动端）' } })
  await call('POST', `/tasks/${tasks[1].id}/confirm`, { token: busy.token })
  await call('PATCH', `/tasks/${tasks[2].id}`, { token: busy.token, body: { assignee_name: '小王' } })
  await call('POST', `/tasks/${tasks[2].id}/undo`, { token: busy.token })
})
after(() => browser?.close())

const shot = (page, name) => page.screenshot({ path: join(dir, name), animations: 'disabled', fullPage: true })

for (const [width, height] of [
  [1280, 820],
  [390, 844],
]) {
  it(`captures the record, history, stats and storage pages at ${width} px`, async () => {
    const { context, page } = await newPage(browser, { width, height })
    try {
      await markNativeShell(context)
      await openSignedIn(page, busy.token, '/record')
      await page.getByText('转写服务未配置').waitFor()
      await shot(page, `record-${width}.png`)

      await page.goto(`/meetings/${meetingId}/history`)
      await page.locator('.hv-item').first().waitFor()
      await shot(page, `history-${width}.png`)

      await page.goto('/stats')
      await page.locator('[data-testid="chart-due"] canvas').waitFor()
      await page.waitForTimeout(1200)
      await shot(page, `stats-${width}.png`)

      await page.goto('/debug/storage')
      await page.locator('[data-testid="add-file"]').setInputFiles({
        name: '产品周会纪要.txt',
        mimeType: 'text/plain',
        buffer: Buffer.from(CHINESE_MINUTES),
      })
      await page.locator('[data-testid="record-row"]').first().waitFor()
      await page.getByRole('button', { name: '读取' }).first().click()
      await page.locator('[data-testid="preview"]').waitFor()
      await shot(page, `storage-${width}.png`)

      await openSignedIn(page, empty.token, '/stats')
      await page.getByText('暂无数据').first().waitFor()
      await shot(page, `stats-empty-${width}.png`)
    } finally {
      await context.close()
    }
  })
}
