import { execFileSync } from 'node:child_process'
import { parse } from 'csv-parse/sync'
import ICAL from 'ical.js'
import { describe, expect, it } from 'vitest'
import type { Evidence, Segment } from '@/api/types'
import { buildCsv, csvCell } from '@/views/review/csvExport'
import { evidenceTextOf } from '@/views/review/evidenceText'
import { buildIcal, foldLine, icalEscape, icalStamp } from '@/views/review/icalExport'
import { task } from './support/records'

const utf8 = (s: string) => new TextEncoder().encode(s).length
const NOW = new Date(Date.UTC(2026, 0, 5, 3, 4, 5))

describe('CSV cells', () => {
  it.each([
    ['plain', '写周报', '写周报'],
    ['comma', 'a,b', '"a,b"'],
    ['double quote', '说"好"', '"说""好"""'],
    ['line feed', '一\n二', '"一\n二"'],
    ['carriage return inside', '一\r二', '"一\r二"'],
    ['empty', '', ''],
    ['formula =', '=1+2', "'=1+2"],
    ['formula +', '+86 123', "'+86 123"],
    ['formula -', '-5', "'-5"],
    ['formula @', '@SUM(A1)', "'@SUM(A1)"],
    ['leading tab', '\tx', "'\tx"],
    ['leading carriage return', '\rx', '"\'\rx"'],
    ['guard then quoting', '=HYPERLINK("x","y")', '"\'=HYPERLINK(""x"",""y"")"'],
    ['formula sign later in the cell', 'a=b', 'a=b'],
  ])('%s', (_name, value, cell) => {
    expect(csvCell(value)).toBe(cell)
  })
})

describe('CSV file', () => {
  const tasks = [
    task(1, { title: '评审, 定稿', assignee_name: '李娜', due_date: '2026-01-09', priority: 'high' }),
    task(2, { title: '他说"明天"', status: 'confirmed' }),
    task(3, { title: '=cmd|calc', assignee_name: null }),
    task(4, { title: '🎉'.repeat(100) + '长,'.repeat(50) }),
  ]

  it('starts with the byte order mark, uses CRLF between rows and none after the last', () => {
    const csv = buildCsv(tasks, () => '')
    const bytes = new TextEncoder().encode(csv)
    expect([...bytes.slice(0, 3)]).toEqual([0xef, 0xbb, 0xbf])
    expect(csv.split('\r\n')).toHaveLength(5)
    expect(csv.endsWith('\r\n')).toBe(false)
    expect(csv.slice(1).split('\r\n')[0]).toBe('任务名,负责人,截止日期,优先级,状态,证据原文')
  })

  it('reads back through a CSV parser with every value intact', () => {
    const csv = buildCsv(tasks, (t) => (t.id === 1 ? '第一段 | 第二段,有逗号' : ''))
    const rows = parse(csv, { bom: true }) as string[][]
    expect(rows).toEqual([
      ['任务名', '负责人', '截止日期', '优先级', '状态', '证据原文'],
      ['评审, 定稿', '李娜', '2026-01-09', 'high', 'pending', '第一段 | 第二段,有逗号'],
      ['他说"明天"', '', '', 'medium', 'confirmed', ''],
      ["'=cmd|calc", '', '', 'medium', 'pending', ''],
      ['🎉'.repeat(100) + '长,'.repeat(50), '', '', 'medium', 'pending', ''],
    ])
  })
})

describe('evidence text', () => {
  // Offsets count code points: the emoji is one.
  const text = '开会😀：李娜写周报，王强修复bug。'
  const segments: Segment[] = [{ id: 10, seq: 1, start_offset: 0, end_offset: 18 }]
  const ev = (task_id: number | null, segment_id: number, start: number, end: number): Evidence => ({
    task_id,
    segment_id,
    start_offset: start,
    end_offset: end,
  })

  it.each([
    ['two spans joined in the order received', [ev(1, 10, 10, 17), ev(1, 10, 4, 9)], '王强修复bug | 李娜写周报'],
    ['a span of another task and one of no task are left out', [ev(2, 10, 0, 2), ev(null, 10, 0, 2)], ''],
    ['a span whose segment is unknown is left out', [ev(1, 99, 0, 2), ev(1, 10, 2, 3)], '😀'],
    ['a span past the end is clamped', [ev(1, 10, 17, 400)], '。'],
  ])('%s', (_name, evidence, expected) => {
    expect(evidenceTextOf(1, evidence, segments, text)).toBe(expected)
  })

  it('is empty without local text', () => {
    expect(evidenceTextOf(1, [ev(1, 10, 0, 2)], segments, '')).toBe('')
  })
})

