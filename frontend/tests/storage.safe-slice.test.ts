import { describe, expect, it } from 'vitest'
import { codePointSlicer, countCodePoints, safeSlice } from '@/storage/slice'

describe('character-safe slice', () => {
  const text = 'a😀b'
  it.each([
    [1, 2, '😀'],
    [0, 1, 'a'],
    [0, 3, text],
    [-5, 2, 'a😀'],
    [2, 99, 'b'],
    [2, 1, ''],
    [9, 12, ''],
    [0, 0, ''],
  ])('from %i to %i gives %j', (start, end, want) => {
    expect(safeSlice(text, start, end)).toBe(want)
    expect(codePointSlicer(text)(start, end)).toBe(want)
  })

  it('counts a character outside the BMP once', () => {
    expect(countCodePoints('一二三四五六七八九十一二三四五六七八九十🙂')).toBe(21)
    expect(countCodePoints('')).toBe(0)
  })
})
