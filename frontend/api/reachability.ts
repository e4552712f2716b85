// Whether the meeting service answered the last call. The client reports every outcome; the shell's status line
// and the session store listen, so neither needs a timer or a call of its own to notice an outage ending.
export type Outcome = 'answered' | 'unreachable'
export type OutcomeListener = (outcome: Outcome, path: string) => void

const listeners = new Set<OutcomeListener>()

/** Calls `listener` after every call's outcome; gives the function that stops it. */
export function onServiceOutcome(listener: OutcomeListener): () => void {
  listeners.add(listener)
  return () => listeners.delete(listener)
}

export function reportOutcome(outcome: Outcome, path: string): void {
  for (const listener of [...listeners]) {
    try {
      listener(outcome, path)
    } catch {
      // one listener's fault must not change the call's own outcome
    }
  }
}
