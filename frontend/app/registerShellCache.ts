/** Registers the offline shell cache once the page has loaded, only where the platform allows it. */
export function registerShellCache(win: Window = window): void {
  if (win.isSecureContext !== true || !('serviceWorker' in win.navigator)) return
  const register = () => {
    win.navigator.serviceWorker.register('/sw.js').catch(() => undefined)
  }
  if (win.document.readyState === 'complete') register()
  else win.addEventListener('load', register, { once: true })
}
