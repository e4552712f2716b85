// The real route table and guard under a memory history, with every page swapped for a stub.
import { defineComponent, h } from 'vue'
import { createMemoryHistory, createRouter, type RouteRecordRaw } from 'vue-router'
import { decideRoute } from '@/app/guard'
import { routes } from '@/app/routes'
import { useAuthStore } from '@/stores/auth'

const Stub = defineComponent({
  props: { id: { type: String, required: false } },
  setup: (props) => () => h('div', { class: 'page-stub' }, props.id ?? ''),
})

export function stubbedRoutes(): RouteRecordRaw[] {
  return routes.map((r) => ('component' in r && r.component ? ({ ...r, component: Stub } as RouteRecordRaw) : r))
}

export function testRouter() {
  const router = createRouter({ history: createMemoryHistory(), routes: stubbedRoutes() })
  router.beforeEach((to) => decideRoute(to, useAuthStore()))
  return router
}
