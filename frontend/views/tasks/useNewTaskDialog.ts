// The new-task dialog carries the page's heaviest widget (the date picker); it loads on the first "新建待办".
import { nextTick, shallowRef, type Component } from 'vue'
import { ElMessage } from 'element-plus'
import 'element-plus/es/components/message/style/css'

interface DialogHandle {
  show: () => void
}

export function useNewTaskDialog() {
  const dialogComponent = shallowRef<Component | null>(null)
  let dialog: DialogHandle | null = null
  let loading: Promise<void> | null = null
  const setDialog = (el: unknown) => {
    dialog = (el as DialogHandle | null) ?? null
  }
  const useComponent = (c: Component) => {
    dialogComponent.value = c
  }

  async function ensureLoaded(): Promise<void> {
    if (dialogComponent.value) return
    loading ??= import('./NewTaskDialog.vue').then(
      (m) => useComponent(m.default),
      (e: unknown) => {
        loading = null
        throw e
      },
    )
    await loading
    await nextTick()
  }

  async function openDialog(): Promise<void> {
    try {
      await ensureLoaded()
    } catch {
      // The loader's own error names a file; the user only needs to know the dialog did not come.
      ElMessage.error('加载失败')
      return
    }
    dialog?.show()
  }

  return { dialogComponent, setDialog, openDialog }
}
