import { request } from './client'
import type { AuthResult, CodePurpose, CodeSendResult, Health, RegisterBody, User } from './types'

export const HEALTH_PATH = '/health'

export const getHealth = () => request<Health>('GET', HEALTH_PATH)

export const sendEmailCode = (email: string, purpose: CodePurpose) =>
  request<CodeSendResult>('POST', '/auth/email-code', { body: { email, purpose } })

export const register = (body: RegisterBody) => request<AuthResult>('POST', '/auth/register', { body })

export const login = (email: string, password: string) =>
  request<AuthResult>('POST', '/auth/login', { body: { email, password } })

export const loginWithCode = (email: string, code: string) =>
  request<AuthResult>('POST', '/auth/login-code', { body: { email, code } })

export async function resetPassword(email: string, code: string, password: string): Promise<void> {
  await request<unknown>('POST', '/auth/reset-password', { body: { email, code, password } })
}

export const ME_PATH = '/auth/me'

export const getCurrentUser = () => request<User>('GET', ME_PATH)

export const updateNickname = (nickname: string | null) => request<User>('PATCH', ME_PATH, { body: { nickname } })
