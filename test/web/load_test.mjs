// The page when a part of it does not load: the program (an error answer,
// an HTML page in place of the .wasm) or a script, each said in words, and
// Start again tries once more. The test's server answers for the broken
// file where the driver cannot (WebKit's), and WebKit loads the page
// again past its cache, which keeps the scripts of the page before.
// Usage: SITE_FOLDER=... LINUX_PROGRAM=... SITE_ADDRESS=... node --test test/web/load_test.mjs
import assert from 'node:assert/strict';
import { engine } from './browser.mjs';
import { example, loadAgain, pageTest, prompts, screen, setUp, waitForEnd, waitForScreenEnd } from './support.mjs';

setUp();

pageTest('a program that does not load is said so, and Start again loads it again', {}, async (page) => {
  const failures = [
    { answer: { status: 404, contentType: 'text/plain', body: 'not here' }, says: 'answered 404' },
    { answer: { status: 200, contentType: 'text/html', body: '<!doctype html><p>Sign in</p>' },
      says: 'not a WebAssembly program' },
  ];
  for (const failure of failures) {
    await page.route('**/sell-ladder.wasm', (route) => route.fulfill(failure.answer));
    await page.reload();
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('could not be loaded'),
      null, { timeout: 20000 });
    const words = await page.textContent('#status');
    assert.ok(words.includes('could not be loaded'), `status: ${words}`);
    const diagnostic = await page.textContent('#diagnostic');
    assert.ok(diagnostic.includes(failure.says), `diagnostic: ${diagnostic}`);
    assert.ok(await page.isVisible('#restart'), 'no Start again button');
    await page.unroute('**/sell-ladder.wasm');
    await page.click('#restart');
    await page.fill('#answers', `${example.join('\n')}\n\n`);  // the last line: Enter at the pause
    await page.click('#type-answers');
    assert.equal((await waitForEnd(page)).status, 0, `status after ${failure.says}, loaded again`);
  }
});

pageTest('a script that does not load is said so, and Start again loads the page again', {
  // HTML run as a script, in Chromium's words and in Firefox's, and
  // Firefox's word on a module without a script's type (the 404's).
  pageErrors: /^SyntaxError: (Unexpected token '<'|expected expression, got '<')|^Loading module from .* was blocked because of a disallowed MIME type/,
}, async (page) => {
  const failures = [
    { file: 'sell-ladder.js', answer: { status: 404, body: '' }, says: 'sell-ladder.js did not load' },
    { file: 'line-mode.js', answer: { status: 404, body: '' }, says: 'page.js (or a module it imports) did not load' },
    { file: 'xterm.js', answer: { status: 200, contentType: 'text/html', body: '<!doctype html><p>Sign in</p>' },
      says: 'xterm.js did not load' },
  ];
  for (const failure of failures) {
    await page.route(`**/${failure.file}`, (route) => route.fulfill(failure.answer));
    await loadAgain(page);
    await page.waitForFunction(() => document.getElementById('diagnostic').textContent !== '', null, { timeout: 20000 });
    const words = await page.textContent('#status');
    assert.ok(words.includes('could not be loaded'), `${failure.file}: status: ${words}`);
    assert.equal(await page.textContent('#diagnostic'), failure.says, `${failure.file}: diagnostic`);
    await page.unroute(`**/${failure.file}`);
    await Promise.all([page.waitForEvent('load'), page.click('#restart')]);
    await waitForScreenEnd(page, prompts[0]);
  }
});

// Ctrl-C before the program has loaded ends the run there: the program
// that then arrives does not start.
pageTest('Ctrl-C while the program loads ends the run, and the program that arrives after does not start', {
  skip: engine === 'webkit' && 'WebKit\'s driver cannot hold a request back',
}, async (page) => {
  let release = null;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/sell-ladder.wasm', async (route) => {
    await held;
    await route.continue();
  });
  await page.reload();
  await page.waitForFunction(() => document.getElementById('status').textContent === 'loading…');
  await page.focus('.xterm-helper-textarea');
  await page.keyboard.press('Control+C');
  const end = await waitForEnd(page);
  assert.deepEqual([end.status, end.words], [130, 'stopped (Ctrl-C): ended with status 130'], 'the end at Ctrl-C');
  release();
  // The program arrives, compiles and is let go of.
  await page.waitForFunction(() => performance.getEntriesByType('resource')
    .some((entry) => entry.name.endsWith('/sell-ladder.wasm') && entry.responseEnd > 0));
  await page.waitForTimeout(500);
  assert.equal(await page.textContent('#status'), 'stopped (Ctrl-C): ended with status 130', 'the status once it arrived');
  assert.ok(!(await screen(page)).includes(prompts[0].trim()), 'the program started after Ctrl-C');
  await page.unroute('**/sell-ladder.wasm');
  await page.click('#restart');
  await waitForScreenEnd(page, prompts[0]);
});
