import { beforeEach, describe, expect, it } from 'vitest'
import { db, type DocRecord } from '@/storage/db'
import { digestsHere, findDoc } from '@/storage/attach'

const KEY = 'quelo.auth.userId'
const A = 'a'.repeat(64)
const B = 'b'.repeat(64)
const C = 'c'.repeat(64)

const doc = (sha256: string, ownerId: number | undefined, title: string): DocRecord => ({
  sha256,
  title,
  meetingDate: '2026-01-05',
  kind: 'text',
  text: title,
  byteSize: 3,
  createdAt: 1,
  ownerId,
})

beforeEach(async () => {
  localStorage.clear()
  await db.docs.clear()
  await db.docs.bulkAdd([
    doc(A, 12, 'A of 12'),
    doc(A, 1, 'A of 1, first'),
    doc(A, 1, 'A of 1, second'),
    doc(B, 1, 'B of 1'),
    doc(C, undefined, 'C of nobody'),
  ])
})

describe('looking up one document', () => {
  it.each([
    [A, 1, 'A of 1, first'],
    [A, 12, 'A of 12'],
    [B, 12, null],
    [C, 1, null],
    ['d'.repeat(64), 1, null],
  ])('%s for owner %i finds %j', async (digest, owner, want) => {
    expect((await findDoc(digest, owner))?.title ?? null).toBe(want)
  })

  it('defaults to the current owner and finds nothing without one', async () => {
    localStorage.setItem(KEY, '12')
    expect((await findDoc(A))?.title).toBe('A of 12')
    localStorage.removeItem(KEY)
    expect(await findDoc(A)).toBeNull()
  })
})

describe('which digests are here', () => {
  const D = 'd'.repeat(64)
  it.each([
    ['the owner with two records of one digest', [A, B, C, D], 1, [A, B]],
    ['another owner of a shared digest', [A, B, C, D], 12, [A]],
    ['a record without an owner belongs to nobody', [C], 1, []],
    ['repeated digests', [B, B, B], 1, [B]],
    ['an owner with no records', [A, B], 99, []],
    ['an empty list', [], 1, []],
    ['nobody signed in', [A, B], null, []],
  ] as const)('%s', async (_what, digests, owner, want) => {
    expect([...(await digestsHere(digests, owner))].sort()).toEqual(want)
  })
})
