import { ref } from 'vue'
import { getHealth } from '@/api/account'

export type ServiceStatus = 'checking' | 'ok' | 'error'

export function statusText(status: ServiceStatus, version: string): string {
  if (status === 'ok') return `服务正常 v${version}`
  if (status === 'error') return '服务未连接'
  return '正在检查服务'
}

/** The one health check of a page load. */
export function useServiceStatus() {
  const status = ref<ServiceStatus>('checking')
  const version = ref('')
  async function check(): Promise<void> {
    try {
      const health = await getHealth()
      version.value = String(health?.version ?? '')
      status.value = 'ok'
    } catch {
      status.value = 'error'
    }
  }
  return { status, version, check }
}
