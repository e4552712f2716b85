import {
  createRouter,
  createWebHistory,
  type RouteLocationNormalized,
  type Router,
  type RouterHistory,
} from 'vue-router'
import { useAuthStore } from '@/stores/auth'
import { startFirstRead } from './earlyReads'
import { decideRoute } from './guard'
import { routes } from './routes'

export { routes } from './routes'
export { decideRoute } from './guard'

/**
 * Starts fetching a protected page's code while the guard still waits for the stored sign-in to be checked;
 * the router's own load later gets the same module. Only done when a token is held, so a signed-out visit
 * fetches nothing it will not show.
 */
export function preloadPage(to: Pick<RouteLocationNormalized, 'matched' | 'meta'>, hasToken: boolean): void {
  if (!hasToken || to.meta.public === true) return
  for (const record of to.matched) {
    const page = record.components?.default
    if (typeof page !== 'function' || 'props' in page || '__vccOpts' in page) continue
    const loading = (page as () => unknown)()
    if (loading instanceof Promise) loading.catch(() => undefined)
  }
}

export function createAppRouter(history: RouterHistory = createWebHistory('/')): Router {
  const router = createRouter({ history, routes })
  router.beforeEach((to) => {
    const auth = useAuthStore()
    preloadPage(to, auth.token !== '')
    // Only while the check is still to come: a page reached later reads for itself, as it always did.
    if (!auth.initialized) startFirstRead(to, auth.token !== '')
    return decideRoute(to, auth)
  })
  return router
}
