// Typing as a person types, in the browser shown on an X display of this
// file's own, with real keys and a real clipboard (test/web/real_input.mjs):
// the cases of test/web/typing_cases.mjs, after which Save must give the
// Linux program's standard output for those answers, byte for byte. Each
// test's name gives its case's number.
// Usage: SITE_FOLDER=... LINUX_PROGRAM=... SITE_ADDRESS=... node --test test/web/typing_test.mjs
import assert from 'node:assert/strict';
import { realInput } from './real_input.mjs';
import { answersOfCase, caseNumbers, giveAnswers, layout } from './typing_cases.mjs';
import {
  banner, downloaded, linux, pageTest, prompts, realDisplay, setUp, waitForEnd, waitForScreenEnd,
} from './support.mjs';

setUp(undefined, { layout });

for (const number of caseNumbers) {
  pageTest(`typed and pasted answers give the Linux program's output (TYPING_CASE=${number})`, {}, async (page) => {
    const given = answersOfCase(number);
    const input = `${given.map((g) => g.answer).join('\n')}\n\n`;
    const expected = linux(input);
    // The answers the program reads: up to the one it refuses, if any.
    const asked = prompts.filter((prompt) => expected.out.includes(Buffer.from(prompt))).length;
    const keyboard = realInput(realDisplay());
    await page.bringToFront();
    await giveAnswers(page, keyboard, given, asked);
    if (expected.status === 0) {
      await waitForScreenEnd(page, banner());
      keyboard.press('Return');
    }
    const end = await waitForEnd(page);
    assert.equal(end.status, expected.status, `status for ${JSON.stringify(given)}`);
    const saved = await downloaded(page, '#save');
    assert.equal(saved.bytes.toString(), expected.out.toString(), `standard output for ${JSON.stringify(given)}`);
  });
}
