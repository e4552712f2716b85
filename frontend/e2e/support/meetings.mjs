// Helpers for the meeting pages: filling the new-meeting dialog and reading what the pages show.
export const CHINESE_MINUTES = [
  '[00:01:12] 李娜：登录页的改版我来负责，周五前提交设计稿。',
  '[00:02:40] 张伟：王强，支付回调的bug你尽快修复，明天上线。',
  '[00:05:10] 张伟：性能测试交给赵敏，月底前输出报告，不急。',
].join('\n')

export const ENGLISH_MINUTES = 'Weekly sync: Tom will send the release notes to the team by Friday.'

export async function openNewMeeting(page) {
  await page.locator('[data-testid="new-meeting"]').click()
  await page.locator('.nm-dialog').waitFor()
}

export async function fillMeeting(page, { title, text }) {
  const dialog = page.locator('.nm-dialog')
  // The widget kit puts these attributes on the native input itself.
  await dialog.locator('input[data-testid="nm-title"]').fill(title)
  if (text !== undefined) await dialog.locator('textarea[data-testid="nm-text"]').fill(text)
}

export const detailPath = /^\/meeting\/(\d+)$/

export async function waitForDetail(page) {
  await page.waitForURL((u) => detailPath.test(new URL(u).pathname))
  await page.locator('[data-testid="segment-list"]').waitFor({ state: 'attached' })
  return Number(detailPath.exec(new URL(page.url()).pathname)[1])
}

export const segmentTexts = (page) => page.locator('[data-testid="segment"] .seg-text').allTextContents()
export const taskTitles = (page) =>
  page.locator('[data-testid="task-card"] [data-testid="card-title"]').allTextContents()

export const row = (page, title) => page.locator('[data-testid="meeting-row"]').filter({ hasText: title })
