// What the page keeps of a run's output and hands on (web/host.js,
// web/output-actions.js), under node: the host keeps the output up to its
// limit and lets all of it go past it; Save hands the pieces to the Blob
// and Copy their text to the clipboard (up to its limit), each saying why
// nothing comes once the output was let go; Share, the CSV and the names
// of the files saved. The modules as the page serves them, from the built
// site (SITE_FOLDER), where the modules they import are made; the browser's
// document, clipboard and share sheet are stand-ins that record what the
// page asks of them.
// Usage: SITE_FOLDER=... node --test test/web/output_actions_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { File as NodeFile } from 'node:buffer';
import { importSiteModule } from './site_modules.mjs';

globalThis.File ??= NodeFile;
const { OutputActions, copyLimit, droppedNote, fileName } = await importSiteModule('output-actions.js');
const { TerminalHost, keptOutputLimit } = await importSiteModule('host.js');
const { banner, summary, row } = await importSiteModule('printed-text.js');

// The browser as far as the actions use it: each download's Blob and name,
// the clipboard's text (or a refusal) and the share sheet (or its error).
const browser = { downloads: [], clipboard: [], copyError: null, shareError: null, canShareFiles: true };
globalThis.window = { addEventListener() {}, print() {} };
globalThis.document = {};
const createObjectURL = URL.createObjectURL;
URL.createObjectURL = (blob) => {
  browser.lastBlob = blob;
  browser.lastURL = createObjectURL(blob);
  return browser.lastURL;
};
const revokeObjectURL = URL.revokeObjectURL;
URL.revokeObjectURL = (url) => {
  browser.revoked.push(url);
  revokeObjectURL(url);
};
browser.revoked = [];
Object.defineProperty(globalThis, 'navigator', {
  configurable: true,
  value: {
    clipboard: {
      writeText: (text) => (browser.copyError ? Promise.reject(browser.copyError)
        : (browser.clipboard.push(text), Promise.resolve())),
    },
    canShare: () => browser.canShareFiles,
    share: () => (browser.shareError ? Promise.reject(browser.shareError) : Promise.resolve()),
  },
});

// Output actions over `current()`, with buttons that keep their click
// handlers and status lines that keep their text.
function actionsOver(current) {
  const button = () => ({ hidden: false, addEventListener() {} });
  const buttons = { copy: button(), save: button(), csv: button(), share: button(), print: button() };
  const said = { kept: { textContent: '' }, csv: { textContent: '' } };
  const actions = new OutputActions(current, { buttons, said, printedOn: { textContent: '' } });
  return { actions, buttons, said };
}

// A run whose output is `pieces` (null once let go).
const runOf = (pieces, more = {}) => ({ outputPieces: () => pieces, ticker: 'ABC', ...more });
const bytes = (text) => new TextEncoder().encode(text);
const nodeSetTimeout = setTimeout;
const settle = () => new Promise((resolve) => nodeSetTimeout(resolve, 0));
// The page's timers, each with its delay, run when a test says so rather
// than keep node waiting.
const timers = [];
globalThis.setTimeout = (run, delay) => timers.push({ run, delay });
// The Blob's link, as the page made it: wrapped so that click() sees it.
document.createElement = () => {
  const link = {
    click() { browser.downloads.push({ blob: browser.lastBlob, name: link.download }); },
  };
  return link;
};

test('the host keeps the output up to its limit, and past it lets all of it go, saying so once', () => {
  const shown = [];
  const terminal = { write: (piece, drawn) => { shown.push(piece.length); drawn(); } };
  for (const [sizes, kept] of [
    [[4, 4, 2], true],  // exactly the limit
    [[4, 4, 3], false],  // one byte past it
    [[11], false],
    [[4, 4, 3, 1], false],  // and nothing is kept again after
  ]) {
    let dropped = 0;
    const host = new TerminalHost(terminal, null, { keepAtMost: 10, onDropped: () => { ++dropped; } });
    for (const size of sizes) {
      host.write(1, new Uint8Array(size).fill(0x61));
    }
    const label = `writes of ${sizes.join(', ')} bytes`;
    assert.equal(dropped, kept ? 0 : 1, label);
    assert.equal(host.outputPieces() === null, !kept, label);
    assert.deepEqual(host.output(), kept ? new Uint8Array(10).fill(0x61) : null, label);
  }
  assert.equal(keptOutputLimit, 2 ** 30);
});

