// Text sent as phones' keyboards, input methods, emoji pickers and
// dictation send it, through Chromium's DevTools protocol: compositions
// (Input.imeSetComposition), text committed or inserted with no key
// (Input.insertText), editing commands run by a keyCode-229 press (an
// Android keyboard's Backspace, its newline), each wrapped in keyCode-229
// presses where Chrome on Android wraps them. The other engines' drivers
// can send none of this.
//
// A step is one thing a keyboard does, as data, so that the same steps can
// be replayed at the page and at a plain text box (textBoxAfter), which
// says what the line must hold:
//   {compose: text}                a composition's text so far (Android
//                                  composes each word as it is typed)
//   {compose: text, over: [a, b]}  a composition reopened over the box's
//                                  code units a to b (a committed word, a
//                                  suggestion, autocorrect)
//   {commit: text}                 the composition committed as `text`
//                                  (or `text` inserted, outside one)
//   {insert: text}                 text inserted with no key at all (the
//                                  emoji picker, dictation)
//   {command: name}                an editing command run by a 229 press:
//                                  DeleteBackward, DeleteWordBackward,
//                                  InsertNewline ...
//   {cancel: true}                 the composition cancelled (Escape)
//   {key: name}                    a real key (playwright's name)
//   {blur: true}                   the focus to another field and back
import { numbers } from './typing_cases.mjs';

const unidentified = { windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229, key: 'Unidentified', code: '' };

// The keyboard of `page` (Chromium), as replay(steps, focused) uses it:
// `focused` is the selector of the text box the steps go to, and `away`
// one the focus leaves to at a blur.
export async function phoneKeyboard(page, { focused, away }) {
  const cdp = await page.context().newCDPSession(page);
  const press = (extra = {}) => cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...unidentified, ...extra });
  const release = () => cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...unidentified });
  const wrapped = async (act) => {
    await press();
    await act();
    await release();
  };
  const doers = {
    compose: ({ compose, over }) => wrapped(() => cdp.send('Input.imeSetComposition', {
      text: compose, selectionStart: compose.length, selectionEnd: compose.length,
      ...(over ? { replacementStart: over[0], replacementEnd: over[1] } : {}),
    })),
    commit: ({ commit }) => wrapped(() => cdp.send('Input.insertText', { text: commit })),
    insert: ({ insert }) => cdp.send('Input.insertText', { text: insert }),
    command: async ({ command }) => {
      await press({ commands: [command] });
      await release();
    },
    cancel: () => wrapped(() => cdp.send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 })),
    key: ({ key }) => page.keyboard.press(key),
    blur: async () => {
      await page.focus(away);
      await page.focus(focused);
    },
  };
  return {
    // Does `steps` one after the other.
    async replay(steps) {
      for (const step of steps) {
        await doers[kindOf(step)](step);
      }
    },
    detach: () => cdp.detach(),
  };
}

const kindOf = (step) => Object.keys(step).find((name) => name !== 'over');

// What a plain text box holds after `steps` in `context`'s browser, each
// list of `answers` (lists of steps) replayed at an empty box of its own.
export async function textBoxAfter(context, answers) {
  const page = await context.newPage();
  try {
    await page.setContent('<textarea id="box"></textarea><input id="away">');
    const keyboard = await phoneKeyboard(page, { focused: '#box', away: '#away' });
    const held = [];
    for (const steps of answers) {
      await page.evaluate(() => { document.getElementById('box').value = ''; });
      await page.focus('#box');
      await keyboard.replay(steps);
      await page.focus('#away');
      held.push(await page.inputValue('#box'));
    }
    await keyboard.detach();
    return held;
  } finally {
    await page.close();
  }
}

// Android's way of typing `word` and then a space: the word composed a
// letter at a time, committed with the space.
export function typedWord(word) {
  const letters = Array.from(word);
  return [...letters.map((_, i) => ({ compose: letters.slice(0, i + 1).join('') })), { commit: `${word} ` }];
}

// Android's way of typing `text` that is no word (digits, signs): each
// character committed by itself.
export const typedChars = (text) => Array.from(text, (ch) => ({ commit: ch }));

// The Backspace of an Android keyboard outside a composition.
export const backspace = { command: 'DeleteBackward' };

// `count` steps of every kind, drawn from the numbers that `start` makes
// (typing_cases.mjs): the randomized mix of keyboards and real keys. With
// `digits`, the text they type is digits alone.
export function randomSteps(start, count, { digits = false } = {}) {
  const next = numbers(start);
  const pick = (list) => list[Math.floor(next() * list.length)];
  const words = digits ? ['1', '25', '307'] : ['ab', 'straße', 'abc', '株', 'gupiao', 'xyz'];
  const kinds = [
    () => typedWord(pick(words)).slice(0, digits ? -1 : undefined).concat(digits ? [{ commit: pick(words) }] : []),
    () => typedChars(pick(digits ? words : ['1', '12', '7.5', ','])),
    () => [backspace],
    () => [{ insert: pick(digits ? words : ['😀', '📈', '株', 'ok ']) }],
    () => [{ key: 'Backspace' }],
    () => [{ key: pick(digits ? ['1', '9'] : ['a', 'B', '3', 'Space']) }],
    () => [{ compose: pick(words) }, { blur: true }],
    () => [{ compose: pick(words) }, { cancel: true }],
    () => [{ command: 'DeleteWordBackward' }],
  ];
  const steps = [];
  for (let i = 0; i < count; ++i) {
    steps.push(...pick(kinds)());
  }
  return steps;
}
