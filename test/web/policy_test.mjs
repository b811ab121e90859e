// The page's Content-Security-Policy and what it keeps to itself.
// Usage: SITE_FOLDER=... LINUX_PROGRAM=... SITE_ADDRESS=... node --test test/web/policy_test.mjs
import assert from 'node:assert/strict';
import { pageTest, prompts, setUp, waitForScreenEnd } from './support.mjs';

setUp();

pageTest('the page keeps its own to itself: no global of its own but the program\'s glue', {}, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  const own = await page.evaluate(() => Object.getOwnPropertyNames(window).filter((name) => /sell|ladder|hook/i.test(name)));
  assert.equal(own.join(' '), 'createSellLadder', 'globals of the page');
});

pageTest('the policy refuses a script from another origin', { violations: 1 }, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  const outcome = await page.evaluate(() => new Promise((resolve) => {
    const script = document.createElement('script');
    script.src = 'http://127.0.0.2:9/elsewhere.js';
    script.onload = () => resolve('loaded');
    script.onerror = () => resolve('refused');
    document.head.append(script);
  }));
  assert.equal(outcome, 'refused', 'a script from another origin');
  const policy = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', 'content');
  for (const directive of ["default-src 'none'", "script-src 'self' 'wasm-unsafe-eval'", "base-uri 'none'",
    "form-action 'none'"]) {
    assert.ok(policy.includes(directive), `the policy lacks ${directive}: ${policy}`);
  }
});
