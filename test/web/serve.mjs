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
// before any of its own. The server stands in too for what a browser's
// driver does to its requests where the driver cannot:
//   answer(name, {status, contentType, body})   a file whose name is
//       `name` answered so, until answer(name, null)
//   setOffline(true)   every connection cut as it comes, as a network that
//       is gone leaves the browser, until setOffline(false)
//   setWorkers(false)  the page's service worker (sw.js) not there, as a
//       browser that runs none leaves the page, until setWorkers(true)
//   reset()            all three as they were
export function serve(folder, { cacheSeconds = 0, watch = false } = {}) {
  const root = path.resolve(folder);
  let initScript = '';
  const answers = new Map();
  let offline = false;
  let workers = true;
  const server = createServer(async (request, response) => {
    if (offline) {
      request.socket.destroy();
      return;
    }
    const url = new URL(request.url, 'http://127.0.0.1');
    const name = path.posix.basename(url.pathname);
    const answer = answers.get(name) ?? (!workers && name === 'sw.js' ? { status: 404, body: '' } : null);
    if (answer !== null) {
      const body = Buffer.from(answer.body ?? '');
      response.writeHead(answer.status ?? 200, {
        ...(answer.contentType ? { 'Content-Type': answer.contentType } : {}),
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
      }).end(body);
      return;
    }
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
        answer: (name, answer) => { answers.set(name, answer); },
        setOffline: (cut) => {
          offline = cut;
          if (cut) {
            server.closeAllConnections();
          }
        },
        setWorkers: (run) => { workers = run; },
        reset: () => {
          answers.clear();
          offline = false;
          workers = true;
        },
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}
