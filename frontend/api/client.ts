import axios, { AxiosError, type AxiosInstance, type Method } from 'axios'
import { ApiError, toApiError } from './errors'
import { withQuery, type QueryParams } from './query'
import { reportOutcome } from './reachability'

export const API_BASE = '/api'
export const DEFAULT_TIMEOUT_MS = 15_000
export const TOKEN_KEY = 'quelo.auth.token'
export const UNAUTHORIZED_EVENT = 'quelo:unauthorized'

/** A 401 on these calls means a wrong password or code, not an ended session. */
export const SIGN_IN_PATHS = [
  '/auth/login',
  '/auth/register',
  '/auth/login-code',
  '/auth/email-code',
  '/auth/reset-password',
] as const

export function isSignInPath(path: string): boolean {
  return SIGN_IN_PATHS.some((p) => path.includes(p))
}

export function readToken(): string {
  try {
    return window.localStorage.getItem(TOKEN_KEY) ?? ''
  } catch {
    return ''
  }
}

export const http: AxiosInstance = axios.create({
  baseURL: API_BASE,
  timeout: DEFAULT_TIMEOUT_MS,
  headers: { 'Content-Type': 'application/json' },
  // Sign-ins travel as a bearer token, never as a cookie, so there is no XSRF cookie to echo. Left on, the
  // client asks the browser's cookie store for it before every request, and that answer waits behind whatever
  // the page is busy with: on start-up, the first layout.
  withXSRFToken: false,
})

http.interceptors.request.use(
  (config) => {
    const token = readToken()
    if (token) config.headers.set('Authorization', `Bearer ${token}`)
    else config.headers.delete('Authorization')
    return config
  },
  undefined,
  { synchronous: true },
)

function transportMessage(err: AxiosError): string {
  if (err.response) return `Request failed with status code ${err.response.status}`
  const timedOut =
    err.code === AxiosError.ETIMEDOUT || (err.code === AxiosError.ECONNABORTED && /timeout/i.test(err.message))
  if (timedOut) return `timeout of ${err.config?.timeout ?? DEFAULT_TIMEOUT_MS}ms exceeded`
  if (err.code === AxiosError.ECONNABORTED || err.code === AxiosError.ERR_CANCELED) return 'Request aborted'
  return 'Network Error'
}

function reportFailure(err: AxiosError, path: string): void {
  if (err.response) reportOutcome('answered', path)
  // A call this page aborted says nothing about the service.
  else if (err.code !== AxiosError.ERR_CANCELED && transportMessage(err) !== 'Request aborted')
    reportOutcome('unreachable', path)
}

http.interceptors.response.use(
  (res) => {
    reportOutcome('answered', res.config?.url ?? '')
    return res
  },
  (err: unknown) => {
    if (!axios.isAxiosError(err)) {
      const message = err instanceof Error ? err.message : 'Network Error'
      return Promise.reject(new ApiError(0, 'network_error', message || 'Network Error', []))
    }
    const status = err.response?.status ?? 0
    const path = err.config?.url ?? ''
    reportFailure(err, path)
    if (status === 401 && !isSignInPath(path)) {
      window.dispatchEvent(new CustomEvent(UNAUTHORIZED_EVENT))
    }
    return Promise.reject(toApiError(status, err.response?.data, transportMessage(err)))
  },
)

export interface CallOptions {
  query?: QueryParams
  body?: unknown
  timeout?: number
}

/** One call of the meeting service: the answer's JSON body, or an `ApiError`. */
export async function request<T>(method: Method, path: string, options: CallOptions = {}): Promise<T> {
  const res = await http.request<T>({
    method,
    url: withQuery(path, options.query),
    data: options.body,
    timeout: options.timeout ?? DEFAULT_TIMEOUT_MS,
  })
  return res.data
}
