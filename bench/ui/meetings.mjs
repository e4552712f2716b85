// Meeting figures for the UI benchmark: hashing a 256 MiB file in the page against sha256sum, creating and
// opening a meeting of 100,000 characters, scrolling its segment list, and the meeting list with 1,000
// meetings and their local-source marks.
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { closeSync, mkdtempSync, openSync, rmSync, writeSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { repoRoot } from "../../frontend/e2e/support/service.mjs";
import { sampleHeap } from "./heap.mjs";

export const MEETING_GOALS = {
  hashRatio: 0.6,
  hashHeapMiB: 16,
  createShowMs: 1500,
  scrollFrameMs: 16,
  listMs: 300,
};
const HASH_MIB = Number(process.env.BENCH_UI_HASH_MIB ?? 256);
const MEETINGS = 1000;

/** The app's own hashing module, bundled for a page that loads nothing else. */
async function hashBundle() {
  const frontend = join(repoRoot, "frontend");
  const { build } = await import(
    createRequire(join(frontend, "package.json")).resolve("vite")
  );
  const out = await build({
    root: frontend,
    configFile: false,
    logLevel: "silent",
    build: {
      write: false,
      lib: {
        entry: join(frontend, "storage/hash.ts"),
        name: "TessalyHash",
        formats: ["iife"],
        fileName: "hash",
      },
    },
  });
  const chunks = (Array.isArray(out) ? out : [out]).flatMap((o) => o.output);
  return chunks.find((c) => c.type === "chunk").code;
}

function writeTestFile(path, mib) {
  const block = Buffer.alloc(1024 * 1024);
  const fd = openSync(path, "w");
  const whole = createHash("sha256");
  for (let i = 0; i < mib; i++) {
    for (let j = 0; j < block.length; j += 4)
      block.writeUInt32LE((i * 2654435761 + j * 40503) >>> 0, j);
    writeSync(fd, block);
    whole.update(block);
  }
  closeSync(fd);
  return whole.digest("hex");
}

function sha256sumMs(path) {
  const runs = [];
  let digest = "";
  for (let i = 0; i < 3; i++) {
    const t = process.hrtime.bigint();
    digest = execFileSync("sha256sum", [path], { encoding: "utf8" }).split(
      " ",
    )[0];
    runs.push(Number(process.hrtime.bigint() - t) / 1e6);
  }
  return { ms: Math.min(...runs), digest };
}

export async function hashFigures(browser, base) {
  const dir = mkdtempSync(join(tmpdir(), "tessaly-bench-hash-"));
  try {
    const path = join(dir, "big.bin");
    const expected = writeTestFile(path, HASH_MIB);
    const native = sha256sumMs(path);
    const context = await browser.newContext({ baseURL: base });
    const page = await context.newPage();
    await page.goto("/login");
    await page.addScriptTag({ content: await hashBundle() });
    await page.evaluate(() => {
      const input = document.createElement("input");
      input.type = "file";
      input.id = "bench-file";
      document.body.append(input);
    });
    await page.setInputFiles("#bench-file", path);
    const heapGrowth = await sampleHeap(context, page);
    const result = await page.evaluate(async () => {
      const file = document.getElementById("bench-file").files[0];
      const t = performance.now();
      const digest = await window.TessalyHash.hashFile(file);
      return { ms: performance.now() - t, digest };
    });
    const growthMiB = await heapGrowth();
    await context.close();
    if (result.digest !== expected || native.digest !== expected)
      throw new Error("hash bench: digests differ");
    const mbps = (ms) => HASH_MIB / (ms / 1000);
    return {
      pageMBps: mbps(result.ms),
      nativeMBps: mbps(native.ms),
      ratio: native.ms / result.ms,
      heapGrowthMiB: growthMiB,
    };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/** About 100,000 characters in about 2,000 speaker lines, one in seven of them an assignment. */
export function longMinutes() {
  const names = ["李娜", "张伟", "王强", "赵敏", "陈晨", "刘洋", "周杰"];
  const work = [
    "整理接口文档",
    "修复支付回调",
    "输出性能报告",
    "更新发布说明",
    "准备客户演示",
    "复核合同条款",
    "对齐设计稿",
  ];
  const lines = [];
  let chars = 0;
  for (let i = 0; chars < 100_000; i++) {
    const s = i * 17;
    const time = `[${String(Math.floor(s / 3600)).padStart(2, "0")}:${String(Math.floor(s / 60) % 60).padStart(2, "0")}:${String(s % 60).padStart(2, "0")}]`;
    const who = names[i % names.length];
    const line =
      i % 7 === 3
        ? `${time} ${who}：${names[(i + 2) % names.length]}负责${work[i % work.length]}第${i}项，周五前完成。`
        : `${time} ${who}：我们回顾了上周第${i}个议题的进展，大家对现状基本满意，没有新的问题需要补充。`;
    lines.push(line);
    chars += [...line].length + 1;
  }
  return lines.join("\n");
}

export async function longMeetingFigures(
  browser,
  base,
  newContext,
  token,
  prepare = async () => undefined,
) {
  const text = longMinutes();
  const lineCount = text.split("\n").length;
  const context = await newContext(browser, base, token);
  const page = await context.newPage();
  await page.goto("/meetings?new=1");
  // a loaded machine may need long for the dialog's code and for typing 100,000 characters
  await page
    .locator('.nm-dialog input[data-testid="nm-title"]')
    .fill("基准长会议", { timeout: 120_000 });
  await page
    .locator('.nm-dialog textarea[data-testid="nm-text"]')
    .fill(text, { timeout: 120_000 });
  if (process.env.BENCH_UI_TRACE) {
    const t0 = Date.now();
    page.on("response", (r) =>
      console.log(
        `  +${Date.now() - t0} ms ${r.request().method()} ${new URL(r.url()).pathname}`,
      ),
    );
  }
  // Shown: the detail page with its first screen of segment texts and its task cards; all: every segment drawn.
  const { createMs, allMs } = await page.evaluate(
    (n) =>
      new Promise((resolve, reject) => {
        const t = performance.now();
        let createMs = 0;
        document.querySelector('[data-testid="nm-create"]').click();
        const poll = () => {
          const texts = location.pathname.startsWith("/meeting/")
            ? document.querySelectorAll('[data-testid="segment"] .seg-text')
                .length
            : 0;
          if (
            !createMs &&
            texts >= Math.min(n, 20) &&
            document.querySelector('[data-testid="task-card"]')
          )
            createMs = performance.now() - t;
          if (createMs && texts >= n)
            resolve({ createMs, allMs: performance.now() - t });
          else if (performance.now() - t > 60_000)
            reject(new Error("detail page not shown within 60 s"));
          else requestAnimationFrame(poll);
        };
        requestAnimationFrame(poll);
      }),
    lineCount,
  );
  const shown = await page.evaluate(() => ({
    segments: document.querySelectorAll('[data-testid="segment"]').length,
    tasks: document.querySelectorAll('[data-testid="task-card"]').length,
  }));
  await prepare(page);
  // Each frame: scroll, then measure until the frame's rendering is done (a task queued after it).
  const frames = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const costs = [];
        const channel = new MessageChannel();
        let t0 = 0;
        channel.port1.onmessage = () => {
          costs.push(performance.now() - t0);
          if (
            costs.length < 240 &&
            window.scrollY + window.innerHeight <
              document.body.scrollHeight - 10
          )
            step();
          else resolve(costs);
        };
        const step = () =>
          requestAnimationFrame(() => {
            t0 = performance.now();
            window.scrollBy(0, 400);
            // runs once this frame's style, layout and paint are done
            channel.port2.postMessage(0);
          });
        step();
      }),
  );
  await context.close();
  const sorted = [...frames].sort((a, b) => a - b);
  return {
    chars: [...text].length,
    lineCount,
    ...shown,
    createMs,
    allMs,
    frameMedian: sorted[Math.floor(sorted.length / 2)],
    frameP95: sorted[Math.floor(sorted.length * 0.95)],
    frameMax: sorted[sorted.length - 1],
    frames: frames.length,
  };
}

