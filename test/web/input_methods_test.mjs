// The page's terminal as phones' keyboards, input methods, the emoji
// picker and dictation send text to it (test/web/keyboards.mjs): each
// answer must be what a plain text box holds after the same steps, and
// Save must give the Linux program's standard output for those answers,
// byte for byte. Only Chromium's driver can send these steps; in the other
// engines the tests say so and skip.
// Usage: SITE_FOLDER=... LINUX_PROGRAM=... SITE_ADDRESS=... node --test test/web/input_methods_test.mjs
import assert from 'node:assert/strict';
import { engine } from './browser.mjs';
import { backspace, phoneKeyboard, randomSteps, textBoxAfter, typedChars, typedWord } from './keyboards.mjs';
import {
  banner, downloaded, example, linux, pageTest, prompts, screen, setUp, waitForEnd, waitForScreenEnd,
} from './support.mjs';

setUp();

const skip = engine !== 'chromium' && 'only Chromium\'s driver sends compositions and text with no key';
const enter = { key: 'Enter' };
const terminalBox = '.xterm-helper-textarea';

// Gives `answers` (lists of steps, each ended by its last step, Enter or
// a line break) at the page's terminal, each after its prompt, and holds
// the run to the Linux program's for what a text box holds after each
// answer's steps but the last.
async function holdToTextBox(page, answers) {
  const held = await textBoxAfter(page.context(), answers.map((steps) => steps.slice(0, -1)));
  const expected = linux(`${held.join('\n')}\n\n`);
  const asked = prompts.filter((prompt) => expected.out.includes(Buffer.from(prompt))).length;
  const keyboard = await phoneKeyboard(page, { focused: terminalBox, away: '#answers' });
  for (let i = 0; i < asked; ++i) {
    await waitForScreenEnd(page, prompts[i]);
    await page.focus(terminalBox);
    await keyboard.replay(answers[i]);
  }
  if (expected.status === 0) {
    await waitForScreenEnd(page, banner());
    await page.keyboard.press('Enter');
  }
  const end = await waitForEnd(page);
  const what = `the answers ${JSON.stringify(held)}:\n${await screen(page)}`;
  assert.equal(end.status, expected.status, `status for ${what}`);
  const saved = await downloaded(page, '#save');
  assert.equal(saved.bytes.toString(), expected.out.toString(), `standard output for ${what}`);
  await keyboard.detach();
}

// The example's answers as an Android keyboard types them, but for the
// answer at `at`, which `steps` give.
const exampleWith = (at, steps) =>
  example.map((answer, i) => (i === at ? steps : [...(/^[a-z]+$/i.test(answer) ? typedWord(answer).slice(0, -1)
    .concat({ commit: answer }) : typedChars(answer)), enter]));

