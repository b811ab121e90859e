// Headless Chromium for the browser tests and the benchmarks: Debian's
// chromium (or $CHROMIUM) driven by playwright-core, as root without its
// sandbox, and with nothing of its own going to the network, which this
// machine's closed network would refuse at every start.
import { chromium } from 'playwright-core';

export function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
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
