// The page's terminal and its line mode in the browser: the program
// typed at it key by key, pasted and given through the answers box, held to
// the Linux program (its screen in tmux, its output bytes), erasing what
// xterm.js drew, its ends (a rejected answer, Ctrl-D, Ctrl-C, Start again),
// the keyboard alone, and a line mode let go of.
// Usage: SITE_FOLDER=... LINUX_PROGRAM=... SITE_ADDRESS=... node --test test/web/terminal_test.mjs
import assert from 'node:assert/strict';
import path from 'node:path';
import { engine } from './browser.mjs';
import {
  banner, example, exampleEchoed, fillField, linux, linuxScreen, outputDigest, outputFolder, pageTest, paste,
  prompts, runAnswers, screen, setUp, sha256, summary, typeAnswers, typeRestOfExample, typeText,
  waitForEnd, waitForHooks, waitForScreenEnd, withHooks,
} from './support.mjs';

// Firefox's driver types a character beyond U+FFFF as two keys, each half
// of it: there the test of what xterm.js drew types with real keys.
const drawn = 'е\u0483😀〈︐株';
setUp(undefined, { layout: engine === 'firefox' ? drawn : null });

pageTest('the example typed key by key shows the Linux program\'s screen', {}, async (page) => {
  await typeAnswers(page, example);
  await waitForScreenEnd(page, banner());
  const shown = await screen(page);
  const expected = linuxScreen();
  if (expected !== null) {
    assert.equal(shown, expected, 'the screen at the pause');
  }
  assert.ok(shown.includes(summary('ABC', '100')), 'no summary line');
  await page.screenshot({ path: path.join(outputFolder, 'example.png') });
  await page.keyboard.press('Enter');
  const end = await waitForEnd(page);
  assert.equal(end.status, 0, 'status');
  assert.equal(end.words, 'finished', 'status in words');
});

pageTest('straße and Arabic-Indic digits', {}, async (page) => {
  await typeAnswers(page, ['straße', '١٠٠', '10', '12', '1']);
  await waitForScreenEnd(page, banner());
  assert.ok((await screen(page)).includes(summary('STRASSE', '١٠٠')), 'no STRASSE summary');
});

pageTest('Backspace erases one character, both cells of a wide one', {}, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  await page.keyboard.type('abx');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('株');
  await page.keyboard.press('Backspace');
  await waitForScreenEnd(page, prompts[0] + 'ab');
  const cursor = await withHooks(page, (hooks) => hooks.terminal.buffer.active.cursorX);
  assert.equal(cursor, prompts[0].length + 2, 'cursor column after the erasures');
  await page.keyboard.type('c');
  await page.keyboard.press('Enter');
  await typeRestOfExample(page);
  assert.ok((await screen(page)).includes(summary('ABC', '100')), 'the erased characters reached the program');
});

// WebKit sends such a character as a composition that none began, which
// xterm.js took for text to type again.
pageTest('a character beyond U+FFFF typed arrives once, and one Backspace erases it', {}, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  await page.keyboard.type('stra');
  await typeText(page, '😀');
  await waitForScreenEnd(page, `${prompts[0]}stra😀`);
  await page.keyboard.press('Backspace');
  await waitForScreenEnd(page, `${prompts[0]}stra`);
  await typeText(page, '😀');
  await page.keyboard.type('b');
  await page.keyboard.press('Enter');
  await typeRestOfExample(page);
  assert.ok((await screen(page)).includes(summary('STRA😀B', '100')), `no summary of STRA😀B:\n${await screen(page)}`);
  await page.keyboard.press('Enter');
  assert.equal((await waitForEnd(page)).status, 0, 'status');
  const expected = linux(`${['stra😀b', ...example.slice(1)].join('\n')}\n\n`).out;
  assert.equal((await outputDigest(page)).sha256, sha256(expected), 'standard output bytes');
});

