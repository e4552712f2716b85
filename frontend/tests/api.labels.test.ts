import { describe, expect, it } from 'vitest'
import {
  confidencePercent,
  historyActionLabel,
  historyFieldLabel,
  meetingStatusDetailLabel,
  meetingStatusListLabel,
  taskPriorityLabel,
  taskSourceText,
  taskStatusLabel,
} from '@/api/labels'

describe('labels and their fallbacks', () => {
  it.each([
    [taskStatusLabel, 'pending', '待确认'],
    [taskStatusLabel, 'done', '已完成'],
    [taskStatusLabel, 'rejected', '已忽略'],
    [taskStatusLabel, 'archived', '已忽略'],
    [taskPriorityLabel, 'high', '高'],
    [taskPriorityLabel, 'medium', '中'],
    [taskPriorityLabel, 'urgent', '低'],
    [meetingStatusListLabel, 'draft', '未解析'],
    [meetingStatusListLabel, 'parsed', '已解析'],
    [meetingStatusListLabel, 'other', '已复核'],
    [meetingStatusDetailLabel, 'draft', '未提取'],
    [meetingStatusDetailLabel, 'reviewed', '已复核'],
    [meetingStatusDetailLabel, 'other', ''],
    [meetingStatusDetailLabel, 'constructor', ''],
    [historyActionLabel, 'merge_in', '被合并'],
    [historyActionLabel, 'archive', 'archive'],
    [historyFieldLabel, 'assignee_name', '负责人'],
    [historyFieldLabel, 'color', 'color'],
  ] as Array<[(v: string) => string, string, string]>)('%#: %s → %s', (fn, value, label) => {
    expect(fn(value)).toBe(label)
  })

  it.each([
    ['meeting', '周会', '来自会议 · 周会'],
    ['meeting', null, '来自会议 · 未知会议'],
    ['manual', null, '手动添加'],
  ])('source %s of %s', (source, title, text) => {
    expect(taskSourceText(source, title)).toBe(text)
  })

  it('confidence is a whole percentage', () => {
    expect([0.855, 0.5, 0, 1].map(confidencePercent)).toEqual([86, 50, 0, 100])
  })
})
