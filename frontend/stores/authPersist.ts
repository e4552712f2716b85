// Small persisted helpers of the session: a storage failure reads as nothing stored, failed writes are ignored.
import { TOKEN_KEY } from '@/api/client'

export const EMAIL_KEY = 'quelo.auth.email'
export const CODE_UNTIL_KEY = 'quelo.auth.codeUntil'

function read(storage: () => Storage, key: string): string {
  try {
    return storage().getItem(key) ?? ''
  } catch {
    return ''
  }
}

function write(storage: () => Storage, key: string, value: string | null): void {
  try {
    if (value === null) storage().removeItem(key)
    else storage().setItem(key, value)
  } catch {
    // ignored: these values are conveniences
  }
}

const local = () => window.localStorage
const session = () => window.sessionStorage

export const readStoredToken = (): string => read(local, TOKEN_KEY)

export function persistToken(token: string): void {
  write(local, TOKEN_KEY, token ? token : null)
}

export const readRememberedEmail = (): string => read(local, EMAIL_KEY)

export function rememberEmail(email: string): void {
  write(local, EMAIL_KEY, email.trim().toLowerCase())
}

/** Whole seconds until the e-mail code button may be used again. */
export function codeCooldownSeconds(now: number = Date.now()): number {
  const raw = read(session, CODE_UNTIL_KEY)
  if (raw.trim() === '') return 0
  const until = Number(raw)
  if (!Number.isFinite(until)) return 0
  const left = Math.ceil((until - now) / 1000)
  return left > 0 ? left : 0
}

export function startCodeCooldown(seconds: number, now: number = Date.now()): void {
  write(session, CODE_UNTIL_KEY, String(now + seconds * 1000))
}

export function clearCodeCooldown(): void {
  write(session, CODE_UNTIL_KEY, null)
}
