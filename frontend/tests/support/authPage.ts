// Mounts the sign-in page under a memory router with the three sign-in routes and two plain targets.
import { flushPromises, mount } from '@vue/test-utils'
import { afterEach, beforeEach, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { defineComponent, h } from 'vue'
import { createMemoryHistory, createRouter, RouterView } from 'vue-router'
import AuthView from '@/views/AuthView.vue'

const Blank = defineComponent({ render: () => h('div', { class: 'blank' }) })

export async function mountAuth(path = '/login') {
  const pinia = createPinia()
  setActivePinia(pinia)
  const router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/login', component: AuthView, meta: { public: true, authMode: 'login' } },
      { path: '/register', component: AuthView, meta: { public: true, authMode: 'register' } },
      { path: '/reset', component: AuthView, meta: { public: true, authMode: 'reset' } },
      { path: '/', component: Blank },
      { path: '/meetings', component: Blank },
    ],
  })
  await router.push(path)
  await router.isReady()
  const Root = defineComponent({ render: () => h(RouterView) })
  const wrapper = mount(Root, { global: { plugins: [pinia, router] }, attachTo: document.body })
  await flushPromises()
  return {
    wrapper,
    router,
    input: (id: string) => wrapper.find<HTMLInputElement>(`#${id}`),
    async type(id: string, value: string) {
      await wrapper.find(`#${id}`).setValue(value)
    },
    button: (text: string) => wrapper.findAll('button').find((b) => b.text() === text),
    /** The button's state; a test fails when no button has the text. */
    isDisabled(text: string): boolean {
      const b = wrapper.findAll('button').find((x) => x.text() === text)
      if (!b) throw new Error(`no button "${text}"`)
      return (b.element as HTMLButtonElement).disabled
    },
    async submit() {
      await wrapper.find('form').trigger('submit')
      await flushPromises()
    },
    unmount: () => wrapper.unmount(),
  }
}

export const user = { id: 7, email: 'a@b.co', nickname: null }
export const authResult = { token: 'tok-1', user }

/**
 * The set-up every sign-in page test shares: clean storage and mocks before each test, the page unmounted and
 * the real clock back after it. `open` replaces the page of the test.
 */
export type AuthPage = Awaited<ReturnType<typeof mountAuth>>

export function authPageSuite(reset: () => void) {
  let page: AuthPage | null = null
  beforeEach(() => {
    localStorage.clear()
    sessionStorage.clear()
    reset()
  })
  afterEach(() => {
    page?.unmount()
    page = null
    vi.useRealTimers()
  })
  return {
    async open(path: string) {
      page?.unmount()
      page = await mountAuth(path)
      return page
    },
  }
}
