import { defineStore } from 'pinia'
import { computed, ref } from 'vue'
import * as api from '@/api/account'
import { UNAUTHORIZED_EVENT } from '@/api/client'
import type { AuthResult, CodePurpose, CodeSendResult, RegisterBody, User } from '@/api/types'
import { setCurrentOwner } from '@/storage/owner'
import { persistToken, readStoredToken, rememberEmail } from './authPersist'
import { displayNameOf } from './displayName'
import { useMeetingStore } from './meeting'

export { clearCodeCooldown, codeCooldownSeconds, readRememberedEmail, startCodeCooldown } from './authPersist'
export { avatarLetter, displayNameOf } from './displayName'

export const useAuthStore = defineStore('auth', () => {
  const token = ref(readStoredToken())
  const user = ref<User | null>(null)
  const initialized = ref(false)
  const loading = ref(false)

  const isAuthed = computed(() => token.value !== '' && user.value !== null)
  const userKey = computed(() => user.value?.id ?? 0)
  const displayName = computed(() => displayNameOf(user.value))

  const meetings = useMeetingStore()

  function resetMeetingStore(): void {
    meetings.clearDetail()
    meetings.meetings = []
  }

  function signOutState(): void {
    resetMeetingStore()
    token.value = ''
    user.value = null
    setCurrentOwner(null)
    persistToken('')
  }

  function applyToken(result: AuthResult): void {
    resetMeetingStore()
    token.value = result.token
    user.value = result.user
    setCurrentOwner(result.user.id)
    persistToken(result.token)
    initialized.value = true
  }

  async function bootstrap(): Promise<void> {
    if (initialized.value) return
    const stored = readStoredToken()
    if (!stored) {
      resetMeetingStore()
      token.value = ''
      user.value = null
      setCurrentOwner(null)
      initialized.value = true
      return
    }
    token.value = stored
    try {
      const me = await api.getCurrentUser()
      user.value = me
      setCurrentOwner(me.id)
    } catch {
      signOutState()
    }
    initialized.value = true
  }

  function logout(): void {
    signOutState()
  }

  async function signIn(call: () => Promise<AuthResult>, email: string): Promise<void> {
    loading.value = true
    try {
      const result = await call()
      applyToken(result)
      rememberEmail(email)
    } finally {
      loading.value = false
    }
  }

  const loginWithPassword = (email: string, password: string) => signIn(() => api.login(email, password), email)

  const loginWithCode = (email: string, code: string) => signIn(() => api.loginWithCode(email, code), email)

  const register = (body: RegisterBody) => signIn(() => api.register(body), body.email)

  const sendCode = (email: string, purpose: CodePurpose): Promise<CodeSendResult> => api.sendEmailCode(email, purpose)

  async function resetPassword(email: string, code: string, password: string): Promise<void> {
    await api.resetPassword(email, code, password)
  }

  async function refreshMe(): Promise<void> {
    if (!token.value) return
    user.value = await api.getCurrentUser()
  }

  async function updateNickname(nickname: string | null): Promise<void> {
    user.value = await api.updateNickname(nickname)
  }

  if (typeof window !== 'undefined') window.addEventListener(UNAUTHORIZED_EVENT, () => logout())

  return {
    token,
    user,
    initialized,
    loading,
    isAuthed,
    userKey,
    displayName,
    bootstrap,
    applyToken,
    loginWithPassword,
    loginWithCode,
    register,
    sendCode,
    resetPassword,
    refreshMe,
    updateNickname,
    logout,
  }
})
