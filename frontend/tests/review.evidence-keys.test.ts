import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { effectScope, nextTick, ref } from 'vue'
import type { Evidence, Task } from '@/api/types'
import { useMeetingStore } from '@/stores/meeting'
import { evidenceHighlights } from '@/views/meeting/useMeetingDetail'
import { MARK_MS, useEvidence } from '@/views/review/useEvidence'
import { commandOf, useReviewKeys } from '@/views/review/useReviewKeys'
import { fakeService } from './support/fakeService'
import { meeting, task } from './support/records'

const ui = vi.hoisted(() => ({ message: { warning: vi.fn(), info: vi.fn(), success: vi.fn(), error: vi.fn() } }))
vi.mock('element-plus', async (orig) => ({ ...(await orig<object>()), ElMessage: ui.message }))

const ev = (segment_id: number, start: number, end: number, task_id: number | null = 1): Evidence => ({
  task_id,
  segment_id,
  start_offset: start,
  end_offset: end,
})
const seg = (id: number, start: number, end: number) => ({ id, seq: id, start_offset: start, end_offset: end })

let service: ReturnType<typeof fakeService>
beforeEach(() => {
  setActivePinia(createPinia())
  service = fakeService()
  for (const f of Object.values(ui.message)) f.mockReset()
})
afterEach(() => {
  service.restore()
  vi.useRealTimers()
  document.body.innerHTML = ''
})

describe('evidence highlights', () => {
  it('are relative to their segment, clamped at its start, for every task; unknown segments dropped', () => {
    const segments = [seg(1, 0, 10), seg(2, 10, 30)]
    const evidence = [ev(2, 12, 15), ev(2, 8, 14, null), ev(9, 0, 3), ev(1, 4, 2, 3)]
    expect(Object.fromEntries(evidenceHighlights(evidence, segments))).toEqual({
      1: [{ start: 4, end: 4 }],
      2: [
        { start: 2, end: 5 },
        { start: 0, end: 4 },
      ],
    })
  })
})

describe('showing a task evidence', () => {
  function setup(hasText = true) {
    const store = useMeetingStore()
    store.current = meeting(1)
    store.segments = [seg(1, 0, 10), seg(2, 10, 30)]
    for (const id of [1, 2]) {
      const el = document.createElement('div')
      el.id = `seg-${id}`
      el.scrollIntoView = vi.fn()
      document.body.appendChild(el)
    }
    const showText = vi.fn()
    const e = effectScope().run(() => useEvidence({ store, hasLocalText: () => hasText, showText }))!
    return { e, showText, scrolled: (id: number) => document.getElementById(`seg-${id}`)!.scrollIntoView as never }
  }

  it('scrolls to the first span only, marks it for 1.5 s and keeps the segment active', async () => {
    vi.useFakeTimers()
    service.on('GET', '/tasks/5/evidence', { status: 200, body: { items: [ev(2, 12, 15), ev(1, 0, 3)] } })
    const { e, scrolled } = setup()
    await e.showEvidence(task(5))
    expect(scrolled(2)).toHaveBeenCalledWith({ behavior: 'smooth', block: 'center' })
    expect(scrolled(1)).not.toHaveBeenCalled()
    expect([e.activeSegmentId.value, e.markedSegmentId.value, e.markRange.value]).toEqual([
      2,
      2,
      { start: 12, end: 15 },
    ])
    vi.advanceTimersByTime(MARK_MS - 1)
    expect(e.markedSegmentId.value).toBe(2)
    vi.advanceTimersByTime(1)
    expect([e.activeSegmentId.value, e.markedSegmentId.value, e.markRange.value]).toEqual([2, null, null])
  })

  it.each([
    ['no evidence', [], true, '这条待办没找到原文出处'],
    ['a segment not in the store', [ev(7, 0, 3)], true, '这条待办引用的原文片段不在这台设备上'],
    ['no local text', [ev(1, 0, 3)], false, '这条待办引用的原文片段不在这台设备上'],
  ])('%s informs and marks nothing', async (_name, items, hasText, text) => {
    service.on('GET', '/tasks/5/evidence', { status: 200, body: { items } })
    const { e } = setup(hasText)
    await e.showEvidence(task(5))
    expect(ui.message.info).toHaveBeenCalledWith(text)
    expect(e.markedSegmentId.value).toBe(null)
  })

  it('a failed load shows the fallback', async () => {
    service.on('GET', '/tasks/5/evidence', { status: 500, body: { detail: ' ' } })
    const { e } = setup()
    await e.showEvidence(task(5))
    expect(ui.message.error).toHaveBeenCalledWith('原文出处加载失败')
  })

  it('a narrow window switches to the transcript first', async () => {
    vi.stubGlobal('innerWidth', 390)
    service.on('GET', '/tasks/5/evidence', { status: 200, body: { items: [ev(1, 0, 3)] } })
    const { e, showText, scrolled } = setup()
    await e.showEvidence(task(5))
    expect(showText).toHaveBeenCalledOnce()
    expect(scrolled(1)).toHaveBeenCalled()
    vi.unstubAllGlobals()
  })
})

