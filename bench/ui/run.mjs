// UI benchmark: gzip size of what the sign-in page and the task list load first, and the time from
// navigation to the task list showing 500 tasks, in Debian's Chromium against a real service.
import { execFileSync } from 'node:child_process'
import { existsSync } from 'node:fs'
import { createRequire } from 'node:module'
import { join } from 'node:path'
import { gzipSync } from 'node:zlib'
import { repoRoot, startService } from '../../frontend/e2e/support/service.mjs'
import { MEETING_GOALS, hashFigures, longMeetingFigures, meetingListFigures } from './meetings.mjs'
import { PAGE_GOALS, archiveHeapFigures, chartCodeFigures, statsAccount, statsFigures } from './pages.mjs'
import { REVIEW_GOALS, reviewFigures } from './review.mjs'

const { chromium } = createRequire(join(repoRoot, 'frontend/package.json'))('playwright-core')

const GOALS = { signinKB: 250, tasklistKB: 400, showMs: 500 }
const TASKS = 500
const RUNS = Number(process.env.BENCH_UI_RUNS ?? 7)
// BENCH_UI_ONLY=tasks,long,list,stats,review (also hash, charts, archive) runs only those parts.
const ONLY = process.env.BENCH_UI_ONLY?.split(',').filter(Boolean) ?? []
const runs = (part) => ONLY.length === 0 || ONLY.includes(part)

const chromiumPath = () =>
  process.env.CHROMIUM_PATH ??
  (existsSync('/usr/bin/chromium')
    ? '/usr/bin/chromium'
    : execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim())

async function api(base, method, path, body, token) {
  const headers = { 'Content-Type': 'application/json' }
  if (token) headers.Authorization = `Bearer ${token}`
  const res = await fetch(`${base}/api${path}`, {
    method,
    headers,
    body: body && JSON.stringify(body),
  })
  if (!res.ok) throw new Error(`${method} ${path}: ${res.status} ${await res.text()}`)
  const text = await res.text()
  return text ? JSON.parse(text) : null
}

async function accountWithTasks(base, count) {
  const email = `bench-${Date.now().toString(36)}@bench.example.com`
  const { dev_code } = await api(base, 'POST', '/auth/email-code', {
    email,
    purpose: 'register',
  })
  const { token } = await api(base, 'POST', '/auth/register', {
    email,
    code: dev_code,
    password: 'bench1234',
    nickname: null,
  })
  const priorities = ['high', 'medium', 'low']
  for (let i = 0; i < count; i += 25) {
    await Promise.all(
      Array.from({ length: Math.min(25, count - i) }, (_, j) =>
        api(
          base,
          'POST',
          '/tasks',
          {
            title: `基准待办 ${i + j + 1}：整理会议纪要并同步给相关同事`,
            description: null,
            assignee_name: (i + j) % 3 ? `同事${(i + j) % 7}` : null,
            due_date: (i + j) % 2 ? `2026-02-${String(((i + j) % 28) + 1).padStart(2, '0')}` : null,
            due_granularity: 'day',
            priority: priorities[(i + j) % 3],
          },
          token,
        ),
      ),
    )
  }
  return {
    token,
    userId: (await api(base, 'GET', '/auth/me', null, token)).id,
  }
}

async function newContext(browser, base, token) {
  // No worker: its install fetches every asset, which would blur what the page itself loads.
  const context = await browser.newContext({
    baseURL: base,
    viewport: { width: 1280, height: 820 },
    serviceWorkers: 'block',
  })
  if (token) await context.addInitScript((t) => localStorage.setItem('quelo.auth.token', t), token)
  return context
}

/** Loads a path in a fresh context and adds up the gzip size of every UI file the page fetched. */
async function firstLoad(browser, base, path, token, ready) {
  const context = await newContext(browser, base, token)
  const page = await context.newPage()
  const files = []
  page.on('response', async (res) => {
    const u = new URL(res.url())
    if (u.origin !== base || u.pathname.startsWith('/api/')) return
    files.push(
      res.body().then(
        (b) => ({
          path: u.pathname,
          raw: b.length,
          gzip: gzipSync(b, { level: 9 }).length,
        }),
        () => ({ path: u.pathname, raw: 0, gzip: 0 }),
      ),
    )
  })
  await page.goto(path)
  await ready(page)
  await page.waitForLoadState('networkidle')
  const list = await Promise.all(files)
  await context.close()
  return {
    files: list.length,
    raw: list.reduce((s, f) => s + f.raw, 0),
    gzip: list.reduce((s, f) => s + f.gzip, 0),
    list,
  }
}

async function timeToRows(context, count) {
  const page = await context.newPage()
  await page.goto('/', { waitUntil: 'commit' })
  const handle = await page.waitForFunction(
    (n) => (document.querySelectorAll('[data-testid="task-row"]').length >= n ? performance.now() : false),
    count,
    { polling: 'raf', timeout: 30000 },
  )
  const ms = await handle.jsonValue()
  await page.close()
  return ms
}

