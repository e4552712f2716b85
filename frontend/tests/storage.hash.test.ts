import { createHash } from 'node:crypto'
import { describe, expect, it } from 'vitest'
import { FILE_SLICE_BYTES, hashFile, hashText } from '@/storage/hash'

const sha = (bytes: Uint8Array | string) => createHash('sha256').update(bytes).digest('hex')
const EMPTY = sha('')

/** A blob that records the slices read from it. */
class CountingBlob extends Blob {
  slices: Array<[number, number]> = []
  override slice(start?: number, end?: number, type?: string): Blob {
    this.slices.push([start ?? 0, end ?? this.size])
    return super.slice(start, end, type)
  }
}

function bytesOf(n: number): Uint8Array<ArrayBuffer> {
  const b = new Uint8Array(n)
  for (let i = 0; i < n; i++) b[i] = (i * 31 + (i >> 12)) & 0xff
  return b
}

describe('hashing a file', () => {
  it.each([
    ['empty', 0, []],
    ['one byte', 1, [[0, 1]]],
    ['exactly one slice', FILE_SLICE_BYTES, [[0, FILE_SLICE_BYTES]]],
    [
      'one byte more than a slice',
      FILE_SLICE_BYTES + 1,
      [
        [0, FILE_SLICE_BYTES],
        [FILE_SLICE_BYTES, FILE_SLICE_BYTES + 1],
      ],
    ],
  ])('%s: reads the slices %j and digests the whole content', async (_, size, slices) => {
    const bytes = bytesOf(size as number)
    const blob = new CountingBlob([bytes])
    expect(await hashFile(blob)).toBe(sha(bytes))
    expect(blob.slices).toEqual(slices)
  })
})

describe('hashing a text', () => {
  it('digests the UTF-8 bytes exactly as passed', async () => {
    const cases = ['', '会议纪要 🙂', ' 会议 ', '第一行\r\n第二行', '第一行\n第二行', '\ud800']
    const digests = await Promise.all(cases.map(hashText))
    // the unpaired surrogate is encoded as U+FFFD
    expect(digests).toEqual(cases.map((t) => sha(Buffer.from(t.replace('\ud800', '\ufffd'), 'utf8'))))
    expect(digests[0]).toBe(EMPTY)
    expect(new Set(digests).size).toBe(cases.length)
  })

  it('gives a text and a file of the same bytes the same digest', async () => {
    const text = '张伟：周五前提交设计稿。\n李娜：好的 👍'
    expect(await hashFile(new Blob([new TextEncoder().encode(text)]))).toBe(await hashText(text))
    expect(await hashFile(new Blob([]))).toBe(await hashText(''))
  })
})
