// The task list against the real service: the exact queries its filters send, and the row actions.
import assert from 'node:assert/strict'
import { after, before, describe, it } from 'node:test'
import { call, createAccount, createMeetingTask, createTask } from './support/api.mjs'
import { launchBrowser, expectMessage, newPage, openSignedIn } from './support/browser.mjs'

let browser
before(async () => {
  browser = await launchBrowser()
})
after(() => browser?.close())

const exact = (text) => new RegExp(`^\\s*${text}\\s*$`)

/** Every GET /api/tasks the page makes, as its query string. */
function recordTaskQueries(page) {
  const seen = []
  page.on('request', (r) => {
    const u = new URL(r.url())
    if (r.method() === 'GET' && u.pathname === '/api/tasks') seen.push(u.search)
  })
  return seen
}

const tasksAnswered = (page) =>
  page.waitForResponse((r) => new URL(r.url()).pathname === '/api/tasks' && r.request().method() === 'GET')

async function pick(page, filterIndex, labels) {
  await page.locator('.tl-filter').nth(filterIndex).click()
  for (const label of labels) {
    const answered = tasksAnswered(page)
    await page
      .locator('.el-select-dropdown__item:visible')
      .filter({ hasText: exact(label) })
      .click()
    await answered
  }
  await page.keyboard.press('Escape')
}

const rowTitles = (page) => page.locator('[data-testid="task-row"] .task-title').allTextContents()
const row = (page, title) => page.locator('[data-testid="task-row"]').filter({ hasText: title })

