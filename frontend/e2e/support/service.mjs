// Starts a real tessaly-service on a free loopback port with a fresh SQLite file, and stops it again.
import { spawn } from 'node:child_process'
import { existsSync, mkdtempSync, rmSync } from 'node:fs'
import { createServer } from 'node:net'
import { tmpdir } from 'node:os'
import { dirname, join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'

export const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), '../../..')

export function findArtifacts() {
  const bin = process.env.TESSALY_SERVICE_BIN
    ? resolve(process.env.TESSALY_SERVICE_BIN)
    : join(repoRoot, 'build/bin/tessaly-service')
  const dist = process.env.TESSALY_DIST_DIR ? resolve(process.env.TESSALY_DIST_DIR) : join(repoRoot, 'frontend/dist')
  const missing = []
  if (!existsSync(bin)) missing.push(`service binary not found at ${bin}`)
  if (!existsSync(join(dist, 'index.html'))) missing.push(`UI build not found at ${dist}/index.html`)
  if (missing.length) {
    throw new Error(`${missing.join('; ')}. Run "make build" first (or set TESSALY_SERVICE_BIN / TESSALY_DIST_DIR).`)
  }
  return { bin, dist }
}

export function freePort() {
  return new Promise((ok, fail) => {
    const srv = createServer()
    srv.once('error', fail)
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address()
      srv.close(() => ok(port))
    })
  })
}

async function waitForHealth(baseUrl, child, deadlineMs, spawnFailed) {
  const end = Date.now() + deadlineMs
  while (Date.now() < end) {
    const err = spawnFailed()
    if (err) throw new Error(`service could not be started: ${err.message}`)
    if (child.exitCode !== null || child.signalCode !== null) {
      throw new Error(`service exited early (${child.exitCode ?? child.signalCode})`)
    }
    try {
      const res = await fetch(`${baseUrl}/api/health`, { signal: AbortSignal.timeout(1000) })
      if (res.ok) return
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100))
  }
  throw new Error(`service did not answer ${baseUrl}/api/health within ${deadlineMs} ms`)
}

/**
 * Starts the service; its own log is kept (last lines) and handed out by `log()` for failure reports. With `port`
 * and `dataDir` a stopped service can be started again at the same address on the same data.
 */
export async function startService({ quiet = true, port: fixedPort, dataDir } = {}) {
  const { bin, dist } = findArtifacts()
  const dir = dataDir ?? mkdtempSync(join(tmpdir(), 'tessaly-e2e-'))
  const port = fixedPort ?? (await freePort())
  const baseUrl = `http://127.0.0.1:${port}`
  const child = spawn(
    bin,
    [
      '--listen',
      `127.0.0.1:${port}`,
      '--db',
      `sqlite:${join(dir, 'tessaly.sqlite3')}`,
      '--dev-codes',
      '--static',
      dist,
    ],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  )
  const lines = []
  const keep = (chunk) => {
    for (const line of String(chunk).split('\n')) {
      if (!line) continue
      if (!quiet) process.stderr.write(`service: ${line}\n`)
      lines.push(line)
      if (lines.length > 300) lines.shift()
    }
  }
  child.stdout.on('data', keep)
  child.stderr.on('data', keep)
  let spawnError = null
  const exited = new Promise((r) => {
    child.once('exit', r)
    child.once('error', (err) => {
      spawnError = err
      r()
    })
  })
  const stop = async () => {
    if (!spawnError && child.exitCode === null && child.signalCode === null) {
      child.kill('SIGTERM')
      const timer = setTimeout(() => child.kill('SIGKILL'), 5000)
      await exited
      clearTimeout(timer)
    }
    if (!dataDir) rmSync(dir, { recursive: true, force: true })
  }
  const log = () => lines.join('\n')
  try {
    await waitForHealth(baseUrl, child, 15000, () => spawnError)
  } catch (err) {
    await stop()
    throw new Error(`${err.message}\n${log()}`)
  }
  return { baseUrl, stop, log }
}
