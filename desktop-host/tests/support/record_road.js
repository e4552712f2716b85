// Runs at document start in every page the host loads: signs a new user up through the in-process service,
// points the transcription settings at the local stand-in, then drives the record page by its buttons.
(() => {
  if (window.top !== window) return;
  const report = (r) => { document.title = 'result:' + r; };
  const step = (s) => { document.title = 'road:' + s; };
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  async function until(what, fn, ms = 60000) {
    const end = Date.now() + ms;
    for (;;) {
      const v = fn();
      if (v) return v;
      if (Date.now() > end) throw new Error('timed out waiting for ' + what);
      await sleep(100);
    }
  }
  const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);
  const post = async (path, body) => {
    const res = await fetch('/api' + path, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
    if (!res.ok) throw new Error(path + ' answered ' + res.status);
    return res.json();
  };
  const errors = () => [...document.querySelectorAll('.el-message--error')].map((m) => m.textContent.trim()).join(' | ');

  async function run() {
    if (sessionStorage.getItem('road') !== 'record') {
      step('sign up');
      const email = 'road-' + Date.now() + '@example.com';
      const sent = await post('/auth/email-code', { email, purpose: 'register' });
      const auth = await post('/auth/register', { email, code: sent.dev_code, password: 'road12345', nickname: null });
      localStorage.setItem('quelo.auth.token', auth.token);
      localStorage.setItem('quelo.asr.config',
        JSON.stringify({ baseUrl: window.__recordRoadAsr, apiKey: 'sk-road', model: 'm', language: 'zh' }));
      sessionStorage.setItem('road', 'record');
      location.replace('/record');
      return;
    }
    step('record');
    const start = await until('the start button', () => { const b = button('开始录音'); return b && !b.disabled && b; });
    start.click();
    const stop = await until('recording (' + errors() + ')', () => button('停止') || (errors() && report('fail ' + errors())));
    if (!stop) return;
    await sleep(2000);
    stop.click();
    step('transcribe');
    const area = await until('the transcript', () => {
      if (errors()) throw new Error(errors());
      const t = document.querySelector('textarea');
      return t && t.value.trim() !== '' && t;
    });
    area.value = area.value + '\n张伟：王强，支付回调的bug你尽快修复，明天上线。';
    area.dispatchEvent(new Event('input', { bubbles: true }));
    step('generate');
    button('生成待办').click();
    await until('the meeting page', () => /^\/meeting\/\d+$/.test(location.pathname));
    const cards = await until('task cards', () => document.querySelectorAll('[data-testid="task-card"]').length);
    const docs = await new Promise((ok, fail) => {
      const open = indexedDB.open('quelo-local');
      open.onerror = () => fail(open.error);
      open.onsuccess = () => {
        const req = open.result.transaction('docs').objectStore('docs').getAll();
        req.onsuccess = () => ok(req.result);
      };
    });
    const audio = docs.find((d) => d.kind === 'audio' && d.serverMeetingId > 0 && d.durationMs >= 1500);
    if (!audio) return report('fail no stored recording bound to the meeting: ' + JSON.stringify(docs));
    report('pass ' + location.pathname + ' with ' + cards + ' tasks');
  }
  addEventListener('DOMContentLoaded', () => { run().catch((e) => report('fail ' + e.message)); });
})();
