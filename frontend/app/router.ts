import { createRouter, createWebHistory, type Router, type RouterHistory } from 'vue-router'
import { useAuthStore } from '@/stores/auth'
import { decideRoute } from './guard'
import { routes } from './routes'

export { routes } from './routes'
export { decideRoute } from './guard'

export function createAppRouter(history: RouterHistory = createWebHistory('/')): Router {
  const router = createRouter({ history, routes })
  router.beforeEach((to) => decideRoute(to, useAuthStore()))
  return router
}
