// What the browser tests share: the page's server and the browser
// (test/web/browser.mjs; WebKit's, test/web/webkit.mjs), a test's page
// under watch (no error in the page, no breach of its
// Content-Security-Policy, no request anywhere but its own servers), the
// Linux program's output to hold the page to, and the ways to type at the
// page's terminal and read it back.
//
// A test file calls setUp(folder) once, then declares each test with
// pageTest(name, options, body). The environment names what is tested:
// SITE_FOLDER (the page's files), LINUX_PROGRAM, SITE_ADDRESS (the site the
// banner names) and TEST_OUTPUT (a folder for screenshots and printouts,
// default SITE_FOLDER/../test-output; each engine's go in a folder of its
// name there, since the engines run side by side).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { engine, engineName, insertInField, launch, waitForHooks, watchPolicy, withHooks } from './browser.mjs';
import { realInput, startDisplay } from './real_input.mjs';
import { serve } from './serve.mjs';
import { openWebKit } from './webkit.mjs';

export { waitForHooks, withHooks };

const here = path.dirname(fileURLToPath(import.meta.url));
export const repository = path.join(here, '..', '..');

function setting(name) {
  const value = process.env[name];
  if (!value) {
    throw new Error(`${name} is not set (test/web/support.mjs says what the tests need)`);
  }
  return value;
}

export const siteFolder = setting('SITE_FOLDER');
export const siteAddress = setting('SITE_ADDRESS');
export const outputFolder = path.join(process.env.TEST_OUTPUT || path.join(siteFolder, '..', 'test-output'), engine);
mkdirSync(outputFolder, { recursive: true });

// The dialogue's fixed text, from its one definition: the prompts in the
// order asked, the banner and the summary line's parts.
const printed = JSON.parse(readFileSync(path.join(repository, 'dialogue', 'printed_text.json'), 'utf8'));
export const prompts = Object.values(printed.prompts);
// The example run's answers to the prompts (test/example/answers).
export const example = readFileSync(path.join(repository, 'test', 'example', 'answers'), 'utf8').split('\n')
  .slice(0, prompts.length);
// Each answer of the example after its prompt, as typed at a terminal.
export const exampleEchoed = example.map((answer, i) => prompts[i] + answer).join('\n');
// The banner line, and the summary line of a run at cost 10, high 12, step 1.
export const banner = () => printed.banner + siteAddress;
export const summary = (ticker, shares) => {
  const part = printed.summary;
  return `${part.ticker}${ticker}${part.shares}${shares}${part.cost}10${part.total}1,000.00` +
    `${part.high}12.00${part.step}1.00`;
};

export const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The Linux program on `input`: its standard output, errors and status.
export function linux(input) {
  const run = spawnSync(setting('LINUX_PROGRAM'), [], { input, maxBuffer: 1 << 30 });
  return { out: run.stdout, errors: run.stderr.toString(), status: run.status };
}

// The Linux program's screen in tmux at the pause, `columns` wide, after
// the example's answers (with `ticker` in place of its ticker), or null
// where tmux cannot run here.
export function linuxScreen(columns = 160, ticker = example[0]) {
  const run = spawnSync(path.join(here, 'linux_screen.sh'),
    [setting('LINUX_PROGRAM'), siteAddress, String(columns), ticker]);
  if (run.status === 77) {
    console.log(`(no tmux screen to compare with: ${run.stdout.toString().trim()})`);
    return null;
  }
  assert.equal(run.status, 0, `linux_screen.sh failed: ${run.stdout}${run.stderr}`);
  return run.stdout.toString().replace(/\n+$/, '');
}

// The Linux program's ladder for `answers`: its summary line and each row
// as [price, gain, take], the text as printed, taken apart at its tabs.
export function linuxLadder(answers) {
  const lines = linux(`${answers.join('\n')}\n\n`).out.toString().split('\n');
  const rows = lines.filter((line) => line.startsWith('\tSell @ ')).map((line) => {
    const [, sell, , take] = line.split('\t');
    const gainAt = sell.indexOf('(');
    return [sell.slice('Sell @ '.length, gainAt), sell.slice(gainAt + 1, -1), take.slice('Take: '.length)];
  });
  return { summary: lines.find((line) => line.startsWith('Ticker: ')), rows };
}

