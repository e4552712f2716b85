// An audio file made with espeak-ng, transcribed by a local OpenAI-compatible server (with every failure it
// can answer), then created, parsed and played back on the detail page.
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import { mkdtempSync, readFileSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { after, before, describe, it } from 'node:test'
import { createAccount } from './support/api.mjs'
import { startAsrServer } from './support/asrServer.mjs'
import { baseUrl, launchBrowser, expectMessage, newPage, openSignedIn } from './support/browser.mjs'
import { CHINESE_MINUTES, fillMeeting, openNewMeeting, row, taskTitles, waitForDetail } from './support/meetings.mjs'

const KEY = 'sk-e2e-secret-key'
const CAPPED_TIMEOUT_MS = 1500
let browser
let asr
let dir
let wav
before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'tessaly-audio-'))
  wav = join(dir, 'weekly.wav')
  execFileSync('espeak-ng', ['-v', 'cmn', '-w', wav, '李娜负责登录页改版，周五前提交设计稿。'])
  asr = await startAsrServer({ key: KEY, transcript: CHINESE_MINUTES })
  browser = await launchBrowser()
})
after(async () => {
  await browser?.close()
  await asr?.stop()
  rmSync(dir, { recursive: true, force: true })
})

async function signedInWithAsr(account) {
  const { context, page } = await newPage(browser)
  // The client's ten-minute limit is capped for the test so that the slow answer runs past it.
  await context.addInitScript((cap) => {
    const d = Object.getOwnPropertyDescriptor(XMLHttpRequest.prototype, 'timeout')
    Object.defineProperty(XMLHttpRequest.prototype, 'timeout', {
      get() {
        return d.get.call(this)
      },
      set(v) {
        d.set.call(this, v > 0 ? Math.min(v, cap) : v)
      },
    })
  }, CAPPED_TIMEOUT_MS)
  const serviceRequests = []
  page.on('request', (r) => {
    if (r.url().startsWith(baseUrl)) serviceRequests.push(r)
  })
  await openSignedIn(page, account.token, '/meetings')
  return { context, page, serviceRequests }
}

const status = (page) => page.locator('.nm-dialog [data-testid="nm-status"]')

