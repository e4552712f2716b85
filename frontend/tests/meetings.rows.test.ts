import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import MeetingRows from '@/views/meetings/MeetingRows.vue'
import { meeting } from './support/records'

const A = 'a'.repeat(64)
const B = 'b'.repeat(64)
const rows = [meeting(3, { raw_sha256: A }), meeting(2, { raw_sha256: B }), meeting(1, { raw_sha256: A })]

function mountRows(checking = false) {
  return mount(MeetingRows, { props: { meetings: rows, checking, local: new Set([A]) }, attachTo: document.body })
}

describe('meeting rows', () => {
  it('shows each mark as it is known, with the tip only where the source is elsewhere', async () => {
    const w = mountRows(true)
    const marks = () =>
      w.findAll('[data-testid="meeting-local"]').map((m) => [m.text(), m.classes().join(' '), m.attributes('title')])
    expect(marks().map((m) => m[0])).toEqual(['检查中', '检查中', '检查中'])
    expect(marks()[0]).toEqual(['检查中', 'chip', undefined])
    await w.setProps({ checking: false })
    expect(marks()).toEqual([
      ['原文在本机', 'mt-tag mt-tag-ok', undefined],
      ['原文不在本机', 'mt-tag', '原文和录音只保存在创建它的那台设备上，不会上传服务器'],
      ['原文在本机', 'mt-tag mt-tag-ok', undefined],
    ])
    w.unmount()
  })

  it.each([
    [
      'a click on the row opens its meeting',
      (w: ReturnType<typeof mountRows>) => w.findAll('.mt-title')[1].trigger('click'),
      [['open', 2]],
    ],
    [
      'Enter on the row opens it',
      (w: ReturnType<typeof mountRows>) => w.findAll('li')[2].trigger('keydown', { key: 'Enter' }),
      [['open', 1]],
    ],
    [
      'the delete button asks to remove, and opens nothing',
      (w: ReturnType<typeof mountRows>) => w.findAll('.mt-delete')[0].trigger('click'),
      [['remove', 3]],
    ],
    [
      'Enter on the delete button does not open the meeting',
      (w: ReturnType<typeof mountRows>) => w.findAll('.mt-delete')[0].trigger('keydown', { key: 'Enter' }),
      [],
    ],
    [
      'a click on the list beside the rows does nothing',
      (w: ReturnType<typeof mountRows>) => w.find('ul').trigger('click'),
      [],
    ],
  ])('%s', async (_what, act, want) => {
    const w = mountRows()
    await act(w)
    const seen = (['open', 'remove'] as const).flatMap((name) =>
      (w.emitted(name) ?? []).map((args) => [name, (args[0] as { id: number }).id]),
    )
    expect(seen).toEqual(want)
    w.unmount()
  })
})