// Money text as the CSV holds it: without $, + and the thousands separators.
export const plain = (cell) => cell.replace(/^\+?\$/, '').replace(/,/g, '');

// The ladders the table, CSV and print tests hold to the Linux program's:
// the example, a negative take, amounts of 20 digits.
export const ladderCases = [
  { answers: example, ticker: 'ABC' },
  { answers: ['a/b', '-2', '-6.98', '1600.66', '17.2865'], ticker: 'A_B' },
  { answers: ['big', '12345678901234567890', '1', '2', '1'], ticker: 'BIG' },
];

let server = null;
let browser = null;
// Firefox as a phone or in the dark scheme, each started for the first
// test that needs it, by launch()'s options as JSON.
const otherBrowsers = new Map();
let display = null;
const ownServers = new Set();

// Serves `folder` and starts the browser for this file's tests; all go at
// its end. With `layout`, the browser shows its windows on an X display of
// the file's own whose keyboard types the characters of `layout`
// (test/web/real_input.mjs); realDisplay() gives its name.
export function setUp(folder = siteFolder, { layout = null } = {}) {
  before(async () => {
    server = await serve(folder, { watch: engine === 'webkit' });
    ownServers.add(server.url);
    if (engine === 'webkit') {
      display = await startDisplay(`${layout ?? ''}${webkitLayout}`);
      return;
    }
    display = layout === null ? null : await startDisplay(layout);
    browser = await launch({ display: display?.display });
  });
  after(async () => {
    await browser?.close();
    for (const other of otherBrowsers.values()) {
      await (await other).close();
    }
    await display?.close();
    await server?.close();
  });
}

export const realDisplay = () => display.display;

// What the tests type with the driver's keyboard beyond ASCII, which in
// WebKit is the display's.
const webkitLayout = 'ß١٠株е\u0483😀〈︐';

// Switches the page to the colour scheme `name` ('light' or 'dark') while
// it is open: Chromium's driver emulates the scheme; Firefox's and WebKit's
// cannot, and there the desktop of setUp's display switches its theme,
// which they follow.
export async function switchScheme(page, name) {
  if (engine !== 'chromium') {
    display.scheme(name);
  } else {
    await page.emulateMedia({ colorScheme: name });
  }
}

// Types `text` at the page's terminal: with real keys where this file's
// browser has an X display of its own (setUp's `layout`), `delay` ms
// apart, and then waits until the screen ends with it, else with the
// driver's.
export async function typeText(page, text, { delay = 15 } = {}) {
  if (display === null) {
    await page.keyboard.type(text);
    return;
  }
  await page.bringToFront();
  realInput(display.display).type(text, delay);
  await waitForScreenEnd(page, text);
}

// The browser for a test: a phone's where `phone`, in the dark scheme
// where `dark`.
function browserFor(phone, dark) {
  if (engine !== 'firefox' || (!phone && !dark)) {
    return browser;
  }
  const key = JSON.stringify({ phone, dark });
  if (!otherBrowsers.has(key)) {
    otherBrowsers.set(key, launch({ phone, dark }));
  }
  return otherBrowsers.get(key);
}

// Another server of the test's own, for `folder`: requests to it are the
// test's own too. Close it at the test's end.
export async function serveAnother(folder) {
  const other = await serve(folder);
  ownServers.add(other.url);
  return other;
}

