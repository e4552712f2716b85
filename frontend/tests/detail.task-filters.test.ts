import { flushPromises, mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import {
  acceptPriority,
  acceptStatus,
  assigneeChoices,
  initialFilters,
  visibleTasks,
} from '@/views/meeting/taskFilters'
import FilterBar from '@/views/meeting/FilterBar.vue'
import { task } from './support/records'

const tasks = [
  task(1, { status: 'pending', confidence: 0.5, assignee_name: '李娜', priority: 'high', title: 'Fix Login' }),
  task(2, { status: 'confirmed', confidence: 0.8, assignee_name: '张伟' }),
  task(3, { status: 'confirmed', confidence: 0.79, assignee_name: '  ' }),
  task(4, { status: 'rejected', confidence: 0.9, assignee_name: '李娜' }),
  task(5, { status: 'done', confidence: 0.29, priority: 'low', title: '写周报' }),
]
const ids = (over: Partial<ReturnType<typeof initialFilters>>) =>
  visibleTasks(tasks, { ...initialFilters(), ...over }).map((t) => t.id)

describe('visible tasks', () => {
  it.each([
    ['nothing set hides only rejected', {}, [1, 2, 3, 5]],
    ['已忽略 shows only rejected', { status: 'rejected' }, [4]],
    ['done shows only under its own value', { status: 'done' }, [5]],
    ['needs review: below 0.8 or pending', { needsReview: true }, [1, 3, 5]],
    ['threshold 80 hides 0.79, keeps 0.8', { confidence: 80 }, [2]],
    ['threshold 29 keeps 0.29, shown as 29%', { confidence: 29 }, [1, 2, 3, 5]],
    ['assignee matches exactly', { assignee: '李娜' }, [1]],
    ['priority', { priority: 'low' }, [5]],
    ['keyword is trimmed and case-blind', { keyword: '  login ' }, [1]],
    ['filters combine', { status: 'confirmed', needsReview: true }, [3]],
  ] as const)('%s', (_, over, want) => {
    expect(ids(over)).toEqual(want)
  })

  it('offers each non-blank owner once, in order of first appearance', () => {
    expect(assigneeChoices(tasks)).toEqual(['李娜', '张伟'])
  })

  it('takes only the filter values from the widgets', () => {
    expect(['all', 'done', 'rejected', 'x', 5, null].map(acceptStatus)).toEqual([true, true, true, false, false, false])
    expect(['all', 'high', 'urgent', undefined].map(acceptPriority)).toEqual([true, true, false, false])
  })
})

describe('filter bar', () => {
  const bar = (assignee: string) =>
    mount(FilterBar, {
      props: { status: 'all', assignee, priority: 'all', keyword: '', confidence: 0, assignees: ['李娜'] },
      attachTo: document.body,
    })
  // What the closed select shows: the chosen option's label, not the greyed placeholder.
  const shown = (w: ReturnType<typeof bar>, label: string) => {
    const item = w.get(`[aria-label="${label}"]`).element.closest('.el-select__selection')!
    const chosen = item.querySelector('.el-select__placeholder:not(.is-transparent)')
    return chosen?.textContent?.trim() ?? null
  }

  it.each([
    ['', '全部负责人'],
    ['李娜', '李娜'],
  ])('owner %j shows %s as the choice', async (assignee, text) => {
    const w = bar(assignee)
    await flushPromises()
    expect([shown(w, '负责人'), shown(w, '优先级')]).toEqual([text, '全部优先级'])
    w.unmount()
  })
})
