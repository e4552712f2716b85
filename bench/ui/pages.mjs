// Page figures for the UI benchmark: the stats page with 10,000 tasks across 200 meetings, chart code absent
// from every other page's first load, and the JS heap while a meeting with a 200 MiB recording is exported
// and imported again on the storage page.
import {
  closeSync,
  mkdtempSync,
  openSync,
  readdirSync,
  rmSync,
  writeSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createHash } from "node:crypto";

// One line the analyser finds no task in: the meeting's only segment, which every bench task cites.
const LINE = "[00:00:01] 李娜：我们回顾了上周的进展，大家对现状基本满意。";
const LINE_SHA = createHash("sha256").update(LINE).digest("hex");
const LINE_CHARS = [...LINE].length;
import { repoRoot } from "../../frontend/e2e/support/service.mjs";
import { sampleHeap } from "./heap.mjs";

export const PAGE_GOALS = { statsMs: 400, exportHeapMiB: 64 };
const MEETINGS = Number(process.env.BENCH_UI_STATS_MEETINGS ?? 200);
const TASKS_PER_MEETING = Number(process.env.BENCH_UI_STATS_TASKS ?? 50);
const RECORDING_MIB = Number(process.env.BENCH_UI_RECORDING_MIB ?? 200);

/** An account with MEETINGS meetings of TASKS_PER_MEETING tasks each, spread over owners, priorities and dates. */
export async function statsAccount(base, api, newAccount) {
  const { token } = await newAccount();
  const names = [
    "李娜",
    "张伟",
    "王强",
    "赵敏",
    "陈晨",
    "刘洋",
    "周杰",
    "吴磊",
    "郑爽",
    "孙莉",
  ];
  const priorities = ["high", "medium", "low"];
  for (let m = 0; m < MEETINGS; m += 10) {
    await Promise.all(
      Array.from({ length: Math.min(10, MEETINGS - m) }, async (_, k) => {
        const meeting = await api(
          base,
          "POST",
          "/meetings",
          {
            title: `基准会议 ${m + k + 1}`,
            meeting_date: "2026-12-01",
            source_kind: "text",
            raw_sha256: LINE_SHA,
            raw_chars: LINE_CHARS,
            segment_count: 0,
          },
          token,
        );
        // A task of a meeting cites a span of one of its segments, so the meeting is parsed first.
        await api(
          base,
          "POST",
          `/meetings/${meeting.id}/parse`,
          { text: LINE, base_date: "2026-12-01" },
          token,
        );
        for (let t = 0; t < TASKS_PER_MEETING; t++) {
          const i = (m + k) * TASKS_PER_MEETING + t;
          await api(
            base,
            "POST",
            `/meetings/${meeting.id}/tasks`,
            {
              text: "",
              title: `基准待办 ${i + 1}`,
              description: null,
              assignee_name: names[i % names.length],
              due_date: `2026-12-${String((i % 28) + 1).padStart(2, "0")}`,
              priority: priorities[i % 3],
              confidence: 0.8,
              evidence_quote: [...LINE].slice(11, 13).join(""),
              evidence_start_offset: 11,
              evidence_end_offset: 13,
              due_granularity: "day",
            },
            token,
          );
        }
      }),
    );
  }
  return token;
}

/** Navigation to /stats until the cards and all three charts are drawn. */
async function timeToStats(context) {
  const page = await context.newPage();
  await page.goto("/stats", { waitUntil: "commit" });
  const handle = await page.waitForFunction(
    () => {
      const ids = ["chart-assignee", "chart-priority", "chart-due"];
      for (const id of ids) {
        const c = document.querySelector(`[data-testid="${id}"] canvas`);
        if (!c) return false;
        const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
        let drawn = false;
        for (let j = 3; j < d.length; j += 64)
          if (d[j] !== 0) {
            drawn = true;
            break;
          }
        if (!drawn) return false;
      }
      return document.querySelectorAll('[data-testid="stats-card"]').length ===
        4
        ? performance.now()
        : false;
    },
    null,
    { polling: "raf", timeout: 30000 },
  );
  const ms = await handle.jsonValue();
  // What the service's answer took, to tell the page's own cost from the service's in a slow run.
  const apiMs = await page.evaluate(() => {
    const e = performance
      .getEntriesByType("resource")
      .find((r) => new URL(r.name).pathname === "/api/stats");
    return e ? e.responseEnd - e.startTime : 0;
  });
  const total = await page
    .locator('[data-testid="stats-card"] .sv-num')
    .first()
    .textContent();
  if (Number(total) !== MEETINGS * TASKS_PER_MEETING)
    throw new Error(`stats bench: ${total} tasks shown`);
  await page.close();
  return { ms, apiMs };
}

