// What every sign-in form shares: the busy flag, the error line, the failure text and where a success leads.
import { nextTick, onMounted, ref, watch, type Ref } from 'vue'
import { useRoute, useRouter, type RouteLocationRaw } from 'vue-router'
import { ApiError, errorText, NETWORK_ERROR_TEXT } from '@/api/errors'
import { readRememberedEmail } from '@/stores/authPersist'
import { fail, warn } from './authNotices'
import { isEmail } from './rules'

/** The address a form starts with: the query's, else the one of the last sign-in. */
export function useInitialEmail(): string {
  const q = useRoute().query.email
  return typeof q === 'string' && q !== '' ? q : readRememberedEmail()
}

/** After signing in: the requested page, else the task list. */
export function useLeaveTarget(): () => RouteLocationRaw {
  const route = useRoute()
  return () => {
    const r = route.query.redirect
    return typeof r === 'string' && r !== '' ? r : '/'
  }
}

/**
 * When a form is shown: as the page's entry it picks up a running code countdown and focuses the address; after
 * a mode change it follows the form's focus rule.
 */
export function useFormEntry(
  entry: boolean,
  resumeCooldown: () => void,
  focusEmail: () => void,
  focusByRule: () => void,
) {
  onMounted(() => {
    if (entry) {
      resumeCooldown()
      void nextTick(focusEmail)
    } else focusByRule()
  })
}

/** A refused input: warns and gives no next place, so the form stays. */
export function refuse(text: string): null {
  warn(text)
  return null
}

export function useAuthSubmit(fields: Array<Ref<string>>) {
  const router = useRouter()
  const submitting = ref(false)
  const formError = ref('')
  watch(fields, () => {
    formError.value = ''
  })

  function showError(e: unknown) {
    // Only the service's own refusals have words for the user; anything else reads as the network failing.
    formError.value = errorText(e instanceof ApiError ? e : null, NETWORK_ERROR_TEXT)
    fail(formError.value)
  }

  /** Checks the address, then runs the form's call; `call` gives where to go next, or null to stay. */
  async function submit(
    email: string,
    call: (address: string) => Promise<RouteLocationRaw | null>,
    onFailure: (e: unknown) => void = () => undefined,
  ) {
    if (submitting.value) return
    const address = email.trim()
    if (!isEmail(address)) {
      warn('请先填写正确的邮箱')
      return
    }
    submitting.value = true
    formError.value = ''
    let next: RouteLocationRaw | null = null
    try {
      next = await call(address)
    } catch (e) {
      showError(e)
      onFailure(e)
    } finally {
      submitting.value = false
    }
    if (next !== null) await router.replace(next).catch(() => undefined)
  }

  return { submitting, formError, showError, submit }
}
