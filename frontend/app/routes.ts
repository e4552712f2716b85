import type { RouteRecordRaw } from 'vue-router'

declare module 'vue-router' {
  interface RouteMeta {
    public?: boolean
    authMode?: 'login' | 'register' | 'reset'
  }
}

// Each page is its own lazily loaded chunk, named after its view.
const AuthView = () => import('@/views/AuthView.vue')
const TaskListView = () => import('@/views/TaskListView.vue')
const MeetingListView = () => import('@/views/MeetingListView.vue')
const RecordView = () => import('@/views/RecordView.vue')
const MeetingDetailView = () => import('@/views/MeetingDetailView.vue')
const HistoryView = () => import('@/views/HistoryView.vue')
const StatsView = () => {
  // its chart code, the biggest part, starts loading with the page instead of after it
  void import('@/views/stats/loadCharts').then((m) => m.loadMakeChart()).catch(() => undefined)
  return import('@/views/StatsView.vue')
}
const StorageDebugView = () => import('@/views/StorageDebugView.vue')
const NotFoundView = () => import('@/views/NotFoundView.vue')

export const routes: RouteRecordRaw[] = [
  { path: '/login', name: 'auth-login', component: AuthView, meta: { public: true, authMode: 'login' } },
  { path: '/register', name: 'auth-register', component: AuthView, meta: { public: true, authMode: 'register' } },
  { path: '/reset', name: 'auth-reset', component: AuthView, meta: { public: true, authMode: 'reset' } },
  { path: '/', name: 'task-list', component: TaskListView, meta: { public: false } },
  { path: '/meetings', name: 'meeting-list', component: MeetingListView, meta: { public: false } },
  { path: '/record', name: 'record', component: RecordView, meta: { public: false } },
  { path: '/tasks', redirect: '/' },
  { path: '/meeting/:id', name: 'meeting-detail', component: MeetingDetailView, props: true, meta: { public: false } },
  {
    path: '/meetings/:id/history',
    name: 'meeting-history',
    component: HistoryView,
    props: true,
    meta: { public: false },
  },
  { path: '/stats', name: 'stats', component: StatsView, meta: { public: false } },
  { path: '/debug/storage', name: 'storage-debug', component: StorageDebugView, meta: { public: false } },
  {
    path: '/meetings/:id',
    redirect: (to) => ({ path: `/meeting/${String(to.params.id)}`, query: to.query, hash: to.hash }),
  },
  // Last, so it only takes what nothing above matched; not public, so signed-out visitors still go to sign in.
  { path: '/:pathMatch(.*)*', name: 'not-found', component: NotFoundView, meta: { public: false } },
]
