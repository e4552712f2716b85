// The storage page in Chromium: add a text and an audio file, preview both, export them as .quelo archives
// (checked by unzip and Python's zipfile), clear, import them back, refuse a broken archive, ask for
// persistence, and carry a meeting's source to another browser profile.
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import { createHash } from 'node:crypto'
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { after, before, describe, it } from 'node:test'
import { call, createAccount } from './support/api.mjs'
import { launchBrowser, expectMessage, newPage, openSignedIn } from './support/browser.mjs'
import { CHINESE_MINUTES } from './support/meetings.mjs'

let browser
const dir = mkdtempSync(join(tmpdir(), 'quelo-e2e-'))
before(async () => {
  browser = await launchBrowser()
})
after(async () => {
  await browser?.close()
  rmSync(dir, { recursive: true, force: true })
})

/** A quarter second of 8 kHz mono silence as a WAV file. */
function silentWav() {
  const samples = 2000
  const b = Buffer.alloc(44 + samples * 2)
  b.write('RIFF', 0)
  b.writeUInt32LE(36 + samples * 2, 4)
  b.write('WAVEfmt ', 8)
  b.writeUInt32LE(16, 16)
  b.writeUInt16LE(1, 20)
  b.writeUInt16LE(1, 22)
  b.writeUInt32LE(8000, 24)
  b.writeUInt32LE(16000, 28)
  b.writeUInt16LE(2, 32)
  b.writeUInt16LE(16, 34)
  b.write('data', 36)
  b.writeUInt32LE(samples * 2, 40)
  return b
}

const sha = (buf) => createHash('sha256').update(buf).digest('hex')
const rows = (page) => page.locator('[data-testid="record-row"]')
const rowOf = (page, title) => rows(page).filter({ hasText: title })
const resultTag = (page) => page.locator('[data-testid="import-result"]')

async function exportRow(page, title) {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    rowOf(page, title).getByRole('button', { name: '导出 .quelo' }).click(),
  ])
  const path = join(dir, download.suggestedFilename())
  await download.saveAs(path)
  return { path, name: download.suggestedFilename() }
}

async function importFile(page, path) {
  await page.locator('[data-testid="import-file"]').setInputFiles(path)
}

