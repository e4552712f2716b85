import { isOwnerId } from './ownerId'

export const OWNER_KEY = 'quelo.auth.userId'

// The database code loads on the first write, off the start-up path. Writes queue on the one loading promise,
// so they reach the database in call order.
let database: Promise<typeof import('./db')> | null = null
function loadDatabase(): Promise<typeof import('./db')> {
  database ??= import('./db').catch((e: unknown) => {
    database = null
    throw e
  })
  return database
}

/** Reads a stored owner id; anything that is not a whole number from 1 to 2^53 - 1 reads as none. */
export function parseOwnerId(raw: string | null | undefined): number | null {
  if (raw == null || raw.trim() === '') return null
  const n = Number(raw.trim())
  return isOwnerId(n) ? n : null
}

export function currentOwnerId(): number | null {
  try {
    return parseOwnerId(window.localStorage.getItem(OWNER_KEY))
  } catch {
    return null
  }
}

/** Mirrors the signed-in user for local reads; never fails and does not wait for the database. */
export function setCurrentOwner(id: number | null): void {
  try {
    if (id == null) window.localStorage.removeItem(OWNER_KEY)
    else window.localStorage.setItem(OWNER_KEY, String(id))
  } catch {
    // an unwritable storage reads as nobody signed in
  }
  const record = id == null ? { k: 'lastOwnerId' } : { k: 'lastOwnerId', v: id }
  // a database that cannot open must not stop a sign-in
  loadDatabase()
    .then(({ db }) => db.meta.put(record))
    .catch(() => undefined)
}
