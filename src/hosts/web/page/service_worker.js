// The page's service worker: the site's files in one cache per version,
// named after the hash of their content (the build writes both below), so
// that the page opens again without the network. A new version's cache is
// filled while the old one serves; the new worker takes over when the page
// asks (it has all its files then), and the old caches go.
"use strict";
const version = "@SITE_VERSION@";
const siteFiles = [@SITE_FILES@];
const cacheName = "reader-" + version;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(siteFiles.map((file) => new Request(file, { cache: "reload" })))));
});

self.addEventListener("message", (event) => {
  if (event.data === "take over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("reader-") && name !== cacheName).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The site's own files from the cache (the page itself for a visit to the
// folder), anything else from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return;
  let file = url.pathname.slice(scope.pathname.length);
  if (file === "") file = "index.html";
  if (!siteFiles.includes(file)) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(file))
    .then((cached) => cached || fetch(request)));
});
