// The widget kit's messages and confirmation box, replaced by spies. Import this file before any page so the
// mock is in place when the page loads the kit.
import { vi, type Mock } from 'vitest'

export const ui = {
  message: { warning: vi.fn(), info: vi.fn(), success: vi.fn(), error: vi.fn() },
  confirm: vi.fn(),
}

// Hoisted above `ui`, but its factory only runs when a page first imports the kit, after this file has run.
vi.mock('element-plus', async (orig) => ({
  ...(await orig<object>()),
  ElMessage: ui.message,
  ElMessageBox: { confirm: ui.confirm },
}))

/** Resets the kit's spies and the given call mocks before a test. */
export function resetMocks(...calls: Array<Record<string, Mock>>): void {
  for (const f of [...Object.values(ui.message), ui.confirm, ...calls.flatMap((c) => Object.values(c))]) f.mockReset()
}
