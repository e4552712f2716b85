// Work a page never waits for, moved out of its first second: run once the browser has nothing else to do.

/** Longest wait for an idle moment before the work runs anyway. */
export const IDLE_TIMEOUT_MS = 2000

/** Runs `work` when the browser is idle; where it cannot tell (no idle callbacks), at once. */
export function whenIdle(work: () => void): void {
  if (typeof window !== 'undefined' && typeof window.requestIdleCallback === 'function')
    window.requestIdleCallback(() => work(), { timeout: IDLE_TIMEOUT_MS })
  else work()
}
