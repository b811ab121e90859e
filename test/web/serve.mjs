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

// The scripts that `watch` puts in each page, at the paths they are served
// at: the watcher, then the test's own script (setInitScript).
const watcher = { file: new URL('watch-under-test.js', import.meta.url), path: '/watch-under-test.js' };
const initPath = '/init-under-test.js';
// Where it goes: right after the page's Content-Security-Policy, under it.
const policy = /<meta http-equiv="Content-Security-Policy"[^>]*>/;

// Serves `folder`; resolves to {url, close()} once listening. With
// `cacheSeconds`, responses may be cached that long, as a static host's are.
// With `watch`, each HTML page loads test/web/watch-under-test.js first,
// and then the script that the server's setInitScript(source) last gave,
// before any of its own.
export function serve(folder, { cacheSeconds = 0, watch = false } = {}) {
  const root = path.resolve(folder);
  let initScript = '';
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    if (watch && (url.pathname === watcher.path || url.pathname === initPath)) {
      const body = url.pathname === initPath ? Buffer.from(initScript) : await readFile(watcher.file);
      response.writeHead(200, { 'Content-Type': types['.js'], 'Content-Length': body.length }).end(body);
      return;
    }
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (url.pathname.endsWith('/')) {
      file = path.join(file, 'index.html');
    }
    try {
      let body = await readFile(file);
      if (watch && path.extname(file) === '.html') {
        const text = body.toString();
        if (!policy.test(text)) {
          response.writeHead(500).end(`${file} has no Content-Security-Policy to put the watcher under`);
          return;
        }
        body = Buffer.from(text.replace(policy,
          (meta) => `${meta}<script src="${watcher.path}"></script><script src="${initPath}"></script>`));
      }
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
        setInitScript: (source) => { initScript = source; },
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}
