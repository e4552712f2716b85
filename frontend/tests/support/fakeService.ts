// A stand-in for the meeting service behind the client's own axios instance: no network, same settle rules.
import { AxiosError, type AxiosAdapter, type InternalAxiosRequestConfig } from 'axios'
import { http } from '@/api/client'

export interface SeenRequest {
  method: string
  url: string
  headers: Record<string, string>
  body: unknown
  timeout: number | undefined
}

export type Reply =
  | { status: number; body?: unknown }
  | { fail: 'network' | 'timeout' | 'aborted' }
  | Promise<{ status: number; body?: unknown }>

type Handler = (req: SeenRequest) => Reply

export function fakeService() {
  const seen: SeenRequest[] = []
  const routes: Array<{ method: string; path: string; handler: Handler }> = []
  const original = http.defaults.adapter

  const adapter: AxiosAdapter = async (config: InternalAxiosRequestConfig) => {
    const headers: Record<string, string> = {}
    for (const [k, v] of Object.entries(config.headers.toJSON())) if (v != null) headers[k.toLowerCase()] = String(v)
    const req: SeenRequest = {
      method: (config.method ?? 'get').toUpperCase(),
      url: `${config.baseURL ?? ''}${config.url ?? ''}`,
      headers,
      body: typeof config.data === 'string' ? JSON.parse(config.data) : config.data,
      timeout: config.timeout,
    }
    seen.push(req)
    const path = (config.url ?? '').split('?')[0]
    const route = routes.find((r) => r.method === req.method && r.path === path)
    const reply = await (route
      ? route.handler(req)
      : { status: 404, body: { detail: { code: 'not_found', message: '未找到' } } })
    if ('fail' in reply) {
      if (reply.fail === 'timeout')
        throw new AxiosError(`timeout of ${config.timeout}ms exceeded`, AxiosError.ECONNABORTED, config)
      if (reply.fail === 'aborted') throw new AxiosError('Request aborted', AxiosError.ECONNABORTED, config)
      throw new AxiosError('Network Error', AxiosError.ERR_NETWORK, config)
    }
    const response = { data: reply.body ?? '', status: reply.status, statusText: '', headers: {}, config, request: {} }
    if (reply.status >= 200 && reply.status < 300) return response
    const code = reply.status >= 500 ? AxiosError.ERR_BAD_RESPONSE : AxiosError.ERR_BAD_REQUEST
    throw new AxiosError(`Request failed with status code ${reply.status}`, code, config, {}, response)
  }
  http.defaults.adapter = adapter

  return {
    seen,
    on(method: string, path: string, handler: Handler | Reply) {
      routes.unshift({ method, path, handler: typeof handler === 'function' ? handler : () => handler })
      return this
    },
    restore() {
      http.defaults.adapter = original
    },
  }
}

/** A reply that arrives only when `release` is called, to hold calls in flight. */
export function deferred<T = { status: number; body?: unknown }>() {
  let release!: (v: T) => void
  const promise = new Promise<T>((r) => (release = r))
  return { promise, release }
}
