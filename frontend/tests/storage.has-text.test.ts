import { describe, expect, it } from 'vitest'
import { hasText } from '@/storage/db'

describe('has-text test', () => {
  it.each([
    [{ text: ' ' }, true],
    [{ text: '会议' }, true],
    [{ text: '' }, false],
    [{}, false],
    [{ text: undefined }, false],
    [null, false],
  ])('%j gives %s', (doc, want) => {
    expect(hasText(doc)).toBe(want)
  })
})
