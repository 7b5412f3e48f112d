// A small static server for the site, on 127.0.0.1 and a free port, served as a real host
// should: the .br or .gz copy beside a file when the browser takes it (with its
// Content-Encoding), a year's cache for the files whose names carry their hash, and a check
// with the server (ETag, 304) for the others. It counts the bytes it sends.
// Alone: node web/test/server.mjs SITE [PORT]
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};
// ufocat.0123456789.wasm: the name changes with the contents.
export const VERSIONED = /\.[0-9a-f]{10}\.[a-z]+$/;
export const LONG_CACHE = 'public, max-age=31536000, immutable';

// The copy beside the file that the browser takes (brotli first), or the file itself.
function encodingFor(accept, file) {
  const takes = new Set();
  for (const part of accept.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (!q || Number(q.slice(2)) > 0) takes.add(name.trim());
  }
  for (const [name, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (takes.has(name) && fs.existsSync(file + ext)) return { name, file: file + ext };
  }
  return { name: null, file };
}

export function serve(root, port = 0) {
  root = path.resolve(root);
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file;
    try {
      file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    } catch {
      file = null;
    }
    if (!file || file.includes('\0')) { res.writeHead(400).end(); return; }
    if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    if (req.method !== 'GET' && req.method !== 'HEAD') { res.writeHead(405, { Allow: 'GET, HEAD' }).end(); return; }
    const chosen = encodingFor(req.headers['accept-encoding'] || '', file);
    fs.stat(chosen.file, (err, stat) => {
      if (err || !stat.isFile()) { res.writeHead(404).end(); return; }
      const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}-${chosen.name || 'id'}"`;
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': VERSIONED.test(file) ? LONG_CACHE : 'no-cache',
        'Vary': 'Accept-Encoding',
        'ETag': etag,
      };
      if (chosen.name) headers['Content-Encoding'] = chosen.name;
      const record = { url: url.pathname, encoding: chosen.name, status: 200 };
      requests.push(record);
      if (req.headers['if-none-match'] === etag) {
        record.status = 304;
        res.writeHead(304, headers).end();
        return;
      }
      headers['Content-Length'] = stat.size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') { res.end(); return; }
      fs.createReadStream(chosen.file).pipe(res);
    });
  });
  // Everything that went out on the sockets, headers included.
  const open = new Set();
  let closedBytes = 0;
  server.on('connection', (socket) => {
    open.add(socket);
    socket.on('close', () => {
      open.delete(socket);
      closedBytes += socket.bytesWritten;
    });
  });
  server.bytesSent = () => [...open].reduce((sum, s) => sum + s.bytesWritten, closedBytes);
  server.requests = requests;
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  const [site, port] = process.argv.slice(2);
  if (!site) {
    console.error('usage: node web/test/server.mjs SITE [PORT]');
    process.exit(2);
  }
  const server = await serve(site, Number(port || 0));
  console.log(`serving ${site} at http://127.0.0.1:${server.address().port}/`);
}
