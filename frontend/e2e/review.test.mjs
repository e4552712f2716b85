// Reviewing a pasted meeting's tasks in Chromium against the real service: the card actions and their undo, bulk
// work, both exports read back by real parsers, evidence, the range and the full re-parse, and the keyboard.
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import { mkdirSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { after, before, describe, it } from 'node:test'
import { parse as parseCsv } from 'csv-parse/sync'
import ICAL from 'ical.js'
import { call, createAccount } from './support/api.mjs'
import { launchBrowser, expectMessage, newPage, openSignedIn } from './support/browser.mjs'
import { repoRoot } from './support/service.mjs'

const MINUTES = [
  '[00:01:12] 李娜：登录页的改版我来负责，周五前提交设计稿。',
  '[00:02:40] 张伟：王强，支付回调的bug你尽快修复，明天上线。',
  '[00:05:10] 张伟：性能测试交给赵敏，月底前输出报告，不急。',
  '[00:06:30] 李娜：陈静负责整理会议纪要，下周一发给大家。',
  '[00:07:45] 张伟：大家再看看竞品的定价，没有结论。',
].join('\n')

const shots = join(repoRoot, 'build/screenshots')
let browser
before(async () => {
  mkdirSync(shots, { recursive: true })
  browser = await launchBrowser()
})
after(() => browser?.close())

const card = (page, title) => page.locator('[data-testid="task-card"]').filter({ hasText: title })
const cardTitles = (page) => page.locator('[data-testid="card-title"]').allTextContents()
const trimmed = (xs) => xs.map((x) => x.trim())

/** Creates the meeting through the new-meeting dialog, so the minutes are stored on this device and parsed. */
async function pasteMeeting(page, title) {
  await page.goto('/meetings')
  await page.locator('[data-testid="new-meeting"]').click()
  const dialog = page.locator('.nm-dialog')
  await dialog.locator('input[data-testid="nm-title"]').fill(title)
  await dialog.locator('textarea[data-testid="nm-text"]').fill(MINUTES)
  await dialog.locator('[data-testid="nm-create"]').click()
  await page.waitForURL(/\/meeting\/\d+$/)
  await page.locator('[data-testid="task-card"]').first().waitFor({ timeout: 30000 })
  return Number(/\/meeting\/(\d+)$/.exec(page.url())[1])
}

async function expand(page, title) {
  const c = card(page, title)
  if ((await c.locator('[data-testid="card-toggle"]').textContent()).trim() === '展开') {
    await c.locator('[data-testid="card-toggle"]').click()
  }
  return c
}

async function status(page, label) {
  await page.locator('[data-testid="filter-bar"] .el-radio-button').filter({ hasText: label }).click()
}

/** Waits for a short-lived message with exactly this text; older messages may still be on screen. */
const said = (page, kind, text) =>
  page
    .locator(`.el-message--${kind} .el-message__content`)
    .filter({ hasText: new RegExp(`^\\s*${text}\\s*$`) })
    .first()
    .waitFor()

async function download(page, click) {
  const [file] = await Promise.all([page.waitForEvent('download'), click()])
  return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) }
}