// Firefox sends such a character as a composition begun and ended at once,
// whose end xterm.js read only after the next key had come.
pageTest('characters beyond U+FFFF typed with no pause before the next key arrive, each once', {}, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  await typeText(page, '😀x😀😀y', { delay: 0 });
  await page.keyboard.press('Enter');
  await typeRestOfExample(page);
  assert.ok((await screen(page)).includes(summary('😀X😀😀Y', '100')), `no summary of 😀X😀😀Y:\n${await screen(page)}`);
});

// WebKit sends such a character as a composition's end that replaced the
// character before it, where the textarea's text had been set by a script.
pageTest('a character beyond U+FFFF typed after a space leaves the space, and Backspaces erase both', {}, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  await typeText(page, 'a 😀');
  await waitForScreenEnd(page, `${prompts[0]}a 😀`);
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await typeText(page, 'bc');
  await page.keyboard.press('Enter');
  await typeRestOfExample(page);
  assert.ok((await screen(page)).includes(summary('ABC', '100')), `no summary of ABC:\n${await screen(page)}`);
});

pageTest('Backspace erases what xterm.js drew: a combining mark, an emoji, a wide character that wrapped', {}, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  const cursor = () => withHooks(page, (hooks) => {
    const buffer = hooks.terminal.buffer.active;
    return { x: buffer.cursorX, y: buffer.cursorY };
  });
  const place = ({ x, y }) => `column ${x}, row ${y}`;
  const settle = () => withHooks(page, (hooks) => new Promise((done) => hooks.terminal.write('', done)));
  const start = await cursor();
  // е with a combining mark: one cell; Backspace takes the mark, then the е.
  await typeText(page, 'е\u0483');
  await settle();
  assert.equal((await cursor()).x, start.x + 1, 'е with its mark takes one cell');
  await page.keyboard.press('Backspace');
  await settle();
  assert.ok((await screen(page)).endsWith(prompts[0] + 'е'), `the base letter went with its mark: ${await screen(page)}`);
  await page.keyboard.press('Backspace');
  // An emoji and U+2329, as many cells as xterm.js gives them (2 for
  // U+2329), and U+FE10.
  await typeText(page, '😀〈︐');
  await settle();
  assert.ok((await cursor()).x >= start.x + 4, 'U+2329 drawn narrow');
  for (let i = 0; i < 3; ++i) {
    await page.keyboard.press('Backspace');
  }
  await settle();
  assert.equal(place(await cursor()), place(start), 'the cursor after erasing them');
  assert.equal(await screen(page), prompts[0].trimEnd(), 'the screen after erasing them');
  // Fill the row to one cell short of its end: a wide character wraps to
  // the next row, and Backspace goes back up to the end of this one.
  const cols = await withHooks(page, (hooks) => hooks.terminal.cols);
  const filler = 'x'.repeat(cols - start.x - 1);
  await page.keyboard.type(filler);
  await typeText(page, '株');
  await settle();
  assert.equal(place(await cursor()), place({ x: 2, y: start.y + 1 }), 'the wide character on the next row');
  await page.keyboard.press('Backspace');
  await settle();
  assert.equal(place(await cursor()), place({ x: cols - 1, y: start.y }), 'the cursor back up a row');
  await page.keyboard.type('y');
  await page.keyboard.press('Enter');
  await typeRestOfExample(page);
  assert.ok((await screen(page)).includes(`Ticker: ${filler.toUpperCase()}Y - Cost Of 100`),
    'the answer after the erasures');
});

// A paste as a person makes it on a web page (Ctrl-V), and the help line
// that names the ways to paste.
pageTest('Ctrl-V pastes lines as answers, as the help line says', {}, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  await paste(page, example.join('\n') + '\n\n');
  const end = await waitForEnd(page);
  assert.equal(end.status, 0, 'status');
  const shown = await screen(page);
  assert.ok(shown.startsWith(exampleEchoed), `the answers do not stand after their prompts:\n${shown}`);
  assert.ok(shown.includes(summary('ABC', '100')), 'no summary line');
  const help = await page.textContent('main > p:last-of-type');
  assert.ok(/Ctrl-V \(Cmd-V on a Mac\) pastes/.test(help), `the help line does not name Ctrl-V: ${help}`);
});

