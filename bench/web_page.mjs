// The web page's start-up in headless Chromium on this machine: time from
// navigation to the first prompt on the terminal, cold (a new browser
// context, nothing cached), warm (the same context again, the files from
// the service worker's cache), warm again (the reload after that, which
// finds more of the page's scripts already compiled) and offline (once
// more, with the network off), median of LOADS each; and the bytes the page
// transfers, its service worker's fetches included, raw and gzipped. With
// NAME=EARLIER_SITE_FOLDER, an earlier commit's page (bench/earlier.sh
// --web) is loaded too, the two in turns, each load's order turned round
// load by load, and its medians follow.
// Usage: node web_page.mjs SITE_FOLDER [LOADS [NAME=EARLIER_SITE_FOLDER]]
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch } from '../test/web/browser.mjs';
import { serve } from '../test/web/serve.mjs';
import { median } from './median.mjs';

const [siteFolder, loadsText = '10', earlierText = ''] = process.argv.slice(2);
const loads = Number(loadsText);
const [earlierName, earlierFolder] = earlierText ? earlierText.split('=') : [null, null];

// Milliseconds from navigation to the first prompt shown.
async function firstPrompt(page, url) {
  await page.goto(url);
  // The page's own mark, made when the terminal drew the prompt (polled in
  // the page, which costs it next to nothing).
  const mark = await page.waitForFunction(() => performance.getEntriesByName('first prompt drawn')[0]?.startTime,
    null, { timeout: 60000 });
  return mark.jsonValue();
}

// Each page timed: its server, and its loads' milliseconds.
const timed = async (folder) => ({
  server: await serve(folder, { cacheSeconds: 3600 }), cold: [], warm: [], warmAgain: [], offline: [],
});
const pages = [await timed(siteFolder), ...(earlierFolder ? [await timed(earlierFolder)] : [])];
const server = pages[0].server;
const browser = await launch();
const files = new Set();
try {
  for (let i = 0; i < loads; ++i) {
    for (const timing of i % 2 === 0 ? pages : [...pages].reverse()) {
      const context = await browser.newContext();
      const page = await context.newPage();
      timing.cold.push(await firstPrompt(page, timing.server.url));
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      timing.warm.push(await firstPrompt(page, timing.server.url));
      timing.warmAgain.push(await firstPrompt(page, timing.server.url));
      await context.setOffline(true);
      timing.offline.push(await firstPrompt(page, timing.server.url));
      await context.close();
    }
  }
  // The files the page fetches, its worker's included, from one more
  // visit: a listener of requests costs the browser time at every request,
  // so the timed loads have none.
  const context = await browser.newContext();
  context.on('request', (request) => {
    const file = new URL(request.url()).pathname;
    files.add(file === '/' ? '/index.html' : file);  // the same file, once
  });
  const page = await context.newPage();
  await firstPrompt(page, server.url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await firstPrompt(page, server.url);
  await context.close();
} finally {
  await browser.close();
  for (const timing of pages) {
    await timing.server.close();
  }
}

// "median ms (least to most)" of `times`.
const spread = (times) =>
  `${median(times).toFixed(0)} ms (${Math.min(...times).toFixed(0)} to ${Math.max(...times).toFixed(0)})`;
const loadTimes = (timing) => `cold ${spread(timing.cold)}, warm ${spread(timing.warm)}, ` +
  `warm again ${spread(timing.warmAgain)}, offline ${spread(timing.offline)}`;
console.log(`first prompt after navigation, median of ${loads} loads: ${loadTimes(pages[0])} ` +
  '(targets: cold within 1,000 ms, warm and offline within 250 ms)');
if (earlierFolder) {
  console.log(`  ${earlierName}, loaded in turns with it: ${loadTimes(pages[1])}`);
}
let raw = 0;
let gzipped = 0;
for (const file of [...files].sort()) {
  const bytes = readFileSync(path.join(siteFolder, file === '/' ? 'index.html' : file));
  const packed = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gzipped += packed;
  console.log(`  ${file}: ${bytes.length} bytes, ${packed} gzipped`);
}
console.log(`the page transfers ${raw} bytes, ${gzipped} gzipped`);
