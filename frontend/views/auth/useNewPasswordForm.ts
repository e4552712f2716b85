// Registration and password reset share their flow: an address proved by an e-mail code, then a new password.
import { nextTick, onMounted, ref, useTemplateRef, type Ref } from 'vue'
import type { RouteLocationRaw } from 'vue-router'
import { isCode } from './rules'
import { refuse, useAuthSubmit, useInitialEmail } from './useAuthSubmit'
import { useCodeRequest } from './useCodeRequest'

interface Focusable {
  focus: () => void
}

export interface NewPasswordInput {
  address: string
  code: string
  password: string
}

export function useNewPasswordForm(
  purpose: 'register' | 'reset',
  entry: boolean,
  extraFields: Array<Ref<string>>,
  finish: (input: NewPasswordInput) => Promise<RouteLocationRaw>,
) {
  const email = ref(useInitialEmail())
  const code = ref('')
  const password = ref('')
  const confirmation = ref('')
  // The forms' templates name their fields with these refs.
  const emailField = useTemplateRef<Focusable>('emailField')
  const codeField = useTemplateRef<Focusable>('codeField')
  const passwordFields = useTemplateRef<Focusable>('passwordFields')

  const form = useAuthSubmit([email, code, password, confirmation, ...extraFields])
  const codeReq = useCodeRequest({
    email,
    code,
    purpose,
    submitting: form.submitting,
    formError: form.formError,
    showError: form.showError,
    focusCode: () => void nextTick(() => codeField.value?.focus()),
  })

  function focusByRule() {
    void nextTick(() => {
      if (email.value === '') emailField.value?.focus()
      else if (code.value === '') codeField.value?.focus()
      else if (password.value === '') passwordFields.value?.focus()
      else emailField.value?.focus()
    })
  }

  function submit() {
    void form.submit(
      email.value,
      async (address) => {
        if (!isCode(code.value)) return refuse('请输入 6 位验证码')
        if (password.value !== confirmation.value) return refuse('两次输入的密码不一致')
        return finish({ address, code: code.value.trim(), password: password.value })
      },
      codeReq.onSubmitFailure,
    )
  }

  onMounted(() => {
    if (entry) {
      codeReq.resume()
      void nextTick(() => emailField.value?.focus())
    } else focusByRule()
  })

  return {
    email,
    code,
    password,
    confirmation,
    submitting: form.submitting,
    formError: form.formError,
    codeReq,
    submit,
  }
}
