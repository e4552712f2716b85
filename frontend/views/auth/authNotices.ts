// What the sign-in page tells the user about a failed call, and its offer to register an unknown address.
import type { Router } from 'vue-router'
import { ElMessage } from 'element-plus'
import { askFirst } from '@/app/askFirst'
import 'element-plus/es/components/message/style/css'
import 'element-plus/es/components/message-box/style/css'
export async function offerRegistration(router: Router, address: string): Promise<void> {
  if (!(await askFirst('该邮箱还没有注册，是否现在去注册？', '账号未注册', '去注册'))) return
  await router.push(address ? { path: '/register', query: { email: address } } : { path: '/register' })
}

export const warn = (text: string) => void ElMessage.warning(text)

/** The development code stays on screen until it is closed: by the user, a new request or leaving the page. */
export function showDevCode(code: string): { close(): void } | undefined {
  return ElMessage.info({ message: `开发模式验证码：${code}`, duration: 0, showClose: true })
}
export const succeed = (text: string) => void ElMessage.success(text)
export const fail = (text: string) => void ElMessage.error(text)
