// The task list's data: filters, the delayed search, loads and the row actions.
import { computed, onBeforeUnmount, reactive, ref, watch } from 'vue'
import { ElMessage } from 'element-plus'
import { askFirst } from '@/app/askFirst'
import 'element-plus/es/components/message/style/css'
import 'element-plus/es/components/message-box/style/css'
import { takeEarly, taskListKey } from '@/api/early'
import { deleteTask, queryTasks, updateTask } from '@/api/tasks'
import { errorText } from '@/api/errors'
import type { Task, TaskStatus } from '@/api/types'
import { useAuthStore } from '@/stores/auth'
import { isFiltered, taskQueryOf, type TaskFilters } from './taskMeta'

export const SEARCH_DELAY_MS = 300

export function useTaskList() {
  const auth = useAuthStore()
  const items = ref<Task[]>([])
  const loading = ref(false)
  const error = ref('')
  const filters = reactive<TaskFilters>({ search: '', statuses: [], source: 'all', priority: 'all' })
  let searchTimer: ReturnType<typeof setTimeout> | null = null
  // Loads are not cancelled; only the newest one's answer is applied.
  let latest = 0

  const filtered = computed(() => isFiltered(filters))

  async function load() {
    const mine = ++latest
    loading.value = true
    error.value = ''
    try {
      const query = taskQueryOf(filters)
      const page = await takeEarly(taskListKey(query), () => queryTasks(query))
      if (mine === latest) items.value = Array.isArray(page?.items) ? page.items : []
    } catch (e) {
      if (mine === latest) error.value = errorText(e, '加载失败')
    } finally {
      if (mine === latest) loading.value = false
    }
  }

  function cancelSearch() {
    if (searchTimer !== null) {
      clearTimeout(searchTimer)
      searchTimer = null
    }
  }

  watch(
    () => filters.search,
    () => {
      cancelSearch()
      searchTimer = setTimeout(() => {
        searchTimer = null
        void load()
      }, SEARCH_DELAY_MS)
    },
  )
  watch(
    () => [filters.statuses, filters.source, filters.priority],
    () => void load(),
    { deep: true },
  )
  watch(
    () => auth.userKey,
    () => void load(),
  )
  // The first load starts with the page's setup, so the request runs while the page mounts.
  void load()
  onBeforeUnmount(cancelSearch)

  async function setStatus(task: Task, status: TaskStatus) {
    try {
      await updateTask(task.id, { status })
    } catch (e) {
      ElMessage.error(errorText(e, '操作失败'))
      return
    }
    await load()
  }

  async function remove(task: Task) {
    if (!(await askFirst(`删除待办「${task.title}」？`, '确认删除', '确定'))) return
    try {
      await deleteTask(task.id)
    } catch (e) {
      ElMessage.error(errorText(e, '删除失败'))
      return
    }
    ElMessage.success('已删除')
    await load()
  }

  return { items, loading, error, filters, filtered, load, setStatus, remove }
}
