// A meeting's change history after edits and an undo, and the statistics after a few meetings, in Chromium
// against the real service.
import assert from 'node:assert/strict'
import { createHash } from 'node:crypto'
import { after, before, describe, it } from 'node:test'
import { call, createAccount } from './support/api.mjs'
import { launchBrowser, newPage, openSignedIn } from './support/browser.mjs'
import { CHINESE_MINUTES } from './support/meetings.mjs'

let browser
before(async () => {
  browser = await launchBrowser()
})
after(() => browser?.close())

async function ok(method, path, token, body) {
  const res = await call(method, path, { token, body })
  assert.ok(res.status >= 200 && res.status < 300, `${method} ${path}: ${res.status} ${JSON.stringify(res.json)}`)
  return res.json
}

async function parsedMeeting(token, title, text = CHINESE_MINUTES) {
  const meeting = await ok('POST', '/meetings', token, {
    title,
    meeting_date: '2026-12-18',
    source_kind: 'text',
    raw_sha256: createHash('sha256').update(text, 'utf8').digest('hex'),
    raw_chars: [...text].length,
    segment_count: 1,
  })
  await ok('POST', `/meetings/${meeting.id}/parse`, token, { text, base_date: '2026-12-18' })
  const tasks = (await ok('GET', `/meetings/${meeting.id}/tasks?limit=200`, token)).items
  return { meeting, tasks }
}

/** How many pixels of a chart's canvas are drawn. */
const drawnPixels = (page, testid) =>
  page.locator(`[data-testid="${testid}"] canvas`).evaluate((canvas) => {
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height)
    let n = 0
    for (let i = 3; i < data.length; i += 4) if (data[i] !== 0) n++
    return n
  })

describe('history', () => {
  it('lists the edits of a meeting with the undone one marked', async () => {
    const account = await createAccount()
    const { meeting, tasks } = await parsedMeeting(account.token, '历史周会')
    assert.ok(tasks.length >= 2)
    await ok('PATCH', `/tasks/${tasks[0].id}`, account.token, { title: '改过的标题' })
    await ok('POST', `/tasks/${tasks[1].id}/confirm`, account.token)
    await ok('PATCH', `/tasks/${tasks[1].id}`, account.token, { assignee_name: '赵敏' })
    await ok('POST', `/tasks/${tasks[1].id}/undo`, account.token)
    const log = await ok('GET', `/meetings/${meeting.id}/history?offset=0&limit=20`, account.token)

    const { context, page } = await newPage(browser)
    await openSignedIn(page, account.token, `/meeting/${meeting.id}`)
    await page.getByRole('button', { name: '历史' }).click()
    await page.waitForURL(`**/meetings/${meeting.id}/history`)
    const items = page.locator('.hv-item')
    await items.first().waitFor()
    assert.equal(await items.count(), log.items.length)
    const texts = await items.allTextContents()
    log.items.forEach((e, i) => assert.ok(texts[i].includes(e.task_title), `${texts[i]} has ${e.task_title}`))
    const reverted = log.items.findIndex((e) => e.reverted)
    assert.ok(reverted >= 0, 'the service marks the undone change')
    assert.match(await items.nth(reverted).getAttribute('class'), /hv-reverted/)
    assert.ok(texts[reverted].includes('已撤销'))
    assert.ok(texts.some((t) => t.includes('改过的标题')))
    assert.equal(await page.locator('.el-pagination').count(), 1)

    await page.getByRole('button', { name: '返回会议' }).click()
    await page.waitForURL(`**/meeting/${meeting.id}`)
    await context.close()
  })

  it('shows the refusal for a meeting of another account', async () => {
    const owner = await createAccount()
    const other = await createAccount()
    const { meeting } = await parsedMeeting(owner.token, '别人的会议')
    const { context, page } = await newPage(browser)
    await openSignedIn(page, other.token, `/meetings/${meeting.id}/history`)
    await page.getByText('加载失败').waitFor()
    assert.equal(await page.getByRole('button', { name: '重试' }).count(), 1)
    await context.close()
  })
})

describe('stats', () => {
  it('shows the service’s numbers on the cards and draws the three charts', async () => {
    const account = await createAccount()
    await parsedMeeting(account.token, '周会一')
    await parsedMeeting(account.token, '周会二', '[00:00:10] 李娜：王强下周三前完成接口文档，这个很重要。')
    await ok('POST', '/tasks', account.token, {
      title: '手动的一条',
      description: null,
      assignee_name: '小王',
      due_date: '2026-12-30',
      due_granularity: 'day',
      priority: 'high',
    })
    const stats = await ok('GET', '/stats', account.token)

    const { context, page } = await newPage(browser)
    await openSignedIn(page, account.token, '/stats')
    await page.locator('[data-testid="stats-card"]').first().waitFor()
    const cards = await page.locator('[data-testid="stats-card"]').allTextContents()
    assert.deepEqual(
      cards.map((c) => c.replace(/\s+/g, '')),
      [
        `${stats.task_total}待办总数`,
        `${stats.task_pending}待确认`,
        `${stats.meeting_total}会议总数`,
        `${stats.task_manual_total}手动待办`,
      ],
    )
    assert.equal(stats.meeting_total, 2)
    assert.equal(stats.task_manual_total, 1)
    for (const id of ['chart-assignee', 'chart-priority', 'chart-due']) {
      await page.locator(`[data-testid="${id}"] canvas`).waitFor()
      await page.waitForFunction((t) => {
        const c = document.querySelector(`[data-testid="${t}"] canvas`)
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data
        for (let i = 3; i < d.length; i += 4) if (d[i] !== 0) return true
        return false
      }, id)
      assert.ok((await drawnPixels(page, id)) > 500, `${id} is drawn`)
    }
    // the charts follow the window
    await page.setViewportSize({ width: 700, height: 820 })
    await page.waitForFunction(() => {
      const c = document.querySelector('[data-testid="chart-assignee"] canvas')
      return Math.abs(c.getBoundingClientRect().width - c.parentElement.parentElement.clientWidth) < 2
    })
    await context.close()
  })

  it('shows zeros and three empty panels for a new account', async () => {
    const account = await createAccount()
    const { context, page } = await newPage(browser)
    await openSignedIn(page, account.token, '/stats')
    await page.locator('[data-testid="stats-card"]').first().waitFor()
    const cards = await page.locator('[data-testid="stats-card"] .sv-num').allTextContents()
    assert.deepEqual(cards, ['0', '0', '0', '0'])
    assert.equal(await page.getByText('暂无数据').count(), 3)
    assert.equal(await page.locator('canvas').count(), 0)
    await context.close()
  })
})
