// Review figures for the UI benchmark, on a meeting of 300 tasks and 2,000 segments: opening the editor, a
// confirm and an undo (each from the service's answer to the card showing it), a bulk confirm of 100 tasks,
// and showing a task's evidence (from the answer to the marked, scrolled segment).
export const REVIEW_GOALS = {
  editorMs: 100,
  afterAnswerMs: 100,
  bulkMs: 3000,
  evidenceMs: 50,
};
const SEGMENTS = 2000;
const TASKS = 300;
const BULK = 100;

export function reviewMinutes(segments = SEGMENTS, tasks = TASKS) {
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
  const every = segments / tasks;
  const lines = [];
  for (let i = 0; i < segments; i++) {
    const s = i * 11;
    const time = `[${String(Math.floor(s / 3600)).padStart(2, "0")}:${String(Math.floor(s / 60) % 60).padStart(2, "0")}:${String(s % 60).padStart(2, "0")}]`;
    const who = names[i % names.length];
    const k = Math.floor(i / every);
    lines.push(
      Math.floor(i % every) === 0 && k < tasks
        ? `${time} ${who}：${names[(i + 2) % names.length]}负责${work[k % work.length]}第${k + 1}项，周五前完成。`
        : `${time} ${who}：我们回顾了第${i}个议题的进展，大家没有新的问题需要补充。`,
    );
  }
  return lines.join("\n");
}

// In the page: clicks, watches the document until `done()` holds, then waits for the frame that shows it; gives
// the time from the click and from the end of the newest answer to `path`. Watching mutations instead of polling
// every frame keeps the measurement from asking for frames the page would not draw.
const timeInPage = (page, args) =>
  page.evaluate(
    ({ click, done, path }) =>
      new Promise((resolve, reject) => {
        const start = performance.now();
        const check = new Function("return " + done);
        const finish = () =>
          requestAnimationFrame(() => {
            const shown = performance.now();
            const answers = path
              ? performance
                  .getEntriesByType("resource")
                  .filter((e) => e.name.includes(path) && e.startTime >= start)
              : [];
            const answered = answers.length
              ? Math.max(...answers.map((e) => e.responseEnd))
              : start;
            // Time spent waiting for the service, summed over every answer of this step.
            const waited = answers.reduce(
              (sum, e) => sum + (e.responseEnd - e.startTime),
              0,
            );
            resolve({
              sinceClick: shown - start,
              sinceAnswer: shown - answered,
              waited,
            });
          });
        const watcher = new MutationObserver(() => {
          if (!check()) return;
          watcher.disconnect();
          clearTimeout(limit);
          finish();
        });
        const limit = setTimeout(() => {
          watcher.disconnect();
          reject(new Error(`not shown: ${done}`));
        }, 30_000);
        watcher.observe(document.body, {
          subtree: true,
          childList: true,
          characterData: true,
          attributes: true,
        });
        document.querySelector(click).click();
      }),
    args,
  );

export async function reviewFigures(browser, base, newContext, token) {
  const context = await newContext(browser, base, token);
  const page = await context.newPage();
  await page.goto("/meetings?new=1");
  await page
    .locator('.nm-dialog input[data-testid="nm-title"]')
    .fill("基准评审会议");
  await page
    .locator('.nm-dialog textarea[data-testid="nm-text"]')
    .fill(reviewMinutes(), { timeout: 60_000 });
  await page.locator('[data-testid="nm-create"]').click();
  await page.waitForURL(/\/meeting\/\d+$/);
  await page
    .locator('[data-testid="task-card"]')
    .nth(150)
    .waitFor({ timeout: 60_000 });
  const shown = await page.evaluate(() => ({
    segments: document.querySelectorAll('[data-testid="segment"]').length,
    cards: document.querySelectorAll('[data-testid="task-card"]').length,
  }));

  // The card in the middle of the list, expanded; its buttons are the ones measured.
  const mid = page.locator('[data-testid="task-card"]').nth(100);
  const id = await mid.getAttribute("data-task-id");
  const sel = `[data-task-id="${id}"]`;
  await mid.locator('[data-testid="card-toggle"]').click();
  await mid.locator('[data-testid="card-actions"]').waitFor();

  const editor = await timeInPage(page, {
    click: `${sel} [data-testid="card-edit"]`,
    done: `document.querySelector('${sel} [data-testid="task-editor"]')`,
  });
  await mid.locator('[data-testid="editor-cancel"]').click();
  const confirm = await timeInPage(page, {
    click: `${sel} [data-testid="card-confirm"]`,
    done: `document.querySelector('${sel} [data-testid="card-status"]').textContent.includes('已确认')`,
    path: `/tasks/${id}/confirm`,
  });
  const undo = await timeInPage(page, {
    click: `${sel} [data-testid="card-undo"]`,
    done: `document.querySelector('${sel} [data-testid="card-status"]').textContent.includes('待确认')`,
    path: `/tasks/${id}/undo`,
  });

  // The last card's evidence lies far down the transcript, so the page has to scroll to it.
  const last = page.locator('[data-testid="task-card"]').last();
  const lastSel = `[data-task-id="${await last.getAttribute("data-task-id")}"]`;
  await last.locator('[data-testid="card-toggle"]').click();
  await last.locator('[data-testid="card-evidence"]').waitFor();
  const lastId = lastSel.match(/\d+/)[0];
  const evidence = await timeInPage(page, {
    click: `${lastSel} [data-testid="card-evidence"]`,
    done: `document.querySelector('.seg-active .hl-active')`,
    path: `/tasks/${lastId}/evidence`,
  });

  await page.evaluate((n) => {
    const ticks = [...document.querySelectorAll('[data-testid="task-card"]')]
      .filter((c) =>
        c
          .querySelector('[data-testid="card-status"]')
          .textContent.includes("待确认"),
      )
      .slice(0, n)
      .map((c) => c.querySelector('[data-testid="card-tick"]'));
    for (const t of ticks) t.click();
  }, BULK);
  await page
    .locator('[data-testid="bulk-bar"]')
    .filter({ hasText: `已选 ${BULK} 条` })
    .waitFor();
  // BENCH_UI_TRACE names a file for a timeline trace of the bulk confirm, to see where its time goes.
  if (process.env.BENCH_UI_TRACE)
    await browser.startTracing(page, { categories: ["devtools.timeline"] });
  const bulk = await timeInPage(page, {
    click: '[data-testid="bulk-confirm"]',
    path: "/confirm",
    done: `[...document.querySelectorAll('.el-message__content')].some((m) => m.textContent.includes('已确认 ${BULK} 条'))`,
  });
  if (process.env.BENCH_UI_TRACE)
    (await import("node:fs")).writeFileSync(
      process.env.BENCH_UI_TRACE,
      await browser.stopTracing(),
    );
  await context.close();
  return { ...shown, editor, confirm, undo, evidence, bulk };
}