// The terminal's frame, focused, has the outline of every other control,
// in the light scheme (the default) and the dark one.
for (const colorScheme of ['light', 'dark']) {
  pageTest(`the focused terminal shows the focus outline, ${colorScheme}`, { colorScheme }, async (page) => {
    await waitForScreenEnd(page, prompts[0]);
    const outline = (id) => page.evaluate((of) => {
      const style = getComputedStyle(document.getElementById(of));
      return `${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}`;
    }, id);
    await page.focus('#answers');
    const control = await outline('answers');
    assert.ok(control.startsWith('solid 3px'), `the answers box's outline: ${control}`);
    assert.notEqual(await outline('terminal-frame'), control, 'an outline without the focus');
    await page.focus('.xterm-helper-textarea');
    assert.equal(await outline('terminal-frame'), control, 'the terminal\'s outline');
  });
}

pageTest('the answers box types all its answers', {}, async (page) => {
  await page.fill('#answers', example.join('\n'));
  await page.click('#type-answers');
  await waitForScreenEnd(page, banner());
  const shown = await screen(page);
  assert.ok(shown.startsWith(exampleEchoed), `the answers do not stand after their prompts:\n${shown}`);
  await page.keyboard.press('Enter');
  assert.equal((await waitForEnd(page)).status, 0, 'status');
  const expected = linux(example.join('\n') + '\n\n').out;
  const got = await outputDigest(page);
  assert.equal(got.sha256, sha256(expected), 'standard output bytes');
});

pageTest('a 1,000,000-row table arrives whole, byte for byte', {}, async (page) => {
  const answers = ['x', '3.7', '0', '999999', '1'];
  await page.fill('#answers', answers.join('\n') + '\n\n');
  const started = Date.now();
  await page.click('#type-answers');
  const end = await waitForEnd(page);
  assert.equal(end.status, 0, 'status');
  const expected = linux(answers.join('\n') + '\n\n').out;
  const got = await outputDigest(page);
  assert.equal(got.size, expected.length, 'standard output size');
  assert.equal(got.sha256, sha256(expected), 'standard output bytes');
  const last = (await screen(page)).split('\n').slice(-1)[0];
  assert.equal(last, banner(), 'last line on the screen');
  console.log(`  (${got.size} bytes shown in ${((Date.now() - started) / 1000).toFixed(1)} s)`);
});

pageTest('a rejected answer ends the run with its diagnostic', {}, async (page) => {
  await typeAnswers(page, ['abc', '$10']);
  const end = await waitForEnd(page);
  const expected = linux('abc\n$10\n');
  assert.equal(end.status, expected.status, 'status');
  assert.equal(end.diagnostic, expected.errors.trim(), 'diagnostic');
  assert.equal(end.words, 'ended with status 1', 'status in words');
  assert.ok((await screen(page)).endsWith(expected.errors.trim()), 'the diagnostic is not on the screen');
});

pageTest('a lone surrogate is text that is not UTF-8', {}, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  await withHooks(page, (hooks) => hooks.terminal.input('a\ud800\r'));
  const end = await waitForEnd(page);
  assert.equal(end.status, 1, 'status');
  assert.equal(end.diagnostic, linux(Buffer.from([0x61, 0xed, 0xa0, 0x80, 0x0a])).errors.trim(), 'diagnostic');
});

pageTest('Ctrl-D at a prompt ends the input there', {}, async (page) => {
  await typeAnswers(page, ['abc']);
  await waitForScreenEnd(page, prompts[1]);
  await page.keyboard.press('Control+d');
  const end = await waitForEnd(page);
  assert.equal(end.status, 1, 'status');
  const diagnostic = 'sell-ladder: the input ended where the number of shares was expected';
  assert.equal(end.diagnostic, diagnostic, 'diagnostic');
  // As at a terminal: the diagnostic starts on a line of its own.
  assert.ok((await screen(page)).endsWith(prompts[1].trim() + '\n' + diagnostic), 'screen');
});