// Declares a test of the page, named after the engine first: `body(page)`
// runs on a page that has navigated to the page's server, in a browser
// context of its own. Then no error may have been thrown in the page, no
// breach of its policy and no request have gone anywhere but the test's own
// servers, but for what `options` expect:
//   phone          a phone's context: mobile, touch
//   colorScheme    'dark': the dark colour scheme (else light)
//   workers        service workers allowed (elsewhere a reload must reach
//                  the server, and the routes of the tests that break it)
//   violations     the number of policy breaches the test provokes
//   pageErrors     a pattern that the errors the test provokes match
//   ignored        a pattern of policy breaches that do not count
//   navigate       false: the page is not opened first
//   initScript     run in every document of the context before its own
//                  scripts (a function)
//   skip           why the test cannot run in this engine, or false
// A test that takes longer than this has hung: it fails, and the rest go on.
const testTimeout = 300000;

export function pageTest(name, options, body) {
  if (engine === 'webkit') {
    webkitPageTest(name, options, body);
    return;
  }
  test(`${engineName}: ${name}`, { timeout: testTimeout, skip: options.skip }, async () => {
    const context = await (await browserFor(options.phone, options.colorScheme === 'dark')).newContext({
      serviceWorkers: options.workers ? 'allow' : 'block',
      colorScheme: options.colorScheme ?? 'light',
      ...(options.phone ? { isMobile: true, hasTouch: true } : {}),
    });
    try {
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      const violations = await watchPolicy(context);
      if (options.initScript) {
        await context.addInitScript(options.initScript);
      }
      const page = await context.newPage();
      const foreign = [];
      page.on('request', (request) => {
        if (foreignAddress(request.url())) {
          foreign.push(request.url());
        }
      });
      // A request the policy refuses never leaves the browser.
      page.on('requestfailed', (request) => {
        const at = foreign.indexOf(request.url());
        if (request.failure()?.errorText === 'csp' && at >= 0) {
          foreign.splice(at, 1);
        }
      });
      const errors = [];
      page.on('pageerror', (error) => {
        // Firefox tells of a policy breach as an error too; the breach is
        // counted as one already.
        if (!(engine === 'firefox' && String(error).startsWith('Content-Security-Policy: '))) {
          errors.push(String(error));
        }
      });
      if (options.navigate !== false) {
        await page.goto(server.url);
      }
      await body(page);
      assertWatched(options, { errors, violations, foreign });
    } finally {
      await context.close();
    }
  });
}

// Whether a request for `url` went anywhere but the test's own servers.
const foreignAddress = (url) => ![...ownServers].some((own) => url.startsWith(own)) && !url.startsWith('data:') &&
  !url.startsWith('blob:');

// What a test's page must not have seen, but for what its `options`
// expect (pageTest): `errors` thrown in the page, breaches of its policy
// (`violations`), requests that left the test's own servers (`foreign`).
function assertWatched(options, { errors, violations, foreign }) {
  const unexpected = errors.filter((error) => !(options.pageErrors && options.pageErrors.test(error)));
  assert.deepEqual(unexpected, [], 'errors in the page');
  const counted = violations.filter((v) => !(options.ignored && options.ignored.test(v)));
  assert.equal(counted.length, options.violations ?? 0, `policy violations: ${counted.join('; ')}`);
  assert.deepEqual(foreign, [], 'requests that left the test\'s own servers');
}

// pageTest in WebKit's MiniBrowser (test/web/webkit.mjs), shown on the
// file's display, where keys are real ones. Its driver tells of no error,
// policy breach or request: the server puts test/web/watch-under-test.js in
// the page, which keeps the errors and breaches, and the requests are the
// page's resource timing entries; the server puts the test's initScript
// there too. Nor can it block service workers, route a request or take
// the network away: the server does each (test/web/serve.mjs), leaving
// the page's worker out unless the test runs `workers`. The colour scheme
// is the desktop's. WebKitGTK has no phone's touch or viewport to
// emulate: a `phone` test's page is a window of the phone's width, where
// a tap is a click.
function webkitPageTest(name, options, body) {
  test(`${engineName}: ${name}`, { timeout: testTimeout, skip: options.skip }, async () => {
    server.reset();
    server.setInitScript(options.initScript ? `(${options.initScript})();` : '');
    server.setWorkers(options.workers === true);
    // The scheme of the desktop, which WebKit follows.
    display.scheme(options.colorScheme ?? 'light');
    const page = await openWebKit(display.display, server);
    try {
      if (options.navigate !== false) {
        await page.goto(server.url);
      }
      await body(page);
      const seen = await page.evaluate(() => ({
        ...JSON.parse(sessionStorage.getItem('sell-ladder-under-test') || '{"errors":[],"violations":[]}'),
        requests: performance.getEntriesByType('resource').map((entry) => entry.name),
      }));
      assertWatched(options, { ...seen, foreign: seen.requests.filter(foreignAddress) });
    } finally {
      await page.close();
    }
  });
}

