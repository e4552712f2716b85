/* Offline shell cache: keeps the page shell and the UI's static files so the app starts without a network. */
const CACHE = 'quelo-shell-v2'
const SHELL = ['./', './index.html', './manifest.webmanifest', './icons/icon-192.svg', './icons/icon-512.svg']
// The build writes its hashed files here; an unbuilt worker precaches the shell alone.
const BUILD_FILES = self.__QUELO_PRECACHE__ || []
const STORED_DESTINATIONS = new Set(['script', 'style', 'image', 'font'])
// Module scripts are requested with Vary-sensitive headers (Origin); matching must ignore Vary to find them.
const MATCH = { ignoreVary: true }

async function precache() {
  const cache = await caches.open(CACHE)
  const urls = SHELL.concat(BUILD_FILES)
  const answers = await Promise.all(
    urls.map(async (url) => {
      const res = await fetch(new Request(url, { cache: 'reload' }))
      if (!res.ok) throw new Error(`precache ${url}: ${res.status}`)
      return [url, res]
    }),
  )
  await Promise.all(answers.map(([url, res]) => cache.put(url, res)))
}

self.addEventListener('install', (event) => {
  event.waitUntil(precache().then(() => self.skipWaiting()))
})

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      const names = await caches.keys()
      await Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n)))
      await self.clients.claim()
    })(),
  )
})

function storeLater(key, res) {
  caches
    .open(CACHE)
    .then((cache) => cache.put(key, res))
    .catch(() => undefined)
}

async function navigate(request) {
  try {
    const res = await fetch(request)
    storeLater('./index.html', res.clone())
    return res
  } catch (err) {
    const page = (await caches.match('./index.html', MATCH)) || (await caches.match('./', MATCH))
    if (page) return page
    throw err
  }
}

async function cacheFirst(request) {
  const hit = await caches.match(request, MATCH)
  if (hit) return hit
  const res = await fetch(request)
  if (res.ok && STORED_DESTINATIONS.has(request.destination)) storeLater(request, res.clone())
  return res
}

self.addEventListener('fetch', (event) => {
  const request = event.request
  if (request.method !== 'GET') return
  const url = new URL(request.url)
  if (url.origin !== self.location.origin) return
  if (url.pathname.startsWith('/api/')) return
  event.respondWith(request.mode === 'navigate' ? navigate(request) : cacheFirst(request))
})
