// The e-mail code of a form: its field, the request button with its countdown and the development notice.
import { computed, onBeforeUnmount, ref, type Ref } from 'vue'
import { useRouter } from 'vue-router'
import { ApiError } from '@/api/errors'
import type { CodePurpose } from '@/api/types'
import { useAuthStore } from '@/stores/auth'
import { clearCodeCooldown, codeCooldownSeconds, startCodeCooldown } from '@/stores/authPersist'
import { offerRegistration, showDevCode, succeed, warn } from './authNotices'
import { filterCode, isEmail } from './rules'
import { useCodeCooldown } from './useCodeCooldown'

const CODE_USED_UP = 'code_used_up'

export interface CodeRequestDeps {
  email: Ref<string>
  code: Ref<string>
  purpose: CodePurpose
  submitting: Ref<boolean>
  formError: Ref<string>
  showError: (e: unknown) => void
  focusCode: () => void
}

export function useCodeRequest(deps: CodeRequestDeps) {
  const auth = useAuthStore()
  const router = useRouter()
  const code = deps.code
  const sending = ref(false)
  const cooldown = useCodeCooldown({
    secondsLeft: () => codeCooldownSeconds(),
    start: (s) => startCodeCooldown(s),
    clear: clearCodeCooldown,
  })
  // An answer that arrives after a reset or after the form is gone must not start a countdown.
  let generation = 0
  let notice: { close(): void } | undefined
  const closeNotice = () => {
    notice?.close()
    notice = undefined
  }
  onBeforeUnmount(() => {
    generation++
    closeNotice()
  })

  const buttonText = computed(() => (cooldown.seconds.value > 0 ? `${cooldown.seconds.value}s 后重发` : '获取验证码'))
  const buttonDisabled = computed(() => cooldown.seconds.value > 0 || sending.value || deps.submitting.value)

  const setCode = (value: string) => {
    code.value = filterCode(value)
  }

  async function request() {
    if (buttonDisabled.value) return
    const address = deps.email.value.trim()
    if (!isEmail(address)) {
      warn('请先填写正确的邮箱')
      return
    }
    const mine = generation
    sending.value = true
    deps.formError.value = ''
    closeNotice()
    try {
      const result = await auth.sendCode(address, deps.purpose)
      if (mine !== generation) return
      const devCode = result?.dev_code
      if (typeof devCode === 'string' && devCode !== '') {
        // Development mode only: the code is put where the user would type it.
        code.value = filterCode(devCode)
        notice = showDevCode(devCode)
      } else succeed('验证码已发送')
      cooldown.start(60)
      deps.focusCode()
    } catch (e) {
      if (mine !== generation) return
      if (e instanceof ApiError && e.code === 'email_not_found') void offerRegistration(router, address)
      else deps.showError(e)
    } finally {
      sending.value = false
    }
  }

  /** Forgets the code, its notice and the countdown (a method switch). */
  function reset() {
    generation++
    closeNotice()
    cooldown.stop()
    code.value = ''
  }

  /** A spent code: the service takes a new request at once unless its resend interval still runs. */
  function onSubmitFailure(e: unknown) {
    if (e instanceof ApiError && e.code === CODE_USED_UP) cooldown.stop()
  }

  return {
    code,
    setCode,
    sending,
    seconds: cooldown.seconds,
    buttonText,
    buttonDisabled,
    request,
    reset,
    resume: cooldown.resume,
    onSubmitFailure,
  }
}
