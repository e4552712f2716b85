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
  await attempt('assets', checkAssets);
  await attempt('navigation', checkNavigation);
  if (mode === 'local') await attempt('local api', checkLocalApi);
  if (mode === 'forward') await attempt('forwarded api', checkForwardedApi);
  if (mode === 'unreachable') await attempt('unreachable', checkUnreachable);
  const failed = checks.filter((c) => !c.ok);
  document.title = 'result:' + (failed.length === 0 && checks.length > 0 ? 'pass ' + checks.length : 'fail ' + JSON.stringify(failed));
}

main().catch((error) => { document.title = 'result:fail ' + error; });