describe('reviewing a pasted meeting', () => {
  let account
  let context
  let page
  let meetingId
  const api = (method, path, body) => call(method, path, { token: account.token, body })

  before(async () => {
    account = await createAccount()
    ;({ context, page } = await newPage(browser, { width: 1280, height: 820 }))
    await openSignedIn(page, account.token, '/meetings')
    meetingId = await pasteMeeting(page, '产品周会')
  })
  after(() => context?.close())

  it('shows a card per task, collapsed when the service is sure', async () => {
    assert.deepEqual(trimmed(await cardTitles(page)), [
      '登录页的改版：提交设计稿',
      '修复支付回调的bug',
      '性能测试：输出报告',
      '整理会议纪要',
    ])
    assert.equal(await page.locator('[data-testid="card-actions"]').count(), 0)
  })

  it('confirms a task and undoes it', async () => {
    const c = await expand(page, '整理会议纪要')
    await c.locator('[data-testid="card-confirm"]').click()
    await said(page, 'success', '已确认')
    await c.locator('[data-testid="card-status"]').filter({ hasText: '已确认' }).waitFor()
    await c.locator('[data-testid="card-undo"]').click()
    await c.locator('[data-testid="card-status"]').filter({ hasText: '待确认' }).waitFor()
    // Nothing left to undo: the button goes quiet without a message.
    await c.locator('[data-testid="card-undo"]').click()
    await c.locator('[data-testid="card-undo"][disabled]').waitFor()
    assert.equal(await page.locator('.el-message--error').count(), 0)
  })

  it('rejects a task, which then shows only under 已忽略, and undoes it', async () => {
    const c = await expand(page, '性能测试：输出报告')
    await c.locator('[data-testid="card-reject"]').click()
    await said(page, 'success', '已忽略')
    await card(page, '性能测试').waitFor({ state: 'detached' })
    await status(page, '已忽略')
    const ignored = await expand(page, '性能测试：输出报告')
    await ignored.locator('[data-testid="card-undo"]').click()
    await page.locator('[data-testid="task-card"]').first().waitFor({ state: 'detached' })
    await status(page, '全部')
    await card(page, '性能测试').locator('[data-testid="card-status"]').filter({ hasText: '待确认' }).waitFor()
  })

  it('edits owner, date, priority and title with the saved flash, and undoes the edit', async () => {
    const c = await expand(page, '修复支付回调的bug')
    await c.locator('[data-testid="card-edit"]').click()
    const editor = c.locator('[data-testid="task-editor"]')
    await editor.locator('input[data-testid="editor-title"]').fill('   ')
    await editor.locator('[data-testid="editor-save"]').click()
    await said(page, 'warning', '标题不能为空')
    await editor.locator('input[data-testid="editor-title"]').fill('修复支付回调并补充监控')
    await editor.locator('input[data-testid="editor-assignee"]').fill('  周杰 ')
    const due = editor.getByPlaceholder('无截止日期')
    await due.fill('2027-01-15')
    await due.press('Enter')
    await editor.locator('[data-testid="editor-priority"]').click()
    await page
      .locator('.el-select-dropdown__item:visible')
      .filter({ hasText: /^\s*低\s*$/ })
      .click()
    await editor.locator('[data-testid="editor-save"]').click()
    const edited = card(page, '修复支付回调并补充监控')
    await edited.locator('[data-testid="card-saved"]').filter({ hasText: '已保存' }).waitFor()
    assert.equal(await edited.locator('[data-testid="task-editor"]').count(), 0)
    const meta = await edited.locator('[data-testid="card-meta"]').textContent()
    assert.match(meta, /周杰/)
    assert.match(meta, /2027-01-15/)
    assert.equal((await edited.locator('[data-testid="card-priority"]').textContent()).trim(), '低')
    await edited.locator('[data-testid="card-proofread"]').waitFor()
    await edited.locator('[data-testid="card-saved"]').waitFor({ state: 'detached', timeout: 4000 })

    await edited.locator('[data-testid="card-undo"]').click()
    const back = card(page, '修复支付回调的bug')
    await back.waitFor()
    const restored = await back.locator('[data-testid="card-meta"]').textContent()
    assert.match(restored, /王强/)
    assert.equal((await back.locator('[data-testid="card-priority"]').textContent()).trim(), '高')
  })

  it('bulk-confirms the ticked tasks and clears the selection', async () => {
    for (const t of ['登录页的改版', '修复支付回调的bug', '整理会议纪要']) {
      await card(page, t).locator('[data-testid="card-tick"]').click()
    }
    const bar = page.locator('[data-testid="bulk-bar"]')
    assert.match(await bar.textContent(), /已选 3 条/)
    assert.equal(await bar.locator('[data-testid="bulk-merge"][disabled]').count(), 1)
    await bar.locator('[data-testid="bulk-confirm"]').click()
    await said(page, 'success', '已确认 3 条')
    await bar.waitFor({ state: 'detached' })
    const { json } = await api('GET', `/meetings/${meetingId}/tasks`)
    assert.deepEqual(
      json.items.map((t) => t.status),
      ['confirmed', 'confirmed', 'pending', 'confirmed'],
    )
  })

  it('exports the ticked tasks as CSV from the bar, read back by a CSV parser', async () => {
    for (const t of ['登录页的改版', '性能测试']) await card(page, t).locator('[data-testid="card-tick"]').click()
    const csv = await download(page, () => page.locator('[data-testid="bulk-csv"]').click())
    assert.equal(csv.name, '产品周会-任务.csv')
    assert.deepEqual([...csv.bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf])
    const tasks = (await api('GET', `/meetings/${meetingId}/tasks`)).json.items
    const evidence = (await api('GET', `/meetings/${meetingId}/evidence`)).json.items
    const points = [...MINUTES]
    const quote = (t) =>
      evidence
        .filter((e) => e.task_id === t.id)
        .map((e) => points.slice(e.start_offset, e.end_offset).join(''))
        .join(' | ')
    const ticked = tasks.filter((t) => t.title.startsWith('登录页的改版') || t.title.startsWith('性能测试'))
    assert.deepEqual(parseCsv(csv.bytes.toString('utf8'), { bom: true }), [
      ['任务名', '负责人', '截止日期', '优先级', '状态', '证据原文'],
      ...ticked.map((t) => [t.title, t.assignee_name ?? '', t.due_date ?? '', t.priority, t.status, quote(t)]),
    ])
    assert.match(quote(ticked[0]), /登录页的改版我来负责/)
    await said(page, 'success', '已导出 2 条')
  })

  it('exports iCalendar from the page head; ical.js and Python read the same events', async () => {
    const ics = await download(page, () => page.locator('[data-testid="head-ical"]').click())
    assert.equal(ics.name, '产品周会.ics')
    const text = ics.bytes.toString('utf8')
    assert.ok(text.endsWith('END:VCALENDAR\r\n'))
    const cal = new ICAL.Component(ICAL.parse(text))
    const events = cal.getAllSubcomponents('vevent').map((v) => {
      const e = new ICAL.Event(v)
      return [e.uid, e.summary, e.description, e.startDate.toString()]
    })
    const py = execFileSync(
      '/usr/bin/python3',
      [
        '-c',
        'import sys,json,icalendar\n' +
          'c=icalendar.Calendar.from_ical(sys.stdin.buffer.read())\n' +
          'print(json.dumps([[str(e["UID"]),str(e["SUMMARY"]),str(e["DESCRIPTION"]),e.decoded("DTSTART").isoformat()] for e in c.walk("VEVENT")],ensure_ascii=False))',
      ],
      { input: ics.bytes },
    )
    assert.deepEqual(JSON.parse(py.toString('utf8')), events)
    const tasks = (await api('GET', `/meetings/${meetingId}/tasks`)).json.items
    const ticked = tasks.filter((t) => t.title.startsWith('登录页的改版') || t.title.startsWith('性能测试'))
    assert.deepEqual(
      events,
      ticked.map((t) => [
        `task-${t.id}@tarnwick`,
        t.title,
        `${t.assignee_name}；优先级 ${t.priority}；状态 ${t.status}`,
        t.due_date,
      ]),
    )
    await page.locator('[data-testid="bulk-clear"]').click()
  })

  it('merges two tasks; the survivor keeps the evidence of both', async () => {
    const before = (await api('GET', `/meetings/${meetingId}/tasks`)).json.items
    const [a, b] = before.filter((t) => ['登录页的改版：提交设计稿', '整理会议纪要'].includes(t.title))
    await card(page, a.title).locator('[data-testid="card-tick"]').click()
    await card(page, b.title).locator('[data-testid="card-tick"]').click()
    await page.locator('[data-testid="bulk-merge"]').click()
    await said(page, 'success', '已合并所选待办')
    await page.locator('[data-testid="task-card"]').nth(3).waitFor({ state: 'detached' })
    const survivor = Math.min(a.id, b.id)
    const evidence = (await api('GET', `/tasks/${survivor}/evidence`)).json.items
    assert.equal(evidence.length, 2)
    const title = (await api('GET', `/meetings/${meetingId}/tasks`)).json.items.find((t) => t.id === survivor).title
    const c = await expand(page, title)
    assert.match(await c.locator('[data-testid="card-meta"]').textContent(), /原文 2 段/)
  })

  it('reaches the evidence from a card and marks it for a moment', async () => {
    const c = await expand(page, '性能测试：输出报告')
    await c.locator('[data-testid="card-evidence"]').click()
    const seg = page.locator('.seg-active')
    await seg.waitFor()
    assert.equal((await seg.locator('.hl-active').textContent()).trim(), '性能测试交给赵敏，月底前输出报告，不急')
    await seg.locator('.hl-active').waitFor({ state: 'detached', timeout: 3000 })
    assert.equal(await page.locator('.seg-active').count(), 1)
  })

  it('re-parses a range selected with the mouse and adopts the candidate', async () => {
    const before = await page.locator('[data-testid="task-card"]').count()
    const text = page.locator('[data-testid="segment"]').nth(3).locator('.seg-text')
    const box = await text.boundingBox()
    await page.mouse.move(box.x + 2, box.y + 8)
    await page.mouse.down()
    await page.mouse.move(box.x + box.width - 2, box.y + 8, { steps: 8 })
    await page.mouse.up()
    await page
      .locator('[data-testid="selection-bar"]')
      .filter({ hasText: /已选 \d+ 字/ })
      .waitFor()
    await page.locator('[data-testid="reparse-range"]').click()
    const panel = page.locator('[data-testid="candidates"]')
    await panel.locator('[data-testid="cand-row"]').first().waitFor()
    assert.match(await panel.textContent(), /候选待办 · 1 条/)
    assert.match(await panel.textContent(), /整理会议纪要/)
    await panel.locator('[data-testid="cand-adopt"]').click()
    await panel.locator('[data-testid="cand-empty"]').waitFor()
    await page.locator('[data-testid="task-card"]').nth(before).waitFor()
    assert.match(await panel.textContent(), /候选待办 · 0 条/)
  })

  it('re-parses a range selected with the keyboard', async () => {
    const segments = (await api('GET', `/meetings/${meetingId}/segments`)).json.items
    const text = page.locator('[data-testid="segment"]').nth(2).locator('.seg-text')
    const box = await text.boundingBox()
    // A short drag starts the selection at the segment's first character; Shift+End takes it to the line's end.
    await page.mouse.move(box.x + 1, box.y + 8)
    await page.mouse.down()
    await page.mouse.move(box.x + 30, box.y + 8, { steps: 4 })
    await page.mouse.up()
    await page
      .locator('[data-testid="selection-bar"]')
      .filter({ hasText: /已选 \d 字/ })
      .waitFor()
    await page.keyboard.press('Shift+End')
    const chars = [...MINUTES.split('\n')[2]].length
    await page
      .locator('[data-testid="selection-bar"]')
      .filter({ hasText: `已选 ${chars} 字` })
      .waitFor()
    const [request] = await Promise.all([
      page.waitForRequest((r) => r.url().endsWith(`/meetings/${meetingId}/reparse`)),
      page.locator('[data-testid="reparse-range"]').click(),
    ])
    const body = request.postDataJSON()
    assert.deepEqual([body.start_offset, body.end_offset], [segments[2].start_offset, segments[2].end_offset])
    const panel = page.locator('[data-testid="candidates"]')
    await panel.locator('[data-testid="cand-row"]').first().waitFor()
    await panel.locator('[data-testid="cand-clear"]').click()
    await panel.waitFor({ state: 'detached' })
  })

  it('previews the full re-parse, cancels, then confirms it', async () => {
    await page.locator('[data-testid="reparse-all"]').click()
    const box = page.locator('.el-message-box')
    await box.waitFor()
    assert.match(await box.textContent(), /重新提取全部/)
    const preview = (await api('POST', `/meetings/${meetingId}/reparse-all/preview`)).json
    assert.match(
      await box.textContent(),
      new RegExp(`将删除 ${preview.to_delete} 条自动待确认待办、保留 ${preview.to_keep_manual} 条已核对待办`),
    )
    await box.getByRole('button', { name: '取消' }).click()
    await box.waitFor({ state: 'hidden' })
    assert.equal((await api('POST', `/meetings/${meetingId}/reparse-all/preview`)).json.to_delete, preview.to_delete)

    await page.locator('[data-testid="reparse-all"]').click()
    await box.waitFor()
    await box.getByRole('button', { name: '继续' }).click()
    await expectMessage(page, 'success', /^新增 \d+ \/ 移除 \d+ \/ 共 \d+$/)
    await page.locator('[data-testid="task-card"]').first().waitFor()
  })

  it('reviews with the keyboard only; typing in a field fires nothing', async () => {
    await page.locator('.md-hint').click()
    await page.keyboard.press('?')
    await page.locator('[data-testid="keys-table"]').waitFor()
    await page.keyboard.press('Escape')
    await page.keyboard.press('j')
    const focused = page.locator('[data-testid="task-card"].focused')
    await focused.waitFor()
    const title = (await focused.locator('[data-testid="card-title"]').textContent()).trim()
    const c = card(page, title)
    await page.keyboard.press('e')
    const input = c.locator('input[data-testid="editor-title"]')
    await input.waitFor()
    await input.focus()
    await input.press('End')
    const calls = []
    const record = (r) => new URL(r.url()).pathname.startsWith('/api/') && calls.push(r.url())
    page.on('request', record)
    await page.keyboard.type('cruxo?')
    await page.waitForTimeout(300)
    page.off('request', record)
    assert.deepEqual(calls, [])
    assert.equal(await page.locator('[data-testid="keys-table"]:visible').count(), 0)
    await c.locator('[data-testid="editor-cancel"]').click()
    await page.locator('.md-hint').click()
    const statusOf = async () => (await c.locator('[data-testid="card-status"]').textContent()).trim()
    if ((await statusOf()) === '待确认') {
      await page.keyboard.press('c')
      await c.locator('[data-testid="card-status"]').filter({ hasText: '已确认' }).waitFor()
      await page.keyboard.press('u')
      await c.locator('[data-testid="card-status"]').filter({ hasText: '待确认' }).waitFor()
    }
    await page.keyboard.press('o')
    await page.locator('.hl-active').waitFor()
    await page.keyboard.press('x')
    await page.locator('[data-testid="bulk-bar"]').filter({ hasText: '已选 1 条' }).waitFor()
    await page.keyboard.press('r')
    await c.waitFor({ state: 'detached' })
    await page.locator('[data-testid="task-card"].focused').waitFor()
  })
})