/**
 * The list page as it stands once drawn, scripts removed: the same rows, styles and fonts as static HTML, the
 * browser's own floor for showing them.
 */
async function staticTaskList(context) {
  const page = await context.newPage()
  await page.goto('/')
  await page
    .locator('[data-testid="task-row"]')
    .nth(TASKS - 1)
    .waitFor({ timeout: 30000 })
  const html = await page.evaluate(() => {
    const doc = document.documentElement.cloneNode(true)
    for (const s of doc.querySelectorAll('script, link[rel="modulepreload"], link[rel="manifest"]')) s.remove()
    return '<!doctype html>' + doc.outerHTML
  })
  await page.close()
  return html
}

async function timeToStaticRows(browser, base, html, count) {
  const context = await newContext(browser, base, null)
  await context.route('**/bench-static.html', (route) =>
    route.fulfill({ contentType: 'text/html; charset=utf-8', body: html }),
  )
  const page = await context.newPage()
  await page.goto('/bench-static.html', { waitUntil: 'commit' })
  const handle = await page.waitForFunction(
    (n) => (document.querySelectorAll('[data-testid="task-row"]').length >= n ? performance.now() : false),
    count,
    { polling: 'raf', timeout: 30000 },
  )
  const ms = await handle.jsonValue()
  await context.close()
  return ms
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]
const kb = (n) => (n / 1024).toFixed(1)