describe('a meeting from an audio file', () => {
  it('uploads with progress, survives every failure of the service, creates, parses and plays', async () => {
    const account = await createAccount()
    const { context, page, serviceRequests } = await signedInWithAsr(account)

    await openNewMeeting(page)
    assert.ok(await page.locator('[data-testid="nm-import"]').isDisabled(), 'import needs a configured service')
    await page.locator('.nm-dialog').getByRole('button', { name: '取消' }).click()
    await page.evaluate(
      ([baseUrl, apiKey]) =>
        localStorage.setItem(
          'quelo.asr.config',
          JSON.stringify({ baseUrl: `${baseUrl}//`, apiKey, model: 'whisper-1', language: 'zh' }),
        ),
      [asr.baseUrl, KEY],
    )
    await openNewMeeting(page)
    await fillMeeting(page, { title: '录音周会' })

    const failures = [
      [401, 'Key 无效或没有权限，请检查后重填'],
      [413, '音频太大，服务商拒绝了'],
      [429, '请求太频繁或额度用完了，稍后再试'],
      [500, `转写服务返回错误（HTTP 500）：upstream failure ${'x'.repeat(183)}`],
      ['slow', '转写超时，网络或服务商响应太慢'],
    ]
    asr.state.mode = failures[0][0]
    await page.locator('[data-testid="nm-file"]').setInputFiles(wav)
    for (const [i, [mode, message]] of failures.entries()) {
      asr.state.mode = mode
      if (i > 0) await page.locator('[data-testid="nm-retry"]').click()
      await page.locator('.el-message--error', { hasText: message }).last().waitFor()
      await page.locator('[data-testid="nm-retry"]').waitFor()
      assert.match(await status(page).textContent(), /weekly\.wav · \d+\.\d KB/)
    }
    assert.ok(await page.locator('[data-testid="nm-create"]').isEnabled())

    asr.state.mode = 'ok'
    asr.state.delayMs = 800
    await page.locator('[data-testid="nm-retry"]').click()
    await status(page)
      .filter({ hasText: /^转写中 \d+%$/ })
      .waitFor()
    await expectMessage(page, 'success', `已转成 ${[...CHINESE_MINUTES].length} 个字，可以检查后创建`)
    assert.equal(await page.locator('textarea[data-testid="nm-text"]').inputValue(), CHINESE_MINUTES)

    const upload = asr.state.requests.at(-1)
    const size = readFileSync(wav).length
    assert.deepEqual(upload, {
      authorization: `Bearer ${KEY}`,
      fields: ['file', 'model', 'language'],
      file: { filename: 'audio.webm', type: 'audio/wav', size },
      model: 'whisper-1',
      language: 'zh',
    })

    await page.locator('[data-testid="nm-create"]').click()
    await page.locator('.el-message--success', { hasText: /^\s*已创建，提取出 \d+ 条待办\s*$/ }).waitFor()
    await waitForDetail(page)
    await page.locator('[data-testid="task-card"]').first().waitFor()
    assert.ok((await taskTitles(page)).some((t) => t.includes('设计稿')))
    assert.equal(await page.locator('[data-testid="segment"] .seg-text').count(), 3)

    const player = page.locator('[data-testid="audio-player"]')
    await player.waitFor()
    const played = await player.evaluate(async (audio) => {
      if (audio.readyState < 1) await new Promise((r) => audio.addEventListener('loadedmetadata', r, { once: true }))
      audio.muted = true
      await audio.play()
      await new Promise((r) => audio.addEventListener('timeupdate', r, { once: true }))
      return { src: audio.src.slice(0, 5), duration: audio.duration, time: audio.currentTime }
    })
    assert.equal(played.src, 'blob:')
    assert.ok(played.duration > 1 && played.time > 0, JSON.stringify(played))

    const leaked = []
    for (const r of serviceRequests) {
      const body = r.postData() ?? ''
      if (body.includes(KEY) || JSON.stringify(await r.allHeaders()).includes(KEY)) leaked.push(r.url())
    }
    assert.deepEqual(leaked, [])

    await page.goto('/meetings')
    await row(page, '录音周会').locator('[data-testid="meeting-local"]', { hasText: '原文在本机' }).waitFor()
    await context.close()
  })

  it('refuses a file that is not audio and one of 0 bytes, and says when the service cannot be reached', async () => {
    const account = await createAccount()
    const { context, page } = await signedInWithAsr(account)
    await page.evaluate(() =>
      localStorage.setItem(
        'quelo.asr.config',
        JSON.stringify({ baseUrl: 'http://127.0.0.1:9/v1', apiKey: 'k', model: 'm', language: 'zh' }),
      ),
    )
    await openNewMeeting(page)
    const chooser = page.locator('[data-testid="nm-file"]')
    await chooser.setInputFiles({ name: 'notes.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.4') })
    await expectMessage(page, 'warning', '这不是音频文件，请选择 mp3 / m4a / wav / webm 等录音')
    await chooser.setInputFiles({ name: 'empty.wav', mimeType: 'audio/wav', buffer: Buffer.alloc(0) })
    await page.locator('.el-message--warning', { hasText: '这个录音文件是空的（0 字节），换一个文件试试' }).waitFor()
    assert.equal(await status(page).textContent(), '支持 mp3 / m4a / wav / webm，单个不超过 24MB')
    await chooser.setInputFiles(wav)
    await expectMessage(page, 'error', '连不上转写服务，请检查网络和地址填得对不对')
    await page.locator('[data-testid="nm-retry"]').waitFor()
    await context.close()
  })
})