/** Cold runs each in a fresh context, warm runs in one context whose cache holds the page's files. */
export async function statsFigures(browser, base, newContext, token, runs) {
  const cold = [];
  const api = [];
  for (let i = 0; i < runs; i++) {
    const context = await newContext(browser, base, token);
    const run = await timeToStats(context);
    cold.push(run.ms);
    api.push(run.apiMs);
    await context.close();
  }
  const context = await newContext(browser, base, token);
  await timeToStats(context);
  const warm = [];
  for (let i = 0; i < runs; i++) warm.push((await timeToStats(context)).ms);
  await context.close();
  return {
    meetings: MEETINGS,
    tasks: MEETINGS * TASKS_PER_MEETING,
    cold,
    warm,
    api,
  };
}

/** The stats page's own file and whether any other page's first load fetched chart code. */
export async function chartCodeFigures(browser, base, firstLoad, token) {
  const assets = readdirSync(join(repoRoot, "frontend/dist/assets"));
  const statsFile = assets.find(
    (f) => f.startsWith("StatsView-") && f.endsWith(".js"),
  );
  const pages = [
    ["/login", null, (p) => p.locator("#auth-email").waitFor()],
    ["/", token, (p) => p.locator(".page-title").waitFor()],
    ["/meetings", token, (p) => p.locator(".page-title").waitFor()],
    ["/debug/storage", token, (p) => p.getByText("本地记录").waitFor()],
    ["/record", token, (p) => p.locator(".page-title").waitFor()],
  ];
  const loads = [];
  for (const [path, t, ready] of pages) {
    const load = await firstLoad(browser, base, path, t, ready);
    const charts = load.list.filter(
      (f) => f.path.includes("StatsView-") || f.path.includes("echarts"),
    );
    loads.push({
      path,
      gzip: load.gzip,
      files: load.files,
      charts: charts.length,
    });
  }
  const stats = await firstLoad(browser, base, "/stats", token, (p) =>
    p.locator('[data-testid="stats-card"]').first().waitFor(),
  );
  const own = stats.list.find((f) => f.path.endsWith(statsFile));
  return {
    statsFile,
    statsGzip: own?.gzip ?? 0,
    statsPageGzip: stats.gzip,
    loads,
  };
}

function writeRecording(path, mib) {
  const block = Buffer.alloc(1024 * 1024);
  const fd = openSync(path, "w");
  const whole = createHash("sha256");
  for (let i = 0; i < mib; i++) {
    // noise-like bytes, so the archive does not compress the recording away
    for (let j = 0; j < block.length; j += 4)
      block.writeUInt32LE(
        (Math.imul(i * 1048576 + j, 2654435761) ^ (j << 7)) >>> 0,
        j,
      );
    writeSync(fd, block);
    whole.update(block);
  }
  closeSync(fd);
  return whole.digest("hex");
}

/** Adds a 200 MiB recording on the storage page, then samples the JS heap while it is exported and imported back. */
export async function archiveHeapFigures(browser, base, newContext, token) {
  const dir = mkdtempSync(join(tmpdir(), "tessaly-bench-archive-"));
  try {
    const path = join(dir, "meeting.wav");
    writeRecording(path, RECORDING_MIB);
    const context = await newContext(browser, base, token);
    const page = await context.newPage();
    await page.goto("/debug/storage");
    await page.getByText("本地记录（0）").waitFor();
    await page.locator('[data-testid="add-file"]').setInputFiles(path);
    await page.getByText("本地记录（1）").waitFor({ timeout: 300000 });
    const heapGrowth = await sampleHeap(context, page);
    const t0 = Date.now();
    const [download] = await Promise.all([
      page.waitForEvent("download", { timeout: 600000 }),
      page.getByRole("button", { name: "导出 .quelo" }).click(),
    ]);
    const archive = join(dir, download.suggestedFilename());
    await download.saveAs(archive);
    const exportMs = Date.now() - t0;
    await page.getByRole("button", { name: "清空本地数据" }).click();
    await page
      .locator(".el-message-box")
      .getByRole("button", { name: "确定" })
      .click();
    await page.getByText("本地记录（0）").waitFor();
    const t1 = Date.now();
    await page.locator('[data-testid="import-file"]').setInputFiles(archive);
    await page
      .getByText("导入结果：新建本地记录，哈希一致")
      .waitFor({ timeout: 600000 });
    const importMs = Date.now() - t1;
    const growthMiB = await heapGrowth();
    await context.close();
    return {
      mib: RECORDING_MIB,
      exportMs,
      importMs,
      heapGrowthMiB: growthMiB,
    };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
