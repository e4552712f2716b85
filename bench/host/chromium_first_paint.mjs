// Chromium (Debian's, headless) opening the UI from tessaly-service: prints "painted MS pss_kib KIB", MS
// counted from the launch call, PSS summed over Chromium's process tree once the UI has painted.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { treePss } from './pss.mjs';

const require = createRequire(new URL('../../frontend/package.json', import.meta.url));
const { chromium } = require('playwright-core');
const url = process.argv[2];
const script = readFileSync(new URL('./first_paint.js', import.meta.url), 'utf8');

const started = performance.now();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 820 } });
  await page.addInitScript(script);
  await page.goto(url);
  await page.evaluate(() => window.__benchFirstPaint);
  const painted = performance.now() - started;
  await new Promise((resolve) => setTimeout(resolve, 2000));
  console.log(`painted ${Math.round(painted)} pss_kib ${treePss(process.pid, false)}`);
} finally {
  await browser.close();
}
