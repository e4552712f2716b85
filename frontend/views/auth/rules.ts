// Input rules of the sign-in page: what counts as an address, a code and how strong a password is.
import type { CodePurpose } from '@/api/types'

export type AuthMode = 'login' | 'register' | 'reset'
export type LoginMethod = 'password' | 'code'

const EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/
const CODE_PATTERN = /^[0-9]{6}$/

export function toAuthMode(value: unknown): AuthMode {
  return value === 'register' || value === 'reset' ? value : 'login'
}

export function isEmail(trimmed: string): boolean {
  return EMAIL_PATTERN.test(trimmed)
}

export function isCode(code: string): boolean {
  return CODE_PATTERN.test(code.trim())
}

export function filterCode(input: string): string {
  return input.replace(/[^0-9]/g, '').slice(0, 6)
}

export function codePurpose(mode: AuthMode): CodePurpose {
  return mode
}

export interface Strength {
  score: number
  label: string
  color: string
}

export function passwordStrength(password: string): Strength {
  let score = 0
  if (password.length >= 8) score++
  if (/[A-Za-z]/.test(password)) score++
  if (/[0-9]/.test(password)) score++
  if (/[^A-Za-z0-9]/.test(password)) score++
  if (score <= 1) return { score, label: '弱', color: '#d93025' }
  if (score === 2) return { score, label: '中', color: '#e8a33d' }
  return { score, label: '强', color: '#2f855a' }
}

export const MODE_TEXTS: Record<AuthMode, { subtitle: string; submit: string; submitting: string }> = {
  login: { subtitle: '登录后管理你的会议待办', submit: '登录', submitting: '登录中…' },
  register: { subtitle: '用邮箱注册，验证码 10 分钟内有效', submit: '注册并登录', submitting: '注册中…' },
  reset: { subtitle: '验证邮箱后设置新密码', submit: '重置密码', submitting: '重置中…' },
}
