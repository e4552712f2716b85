// A small stand-in for the transcription service on a loopback port: the OpenAI-compatible transcription path,
// a bearer key, a multipart body with the file, the model and the language, and the CORS answers a page needs.
import { createServer } from 'node:http'

export async function startAsrServer({ key = 'sk-e2e', text = '李娜：登录页的改版我来负责，周五前提交设计稿。' } = {}) {
  const seen = []
  const server = createServer((req, res) => {
    const cors = {
      'Access-Control-Allow-Origin': req.headers.origin ?? '*',
      'Access-Control-Allow-Headers': 'Authorization, Content-Type',
      'Access-Control-Allow-Methods': 'POST, OPTIONS',
    }
    if (req.method === 'OPTIONS') {
      res.writeHead(204, cors).end()
      return
    }
    const chunks = []
    req.on('data', (c) => chunks.push(c))
    req.on('end', () => {
      const body = Buffer.concat(chunks)
      const form = body.toString('latin1')
      seen.push({ path: req.url, auth: req.headers.authorization, size: body.length })
      const answer = (status, payload) => {
        res.writeHead(status, { ...cors, 'Content-Type': 'application/json' }).end(JSON.stringify(payload))
      }
      if (req.method !== 'POST' || req.url !== '/v1/audio/transcriptions') return answer(404, { error: 'not found' })
      if (req.headers.authorization !== `Bearer ${key}`) return answer(401, { error: 'bad key' })
      if (!/name="file"; filename="audio\.webm"/.test(form) || !/name="model"\r\n\r\n\S/.test(form)) {
        return answer(400, { error: 'no file' })
      }
      answer(200, { text: `  ${text}  ` })
    })
  })
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok))
  const { port } = server.address()
  return {
    baseUrl: `http://127.0.0.1:${port}/v1`,
    key,
    text,
    seen,
    stop: () => new Promise((ok) => server.close(ok)),
  }
}