test('Save hands the Blob every piece in order, and says why nothing comes where the browser cannot hold it or the output was let go', async () => {
  browser.downloads = [];
  const pieces = [bytes('What Is'), bytes(' é'), new Uint8Array([0xe6, 0xa0]), new Uint8Array([0xaa])];
  const run = runOf(pieces);
  const { actions } = actionsOver(() => run);
  await actions.save();
  assert.equal(browser.downloads.length, 1);
  assert.equal(browser.downloads[0].name, 'sell-ladder-ABC.txt');
  assert.deepEqual(new Uint8Array(await browser.downloads[0].blob.arrayBuffer()), bytes('What Is é株'));
  // The Blob is let go within a minute, once the download has it.
  const revoke = timers.pop();
  assert.ok(revoke.delay <= 60000, `the URL is let go after ${revoke.delay} ms`);
  revoke.run();
  assert.deepEqual(browser.revoked, [browser.lastURL]);

  // Before the program has written anything: an empty file, nothing said.
  const empty = actionsOver(() => runOf([]));
  await empty.actions.save();
  assert.equal(browser.downloads.length, 2);
  assert.equal(browser.downloads[1].blob.size, 0);
  assert.equal(empty.said.kept.textContent, '');

  // A browser that cannot hold the Blob: nothing downloads, and the page
  // says so.
  const NodeBlob = globalThis.Blob;
  globalThis.Blob = class extends NodeBlob {
    // Every byte of it reads as an error.
    slice(...range) {
      const part = super.slice(...range);
      return {
        arrayBuffer: () => (part.size === 0 ? part.arrayBuffer()
          : Promise.reject(new DOMException('could not be read', 'NotReadableError'))),
      };
    }
  };
  const refused = actionsOver(() => run);
  await refused.actions.save();
  globalThis.Blob = NodeBlob;
  assert.equal(browser.downloads.length, 2, 'no download of a Blob the browser could not hold');
  assert.equal(refused.said.kept.textContent, 'The browser could not hold the 13 bytes of output (it keeps ' +
    'a page\'s files to a share of the memory), so nothing was saved. The program for Linux or Windows ' +
    'writes a ladder of any length to a file.');

  const dropped = actionsOver(() => runOf(null));
  await dropped.actions.save();
  assert.equal(browser.downloads.length, 2, 'no download once the output was let go');
  assert.equal(dropped.said.kept.textContent, droppedNote);
  assert.match(droppedNote, /^The output passed 1 GiB, more than the page keeps, so it keeps none of it/);

  const none = actionsOver(() => null);
  await none.actions.save();
  assert.equal(browser.downloads.length, 2, 'no download without a run');
  assert.equal(none.said.kept.textContent, '');
});

test('Copy puts the text of the pieces on the clipboard up to its limit, and says why when it does not', async () => {
  const cases = [
    { pieces: [bytes('a '), new Uint8Array([0xe6, 0xa0]), new Uint8Array([0xaa, 0x0a])], copied: 'a 株\n', said: 'The output so far is on the clipboard.' },
    { pieces: [new Uint8Array(copyLimit).fill(0x61)], copied: 'a'.repeat(copyLimit), said: 'The output so far is on the clipboard.' },
    { pieces: [new Uint8Array(copyLimit - 1).fill(0x61), bytes('bc')], copied: null,
      said: `The output so far is ${(copyLimit + 1).toLocaleString('en-US')} bytes, more than Copy takes (16 MiB): Save gives all of it.` },
    { pieces: [bytes('x')], copyError: new Error('not allowed'), copied: null, said: 'Could not copy: not allowed' },
    { pieces: null, copied: null, said: droppedNote },
  ];
  for (const c of cases) {
    browser.clipboard = [];
    browser.copyError = c.copyError ?? null;
    const { actions, said } = actionsOver(() => runOf(c.pieces));
    actions.copy();
    await settle();
    assert.deepEqual(browser.clipboard, c.copied === null ? [] : [c.copied], c.said);
    assert.equal(said.kept.textContent, c.said);
  }
  browser.copyError = null;
});

