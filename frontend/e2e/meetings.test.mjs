// Meetings from pasted minutes against the real service: create, the detail page reading the local copy, the
// list's local marks, another browser profile without the source, search and delete.
import assert from 'node:assert/strict'
import { after, before, describe, it } from 'node:test'
import { call, createAccount } from './support/api.mjs'
import { launchBrowser, expectMessage, newPage, openSignedIn, pathOf } from './support/browser.mjs'
import {
  CHINESE_MINUTES,
  ENGLISH_MINUTES,
  fillMeeting,
  openNewMeeting,
  row,
  segmentTexts,
  taskTitles,
  waitForDetail,
} from './support/meetings.mjs'

let browser
before(async () => {
  browser = await launchBrowser()
})
after(() => browser?.close())

describe('meetings from pasted minutes', () => {
  it('creates, parses and shows a meeting from the copy on this device; another profile gets the notice', async () => {
    const account = await createAccount()
    const { context, page } = await newPage(browser)
    await openSignedIn(page, account.token, '/meetings')
    await page.getByText('还没有会议，点右上角「新建会议」粘一份纪要进来').waitFor()

    await openNewMeeting(page)
    await fillMeeting(page, { title: '  产品周会  ', text: `\n  ${CHINESE_MINUTES}  \n` })
    await page.locator('[data-testid="nm-create"]').click()
    await expectMessage(page, 'success', /^已创建，提取出 \d+ 条待办$/)
    const id = await waitForDetail(page)

    await page.locator('[data-testid="task-card"]').first().waitFor()
    const titles = await taskTitles(page)
    assert.ok(titles.length >= 2, `tasks found: ${titles}`)
    assert.ok(titles.some((t) => t.includes('设计稿')))
    const texts = await segmentTexts(page)
    assert.equal(texts.length, 3)
    const lines = CHINESE_MINUTES.split('\n')
    texts.forEach((t, i) => assert.ok(lines[i].includes(t.trim()) && t.trim().length > 5, `${t} in ${lines[i]}`))
    const heads = await page.locator('[data-testid="segment"] .seg-head').allTextContents()
    assert.match(heads[0], /#1\s*李娜\s*1:12/)
    assert.match(heads[1], /张伟\s*2:40/)
    assert.equal(await page.locator('[data-testid="detail-status"]').textContent(), '已提取')
    assert.match(await page.locator('[data-testid="detail-meta"]').textContent(), /· 3 段 · \d+ 条待办/)
    assert.equal(await page.locator('[data-testid="no-local-notice"]').count(), 0)

    // A selection inside one segment shows its length; one across two segments clears it.
    const select = (fromSeg, toSeg) =>
      page.evaluate(
        ([a, b]) => {
          const texts = document.querySelectorAll('[data-testid="segment"] .seg-text')
          // the first text with characters: the list also holds empty anchor nodes
          const first = (el) => {
            const walk = document.createTreeWalker(el, NodeFilter.SHOW_TEXT)
            let n = walk.nextNode()
            while (n && n.length === 0) n = walk.nextNode()
            return n
          }
          const range = document.createRange()
          range.setStart(first(texts[a]), 0)
          const end = first(texts[b])
          range.setEnd(end, Math.min(4, end.length))
          getSelection().removeAllRanges()
          getSelection().addRange(range)
          document
            .querySelector('[data-testid="segment-list"]')
            .dispatchEvent(new MouseEvent('mouseup', { bubbles: true }))
        },
        [fromSeg, toSeg],
      )
    await select(1, 1)
    await page.locator('[data-testid="selection-bar"]', { hasText: '已选 4 字' }).waitFor()
    await select(0, 1)
    await page.locator('[data-testid="selection-bar"]').waitFor({ state: 'detached' })

    await page.reload()
    await page.locator('[data-testid="segment"] .seg-text').first().waitFor()
    assert.deepEqual(await segmentTexts(page), texts)

    await page.goto('/meetings')
    await row(page, '产品周会').locator('[data-testid="meeting-local"]', { hasText: '原文在本机' }).waitFor()
    assert.match(
      await page.locator('[data-testid="meeting-count"]').textContent(),
      /共 1 份会议，其中 0 份原文不在本机/,
    )
    await row(page, '产品周会').click()
    await page.waitForURL(`**/meeting/${id}`)
    await page.locator('[data-testid="segment"] .seg-text').first().waitFor()

    // A second browser profile has the same account but not the source.
    const other = await newPage(browser, { width: 390, height: 844 })
    await openSignedIn(other.page, account.token, '/meetings')
    await row(other.page, '产品周会').locator('[data-testid="meeting-local"]', { hasText: '原文不在本机' }).waitFor()
    await row(other.page, '产品周会').click()
    await other.page.locator('[data-testid="no-local-notice"]').waitFor()
    assert.equal(await other.page.locator('.seg-placeholder').count(), 3)
    assert.ok(await other.page.locator('[data-testid="start-parse"]').isDisabled())
    await other.page.getByRole('tab', { name: '待办' }).click()
    assert.deepEqual(await taskTitles(other.page), titles)
    assert.equal(await other.page.locator('.el-message--error').count(), 0)
    await other.context.close()
    await context.close()
  })

  it('shows the failure panel for a meeting id that is not a number or belongs to another account', async () => {
    const owner = await createAccount()
    const stranger = await createAccount()
    const { json: theirs } = await call('POST', '/meetings', {
      token: owner.token,
      body: {
        title: '别人的会',
        meeting_date: '2026-01-05',
        source_kind: 'text',
        raw_sha256: '',
        raw_chars: 0,
        segment_count: 1,
      },
    })
    const { context, page } = await newPage(browser)
    const asked = []
    page.on('request', (r) => asked.push(new URL(r.url()).pathname))
    for (const path of ['/meeting/abc', `/meeting/${theirs.id}`]) {
      await openSignedIn(page, stranger.token, path)
      await page.locator('.el-result').getByText('加载失败').waitFor()
      assert.equal(await page.locator('[data-testid="segment-list"]').count(), 0)
      await page.locator('.el-result').getByRole('button', { name: '重试' }).waitFor()
    }
    assert.ok(asked.includes('/api/meetings/0'))
    assert.equal(await page.getByText('别人的会').count(), 0)
    await context.close()
  })

  it('refuses bad input in the dialog without creating anything', async () => {
    const account = await createAccount()
    const { context, page } = await newPage(browser)
    const creates = []
    page.on('request', (r) => {
      if (r.method() === 'POST' && new URL(r.url()).pathname === '/api/meetings') creates.push(r)
    })
    await openSignedIn(page, account.token, '/meetings?new=1')
    await page.locator('.nm-dialog').waitFor()
    const create = page.locator('[data-testid="nm-create"]')
    await create.click()
    await expectMessage(page, 'warning', '请填写会议标题')
    await fillMeeting(page, { title: '短会', text: `   ${'一'.repeat(19)}   ` })
    await create.click()
    await page.locator('.el-message--warning', { hasText: '正文太短了，至少粘 20 个字' }).waitFor()
    await page.evaluate(() => localStorage.removeItem('quelo.auth.userId'))
    await fillMeeting(page, { title: '短会', text: '一'.repeat(20) })
    await create.click()
    await expectMessage(page, 'error', '请先登录再保存到本机')
    assert.equal(creates.length, 0)
    assert.equal(await page.locator('.nm-dialog input[data-testid="nm-title"]').inputValue(), '短会')
    await context.close()
  })

  it('searches by title and deletes after a confirmation, keeping the local copy', async () => {
    const account = await createAccount()
    const { context, page } = await newPage(browser)
    await openSignedIn(page, account.token, '/meetings')
    for (const [title, text] of [
      ['Weekly Sync', ENGLISH_MINUTES],
      ['产品周会', CHINESE_MINUTES],
    ]) {
      await openNewMeeting(page)
      await fillMeeting(page, { title, text })
      await page.locator('[data-testid="nm-create"]').click()
      await waitForDetail(page)
      await page.goto('/meetings')
    }
    await page.locator('[data-testid="meeting-row"]').nth(1).waitFor()
    await page.locator('.ml-search input').fill('  WEEKLY ')
    assert.deepEqual(await page.locator('[data-testid="meeting-row"] .mt-title').allTextContents(), ['Weekly Sync'])
    await page.locator('.ml-search input').fill('不存在')
    await page.getByText('没有匹配的会议').waitFor()
    await page.locator('.ml-search input').fill('   ')
    assert.equal(await page.locator('[data-testid="meeting-row"]').count(), 2)

    const weekly = row(page, 'Weekly Sync')
    await weekly.hover()
    await weekly.getByRole('button', { name: '删除' }).click()
    await page.getByText('删除会议「Weekly Sync」？该操作会同时删除服务端的分段和任务。').waitFor()
    await page.locator('.el-message-box').getByRole('button', { name: '取消' }).click()
    assert.equal(pathOf(page), '/meetings')
    assert.equal(await page.locator('[data-testid="meeting-row"]').count(), 2)

    await weekly.hover()
    await weekly.getByRole('button', { name: '删除' }).click()
    await page.locator('.el-message-box').getByRole('button', { name: '删除' }).click()
    await expectMessage(page, 'success', '已删除')
    await page.locator('[data-testid="meeting-row"]').filter({ hasText: 'Weekly Sync' }).waitFor({ state: 'detached' })
    const docs = await page.evaluate(async () => {
      const open = indexedDB.open('quelo-local')
      const db = await new Promise((r) => (open.onsuccess = () => r(open.result)))
      const all = db.transaction('docs').objectStore('docs').getAll()
      return new Promise((r) => (all.onsuccess = () => r(all.result.map((d) => d.title))))
    })
    assert.deepEqual(docs.sort(), ['Weekly Sync', '产品周会'].sort())
    await context.close()
  })
})
