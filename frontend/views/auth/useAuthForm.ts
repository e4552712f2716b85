// State and flows of the sign-in page: three modes, two login methods, the code request and the submit.
import { computed, nextTick, onBeforeUnmount, ref, watch } from 'vue'
import { useRoute, useRouter, type RouteLocationRaw } from 'vue-router'
import { ApiError, errorText, NETWORK_ERROR_TEXT } from '@/api/errors'
import {
  clearCodeCooldown,
  codeCooldownSeconds,
  readRememberedEmail,
  startCodeCooldown,
  useAuthStore,
} from '@/stores/auth'
import { fail, offerRegistration, showDevCode, succeed, warn } from './authNotices'
import { codePurpose, filterCode, isCode, isEmail, toAuthMode, type LoginMethod } from './rules'
import { useCodeCooldown } from './useCodeCooldown'

export type AuthField = 'email' | 'code' | 'password'

const CODE_USED_UP = 'code_used_up'

export function useAuthForm(focusField: (field: AuthField) => void) {
  const route = useRoute()
  const router = useRouter()
  const auth = useAuthStore()

  const mode = computed(() => toAuthMode(route.meta.authMode))
  const method = ref<LoginMethod>('password')
  const email = ref(initialEmail())
  const code = ref('')
  const password = ref('')
  const confirmation = ref('')
  const nickname = ref('')
  const passwordShown = ref(false)
  const sendingCode = ref(false)
  const submitting = ref(false)
  const formError = ref('')
  const cooldown = useCodeCooldown({
    secondsLeft: () => codeCooldownSeconds(),
    start: (s) => startCodeCooldown(s),
    clear: clearCodeCooldown,
  })
  // A code answer that arrives after the form was reset must not start a countdown on the new form.
  let generation = 0
  let devNotice: { close(): void } | undefined
  const closeDevNotice = () => {
    devNotice?.close()
    devNotice = undefined
  }
  onBeforeUnmount(closeDevNotice)

  const usesCode = computed(() => mode.value !== 'login' || method.value === 'code')

  function initialEmail(): string {
    const q = route.query.email
    return typeof q === 'string' && q !== '' ? q : readRememberedEmail()
  }

  function focusTarget(): AuthField {
    if (email.value === '') return 'email'
    if (mode.value === 'login' && method.value === 'password' && password.value === '') return 'password'
    if (usesCode.value && code.value === '') return 'code'
    if (mode.value !== 'login' && password.value === '') return 'password'
    return 'email'
  }

  const focusAfterDraw = (field: () => AuthField) => void nextTick(() => focusField(field()))

  function resetForm() {
    generation++
    closeDevNotice()
    cooldown.stop()
    method.value = 'password'
    email.value = initialEmail()
    code.value = password.value = confirmation.value = nickname.value = ''
    passwordShown.value = sendingCode.value = submitting.value = false
    formError.value = ''
  }

  watch(mode, () => {
    resetForm()
    focusAfterDraw(focusTarget)
  })

  watch([email, code, password, confirmation, nickname], () => {
    formError.value = ''
  })

  function enter() {
    cooldown.resume()
    focusAfterDraw(() => 'email')
  }

  function switchMethod(next: LoginMethod) {
    if (next === method.value) return
    method.value = next
    code.value = password.value = ''
    formError.value = ''
    closeDevNotice()
    cooldown.stop()
    focusAfterDraw(focusTarget)
  }

  function showError(e: unknown) {
    // Only the service's own refusals have words for the user; anything else reads as the network failing.
    formError.value = errorText(e instanceof ApiError ? e : null, NETWORK_ERROR_TEXT)
    fail(formError.value)
  }

  async function requestCode() {
    if (cooldown.seconds.value > 0 || sendingCode.value || submitting.value) return
    const address = email.value.trim()
    if (!isEmail(address)) {
      warn('请先填写正确的邮箱')
      return
    }
    const mine = generation
    sendingCode.value = true
    formError.value = ''
    closeDevNotice()
    try {
      const result = await auth.sendCode(address, codePurpose(mode.value))
      if (mine !== generation) return
      const devCode = result?.dev_code
      if (typeof devCode === 'string' && devCode !== '') {
        // Development mode only: the code is put where the user would type it.
        code.value = filterCode(devCode)
        devNotice = showDevCode(devCode)
      } else succeed('验证码已发送')
      cooldown.start(60)
      focusAfterDraw(() => 'code')
    } catch (e) {
      if (e instanceof ApiError && e.code === 'email_not_found') void offerRegistration(router, address)
      else showError(e)
    } finally {
      sendingCode.value = false
    }
  }

  function leaveTarget(): RouteLocationRaw {
    const r = route.query.redirect
    return typeof r === 'string' && r !== '' ? r : '/'
  }

  /** Runs the mode's call; gives where to go next, or null when the input was refused. */
  async function runSubmit(address: string): Promise<RouteLocationRaw | null> {
    const refuse = (text: string) => {
      warn(text)
      return null
    }
    if (mode.value === 'login' && method.value === 'password') {
      if (password.value === '') return refuse('请填写密码')
      await auth.loginWithPassword(address, password.value)
      return leaveTarget()
    }
    if (!isCode(code.value)) return refuse('请输入 6 位验证码')
    const trimmedCode = code.value.trim()
    if (mode.value === 'login') {
      await auth.loginWithCode(address, trimmedCode)
      return leaveTarget()
    }
    if (password.value !== confirmation.value) return refuse('两次输入的密码不一致')
    if (mode.value === 'register') {
      const nick = nickname.value.trim()
      await auth.register({ email: address, code: trimmedCode, password: password.value, nickname: nick || null })
      return leaveTarget()
    }
    await auth.resetPassword(address, trimmedCode, password.value)
    succeed('密码已重置，请重新登录')
    return '/login'
  }

  async function submit() {
    if (submitting.value) return
    const address = email.value.trim()
    if (!isEmail(address)) {
      warn('请先填写正确的邮箱')
      return
    }
    submitting.value = true
    formError.value = ''
    let next: RouteLocationRaw | null = null
    try {
      next = await runSubmit(address)
    } catch (e) {
      showError(e)
      // The code is spent; the service takes a new request at once unless its resend interval still runs.
      if (e instanceof ApiError && e.code === CODE_USED_UP) cooldown.stop()
    } finally {
      submitting.value = false
    }
    if (next !== null) await router.replace(next).catch(() => undefined)
  }

  return {
    mode,
    method,
    email,
    code,
    password,
    confirmation,
    nickname,
    passwordShown,
    sendingCode,
    submitting,
    formError,
    cooldownSeconds: cooldown.seconds,
    usesCode,
    enter,
    switchMethod,
    requestCode,
    submit,
  }
}
