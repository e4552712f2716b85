import { ElMessageBox } from 'element-plus'

// A dangerous action asks first in a warning dialog; cancelling (or closing it) ends the action quietly.
export async function askFirst(message: string, title: string, confirmText: string): Promise<boolean> {
  try {
    await ElMessageBox.confirm(message, title, {
      type: 'warning',
      confirmButtonText: confirmText,
      cancelButtonText: '取消',
    })
    return true
  } catch {
    return false
  }
}
