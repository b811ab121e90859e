// The page in WebKitGTK, Safari's engine (test/web/webkit.mjs), where a
// person's input is given: MiniBrowser is shown on an X display of this
// file's own, real keys type there and a real clipboard pastes
// (test/web/real_input.mjs). A character beyond U+FFFF typed in the
// terminal, Ctrl-V, the focus outline in the desktop's light and dark
// themes, the randomized typing of test/web/typing_cases.mjs and
// a long ladder on paper, printed by WebKitGTK's own print operation
// (test/web/webkit_print.py). WebKit's driver tells of no download, so the
// output is read where Save takes it from (the page's hooks).
// Usage: SITE_FOLDER=... LINUX_PROGRAM=... SITE_ADDRESS=... node --test test/web/webkit_test.mjs
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { realInput, startDisplay } from './real_input.mjs';
import { serve } from './serve.mjs';
import {
  assertPagesOfRows, banner, example, linux, linuxLadder, outputDigest, outputFolder, pdfPages, prompts,
  screen, sha256, siteFolder, summary, waitForEnd, waitForHooks, waitForScreenEnd, withHooks,
} from './support.mjs';
import { answersOfCase, caseNumbers, giveAnswers, layout } from './typing_cases.mjs';
import { openWebKit } from './webkit.mjs';

let server = null;
let display = null;
before(async () => {
  server = await serve(siteFolder);
  display = await startDisplay(layout);
});
after(async () => {
  await display?.close();
  await server?.close();
});

// Declares a test of the page in a MiniBrowser of its own: `body(page,
// keyboard)` once the page has loaded.
function webkitTest(name, body) {
  test(`WebKit: ${name}`, { timeout: 300000 }, async () => {
    const page = await openWebKit(display.display);
    try {
      await page.goto(server.url);
      await body(page, realInput(display.display));
    } finally {
      await page.close();
    }
  });
}

// The run's output, as Save saves it, is the Linux program's for `input`.
async function assertOutput(page, input, what) {
  assert.equal((await outputDigest(page)).sha256, sha256(linux(input).out), what);
}

webkitTest('a character beyond U+FFFF typed in the terminal arrives once, and one Backspace erases it',
  async (page, keyboard) => {
    await waitForScreenEnd(page, prompts[0]);
    await page.focus('.xterm-helper-textarea');
    keyboard.type('stra😀');
    await waitForScreenEnd(page, `${prompts[0]}stra😀`);
    keyboard.press('BackSpace');
    await waitForScreenEnd(page, `${prompts[0]}stra`);
    keyboard.type('😀b');
    keyboard.press('Return');
    for (const answer of example.slice(1)) {
      await page.focus('.xterm-helper-textarea');
      keyboard.type(answer);
      keyboard.press('Return');
    }
    await waitForScreenEnd(page, banner());
    assert.ok((await screen(page)).includes(summary('STRA😀B', '100')), `no summary of STRA😀B:\n${await screen(page)}`);
    keyboard.press('Return');
    assert.equal((await waitForEnd(page)).status, 0, 'status');
    await assertOutput(page, `${['stra😀b', ...example.slice(1)].join('\n')}\n\n`, 'standard output bytes');
  });

webkitTest('Ctrl-V pastes lines as answers', async (page, keyboard) => {
  await waitForScreenEnd(page, prompts[0]);
  await page.focus('.xterm-helper-textarea');
  const input = `${example.join('\n')}\n\n`;
  keyboard.copy(input);
  keyboard.press('ctrl+v');
  assert.equal((await waitForEnd(page)).status, 0, 'status');
  await assertOutput(page, input, 'standard output bytes');
});

// In the light scheme and, once the desktop's theme is dark, in the dark.
webkitTest('the focused terminal shows the focus outline of every other control, light and dark', async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  const outline = (id) => page.evaluate((of) => {
    const style = getComputedStyle(document.getElementById(of));
    return `${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}`;
  }, id);
  try {
    for (const scheme of ['light', 'dark']) {
      display.scheme(scheme);
      await waitForHooks(page, (hooks, dark) => matchMedia('(prefers-color-scheme: dark)').matches === dark &&
        (hooks.terminal.options.theme.background === '#000000') === dark, scheme === 'dark');
      await page.focus('#answers');
      const control = await outline('answers');
      assert.ok(control.startsWith('solid 3px'), `the answers box's outline, ${scheme}: ${control}`);
      await page.focus('.xterm-helper-textarea');
      assert.equal(await outline('terminal-frame'), control, `the terminal's outline, ${scheme}`);
    }
  } finally {
    display.scheme('light');
  }
});

for (const number of caseNumbers) {
  webkitTest(`typed and pasted answers give the Linux program's output (TYPING_CASE=${number})`,
    async (page, keyboard) => {
      const given = answersOfCase(number);
      const input = `${given.map((g) => g.answer).join('\n')}\n\n`;
      const expected = linux(input);
      const asked = prompts.filter((prompt) => expected.out.includes(Buffer.from(prompt))).length;
      await giveAnswers(page, keyboard, given, asked);
      if (expected.status === 0) {
        await waitForScreenEnd(page, banner());
        keyboard.press('Return');
      }
      assert.equal((await waitForEnd(page)).status, expected.status, `status for ${JSON.stringify(given)}`);
      const output = await withHooks(page, (hooks) => Array.from(hooks.output()));
      assert.equal(Buffer.from(output).toString(), expected.out.toString(),
        `standard output for ${JSON.stringify(given)}`);
    });
}

// The page printed on A4 by WebKitGTK, once `answers` have run through the
// answers box: the text of each page.
async function printed(answers, name) {
  const file = path.join(outputFolder, `${name}.pdf`);
  const run = `
    const { hooks } = await import(new URL('page.js', document.baseURI).href);
    const until = (ready) => new Promise((done) => {
      const poll = () => (ready() ? done() : setTimeout(poll, 20));
      poll();
    });
    await until(() => hooks.terminal !== null && hooks.terminal.buffer.active.length > 0);
    document.getElementById('answers').value = ${JSON.stringify(`${answers.join('\n')}\n\n`)};
    document.getElementById('type-answers').click();
    await until(() => hooks.status !== null);
    if (hooks.status !== 0) {
      throw new Error('status ' + hooks.status);
    }`;
  await promisify(execFile)(path.join(path.dirname(new URL(import.meta.url).pathname), 'webkit_print.py'),
    [server.url, run, file], { env: { ...process.env, DISPLAY: display.display } });
  return pdfPages(file);
}

test('WebKit: a 300-row ladder on paper: every row, none split, the header on every page', { timeout: 300000 },
  async () => {
    const answers = ['x', '3.7', '0', '299', '1'];
    const expected = linuxLadder(answers).rows;
    assert.equal(expected.length, 300, 'rows of the Linux program');
    assertPagesOfRows(await printed(answers, 'webkit-print-300-rows'), expected);
  });
