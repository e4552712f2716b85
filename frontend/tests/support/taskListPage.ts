// Mounts the task list with a signed-in store under a memory router; the calls are the mocks of
// support/tasksApi.
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { defineComponent, h } from 'vue'
import { createMemoryHistory, createRouter } from 'vue-router'
import type { Task } from '@/api/types'
import { useAuthStore } from '@/stores/auth'
import TaskListView from '@/views/TaskListView.vue'

export function task(over: Partial<Task> = {}): Task {
  return {
    id: 1,
    title: '写周报',
    description: null,
    assignee_name: null,
    due_date: null,
    due_granularity: 'day',
    priority: 'medium',
    status: 'pending',
    confidence: 1,
    origin: 'manual',
    evidence_count: 0,
    updated_at: '2026-01-01T00:00:00.000Z',
    source: 'manual',
    meeting_title: null,
    ...over,
  }
}

export async function mountTaskList() {
  const pinia = createPinia()
  setActivePinia(pinia)
  const auth = useAuthStore()
  auth.applyToken({ token: 't', user: { id: 1, email: 'a@b.co', nickname: null } })
  const Blank = defineComponent({ render: () => h('div') })
  const router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/', component: Blank },
      { path: '/meeting/:id', name: 'meeting-detail', component: Blank },
    ],
  })
  await router.push('/')
  const wrapper = mount(TaskListView, { global: { plugins: [pinia, router] }, attachTo: document.body })
  await flushPromises()
  return {
    wrapper,
    router,
    auth,
    rows: () => wrapper.findAll('[data-testid="task-row"]'),
    rowButtons: (i: number) =>
      wrapper
        .findAll('[data-testid="task-row"]')
        [i].findAll('button')
        .map((b) => b.text()),
  }
}
