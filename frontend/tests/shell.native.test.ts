import { describe, expect, it, vi } from 'vitest'
import { isDesktopShell, isMobileShell, isNativeShell } from '@/app/native'
import { registerShellCache } from '@/app/registerShellCache'

describe('native-shell tests', () => {
  it.each([
    ['nothing', {}, false, false],
    ['desktop marker', { __TESSALY_HOST__: {} }, true, false],
    ['other desktop marker', { __TESSALY__: { ipc: 1 } }, true, false],
    ['mobile bridge true', { TessalyNative: { isNativePlatform: () => true } }, false, true],
    ['mobile bridge truthy but not true', { TessalyNative: { isNativePlatform: () => 1 } }, false, false],
    ['mobile bridge without the function', { TessalyNative: { isNativePlatform: true } }, false, false],
    [
      'mobile bridge that throws',
      {
        TessalyNative: {
          isNativePlatform: () => {
            throw new Error('x')
          },
        },
      },
      false,
      false,
    ],
  ])('%s', (_n, g, desktop, mobile) => {
    expect(isDesktopShell(g)).toBe(desktop)
    expect(isMobileShell(g)).toBe(mobile)
    expect(isNativeShell(g)).toBe(desktop || mobile)
  })
})

describe('shell cache registration', () => {
  it('happens only in a secure context', () => {
    const register = vi.fn(() => Promise.reject(new Error('blocked')))
    const win = (secure: boolean) =>
      ({
        isSecureContext: secure,
        navigator: { serviceWorker: { register } },
        document: { readyState: 'complete' },
        addEventListener: vi.fn(),
      }) as unknown as Window
    registerShellCache(win(false))
    expect(register).not.toHaveBeenCalled()
    registerShellCache(win(true))
    expect(register).toHaveBeenCalledWith('/sw.js')
  })

  it('waits for the load event', () => {
    const register = vi.fn(() => Promise.resolve())
    let onLoad: (() => void) | undefined
    const win = {
      isSecureContext: true,
      navigator: { serviceWorker: { register } },
      document: { readyState: 'loading' },
      addEventListener: (_: string, fn: () => void) => (onLoad = fn),
    } as unknown as Window
    registerShellCache(win)
    expect(register).not.toHaveBeenCalled()
    onLoad?.()
    expect(register).toHaveBeenCalledTimes(1)
  })
})
