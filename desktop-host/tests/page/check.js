// Runs inside the host's real web view and reports through document.title, which the test binary reads:
// "result:pass" or "result:fail <failed checks as JSON>". In "ticker" mode it counts instead, so that a
// window test can see the page's timers go on while the window is hidden.
const mode = new URLSearchParams(location.search).get('mode') || 'ticker';
const checks = [];

function check(name, ok, detail) {
  checks.push({ name, ok: !!ok, detail: ok ? undefined : String(detail) });
}

async function attempt(name, fn) {
  try {
    await fn();
  } catch (error) {
    check(name, false, error && error.name + ': ' + error.message);
  }
}

function idbRoundTrip() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('host-test', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('docs', { keyPath: 'id' });
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('docs', 'readwrite');
      tx.objectStore('docs').put({ id: 'a', text: '会议纪要' });
      tx.oncomplete = () => {
        const get = db.transaction('docs').objectStore('docs').get('a');
        get.onsuccess = () => resolve(get.result && get.result.text);
        get.onerror = () => reject(get.error);
      };
      tx.onerror = () => reject(tx.error);
    };
  });
}

async function checkShell() {
  check('secure context', window.isSecureContext, location.href);
  check('origin', location.origin === 'tessaly://localhost', location.origin);
  check('markers', typeof window.__TESSALY__ === 'object' && typeof window.__TESSALY_HOST__ === 'object',
    typeof window.__TESSALY__);
  await attempt('localStorage', async () => {
    localStorage.setItem('quelo.test', 'v1');
    check('localStorage', localStorage.getItem('quelo.test') === 'v1', localStorage.getItem('quelo.test'));
  });
  await attempt('indexedDB', async () => check('indexedDB', (await idbRoundTrip()) === '会议纪要', 'read back'));
  await attempt('opfs', async () => {
    const root = await navigator.storage.getDirectory();
    const folder = await root.getDirectoryHandle('audio', { create: true });
    const handle = await folder.getFileHandle('probe.bin', { create: true });
    check('createWritable', typeof handle.createWritable === 'function', typeof handle.createWritable);
    const writable = await handle.createWritable();
    await writable.write(new Uint8Array([1, 2, 3, 250]));
    await writable.close();
    const bytes = new Uint8Array(await (await handle.getFile()).arrayBuffer());
    check('opfs write', bytes.length === 4 && bytes[3] === 250, Array.from(bytes).join(','));
  });
  await attempt('estimate', async () => {
    const estimate = await navigator.storage.estimate();
    check('estimate', typeof estimate.quota === 'number', JSON.stringify(estimate));
  });
}

// Half a second of a 440 Hz tone as 8 kHz mono 16-bit PCM, so the player has a real recording to load.
function toneWav() {
  const rate = 8000, samples = rate / 2, data = new DataView(new ArrayBuffer(44 + samples * 2));
  const text = (at, s) => [...s].forEach((c, i) => data.setUint8(at + i, c.charCodeAt(0)));
  text(0, 'RIFF'); data.setUint32(4, 36 + samples * 2, true); text(8, 'WAVEfmt ');
  data.setUint32(16, 16, true); data.setUint16(20, 1, true); data.setUint16(22, 1, true);
  data.setUint32(24, rate, true); data.setUint32(28, rate * 2, true); data.setUint16(32, 2, true);
  data.setUint16(34, 16, true); text(36, 'data'); data.setUint32(40, samples * 2, true);
  for (let i = 0; i < samples; i++) data.setInt16(44 + i * 2, Math.sin((i / rate) * 2 * Math.PI * 440) * 8000, true);
  return new Blob([data.buffer], { type: 'audio/wav' });
}

function idbBlobRoundTrip(blob) {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('host-test-audio', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('audioBlobs', { keyPath: 'sha256' }).createIndex('ownerId', 'ownerId');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('audioBlobs', 'readwrite');
      tx.objectStore('audioBlobs').put({ sha256: 'f'.repeat(64), blob, createdAt: Date.now(), ownerId: 1 });
      tx.oncomplete = () => {
        const get = db.transaction('audioBlobs').objectStore('audioBlobs').index('ownerId').getAll(1);
        get.onsuccess = () => resolve(get.result[0] && get.result[0].blob);
        get.onerror = () => reject(get.error);
      };
      tx.onerror = () => reject(tx.error);
    };
  });
}

async function names(folder) {
  const found = [];
  for await (const entry of folder.values()) found.push(entry.kind + ':' + entry.name);
  return found.sort();
}

