// The names the page gives the files it saves (web/output-actions.js), under
// node: the ticker as the summary line names it, the characters a file
// name may not hold on some system as _, cut to 100 characters. The
// module as the page serves it, from the built site (SITE_FOLDER), where
// the modules it imports are made.
// Usage: SITE_FOLDER=... node --test test/web/output_actions_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { importSiteModule } from './site_modules.mjs';

const { fileName } = await importSiteModule('output-actions.js');

test('fileName names the file after the ticker, made safe and cut to 100 code points', () => {
  const x = (count) => 'X'.repeat(count);
  for (const [ticker, extension, name] of [
    ['ABC', 'csv', 'sell-ladder-ABC.csv'],
    ['A/B', 'txt', 'sell-ladder-A_B.txt'],
    [null, 'txt', 'sell-ladder.txt'],
    ['', 'csv', 'sell-ladder.csv'],
    ['A:B*C?D|E<F>G"H\\I\u0001J\u007f', 'csv', 'sell-ladder-A_B_C_D_E_F_G_H_I_J_.csv'],
    ['STRASSE株', 'csv', 'sell-ladder-STRASSE株.csv'],
    [x(99), 'csv', `sell-ladder-${x(99)}.csv`],
    [x(100), 'csv', `sell-ladder-${x(100)}.csv`],
    [x(101), 'csv', `sell-ladder-${x(100)}.csv`],
    [x(99) + '😀Y', 'csv', `sell-ladder-${x(99)}😀.csv`],
  ]) {
    assert.equal(fileName(ticker, extension), name, `fileName(${JSON.stringify(ticker)}, ${extension})`);
  }
});
