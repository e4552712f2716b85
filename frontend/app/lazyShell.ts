import type { Component } from 'vue'

let dropdown: Promise<Component> | null = null

/** The account menu's drop-down, fetched once; a failed fetch is tried again on the next call. */
export function loadUserMenuDropdown(): Promise<Component> {
  dropdown ??= import('./UserMenuDropdown.vue').then(
    (m) => m.default,
    (e: unknown) => {
      dropdown = null
      throw e
    },
  )
  return dropdown
}
