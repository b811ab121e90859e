// The ladder as a table and as CSV, and Copy and Save, in the browser
// (test/web/browser.mjs): each held to the Linux program's output. Where
// the driver tells of no download (Firefox's, WebKit's), the file is read
// from the browser's download folder once written; where a script may not
// read the clipboard unasked (WebKit), the display's is read
// (test/web/support.mjs).
// Usage: SITE_FOLDER=... LINUX_PROGRAM=... SITE_ADDRESS=... node --test test/web/table_test.mjs
import assert from 'node:assert/strict';
import { engine } from './browser.mjs';
import {
  clipboardText, downloaded, downloadedCsv, example, ladderCases, linux, linuxLadder, pageTest, plain, prompts, rows,
  runAnswers, setUp, sha256, shownTable, summary, typeAnswers, waitForEnd, waitForScreenEnd,
} from './support.mjs';

setUp();

pageTest('the ladder as a table: its caption, its column headers and every row as printed', {}, async (page) => {
  for (const c of ladderCases) {
    await page.reload();
    await runAnswers(page, c.answers);
    const expected = linuxLadder(c.answers);
    const table = await shownTable(page);
    assert.ok(table.visible, `${c.ticker}: no table`);
    assert.equal(table.caption, expected.summary, `${c.ticker}: the caption`);
    assert.equal(table.headers.join(' | '), 'TH col Sell price | TH col Gain per share | TH col Take', 'the headers');
    assert.equal(JSON.stringify(table.rows), JSON.stringify(expected.rows), `${c.ticker}: the rows`);
    assert.equal(table.more, '', `${c.ticker}: a note under a whole table`);
    assert.ok(await page.isVisible('a[href="#ladder"]'), `${c.ticker}: no link to the table`);
  }
  // No rows: the table says so.
  await page.reload();
  await runAnswers(page, ['x', '1', '10', '9', '1']);
  const empty = await shownTable(page);
  assert.equal(empty.rows.length, 0, 'rows of an empty ladder');
  assert.equal(empty.more, 'The ladder has no rows.', 'the note of an empty ladder');
});

pageTest('no table before the ladder: a rejected answer, Ctrl-D, Ctrl-C; Start again clears it', {}, async (page) => {
  const ends = [
    { what: 'a rejected answer', keys: async () => { await typeAnswers(page, ['abc', '$10']); } },
    { what: 'Ctrl-D', keys: async () => { await typeAnswers(page, ['abc', '100']); await page.keyboard.press('Control+d'); } },
    { what: 'Ctrl-C', keys: async () => { await typeAnswers(page, ['abc', '100', '10']); await page.keyboard.press('Control+c'); } },
  ];
  for (const end of ends) {
    await page.reload();
    await end.keys();
    assert.ok((await waitForEnd(page)).status !== 0, `${end.what}: the run succeeded`);
    assert.ok(!(await shownTable(page)).visible, `${end.what}: a table`);
    assert.ok(!(await page.isVisible('a[href="#ladder"]')), `${end.what}: a link to a table`);
  }
  await page.reload();
  await runAnswers(page, example);
  assert.ok((await shownTable(page)).visible, 'no table after the example');
  await page.click('#restart');
  await waitForScreenEnd(page, prompts[0]);
  const cleared = await shownTable(page);
  assert.ok(!cleared.visible && cleared.rows.length === 0 && cleared.caption === '', 'Start again left the table');
});

pageTest('the ladder as CSV: RFC 4180 with CRLF, every value the Linux program\'s row without $, + and commas', {}, async (page) => {
  for (const c of ladderCases) {
    await page.reload();
    await runAnswers(page, c.answers);
    const csv = await downloadedCsv(page);
    assert.equal(csv.name, `sell-ladder-${c.ticker}.csv`, 'the file name');
    const text = csv.bytes.toString('utf8');
    assert.ok(text.endsWith('\r\n') && !/[^\r]\n/.test(text), `${c.ticker}: a line that does not end in CRLF`);
    const expected = [['sell_price', 'gain_per_share', 'take'],
      ...linuxLadder(c.answers).rows.map((row) => row.map(plain))];
    assert.equal(JSON.stringify(csv.records), JSON.stringify(expected), `${c.ticker}: the records`);
  }
});