const service = await startService()
let browser
try {
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  })
  const base = service.baseUrl
  const line = (name, value, goal, unit) =>
    console.log(
      `${name.padEnd(44)} ${value.padStart(8)} ${unit}   goal < ${goal} ${unit}   ratio ${(Number(value) / goal).toFixed(2)}`,
    )
  let signin, tasklist, cold, warm, staticCold, long, list, stats
  if (runs('tasks')) {
    const { token } = await accountWithTasks(base, TASKS)

    signin = await firstLoad(browser, base, '/login', null, (p) => p.locator('#auth-email').waitFor())
    tasklist = await firstLoad(browser, base, '/', token, (p) =>
      p
        .locator('[data-testid="task-row"]')
        .nth(TASKS - 1)
        .waitFor({ timeout: 30000 }),
    )

    const staticCtx = await newContext(browser, base, token)
    const html = await staticTaskList(staticCtx)
    await staticCtx.close()
    // Turns taken in the same loop, so a change in the machine's load falls on both alike.
    cold = []
    staticCold = []
    for (let i = 0; i < RUNS; i++) {
      const ctx = await newContext(browser, base, token)
      cold.push(await timeToRows(ctx, TASKS))
      await ctx.close()
      staticCold.push(await timeToStaticRows(browser, base, html, TASKS))
    }
    const warmCtx = await newContext(browser, base, token)
    await timeToRows(warmCtx, TASKS)
    warm = []
    for (let i = 0; i < RUNS; i++) warm.push(await timeToRows(warmCtx, TASKS))
    await warmCtx.close()

    console.log(`ui: ${signin.files} files for /login, ${tasklist.files} files for / (gzip -9 of each file as served)`)
    line('sign-in page, first load (gzip)', kb(signin.gzip), GOALS.signinKB, 'KB')
    line('task list, first load (gzip)', kb(tasklist.gzip), GOALS.tasklistKB, 'KB')
    line(`navigation to ${TASKS} tasks shown, cold cache (median)`, median(cold).toFixed(0), GOALS.showMs, 'ms')
    line(`navigation to ${TASKS} tasks shown, warm cache (median)`, median(warm).toFixed(0), GOALS.showMs, 'ms')

    line(`the same ${TASKS} rows as static HTML, cold (median)`, median(staticCold).toFixed(0), GOALS.showMs, 'ms')
    console.log(
      `${`task list / static HTML, cold (median of ratios)`.padEnd(44)} ${median(cold.map((c, i) => c / staticCold[i]))
        .toFixed(2)
        .padStart(8)} x     goal < 1.5 x`,
    )
  }

  if (runs('hash')) {
    const hash = await hashFigures(browser, base)
    console.log(
      `hash: page ${hash.pageMBps.toFixed(0)} MB/s, sha256sum ${hash.nativeMBps.toFixed(0)} MB/s on the same 256 MiB file`,
    )
    console.log(
      `${'hashing 256 MiB, page speed / sha256sum speed'.padEnd(44)} ${hash.ratio.toFixed(2).padStart(8)} x     goal > ${MEETING_GOALS.hashRatio} x`,
    )
    line('hashing 256 MiB, JS heap growth', hash.heapGrowthMiB.toFixed(1), MEETING_GOALS.hashHeapMiB, 'MiB')
  }
  const meetingsAccount = runs('long') || runs('list') ? await accountWithTasks(base, 0) : null
  if (runs('long')) {
    long = await longMeetingFigures(browser, base, newContext, meetingsAccount.token)
    console.log(
      `long meeting: ${long.chars} characters, ${long.lineCount} lines, ${long.segments} segments and ${long.tasks} task cards shown`,
    )
    line('long meeting, create + parse + detail shown', long.createMs.toFixed(0), MEETING_GOALS.createShowMs, 'ms')
    line('long meeting, until every segment is drawn', long.allMs.toFixed(0), MEETING_GOALS.createShowMs, 'ms')
    line(
      `segment list scrolling, frame p95 of ${long.frames}`,
      long.frameP95.toFixed(1),
      MEETING_GOALS.scrollFrameMs,
      'ms',
    )
    line('segment list scrolling, frame max', long.frameMax.toFixed(1), MEETING_GOALS.scrollFrameMs, 'ms')
  }
  if (runs('list')) {
    list = await meetingListFigures(browser, base, newContext, api, meetingsAccount.token, meetingsAccount.userId, RUNS)
    line(
      `${list.meetings} meetings, list of ${list.shown} with marks (median)`,
      median(list.times).toFixed(0),
      MEETING_GOALS.listMs,
      'ms',
    )
  }
  const statsToken =
    runs('stats') || runs('charts') ? await statsAccount(base, api, () => accountWithTasks(base, 0)) : null
  if (runs('stats')) {
    stats = await statsFigures(browser, base, newContext, statsToken, RUNS)
    line(
      `stats, ${stats.tasks} tasks in ${stats.meetings} meetings, cold cache (median)`,
      median(stats.cold).toFixed(0),
      PAGE_GOALS.statsMs,
      'ms',
    )
    line(
      `stats, ${stats.tasks} tasks in ${stats.meetings} meetings, warm cache (median)`,
      median(stats.warm).toFixed(0),
      PAGE_GOALS.statsMs,
      'ms',
    )
  }
  if (runs('charts')) {
    const charts = await chartCodeFigures(browser, base, firstLoad, statsToken)
    console.log(
      `stats page: ${charts.statsFile} ${kb(charts.statsGzip)} KB gzip, first load ${kb(charts.statsPageGzip)} KB gzip`,
    )
    for (const l of charts.loads) {
      console.log(
        `  ${l.path.padEnd(16)} first load ${kb(l.gzip).padStart(7)} KB gzip in ${l.files} files, chart files: ${l.charts}`,
      )
    }
    if (charts.loads.some((l) => l.charts > 0)) throw new Error('chart code loaded outside the stats page')
  }
  if (runs('archive')) {
    const archive = await archiveHeapFigures(browser, base, newContext, (await accountWithTasks(base, 0)).token)
    console.log(
      `archive: ${archive.mib} MiB recording exported in ${archive.exportMs} ms, imported back in ${archive.importMs} ms`,
    )
    line(
      `export + re-import of ${archive.mib} MiB, JS heap growth`,
      archive.heapGrowthMiB.toFixed(1),
      PAGE_GOALS.exportHeapMiB,
      'MiB',
    )
  }
  if (runs('review')) {
    const review = await reviewFigures(browser, base, newContext, (await accountWithTasks(base, 0)).token)
    console.log(
      `review: ${review.segments} segments and ${review.cards} task cards shown (the store loads at most 200)`,
    )
    line('review, editor open after the click', review.editor.sinceClick.toFixed(1), REVIEW_GOALS.editorMs, 'ms')
    line(
      'review, confirm shown after the answer',
      review.confirm.sinceAnswer.toFixed(1),
      REVIEW_GOALS.afterAnswerMs,
      'ms',
    )
    line('review, undo shown after the answer', review.undo.sinceAnswer.toFixed(1), REVIEW_GOALS.afterAnswerMs, 'ms')
    line('review, bulk confirm of 100 tasks', review.bulk.sinceClick.toFixed(0), REVIEW_GOALS.bulkMs, 'ms')
    line(
      'review, evidence marked after the answer',
      review.evidence.sinceAnswer.toFixed(1),
      REVIEW_GOALS.evidenceMs,
      'ms',
    )
  }
  if (process.env.BENCH_UI_VERBOSE) {
    const ms = (xs) => xs.map((x) => x.toFixed(0)).join(', ')
    if (stats)
      console.log(
        `  stats runs: cold ${ms(stats.cold)} ms (the service answered in ${ms(stats.api)} ms); warm ${ms(stats.warm)} ms`,
      )
    if (long) console.log(`  scroll frames: median ${long.frameMedian.toFixed(1)} ms`)
    if (list) console.log(`  list runs: ${ms(list.times)} ms`)
    if (tasklist) {
      for (const f of [...signin.list, ...tasklist.list])
        console.log(`  ${f.path} ${kb(f.raw)} KB raw, ${kb(f.gzip)} KB gzip`)
      console.log(`  cold runs: ${ms(cold)} ms; static: ${ms(staticCold)} ms; warm runs: ${ms(warm)} ms`)
    }
  }
} finally {
  await browser?.close()
  await service.stop()
}
