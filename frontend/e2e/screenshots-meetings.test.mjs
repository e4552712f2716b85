// Screenshots of the meeting list, the new-meeting dialog with pasted text and with an imported recording,
// and the detail page, at a desktop and a phone width.
import { mkdirSync } from 'node:fs'
import { join } from 'node:path'
import { after, before, it } from 'node:test'
import { createAccount } from './support/api.mjs'
import { startAsrServer } from './support/asrServer.mjs'
import { launchBrowser, newPage, openSignedIn } from './support/browser.mjs'
import { CHINESE_MINUTES, ENGLISH_MINUTES, fillMeeting, openNewMeeting, waitForDetail } from './support/meetings.mjs'
import { repoRoot } from './support/service.mjs'

const dir = join(repoRoot, 'build/screenshots')
const widths = [
  [1280, 820],
  [390, 844],
]
const KEY = 'sk-screens'

let browser
let asr
before(async () => {
  mkdirSync(dir, { recursive: true })
  browser = await launchBrowser()
  asr = await startAsrServer({ key: KEY, transcript: CHINESE_MINUTES })
})
after(async () => {
  await browser?.close()
  await asr?.stop()
})

const shot = (page, name) => page.screenshot({ path: join(dir, name), animations: 'disabled', fullPage: true })
// A short RIFF header is enough for the local server, which never decodes the audio.
const wav = { name: '周会录音.wav', mimeType: 'audio/wav', buffer: Buffer.alloc(48_000, 1) }

for (const [width, height] of widths) {
  it(`captures the meeting pages at ${width} px`, async () => {
    const account = await createAccount({ nickname: '林晓' })
    const { context, page } = await newPage(browser, { width, height })
    try {
      await openSignedIn(page, account.token, '/meetings')
      await page.evaluate(
        ([baseUrl, apiKey]) =>
          localStorage.setItem('quelo.asr.config', JSON.stringify({ baseUrl, apiKey, model: 'm', language: 'zh' })),
        [asr.baseUrl, KEY],
      )
      await page.getByText('还没有会议').waitFor()
      for (const [title, text] of [
        ['Weekly Sync', ENGLISH_MINUTES],
        ['产品周会', CHINESE_MINUTES],
      ]) {
        if (!page.url().endsWith('/meetings')) await page.goto('/meetings')
        await openNewMeeting(page)
        await fillMeeting(page, { title, text })
        if (title === '产品周会') {
          await page.waitForTimeout(300)
          await shot(page, `newmeeting-text-${width}.png`)
        }
        await page.locator('[data-testid="nm-create"]').click()
        await waitForDetail(page)
        await page.locator('[data-testid="task-card"]').first().waitFor()
      }
      await page.reload()
      await page.locator('[data-testid="task-card"]').first().waitFor()
      await page.waitForTimeout(300)
      await shot(page, `meeting-detail-${width}.png`)
      if (width <= 768) {
        await page.getByRole('tab', { name: '原文' }).click()
        await shot(page, `meeting-detail-text-${width}.png`)
      }

      await page.goto('/meetings')
      await page.locator('[data-testid="meeting-row"]').nth(1).waitFor()
      await page.locator('[data-testid="meeting-local"]', { hasText: '原文在本机' }).first().waitFor()
      await shot(page, `meetings-${width}.png`)

      await openNewMeeting(page)
      await fillMeeting(page, { title: '录音周会' })
      await page.locator('[data-testid="nm-file"]').setInputFiles(wav)
      await page.locator('.el-message--success', { hasText: '已转成' }).waitFor()
      await page.waitForTimeout(300)
      await shot(page, `newmeeting-audio-${width}.png`)

      const other = await newPage(browser, { width, height })
      await openSignedIn(other.page, account.token, '/meetings')
      await other.page.locator('[data-testid="meeting-row"]').first().click()
      await other.page.locator('[data-testid="no-local-notice"]').waitFor()
      await shot(other.page, `meeting-detail-elsewhere-${width}.png`)
      await other.context.close()
    } finally {
      await context.close()
    }
  })
}
