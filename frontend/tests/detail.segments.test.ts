import { describe, expect, it } from 'vitest'
import { segment } from './support/records'
import { codePointIndex, segmentPieces, timeLabel } from '@/views/meeting/segmentPieces'
import { cutSegments, evidenceHighlights, meetingIdOf } from '@/views/meeting/useMeetingDetail'

const drawn = (pieces: ReturnType<typeof segmentPieces>) =>
  pieces.map((p) => `${p.highlighted ? 'H' : ''}${p.active ? 'A' : ''}:${p.text}`)

describe('segment pieces', () => {
  it.each([
    ['no ranges', [], null, [':abcdefghij']],
    [
      'overlapping and touching ranges merge',
      [
        { start: 1, end: 3 },
        { start: 2, end: 4 },
        { start: 4, end: 5 },
      ],
      null,
      [':a', 'H:bcde', ':fghij'],
    ],
    [
      'out-of-range and empty ranges are clamped or dropped',
      [
        { start: -3, end: 2 },
        { start: 8, end: 99 },
        { start: 5, end: 5 },
      ],
      null,
      ['H:ab', ':cdefgh', 'H:ij'],
    ],
    [
      'a mark inside a highlight splits it',
      [{ start: 2, end: 8 }],
      { start: 104, end: 106 },
      [':ab', 'H:cd', 'HA:ef', 'H:gh', ':ij'],
    ],
    ['a mark before the segment is clamped', [], { start: 90, end: 102 }, ['A:ab', ':cdefghij']],
  ])('%s', (_, ranges, mark, want) => {
    expect(drawn(segmentPieces('abcdefghij', 100, ranges, mark))).toEqual(want)
  })

  it('counts characters outside the BMP once', () => {
    expect(drawn(segmentPieces('a😀b', 0, [{ start: 1, end: 2 }], null))).toEqual([':a', 'H:😀', ':b'])
  })
})

describe('time label', () => {
  it.each([
    [{ start_ms: 62 * 60_000 + 5_900, start_offset: 0, end_offset: 1 }, '62:05'],
    [{ start_ms: 75_500, start_offset: 0, end_offset: 1 }, '1:15'],
    [{ start_ms: 0, start_offset: 3, end_offset: 9 }, '0:00'],
    [{ start_ms: null, start_offset: 10, end_offset: 42 }, '10–42'],
  ])('%j shows %s', (seg, want) => {
    expect(timeLabel(seg)).toBe(want)
  })
})

describe('selection offsets', () => {
  // 'a😀b': UTF-16 units a=0, 😀=1..2, b=3
  it.each([
    [-1, 0],
    [0, 0],
    [1, 1],
    [2, 1],
    [3, 2],
    [4, 3],
    [9, 3],
  ])('%i UTF-16 units give code point %i', (units, want) => {
    expect(codePointIndex('a😀b', units)).toBe(want)
  })
})

describe('detail page data', () => {
  it('cuts each segment out of the source by code-point offsets, clamping past the end', () => {
    const text = '李娜：好的😀。张伟：收到'
    const segs = [
      { ...segment(1), start_offset: 0, end_offset: 7 },
      { ...segment(2), start_offset: 7, end_offset: 99 },
    ]
    expect([...cutSegments(text, segs)]).toEqual([
      [1, '李娜：好的😀。'],
      [2, '张伟：收到'],
    ])
  })

  it('moves evidence into its segment and drops spans of unknown segments', () => {
    const segs = [{ ...segment(1), start_offset: 10, end_offset: 30 }]
    const ev = [
      { task_id: 1, segment_id: 1, start_offset: 12, end_offset: 15 },
      { task_id: 2, segment_id: 1, start_offset: 5, end_offset: 11 },
      { task_id: 3, segment_id: 9, start_offset: 1, end_offset: 2 },
    ]
    expect([...evidenceHighlights(ev, segs)]).toEqual([
      [
        1,
        [
          { start: 2, end: 5 },
          { start: 0, end: 1 },
        ],
      ],
    ])
  })

  it.each([
    ['12', 12],
    ['abc', 0],
    ['', 0],
    ['Infinity', 0],
  ])('route id %j asks for meeting %i', (raw, want) => {
    expect(meetingIdOf(raw)).toBe(want)
  })
})
