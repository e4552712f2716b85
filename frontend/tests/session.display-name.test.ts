import { describe, expect, it } from 'vitest'
import { avatarLetter, displayNameOf } from '@/stores/displayName'

describe('display name', () => {
  it.each([
    ['no user', null, ''],
    ['nickname trimmed', { id: 1, email: 'li@x.cn', nickname: '  小李 ' }, '小李'],
    ['blank nickname falls back to the local part', { id: 1, email: 'li.ming@x.cn', nickname: '   ' }, 'li.ming'],
    ['null nickname', { id: 1, email: 'wang@x.cn', nickname: null }, 'wang'],
    ['absent nickname', { id: 1, email: 'zhao@x.cn' }, 'zhao'],
    ['first at sign counts', { id: 1, email: 'a@b@c', nickname: '' }, 'a'],
    ['address without at sign', { id: 1, email: 'localonly', nickname: null }, 'localonly'],
  ])('%s', (_n, user, want) => {
    expect(displayNameOf(user)).toBe(want)
  })

  // The second column is the letter with grapheme segmentation, the third without it (first code point).
  it.each([
    ['小李', '小', '小'],
    ['li', 'l', 'l'],
    ['', '', ''],
    ['😀x', '😀', '😀'],
    ['👍🏽好', '👍🏽', '👍'],
    ['👨‍👩‍👧 家', '👨‍👩‍👧', '👨'],
    ['🇨🇳中', '🇨🇳', '🇨'],
    ['e\u0301t', 'e\u0301', 'e'],
    ['a', 'a', 'a'],
    ['李\u0301', '李\u0301', '李'],
    ['\u1100\u1161x', '\u1100\u1161', '\u1100'],
    ['\u304b\u3099た', '\u304b\u3099', '\u304b'],
  ])('avatar of %s', (name, grapheme, codePoint) => {
    expect(avatarLetter(name)).toBe(grapheme)
    expect(avatarLetter(name, null)).toBe(codePoint)
  })
})
