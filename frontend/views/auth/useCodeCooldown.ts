// The e-mail code button's countdown. Its end moment lives in session storage (through the given helpers),
// so the countdown continues after a reload; the ticker itself dies with the page.
import { onBeforeUnmount, ref } from 'vue'

export interface CooldownStorage {
  secondsLeft(): number
  start(seconds: number): void
  clear(): void
}

export function useCodeCooldown(storage: CooldownStorage) {
  const seconds = ref(0)
  let timer: ReturnType<typeof setInterval> | null = null

  function stopTicker() {
    if (timer !== null) {
      clearInterval(timer)
      timer = null
    }
  }

  function start(from = 60) {
    stopTicker()
    seconds.value = from
    storage.start(from)
    timer = setInterval(() => {
      seconds.value -= 1
      if (seconds.value <= 0) {
        stopTicker()
        storage.clear()
      }
    }, 1000)
  }

  function stop() {
    stopTicker()
    seconds.value = 0
    storage.clear()
  }

  function resume() {
    const left = storage.secondsLeft()
    if (left > 0) start(left)
  }

  // Leaving the page keeps the stored end so the countdown picks up again on return.
  onBeforeUnmount(stopTicker)

  return { seconds, start, stop, resume }
}
