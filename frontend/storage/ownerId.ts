export const MAX_OWNER_ID = Number.MAX_SAFE_INTEGER

/** A whole number from 1 to 2^53 - 1, the only values that name an owner. */
export function isOwnerId(v: unknown): v is number {
  return typeof v === 'number' && Number.isInteger(v) && v >= 1 && v <= MAX_OWNER_ID
}
