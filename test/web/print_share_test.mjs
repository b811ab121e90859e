// The ladder on paper and passed on: the page printed to PDF by the
// browser (page.pdf(), the browser's own print; in WebKit, whose driver
// cannot print, WebKitGTK's print operation, test/web/webkit.mjs) and read
// back with pdftotext, the Print button, and Share handing the CSV to the
// system's share sheet where the browser can share files.
// Usage: SITE_FOLDER=... LINUX_PROGRAM=... SITE_ADDRESS=... node --test test/web/print_share_test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { engine } from './browser.mjs';
import {
  assertPagesOfRows, downloaded, example, header, linuxLadder, outputFolder, pageTest, pdfPages, prompts,
  repository, rowLine, runAnswers, setUp, summary, waitForScreenEnd,
} from './support.mjs';

setUp();

// A4 as page.pdf() takes it. Firefox's driver hands the page's size to the
// browser in inches where WebDriver BiDi reads centimetres: asked for 2.54
// times the size, Firefox prints on A4.
const a4 = engine === 'firefox' ? { width: `${21 * 2.54}cm`, height: `${29.7 * 2.54}cm` } : { format: 'A4' };

// The page printed to PDF (A4) in `name`.pdf in the test output: the text
// of each page as pdftotext lays it out.
async function printed(page, name) {
  const file = path.join(outputFolder, `${name}.pdf`);
  await page.pdf({ path: file, ...a4 });
  return pdfPages(file);
}

// A ligature that the PDF's font draws (ﬁ) reads as its letters again.
const squeezed = (text) => text.normalize('NFKC').replace(/\s+/g, ' ');
// The page's heading: the name, then the paragraph that describes the
// program (tools/release-facts lead).
const lead = execFileSync(new URL('../../tools/release-facts', import.meta.url).pathname, ['lead']).toString();
const heading = squeezed(`sell-ladder ${lead}`).trim();

// The local date in the page, as the sheet gives it.
const pageToday = (page) => page.evaluate(() => {
  const now = new Date();
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
});

pageTest('the example on paper: its summary line, its rows, the version and the date, nothing of the terminal',
  {}, async (page) => {
    await runAnswers(page, example);
    const expected = linuxLadder(example);
    const pages = await printed(page, 'print-example');
    assert.equal(pages.length, 1, 'pages');
    const [text] = pages;
    assert.ok(squeezed(text).includes(expected.summary), `no summary line on the sheet:\n${text}`);
    assert.match(text, header, 'the header');
    for (const row of expected.rows) {
      assert.match(text, rowLine(row), `the row ${row}`);
    }
    const version = execFileSync(path.join(repository, 'tools', 'release-facts'), ['version']).toString().trim();
    assert.ok(squeezed(text).includes(`sell-ladder ${version} · printed ${await pageToday(page)}`),
      `no version and date on the sheet:\n${text}`);
    for (const away of [prompts[0].trim(), 'Download Free @', 'Start again', 'Answers, one a line', 'Download CSV',
      'Copy', 'The ladder as a table']) {
      assert.ok(!text.includes(away), `"${away}" on the sheet:\n${text}`);
    }
    execFileSync('pdftoppm', ['-png', '-r', '72', '-f', '1', '-l', '1', '-singlefile',
      path.join(outputFolder, 'print-example.pdf'), path.join(outputFolder, 'print-example')]);
  });

pageTest('before a ladder the sheet holds the page\'s heading, and nothing of the terminal', {}, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  const [text] = await printed(page, 'print-before-a-ladder');
  assert.ok(squeezed(text).includes(heading), `no heading on the sheet:\n${text}`);
  for (const away of [prompts[0].trim(), 'Sell price', 'Start again', 'Answers, one a line', 'Copy']) {
    assert.ok(!text.includes(away), `"${away}" on the sheet:\n${text}`);
  }
});

pageTest('a 300-row ladder on paper: every row, none split, the header on every page', {}, async (page) => {
  const answers = ['x', '3.7', '0', '299', '1'];
  await runAnswers(page, answers);
  const expected = linuxLadder(answers).rows;
  assert.equal(expected.length, 300, 'rows of the Linux program');
  assertPagesOfRows(await printed(page, 'print-300-rows'), expected);
});

