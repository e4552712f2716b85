import { presentNamedChunks } from './namedChunks.ts'

// The UI runtime and the client core make up the main bundle; widgets load with the pages that use them, so the
// sign-in page does not carry the task list's date picker.
const MAIN_BUNDLE =
  /[\\/]node_modules[\\/](@vue[\\/](shared|reactivity|runtime-core|runtime-dom)|vue|vue-router|pinia|axios)[\\/]|[\\/](app|api|stores|storage)[\\/]|[\\/]main\.ts$|modulepreload-polyfill/
// Loaded on first use, off the start-up path: the account menu's drop-down (only a signed-in shell shows it)
// and the local database (nothing waits for its first write).
const LAZY_PARTS = /[\\/]app[\\/]UserMenuDropdown\.vue|[\\/]storage[\\/]db\.ts/

/** Whether a module goes into the main bundle rather than into the chunks of the pages that import it. */
export function mainBundleTest(root: string): (id: string) => boolean {
  const namedIds = new Set(presentNamedChunks(root).map((c) => c.id))
  return (id) => MAIN_BUNDLE.test(id) && !LAZY_PARTS.test(id) && !namedIds.has(id)
}