describe('storage page', () => {
  it('adds, previews, exports, clears and imports back', async () => {
    const account = await createAccount()
    const { context, page } = await newPage(browser)
    await openSignedIn(page, account.token, '/debug/storage')
    await page.getByText('本地记录（0）').waitFor()

    const text = '周会纪要：李娜周五前提交设计稿。\n张伟负责支付回调。'
    await page.locator('[data-testid="add-file"]').setInputFiles({
      name: '纪要.txt',
      mimeType: 'text/plain',
      buffer: Buffer.from(text),
    })
    await rowOf(page, '纪要.txt').waitFor()
    const wav = silentWav()
    await page
      .locator('[data-testid="add-file"]')
      .setInputFiles({ name: '录音.wav', mimeType: 'audio/wav', buffer: wav })
    await rowOf(page, '录音.wav').waitFor()
    await page.getByText('本地记录（2）').waitFor()
    assert.match(await rowOf(page, '录音.wav').textContent(), new RegExp(`${sha(wav).slice(0, 8)} · 3\\.9 KB · 未绑定`))
    // the same file again is reported, not added
    await page
      .locator('[data-testid="add-file"]')
      .setInputFiles({ name: '再来.txt', mimeType: 'text/plain', buffer: Buffer.from(text) })
    await expectMessage(page, 'info', '该原文已在本地')
    assert.equal(await rows(page).count(), 2)

    await rowOf(page, '纪要.txt').getByRole('button', { name: '读取' }).click()
    assert.equal(await page.locator('[data-testid="preview"] pre').textContent(), text)
    await rowOf(page, '录音.wav').getByRole('button', { name: '读取' }).click()
    const audio = page.locator('[data-testid="preview-audio"]')
    await page.waitForFunction(() => document.querySelector('[data-testid="preview-audio"]')?.readyState >= 1)
    assert.match(await audio.getAttribute('src'), /^blob:/)

    // an unbound record is bound to the meeting id in the field, then exported
    const textArchive = await exportRow(page, '纪要.txt')
    assert.equal(textArchive.name, `${sha(Buffer.from(text)).slice(0, 8)}.quelo`)
    await rowOf(page, '纪要.txt').getByText('会议：1').waitFor()
    await page.getByRole('spinbutton', { name: '会议 ID' }).fill('2')
    await page.getByRole('spinbutton', { name: '会议 ID' }).blur()
    const audioArchive = await exportRow(page, '录音.wav')
    await rowOf(page, '录音.wav').getByText('会议：2').waitFor()
    for (const { path } of [textArchive, audioArchive]) {
      assert.match(execFileSync('unzip', ['-t', path]).toString(), /No errors detected/)
      execFileSync('/usr/bin/python3', ['-m', 'zipfile', '-t', path])
    }
    assert.deepEqual(execFileSync('unzip', ['-Z1', audioArchive.path]).toString().trim().split('\n'), [
      'original.wav',
      'manifest.json',
      'tasks.json',
    ])
    assert.equal(execFileSync('unzip', ['-p', audioArchive.path, 'original.wav']).compare(wav), 0)

    await page.getByRole('button', { name: '清空本地数据' }).click()
    await page.locator('.el-message-box').getByRole('button', { name: '确定' }).click()
    await page.getByText('本地记录（0）').waitFor()
    assert.equal(await page.locator('[data-testid="preview"]').count(), 0)

    await importFile(page, textArchive.path)
    await resultTag(page).getByText('导入结果：新建本地记录，哈希一致').waitFor()
    await expectMessage(page, 'success', '导入并新建了本地记录')
    await importFile(page, textArchive.path)
    await resultTag(page).getByText('导入结果：补回原文并绑定会议，哈希一致').waitFor()
    await importFile(page, audioArchive.path)
    await resultTag(page).getByText('导入结果：新建本地记录，哈希一致').waitFor()
    await page.getByText('本地记录（2）').waitFor()
    await rows(page).filter({ hasText: 'audio' }).getByRole('button', { name: '读取' }).click()
    await page.waitForFunction(() => document.querySelector('[data-testid="preview-audio"]')?.readyState >= 1)

    // a broken archive is refused and changes nothing
    const broken = join(dir, 'broken.quelo')
    writeFileSync(broken, 'PK\u0003\u0004 not really a zip')
    await importFile(page, broken)
    await resultTag(page).getByText('导入结果：不是有效的 zip 归档').waitFor()
    await expectMessage(page, 'error', '不是有效的 zip 归档')
    assert.equal(await rows(page).count(), 2)
    assert.ok(await page.getByRole('button', { name: '导入 .quelo' }).isEnabled())

    await page.getByRole('button', { name: '申请持久化' }).click()
    await page.waitForFunction(() => !!document.querySelector('[data-testid="persist-tag"]'))
    const persisted = await page.evaluate(
      () =>
        new Promise((ok) => {
          const open = indexedDB.open('quelo-local')
          open.onsuccess = () => {
            const req = open.result.transaction('meta').objectStore('meta').get('persisted')
            req.onsuccess = () => ok(req.result?.v)
          }
        }),
    )
    assert.equal(typeof persisted, 'boolean')
    assert.equal(
      await page
        .locator('[data-testid="persist-tag"]')
        .textContent()
        .then((t) => t.trim()),
      `persist：${persisted ? '已持久化' : '未持久化'}`,
    )
    assert.match(
      await page.locator('[data-testid="usage"]').textContent(),
      /^用量 \d+(\.\d)? (B|KB) \/ \d+(\.\d+)? (B|KB|MB|GB)$/,
    )
    await context.close()
  })

  it('moves a meeting’s source to another profile through an archive', async () => {
    const account = await createAccount()
    const digest = sha(Buffer.from(CHINESE_MINUTES))
    const meeting = (
      await call('POST', '/meetings', {
        token: account.token,
        body: {
          title: '搬家的会议',
          meeting_date: '2026-12-18',
          source_kind: 'text',
          raw_sha256: digest,
          raw_chars: [...CHINESE_MINUTES].length,
          segment_count: 1,
        },
      })
    ).json
    await call('POST', `/meetings/${meeting.id}/parse`, {
      token: account.token,
      body: { text: CHINESE_MINUTES, base_date: '2026-12-18' },
    })

    const first = await newPage(browser)
    await openSignedIn(first.page, account.token, '/debug/storage')
    await first.page.locator('[data-testid="add-file"]').setInputFiles({
      name: 'minutes.txt',
      mimeType: 'text/plain',
      buffer: Buffer.from(CHINESE_MINUTES),
    })
    await rowOf(first.page, 'minutes.txt').waitFor()
    await first.page.getByRole('spinbutton', { name: '会议 ID' }).fill(String(meeting.id))
    await first.page.getByRole('spinbutton', { name: '会议 ID' }).blur()
    const archive = await exportRow(first.page, 'minutes.txt')
    await first.context.close()

    const second = await newPage(browser, { width: 390, height: 844 })
    await openSignedIn(second.page, account.token, `/meeting/${meeting.id}`)
    await second.page.locator('[data-testid="no-local-notice"]').waitFor()
    await second.page.goto('/debug/storage')
    await importFile(second.page, archive.path)
    await resultTag(second.page).getByText('导入结果：新建本地记录，哈希一致').waitFor()
    await rowOf(second.page, '导入的会议').getByText(`会议：${meeting.id}`).waitFor()
    await second.page.goto(`/meeting/${meeting.id}`)
    await second.page.getByRole('tab', { name: '原文' }).click()
    await second.page.locator('[data-testid="segment"] .seg-text').first().waitFor()
    assert.equal(await second.page.locator('[data-testid="no-local-notice"]').count(), 0)
    await second.context.close()
  })
})
