// Keyboard review of the detail page's cards: move, confirm, reject, undo, edit, evidence, tick.
import { nextTick, onScopeDispose, ref, watch } from 'vue'
import type { Task } from '@/api/types'

export type ReviewCommand = 'next' | 'prev' | 'confirm' | 'reject' | 'undo' | 'edit' | 'evidence' | 'toggle' | 'help'

/** Keys as `KeyboardEvent.key`, lower-cased; the help lists them in this order. */
export const REVIEW_KEYS: ReadonlyArray<{ keys: string[]; shown: string; command: ReviewCommand; label: string }> = [
  { keys: ['j', 'arrowdown'], shown: 'J / ↓', command: 'next', label: '下一条' },
  { keys: ['k', 'arrowup'], shown: 'K / ↑', command: 'prev', label: '上一条' },
  { keys: ['c'], shown: 'C', command: 'confirm', label: '确认' },
  { keys: ['r'], shown: 'R', command: 'reject', label: '忽略' },
  { keys: ['u'], shown: 'U', command: 'undo', label: '撤销' },
  { keys: ['e'], shown: 'E', command: 'edit', label: '编辑' },
  { keys: ['o'], shown: 'O', command: 'evidence', label: '查看原文' },
  { keys: ['x'], shown: 'X', command: 'toggle', label: '勾选 / 取消勾选' },
  { keys: ['?'], shown: '?', command: 'help', label: '显示 / 隐藏快捷键' },
]

const COMMANDS = new Map(REVIEW_KEYS.flatMap((k) => k.keys.map((key) => [key, k.command] as const)))

/** True when the key belongs to something the user is typing into, or to an open dialog. */
export function isTypingTarget(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false
  return (
    target.closest('input, textarea, select, [contenteditable=""], [contenteditable="true"], [role="dialog"]') !== null
  )
}

export function commandOf(e: KeyboardEvent): ReviewCommand | null {
  if (e.defaultPrevented || e.isComposing || e.ctrlKey || e.metaKey || e.altKey) return null
  if (isTypingTarget(e.target)) return null
  return COMMANDS.get(e.key.toLowerCase()) ?? null
}

export interface ReviewKeyActions {
  /** The visible tasks, in the order the cards show them. */
  tasks: () => readonly Task[]
  confirm: (task: Task) => void
  reject: (task: Task) => void
  undo: (task: Task) => void
  edit: (task: Task) => void
  evidence: (task: Task) => void
  toggle: (task: Task) => void
  /** False while the page shows something else than its cards (loading, failure panel). */
  enabled?: () => boolean
}

export function useReviewKeys(actions: ReviewKeyActions) {
  const focusedId = ref<number | null>(null)
  const helpOpen = ref(false)

  function reveal() {
    void nextTick(() => {
      document.querySelector(`[data-task-id="${focusedId.value}"]`)?.scrollIntoView({ block: 'nearest' })
    })
  }

  function move(step: 1 | -1) {
    const list = actions.tasks()
    if (list.length === 0) return
    const at = list.findIndex((t) => t.id === focusedId.value)
    const next = at < 0 ? (step === 1 ? 0 : list.length - 1) : Math.min(list.length - 1, Math.max(0, at + step))
    focusedId.value = list[next].id
    reveal()
  }

  // A card that leaves the list (a rejected task under "全部") hands the focus to the one now in its place.
  watch(
    () => actions.tasks().map((t) => t.id),
    (ids, old) => {
      if (focusedId.value === null || ids.includes(focusedId.value)) return
      const was = old?.indexOf(focusedId.value) ?? -1
      focusedId.value = ids.length === 0 ? null : ids[Math.min(Math.max(was, 0), ids.length - 1)]
    },
  )

  function onKey(e: KeyboardEvent) {
    if (actions.enabled && !actions.enabled()) return
    if (e.key === 'Escape' && helpOpen.value) {
      helpOpen.value = false
      return
    }
    const command = commandOf(e)
    if (command === null) return
    e.preventDefault()
    if (command === 'help') helpOpen.value = !helpOpen.value
    else if (command === 'next') move(1)
    else if (command === 'prev') move(-1)
    else {
      const task = actions.tasks().find((t) => t.id === focusedId.value)
      if (task) actions[command](task)
    }
  }

  window.addEventListener('keydown', onKey)
  onScopeDispose(() => window.removeEventListener('keydown', onKey))

  return { focusedId, helpOpen }
}
