// The page's offline copy: every file of one build in a cache named after the build, taken on
// the first visit (from the browser's own cache, so nothing is downloaded twice). The page
// itself comes from the network while there is one, so a new build shows at once; its files come
// from the cache. A new build's worker takes over at once and drops the caches of older builds.
// scripts/web-site.py writes the build's name and its files in.
var CACHE = 'ufocat-' + /*@BUILD_ID@*/'dev';
var FILES = /*@FILES@*/[];
var PAGE = './';
// Past this, a page request on a link that hangs is answered from the cache.
var PAGE_TIMEOUT_MS = 4000;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES);
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (key) {
      return key.indexOf('ufocat-') === 0 && key !== CACHE;
    }).map(function (key) {
      return caches.delete(key);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

function fromCache(request) {
  return caches.open(CACHE).then(function (cache) { return cache.match(request); });
}

function page(request) {
  var cached = function () {
    return caches.open(CACHE).then(function (cache) { return cache.match(PAGE); });
  };
  var answer = fetch(request);
  // A server in trouble (5xx) is answered from the cache too; a page that is not there (4xx) is not.
  var network = answer.then(function (response) {
    if (response.status >= 500) throw new Error('HTTP ' + response.status);
    return response;
  });
  var late = new Promise(function (resolve, reject) {
    setTimeout(function () { reject(new Error('timed out')); }, PAGE_TIMEOUT_MS);
  });
  return Promise.race([network, late]).catch(function () {
    return cached().then(function (response) { return response || answer; });
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(page(request));
    return;
  }
  event.respondWith(fromCache(request).then(function (response) {
    return response || fetch(request);
  }));
});