const cases = [
  ['an Android Backspace after committed digits', 1, [...typedChars('1000'), backspace, enter]],
  ['two Android Backspaces after an emoji', 0, [...typedChars('ab'), { commit: '😀' }, backspace, backspace, enter]],
  ['a committed word reopened and erased', 0,
    [...typedWord('abc'), { compose: 'abc', over: [0, 3] }, backspace, backspace, { commit: 'x' }, enter]],
  ['a suggestion picked for the last word', 0,
    [...typedWord('teh'), { compose: 'the', over: [0, 3] }, { commit: 'the' }, enter]],
  ['autocorrect of the word being composed', 0, [{ compose: 'aapl' }, { compose: 'aapl', over: [0, 4] },
    { commit: 'AAPL' }, enter]],
  ['the double-space full stop', 0, [...typedWord('abc'), backspace, { commit: '. ' }, enter]],
  ['emoji from the keyboard', 0, [...typedWord('ok'), { commit: '📈' }, { commit: '😀' }, enter]],
  ['an emoji inserted with no key right after a committed composition', 0,
    [{ compose: 'かぶ' }, { compose: '株' }, { commit: '株' }, { insert: '😀' }, enter]],
  ['dictation right after a committed composition', 0,
    [{ compose: 'かぶ' }, { commit: '株' }, { insert: 'apple' }, enter]],
  ['Japanese: kana composed, then converted', 0,
    [{ compose: 'k' }, { compose: 'か' }, { compose: 'かぶ' }, { compose: '株' }, { commit: '株' }, enter]],
  ['pinyin', 0, [{ compose: 'g' }, { compose: 'gu' }, { compose: 'gup' }, { compose: 'gupiao' },
    { commit: '股票' }, enter]],
  ['Korean: a syllable built in its composition, the next begun', 0,
    [{ compose: 'ㅎ' }, { compose: '하' }, { compose: '한' }, { commit: '한' }, { compose: 'ㄱ' },
      { commit: 'ㄱ' }, enter]],
  ['a composition cancelled with Escape', 0, [...typedWord('ab'), { compose: 'xyz' }, { cancel: true }, enter]],
  ['a composition that the focus leaves', 0, [{ compose: 'AAPL' }, { blur: true }, enter]],
  ['a composition that the focus leaves, then a Backspace', 0, [{ compose: 'AAPL' }, { blur: true }, backspace, enter]],
  ['a word erased by the keyboard after real keys', 0, [...Array.from('abc', (key) => ({ key })), { key: 'Space' },
    ...Array.from('xyz', (key) => ({ key })), { command: 'DeleteWordBackward' }, enter]],
  ['a line erased by the keyboard', 0, [...typedWord('abc'), { command: 'DeleteToBeginningOfLine' }, { commit: 'q' },
    enter]],
  ['a line break inserted in place of Enter', 1, [...typedChars('100'), { command: 'InsertNewline' }]],
  ['a newline committed in place of Enter', 1, [...typedChars('100'), { commit: '\n' }]],
  ['an answer composed, then real keys', 0, [{ compose: 'ab' }, { commit: 'ab' }, { key: 'c' }, { key: 'Backspace' },
    { key: 'd' }, enter]],
];

for (const [name, at, steps] of cases) {
  pageTest(`each answer is what a text box holds: ${name}`, { phone: true, skip }, async (page) => {
    await holdToTextBox(page, exampleWith(at, steps));
  });
}

// Each case is the one its number makes; cases 1 to 3 run unless
// INPUT_METHODS_CASE=N asks for case N alone.
const mixes = process.env.INPUT_METHODS_CASE ? [Number(process.env.INPUT_METHODS_CASE)] : [1, 2, 3];
for (const number of mixes) {
  pageTest(`keyboards, input methods and real keys mixed: each answer is what a text box holds (INPUT_METHODS_CASE=${number})`,
    { phone: true, skip }, async (page) => {
      // A ticker of any text, a number of shares of digits (one at least),
      // and the example's ladder.
      const answers = exampleWith(null, []);
      answers[0] = [...randomSteps(number * 2, 8), enter];
      answers[1] = [...randomSteps(number * 2 + 1, 8, { digits: true }), { commit: '1' }, enter];
      await holdToTextBox(page, answers);
    });
}

// The composition is part of the line, which wraps as any line does: the
// terminal's frame never scrolls sideways to show it.
pageTest('a long word being composed stays in view at a phone\'s width', { phone: true, skip }, async (page) => {
  const word = 'supercalifragilisticexpialidocious';
  for (const [width, height] of [[390, 844], [320, 640]]) {
    await page.setViewportSize({ width, height });
    await page.reload();
    await waitForScreenEnd(page, prompts[0]);
    await page.focus(terminalBox);
    const keyboard = await phoneKeyboard(page, { focused: terminalBox, away: '#answers' });
    await keyboard.replay(typedWord(word).slice(0, -1));
    await waitForScreenEnd(page, prompts[0] + word);
    const moved = await page.evaluate(() => {
      const frame = document.getElementById('terminal-frame');
      return { frame: frame.scrollLeft, page: window.scrollX, wide: document.documentElement.scrollWidth };
    });
    assert.deepEqual(moved, { frame: 0, page: 0, wide: moved.wide }, `${width} px: scrolled sideways`);
    assert.ok(moved.wide <= width, `${width} px: the page is ${moved.wide} px wide`);
    await keyboard.detach();
  }
});
