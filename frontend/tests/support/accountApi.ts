// The account calls, replaced by mocks. Import this file before any page so the mock is in place when the
// session store loads them.
import { vi } from 'vitest'

export const accountApi = {
  login: vi.fn(),
  loginWithCode: vi.fn(),
  sendEmailCode: vi.fn(),
  register: vi.fn(),
  resetPassword: vi.fn(),
  getCurrentUser: vi.fn(),
  updateNickname: vi.fn(),
  getHealth: vi.fn(),
}

// Hoisted above `accountApi`, but its factory only runs when a page first imports the calls.
vi.mock('@/api/account', async (orig) => ({ ...(await orig<object>()), ...accountApi }))
