import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { effectScope, nextTick, ref } from 'vue'
import type { Task } from '@/api/types'
import { LOCATE_FLASH_MS, taskIdOf, useTaskTarget } from '@/views/review/useTaskTarget'
import { task } from './support/records'

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] })
})
afterEach(() => {
  vi.useRealTimers()
  document.body.innerHTML = ''
})

describe('the task named in the address', () => {
  it.each<[unknown, number | null]>([
    ['7', 7],
    [['12', '3'], 12],
    ['0', null],
    ['-3', null],
    ['7a', null],
    ['1e3', null],
    [' 7', null],
    ['99999999999999999', null],
    [undefined, null],
  ])('%j reads as %j', (raw, want) => {
    expect(taskIdOf(raw)).toBe(want)
  })
})

function page(over: { query?: string; tasks?: Task[]; visible?: Task[] } = {}) {
  const query = ref<unknown>(over.query ?? '2')
  const meetingId = ref<number | null>(null)
  const tasks = ref<Task[]>(over.tasks ?? [task(1), task(2)])
  const visible = ref<Task[]>(over.visible ?? tasks.value)
  const calls: string[] = []
  const scrolled: string[] = []
  for (const t of tasks.value) {
    const el = document.createElement('div')
    el.dataset.taskId = String(t.id)
    el.scrollIntoView = () => scrolled.push(el.dataset.taskId!)
    document.body.append(el)
  }
  const scope = effectScope()
  const target = scope.run(() =>
    useTaskTarget({
      query: () => query.value,
      meetingId: () => meetingId.value,
      tasks: () => tasks.value,
      visible: () => visible.value,
      reveal: (t) => calls.push(`reveal ${t.id}`),
      showTasks: () => calls.push('tasks pane'),
      focus: (id) => calls.push(`focus ${id}`),
    }),
  )!
  return { query, meetingId, tasks, target, calls, scrolled, scope }
}

const frames = async () => {
  for (let i = 0; i < 3; i++) {
    await nextTick()
    vi.advanceTimersToNextFrame()
  }
}

describe('opening a linked task', () => {
  it('waits for the meeting, then shows the pane, focuses, scrolls to and flashes the card once', async () => {
    const p = page()
    await frames()
    expect(p.calls).toEqual([])

    p.meetingId.value = 5
    await frames()
    expect(p.calls).toEqual(['tasks pane', 'focus 2'])
    expect(p.scrolled).toEqual(['2'])
    expect(p.target.flashedId.value).toBe(2)
    vi.advanceTimersByTime(LOCATE_FLASH_MS)
    expect(p.target.flashedId.value).toBe(null)

    // a refresh after an edit brings new task objects: the view stays where the user took it
    p.tasks.value = [task(1), task(2, { title: '改过' })]
    await frames()
    expect(p.calls).toHaveLength(2)

    // another task of the same meeting in the address is opened
    p.query.value = '1'
    await frames()
    expect(p.calls.slice(2)).toEqual(['tasks pane', 'focus 1'])
    p.scope.stop()
  })

  it('makes a task the filters hide visible first', async () => {
    const p = page({ visible: [task(1)] })
    p.meetingId.value = 5
    await frames()
    expect(p.calls).toEqual(['tasks pane', 'reveal 2', 'focus 2'])
    p.scope.stop()
  })

  it.each([
    ['a task of another meeting', '9'],
    ['no task in the address', ''],
  ])('does nothing for %s', async (_, query) => {
    const p = page({ query })
    p.meetingId.value = 5
    await frames()
    expect([p.calls, p.scrolled, p.target.flashedId.value]).toEqual([[], [], null])
    p.scope.stop()
  })
})