describe('keyboard review', () => {
  const key = (k: string, over: KeyboardEventInit = {}, target?: Element) => {
    const e = new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true, ...over })
    ;(target ?? window).dispatchEvent(e)
    return e
  }

  it.each([
    ['j', {}, 'next'],
    ['ArrowDown', {}, 'next'],
    ['K', {}, 'prev'],
    ['c', {}, 'confirm'],
    ['r', {}, 'reject'],
    ['u', {}, 'undo'],
    ['e', {}, 'edit'],
    ['o', {}, 'evidence'],
    ['x', {}, 'toggle'],
    ['?', {}, 'help'],
    ['c', { ctrlKey: true }, null],
    ['c', { metaKey: true }, null],
    ['c', { isComposing: true }, null],
    ['q', {}, null],
  ])('%s %j gives %s', (k, over, command) => {
    expect(commandOf(new KeyboardEvent('keydown', { key: k, ...over }))).toBe(command)
  })

  const scopes: Array<() => void> = []
  afterEach(() => scopes.splice(0).forEach((stop) => stop()))

  function setup(list: Task[]) {
    const tasks = ref(list)
    const calls: string[] = []
    const act = (name: string) => (t: Task) => calls.push(`${name}:${t.id}`)
    const scope = effectScope()
    const k = scope.run(() =>
      useReviewKeys({
        tasks: () => tasks.value,
        confirm: act('confirm'),
        reject: act('reject'),
        undo: act('undo'),
        edit: act('edit'),
        evidence: act('evidence'),
        toggle: act('toggle'),
      }),
    )!
    scopes.push(() => scope.stop())
    return { k, tasks, calls, stop: () => scope.stop() }
  }

  it('moves between cards and acts on the focused one', () => {
    const { k, calls, stop } = setup([task(1), task(2), task(3)])
    key('c')
    expect(calls).toEqual([])
    key('j')
    key('j')
    key('c')
    key('k')
    key('k')
    key('k')
    key('r')
    key('u')
    key('e')
    key('o')
    key('x')
    expect(k.focusedId.value).toBe(1)
    expect(calls).toEqual(['confirm:2', 'reject:1', 'undo:1', 'edit:1', 'evidence:1', 'toggle:1'])
    key('?')
    expect(k.helpOpen.value).toBe(true)
    key('Escape')
    expect(k.helpOpen.value).toBe(false)
    stop()
    key('j')
    expect(k.focusedId.value).toBe(1)
  })

  it('nothing fires while typing in a field or inside a dialog', () => {
    const { calls } = setup([task(1)])
    key('j')
    for (const html of [
      '<input>',
      '<textarea></textarea>',
      '<div contenteditable="true"></div>',
      '<div role="dialog"><button></button></div>',
    ]) {
      document.body.innerHTML = html
      const target = document.body.querySelector('button') ?? document.body.firstElementChild!
      const e = key('c', {}, target)
      expect(e.defaultPrevented).toBe(false)
    }
    expect(calls).toEqual([])
  })

  it('a card that leaves the list hands the focus to the one in its place', async () => {
    const { k, tasks } = setup([task(1), task(2), task(3)])
    key('j')
    key('j')
    tasks.value = [task(1), task(3)]
    await nextTick()
    expect(k.focusedId.value).toBe(3)
    tasks.value = [task(1)]
    await nextTick()
    expect(k.focusedId.value).toBe(1)
  })
})
