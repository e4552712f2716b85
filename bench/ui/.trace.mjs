import { createRequire } from 'node:module'
import { join } from 'node:path'
import { repoRoot, startService } from '../../frontend/e2e/support/service.mjs'
const { chromium } = createRequire(join(repoRoot, 'frontend/package.json'))('playwright-core')
async function api(base, method, path, body, token) {
  const headers = { 'Content-Type': 'application/json' }
  if (token) headers.Authorization = `Bearer ${token}`
  const res = await fetch(`${base}/api${path}`, { method, headers, body: body && JSON.stringify(body) })
  const text = await res.text(); return text ? JSON.parse(text) : null
}
const service = await startService()
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--disable-gpu'] })
try {
  const base = service.baseUrl
  const email = `p-${Date.now()}@x.example.com`
  const { dev_code } = await api(base, 'POST', '/auth/email-code', { email, purpose: 'register' })
  const { token } = await api(base, 'POST', '/auth/register', { email, code: dev_code, password: 'bench1234', nickname: null })
  for (let i = 0; i < 500; i += 25) await Promise.all(Array.from({ length: 25 }, (_, j) => api(base, 'POST', '/tasks', { title: `基准待办 ${i + j}：整理会议纪要`, description: null, assignee_name: j % 3 ? `同事${j % 7}` : null, due_date: j % 2 ? '2026-02-03' : null, due_granularity: 'day', priority: ['high','medium','low'][j%3] }, token)))
  const ctx = await browser.newContext({ baseURL: base, viewport: { width: 1280, height: 820 }, serviceWorkers: 'block' })
  await ctx.addInitScript((t) => localStorage.setItem('quelo.auth.token', t), token)
  const page = await ctx.newPage()
  await browser.startTracing(page, { categories: ['devtools.timeline', 'v8.execute', 'blink'] })
  await page.goto('/', { waitUntil: 'commit' })
  await page.waitForFunction(() => document.querySelectorAll('[data-testid="task-row"]').length >= 500, null, { polling: 'raf', timeout: 30000 })
  const now = await page.evaluate(() => performance.now())
  await page.waitForTimeout(300)
  const buf = await browser.stopTracing()
  const events = JSON.parse(buf.toString()).traceEvents
  const sums = {}
  for (const e of events) if (e.ph === 'X' && e.dur) sums[e.name] = (sums[e.name] || 0) + e.dur
  console.log('now', Math.round(now))
  const t0 = events.find((e) => e.name === 'navigationStart' || e.name === 'NavigationStartToFirstPaint' || e.name === 'TracingStartedInBrowser')?.ts ?? Math.min(...events.filter(e => e.ts).map(e => e.ts))
  for (const e of events.filter((e) => e.ph === 'X' && e.dur > 8000 && ['Layout', 'UpdateLayoutTree', 'XHRLoad', 'RunMicrotasks', 'v8.evaluateModule', 'FunctionCall', 'Paint', 'EventDispatch', 'TimerFire', 'FireAnimationFrame'].includes(e.name)).sort((a, b) => a.ts - b.ts))
    console.log(`${((e.ts - t0) / 1000).toFixed(0)}ms +${(e.dur / 1000).toFixed(1)} ${e.name} ${e.args?.data?.url?.replace(/.*\//, '') ?? ''} ${e.args?.data?.functionName ?? ''}`)
  console.log(Object.entries(sums).sort((a, b) => b[1] - a[1]).slice(0, 22).map(([k, v]) => `${(v / 1000).toFixed(1)}ms ${k}`).join('\n'))
} finally { await browser.close(); await service.stop() }
