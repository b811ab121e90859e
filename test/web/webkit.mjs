// WebKitGTK, Safari's engine, for the browser tests: Debian's MiniBrowser
// driven by its WebDriver (WebKitWebDriver, webkit2gtk-driver) over
// WebDriver's HTTP protocol, which node's fetch speaks. MiniBrowser has no
// headless mode: it shows its window on an X display of the caller's
// (test/web/real_input.mjs), where real keys type at it. One driver has one
// session at a time, so each browser gets a driver of its own.
import { execFile, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { insertInField } from './browser.mjs';
import { realInput } from './real_input.mjs';

// MiniBrowser, in libwebkit2gtk-4.1-0's folder for the machine's CPU, or
// $MINIBROWSER.
function findMiniBrowser() {
  if (process.env.MINIBROWSER) {
    return process.env.MINIBROWSER;
  }
  const found = readdirSync('/usr/lib').map((folder) => `/usr/lib/${folder}/webkit2gtk-4.1/MiniBrowser`)
    .filter((file) => existsSync(file));
  if (found.length !== 1) {
    throw new Error(`no one MiniBrowser in /usr/lib/*/webkit2gtk-4.1/: ${found.join(', ')} (webkit2gtk-driver)`);
  }
  return found[0];
}

// A port that nothing listens on now.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer().once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Sends one WebDriver command; resolves to its value, or rejects with the
// driver's error.
async function command(base, method, route, body) {
  const response = await fetch(base + route, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const { value } = await response.json();
  if (value !== null && typeof value === 'object' && 'error' in value) {
    throw new Error(`WebDriver ${route}: ${value.error}: ${value.message}`);
  }
  return value;
}

// Starts MiniBrowser on X display `display`; resolves to the page it shows,
// whose close() ends browser and driver. WebKit saves a download, unasked,
// in the desktop's downloads folder, here one of the page's own: its
// `downloadFolder`. What the driver cannot do to the page's requests (a
// route, a network gone), `server` (test/web/serve.mjs), the page's own,
// does.
export async function openWebKit(display, server) {
  const port = await freePort();
  const home = mkdtempSync(path.join(tmpdir(), 'sell-ladder-webkit-'));
  const downloads = path.join(home, 'downloads');
  mkdirSync(downloads);
  mkdirSync(path.join(home, 'config'));
  writeFileSync(path.join(home, 'config', 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  const driver = spawn(process.env.WEBKITWEBDRIVER || 'WebKitWebDriver', [`--port=${port}`], {
    env: { ...process.env, DISPLAY: display, LC_ALL: 'C.UTF-8', XDG_CONFIG_HOME: path.join(home, 'config') },
    stdio: 'ignore',
  });
  driver.once('exit', () => rmSync(home, { recursive: true, force: true }));
  const base = `http://127.0.0.1:${port}`;
  const until = Date.now() + 30000;
  for (;;) {
    try {
      await command(base, 'GET', '/status');
      break;
    } catch (error) {
      if (Date.now() > until || driver.exitCode !== null) {
        driver.kill();
        throw new Error(`WebKitWebDriver did not start: ${error.message}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  let sessionId;
  try {
    ({ sessionId } = await command(base, 'POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: findMiniBrowser(), args: ['--automation'] } } },
    }));
  } catch (error) {
    driver.kill();
    throw error;
  }
  return Object.assign(new WebKitPage(base, `/session/${sessionId}`, driver, display, server),
    { downloadFolder: downloads });
}

// NAME of a route's pattern `**/NAME`.
function routed(pattern) {
  const name = /^\*\*\/([^*/]+)$/.exec(pattern)?.[1];
  if (name === undefined) {
    throw new Error(`a route of WebKit's page is **/NAME, not ${pattern}`);
  }
  return name;
}

// playwright's names of keys, as X names them for xdotool.
const xKeys = { Enter: 'Return', Backspace: 'BackSpace', Control: 'ctrl', Shift: 'shift', Alt: 'alt', Meta: 'super' };
const xKey = (name) => name.split('+').map((part) => xKeys[part] ?? (part.length === 1 ? part.toLowerCase() : part))
  .join('+');
// How long a key takes to reach the page after xdotool has sent it.
const keyTime = 50;

// The page of one session, with the calls of playwright's Page that the
// tests use, by the same names.
class WebKitPage {
  constructor(base, session, driver, display, server) {
    this.base = base;
    this.session = session;
    this.driver = driver;
    this.display = display;
    this.server = server;
    // The commands sent so far, in order: the driver gets each after the
    // last has been answered, as a test that sets two going at once (a
    // wait for the next load, a click) means them.
    this.sent = Promise.resolve();
    // The keyboard (and the windows) are the display's: real keys, to the
    // page's window, the only one there.
    const keys = realInput(display);
    this.desktop = keys;
    const settle = () => new Promise((resolve) => setTimeout(resolve, keyTime));
    this.keyboard = {
      // A line break as Return: xdotool types it as Linefeed, which WebKit
      // does not take for Enter.
      type: (text) => {
        text.split('\n').forEach((line, i) => {
          if (i > 0) {
            keys.press('Return');
          }
          if (line !== '') {
            keys.type(line);
          }
        });
        return settle();
      },
      press: (key) => { keys.press(xKey(key)); return settle(); },
    };
  }

  send(method, route, body) {
    const answer = this.sent.then(() => command(this.base, method, this.session + route, body));
    this.sent = answer.catch(() => {});
    return answer;
  }

  // As playwright's route and unroute, for a pattern `**/NAME` whose
  // handler fulfils each request alike: the page's server answers so.
  route(pattern, handler) {
    return handler({ fulfill: (answer) => { this.server.answer(routed(pattern), answer); } });
  }

  unroute(pattern) {
    this.server.answer(routed(pattern), null);
  }

  // The network, gone and back, as its server gives it.
  context() {
    return { setOffline: (cut) => { this.server.setOffline(cut); } };
  }

  // Resolves once the next document has loaded: WebKit's driver tells of no
  // event, and the test's own script in each document counts loads
  // (test/web/watch-under-test.js).
  async waitForEvent(name, { timeout = 30000 } = {}) {
    if (name !== 'load') {
      throw new Error(`WebKit's page tells of no ${name} event`);
    }
    const loads = () => this.evaluate(() => ({
      count: Number(sessionStorage.getItem('sell-ladder-loads')),
      complete: document.readyState === 'complete',
    }));
    const before = (await loads()).count;
    const until = Date.now() + timeout;
    for (;;) {
      // Between two documents the driver may answer with an error.
      const now = await loads().catch(() => null);
      if (now !== null && now.complete && now.count > before) {
        return;
      }
      if (Date.now() > until) {
        throw new Error(`no load in ${timeout} ms`);
      }
      await this.waitForTimeout(20);
    }
  }

  // The script at `url` put in the page, once it has run.
  addScriptTag({ url }) {
    return this.evaluate((src) => new Promise((loaded, failed) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = loaded;
      script.onerror = () => failed(new Error(`${src} did not load`));
      document.head.append(script);
    }), url);
  }

  goto(url) {
    this.address = url;
    return this.send('POST', '/url', { url });
  }

  // `script` (a function, or an expression's text) in the page, on `arg`;
  // resolves to its value, awaited, as JSON.
  evaluate(script, arg = null) {
    const body = typeof script === 'function' ? `(${script.toString()})(arguments[0])` : script;
    return this.send('POST', '/execute/async', {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve().then(() => ${body}).then((value) => done({ value }), (error) => done({ error: String(error) }));`,
      args: [arg],
    }).then(({ value, error }) => {
      if (error !== undefined) {
        throw new Error(error);
      }
      return value;
    }, (error) => {
      // Which script: the driver's word alone does not say.
      throw new Error(`${error.message}, running ${body.replace(/\s+/g, ' ').slice(0, 160)}`);
    });
  }

  async reload() {
    await this.send('POST', '/refresh', {});
    await this.keepViewport();
  }

  // The view at the size last set, if one was, once more after a load.
  async keepViewport() {
    if (this.viewport) {
      await this.setViewportSize(this.viewport);
    }
  }

  // The page loaded again with every file fetched anew, past the cache, as
  // a person's Ctrl+Shift+R loads it: on a reload WebKit keeps the scripts
  // of the document before in memory, even those its server said not to
  // keep.
  async reloadPastCache() {
    const loading = this.waitForEvent('load');
    await this.sent;
    this.keyboard.press('Control+Shift+R');
    await loading;
    await this.keepViewport();
  }

  // The address the page was last sent to, at once, as playwright's url()
  // gives it (the driver's would take a command).
  url() {
    return this.address;
  }

  focus(selector) {
    return this.evaluate((which) => document.querySelector(which).focus(), selector);
  }

  // A click as the driver makes it: the mouse, moved to the element's
  // middle, pressed and let go; first the element in the middle of the
  // view and a frame drawn, so that the page does not move under it (as
  // playwright waits for an element to stand still).
  async click(selector) {
    await this.evaluate((which) => new Promise((drawn) => {
      document.querySelector(which).scrollIntoView({ block: 'center' });
      requestAnimationFrame(() => requestAnimationFrame(drawn));
    }), selector);
    const found = await this.send('POST', '/element', { using: 'css selector', value: selector });
    await this.send('POST', `/element/${Object.values(found)[0]}/click`, {});
  }

  // As playwright's fill: the text put in the field as one insertion.
  fill(selector, text) {
    return this.evaluate(insertInField, [selector, text]);
  }

  textContent(selector) {
    return this.evaluate((which) => document.querySelector(which)?.textContent ?? null, selector);
  }

  getAttribute(selector, name) {
    return this.evaluate(([which, attribute]) => document.querySelector(which).getAttribute(attribute),
      [selector, name]);
  }

  // As playwright's isVisible: a box of some size, and not hidden.
  isVisible(selector) {
    return this.evaluate((which) => {
      const element = document.querySelector(which);
      if (element === null) {
        return false;
      }
      const box = element.getBoundingClientRect();
      return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== 'hidden';
    }, selector);
  }

  async waitForFunction(test, arg = null, { timeout = 30000 } = {}) {
    const until = Date.now() + timeout;
    while (!(await this.evaluate(test, arg))) {
      if (Date.now() > until) {
        throw new Error(`timed out after ${timeout} ms waiting for ${test}`);
      }
      await this.waitForTimeout(20);
    }
  }

  async screenshot({ path }) {
    writeFileSync(path, Buffer.from(await this.send('GET', '/screenshot'), 'base64'));
  }

  // The page printed to PDF on A4 in `path` by WebKitGTK's own print
  // (test/web/webkit_print.py), as it stands: printing reads the page's
  // elements and styles alone, and the copy it prints holds them without
  // the scripts, which would start the page afresh.
  async pdf({ path: file }) {
    const { url, html } = await this.evaluate(() => {
      const copy = document.documentElement.cloneNode(true);
      for (const script of copy.querySelectorAll('script, link[rel=preload], link[rel=modulepreload]')) {
        script.remove();
      }
      return { url: document.baseURI, html: `<!doctype html>\n${copy.outerHTML}` };
    });
    const page = `${file}.html`;
    writeFileSync(page, html);
    try {
      await promisify(execFile)(new URL('webkit_print.py', import.meta.url).pathname, [url, page, file],
        { env: { ...process.env, DISPLAY: this.display } });
    } finally {
      rmSync(page, { force: true });
    }
  }

  // The page's view `width` by `height`, as a window that size less
  // MiniBrowser's bar gives it: sized by the display (xdotool), since the
  // driver's window stops at MiniBrowser's least width, and more than once,
  // since GTK may keep a window at that width from the first or put it
  // back a moment later (on a loaded machine, later still). So it waits
  // until the view has held the size for `held` looks in a row, within a
  // bound; a reload keeps the size, as a phone's does.
  async setViewportSize({ width, height }) {
    this.viewport = { width, height };
    const view = () => this.evaluate(() => ({ width: innerWidth, height: innerHeight, outer: outerHeight }));
    const held = 5;
    let holding = 0;
    for (let tries = 0; tries < 150; ++tries) {
      const now = await view();
      if (now.width === width && now.height === height) {
        if (++holding === held) {
          return;
        }
      } else {
        holding = 0;
        this.desktop.resize('MiniBrowser', width, height + now.outer - now.height);
      }
      await this.waitForTimeout(100);
    }
    throw new Error(`the page's view does not stay ${width} by ${height}: ${JSON.stringify(await view())}`);
  }

  // As playwright's locator, for the two of its calls the tests use: the
  // element's box, and the accessibility tree from the element down as
  // WebKit computes it: each element's role and name, from the driver, and
  // the text in it; an element of no role (generic, none) left out, the
  // elements in it a level up. WebKit's driver gives no name to an element
  // whose name comes from its content (a row, a cell): that name is its
  // text, each text in it joined by a space, as the accessible-name rules
  // make it.
  locator(selector) {
    return {
      boundingBox: () => this.evaluate((which) => {
        const { x, y, width, height } = document.querySelector(which).getBoundingClientRect();
        return { x, y, width, height };
      }, selector),
      ariaSnapshot: async () => {
        const found = await this.send('POST', '/element', { using: 'css selector', value: selector });
        const root = Object.values(found)[0];
        const inside = await this.send('POST', `/element/${root}/elements`, { using: 'css selector', value: '*' });
        // In document order, as the driver finds them.
        const elements = [root, ...inside.map((element) => Object.values(element)[0])];
        const facts = await this.evaluate((which) => {
          const top = document.querySelector(which);
          const all = [top, ...top.querySelectorAll('*')];
          const texts = (element) => {
            const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
            const found = [];
            while (walker.nextNode()) {
              found.push(walker.currentNode.data.replace(/\s+/g, ' ').trim());
            }
            return found.filter((text) => text !== '');
          };
          return all.map((element) => ({
            parent: element === top ? -1 : all.indexOf(element.parentElement),
            own: Array.from(element.childNodes, (node) => (node.nodeType === Node.TEXT_NODE ? node.data : ''))
              .join('').replace(/\s+/g, ' ').trim(),
            content: texts(element).join(' '),
          }));
        }, selector);
        const fromContent = new Set(['cell', 'columnheader', 'rowheader', 'row', 'gridcell', 'button', 'link', 'heading']);
        const lines = [];
        const depth = [];
        for (const [i, element] of elements.entries()) {
          const { parent, own, content } = facts[i];
          const role = await this.send('GET', `/element/${element}/computedrole`);
          const label = await this.send('GET', `/element/${element}/computedlabel`);
          const name = label === '' && fromContent.has(role) ? content : label;
          const shown = role !== '' && role !== 'generic' && role !== 'none';
          const level = parent < 0 ? 0 : depth[parent];
          depth[i] = shown ? level + 1 : level;
          if (shown) {
            lines.push(`${'  '.repeat(level)}- ${role}${name === '' ? '' : ` ${JSON.stringify(name)}`}`);
          }
          if (own !== '') {
            lines.push(`${'  '.repeat(depth[i])}- text: ${own}`);
          }
        }
        return lines.join('\n');
      },
    };
  }

  waitForTimeout(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  }

  // The page's window is the only one on its display, and has its focus.
  bringToFront() {
    return Promise.resolve();
  }

  async close() {
    try {
      await this.send('DELETE', '');
    } finally {
      this.driver.kill();
    }
  }
}
