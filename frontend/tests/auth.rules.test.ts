import { describe, expect, it } from 'vitest'
import { filterCode, isCode, isEmail, passwordStrength, toAuthMode } from '@/views/auth/rules'

describe('sign-in input rules', () => {
  it.each([
    ['a@b.c', true],
    ['user.name+tag@example.co.uk', true],
    ['张三@例子.中国', true],
    ['a@b', false],
    ['@b.c', false],
    ['a@.c', false],
    ['a@..c', true], // the part before the dot may itself be a dot
    ['a@b.', false],
    ['a b@c.d', false],
    ['a@@b.c', false],
    ['', false],
  ])('e-mail %j -> %s', (text, ok) => {
    expect(isEmail(text)).toBe(ok)
  })

  it.each([
    ['ab12 34x5678', '123456'],
    ['12345', '12345'],
    ['１２３４５６', ''], // full-width digits are not 0-9
    ['987654321', '987654'],
  ])('code filter %j -> %j', (input, out) => {
    expect(filterCode(input)).toBe(out)
  })

  it.each([
    ['123456', true],
    [' 123456 ', true],
    ['12345', false],
    ['1234567', false],
    ['12a456', false],
  ])('code %j valid: %s', (code, ok) => {
    expect(isCode(code)).toBe(ok)
  })

  it.each([
    ['', 0, '弱', '#d93025'],
    ['abc', 1, '弱', '#d93025'],
    ['abcdefgh', 2, '中', '#e8a33d'],
    ['abcdefg1', 3, '强', '#2f855a'],
    ['abcdefg1!', 4, '强', '#2f855a'],
    ['12345678', 2, '中', '#e8a33d'],
    ['密码密码密码密码', 2, '中', '#e8a33d'],
  ])('strength of %j is %i (%s)', (pw, score, label, color) => {
    expect(passwordStrength(pw)).toEqual({ score, label, color })
  })

  it.each([
    ['register', 'register'],
    ['reset', 'reset'],
    ['login', 'login'],
    [undefined, 'login'],
    ['other', 'login'],
  ])('route mode %j reads as %s', (meta, mode) => {
    expect(toAuthMode(meta)).toBe(mode)
  })
})
