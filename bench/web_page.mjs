// The web page's start-up in headless Chromium on this machine: time from
// navigation to the first prompt on the terminal, cold (a new browser
// context, nothing cached), warm (the same context again, the files from
// the service worker's cache), warm again (the reload after that, which
// finds more of the page's scripts already compiled) and offline (once
// more, with the network off), median of LOADS each; and the bytes the page
// transfers, its service worker's fetches included, raw and gzipped.
// Usage: node web_page.mjs SITE_FOLDER [LOADS]
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch } from '../test/web/browser.mjs';
import { serve } from '../test/web/serve.mjs';
import { median } from './median.mjs';

const [siteFolder, loadsText = '10'] = process.argv.slice(2);
const loads = Number(loadsText);

// Milliseconds from navigation to the first prompt shown.
async function firstPrompt(page, url) {
  await page.goto(url);
  // The page's own mark, made when the terminal drew the prompt (polled in
  // the page, which costs it next to nothing).
  const mark = await page.waitForFunction(() => performance.getEntriesByName('first prompt drawn')[0]?.startTime,
    null, { timeout: 60000 });
  return mark.jsonValue();
}

const server = await serve(siteFolder, { cacheSeconds: 3600 });
const browser = await launch();
const cold = [];
const warm = [];
const warmAgain = [];
const offline = [];
const files = new Set();
try {
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    cold.push(await firstPrompt(page, server.url));
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    warm.push(await firstPrompt(page, server.url));
    warmAgain.push(await firstPrompt(page, server.url));
    await context.setOffline(true);
    offline.push(await firstPrompt(page, server.url));
    await context.close();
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
  await server.close();
}

console.log(`first prompt after navigation, median of ${loads} loads: ` +
  `cold ${median(cold).toFixed(0)} ms (${Math.min(...cold).toFixed(0)} to ${Math.max(...cold).toFixed(0)}), ` +
  `warm ${median(warm).toFixed(0)} ms (${Math.min(...warm).toFixed(0)} to ${Math.max(...warm).toFixed(0)}), ` +
  `warm again ${median(warmAgain).toFixed(0)} ms (${Math.min(...warmAgain).toFixed(0)} to ${Math.max(...warmAgain).toFixed(0)}), ` +
  `offline ${median(offline).toFixed(0)} ms (${Math.min(...offline).toFixed(0)} to ${Math.max(...offline).toFixed(0)}) ` +
  '(targets: cold within 1,000 ms, warm and offline within 250 ms)');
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