describe('iCalendar pieces', () => {
  it('writes one UTC time stamp, zero-padded', () => {
    expect(icalStamp(NOW)).toBe('20260105T030405Z')
    expect(icalStamp(new Date(Date.UTC(987, 10, 20, 13, 59, 0)))).toBe('09871120T135900Z')
  })

  it.each([
    ['backslash first', 'a\\;b', 'a\\\\\\;b'],
    ['semicolon and comma', '甲;乙,丙', '甲\\;乙\\,丙'],
    ['CRLF and LF', '一\r\n二\n三', '一\\n二\\n三'],
    ['lone CR', '一\r二', '一\\n二'],
    ['full-width semicolon stays', '甲；乙', '甲；乙'],
  ])('escapes %s', (_name, raw, escaped) => {
    expect(icalEscape(raw)).toBe(escaped)
  })

  const chinese40 = 'SUMMARY:' + '会'.repeat(40)
  const emoji = 'SUMMARY:' + '😀'.repeat(60)
  const ascii75 = 'X'.repeat(75)
  it.each([
    ['75 bytes stay whole', ascii75, [75]],
    ['76 bytes fold after 75', ascii75 + 'Y', [75, 2]],
    ['Chinese never cut', chinese40, [74, 55]],
    ['emoji never cut', emoji, [72, 73, 73, 33]],
  ])('%s', (_name, line, pieceBytes) => {
    const folded = foldLine(line)
    const pieces = folded.split('\r\n')
    // Each piece's byte count, the continuation space included.
    expect(pieces.map(utf8)).toEqual(pieceBytes)
    expect(pieces.slice(1).every((p) => p.startsWith(' '))).toBe(true)
    expect(pieces.map((p, i) => (i === 0 ? p : p.slice(1))).join('')).toBe(line)
    expect(folded).not.toContain('\uFFFD')
  })
})

describe('iCalendar file', () => {
  const tasks = [
    task(7, {
      title: '评审;定稿, 见\\共享盘\n第二行',
      assignee_name: '李娜',
      due_date: '2026-01-09',
      priority: 'high',
    }),
    task(8, { title: '没有日期', due_date: null }),
    task(9, { title: '🎉'.repeat(100) + '长'.repeat(100), due_date: '2026-02-28', status: 'confirmed' }),
    task(10, { title: '空白日期', due_date: '  ' }),
  ]
  const file = buildIcal(tasks, NOW)

  it('counts exported and skipped tasks and ends with CRLF', () => {
    expect([file.exported, file.skipped]).toEqual([2, 2])
    expect(file.content.endsWith('END:VCALENDAR\r\n')).toBe(true)
    expect(file.content.startsWith('BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//tarnwick//CN\r\n')).toBe(true)
    expect(file.content.split('\r\n').every((l) => utf8(l) <= 75)).toBe(true)
    expect(file.content.match(/DTSTAMP:(\S+)/g)).toEqual(['DTSTAMP:20260105T030405Z', 'DTSTAMP:20260105T030405Z'])
  })

  it('still writes a calendar when every task was skipped', () => {
    const none = buildIcal([task(1)], NOW)
    expect(none).toEqual({
      content: 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//tarnwick//CN\r\nEND:VCALENDAR\r\n',
      exported: 0,
      skipped: 1,
    })
  })

  const expected = [
    {
      uid: 'task-7@tarnwick',
      summary: '评审;定稿, 见\\共享盘\n第二行',
      description: '李娜；优先级 high；状态 pending',
      date: '2026-01-09',
    },
    {
      uid: 'task-9@tarnwick',
      summary: '🎉'.repeat(100) + '长'.repeat(100),
      description: '未指定负责人；优先级 medium；状态 confirmed',
      date: '2026-02-28',
    },
  ]

  it('reads back through ical.js', () => {
    const cal = new ICAL.Component(ICAL.parse(file.content))
    const events = cal.getAllSubcomponents('vevent').map((v) => {
      const e = new ICAL.Event(v)
      return { uid: e.uid, summary: e.summary, description: e.description, date: e.startDate.toString() }
    })
    expect(events).toEqual(expected)
    expect(cal.getAllSubcomponents('vevent')[0].getFirstPropertyValue('dtstamp')?.toString()).toBe(
      '2026-01-05T03:04:05Z',
    )
  })

  it('reads back through the Python icalendar package', () => {
    const script = [
      'import sys, json, icalendar',
      'cal = icalendar.Calendar.from_ical(sys.stdin.buffer.read())',
      'out = [{"uid": str(e["UID"]), "summary": str(e["SUMMARY"]), "description": str(e["DESCRIPTION"]),',
      '        "date": e.decoded("DTSTART").isoformat()} for e in cal.walk("VEVENT")]',
      'print(json.dumps(out, ensure_ascii=False))',
    ].join('\n')
    const out = execFileSync('/usr/bin/python3', ['-c', script], { input: Buffer.from(file.content, 'utf8') })
    expect(JSON.parse(out.toString('utf8'))).toEqual(expected)
  })
})
