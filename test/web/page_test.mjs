// The web page in headless Chromium, served from 127.0.0.1: the program
// typed at its terminal key by key, pasted and given through the answers
// box, held to the Linux program (its screen in tmux, its output bytes), its
// ends (a rejected answer, Ctrl-D, Ctrl-C, Start again), a program or a
// script that does not load, a phone's viewport,
// and no request anywhere but the page's own server.
// Usage: node page_test.mjs SITE_FOLDER LINUX_PROGRAM SITE_ADDRESS
import { execFileSync, spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, waitForHooks, watchPolicy, withHooks } from './browser.mjs';
import { serve } from './serve.mjs';

const [siteFolder, linuxProgram, siteAddress] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));

const prompts = [
  'What Is The Stocks Ticker? ',
  'How Many Shares Do You Own? ',
  'Cost Per Share? ',
  "Projected Stock Price High Of (eg.$'s 10, 20, 30...)? ",
  "Profit Incremented By How Much (eg.$'s .10, 1, 5)? ",
];
// The example run's answers to the prompts (test/example/answers).
const example = readFileSync(path.join(here, '..', 'example', 'answers'), 'utf8').split('\n')
  .slice(0, prompts.length);
// Each answer of the example after its prompt, as typed at a terminal.
const exampleEchoed = example.map((answer, i) => prompts[i] + answer).join('\n');
const summary = (ticker, shares) =>
  `Ticker: ${ticker} - Cost Of ${shares} Shares @ $10: $1,000.00. ` +
  'Stock Price High Of ~: $12.00. Incrementing: $1.00';

// The Linux program on `input`: its standard output, errors and status.
function linux(input) {
  const run = spawnSync(linuxProgram, [], { input, maxBuffer: 1 << 30 });
  return { out: run.stdout, errors: run.stderr.toString(), status: run.status };
}

