// Sets up accounts and tasks through the real service's API.
import { createHash } from 'node:crypto'
import { baseUrl } from './browser.mjs'

let counter = 0
export const uniqueEmail = (tag) => `${tag}-${process.pid}-${Date.now().toString(36)}-${++counter}@e2e.example.com`

export async function call(method, path, { body, token, base = baseUrl } = {}) {
  const headers = { 'Content-Type': 'application/json' }
  if (token) headers.Authorization = `Bearer ${token}`
  const res = await fetch(`${base}/api${path}`, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(15000),
  })
  const text = await res.text()
  let json = null
  try {
    json = text ? JSON.parse(text) : null
  } catch {
    json = text
  }
  return { status: res.status, json }
}

async function ok(method, path, opts) {
  const res = await call(method, path, opts)
  if (res.status < 200 || res.status >= 300) {
    throw new Error(`${method} ${path} answered ${res.status}: ${JSON.stringify(res.json)}`)
  }
  return res.json
}

export async function createAccount({
  email = uniqueEmail('user'),
  password = 'passw0rd!',
  nickname = null,
  base = baseUrl,
} = {}) {
  const sent = await ok('POST', '/auth/email-code', { base, body: { email, purpose: 'register' } })
  const result = await ok('POST', '/auth/register', {
    base,
    body: { email, code: sent.dev_code, password, nickname },
  })
  return { email, password, token: result.token, user: result.user }
}

export const createTask = (token, body, base = baseUrl) =>
  ok('POST', '/tasks', {
    token,
    base,
    body: {
      description: null,
      assignee_name: null,
      due_date: null,
      due_granularity: 'day',
      priority: 'medium',
      ...body,
    },
  })

/** A meeting with one task adopted into it, so the task's source is the meeting. */
export async function createMeetingTask(token, { meetingTitle, taskTitle }) {
  const text = `${taskTitle}，下周一之前完成。这是会议纪要的正文内容。`
  const meeting = await ok('POST', '/meetings', {
    token,
    body: {
      title: meetingTitle,
      meeting_date: '2026-01-05',
      source_kind: 'text',
      raw_sha256: createHash('sha256').update(text, 'utf8').digest('hex'),
      raw_chars: [...text].length,
      segment_count: 1,
    },
  })
  // Evidence must fall inside a segment, and segments come from the first parse; what the parse finds is removed
  // so that the adopted task is the meeting's only one.
  await ok('POST', `/meetings/${meeting.id}/parse`, { token, body: { text, base_date: '2026-01-05' } })
  for (const t of (await ok('GET', `/meetings/${meeting.id}/tasks`, { token })).items)
    await ok('DELETE', `/tasks/${t.id}`, { token })
  await ok('POST', `/meetings/${meeting.id}/tasks`, {
    token,
    body: {
      text,
      title: taskTitle,
      description: null,
      assignee_name: null,
      due_date: null,
      priority: 'high',
      confidence: 0.9,
      evidence_quote: taskTitle,
      evidence_start_offset: 0,
      evidence_end_offset: [...taskTitle].length,
      due_granularity: 'unknown',
    },
  })
  return meeting
}
