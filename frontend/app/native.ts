// How the UI learns which shell it runs in: only from objects the shells put into the page.

/** Properties the desktop host injects into every page it serves. */
export const DESKTOP_MARKERS = ['__TESSALY__', '__TESSALY_HOST__'] as const
/** The mobile shell's bridge object. */
export const MOBILE_BRIDGE = 'TessalyNative'

type Global = Record<string, unknown> | undefined | null

function globalObject(): Global {
  return typeof globalThis === 'undefined' ? undefined : (globalThis as unknown as Record<string, unknown>)
}

export function isDesktopShell(g: Global = globalObject()): boolean {
  if (!g) return false
  return DESKTOP_MARKERS.some((name) => name in g && g[name] !== undefined)
}

export function isMobileShell(g: Global = globalObject()): boolean {
  if (!g) return false
  const bridge = g[MOBILE_BRIDGE] as { isNativePlatform?: unknown } | null | undefined
  if (!bridge || typeof bridge.isNativePlatform !== 'function') return false
  try {
    return (bridge.isNativePlatform as () => unknown).call(bridge) === true
  } catch {
    return false
  }
}

export function isNativeShell(g: Global = globalObject()): boolean {
  return isDesktopShell(g) || isMobileShell(g)
}
