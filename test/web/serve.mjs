// A static file server for the browser tests: serves one folder on
// 127.0.0.1 at a free port, and nothing outside that folder.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves `folder`; resolves to {url, close()} once listening. With
// `cacheSeconds`, responses may be cached that long, as a static host's are.
export function serve(folder, { cacheSeconds = 0 } = {}) {
  const root = path.resolve(folder);
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (url.pathname.endsWith('/')) {
      file = path.join(file, 'index.html');
    }
    try {
      const body = await readFile(file);
      const type = types[path.extname(file)] || 'text/plain; charset=utf-8';
      const headers = { 'Content-Type': type, 'Content-Length': body.length };
      if (cacheSeconds > 0) {
        headers['Cache-Control'] = `max-age=${cacheSeconds}`;
      }
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}
