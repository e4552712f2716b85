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
const dists = process.env.PROBE_DISTS.split(',')
const services = []
for (const d of dists) { process.env.TESSALY_DIST_DIR = d; services.push(await startService()) }
const service = services[0]
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--disable-gpu'] })
try {
  const results = dists.map(() => [])
  for (const [si, svc] of services.entries()) {
  const base = svc.baseUrl
  const email = `p-${Date.now()}@x.example.com`
  const { dev_code } = await api(base, 'POST', '/auth/email-code', { email, purpose: 'register' })
  const { token } = await api(base, 'POST', '/auth/register', { email, code: dev_code, password: 'bench1234', nickname: null })
  for (let i = 0; i < 500; i += 25) await Promise.all(Array.from({ length: 25 }, (_, j) => api(base, 'POST', '/tasks', { title: `基准待办 ${i + j}：整理会议纪要`, description: null, assignee_name: j % 3 ? `同事${j % 7}` : null, due_date: j % 2 ? '2026-02-03' : null, due_granularity: 'day', priority: ['high','medium','low'][j%3] }, token)))
  svc.token = token }
  for (let run = 0; run < Number(process.env.PROBE_RUNS ?? 6); run++) for (const [si, svc] of services.entries()) {
    const base = svc.baseUrl, token = svc.token
    const ctx = await browser.newContext({ baseURL: base, viewport: { width: 1280, height: 820 }, serviceWorkers: 'block' })
    await ctx.addInitScript((t) => localStorage.setItem('quelo.auth.token', t), token)
    const page = await ctx.newPage()
    const cdp = await ctx.newCDPSession(page)
    await cdp.send('Profiler.enable'); await cdp.send('Profiler.setSamplingInterval', { interval: 200 }); await cdp.send('Profiler.start')
    await page.goto('/', { waitUntil: 'commit' })
    await page.waitForFunction(() => document.querySelectorAll('[data-testid="task-row"]').length >= 500, null, { polling: 'raf', timeout: 30000 })
    const t = await page.evaluate(() => {
      const now = performance.now()
      const r = performance.getEntriesByType('resource').map((e) => [e.name.replace(location.origin, ''), Math.round(e.startTime), Math.round(e.responseEnd)])
      const nav = performance.getEntriesByType('navigation')[0]
      return { now: Math.round(now), navEnd: Math.round(nav.responseEnd), dcl: Math.round(nav.domContentLoadedEventEnd), r }
    })
    const { profile } = await cdp.send('Profiler.stop')
    const self = {}; const byId = new Map(profile.nodes.map(n => [n.id, n]))
    const dt = {}; for (let i = 0; i < profile.samples.length; i++) dt[profile.samples[i]] = (dt[profile.samples[i]] || 0) + (profile.timeDeltas[i] || 0)
    for (const [id, us] of Object.entries(dt)) { const n = byId.get(Number(id)); const k = n.callFrame.functionName + ' ' + n.callFrame.url.replace(/.*\//, '') + ':' + n.callFrame.lineNumber; self[k] = (self[k] || 0) + us }
    const top = Object.entries(self).sort((a, b) => b[1] - a[1]).slice(0, 25).map(([k, v]) => `${(v / 1000).toFixed(1)}ms ${k}`)
    const tasks = t.r.find(x => x[0] === '/api/tasks')
    results[si].push([t.now, t.dcl, t.now - tasks[2]])
    if (process.env.PROBE_TOP && run === 3) console.log(top.join('\n'))
    await ctx.close()
  }
  for (const [si, r] of results.entries()) {
    const med = (k) => [...r.map(x => x[k])].sort((a, b) => a - b)[Math.floor(r.length / 2)]
    console.log(`${dists[si]}: total med ${med(0)} dcl med ${med(1)} render-after-tasks med ${med(2)} min ${Math.min(...r.map(x => x[2]))}  all ${r.map(x => x[2]).join(',')}`)
  }
} finally { await browser.close(); for (const s of services) await s.stop() }
