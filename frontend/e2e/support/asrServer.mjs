// A small local transcription service speaking the OpenAI-compatible protocol: POST
// /v1/audio/transcriptions with a multipart form (file, model, language, optional response_format) and a
// bearer key. `mode` picks the answer: the transcript, a refusal (401, 413, 429, 500) or a slow answer.
import { createServer } from 'node:http'

function multipart(body, contentType) {
  const m = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(contentType ?? '')
  if (!m) return null
  const boundary = Buffer.from(`--${m[1] ?? m[2]}`)
  const parts = []
  let at = body.indexOf(boundary)
  while (at >= 0) {
    const start = at + boundary.length
    if (body.subarray(start, start + 2).toString() === '--') break
    const next = body.indexOf(boundary, start)
    if (next < 0) break
    const part = body.subarray(start + 2, next - 2)
    const split = part.indexOf('\r\n\r\n')
    const head = part.subarray(0, split).toString()
    parts.push({
      name: /name="([^"]*)"/.exec(head)?.[1],
      filename: /filename="([^"]*)"/.exec(head)?.[1],
      type: /content-type:\s*([^\r\n]+)/i.exec(head)?.[1]?.trim(),
      data: part.subarray(split + 4),
    })
    at = next
  }
  return parts
}

export async function startAsrServer({ key, transcript }) {
  const state = { mode: 'ok', delayMs: 0, requests: [] }
  const cors = {
    'Access-Control-Allow-Origin': '*',
    'Access-Control-Allow-Headers': 'Authorization, Content-Type',
    'Access-Control-Allow-Methods': 'POST, OPTIONS',
  }
  const server = createServer((req, res) => {
    const chunks = []
    req.on('data', (c) => chunks.push(c))
    req.on('end', () => {
      const send = (status, body, type = 'application/json') => {
        if (!res.writable) return
        res.writeHead(status, { ...cors, 'Content-Type': type })
        res.end(body)
      }
      if (req.method === 'OPTIONS') return send(204, '')
      if (req.method !== 'POST' || req.url !== '/v1/audio/transcriptions') return send(404, '{"error":"not found"}')
      const parts = multipart(Buffer.concat(chunks), req.headers['content-type']) ?? []
      const field = (name) => parts.find((p) => p.name === name)
      state.requests.push({
        authorization: req.headers.authorization,
        fields: parts.map((p) => p.name),
        file: field('file') && {
          filename: field('file').filename,
          type: field('file').type,
          size: field('file').data.length,
        },
        model: field('model')?.data.toString(),
        language: field('language')?.data.toString(),
      })
      if (req.headers.authorization !== `Bearer ${key}` || state.mode === 401)
        return send(401, '{"error":{"message":"Invalid API key"}}')
      if (!field('file') || !field('model')) return send(400, '{"error":{"message":"file and model are required"}}')
      if (state.mode === 413) return send(413, '{"error":{"message":"file too large"}}')
      if (state.mode === 429) return send(429, '{"error":{"message":"rate limited"}}')
      if (state.mode === 500) return send(500, `upstream failure ${'x'.repeat(300)}`, 'text/plain')
      const answer = () =>
        field('response_format')?.data.toString() === 'text'
          ? send(200, transcript, 'text/plain')
          : send(200, JSON.stringify({ text: `  ${transcript}  ` }))
      if (state.mode === 'slow') return setTimeout(answer, 60_000).unref()
      setTimeout(answer, state.delayMs)
    })
  })
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok))
  const baseUrl = `http://127.0.0.1:${server.address().port}/v1`
  return {
    baseUrl,
    state,
    stop: () =>
      new Promise((ok) => {
        server.closeAllConnections()
        server.close(ok)
      }),
  }
}

// Run by hand for trying the audio import with `make run`:
//   node frontend/e2e/support/asrServer.mjs KEY [TRANSCRIPT]
if (import.meta.url === `file://${process.argv[1]}`) {
  const [key, transcript] = process.argv.slice(2)
  if (!key) {
    console.error('usage: node asrServer.mjs KEY [TRANSCRIPT]')
    process.exit(2)
  }
  const server = await startAsrServer({
    key,
    transcript:
      transcript ??
      '[00:00:05] 李娜：登录页的改版我来负责，周五前提交设计稿。\n[00:00:20] 张伟：王强，支付回调的bug你尽快修复，明天上线。',
  })
  console.log(`transcription server at ${server.baseUrl} (key ${key.length} characters); Ctrl-C stops it`)
  process.on('SIGINT', () => server.stop().then(() => process.exit(0)))
}
