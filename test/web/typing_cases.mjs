// The cases of the randomized-typing property (test/web/typing_test.mjs):
// answers of every kind, each typed with real keys (test/web/real_input.mjs)
// with mistakes that Backspace erases again, wide, combining and astral
// characters among them, or pasted with Ctrl-V. Each case is the one its
// number makes; cases 1 to 4 run unless TYPING_CASE=N asks for case N
// alone, or TYPING_FIRST_CASE=N and TYPING_CASES=M for the M from N on.
import { prompts, waitForScreenEnd } from './support.mjs';

// Numbers in [0, 1), the same ones for the same 32-bit `start` (mulberry32).
export function numbers(start) {
  let state = start >>> 0;
  return () => {
    state = (state + 0x6D2B79F5) >>> 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
  };
}

// Answers of every kind for each prompt: text of one cell, two cells, a
// combining mark and beyond U+FFFF; numbers with separators, other digits
// and signs; one that the program refuses.
const tickers = ['abc', 'straße', '日本', 'e\u0301t', 'a😀b', '𝄞x', 'a b'];
const shares = ['100', '1,000', '3.7', '١٠٠', '0.5', 'lots'];
// Cost, high and step, a short ladder each.
const ladders = [['10', '12', '1'], ['0', '20', '0.5'], ['12.34', '13', '0.05'], ['-2', '3', '0.25'],
  ['1,000', '1,010', '1']];
// What a mistake is made of.
const slips = ['x', 'Q', '7', ' ', 'ß', '日', '本', '\u0301', '😀', '𝄞'];

// Case `number`'s answers and how each is given: typed (with its slips) or
// pasted.
export function answersOfCase(number) {
  const next = numbers(number);
  const pick = (list) => list[Math.floor(next() * list.length)];
  const answers = [pick(tickers), pick(shares), ...pick(ladders)];
  return answers.map((answer) => {
    if (next() < 0.25) {
      return { answer, pasted: true };
    }
    // Before each code point, now and then a slip of one to three code
    // points that as many Backspaces take back.
    const keys = [];
    for (const point of answer) {
      if (next() < 0.2) {
        keys.push({ slip: Array.from({ length: 1 + Math.floor(next() * 3) }, () => pick(slips)).join('') });
      }
      keys.push({ text: point });
    }
    if (next() < 0.2) {
      keys.push({ slip: pick(slips) });
    }
    return { answer, keys };
  });
}

// Every character the cases type, for the keyboard's layout.
export const layout = [...tickers, ...shares, ...ladders.flat(), ...slips].join('');

// The numbers of the cases to run.
const firstCase = Number(process.env.TYPING_CASE || process.env.TYPING_FIRST_CASE || 1);
const count = process.env.TYPING_CASE ? 1 : Number(process.env.TYPING_CASES || 4);
export const caseNumbers = Array.from({ length: count }, (_, i) => firstCase + i);

// Gives the first `asked` answers of `given` (answersOfCase) at the page's
// terminal with `keyboard` (realInput), each after its prompt.
export async function giveAnswers(page, keyboard, given, asked) {
  for (let i = 0; i < asked; ++i) {
    await waitForScreenEnd(page, prompts[i]);
    await page.focus('.xterm-helper-textarea');
    const { answer, pasted, keys } = given[i];
    if (pasted) {
      keyboard.copy(`${answer}\n`);
      keyboard.press('ctrl+v');
      continue;
    }
    for (const key of keys) {
      if (key.slip) {
        keyboard.type(key.slip);
        keyboard.press(...Array.from(key.slip, () => 'BackSpace'));
      } else {
        keyboard.type(key.text);
      }
    }
    keyboard.press('Return');
  }
}
