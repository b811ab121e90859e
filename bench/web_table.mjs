// The ladder's table in the web page, in headless Chromium on this machine:
// milliseconds from the ladder's last row drawn in the terminal to its
// table shown, for ladders of 1,000 and 1,000,000 rows, median of RUNS each
// (the page's own User Timing marks 'last row drawn' and 'table shown');
// and for each, how long Download CSV takes to hand its file over, with the
// longest task that kept the page busy meanwhile. With
// NAME=EARLIER_SITE_FOLDER, an earlier commit's page (bench/earlier.sh
// --web) runs each ladder too, the two in turns, and its medians follow.
// Usage: node web_table.mjs SITE_FOLDER [RUNS [NAME=EARLIER_SITE_FOLDER]]
import { launch } from '../test/web/browser.mjs';
import { serve } from '../test/web/serve.mjs';
import { median } from './median.mjs';

const [siteFolder, runsText = '5', earlierText = ''] = process.argv.slice(2);
const runs = Number(runsText);
const [earlierName, earlierFolder] = earlierText ? earlierText.split('=') : [null, null];

const ladders = [
  { rows: '1,000', answers: 'x\n3.7\n0\n999\n1\n' },
  { rows: '1,000,000', answers: 'x\n3.7\n0\n999999\n1\n' },
];

// Each page timed: its server, and for the ladder being run its runs'
// milliseconds.
const pages = [{ name: null, server: await serve(siteFolder) },
  ...(earlierFolder ? [{ name: earlierName, server: await serve(earlierFolder) }] : [])];
const browser = await launch();
try {
  for (const ladder of ladders) {
    for (const timing of pages) {
      Object.assign(timing, { times: [], whole: [], csv: [], busiest: [] });
    }
    for (let i = 0; i < runs; ++i) {
      for (const timing of i % 2 === 0 ? pages : [...pages].reverse()) {
        await runLadder(timing, ladder);
      }
    }
    for (const { name, times, whole, csv, busiest } of pages) {
      const what = name === null ? `${ladder.rows} rows: the table` : `  ${name}, run in turns with it: the table`;
      console.log(`${what} ${median(times).toFixed(0)} ms after the last row ` +
        `(${Math.min(...times).toFixed(0)} to ${Math.max(...times).toFixed(0)}), median of ${runs}; ` +
        `the whole ladder on the screen and in the table in ${(median(whole) / 1000).toFixed(2)} s; ` +
        `Download CSV ${median(csv).toFixed(0)} ms, the longest task meanwhile ${median(busiest).toFixed(0)} ms`);
    }
  }
} finally {
  await browser.close();
  for (const { server } of pages) {
    await server.close();
  }
}

// Runs `ladder` once on `timing`'s page, adding to its times.
async function runLadder(timing, ladder) {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.goto(timing.server.url);
  await page.fill('#answers', ladder.answers);
  const started = Date.now();
  await page.click('#type-answers');
  const marks = await page.waitForFunction(() => {
    const [lastRow] = performance.getEntriesByName('last row drawn');
    const [table] = performance.getEntriesByName('table shown');
    return table && { lastRow: lastRow.startTime, table: table.startTime };
  }, null, { timeout: 120000, polling: 50 });
  const shown = await marks.jsonValue();
  timing.whole.push(Date.now() - started);
  timing.times.push(shown.table - shown.lastRow);
  await page.evaluate(() => {
    window.longest = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        window.longest = Math.max(window.longest, entry.duration);
      }
    }).observe({ type: 'longtask' });
  });
  const clicked = Date.now();
  await Promise.all([page.waitForEvent('download', { timeout: 120000 }), page.click('#csv')]);
  timing.csv.push(Date.now() - clicked);
  timing.busiest.push(await page.evaluate(() => window.longest));
  await context.close();
}
