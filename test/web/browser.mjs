// Headless Chromium for the browser tests and the benchmarks: Debian's
// chromium (or $CHROMIUM) driven by playwright-core, as root without its
// sandbox, and with nothing of its own going to the network, which this
// machine's closed network would refuse at every start. Its characters are
// UTF-8 whatever the caller's locale (a fresh system may have none), as on
// any desktop: a download's name holds any character then.
import { chromium } from 'playwright-core';

export function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    env: { ...process.env, LC_ALL: '', LC_CTYPE: 'C.UTF-8' },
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
