// End-to-end runner: starts a real service on a loopback port, runs e2e/*.test.mjs with Node's own test runner
// against it, always stops the service, and exits with the runner's code.
import { spawn } from 'node:child_process'
import { readdirSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { startService } from './support/service.mjs'

const here = dirname(fileURLToPath(import.meta.url))
const only = process.argv.slice(2)
const files = readdirSync(here)
  .filter((f) => f.endsWith('.test.mjs'))
  .filter((f) => only.length === 0 || only.some((o) => f.includes(o)))
  .sort()
  .map((f) => join(here, f))

let service
try {
  service = await startService({ quiet: !process.env.TESSALY_E2E_VERBOSE })
} catch (err) {
  console.error(`e2e: ${err.message}`)
  process.exit(1)
}
console.log(`e2e: service at ${service.baseUrl}, ${files.length} test files`)

let stopping = null
const stop = () => (stopping ??= service.stop())

const runner = spawn(process.execPath, ['--test', '--test-concurrency=3', '--test-timeout=120000', ...files], {
  stdio: 'inherit',
  env: { ...process.env, TESSALY_E2E_BASE_URL: service.baseUrl },
})
for (const sig of ['SIGINT', 'SIGTERM']) {
  process.on(sig, () => {
    runner.kill(sig)
  })
}
const code = await new Promise((r) => {
  runner.once('exit', (c, s) => r(c ?? (s ? 1 : 0)))
  runner.once('error', (err) => {
    console.error(`e2e: test runner failed to start: ${err.message}`)
    r(1)
  })
})
if (code !== 0) console.error(`e2e: failed; the service's last log lines:\n${service.log()}`)
await stop()
process.exit(code)