// A complete ladder's output, in one piece: a row of each price in
// `prices`, a gain of 1.00 and a take of 100.00.
function ladderOutput(prices) {
  const line = `${summary.ticker}ABC${summary.shares}100`;
  const rows = prices.map((p) => `${row.price}${p}.00${row.gain}1.00${row.take}100.00\n`).join('');
  return bytes(`Ticker? \n${banner}x\n\n${line}\n\n${rows}\n${line}\n`);
}

test('the CSV comes of a complete ladder of the current run, and not once the output was let go', async () => {
  const ladder = { ladderComplete: true };
  let current = runOf([ladderOutput([11, 12])], ladder);
  const { actions, said } = actionsOver(() => current);
  const file = await actions.csvFile();
  assert.ok(file, 'a CSV');
  assert.equal(file.name, 'sell-ladder-ABC.csv');
  assert.equal(await file.text(), 'sell_price,gain_per_share,take\r\n11.00,1.00,100.00\r\n12.00,1.00,100.00\r\n');
  assert.equal(said.csv.textContent, '');

  current = runOf(null, ladder);
  assert.equal(await actions.csvFile(), null);
  assert.equal(said.csv.textContent, droppedNote);

  current = runOf([ladderOutput([11])], { ladderComplete: false });
  assert.equal(await actions.csvFile(), null, 'no CSV of an incomplete ladder');

  // Start again while the CSV is made: the old run's CSV never comes.
  const old = runOf([ladderOutput([11])], ladder);
  current = old;
  const making = actions.csvFile();
  current = runOf([], ladder);
  assert.equal(await making, null);
});

test('Share is offered only where files can be shared, and says why it failed but for a closed sheet', async () => {
  for (const [canShare, share, offered] of [
    [() => true, () => Promise.resolve(), true],
    [() => false, () => Promise.resolve(), false],  // canShare refuses files
    [undefined, () => Promise.resolve(), false],
    [() => true, undefined, false],
  ]) {
    const saved = { canShare: navigator.canShare, share: navigator.share };
    navigator.canShare = canShare;
    navigator.share = share;
    const { buttons } = actionsOver(() => null);
    assert.equal(buttons.share.hidden, !offered, `canShare ${canShare}, share ${share}`);
    Object.assign(navigator, saved);
  }
  for (const [error, said] of [
    [null, ''],
    [Object.assign(new Error('closed'), { name: 'AbortError' }), ''],
    [Object.assign(new Error('the sheet failed'), { name: 'NotAllowedError' }), 'Could not share: the sheet failed'],
  ]) {
    browser.shareError = error;
    const run = runOf([ladderOutput([11])], { ladderComplete: true, summary: 's' });
    const { actions, said: lines } = actionsOver(() => run);
    await actions.share();
    assert.equal(lines.csv.textContent, said, `share failing with ${error?.name}`);
  }
  browser.shareError = null;
});

test('README gives the limits the page keeps and copies to', () => {
  const readme = readFileSync(new URL('../../README.md', import.meta.url), 'utf8').replace(/\s+/g, ' ');
  assert.match(readme, /on the clipboard \(up to 16 MiB of it\)/);
  assert.match(readme, /The page keeps up to 1 GiB of a run's output; past that it keeps none of it/);
  assert.equal(copyLimit, 2 ** 24);
});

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
    [x(101), 'csv', `sell-ladder-${x(101 - 1)}.csv`],
    [x(99) + '😀Y', 'csv', `sell-ladder-${x(99)}😀.csv`],
  ]) {
    assert.equal(fileName(ticker, extension), name, `fileName(${JSON.stringify(ticker)}, ${extension})`);
  }
});