function check(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

function checkEqual(actual, expected, what) {
  if (actual !== expected) {
    throw new Error(`${what}:\n  expected ${JSON.stringify(expected)}\n  got      ${JSON.stringify(actual)}`);
  }
}

// The terminal's lines, scrollback included, a line that wrapped joined
// again, without trailing spaces or trailing empty lines.
async function screen(page) {
  const lines = await withHooks(page, (hooks) => {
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
async function rows(page) {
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
async function waitForScreenEnd(page, text) {
  const wanted = text.replace(/\s+$/, '');
  for (let i = 0; i < 200; ++i) {
    if ((await screen(page)).endsWith(wanted)) {
      return;
    }
    await page.waitForTimeout(25);
  }
  throw new Error(`never saw ${JSON.stringify(text)} at the end of the screen:\n${await screen(page)}`);
}

async function waitForEnd(page) {
  const status = await waitForHooks(page, (hooks) => hooks.status !== null && { status: hooks.status },
    null, 60000);
  return page.evaluate((ended) => ({
    status: ended.status,
    words: document.getElementById('status').textContent,
    diagnostic: document.getElementById('diagnostic').textContent,
  }), status);
}

// Types `answers` at the terminal key by key, each after its prompt.
async function typeAnswers(page, answers) {
  for (let i = 0; i < answers.length; ++i) {
    await waitForScreenEnd(page, prompts[i]);
    await page.keyboard.type(answers[i]);
    await page.keyboard.press('Enter');
  }
}

// Types the example's answers after the ticker, key by key, and waits for
// the closing pause.
async function typeRestOfExample(page) {
  for (const answer of example.slice(1)) {
    await page.keyboard.type(answer);
    await page.keyboard.press('Enter');
  }
  await waitForScreenEnd(page, `Download Free @ ${siteAddress}`);
}

// Pastes `text` into the terminal, as a browser hands over a paste.
async function paste(page, text) {
  await page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    document.querySelector('.xterm-helper-textarea')
      .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// The size and sha256 of the run's standard output so far, as the page
// kept it from the program's writes.
async function outputDigest(page) {
  return withHooks(page, async (hooks) => {
    const all = hooks.output();
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', all));
    return { size: all.length, sha256: Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('') };
  });
}

// axe-core (from npm, package-lock.json) in the page, served as one of its
// own files: no WCAG 2.1 A or AA violation.
const axeSource = readFileSync(path.join(here, '..', '..', 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
async function checkAccessible(page, what) {
  await page.route('**/axe-under-test.js', (route) =>
    route.fulfill({ contentType: 'text/javascript; charset=utf-8', body: axeSource }));
  await page.addScriptTag({ url: 'axe-under-test.js' });
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
    });
    return result.violations.map((v) => `${v.id} (${v.help}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  check(violations.length === 0, `${what}: ${violations.join('; ')}`);
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The Linux program's screen in tmux at the pause, or null where tmux
// cannot run here.
function linuxScreen(columns = 160) {
  const run = spawnSync(path.join(here, 'linux_screen.sh'), [linuxProgram, siteAddress, String(columns)]);
  if (run.status === 77) {
    console.log(`  (no tmux screen to compare with: ${run.stdout.toString().trim()})`);
    return null;
  }
  check(run.status === 0, `linux_screen.sh failed: ${run.stdout}${run.stderr}`);
  return run.stdout.toString().replace(/\n+$/, '');
}

// The Linux program's ladder for `answers`: its summary line and each row
// as [price, gain, take], the text as printed, taken apart at its tabs.
function linuxLadder(answers) {
  const lines = linux(`${answers.join('\n')}\n\n`).out.toString().split('\n');
  const summaryLine = lines.find((line) => line.startsWith('Ticker: '));
  const rows = lines.filter((line) => line.startsWith('\tSell @ ')).map((line) => {
    const [, sell, , take] = line.split('\t');
    const gainAt = sell.indexOf('(');
    return [sell.slice('Sell @ '.length, gainAt), sell.slice(gainAt + 1, -1), take.slice('Take: '.length)];
  });
  return { summary: summaryLine, rows };
}

// The ladder's table as the page shows it.
async function shownTable(page) {
  return page.evaluate(() => {
    const table = document.querySelector('#ladder table');
    return {
      visible: !document.getElementById('ladder').hidden,
      caption: table.caption.textContent,
      headers: Array.from(table.tHead.rows[0].cells, (cell) => `${cell.tagName} ${cell.scope} ${cell.textContent}`),
      rows: Array.from(table.tBodies[0].rows, (row) => Array.from(row.cells, (cell) => cell.textContent)),
      more: document.getElementById('ladder-more').hidden ? '' : document.getElementById('ladder-more').textContent,
    };
  });
}

// Runs `answers` through the answers box, to the end of the run.
async function runAnswers(page, answers) {
  await page.fill('#answers', `${answers.join('\n')}\n\n`);
  await page.click('#type-answers');
  checkEqual((await waitForEnd(page)).status, 0, `status for ${answers.join(' ')}`);
}

// The CSV that Download CSV saves: its name, its bytes, and its records as
// Python's csv module reads them (strictly).
async function downloadedCsv(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#csv')]);
  const file = await download.path();
  const read = spawnSync('python3', ['-c', `import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    json.dump(list(csv.reader(f, strict=True)), sys.stdout)`, file], { maxBuffer: 1 << 30 });
  check(read.status === 0, `python's csv module could not read the file: ${read.stderr}`);
  return { name: download.suggestedFilename(), bytes: readFileSync(file), records: JSON.parse(read.stdout) };
}

// Money text as the CSV holds it: without $, + and the thousands separators.
const plain = (cell) => cell.replace(/^\+?\$/, '').replace(/,/g, '');

// The cases of the ladder's table and CSV: the example, a negative take,
// amounts of 20 digits.
const ladderCases = [
  { answers: example, ticker: 'ABC' },
  { answers: ['a/b', '-2', '-6.98', '1600.66', '17.2865'], ticker: 'A_B' },
  { answers: ['big', '12345678901234567890', '1', '2', '1'], ticker: 'BIG' },
];

const tests = {
  async 'the example typed key by key shows the Linux program\'s screen'(page) {
    await typeAnswers(page, example);
    await waitForScreenEnd(page, `Download Free @ ${siteAddress}`);
    const shown = await screen(page);
    const expected = linuxScreen();
    if (expected !== null) {
      checkEqual(shown, expected, 'the screen at the pause');
    }
    check(shown.includes(summary('ABC', '100')), 'no summary line');
    await page.screenshot({ path: path.join(outputFolder, 'example.png') });
    await page.keyboard.press('Enter');
    const end = await waitForEnd(page);
    checkEqual(end.status, 0, 'status');
    checkEqual(end.words, 'finished', 'status in words');
  },

  async 'straße and Arabic-Indic digits'(page) {
    await typeAnswers(page, ['straße', '١٠٠', '10', '12', '1']);
    await waitForScreenEnd(page, `Download Free @ ${siteAddress}`);
    check((await screen(page)).includes(summary('STRASSE', '١٠٠')), 'no STRASSE summary');
  },

  async 'Backspace erases one character, both cells of a wide one'(page) {
    await waitForScreenEnd(page, prompts[0]);
    await page.keyboard.type('abx');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('株');
    await page.keyboard.press('Backspace');
    await waitForScreenEnd(page, prompts[0] + 'ab');
    const cursor = await withHooks(page, (hooks) => hooks.terminal.buffer.active.cursorX);
    checkEqual(cursor, prompts[0].length + 2, 'cursor column after the erasures');
    await page.keyboard.type('c');
    await page.keyboard.press('Enter');
    await typeRestOfExample(page);
    check((await screen(page)).includes(summary('ABC', '100')), 'the erased characters reached the program');
  },

  async 'Backspace erases what xterm.js drew: a combining mark, an emoji, a wide character that wrapped'(page) {
    await waitForScreenEnd(page, prompts[0]);
    const cursor = () => withHooks(page, (hooks) => {
      const buffer = hooks.terminal.buffer.active;
      return { x: buffer.cursorX, y: buffer.cursorY };
    });
    const place = ({ x, y }) => `column ${x}, row ${y}`;
    const settle = () => withHooks(page, (hooks) => new Promise((done) => hooks.terminal.write('', done)));
    const start = await cursor();
    // е with a combining mark: one cell; Backspace takes the mark, then the е.
    await page.keyboard.type('е\u0483');
    await settle();
    checkEqual((await cursor()).x, start.x + 1, 'е with its mark takes one cell');
    await page.keyboard.press('Backspace');
    await settle();
    check((await screen(page)).endsWith(prompts[0] + 'е'), `the base letter went with its mark: ${await screen(page)}`);
    await page.keyboard.press('Backspace');
    // An emoji and U+2329, as many cells as xterm.js gives them (2 for
    // U+2329), and U+FE10.
    await page.keyboard.type('😀〈︐');
    await settle();
    check((await cursor()).x >= start.x + 4, 'U+2329 drawn narrow');
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.press('Backspace');
    }
    await settle();
    checkEqual(place(await cursor()), place(start), 'the cursor after erasing them');
    checkEqual(await screen(page), prompts[0].trimEnd(), 'the screen after erasing them');
    // Fill the row to one cell short of its end: a wide character wraps to
    // the next row, and Backspace goes back up to the end of this one.
    const cols = await withHooks(page, (hooks) => hooks.terminal.cols);
    const filler = 'x'.repeat(cols - start.x - 1);
    await page.keyboard.type(filler);
    await page.keyboard.type('株');
    await settle();
    checkEqual(place(await cursor()), place({ x: 2, y: start.y + 1 }), 'the wide character on the next row');
    await page.keyboard.press('Backspace');
    await settle();
    checkEqual(place(await cursor()), place({ x: cols - 1, y: start.y }), 'the cursor back up a row');
    await page.keyboard.type('y');
    await page.keyboard.press('Enter');
    await typeRestOfExample(page);
    check((await screen(page)).includes(`Ticker: ${filler.toUpperCase()}Y - Cost Of 100`),
      'the answer after the erasures');
  },

  async 'a paste types its lines as answers'(page) {
    await waitForScreenEnd(page, prompts[0]);
    await paste(page, example.join('\n') + '\n\n');
    const end = await waitForEnd(page);
    checkEqual(end.status, 0, 'status');
    const shown = await screen(page);
    check(shown.startsWith(exampleEchoed), `the answers do not stand after their prompts:\n${shown}`);
    check(shown.includes(summary('ABC', '100')), 'no summary line');
  },

  async 'the answers box types all its answers'(page) {
    await page.fill('#answers', example.join('\n'));
    await page.click('#type-answers');
    await waitForScreenEnd(page, `Download Free @ ${siteAddress}`);
    const shown = await screen(page);
    check(shown.startsWith(exampleEchoed), `the answers do not stand after their prompts:\n${shown}`);
    await page.keyboard.press('Enter');
    checkEqual((await waitForEnd(page)).status, 0, 'status');
    const expected = linux(example.join('\n') + '\n\n').out;
    const got = await outputDigest(page);
    checkEqual(got.sha256, sha256(expected), 'standard output bytes');
  },

  async 'a 1,000,000-row table arrives whole, byte for byte'(page) {
    const answers = ['x', '3.7', '0', '999999', '1'];
    await page.fill('#answers', answers.join('\n') + '\n\n');
    const started = Date.now();
    await page.click('#type-answers');
    const end = await waitForEnd(page);
    checkEqual(end.status, 0, 'status');
    const expected = linux(answers.join('\n') + '\n\n').out;
    const got = await outputDigest(page);
    checkEqual(got.size, expected.length, 'standard output size');
    checkEqual(got.sha256, sha256(expected), 'standard output bytes');
    const last = (await screen(page)).split('\n').slice(-1)[0];
    checkEqual(last, `Download Free @ ${siteAddress}`, 'last line on the screen');
    console.log(`  (${got.size} bytes shown in ${((Date.now() - started) / 1000).toFixed(1)} s)`);
  },

  async 'a rejected answer ends the run with its diagnostic'(page) {
    await typeAnswers(page, ['abc', '$10']);
    const end = await waitForEnd(page);
    const expected = linux('abc\n$10\n');
    checkEqual(end.status, expected.status, 'status');
    checkEqual(end.diagnostic, expected.errors.trim(), 'diagnostic');
    checkEqual(end.words, 'ended with status 1', 'status in words');
    check((await screen(page)).endsWith(expected.errors.trim()), 'the diagnostic is not on the screen');
  },

  async 'a lone surrogate is text that is not UTF-8'(page) {
    await waitForScreenEnd(page, prompts[0]);
    await withHooks(page, (hooks) => hooks.type('a\ud800\r'));
    const end = await waitForEnd(page);
    checkEqual(end.status, 1, 'status');
    checkEqual(end.diagnostic, linux(Buffer.from([0x61, 0xed, 0xa0, 0x80, 0x0a])).errors.trim(), 'diagnostic');
  },

  async 'Ctrl-D at a prompt ends the input there'(page) {
    await typeAnswers(page, ['abc']);
    await waitForScreenEnd(page, prompts[1]);
    await page.keyboard.press('Control+d');
    const end = await waitForEnd(page);
    checkEqual(end.status, 1, 'status');
    const diagnostic = 'sell-ladder: the input ended where the number of shares was expected';
    checkEqual(end.diagnostic, diagnostic, 'diagnostic');
    // As at a terminal: the diagnostic starts on a line of its own.
    check((await screen(page)).endsWith(prompts[1].trim() + '\n' + diagnostic), 'screen');
  },

  async 'Ctrl-D inside an answer hands it over, a second one ends the input'(page) {
    await waitForScreenEnd(page, prompts[0]);
    await page.keyboard.type('ab');
    await page.keyboard.press('Control+d');
    await page.waitForTimeout(100);
    checkEqual(await withHooks(page, (hooks) => hooks.status), null, 'status after one Ctrl-D');
    await page.keyboard.press('Control+d');
    const end = await waitForEnd(page);
    checkEqual(end.status, 1, 'status');
    checkEqual(end.diagnostic, linux('ab').errors.trim(), 'diagnostic');
    check((await screen(page)).includes(prompts[0] + 'ab' + prompts[1].trim()), 'screen');
  },

  async 'Ctrl-C ends the run with status 130'(page) {
    await typeAnswers(page, ['abc']);
    await waitForScreenEnd(page, prompts[1]);
    await page.keyboard.type('12');
    await page.keyboard.press('Control+c');
    const end = await waitForEnd(page);
    checkEqual(end.status, 130, 'status');
    check(end.words.includes('ended with status 130'), 'status in words');
    check((await screen(page)).endsWith(prompts[1] + '12^C'), 'screen');
    await page.keyboard.type('typed after the end');
    check(!(await screen(page)).includes('typed after'), 'input echoed after the end');
  },

  async 'Start again runs the program afresh in the same terminal'(page) {
    await typeAnswers(page, ['abc', 'x']);
    checkEqual((await waitForEnd(page)).status, 1, 'status of the first run');
    check(await page.isVisible('#restart'), 'no Start again button');
    await page.click('#restart');
    await typeAnswers(page, example);
    await waitForScreenEnd(page, `Download Free @ ${siteAddress}`);
    await page.keyboard.press('Enter');
    checkEqual((await waitForEnd(page)).status, 0, 'status of the second run');
    const shown = await screen(page);
    check(shown.startsWith(prompts[0] + 'abc'), 'the second run does not start at the top');
    check(!shown.includes('not a number'), 'the first run is still on the screen');
  },

  async 'a program that does not load is said so, and Start again loads it again'(page) {
    const failures = [
      { answer: { status: 404, contentType: 'text/plain', body: 'not here' }, says: 'answered 404' },
      { answer: { status: 200, contentType: 'text/html', body: '<!doctype html><p>Sign in</p>' },
        says: 'not a WebAssembly program' },
    ];
    for (const failure of failures) {
      await page.route('**/sell-ladder.wasm', (route) => route.fulfill(failure.answer));
      await page.reload();
      await waitForHooks(page, (hooks) => hooks.loadError !== null);
      const words = await page.textContent('#status');
      check(words.includes('could not be loaded'), `status: ${words}`);
      const diagnostic = await page.textContent('#diagnostic');
      check(diagnostic.includes(failure.says), `diagnostic: ${diagnostic}`);
      check(await page.isVisible('#restart'), 'no Start again button');
      await page.unroute('**/sell-ladder.wasm');
      await page.click('#restart');
      await page.fill('#answers', `${example.join('\n')}\n\n`);  // the last line: Enter at the pause
      await page.click('#type-answers');
      checkEqual((await waitForEnd(page)).status, 0, `status after ${failure.says}, loaded again`);
    }
  },

  async 'a script that does not load is said so, and Start again loads the page again'(page) {
    const failures = [
      { file: 'sell-ladder.js', answer: { status: 404, body: '' }, says: 'sell-ladder.js did not load' },
      { file: 'line-mode.js', answer: { status: 404, body: '' }, says: 'page.js (or a module it imports) did not load' },
      { file: 'xterm.js', answer: { status: 200, contentType: 'text/html', body: '<!doctype html><p>Sign in</p>' },
        says: 'xterm.js did not load' },
    ];
    for (const failure of failures) {
      await page.route(`**/${failure.file}`, (route) => route.fulfill(failure.answer));
      await page.reload();
      await page.waitForFunction(() => document.getElementById('diagnostic').textContent !== '', null, { timeout: 20000 });
      const words = await page.textContent('#status');
      check(words.includes('could not be loaded'), `${failure.file}: status: ${words}`);
      checkEqual(await page.textContent('#diagnostic'), failure.says, `${failure.file}: diagnostic`);
      await page.unroute(`**/${failure.file}`);
      await Promise.all([page.waitForEvent('load'), page.click('#restart')]);
      await waitForScreenEnd(page, prompts[0]);
    }
  },

  async 'light and dark colour schemes, for the page and the terminal'(page) {
    // Relative luminance of a CSS colour, 0 (black) to 1 (white).
    const luminance = (colour) => {
      const hex = colour.startsWith('#') ? colour.slice(1) : null;
      const parts = hex ? [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16))
                        : colour.match(/\d+/g).slice(0, 3).map(Number);
      const [r, g, b] = parts.map((v) => v / 255).map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    for (const scheme of ['light', 'dark']) {
      await page.emulateMedia({ colorScheme: scheme });
      await waitForHooks(page, (hooks, dark) => (hooks.terminal.options.theme.background === '#000000') === dark,
        scheme === 'dark');
      const colours = await withHooks(page, (hooks) => ({
        page: getComputedStyle(document.body).backgroundColor,
        text: getComputedStyle(document.body).color,
        terminal: hooks.terminal.options.theme.background,
        terminalText: hooks.terminal.options.theme.foreground,
      }));
      const dark = scheme === 'dark';
      check((luminance(colours.page) < 0.2) === dark, `${scheme}: the page's background is ${colours.page}`);
      check((luminance(colours.terminal) < 0.2) === dark, `${scheme}: the terminal's background is ${colours.terminal}`);
      for (const [fore, back] of [[colours.text, colours.page], [colours.terminalText, colours.terminal]]) {
        const [high, low] = [luminance(fore), luminance(back)].sort((a, b) => b - a);
        const contrast = (high + 0.05) / (low + 0.05);
        check(contrast >= 7, `${scheme}: ${fore} on ${back} has a contrast of ${contrast.toFixed(1)}`);
      }
    }
    await typeAnswers(page, example);
    await waitForScreenEnd(page, `Download Free @ ${siteAddress}`);
  },

  async 'usable at a phone\'s width: the terminal fits and wraps as a real one'(page) {
    for (const [width, height] of [[390, 844], [320, 640]]) {
      await page.setViewportSize({ width, height });
      await page.reload();
      await waitForScreenEnd(page, prompts[0]);
      const sizes = await withHooks(page, (hooks) => {
        const frame = document.getElementById('terminal-frame');
        const rowsElement = document.querySelector('.xterm-rows');
        return {
          page: document.documentElement.scrollWidth,
          frame: frame.scrollWidth - frame.clientWidth,
          font: parseFloat(getComputedStyle(rowsElement).fontSize),
          cols: hooks.terminal.cols,
        };
      });
      check(sizes.page <= width, `${width} px: the page is ${sizes.page} px wide`);
      check(sizes.frame <= 0, `${width} px: the terminal scrolls ${sizes.frame} px sideways`);
      check(sizes.font >= 13, `${width} px: text of ${sizes.font} px`);
      for (const selector of ['#answers', '#type-answers', '#terminal-frame', '.xterm-screen']) {
        const box = await page.locator(selector).boundingBox();
        check(box.x >= 0 && box.x + box.width <= width, `${width} px: ${selector} sticks out sideways`);
      }
      await page.tap('#answers');
      await page.fill('#answers', example.join('\n'));
      await page.tap('#type-answers');
      await waitForScreenEnd(page, `Download Free @ ${siteAddress}`);
      const expected = linuxScreen(sizes.cols);
      if (expected !== null) {
        checkEqual(await rows(page), expected, `the screen ${sizes.cols} columns wide (${width} px)`);
      }
      await page.screenshot({ path: path.join(outputFolder, `phone-${width}.png`) });
    }
    const reader = await page.evaluate(() => !!document.querySelector('.xterm-accessibility'));
    check(reader, 'the screen-reader mode is off');
  },

  async 'the terminal refits when its frame changes width'(page) {
    await waitForScreenEnd(page, prompts[0]);
    const before = await withHooks(page, (hooks) => hooks.terminal.cols);
    await page.setViewportSize({ width: 600, height: 800 });
    const after = await waitForHooks(page, (hooks, cols) => hooks.terminal.cols !== cols && hooks.terminal.cols, before);
    check(after < before && after > 40, `${before} columns, then ${after} at 600 px`);
  },

  async 'the keyboard alone: into and out of the terminal, the answers box, Start again'(page) {
    await waitForScreenEnd(page, prompts[0]);
    const focused = () => page.evaluate(() => {
      const active = document.activeElement;
      return active.id || (active.classList.contains('xterm-helper-textarea') ? 'terminal' : active.tagName);
    });
    checkEqual(await focused(), 'terminal', 'focus at the start');
    await page.keyboard.type('abc');
    await page.keyboard.press('Tab');  // no part of the answer: it moves the focus
    checkEqual(await focused(), 'answers', 'focus after Tab in the terminal');
    await page.keyboard.press('Shift+Tab');
    checkEqual(await focused(), 'terminal', 'focus after Shift-Tab');
    await page.keyboard.press('Enter');
    await waitForScreenEnd(page, prompts[1]);
    check((await screen(page)).includes(`${prompts[0]}abc\n`), 'the Tab became part of the answer');
    await page.keyboard.press('Tab');
    checkEqual(await focused(), 'answers', 'focus in the answers box');
    await page.keyboard.type(example.slice(1).join('\n') + '\n\n');
    await page.keyboard.press('Tab');
    checkEqual(await focused(), 'type-answers', 'focus on the button');
    const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
    check(outline !== 'none', 'the focused button shows no outline');
    await page.keyboard.press('Enter');
    const end = await waitForEnd(page);
    checkEqual(end.status, 0, 'status');
    check((await screen(page)).includes(summary('ABC', '100')), 'no summary line');
    checkEqual(await focused(), 'terminal', 'focus after the answers');
    await page.keyboard.press('Tab');
    checkEqual(await focused(), 'restart', 'focus after Tab at the end');
    await page.keyboard.press('Enter');
    await waitForScreenEnd(page, prompts[0]);
    check((await screen(page)) === prompts[0].trimEnd(), 'Start again did not start afresh');
  },

  async 'a pasted Tab is part of the answer'(page) {
    await waitForScreenEnd(page, prompts[0]);
    await paste(page, 'a\tb\n100\n10\n12\n1\n');
    await waitForScreenEnd(page, `Download Free @ ${siteAddress}`);
    // The terminal shows the Tab as the blank cells up to the next tab stop.
    check(/Ticker: A +B - Cost Of 100 Shares/.test(await screen(page)), 'the pasted Tab did not reach the program');
  },

  async 'no WCAG 2.1 A or AA violation (axe-core), at a desktop\'s and a phone\'s width, before and after a run'(page) {
    for (const [width, height] of [[1280, 800], [390, 844]]) {
      for (const scheme of ['light', 'dark']) {
        await page.setViewportSize({ width, height });
        await page.emulateMedia({ colorScheme: scheme });
        await page.reload();
        await waitForScreenEnd(page, prompts[0]);
        await checkAccessible(page, `${width} px, ${scheme}, before a run`);
        await page.fill('#answers', `${example.join('\n')}\n\n`);
        await page.click('#type-answers');
        checkEqual((await waitForEnd(page)).status, 0, 'status');
        check((await shownTable(page)).visible, 'no table of the ladder after the run');
        await checkAccessible(page, `${width} px, ${scheme}, after a run, the ladder's table shown`);
      }
    }
  },

  async 'Copy and Save give the standard output so far, byte for byte'(page) {
    const cases = [
      { answers: example, ticker: 'ABC' },
      { answers: ['straße', '١٠٠', '10', '12', '1'], ticker: 'STRASSE' },
      { answers: ['a/b', '-2', '-6.98', '1600.66', '17.2865'], ticker: 'A_B' },
    ];
    for (const c of cases) {
      await page.reload();
      await page.fill('#answers', `${c.answers.join('\n')}\n\n`);
      await page.click('#type-answers');
      checkEqual((await waitForEnd(page)).status, 0, 'status');
      const expected = sha256(linux(`${c.answers.join('\n')}\n\n`).out);
      await page.click('#copy');
      await page.waitForFunction(() => document.getElementById('kept').textContent !== '');
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      checkEqual(sha256(Buffer.from(copied, 'utf8')), expected, `${c.ticker}: sha256 of the copied text`);
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
      checkEqual(download.suggestedFilename(), `sell-ladder-${c.ticker}.txt`, 'the saved file\'s name');
      checkEqual(sha256(readFileSync(await download.path())), expected, `${c.ticker}: sha256 of the saved file`);
    }
    // Before the summary line, the output so far: the first prompt.
    await page.click('#restart');
    await waitForScreenEnd(page, prompts[0]);
    const [early] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
    checkEqual(early.suggestedFilename(), 'sell-ladder.txt', 'the name before the summary line');
    checkEqual(readFileSync(await early.path()).toString(), prompts[0], 'the output before the first answer');
  },

  async 'the ladder as a table: its caption, its column headers and every row as printed'(page) {
    for (const c of ladderCases) {
      await page.reload();
      await runAnswers(page, c.answers);
      const expected = linuxLadder(c.answers);
      const table = await shownTable(page);
      check(table.visible, `${c.ticker}: no table`);
      checkEqual(table.caption, expected.summary, `${c.ticker}: the caption`);
      checkEqual(table.headers.join(' | '), 'TH col Sell price | TH col Gain per share | TH col Take', 'the headers');
      checkEqual(JSON.stringify(table.rows), JSON.stringify(expected.rows), `${c.ticker}: the rows`);
      checkEqual(table.more, '', `${c.ticker}: a note under a whole table`);
      check(await page.isVisible('a[href="#ladder"]'), `${c.ticker}: no link to the table`);
    }
    // No rows: the table says so.
    await page.reload();
    await runAnswers(page, ['x', '1', '10', '9', '1']);
    const empty = await shownTable(page);
    checkEqual(empty.rows.length, 0, 'rows of an empty ladder');
    checkEqual(empty.more, 'The ladder has no rows.', 'the note of an empty ladder');
  },

  async 'no table before the ladder: a rejected answer, Ctrl-D, Ctrl-C; Start again clears it'(page) {
    const ends = [
      { what: 'a rejected answer', keys: async () => { await typeAnswers(page, ['abc', '$10']); } },
      { what: 'Ctrl-D', keys: async () => { await typeAnswers(page, ['abc', '100']); await page.keyboard.press('Control+d'); } },
      { what: 'Ctrl-C', keys: async () => { await typeAnswers(page, ['abc', '100', '10']); await page.keyboard.press('Control+c'); } },
    ];
    for (const end of ends) {
      await page.reload();
      await end.keys();
      check((await waitForEnd(page)).status !== 0, `${end.what}: the run succeeded`);
      check(!(await shownTable(page)).visible, `${end.what}: a table`);
      check(!(await page.isVisible('a[href="#ladder"]')), `${end.what}: a link to a table`);
    }
    await page.reload();
    await runAnswers(page, example);
    check((await shownTable(page)).visible, 'no table after the example');
    await page.click('#restart');
    await waitForScreenEnd(page, prompts[0]);
    const cleared = await shownTable(page);
    check(!cleared.visible && cleared.rows.length === 0 && cleared.caption === '', 'Start again left the table');
  },

  async 'the ladder as CSV: RFC 4180 with CRLF, every value the Linux program\'s row without $, + and commas'(page) {
    for (const c of ladderCases) {
      await page.reload();
      await runAnswers(page, c.answers);
      const csv = await downloadedCsv(page);
      checkEqual(csv.name, `sell-ladder-${c.ticker}.csv`, 'the file name');
      const text = csv.bytes.toString('utf8');
      check(text.endsWith('\r\n') && !/[^\r]\n/.test(text), `${c.ticker}: a line that does not end in CRLF`);
      const expected = [['sell_price', 'gain_per_share', 'take'],
        ...linuxLadder(c.answers).rows.map((row) => row.map(plain))];
      checkEqual(JSON.stringify(csv.records), JSON.stringify(expected), `${c.ticker}: the records`);
    }
  },

  async 'a 1,000,000-row ladder: the first 1,000 rows in the table, all of them in the CSV'(page) {
    const answers = ['x', '3.7', '0', '999999', '1'];
    await runAnswers(page, answers);
    const expected = linuxLadder(answers).rows;
    checkEqual(expected.length, 1000000, 'rows of the Linux program');
    const table = await shownTable(page);
    checkEqual(table.rows.length, 1000, 'rows in the table');
    checkEqual(JSON.stringify(table.rows), JSON.stringify(expected.slice(0, 1000)), 'the table\'s rows');
    checkEqual(table.more, 'The table shows the first 1,000 of 1,000,000 rows. Download CSV has all of them.', 'the note');
    const csv = await downloadedCsv(page);
    checkEqual(csv.records.length, 1000001, 'records in the CSV, the header included');
    for (let i = 0; i < expected.length; ++i) {
      const want = expected[i].map(plain);
      const got = csv.records[i + 1];
      if (got[0] !== want[0] || got[1] !== want[1] || got[2] !== want[2]) {
        throw new Error(`CSV row ${i + 1}: expected ${want}, got ${got}`);
      }
    }
  },

  async 'the ladder\'s table at a phone\'s width: it fits, amounts of 20 digits wrap in their cells'(page) {
    for (const [width, height] of [[390, 844], [320, 640]]) {
      await page.setViewportSize({ width, height });
      for (const c of [ladderCases[2], ladderCases[0]]) {
        await page.reload();
        await runAnswers(page, c.answers);
        const sizes = await page.evaluate(() => {
          const table = document.querySelector('#ladder table');
          const cell = table.tBodies[0].rows[0].cells[2];
          return {
            page: document.documentElement.scrollWidth,
            right: table.getBoundingClientRect().right,
            font: parseFloat(getComputedStyle(cell).fontSize),
            captionFont: parseFloat(getComputedStyle(table.caption).fontSize),
          };
        });
        check(sizes.page <= width, `${width} px, ${c.ticker}: the page is ${sizes.page} px wide`);
        check(sizes.right <= width, `${width} px, ${c.ticker}: the table ends at ${sizes.right} px`);
        check(sizes.font >= 13 && sizes.captionFont >= 13, `${width} px, ${c.ticker}: text of ${sizes.font} px`);
      }
      // The link above the terminal leads to the table.
      await page.click('a[href="#ladder"]');
      const top = await page.evaluate(() => document.getElementById('ladder').getBoundingClientRect().top);
      check(top >= -1 && top < height, `${width} px: the link leaves the table at ${top} px`);
      await page.screenshot({ path: path.join(outputFolder, `table-${width}.png`) });
    }
  },

  async 'the ladder\'s table in the accessibility tree'(page) {
    await runAnswers(page, example);
    const tree = await page.locator('#ladder table').ariaSnapshot();
    for (const part of ['columnheader "Sell price"', 'columnheader "Gain per share"', 'columnheader "Take"',
      'row "$12.00 +$2.00 $200.00"', 'cell "$12.00"', 'cell "+$2.00"', 'cell "$200.00"', summary('ABC', '100')]) {
      check(tree.includes(part), `the accessibility tree of the table lacks ${part}:\n${tree}`);
    }
  },

  async 'the page keeps its own to itself: no global of its own but the program\'s glue'(page) {
    await waitForScreenEnd(page, prompts[0]);
    const own = await page.evaluate(() => Object.getOwnPropertyNames(window).filter((name) => /sell|ladder|hook/i.test(name)));
    checkEqual(own.join(' '), 'createSellLadder', 'globals of the page');
  },

  async 'the policy refuses a script from another origin'(page) {
    await waitForScreenEnd(page, prompts[0]);
    const outcome = await page.evaluate(() => new Promise((resolve) => {
      const script = document.createElement('script');
      script.src = 'http://127.0.0.2:9/elsewhere.js';
      script.onload = () => resolve('loaded');
      script.onerror = () => resolve('refused');
      document.head.append(script);
    }));
    checkEqual(outcome, 'refused', 'a script from another origin');
    const policy = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', 'content');
    for (const directive of ["default-src 'none'", "script-src 'self' 'wasm-unsafe-eval'", "base-uri 'none'",
      "form-action 'none'"]) {
      check(policy.includes(directive), `the policy lacks ${directive}: ${policy}`);
    }
  },

  async 'offline after one visit, from the service worker'(page) {
    await waitForScreenEnd(page, prompts[0]);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    // A page scrolled to a part of it, as the link to the table leaves it:
    // its address has a fragment.
    await page.goto(`${page.url()}#ladder`);
    await page.context().setOffline(true);
    try {
      await page.reload();
      await page.fill('#answers', `${example.join('\n')}\n\n`);
      await page.click('#type-answers');
      checkEqual((await waitForEnd(page)).status, 0, 'status of the offline run');
      check((await screen(page)).includes(summary('ABC', '100')), 'no summary line offline');
    } finally {
      await page.context().setOffline(false);
    }
  },

  async 'a changed page replaces the cached one at the next visit (service worker)'(page) {
    const folder = mkdtempSync(path.join(tmpdir(), 'sell-ladder-page-'));
    cpSync(siteFolder, folder, { recursive: true });
    const other = await serve(folder);
    ownServers.push(other.url);
    try {
      await page.goto(other.url);
      await waitForScreenEnd(page, prompts[0]);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
      const before = await page.evaluate(() => caches.keys());
      // A new release of the page: another heading, and its worker made anew.
      const index = path.join(folder, 'index.html');
      writeFileSync(index, readFileSync(index, 'utf8').replace('<h1>sell-ladder</h1>', '<h1>sell-ladder, changed</h1>'));
      const worker = readFileSync(path.join(folder, 'sw.js'), 'utf8');
      const files = JSON.parse(/const files = JSON\.parse\('(.*)'\);/.exec(worker)[1])
        .filter((name) => name !== './');
      const version = /const cacheName = 'sell-ladder-([0-9.]+)-/.exec(worker)[1];
      const made = spawnSync('cmake', [`-DSITE_FOLDER=${folder}`, `-DFILES=${files.join(';')}`,
        `-DTEMPLATE=${path.join(here, '..', '..', 'web', 'sw.js.in')}`, `-DPROJECT_VERSION=${version}`,
        '-P', path.join(here, '..', '..', 'cmake', 'service_worker.cmake')]);
      check(made.status === 0, `the new worker: ${made.stderr}`);
      await page.reload();
      await page.waitForFunction(() => document.querySelector('h1').textContent === 'sell-ladder, changed',
        null, { timeout: 20000 });
      const after = await page.evaluate(() => caches.keys());
      check(before.length === 1 && after.length === 1 && after[0] !== before[0],
        `caches before ${before}, after ${after}`);
      await waitForScreenEnd(page, prompts[0]);
    } finally {
      await other.close();
      rmSync(folder, { recursive: true, force: true });
    }
  },

  async 'installable: a manifest with its icons'(page) {
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      return (await fetch(link.href)).json();
    });
    checkEqual(manifest.display, 'standalone', 'display');
    check(manifest.name && manifest.short_name && manifest.start_url && manifest.theme_color, 'manifest fields');
    const sizes = manifest.icons.map((icon) => icon.sizes).sort().join(' ');
    checkEqual(sizes, '192x192 512x512 any', 'icon sizes');
    for (const icon of manifest.icons.filter((i) => i.type === 'image/png')) {
      const size = await page.evaluate(async (src) => {
        const bitmap = await createImageBitmap(await (await fetch(src)).blob());
        return `${bitmap.width}x${bitmap.height}`;
      }, icon.src);
      checkEqual(size, icon.sizes, `${icon.src}`);
    }
  },

  async 'the prompts and the table reach the accessibility tree'(page) {
    await typeAnswers(page, example);
    await waitForScreenEnd(page, `Download Free @ ${siteAddress}`);
    // xterm.js brings the tree up to date a moment after the screen.
    await page.waitForFunction(() => document.querySelector('.xterm-accessibility-tree').textContent
      .includes('Download Free @'), null, { timeout: 10000 }).catch(() => {});
    const tree = await page.locator('.xterm-accessibility-tree').ariaSnapshot();
    for (const text of [prompts[0] + 'abc', prompts[4] + '1', 'Sell @ $11.00(+$1.00)', 'Take: $300.00',
      summary('ABC', '100')]) {
      check(tree.includes(text.trim()), `the accessibility tree lacks ${JSON.stringify(text)}:\n${tree}`);
    }
  },
};

const outputFolder = process.env.TEST_OUTPUT || path.join(siteFolder, '..', 'test-output');
execFileSync('mkdir', ['-p', outputFolder]);

const server = await serve(siteFolder);
const browser = await launch();
const foreign = [];
const ownServers = [server.url];
let failures = 0;
try {
  // PAGE_TESTS=text runs only the tests whose names hold that text, and
  // PAGE_SHARD=K/N only every Nth test from the Kth (K from 0), so that N
  // processes share the suite (page_shards.sh).
  const only = process.env.PAGE_TESTS || '';
  const [shard, shards] = (process.env.PAGE_SHARD || '0/1').split('/').map(Number);
  check(Number.isInteger(shard) && Number.isInteger(shards) && shard >= 0 && shard < shards,
    `PAGE_SHARD is not K/N with 0 <= K < N: ${process.env.PAGE_SHARD}`);
  const chosen = Object.entries(tests).filter(([name], index) => name.includes(only) && index % shards === shard);
  for (const [name, test] of chosen) {
    const phone = name.includes('phone');
    // The service worker only where a test is about it: elsewhere a reload
    // must reach the server (and the routes of the tests that break it).
    const worker = name.includes('service worker') ? 'allow' : 'block';
    const context = await browser.newContext({
      serviceWorkers: worker, ...(phone ? { isMobile: true, hasTouch: true } : {}),
    });
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    // Every breach of the page's Content-Security-Policy, in any document
    // of the test: none is allowed, but for the one a test provokes.
    const violations = await watchPolicy(context);
    const page = await context.newPage();
    page.on('request', (request) => {
      if (!ownServers.some((own) => request.url().startsWith(own)) && !request.url().startsWith('data:')) {
        foreign.push(request.url());
      }
    });
    // A request the policy refuses never leaves the browser.
    page.on('requestfailed', (request) => {
      if (request.failure()?.errorText === 'csp') {
        const at = foreign.indexOf(request.url());
        if (at >= 0) {
          foreign.splice(at, 1);
        }
      }
    });
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    try {
      await page.goto(server.url);
      await test(page);
      // An HTML page in place of a script is a syntax error where it runs.
      const expectedErrors = name.includes('script that does not load') ? /^SyntaxError: Unexpected token '<'/ : null;
      const unexpected = errors.filter((error) => !(expectedErrors && expectedErrors.test(error)));
      check(unexpected.length === 0, `errors in the page: ${unexpected.join('; ')}`);
      // While a page reloads itself for a new worker, Chromium may fetch the
      // old document's icon under the policy of a document already gone.
      if (name.includes('changed page')) {
        violations.splice(0, violations.length, ...violations.filter((v) => !v.startsWith('img-src refused') || !v.endsWith('/icon.svg')));
      }
      const expected = name.includes('another origin') ? 1 : 0;
      check(violations.length === expected, `policy violations: ${violations.join('; ')}`);
      console.log(`ok: ${name}`);
    } catch (error) {
      failures += 1;
      console.log(`FAILED: ${name}\n  ${error.message}`);
    }
    await context.close();
  }
  if (foreign.length > 0) {
    failures += 1;
    console.log(`FAILED: requests left 127.0.0.1: ${foreign.join(', ')}`);
  } else {
    console.log('ok: no request left the page\'s own server');
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(failures === 0 ? 'all page tests passed' : `${failures} page test(s) failed`);
process.exit(failures === 0 ? 0 : 1);
