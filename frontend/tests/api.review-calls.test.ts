import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { adoptCandidate, candidateToTask, previewReparseAll, reparseAll, reparseRange, undoTask } from '@/api/review'
import type { ReparseCandidate } from '@/api/types'
import { fakeService } from './support/fakeService'

const candidate = (due: string | null): ReparseCandidate => ({
  title: '整理纪要',
  description: null,
  assignee_name: '王五',
  due_date: due,
  priority: 'high',
  confidence: 0.7,
  evidence_quote: '王五整理纪要',
  evidence_start_offset: 3,
  evidence_end_offset: 9,
})

let service: ReturnType<typeof fakeService>
beforeEach(() => {
  service = fakeService()
})
afterEach(() => service.restore())

describe('adopting a candidate', () => {
  it.each([
    [null, 'unknown'],
    ['2026-02-01', 'day'],
  ])('due date %s is sent with granularity %s', async (due, granularity) => {
    service.on('POST', '/meetings/3/tasks', { status: 201 })
    await adoptCandidate(3, candidateToTask('全文', candidate(due)))
    expect(service.seen[0].body).toEqual({ text: '全文', ...candidate(due), due_granularity: granularity })
  })
})

describe('review calls and their time-outs', () => {
  it('re-parse, preview, re-parse all and undo', async () => {
    service
      .on('POST', '/meetings/3/reparse', { status: 200, body: { items: [] } })
      .on('POST', '/meetings/3/reparse-all/preview', {
        status: 200,
        body: { to_delete: 1, to_keep_manual: 2, logs_to_delete: 3 },
      })
      .on('POST', '/meetings/3/reparse-all', { status: 200, body: { added: 1, removed: 1, task_count: 4 } })
      .on('POST', '/tasks/8/undo', { status: 200, body: { task: { id: 8 } } })
    await reparseRange(3, { text: 'abc', start_offset: 0, end_offset: 2, base_date: '2026-01-05' })
    await previewReparseAll(3)
    await reparseAll(3, 'abc', '2026-01-05')
    expect((await undoTask(8)).task.id).toBe(8)
    expect(service.seen.map((r) => [r.url, r.timeout, r.body])).toEqual([
      ['/api/meetings/3/reparse', 120_000, { text: 'abc', start_offset: 0, end_offset: 2, base_date: '2026-01-05' }],
      ['/api/meetings/3/reparse-all/preview', 15_000, undefined],
      ['/api/meetings/3/reparse-all', 300_000, { text: 'abc', base_date: '2026-01-05', confirm: true }],
      ['/api/tasks/8/undo', 15_000, undefined],
    ])
  })
})