pageTest('a 1,000,000-row ladder: the first 1,000 rows in the table, all of them in the CSV', {}, async (page) => {
  const answers = ['x', '3.7', '0', '999999', '1'];
  await runAnswers(page, answers);
  const expected = linuxLadder(answers).rows;
  assert.equal(expected.length, 1000000, 'rows of the Linux program');
  const table = await shownTable(page);
  assert.equal(table.rows.length, 1000, 'rows in the table');
  assert.equal(JSON.stringify(table.rows), JSON.stringify(expected.slice(0, 1000)), 'the table\'s rows');
  assert.equal(table.more, 'The table shows the first 1,000 of 1,000,000 rows. Download CSV has all of them.', 'the note');
  const csv = await downloadedCsv(page);
  assert.equal(csv.records.length, 1000001, 'records in the CSV, the header included');
  for (let i = 0; i < expected.length; ++i) {
    const want = expected[i].map(plain);
    const got = csv.records[i + 1];
    if (got[0] !== want[0] || got[1] !== want[1] || got[2] !== want[2]) {
      throw new Error(`CSV row ${i + 1}: expected ${want}, got ${got}`);
    }
  }
});

// Start again while a long ladder's CSV is being made: that ladder is no
// longer the page's, and its CSV never downloads.
pageTest('Start again while the CSV is being made: the old ladder\'s CSV never downloads', {
  skip: engine !== 'chromium' && 'only Chromium\'s driver tells of every download as it starts',
}, async (page) => {
  await runAnswers(page, ['x', '3.7', '0', '999999', '1']);
  const downloads = [];
  page.on('download', (download) => downloads.push(download.suggestedFilename()));
  await page.click('#csv');
  await page.waitForFunction(() => document.getElementById('csv-status').textContent === 'Making the CSV…');
  await page.click('#restart');
  await waitForScreenEnd(page, prompts[0]);
  // Longer than the CSV takes: a download of it would have started.
  await page.waitForTimeout(3000);
  assert.deepEqual(downloads, [], 'downloads after Start again');
  assert.equal(await page.textContent('#csv-status'), '', 'what the page says of the CSV');
});

pageTest('Copy and Save give the standard output so far, byte for byte, named after the ticker', {}, async (page) => {
  // The file name holds the ticker's first 100 characters (code points), a
  // character that a file name may not hold on some system as _.
  const cases = [
    { answers: example, ticker: 'ABC' },
    { answers: ['straße', '١٠٠', '10', '12', '1'], ticker: 'STRASSE' },
    { answers: ['a/b', '-2', '-6.98', '1600.66', '17.2865'], ticker: 'A_B' },
    { answers: ['a:b*c?d|e<f>g"h\\i', ...example.slice(1)], ticker: 'A_B_C_D_E_F_G_H_I' },
    { answers: ['x'.repeat(99), ...example.slice(1)], ticker: 'X'.repeat(99) },
    { answers: ['x'.repeat(99) + '😀', ...example.slice(1)], ticker: 'X'.repeat(99) + '😀' },
    { answers: ['x'.repeat(99) + '😀y', ...example.slice(1)], ticker: 'X'.repeat(99) + '😀' },
  ];
  for (const c of cases) {
    await page.reload();
    await page.fill('#answers', `${c.answers.join('\n')}\n\n`);
    await page.click('#type-answers');
    assert.equal((await waitForEnd(page)).status, 0, 'status');
    const expected = sha256(linux(`${c.answers.join('\n')}\n\n`).out);
    await page.click('#copy');
    await page.waitForFunction(() => document.getElementById('kept').textContent !== '');
    const copied = await clipboardText(page);
    assert.equal(sha256(Buffer.from(copied, 'utf8')), expected, `${c.ticker}: sha256 of the copied text`);
    const saved = await downloaded(page, '#save');
    assert.equal(saved.name, `sell-ladder-${c.ticker}.txt`, 'the saved file\'s name');
    assert.equal(sha256(saved.bytes), expected, `${c.ticker}: sha256 of the saved file`);
  }
  // Before the summary line, the output so far: the first prompt.
  await page.click('#restart');
  await waitForScreenEnd(page, prompts[0]);
  const early = await downloaded(page, '#save');
  assert.equal(early.name, 'sell-ladder.txt', 'the name before the summary line');
  assert.equal(early.bytes.toString(), prompts[0], 'the output before the first answer');
});

// The browser refuses the clipboard as it does when the person has said no.
// (Firefox runs it in its first, blank document too, which has no clipboard.)
const refusedClipboard = () => {
  if (navigator.clipboard) {
    navigator.clipboard.writeText = () => Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError'));
  }
};

pageTest('Copy says why when the browser refuses the clipboard', { initScript: refusedClipboard }, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  await page.click('#copy');
  await page.waitForFunction(() => document.getElementById('kept').textContent !== '');
  assert.equal(await page.textContent('#kept'), 'Could not copy: Write permission denied.', 'what Copy says');
});
