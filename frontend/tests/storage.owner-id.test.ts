import { beforeEach, describe, expect, it, vi } from 'vitest'
import { db } from '@/storage/db'
import { currentOwnerId, parseOwnerId, setCurrentOwner } from '@/storage/owner'

const KEY = 'quelo.auth.userId'

beforeEach(async () => {
  localStorage.clear()
  await db.meta.clear()
})

describe('current owner id', () => {
  it.each([
    ['42', 42],
    ['  42  ', 42],
    ['1', 1],
    ['9007199254740991', 9007199254740991],
    ['9007199254740992', null],
    ['0', null],
    ['-3', null],
    ['2.5', null],
    ['abc', null],
    ['   ', null],
    ['', null],
    ['1e3', 1000],
    ['0x10', 16],
  ])('%j reads as %j', (stored, want) => {
    localStorage.setItem(KEY, stored)
    expect(currentOwnerId()).toBe(want)
  })

  it('an absent key reads as none', () => {
    expect(parseOwnerId(null)).toBeNull()
    expect(currentOwnerId()).toBeNull()
  })

  it('an unreadable storage reads as none', () => {
    vi.spyOn(window, 'localStorage', 'get').mockImplementation(() => {
      throw new Error('denied')
    })
    expect(currentOwnerId()).toBeNull()
  })
})

describe('set current owner', () => {
  async function lastOwner() {
    await vi.waitFor(async () => expect(await db.meta.get('lastOwnerId')).toBeDefined())
    return db.meta.get('lastOwnerId')
  }

  it('mirrors the id and the meta record', async () => {
    setCurrentOwner(7)
    expect(localStorage.getItem(KEY)).toBe('7')
    expect(await lastOwner()).toEqual({ k: 'lastOwnerId', v: 7 })
  })

  it('signing out removes the key and writes the meta record without a value', async () => {
    setCurrentOwner(7)
    await lastOwner()
    setCurrentOwner(null)
    expect(localStorage.getItem(KEY)).toBeNull()
    await vi.waitFor(async () => expect(await db.meta.get('lastOwnerId')).toEqual({ k: 'lastOwnerId' }))
    expect(currentOwnerId()).toBeNull()
  })

  it('writes the meta record in call order, even when the calls come at once', async () => {
    setCurrentOwner(7)
    setCurrentOwner(null)
    setCurrentOwner(9)
    await vi.waitFor(async () => expect(await db.meta.get('lastOwnerId')).toEqual({ k: 'lastOwnerId', v: 9 }))
  })

  it('completes its write under the fake clock the timer tests use', async () => {
    // The database schedules through setImmediate and microtasks, which the fake clock must leave alone.
    vi.useFakeTimers()
    try {
      setCurrentOwner(5)
      for (let i = 0; i < 200 && (await db.meta.get('lastOwnerId'))?.v !== 5; i++)
        await new Promise((r) => setImmediate(r))
      expect(await db.meta.get('lastOwnerId')).toEqual({ k: 'lastOwnerId', v: 5 })
    } finally {
      vi.useRealTimers()
    }
  })

  it('never fails on a broken storage', () => {
    vi.spyOn(window, 'localStorage', 'get').mockImplementation(() => {
      throw new Error('denied')
    })
    expect(() => setCurrentOwner(3)).not.toThrow()
  })
})
