// The record road in Chromium with its fake microphone: settings, record, transcribe against a local
// transcription server, correct, create, land on the meeting with its tasks; and the notice in a browser.
import assert from 'node:assert/strict'
import { after, before, describe, it } from 'node:test'
import { call, createAccount } from './support/api.mjs'
import { launchBrowser, markNativeShell, expectMessage, newPage, openSignedIn } from './support/browser.mjs'
import { startAsrServer } from './support/asrServer.mjs'
import { waitForDetail } from './support/meetings.mjs'

const KEY = 'sk-e2e'
const SPOKEN = '李娜：登录页的改版我来负责，周五前提交设计稿。'
let browser
let asr
before(async () => {
  browser = await launchBrowser({ args: ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'] })
  asr = await startAsrServer({ key: KEY, transcript: SPOKEN })
})
after(async () => {
  await browser?.close()
  await asr?.stop()
})

const localDocs = (page) =>
  page.evaluate(
    () =>
      new Promise((ok, fail) => {
        const open = indexedDB.open('quelo-local')
        open.onerror = () => fail(open.error)
        open.onsuccess = () => {
          const req = open.result.transaction('docs').objectStore('docs').getAll()
          req.onsuccess = () =>
            ok(
              req.result.map(({ sha256, kind, text, serverMeetingId, durationMs, byteSize }) => ({
                sha256,
                kind,
                text,
                serverMeetingId,
                durationMs,
                byteSize,
              })),
            )
          req.onerror = () => fail(req.error)
        }
      }),
  )

describe('record page', () => {
  it('records, transcribes, lets the text be corrected and opens the new meeting with its tasks', async () => {
    const account = await createAccount()
    const { context, page } = await newPage(browser)
    await markNativeShell(context)
    await openSignedIn(page, account.token, '/record')
    await page.getByText('当前环境：桌面版，音频直连你配置的转写服务').waitFor()
    const start = page.getByRole('button', { name: '开始录音' })
    assert.ok(await start.isDisabled())

    const settings = page.locator('[data-testid="asr-settings"]')
    await settings.getByPlaceholder('服务地址').fill(asr.baseUrl)
    await settings.getByPlaceholder('粘贴你的 Key').fill(KEY)
    assert.equal(await settings.getByPlaceholder('粘贴你的 Key').getAttribute('type'), 'password')
    await settings.getByRole('button', { name: '保存' }).click()
    await expectMessage(page, 'success', '已保存到本机')
    await settings.waitFor({ state: 'detached' })

    await start.click()
    await page.getByRole('button', { name: '停止' }).waitFor()
    await page.waitForFunction(() => document.querySelector('[data-testid="record-clock"]')?.textContent === '00:02')
    await page.getByRole('button', { name: '停止' }).click()
    await page.getByText('转写完成').waitFor()
    const area = page.getByPlaceholder('录音完成后会在这里显示，也可以直接粘贴或修改')
    assert.equal(await area.inputValue(), SPOKEN)
    assert.match(await page.locator('[data-testid="record-size"]').textContent(), /^\d+\.\d KB$/)
    const upload = asr.state.requests.at(-1)
    assert.equal(upload.authorization, `Bearer ${KEY}`)
    assert.equal(upload.file.filename, 'audio.webm')
    assert.ok(upload.file.size > 1000, `uploaded ${upload.file.size} bytes`)

    const [recorded] = await localDocs(page)
    assert.equal(recorded.kind, 'audio')
    assert.ok(recorded.durationMs >= 2000)

    const corrected = `${SPOKEN}\n张伟：王强，支付回调的bug你尽快修复，明天上线。`
    await area.fill(corrected)
    await page.getByPlaceholder('会议标题，默认录音转写 M 月 D 日 HH:mm').fill('录音周会')
    await page.getByRole('button', { name: '生成待办' }).click()
    await page
      .locator('.el-message--success')
      .filter({ hasText: /^解析完成，生成 \d+ 条待办$/ })
      .waitFor()
    const id = await waitForDetail(page)

    const meeting = (await call('GET', `/meetings/${id}`, { token: account.token })).json
    assert.equal(meeting.title, '录音周会')
    assert.equal(meeting.source_kind, 'audio')
    assert.equal(meeting.raw_sha256, recorded.sha256)
    const tasks = (await call('GET', `/meetings/${id}/tasks?limit=200`, { token: account.token })).json.items
    assert.ok(
      tasks.some((t) => t.title.includes('设计稿')),
      JSON.stringify(tasks.map((t) => t.title)),
    )
    const [bound] = await localDocs(page)
    assert.equal(bound.text, corrected)
    assert.equal(bound.serverMeetingId, id)
    await context.close()
  })

  it('keeps a recording whose transcription is refused and shows it on the storage page', async () => {
    const account = await createAccount()
    const { context, page } = await newPage(browser)
    await markNativeShell(context)
    await context.addInitScript(
      ([baseUrl]) =>
        localStorage.setItem(
          'quelo.asr.config',
          JSON.stringify({ baseUrl, apiKey: 'sk-wrong', model: 'm', language: 'zh' }),
        ),
      [asr.baseUrl],
    )
    await openSignedIn(page, account.token, '/record')
    await page.getByRole('button', { name: '开始录音' }).click()
    await page.getByRole('button', { name: '停止' }).click()
    await expectMessage(page, 'error', 'Key 无效或没有权限，请检查后重填。录音已保存在本机，可以稍后重试')
    assert.ok(await page.getByRole('button', { name: '开始录音' }).isEnabled())
    await page.goto('/debug/storage')
    const row = page.locator('[data-testid="record-row"]')
    await row.first().waitFor()
    assert.equal(await row.count(), 1)
    assert.match(await row.textContent(), /^录音-\d{4}-\d{2}-\d{2} \d{2}:\d{2}\s*audio/)
    await context.close()
  })

  it('shows only the notice in a browser', async () => {
    const account = await createAccount()
    const { context, page } = await newPage(browser)
    await openSignedIn(page, account.token, '/record')
    await page.getByText('录音功能在网页版不可用。', { exact: false }).waitFor()
    assert.equal(await page.getByRole('button', { name: '开始录音' }).count(), 0)
    await page.getByRole('button', { name: '去待办清单' }).click()
    await page.waitForURL((u) => new URL(u).pathname === '/')
    await context.close()
  })
})