pageTest('Print prints the page, the sheet dated the day it is printed', {
  initScript: () => {
    window.print = () => {
      window.dispatchEvent(new Event('beforeprint'));
      window.printed = (window.printed ?? 0) + 1;
    };
  },
}, async (page) => {
  await runAnswers(page, example);
  await page.evaluate(() => { document.getElementById('printed-on').textContent = ''; });
  await page.click('#print');
  assert.equal(await page.evaluate(() => window.printed), 1, 'prints');
  assert.equal(await page.textContent('#printed-on'), await pageToday(page), 'the date on the sheet');
});

// navigator.share and navigator.canShare as a phone has them, recording
// what the page shares.
function shareRecorder() {
  window.shared = [];
  Navigator.prototype.canShare = (data) => Array.isArray(data?.files);
  Navigator.prototype.share = async ({ files, title }) => {
    for (const file of files) {
      const bytes = Array.from(new Uint8Array(await file.arrayBuffer()));
      window.shared.push({ title, name: file.name, type: file.type, bytes });
    }
  };
}

pageTest('Share hands the CSV that Download CSV saves to the share sheet, titled with the summary line',
  { initScript: shareRecorder }, async (page) => {
    for (const answers of [example, ['a/b', '-2', '-6.98', '1600.66', '17.2865']]) {
      await page.reload();
      await runAnswers(page, answers);
      assert.ok(await page.isVisible('#share'), 'no Share button');
      await page.click('#share');
      await page.waitForFunction(() => window.shared.length > 0);
      const [shared] = await page.evaluate(() => window.shared);
      const csv = await downloaded(page, '#csv');
      assert.equal(shared.name, csv.name, 'the file\'s name');
      assert.equal(shared.type, 'text/csv', 'the file\'s type');
      assert.ok(Buffer.from(shared.bytes).equals(csv.bytes), 'the file\'s bytes');
      assert.equal(shared.title, linuxLadder(answers).summary, 'the title');
    }
  });

// Browsers that cannot share files: one without canShare, one whose
// canShare refuses files, one without share.
for (const { what, initScript } of [
  { what: 'has no canShare', initScript: () => {
    Object.defineProperty(Navigator.prototype, 'canShare', { value: undefined });
  } },
  { what: 'refuses to share files', initScript: () => {
    Navigator.prototype.canShare = () => false;
    Navigator.prototype.share = async () => {};
  } },
  { what: 'has no share', initScript: () => {
    Navigator.prototype.canShare = () => true;
    Object.defineProperty(Navigator.prototype, 'share', { value: undefined });
  } },
]) {
  pageTest(`no Share button where the browser ${what}`, { initScript }, async (page) => {
    await runAnswers(page, example);
    assert.ok(await page.isVisible('#print'), 'no Print button');
    assert.ok(!(await page.isVisible('#share')), 'a Share button');
  });
}

// A share that fails says why; one the person closed (AbortError) says
// nothing.
for (const { error, said, initScript } of [
  { error: 'NotAllowedError', said: 'Could not share: the share sheet is not allowed here', initScript: () => {
    Navigator.prototype.canShare = () => true;
    Navigator.prototype.share = async () => {
      throw new DOMException('the share sheet is not allowed here', 'NotAllowedError');
    };
  } },
  { error: 'AbortError', said: '', initScript: () => {
    Navigator.prototype.canShare = () => true;
    Navigator.prototype.share = async () => { throw new DOMException('closed', 'AbortError'); };
  } },
]) {
  pageTest(`a share that fails with ${error} says ${said ? 'why' : 'nothing'}`, { initScript }, async (page) => {
    await runAnswers(page, example);
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('csv-status').textContent !== 'Making the CSV…');
    // The page has settled once the share's promise has: a frame later.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 50))));
    assert.equal(await page.textContent('#csv-status'), said, 'what the page says');
  });
}