pageTest('Ctrl-D inside an answer hands it over, a second one ends the input', {}, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  await page.keyboard.type('ab');
  await page.keyboard.press('Control+d');
  await page.waitForTimeout(100);
  assert.equal(await withHooks(page, (hooks) => hooks.status), null, 'status after one Ctrl-D');
  await page.keyboard.press('Control+d');
  const end = await waitForEnd(page);
  assert.equal(end.status, 1, 'status');
  assert.equal(end.diagnostic, linux('ab').errors.trim(), 'diagnostic');
  assert.ok((await screen(page)).includes(prompts[0] + 'ab' + prompts[1].trim()), 'screen');
});

pageTest('Ctrl-C ends the run with status 130', {}, async (page) => {
  await typeAnswers(page, ['abc']);
  await waitForScreenEnd(page, prompts[1]);
  await page.keyboard.type('12');
  await page.keyboard.press('Control+c');
  const end = await waitForEnd(page);
  assert.equal(end.status, 130, 'status');
  assert.equal(end.words, 'stopped (Ctrl-C): ended with status 130', 'status in words');
  assert.ok((await screen(page)).endsWith(prompts[1] + '12^C'), 'screen');
  await page.keyboard.type('typed after the end');
  assert.ok(!(await screen(page)).includes('typed after'), 'input echoed after the end');
});

pageTest('Start again runs the program afresh in the same terminal', {}, async (page) => {
  await typeAnswers(page, ['abc', 'x']);
  assert.equal((await waitForEnd(page)).status, 1, 'status of the first run');
  assert.ok(await page.isVisible('#restart'), 'no Start again button');
  await page.click('#restart');
  await typeAnswers(page, example);
  await waitForScreenEnd(page, banner());
  await page.keyboard.press('Enter');
  assert.equal((await waitForEnd(page)).status, 0, 'status of the second run');
  const shown = await screen(page);
  assert.ok(shown.startsWith(prompts[0] + 'abc'), 'the second run does not start at the top');
  assert.ok(!shown.includes('not a number'), 'the first run is still on the screen');
});

pageTest('the keyboard alone: into and out of the terminal, the answers box, Start again', {}, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  const focused = () => page.evaluate(() => {
    const active = document.activeElement;
    return active.id || (active.classList.contains('xterm-helper-textarea') ? 'terminal' : active.tagName);
  });
  assert.equal(await focused(), 'terminal', 'focus at the start');
  await page.keyboard.type('abc');
  await page.keyboard.press('Tab');  // no part of the answer: it moves the focus
  assert.equal(await focused(), 'answers', 'focus after Tab in the terminal');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(), 'terminal', 'focus after Shift-Tab');
  await page.keyboard.press('Enter');
  await waitForScreenEnd(page, prompts[1]);
  assert.ok((await screen(page)).includes(`${prompts[0]}abc\n`), 'the Tab became part of the answer');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'answers', 'focus in the answers box');
  await page.keyboard.type(example.slice(1).join('\n') + '\n\n');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'type-answers', 'focus on the button');
  const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  assert.ok(outline !== 'none', 'the focused button shows no outline');
  await page.keyboard.press('Enter');
  const end = await waitForEnd(page);
  assert.equal(end.status, 0, 'status');
  assert.ok((await screen(page)).includes(summary('ABC', '100')), 'no summary line');
  assert.equal(await focused(), 'terminal', 'focus after the answers');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'restart', 'focus after Tab at the end');
  await page.keyboard.press('Enter');
  await waitForScreenEnd(page, prompts[0]);
  assert.ok((await screen(page)) === prompts[0].trimEnd(), 'Start again did not start afresh');
});

pageTest('a pasted Tab is part of the answer', {}, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  await paste(page, 'a\tb\n100\n10\n12\n1\n');
  await waitForScreenEnd(page, banner());
  // The terminal shows the Tab as the blank cells up to the next tab stop.
  assert.ok(/Ticker: A +B - Cost Of 100 Shares/.test(await screen(page)), 'the pasted Tab did not reach the program');
});