// Loads `page` again with every file fetched anew from its server: a
// reload; in WebKit one past its cache (test/web/webkit.mjs).
export const loadAgain = (page) => (engine === 'webkit' ? page.reloadPastCache() : page.reload());

// The address of the page's server.
export const serverUrl = () => server.url;

// The terminal's lines, scrollback included, a line that wrapped joined
// again, without trailing spaces or trailing empty lines; none while a page
// that has just loaded has no terminal yet.
export async function screen(page) {
  const lines = await withHooks(page, (hooks) => {
    if (hooks.terminal === null) {
      return [];
    }
    const buffer = hooks.terminal.buffer.active;
    const all = [];
    for (let i = 0; i < buffer.length; ++i) {
      const line = buffer.getLine(i);
      const text = line.translateToString(true);
      if (line.isWrapped && all.length > 0) {
        all[all.length - 1] += text;
      } else {
        all.push(text);
      }
    }
    return all.map((line) => line.replace(/\s+$/, ''));
  });
  while (lines.length > 0 && lines[lines.length - 1] === '') {
    lines.pop();
  }
  return lines.join('\n');
}

// The terminal's rows as it shows them, a wrapped line as its rows, without
// trailing spaces or trailing empty rows.
export async function rows(page) {
  const all = await withHooks(page, (hooks) => {
    const buffer = hooks.terminal.buffer.active;
    const lines = [];
    for (let i = 0; i < buffer.length; ++i) {
      lines.push(buffer.getLine(i).translateToString(true).replace(/\s+$/, ''));
    }
    return lines;
  });
  while (all.length > 0 && all[all.length - 1] === '') {
    all.pop();
  }
  return all.join('\n');
}

// Waits until the screen's last line ends with `text` (a prompt).
export async function waitForScreenEnd(page, text) {
  const wanted = text.replace(/\s+$/, '');
  for (let i = 0; i < 200; ++i) {
    if ((await screen(page)).endsWith(wanted)) {
      return;
    }
    await page.waitForTimeout(25);
  }
  throw new Error(`never saw ${JSON.stringify(text)} at the end of the screen:\n${await screen(page)}`);
}

// Waits for the run to end; its status and what the page says of it.
export async function waitForEnd(page) {
  const ended = await waitForHooks(page, (hooks) => hooks.status !== null && { status: hooks.status }, null, 60000);
  return page.evaluate(({ status }) => ({
    status,
    words: document.getElementById('status').textContent,
    diagnostic: document.getElementById('diagnostic').textContent,
  }), ended);
}

// Types `answers` at the terminal key by key, each after its prompt.
export async function typeAnswers(page, answers) {
  for (let i = 0; i < answers.length; ++i) {
    await waitForScreenEnd(page, prompts[i]);
    await page.keyboard.type(answers[i]);
    await page.keyboard.press('Enter');
  }
}

// Types the example's answers after the ticker, key by key, and waits for
// the closing pause.
export async function typeRestOfExample(page) {
  for (const answer of example.slice(1)) {
    await page.keyboard.type(answer);
    await page.keyboard.press('Enter');
  }
  await waitForScreenEnd(page, banner());
}

