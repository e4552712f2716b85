// Dexie stores Blobs through fake-indexeddb's structured clone, which needs Node's own Blob and File.
import { Blob as NodeBlob, File as NodeFile } from 'node:buffer'
import 'fake-indexeddb/auto'

Object.assign(globalThis, { Blob: NodeBlob, File: NodeFile })
