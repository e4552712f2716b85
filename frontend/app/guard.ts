import type { RouteLocationNormalized, RouteLocationRaw } from 'vue-router'

export interface SessionView {
  readonly initialized: boolean
  /** Signed in, or holding a stored sign-in that waits for the service to answer. */
  readonly hasSession: boolean
  bootstrap(): Promise<void>
}

/** Where a navigation to `to` ends: true to pass, or the place to go instead. */
export async function decideRoute(
  to: Pick<RouteLocationNormalized, 'meta' | 'fullPath'>,
  session: SessionView,
): Promise<true | RouteLocationRaw> {
  if (!session.initialized) await session.bootstrap()
  if (to.meta.public === true) return session.hasSession ? { path: '/' } : true
  if (session.hasSession) return true
  return { path: '/login', query: { redirect: to.fullPath } }
}