// Pastes `text` into the terminal as a person does: onto the clipboard,
// then Ctrl-V into the focused terminal.
// Where the file's browser is shown on a display of its own, that
// display's clipboard and keys.
export async function paste(page, text) {
  if (display !== null) {
    const keys = realInput(display.display);
    keys.copy(text);
    keys.press('ctrl+v');
    return;
  }
  await page.evaluate((pasted) => navigator.clipboard.writeText(pasted), text);
  await page.keyboard.press('Control+V');
}

// Taps `selector` on a phone's page. Firefox's driver (playwright-core over
// WebDriver BiDi) has no touch input, nor has WebKitGTK, and there it is
// clicked with the mouse instead, which a phone's browser takes as the
// same tap.
export function tap(page, selector) {
  return engine === 'chromium' ? page.tap(selector) : page.click(selector);
}

// Puts `text` in the field `selector` as one insertion, as playwright's
// fill does in Chromium (and test/web/webkit.mjs's in WebKit); in Firefox
// its driver presses a key for each character, which for an answer of
// thousands outlasts any timeout.
export async function fillField(page, selector, text) {
  if (engine !== 'firefox') {
    await page.fill(selector, text);
    return;
  }
  await page.evaluate(insertInField, [selector, text]);
}

// Runs `answers` through the answers box, to the end of the run.
export async function runAnswers(page, answers) {
  await fillField(page, '#answers', `${answers.join('\n')}\n\n`);
  await page.click('#type-answers');
  assert.equal((await waitForEnd(page)).status, 0, `status for ${answers.join(' ')}`);
}

// The size and sha256 of the run's standard output so far, as the page
// kept it from the program's writes.
export async function outputDigest(page) {
  return withHooks(page, async (hooks) => {
    const all = hooks.output();
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', all));
    return { size: all.length, sha256: Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('') };
  });
}

// The ladder's table as the page shows it.
export async function shownTable(page) {
  return page.evaluate(() => {
    const table = document.querySelector('#ladder > table');
    const more = document.getElementById('ladder-more');
    return {
      visible: !document.getElementById('ladder').hidden,
      caption: table.caption.textContent,
      headers: Array.from(table.tHead.rows[0].cells, (cell) => `${cell.tagName} ${cell.scope} ${cell.textContent}`),
      rows: Array.from(table.tBodies[0].rows, (row) => Array.from(row.cells, (cell) => cell.textContent)),
      more: more.hidden ? '' : more.textContent,
    };
  });
}

// What the page's button `selector` downloads: the file's suggested name
// and its bytes.
export async function downloaded(page, selector) {
  if (engine === 'firefox') {
    return downloadedByFirefox(page, selector);
  }
  if (engine === 'webkit') {
    return downloadedByWebKit(page, selector);
  }
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 120000 }), page.click(selector)]);
  return { name: download.suggestedFilename(), bytes: readFileSync(await download.path()) };
}

// Firefox's driver tells of no download: the file is the one that Firefox
// moves to its name in the browser's download folder, once written under
// another (a .part file's). It is taken out of the folder, so that the
// next one of the same name keeps its name.
function downloadedByFirefox(page, selector) {
  const folder = page.context().browser().downloadFolder;
  return takeFile(folder, 'moved_to', (name) => !name.endsWith('.part'), () => page.click(selector));
}

// WebKit writes a download under its own name from the start: the file is
// whole once WebKit has closed it. It is taken out of the folder, as above.
function downloadedByWebKit(page, selector) {
  return takeFile(page.downloadFolder, 'close_write', () => true, () => page.click(selector));
}

