import { describe, expect, it } from 'vitest'
import { choiceSummary, estimateTextWidth } from '@/views/tasks/choiceSummary'

const at13 = (t: string) => estimateTextWidth(t, 13)

describe('status filter summary', () => {
  // 104 px is the 150 px box less its padding and arrow; the phone layout gives the box the whole line.
  it.each<[string[], number, string, boolean]>([
    [[], 104, '', false],
    [['待确认'], 104, '待确认', false],
    [['待确认', '已完成'], 104, '待确认、已完成', false],
    [['已完成', '待确认'], 104, '已完成、待确认', false],
    [['待确认', '已确认', '已完成'], 104, '已选 3 项', true],
    [['待确认', '已确认', '已完成', '已忽略'], 104, '已选 4 项', true],
    [['待确认', '已确认', '已完成', '已忽略'], 320, '待确认、已确认、已完成、已忽略', false],
    // a single choice is never a count, even in a box too small for it
    [['待确认'], 20, '待确认', false],
  ])('%j in %i px shows %s', (labels, width, text, collapsed) => {
    const s = choiceSummary(labels, width, at13)
    expect([s.text, s.collapsed]).toEqual([text, collapsed])
    expect(s.full).toBe(labels.join('、'))
  })

  it.each([
    ['待确认', 39],
    ['abc', 23.4],
    ['、', 13],
    ['😀a', 20.8],
  ])('estimates %s as %f px at 13 px', (text, px) => {
    expect(at13(text)).toBeCloseTo(px)
  })
})
