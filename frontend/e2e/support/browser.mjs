// Debian's Chromium through playwright-core; never a downloaded browser.
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import { existsSync } from 'node:fs'
import { chromium } from 'playwright-core'

export const baseUrl = process.env.TESSALY_E2E_BASE_URL ?? ''
if (!baseUrl) throw new Error('TESSALY_E2E_BASE_URL is not set; run the suite through e2e/run.mjs')

function chromiumPath() {
  if (process.env.CHROMIUM_PATH) return process.env.CHROMIUM_PATH
  if (existsSync('/usr/bin/chromium')) return '/usr/bin/chromium'
  try {
    return execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim()
  } catch {
    throw new Error('chromium not found: install Debian\'s "chromium" package or set CHROMIUM_PATH')
  }
}

export function launchBrowser({ args = [] } = {}) {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      ...args,
    ],
  })
}

export async function newPage(browser, { width = 1280, height = 820, base = baseUrl } = {}) {
  const context = await browser.newContext({ baseURL: base, viewport: { width, height }, locale: 'zh-CN' })
  const page = await context.newPage()
  return { context, page }
}

/** Opens the task list signed in with a token made through the API. */
export async function openSignedIn(page, token, path = '/') {
  await page.goto('/login')
  await page.evaluate((t) => localStorage.setItem('quelo.auth.token', t), token)
  await page.goto(path)
}

export const pathOf = (page) => {
  const u = new URL(page.url())
  return u.pathname + u.search
}

const escapeRegExp = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')

/**
 * Waits for a short-lived message of a kind (info, success, warning, error) that reads `expected`, a whole text or
 * a pattern, and returns its text. An older message of the same kind stays visible for seconds, so "the newest box
 * once one exists" can be the previous step's message: only the expected text proves the step answered.
 */
export async function expectMessage(page, kind, expected) {
  const boxes = page.locator(`.el-message--${kind} .el-message__content`)
  const pattern = typeof expected === 'string' ? new RegExp(`^\\s*${escapeRegExp(expected)}\\s*$`) : expected
  const match = boxes.filter({ hasText: pattern }).first()
  try {
    await match.waitFor()
  } catch {
    const seen = (await boxes.allTextContents()).map((t) => t.trim())
    assert.fail(`no ${kind} message matching ${pattern}; visible: ${JSON.stringify(seen)}`)
  }
  return (await match.textContent()).trim()
}

/** A page that believes it runs in the desktop shell: the marker the host puts into every page it serves. */
export async function markNativeShell(context) {
  await context.addInitScript(() => {
    window.__TESSALY_HOST__ = {}
  })
}