// The first file in `folder` that inotifywait (inotify-tools) tells of as
// `event` with a name that `wanted(name)` takes, once `act()` has run: its
// name and bytes, the file then removed. The folder is watched from
// before `act()`, which may end only once the file is written.
async function takeFile(folder, event, wanted, act) {
  const watch = spawn('inotifywait', ['--monitor', '--event', event, '--format', '%f', folder]);
  const seen = [];
  const found = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no ${event} in ${folder} in 120 s: ${seen.join(', ')}`)), 120000);
    let lines = '';
    watch.stdout.on('data', (bytes) => {
      lines += bytes;
      for (let end = lines.indexOf('\n'); end >= 0; end = lines.indexOf('\n')) {
        const name = lines.slice(0, end);
        lines = lines.slice(end + 1);
        seen.push(name);
        if (wanted(name)) {
          clearTimeout(timer);
          resolve(name);
        }
      }
    });
    watch.once('exit', (status) => reject(new Error(`inotifywait ended (${status}) in ${folder}: ${seen.join(', ')}`)));
  });
  found.catch(() => {});
  await new Promise((resolve, reject) => {
    let told = '';
    watch.stderr.on('data', (bytes) => {
      told += bytes;
      if (told.includes('Watches established')) {
        resolve();
      }
    });
    watch.once('exit', () => reject(new Error(`inotifywait could not watch ${folder}: ${told}`)));
  });
  try {
    await act();
    const name = await found;
    const file = path.join(folder, name);
    const bytes = readFileSync(file);
    rmSync(file);
    return { name, bytes };
  } finally {
    watch.kill();
  }
}

// The text on the clipboard, as the next paste would give it: where the
// file's browser is shown on a display of its own, that display's (WebKit
// lets no script read it unasked).
export async function clipboardText(page) {
  if (display !== null) {
    return realInput(display.display).clipboard();
  }
  return page.evaluate(() => navigator.clipboard.readText());
}

// The CSV that Download CSV saves: its name, its bytes, and its records as
// Python's csv module reads them (strictly).
export async function downloadedCsv(page) {
  const csv = await downloaded(page, '#csv');
  const read = spawnSync('python3', ['-c', `import csv, io, json, sys
text = io.StringIO(sys.stdin.buffer.read().decode('utf-8'), newline='')
json.dump(list(csv.reader(text, strict=True)), sys.stdout)`],
  { input: csv.bytes, maxBuffer: 1 << 30 });
  assert.equal(read.status, 0, `python's csv module could not read the file: ${read.stderr}`);
  return { ...csv, records: JSON.parse(read.stdout) };
}

// The text of each page of the PDF `file` as pdftotext lays it out.
export function pdfPages(file) {
  return execFileSync('pdftotext', ['-layout', file, '-'], { maxBuffer: 1 << 26 }).toString()
    .replace(/\f$/, '').split('\f');
}

// A row of the ladder's table as pdftotext lays it out: its three cells;
// and the table's header.
export const rowLine = (row) =>
  new RegExp(`^\\s*${row.map((cell) => cell.replace(/[$+.]/g, '\\$&')).join('\\s+')}\\s*$`, 'm');
export const header = /^\s*Sell price\s+Gain per share\s+Take\s*$/m;

// Holds printed `pages` (pdfPages) to the ladder's `rows` (linuxLadder):
// more than one page, the header on each, and on each the rows that go on
// from the last page's, whole and in order, to the last row.
export function assertPagesOfRows(pages, rows) {
  assert.ok(pages.length > 1, `${pages.length} page`);
  let next = 0;
  for (const [i, text] of pages.entries()) {
    assert.match(text, header, `the header on page ${i + 1}`);
    const lines = text.split('\n').filter((line) => /^\s*\$/.test(line));
    for (const line of lines) {
      assert.ok(next < rows.length, `more rows than ${rows.length} on paper: ${line}`);
      assert.match(line, rowLine(rows[next]), `row ${next + 1} on page ${i + 1}`);
      next += 1;
    }
  }
  assert.equal(next, rows.length, 'rows on paper');
}

// axe-core (from npm, package-lock.json) in the page, served as one of its
// own files: no WCAG 2.1 A or AA violation.
const axeSource = readFileSync(path.join(repository, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
export async function checkAccessible(page, what) {
  await page.route('**/axe-under-test.js', (route) =>
    route.fulfill({ contentType: 'text/javascript; charset=utf-8', body: axeSource }));
  await page.addScriptTag({ url: 'axe-under-test.js' });
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
    });
    return result.violations.map((v) => `${v.id} (${v.help}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  assert.deepEqual(violations, [], what);
}
