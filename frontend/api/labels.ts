// Labels of the service's coded values, each with the fallback its views apply to unknown values.

export const TASK_STATUS_LABELS: Readonly<Record<string, string>> = {
  pending: '待确认',
  confirmed: '已确认',
  done: '已完成',
  rejected: '已忽略',
}

export const TASK_PRIORITY_LABELS: Readonly<Record<string, string>> = {
  high: '高',
  medium: '中',
  low: '低',
}

export const TASK_SOURCE_LABELS: Readonly<Record<string, string>> = {
  meeting: '会议拆解',
  manual: '手动添加',
}

export const PROOFREAD_BADGE = '已校对'
export const UNKNOWN_MEETING = '未知会议'

export const MEETING_STATUS_LIST_LABELS: Readonly<Record<string, string>> = {
  draft: '未解析',
  parsed: '已解析',
  reviewed: '已复核',
}

export const MEETING_STATUS_DETAIL_LABELS: Readonly<Record<string, string>> = {
  draft: '未提取',
  parsed: '已提取',
  reviewed: '已复核',
}

export const HISTORY_ACTION_LABELS: Readonly<Record<string, string>> = {
  update: '修改',
  confirm: '确认',
  reject: '忽略',
  merge: '合并',
  merge_in: '被合并',
  create: '新建',
  undo: '撤销',
}

export const HISTORY_FIELD_LABELS: Readonly<Record<string, string>> = {
  title: '标题',
  description: '描述',
  assignee_name: '负责人',
  due_date: '截止日期',
  due_granularity: '截止精度',
  priority: '优先级',
  status: '状态',
  confidence: '把握',
  origin: '来源',
}

const own = (table: Readonly<Record<string, string>>, key: string | null | undefined): string | undefined =>
  key != null && Object.prototype.hasOwnProperty.call(table, key) ? table[key] : undefined

/** Any status beyond pending, confirmed and done reads as ignored. */
export const taskStatusLabel = (status: string | null | undefined): string =>
  status === 'pending' || status === 'confirmed' || status === 'done' ? TASK_STATUS_LABELS[status] : '已忽略'

/** Any priority beyond high and medium reads as low. */
export const taskPriorityLabel = (priority: string | null | undefined): string =>
  priority === 'high' || priority === 'medium' ? TASK_PRIORITY_LABELS[priority] : '低'

export const MEETING_SOURCE_PREFIX = '来自会议 · '

/** A task row's source line. */
export const taskSourceText = (source: string | null | undefined, meetingTitle: string | null | undefined): string =>
  source === 'meeting' ? `${MEETING_SOURCE_PREFIX}${meetingTitle ?? UNKNOWN_MEETING}` : TASK_SOURCE_LABELS.manual

export const isProofread = (origin: string | null | undefined): boolean => origin === 'manual'

/** Meeting list: anything beyond draft and parsed reads as reviewed. */
export const meetingStatusListLabel = (status: string | null | undefined): string =>
  status === 'draft' || status === 'parsed' ? MEETING_STATUS_LIST_LABELS[status] : '已复核'

/** Detail header: no label for unknown values. */
export const meetingStatusDetailLabel = (status: string | null | undefined): string =>
  own(MEETING_STATUS_DETAIL_LABELS, status) ?? ''

/** History shows unknown actions and fields as they are. */
export const historyActionLabel = (action: string): string => own(HISTORY_ACTION_LABELS, action) ?? action

export const historyFieldLabel = (field: string | null | undefined): string =>
  field == null ? '' : (own(HISTORY_FIELD_LABELS, field) ?? field)

/** Confidence as a whole percentage, halves up; the precision cut keeps 0.285 × 100 = 28.4999… at 29. */
export const confidencePercent = (confidence: number): number => Math.round(Number((confidence * 100).toPrecision(12)))