describe('task list', () => {
  it('sends exactly the chosen filters, statuses in the order chosen', async () => {
    const account = await createAccount()
    await createTask(account.token, { title: 'a b 周报' })
    const { context, page } = await newPage(browser)
    const queries = recordTaskQueries(page)
    const first = tasksAnswered(page)
    await openSignedIn(page, account.token)
    await first
    await page.locator('[data-testid="task-list"]').waitFor()
    assert.deepEqual(queries, [''])

    await pick(page, 1, ['待确认', '已完成'])
    assert.deepEqual(queries.slice(1), ['?status=pending', '?status=pending&status=done'])
    // Both choices are named in the 150 px box; no cut-off tag and no count.
    const summary = page.locator('.tl-filter').nth(1).locator('[data-testid="status-summary"]')
    assert.equal((await summary.textContent()).trim(), '待确认、已完成')
    assert.equal(await summary.evaluate((el) => el.scrollWidth <= el.clientWidth), true)

    let answered = tasksAnswered(page)
    await page.locator('.tl-search input').fill('a b')
    await answered
    assert.equal(queries.at(-1), '?status=pending&status=done&q=a+b')
    assert.deepEqual(await rowTitles(page), ['a b 周报'])

    await pick(page, 0, ['手动添加'])
    await pick(page, 2, ['高'])
    assert.equal(queries.at(-1), '?status=pending&status=done&priority=high&q=a+b&source=manual')
    await page.locator('.el-empty').getByText('没有匹配的待办').waitFor()

    answered = tasksAnswered(page)
    await page.locator('.tl-search input').fill('   ')
    await answered
    assert.equal(queries.at(-1), '?status=pending&status=done&priority=high&source=manual')
    await context.close()
  })

  it('typing a word letter by letter sends one search', async () => {
    const account = await createAccount()
    const { context, page } = await newPage(browser)
    const queries = recordTaskQueries(page)
    await openSignedIn(page, account.token)
    await page.locator('.el-empty').getByText('还没有待办，点右上角新建一条').waitFor()
    const before = queries.length
    const answered = tasksAnswered(page)
    await page.locator('.tl-search input').pressSequentially('report', { delay: 20 })
    await answered
    await page.waitForTimeout(500)
    assert.deepEqual(queries.slice(before), ['?q=report'])
    await context.close()
  })

  it('creates, confirms, completes and deletes a task', async () => {
    const account = await createAccount()
    const { context, page } = await newPage(browser)
    await openSignedIn(page, account.token)
    await page.locator('.el-empty').getByText('还没有待办，点右上角新建一条').waitFor()

    await page.getByRole('button', { name: '新建待办' }).click()
    const dialog = page.locator('.new-task-dialog')
    await dialog.getByText('新建待办').waitFor()
    await dialog.getByRole('button', { name: '确定' }).click()
    await expectMessage(page, 'warning', '请填写标题')
    await dialog.getByPlaceholder('要做什么').fill('  订会议室 ')
    await dialog.getByPlaceholder('选填').nth(1).fill('小王')
    await dialog.getByRole('button', { name: '确定' }).click()
    await expectMessage(page, 'success', '已创建')
    const r = row(page, '订会议室')
    await r.waitFor()
    assert.deepEqual(
      (await r.locator('.task-meta span').allTextContents()).map((t) => t.trim()),
      ['手动添加', '· 截止 未设置', '· 负责人 小王'],
    )
    assert.equal(await r.getByTestId('task-priority').textContent(), '中')

    await r.getByRole('button', { name: '确认' }).click()
    await r.getByTestId('task-status').getByText('已确认').waitFor()
    assert.deepEqual(await r.locator('button').allTextContents(), ['完成', '删除'])

    await r.getByRole('button', { name: '完成' }).click()
    await r.getByTestId('task-status').getByText('已完成').waitFor()
    assert.deepEqual(await r.locator('button').allTextContents(), ['删除'])

    await r.getByRole('button', { name: '删除' }).click()
    const box = page.locator('.el-message-box')
    await box.getByText('删除待办「订会议室」？').waitFor()
    await box.getByRole('button', { name: '取消' }).click()
    await box.waitFor({ state: 'hidden' })
    assert.equal(await r.count(), 1)
    await r.getByRole('button', { name: '删除' }).click()
    await box.getByRole('button', { name: '确定' }).click()
    await expectMessage(page, 'success', '已删除')
    await page.locator('.el-empty').getByText('还没有待办，点右上角新建一条').waitFor()
    await context.close()
  })

  it('shows where a meeting task came from', async () => {
    const account = await createAccount()
    const meeting = await createMeetingTask(account.token, { meetingTitle: '产品周会', taskTitle: '整理需求清单' })
    const { context, page } = await newPage(browser)
    await openSignedIn(page, account.token)
    const r = row(page, '整理需求清单')
    await r.waitFor()
    assert.equal((await r.locator('.task-meta span').first().textContent()).trim(), '来自会议 · 产品周会')
    assert.equal(await r.locator('.task-meeting').getAttribute('href'), `/meeting/${meeting.id}`)
    const taskId = (await call('GET', '/tasks', { token: account.token })).json.items[0].id
    await r.locator('.task-meta').click()
    await page.waitForURL((u) => u.pathname === `/meeting/${meeting.id}` && u.search === `?task=${taskId}`)
    // the detail page opens that task: its card stands focused for the review keys, in view
    const card = page.locator(`[data-task-id="${taskId}"]`)
    await page.waitForFunction(
      (id) => document.querySelector(`[data-task-id="${id}"]`)?.classList.contains('focused'),
      taskId,
    )
    assert.ok(await card.isVisible())
    await context.close()
  })

  it('lines up the chips of every row, whatever buttons it has', async () => {
    const account = await createAccount()
    await createTask(account.token, { title: '已完成的一条' })
    await createTask(account.token, { title: '待确认的一条' })
    const done = (await call('GET', '/tasks', { token: account.token })).json.items.find(
      (t) => t.title === '已完成的一条',
    )
    await call('PATCH', `/tasks/${done.id}`, { token: account.token, body: { status: 'done' } })
    const { context, page } = await newPage(browser)
    await openSignedIn(page, account.token)
    await row(page, '已完成的一条').waitFor()
    const edges = async (title) => {
      const chips = row(page, title).locator('.chip')
      const first = await chips.first().boundingBox()
      const rowBox = await row(page, title).boundingBox()
      return {
        left: Math.round(first.x),
        gap: Math.round(rowBox.x + rowBox.width - (await chips.last().boundingBox()).x),
      }
    }
    const [pending, finished] = [await edges('待确认的一条'), await edges('已完成的一条')]
    assert.equal(finished.left, pending.left)
    assert.equal(finished.gap, pending.gap)
    await context.close()
  })

  it('focuses the new task title and creates with Enter', async () => {
    const account = await createAccount()
    const { context, page } = await newPage(browser)
    await openSignedIn(page, account.token)
    await page.locator('.el-empty').waitFor()
    await page.getByRole('button', { name: '新建待办' }).click()
    const title = page.locator('.new-task-dialog').getByPlaceholder('要做什么')
    await page.waitForFunction(() => document.activeElement?.getAttribute('placeholder') === '要做什么')
    // Enter on an empty title does nothing; with a title it creates.
    await page.keyboard.press('Enter')
    assert.equal(await title.isVisible(), true)
    await page.keyboard.type('回车就建好')
    await page.keyboard.press('Enter')
    await expectMessage(page, 'success', '已创建')
    await row(page, '回车就建好').waitFor()
    await page.locator('.new-task-dialog').waitFor({ state: 'hidden' })
    await context.close()
  })
})
