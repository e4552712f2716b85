import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { clearCodeCooldown, codeCooldownSeconds, startCodeCooldown } from '@/stores/authPersist'

const KEY = 'quelo.auth.codeUntil'
const NOW = Date.UTC(2026, 0, 5, 8, 0, 0)

beforeEach(() => {
  sessionStorage.clear()
  vi.useFakeTimers()
  vi.setSystemTime(NOW)
})
afterEach(() => vi.useRealTimers())

describe('seconds left', () => {
  it.each([
    ['59.2 s ahead rounds up', String(NOW + 59_200), 60],
    ['exactly 60 s ahead', String(NOW + 60_000), 60],
    ['1 ms ahead', String(NOW + 1), 1],
    ['now', String(NOW), 0],
    ['in the past', String(NOW - 5_000), 0],
    ['not a number', 'abc', 0],
    ['empty', '', 0],
    ['infinite', 'Infinity', 0],
  ])('%s', (_n, stored, want) => {
    sessionStorage.setItem(KEY, stored)
    expect(codeCooldownSeconds()).toBe(want)
  })

  it('is 0 with nothing stored', () => {
    expect(codeCooldownSeconds()).toBe(0)
  })

  it('counts down as time passes', () => {
    startCodeCooldown(60)
    expect(sessionStorage.getItem(KEY)).toBe(String(NOW + 60_000))
    vi.advanceTimersByTime(30_500)
    expect(codeCooldownSeconds()).toBe(30)
    clearCodeCooldown()
    expect(sessionStorage.getItem(KEY)).toBeNull()
    expect(codeCooldownSeconds()).toBe(0)
  })

  it('reads an unusable storage as nothing stored and ignores failed writes', () => {
    vi.spyOn(window, 'sessionStorage', 'get').mockImplementation(() => {
      throw new Error('denied')
    })
    expect(() => startCodeCooldown(60)).not.toThrow()
    expect(() => clearCodeCooldown()).not.toThrow()
    expect(codeCooldownSeconds()).toBe(0)
  })
})
