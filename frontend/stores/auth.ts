import { defineStore } from 'pinia'
import { computed, onScopeDispose, ref } from 'vue'
import * as api from '@/api/account'
import { UNAUTHORIZED_EVENT } from '@/api/client'
import { ApiError } from '@/api/errors'
import { onServiceOutcome } from '@/api/reachability'
import type { AuthResult, CodePurpose, CodeSendResult, RegisterBody, User } from '@/api/types'
import { setCurrentOwner } from '@/storage/owner'
import { persistToken, readRememberedEmail, readStoredToken, rememberEmail } from './authPersist'
import { displayNameOf } from './displayName'
import { useMeetingStore } from './meeting'

/** No answer, or the service failed on its side: neither says the token is wrong. */
function tokenUndecided(e: unknown): boolean {
  return e instanceof ApiError && (e.status === 0 || e.status >= 500)
}

export const useAuthStore = defineStore('auth', () => {
  const token = ref(readStoredToken())
  const user = ref<User | null>(null)
  const initialized = ref(false)
  const loading = ref(false)
  // The stored token could not be checked because the service did not answer; it is kept and checked again
  // with the service's next answer. Only the service's refusal ends a session.
  const unverified = ref(false)

  const isAuthed = computed(() => token.value !== '' && user.value !== null)
  const hasSession = computed(() => isAuthed.value || (token.value !== '' && unverified.value))
  const userKey = computed(() => user.value?.id ?? 0)
  // Until the check succeeds, the address of the sign-in that stored the token stands in for the account.
  const accountEmail = computed(() => user.value?.email ?? (hasSession.value ? readRememberedEmail() : ''))
  const displayName = computed(() =>
    user.value || !hasSession.value ? displayNameOf(user.value) : displayNameOf({ id: 0, email: accountEmail.value }),
  )

  const meetings = useMeetingStore()

  function resetMeetingStore(): void {
    meetings.clearDetail()
    meetings.meetings = []
  }

  function signOutState(): void {
    resetMeetingStore()
    token.value = ''
    user.value = null
    unverified.value = false
    setCurrentOwner(null)
    persistToken('')
  }

  function applyToken(result: AuthResult): void {
    resetMeetingStore()
    token.value = result.token
    user.value = result.user
    unverified.value = false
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
    await verify()
    initialized.value = true
  }

  let verifying: Promise<void> | null = null

  /** Checks the held token with the service; keeps it when no answer came. */
  function verify(): Promise<void> {
    verifying ??= checkToken().finally(() => (verifying = null))
    return verifying
  }

  async function checkToken(): Promise<void> {
    const checked = token.value
    try {
      const me = await api.getCurrentUser()
      if (token.value !== checked) return
      user.value = me
      unverified.value = false
      setCurrentOwner(me.id)
    } catch (e) {
      // A sign-in or sign-out meanwhile has decided already.
      if (token.value !== checked) return
      if (tokenUndecided(e)) unverified.value = true
      else signOutState()
    }
  }

  const stopListening = onServiceOutcome((outcome, path) => {
    if (outcome === 'answered' && unverified.value && token.value !== '' && path !== api.ME_PATH) void verify()
  })
  onScopeDispose(stopListening)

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
    unverified,
    isAuthed,
    hasSession,
    userKey,
    accountEmail,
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
