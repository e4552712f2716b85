// An in-memory origin private file system with the handle methods the audio store uses, and switches to
// make its directory or its writes fail.
type Entry = FakeFileHandle | FakeDirHandle

export interface OpfsFaults {
  /** Writes fail once this many chunks have gone in. */
  failWriteAfterChunks?: number
  /** The audio directory cannot be opened. */
  failDirectory?: boolean
  /** Files can be opened but no writable stream (a platform without that part of the API). */
  noWritable?: boolean
}

class FakeWritable {
  private chunks: Uint8Array<ArrayBuffer>[] = []
  aborted = false
  constructor(
    private file: FakeFileHandle,
    private faults: OpfsFaults,
  ) {}
  async write(chunk: Uint8Array) {
    if (this.faults.failWriteAfterChunks !== undefined && this.chunks.length >= this.faults.failWriteAfterChunks)
      throw new DOMException('quota exceeded', 'QuotaExceededError')
    this.chunks.push(new Uint8Array(chunk))
  }
  async close() {
    this.file.data = new Blob(this.chunks)
  }
  async abort() {
    this.aborted = true
  }
}

export class FakeFileHandle {
  readonly kind = 'file'
  data = new Blob([])
  writables: FakeWritable[] = []
  constructor(
    readonly name: string,
    private faults: OpfsFaults,
  ) {}
  async getFile() {
    return new File([this.data], this.name)
  }
  async createWritable() {
    if (this.faults.noWritable) throw new TypeError('createWritable is not a function')
    const w = new FakeWritable(this, this.faults)
    this.writables.push(w)
    return w
  }
}

export class FakeDirHandle {
  readonly kind = 'directory'
  readonly entries = new Map<string, Entry>()
  constructor(
    readonly name: string,
    private faults: OpfsFaults,
  ) {}
  async getDirectoryHandle(name: string, options: { create?: boolean } = {}) {
    if (this.faults.failDirectory) throw new DOMException('broken', 'InvalidStateError')
    let e = this.entries.get(name)
    if (!e && options.create) this.entries.set(name, (e = new FakeDirHandle(name, this.faults)))
    if (!(e instanceof FakeDirHandle)) throw new DOMException('missing', 'NotFoundError')
    return e
  }
  async getFileHandle(name: string, options: { create?: boolean } = {}) {
    let e = this.entries.get(name)
    if (!e && options.create) this.entries.set(name, (e = new FakeFileHandle(name, this.faults)))
    if (!(e instanceof FakeFileHandle)) throw new DOMException('missing', 'NotFoundError')
    return e
  }
  async removeEntry(name: string) {
    if (!this.entries.delete(name)) throw new DOMException('missing', 'NotFoundError')
  }
  async *values() {
    yield* [...this.entries.values()]
  }
  /** Puts a file straight into the directory, as an earlier session or another owner left it. */
  put(name: string, bytes: Uint8Array<ArrayBuffer> | string) {
    const f = new FakeFileHandle(name, this.faults)
    f.data = new Blob([bytes])
    this.entries.set(name, f)
    return f
  }
}

function setStorage(value: unknown) {
  Object.defineProperty(globalThis.navigator, 'storage', { configurable: true, value })
}

/** Installs a fresh private file system; `audio()` is its audio directory (made on first call). */
export function installFakeOpfs(faults: OpfsFaults = {}) {
  const root = new FakeDirHandle('', faults)
  setStorage({ getDirectory: async () => root })
  const audio = () => {
    let d = root.entries.get('audio')
    if (!d) root.entries.set('audio', (d = new FakeDirHandle('audio', faults)))
    return d as FakeDirHandle
  }
  return { root, audio, faults }
}

/** A platform whose storage manager has no directory request. */
export function removeOpfs() {
  setStorage({})
}
