import { onScopeDispose, ref } from 'vue'
import { getHealth, HEALTH_PATH } from '@/api/account'
import { ApiError } from '@/api/errors'
import { onServiceOutcome } from '@/api/reachability'

export type ServiceStatus = 'checking' | 'ok' | 'error'

export function statusText(status: ServiceStatus, version: string): string {
  if (status === 'ok') return version ? `服务正常 v${version}` : '服务正常'
  if (status === 'error') return '服务未连接'
  return '正在检查服务'
}

const noAnswer = (e: unknown) => !(e instanceof ApiError) || e.status === 0

/**
 * One health check at start; afterwards every call's outcome keeps the line true: no answer means not connected,
 * and the first answer after that means connected again, with one health call to read the version anew. A health
 * answer that refuses says the service itself is not well; only the next health answer changes that.
 */
export function useServiceStatus() {
  const status = ref<ServiceStatus>('checking')
  const version = ref('')
  let lostByTransport = false
  let reading: Promise<void> | null = null

  async function readHealth(): Promise<void> {
    try {
      const health = await getHealth()
      version.value = String(health?.version ?? '')
      status.value = 'ok'
    } catch (e) {
      status.value = 'error'
      lostByTransport = noAnswer(e)
    }
  }

  function check(): Promise<void> {
    reading ??= readHealth().finally(() => (reading = null))
    return reading
  }

  const stop = onServiceOutcome((outcome, path) => {
    if (path === HEALTH_PATH) return
    if (outcome === 'unreachable') {
      status.value = 'error'
      lostByTransport = true
    } else if (status.value === 'error' && lostByTransport) {
      lostByTransport = false
      status.value = 'ok'
      void check()
    }
  })
  onScopeDispose(stop)

  return { status, version, check }
}
