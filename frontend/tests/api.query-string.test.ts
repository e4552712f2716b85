import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { buildQuery } from '@/api/query'
import { listMeetings, listMeetingTasks } from '@/api/meetings'
import { queryTasks } from '@/api/tasks'
import { getMeetingHistory } from '@/api/review'
import type { TaskQuery } from '@/api/types'
import { fakeService } from './support/fakeService'

let service: ReturnType<typeof fakeService>
beforeEach(() => {
  service = fakeService()
    .on('GET', '/tasks', { status: 200, body: { items: [], total: 0 } })
    .on('GET', '/meetings', { status: 200, body: { items: [] } })
    .on('GET', '/meetings/5/tasks', { status: 200, body: { items: [] } })
    .on('GET', '/meetings/5/history', { status: 200, body: { items: [], total: 0 } })
})
afterEach(() => service.restore())

describe('task query', () => {
  const cases: Array<[string, TaskQuery, string]> = [
    [
      'two statuses and a spaced search',
      { status: ['pending', 'done'], q: 'a b' },
      '/api/tasks?status=pending&status=done&q=a+b',
    ],
    ['nothing set', { status: [] }, '/api/tasks'],
    ['empty search text is left out', { q: '', priority: '', source: '' }, '/api/tasks'],
    ['offset 0 is sent', { offset: 0 }, '/api/tasks?offset=0'],
    [
      'keys in their fixed order whatever the object order',
      {
        limit: 20,
        q: 'x',
        due_to: '2026-01-31',
        status: ['confirmed'],
        source: 'manual',
        due_from: '2026-01-01',
        assignee: '张三',
        priority: 'high',
        offset: 40,
      },
      '/api/tasks?status=confirmed&priority=high&assignee=%E5%BC%A0%E4%B8%89&q=x&source=manual&due_from=2026-01-01&due_to=2026-01-31&offset=40&limit=20',
    ],
    ['reserved characters', { q: 'a:b$c,d&e=f+g/h?#%' }, '/api/tasks?q=a:b$c,d%26e%3Df%2Bg%2Fh%3F%23%25'],
  ]
  it.each(cases)('%s', async (_n, query, url) => {
    await queryTasks(query)
    expect(service.seen[0].url).toBe(url)
  })
})

describe('fixed list queries', () => {
  it('lists ask for at most 200 records', async () => {
    await listMeetings()
    await listMeetingTasks(5)
    expect(service.seen.map((r) => r.url)).toEqual(['/api/meetings?limit=200', '/api/meetings/5/tasks?limit=200'])
  })

  it.each([
    [1, '/api/meetings/5/history?offset=0&limit=20'],
    [3, '/api/meetings/5/history?offset=40&limit=20'],
  ])('history page %i', async (page, url) => {
    await getMeetingHistory(5, page)
    expect(service.seen[0].url).toBe(url)
  })
})

describe('buildQuery', () => {
  it('writes nothing for no keys', () => {
    expect(buildQuery([])).toBe('')
    expect(
      buildQuery([
        ['a', undefined],
        ['b', null],
        ['c', []],
      ]),
    ).toBe('')
  })
})