// What follows a Backspace in the same piece of input is typed once the
// Backspace has been drawn, an escape's text too: the line the program
// reads is the one the screen shows.
pageTest('a Backspace and an escape sequence in one piece of input: the program reads what the screen shows', {},
  async (page) => {
    await waitForScreenEnd(page, prompts[0]);
    await fillField(page, '#answers', `${['ab\x7f\x1b[Ac', ...example.slice(1)].join('\n')}\n`);
    await page.click('#type-answers');
    await waitForScreenEnd(page, banner());
    const shown = await screen(page);
    assert.ok(shown.startsWith(`${prompts[0]}a[Ac\n`), `the line on the screen:\n${shown}`);
    assert.ok(shown.includes(summary('A[AC', '100')), `the line the program read:\n${shown}`);
  });

pageTest('the terminal refits when its frame changes width', {}, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  const before = await withHooks(page, (hooks) => hooks.terminal.cols);
  await page.setViewportSize({ width: 600, height: 800 });
  const after = await waitForHooks(page, (hooks, cols) => hooks.terminal.cols !== cols && hooks.terminal.cols, before);
  assert.ok(after < before && after > 40, `${before} columns, then ${after} at 600 px`);
});

pageTest('a line mode let go of (dispose) no longer takes keys, and leaves the terminal as it was', {}, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  // A terminal of the test's own beside the page's, with a line mode of
  // its own: a line typed there reaches it; after dispose, keys do not.
  await page.evaluate(async () => {
    const { LineModeAddon } = await import(new URL('line-mode.js', document.baseURI).href);
    const frame = document.body.appendChild(document.createElement('div'));
    const terminal = new Terminal({ cols: 40, rows: 5 });
    terminal.open(frame);
    const lineMode = new LineModeAddon();
    terminal.loadAddon(lineMode);
    const lines = [];
    window.underTest = { terminal, lineMode, lines, data: 0 };
    terminal.onData(() => { window.underTest.data += 1; });
    lineMode.nextLine().then((line) => lines.push(line));
    terminal.focus();
  });
  await page.keyboard.type('ab');
  await page.keyboard.press('Enter');
  const shownBy = (what) => page.evaluate((text) => new Promise((done) => window.underTest.terminal.write('', () =>
    done({ text, lines: window.underTest.lines, data: window.underTest.data,
      row: window.underTest.terminal.buffer.active.getLine(0).translateToString(true),
      cursor: window.underTest.terminal.buffer.active.cursorY }))), what);
  const before = await shownBy('before');
  assert.deepEqual(before.lines, ['ab\n'], 'the line before dispose');
  assert.equal(before.row, 'ab', 'the echo before dispose');
  await page.evaluate(() => {
    window.underTest.lineMode.dispose();
    window.underTest.lineMode.nextLine().then((line) => window.underTest.lines.push(line));
  });
  await page.keyboard.type('cd');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Control+d');
  await page.keyboard.press('Control+c');
  await page.waitForTimeout(100);
  const after = await shownBy('after');
  assert.ok(after.data > before.data, 'the keys did not reach the terminal at all');
  assert.deepEqual(after.lines, ['ab\n'], 'lines after dispose');
  assert.equal(after.cursor, before.cursor, 'the cursor moved after dispose');
  assert.equal(after.row, 'ab', 'an echo after dispose');
  // The page's own terminal is as it was.
  assert.equal(await screen(page), prompts[0].trimEnd(), 'the page\'s terminal');
});

pageTest('an answer longer than the program reads at once arrives whole', {}, async (page) => {
  // 4,096 UTF-16 units a read: the emoji's two units fall in two of them.
  const ticker = 'a'.repeat(4095) + '😀' + 'b'.repeat(5000);
  await runAnswers(page, [ticker, ...example.slice(1)]);
  const expected = linux(`${[ticker, ...example.slice(1)].join('\n')}\n\n`).out;
  assert.equal((await outputDigest(page)).sha256, sha256(expected), 'standard output bytes');
});
