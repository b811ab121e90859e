// The page offline and updated: its service worker's cache, a new release
// taking over, and the manifest that makes it installable. Where the
// driver cannot take the network away (WebKit's), the test's server cuts
// every connection instead, as a network that is gone leaves the browser.
// Usage: SITE_FOLDER=... LINUX_PROGRAM=... SITE_ADDRESS=... node --test test/web/offline_test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import {
  example, pageTest, prompts, repository, screen, serveAnother, setUp, siteFolder, summary,
  waitForEnd, waitForScreenEnd,
} from './support.mjs';

setUp();

pageTest('offline after one visit, from the service worker', { workers: true }, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  // A page scrolled to a part of it, as the link to the table leaves it:
  // its address has a fragment.
  await page.goto(`${page.url()}#ladder`);
  await page.context().setOffline(true);
  try {
    await page.reload();
    await page.fill('#answers', `${example.join('\n')}\n\n`);
    await page.click('#type-answers');
    assert.equal((await waitForEnd(page)).status, 0, 'status of the offline run');
    assert.ok((await screen(page)).includes(summary('ABC', '100')), 'no summary line offline');
  } finally {
    await page.context().setOffline(false);
  }
});

pageTest('a changed page replaces the cached one at the next visit (service worker)', { workers: true, ignored: /^img-src refused .*\/icon\.svg$/ }, async (page) => {
  const folder = mkdtempSync(path.join(tmpdir(), 'sell-ladder-page-'));
  cpSync(siteFolder, folder, { recursive: true });
  const other = await serveAnother(folder);
  try {
    await page.goto(other.url);
    await waitForScreenEnd(page, prompts[0]);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    const before = await page.evaluate(() => caches.keys());
    // A new release of the page: another heading, and its worker made anew.
    const index = path.join(folder, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<h1>sell-ladder</h1>', '<h1>sell-ladder, changed</h1>'));
    const worker = readFileSync(path.join(folder, 'sw.js'), 'utf8');
    const files = JSON.parse(/const files = JSON\.parse\('(.*)'\);/.exec(worker)[1])
      .filter((name) => name !== './');
    const version = /const cacheName = 'sell-ladder-([0-9.]+)-/.exec(worker)[1];
    const made = spawnSync('cmake', [`-DSITE_FOLDER=${folder}`, `-DFILES=${files.join(';')}`,
      `-DTEMPLATE=${path.join(repository, 'web', 'sw.js.in')}`, `-DPROJECT_VERSION=${version}`,
      '-P', path.join(repository, 'cmake', 'service_worker.cmake')]);
    assert.ok(made.status === 0, `the new worker: ${made.stderr}`);
    await page.reload();
    await page.waitForFunction(() => document.querySelector('h1').textContent === 'sell-ladder, changed',
      null, { timeout: 20000 });
    const after = await page.evaluate(() => caches.keys());
    assert.ok(before.length === 1 && after.length === 1 && after[0] !== before[0],
      `caches before ${before}, after ${after}`);
    await waitForScreenEnd(page, prompts[0]);
  } finally {
    await other.close();
    rmSync(folder, { recursive: true, force: true });
  }
});

pageTest('installable: a manifest with its icons', {}, async (page) => {
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.display, 'standalone', 'display');
  assert.ok(manifest.name && manifest.short_name && manifest.start_url && manifest.theme_color, 'manifest fields');
  const sizes = manifest.icons.map((icon) => icon.sizes).sort().join(' ');
  assert.equal(sizes, '192x192 512x512 any', 'icon sizes');
  for (const icon of manifest.icons.filter((i) => i.type === 'image/png')) {
    const size = await page.evaluate(async (src) => {
      const bitmap = await createImageBitmap(await (await fetch(src)).blob());
      return `${bitmap.width}x${bitmap.height}`;
    }, icon.src);
    assert.equal(size, icon.sizes, `${icon.src}`);
  }
});
