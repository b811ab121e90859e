// The browsers for the browser tests and the benchmarks, each from Debian
// and driven by playwright-core: headless Chromium (chromium, or
// $CHROMIUM) as root without its sandbox, with nothing of its own going to
// the network, which this machine's closed network would refuse at every
// start; and headless Firefox ESR (firefox-esr, or $FIREFOX) over WebDriver
// BiDi. SELL_LADDER_ENGINE names the one a run uses: chromium (the
// default), firefox, or webkit, which test/web/webkit.mjs drives and
// support.mjs opens. Their characters are UTF-8 whatever the caller's
// locale (a fresh system may have none), as on any desktop: a download's
// name holds any character then.
import { chromium, firefox } from 'playwright-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

export const engine = process.env.SELL_LADDER_ENGINE || 'chromium';
// Each engine by the name its tests' names start with.
const engines = { chromium: 'Chromium', firefox: 'Firefox', webkit: 'WebKit' };
if (!(engine in engines)) {
  throw new Error(`SELL_LADDER_ENGINE=${engine}: the engines are ${Object.keys(engines).join(', ')}`);
}
export const engineName = engines[engine];

const env = { ...process.env, LC_ALL: '', LC_CTYPE: 'C.UTF-8' };

// Firefox as its own phone emulation makes it a phone: touch events, the
// page's viewport, scrollbars over the page that take none of its width.
// Its driver ignores a context's isMobile and hasTouch.
const firefoxPhone = {
  'dom.w3c_touch_events.enabled': 1,
  'dom.meta-viewport.enabled': true,
  'ui.useOverlayScrollbars': 1,
};

// Firefox in the dark colour scheme: its driver cannot emulate a scheme.
const firefoxDark = { 'layout.css.prefers-color-scheme.content-override': 0 };

// The browser of this run; with `phone`, one whose contexts can be a
// phone's, and with `dark`, one whose pages are in the dark colour scheme
// (Chromium's contexts can be either); with `display`, one that shows its
// windows on that X display instead of running headless. Firefox's driver
// tells of no download, and Firefox saves one in `downloadFolder`.
export function launch({ phone = false, dark = false, display = null } = {}) {
  const shown = display ? { headless: false, env: { ...env, DISPLAY: display } } : { env };
  if (engine === 'firefox') {
    const downloads = mkdtempSync(path.join(tmpdir(), 'sell-ladder-downloads-'));
    return firefox.launch({
      channel: 'moz-firefox',
      executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
      ...shown,
      downloadsPath: downloads,
      firefoxUserPrefs: { ...(phone ? firefoxPhone : {}), ...(dark ? firefoxDark : {}) },
    }).then((browser) => {
      const close = browser.close.bind(browser);
      return Object.assign(browser, {
        downloadFolder: downloads,
        close: () => close().finally(() => rmSync(downloads, { recursive: true, force: true })),
      });
    });
  }
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    ...shown,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// Collects every breach of the page's Content-Security-Policy in any
// document of `context` into the array it returns.
export async function watchPolicy(context) {
  const violations = [];
  await context.exposeBinding('reportViolation', (source, text) => violations.push(text));
  await context.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      window.reportViolation(`${event.effectiveDirective} refused ${event.blockedURI || 'inline'}`);
    });
  });
  return violations;
}

// In the page, on [selector, text]: the field's text made `text` in one
// insertion, as playwright's fill makes it in Chromium.
export function insertInField([selector, text]) {
  const field = document.querySelector(selector);
  field.focus();
  field.value = text;
  field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: text }));
}

// Calls `read(hooks, arg)` in `page` with the page's test hooks (the
// `hooks` that web/page.js exports, reached by importing that module in the
// page) and resolves to what it returns, awaited, which must be JSON.
export function withHooks(page, read, arg = null) {
  return page.evaluate(`import(new URL('page.js', document.baseURI).href)
    .then(({ hooks }) => (${read.toString()})(hooks, ${JSON.stringify(arg)}))`);
}

// Waits until `read(hooks, arg)` is truthy in `page` (as withHooks), while
// the page may still be loading; resolves to that value.
export async function waitForHooks(page, read, arg = null, timeout = 30000) {
  const until = Date.now() + timeout;
  let last = null;
  for (;;) {
    try {
      const value = await withHooks(page, read, arg);
      if (value) {
        return value;
      }
    } catch (error) {
      last = error;  // a page between two documents
    }
    if (Date.now() > until) {
      throw new Error(`timed out after ${timeout} ms waiting for ${read}${last ? ` (${last.message})` : ''}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
