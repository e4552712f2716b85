// Finding the signed-in owner's local source documents by digest, to attach them to the meetings that name them.
import { db, type DocRecord } from './db'
import { currentOwnerId } from './owner'

// Records are compared by owner in memory; the sha256 index alone picks which ones are read.
const ownedBy = (owner: number) => (r: DocRecord) => Number(r.ownerId) === owner

/** The owner's document with that digest; of several, the one added first. */
export async function findDoc(sha256: string, owner: number | null = currentOwnerId()): Promise<DocRecord | null> {
  if (owner == null) return null
  const found = await db.docs.where('sha256').equals(sha256).filter(ownedBy(owner)).first()
  return found ?? null
}

/**
 * Which of the digests the owner has a document for, in one transaction that reads index keys only: a list's
 * marks need no texts, and reading each record would copy every text out of the database.
 */
export async function digestsHere(
  digests: readonly string[],
  owner: number | null = currentOwnerId(),
): Promise<Set<string>> {
  const wanted = [...new Set(digests)]
  const here = new Set<string>()
  if (wanted.length === 0 || owner == null) return here
  const [mine, perDigest] = await db.transaction('r', db.docs, (tx) =>
    Promise.all([db.docs.where('ownerId').equals(owner).primaryKeys(), keysPerDigest(tx.idbtrans, wanted)]),
  )
  const owned = new Set<unknown>(mine)
  wanted.forEach((d, i) => {
    if (perDigest[i].some((key) => owned.has(key))) here.add(d)
  })
  return here
}

// The many look-ups as plain requests: each one through the database wrapper costs far more script time than
// the database takes to answer it.
function keysPerDigest(tx: IDBTransaction, digests: readonly string[]): Promise<IDBValidKey[][]> {
  return new Promise((resolve, reject) => {
    const index = tx.objectStore('docs').index('sha256')
    const keys: IDBValidKey[][] = new Array(digests.length)
    let left = digests.length
    digests.forEach((d, i) => {
      const req = index.getAllKeys(IDBKeyRange.only(d))
      req.onsuccess = () => {
        keys[i] = req.result
        if (--left === 0) resolve(keys)
      }
      req.onerror = () => reject(req.error)
    })
  })
}
