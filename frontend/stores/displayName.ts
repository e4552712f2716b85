import type { User } from '@/api/types'

/** Trimmed nickname, else the e-mail's local part (the whole address when it has no at sign). */
export function displayNameOf(user: User | null | undefined): string {
  if (!user) return ''
  const nick = typeof user.nickname === 'string' ? user.nickname.trim() : ''
  if (nick) return nick
  const email = user.email ?? ''
  const at = email.indexOf('@')
  return at >= 0 ? email.slice(0, at) : email
}

/** The avatar letter: the first UTF-16 unit of the display name. */
export const avatarLetter = (name: string): string => name.charAt(0)