// The audio store's own steps: a recording streamed chunk by chunk into audio/<owner>-<digest>.<ext>, found
// again by walking the directory, an aborted write removed, the table fallback holding a blob, and the player.
async function checkMediaStorage() {
  const wav = toneWav();
  const digest = 'a'.repeat(64);
  const root = await navigator.storage.getDirectory();
  const folder = await root.getDirectoryHandle('audio', { create: true });
  const name = '1-' + digest + '.wav';
  const handle = await folder.getFileHandle(name, { create: true });
  const writable = await handle.createWritable();
  const reader = wav.stream().getReader();
  let chunks = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    if (value.byteLength > 0) { await writable.write(value); chunks++; }
  }
  reader.releaseLock();
  await writable.close();
  check('opfs streamed write', chunks > 0 && (await handle.getFile()).size === wav.size, chunks + ' chunks');

  const half = await folder.getFileHandle('12-' + digest + '.webm', { create: true });
  const aborted = await half.createWritable();
  await aborted.write(new Uint8Array([1, 2, 3]));
  await aborted.abort();
  await folder.removeEntry('12-' + digest + '.webm');
  check('opfs directory walk', JSON.stringify(await names(folder)) === JSON.stringify(['file:' + name, 'file:probe.bin']),
    JSON.stringify(await names(folder)));

  const stored = await idbBlobRoundTrip(wav);
  check('idb blob', stored instanceof Blob && stored.size === wav.size && stored.type === 'audio/wav',
    stored && stored.size + ' ' + stored.type);

  const wasm = await WebAssembly.instantiate(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]));
  check('webassembly', wasm.instance instanceof WebAssembly.Instance, typeof wasm.instance);

  const file = await (await folder.getFileHandle(name)).getFile();
  const url = URL.createObjectURL(file);
  const audio = document.createElement('audio');
  audio.controls = true;
  document.body.append(audio);
  const metadata = new Promise((resolve, reject) => {
    audio.onloadedmetadata = () => resolve(audio.duration);
    audio.onerror = () => reject(new Error('media error ' + (audio.error && audio.error.code)));
    setTimeout(() => reject(new Error('no metadata within 10 s')), 10000);
  });
  audio.src = url;
  const duration = await metadata;
  check('audio player', Math.abs(duration - 0.5) < 0.05, duration);
  audio.remove();
  URL.revokeObjectURL(url);
}

async function checkNavigation() {
  // Another origin never replaces the UI in the window (were it allowed, this page would unload and
  // never report).
  location.assign('tessaly://elsewhere/index.html');
  await new Promise((resolve) => setTimeout(resolve, 500));
  check('stays on the app origin', location.origin === 'tessaly://localhost', location.href);
}

async function checkAssets() {
  const page = await fetch('/index.html');
  const policy = page.headers.get('content-security-policy') || '';
  check('csp on html', policy.startsWith("default-src 'self'; ") && policy.endsWith("frame-ancestors 'none'"), policy);
  check('html type', (page.headers.get('content-type') || '').startsWith('text/html'), page.headers.get('content-type'));
  const script = await fetch('/check.js');
  check('script type', (script.headers.get('content-type') || '').startsWith('text/javascript'),
    script.headers.get('content-type'));
  check('no csp on script', !script.headers.has('content-security-policy'), 'has policy');
  const route = await fetch('/meetings/12');
  check('history fallback', route.status === 200 && (await route.text()).includes('host-test-index'), route.status);
}

async function json(response) {
  const text = await response.text();
  try {
    return JSON.parse(text);
  } catch {
    return { unparsed: text };
  }
}

async function checkLocalApi() {
  const health = await fetch('/api/health');
  check('local health', health.status === 200 && typeof (await json(health)).version === 'string', health.status);
  check('local type', (health.headers.get('content-type') || '').startsWith('application/json'),
    health.headers.get('content-type'));
  const me = await fetch('/api/auth/me', { headers: { Authorization: 'Bearer nobody' } });
  const meBody = await json(me);
  check('local 401', me.status === 401 && meBody.detail === '登录已失效，请重新登录', me.status + JSON.stringify(meBody));
  const register = await fetch('/api/auth/register', {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{"email": 12}',
  });
  const registerBody = await json(register);
  check('local 422', register.status === 422 && registerBody.detail && registerBody.detail.code === 'validation_error',
    register.status + JSON.stringify(registerBody));
}

async function checkForwardedApi() {
  const created = await fetch('/api/echo?status=201&q=%E4%BC%9A', {
    method: 'POST', headers: { 'Content-Type': 'text/plain', 'X-Test': 'abc' }, body: '会议 body',
  });
  const echo = await json(created);
  check('forward 201', created.status === 201, created.status);
  check('forward request', echo.method === 'POST' && echo.x_test === 'abc' && echo.body === '会议 body' &&
    echo.query === 'status=201&q=%E4%BC%9A', JSON.stringify(echo));
  check('forward headers', created.headers.get('x-reply') === 'fake' &&
    (created.headers.get('content-type') || '').startsWith('application/json'), created.headers.get('x-reply'));
  const patched = await fetch('/api/echo?status=200', { method: 'PATCH', body: '{}' });
  check('forward 200', patched.status === 200 && (await json(patched)).method === 'PATCH', patched.status);
  const unauthorized = await fetch('/api/status/401');
  check('forward 401', unauthorized.status === 401 && (await json(unauthorized)).detail === '登录已失效，请重新登录',
    unauthorized.status);
  const invalid = await fetch('/api/status/422', { method: 'POST', body: '{}' });
  const invalidBody = await json(invalid);
  check('forward 422', invalid.status === 422 && invalidBody.detail.fields[0].field === 'title',
    invalid.status + JSON.stringify(invalidBody));
}

async function checkUnreachable() {
  const answer = await fetch('/api/health');
  const text = await answer.text();
  check('unreachable 502', answer.status === 502 && !text.includes('detail'), answer.status + text);
}

async function main() {
  if (mode === 'ticker') {
    let ticks = 0;
    setInterval(() => { document.title = 'tick ' + ++ticks; }, 250);
    return;
  }
  await attempt('shell', checkShell);
  await attempt('media storage', checkMediaStorage);
  await attempt('assets', checkAssets);
  await attempt('navigation', checkNavigation);
  if (mode === 'local') await attempt('local api', checkLocalApi);
  if (mode === 'forward') await attempt('forwarded api', checkForwardedApi);
  if (mode === 'unreachable') await attempt('unreachable', checkUnreachable);
  const failed = checks.filter((c) => !c.ok);
  document.title = 'result:' + (failed.length === 0 && checks.length > 0 ? 'pass ' + checks.length : 'fail ' + JSON.stringify(failed));
}

main().catch((error) => { document.title = 'result:fail ' + error; });
