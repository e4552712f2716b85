import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { EARLY_MS, startEarly, takeEarly } from '@/api/early'

const TOKEN_KEY = 'quelo.auth.token'

beforeEach(() => {
  vi.useFakeTimers()
  localStorage.setItem(TOKEN_KEY, 'tok-a')
})
afterEach(() => {
  vi.useRealTimers()
  localStorage.clear()
})

describe('a first read started beside the sign-in check', () => {
  it.each([
    ['taken once, for the same key and sign-in', () => undefined, 'early', 'fresh'],
    ['not taken under another sign-in', () => localStorage.setItem(TOKEN_KEY, 'tok-b'), 'fresh', 'fresh'],
    ['not taken after signing out', () => localStorage.removeItem(TOKEN_KEY), 'fresh', 'fresh'],
    ['not taken once too old', () => vi.advanceTimersByTime(EARLY_MS), 'fresh', 'fresh'],
  ])('%s', async (_name, meanwhile, first, second) => {
    startEarly('k', () => Promise.resolve('early'))
    meanwhile()
    const fresh = vi.fn(() => Promise.resolve('fresh'))
    expect(await takeEarly('k', fresh)).toBe(first)
    expect(await takeEarly('k', fresh)).toBe(second)
  })

  it('starts nothing without a stored sign-in, and another key reads anew', async () => {
    localStorage.removeItem(TOKEN_KEY)
    const call = vi.fn(() => Promise.resolve('early'))
    startEarly('k', call)
    expect(call).not.toHaveBeenCalled()
    localStorage.setItem(TOKEN_KEY, 'tok-a')
    startEarly('k', () => Promise.resolve('early'))
    expect(await takeEarly('other', () => Promise.resolve('fresh'))).toBe('fresh')
  })

  it('hands a failed early read to the page that takes it', async () => {
    startEarly('k', () => Promise.reject(new Error('down')))
    await expect(takeEarly('k', () => Promise.resolve('fresh'))).rejects.toThrow('down')
  })

  it.each([
    ['an early answer that fits is taken', 'early', 'early'],
    ['one that does not fit gives way to a fresh read', 'stale', 'fresh'],
  ])('%s', async (_name, early, want) => {
    startEarly('k', () => Promise.resolve(early))
    const fresh = vi.fn(() => Promise.resolve('fresh'))
    expect(await takeEarly('k', fresh, (a) => a === 'early')).toBe(want)
    expect(fresh).toHaveBeenCalledTimes(want === 'fresh' ? 1 : 0)
  })
})