export async function meetingListFigures(
  browser,
  base,
  newContext,
  api,
  token,
  userId,
  runs,
) {
  const digests = [];
  for (let i = 0; i < MEETINGS; i += 50) {
    const batch = await Promise.all(
      Array.from({ length: Math.min(50, MEETINGS - i) }, (_, j) => {
        const raw_sha256 = createHash("sha256")
          .update(`bench meeting ${i + j}`)
          .digest("hex");
        digests.push(raw_sha256);
        return api(
          base,
          "POST",
          "/meetings",
          {
            title: `基准会议 ${i + j + 1}`,
            meeting_date: "2026-12-01",
            source_kind: "text",
            raw_sha256,
            raw_chars: 100,
            segment_count: 1,
          },
          token,
        );
      }),
    );
    void batch;
  }
  const context = await newContext(browser, base, token);
  const seed = await context.newPage();
  await seed.goto("/login");
  // Every other meeting has its source here, among as many documents of another account.
  await seed.evaluate(
    ({ digests, userId }) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open("quelo-local", 20);
        open.onupgradeneeded = () => {
          const db = open.result;
          const docs = db.createObjectStore("docs", {
            keyPath: "docId",
            autoIncrement: true,
          });
          for (const k of ["sha256", "serverMeetingId", "ownerId"])
            docs.createIndex(k, k);
          db.createObjectStore("meta", { keyPath: "k" });
          db.createObjectStore("audioBlobs", { keyPath: "sha256" }).createIndex(
            "ownerId",
            "ownerId",
          );
        };
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction("docs", "readwrite");
          const store = tx.objectStore("docs");
          digests.forEach((sha256, i) => {
            const doc = {
              sha256,
              title: "t",
              meetingDate: "",
              kind: "text",
              text: "会议",
              byteSize: 6,
              createdAt: 1,
            };
            if (i % 2 === 0) store.add({ ...doc, ownerId: userId });
            store.add({ ...doc, ownerId: userId + 1 });
          });
          tx.oncomplete = () => {
            open.result.close();
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    { digests, userId },
  );
  await seed.close();
  const times = [];
  for (let i = 0; i < runs + 1; i++) {
    const page = await context.newPage();
    await page.goto("/meetings", { waitUntil: "commit" });
    const handle = await page.waitForFunction(
      () => {
        const marks = document.querySelectorAll(
          '[data-testid="meeting-local"]',
        );
        return marks.length >= 200 &&
          ![...marks].some((m) => m.textContent.includes("检查中"))
          ? performance.now()
          : false;
      },
      null,
      { polling: "raf", timeout: 30000 },
    );
    const ms = await handle.jsonValue();
    if (i > 0) times.push(ms);
    await page.close();
  }
  await context.close();
  return { meetings: MEETINGS, shown: 200, times };
}
