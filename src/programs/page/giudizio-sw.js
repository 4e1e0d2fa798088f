// The page's service worker, served beside giudizio.html over HTTP: it keeps
// the page, its manifest and its icons, so that the page opens without a
// network. Each request goes to the network first, so a new page is taken
// as soon as it is there; the kept copy answers when the network does not.
// scripts/build-web.sh puts the page's own hash in the cache's name.
const CACHE = "giudizio-@PAGE_HASH@";
const FILES = ["giudizio.html", "giudizio.webmanifest", "giudizio-192.png", "giudizio-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
