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

// Makes the page in `folder` a new release: another heading, and its
// worker made anew, as the build makes it.
function publishChange(folder) {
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
}

// Runs `body(page, folder)` on the page served from a copy of the site in
// `folder`, once its service worker controls it.
async function onCopiedSite(page, body) {
  const folder = mkdtempSync(path.join(tmpdir(), 'sell-ladder-page-'));
  cpSync(siteFolder, folder, { recursive: true });
  const other = await serveAnother(folder);
  try {
    await page.goto(other.url);
    await waitForScreenEnd(page, prompts[0]);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    await body(folder);
  } finally {
    await other.close();
    rmSync(folder, { recursive: true, force: true });
  }
}

// The changed page, once loaded; while the reload is under way the new
// document may not have its heading yet.
const changed = (page) => page.waitForFunction(() => document.querySelector('h1')?.textContent === 'sell-ladder, changed',
  null, { timeout: 20000 });

pageTest('a changed page replaces the cached one at the next visit (service worker)', { workers: true, ignored: /^img-src refused .*\/icon\.svg$/ }, async (page) => {
  await onCopiedSite(page, async (folder) => {
    const before = await page.evaluate(() => caches.keys());
    publishChange(folder);
    await page.reload();
    await changed(page);
    const after = await page.evaluate(() => caches.keys());
    assert.ok(before.length === 1 && after.length === 1 && after[0] !== before[0],
      `caches before ${before}, after ${after}`);
    await waitForScreenEnd(page, prompts[0]);
  });
});

// The new release's worker found while the page is open (as the browser
// looks for one on its own): a page with nothing typed loads it at once,
// one with something typed keeps it until Start again.
for (const typed of ['', 'ab']) {
  pageTest(`a new release found while the page is open loads ${typed ? 'at Start again, with something typed' : 'at once, with nothing typed'}`,
    { workers: true, ignored: /^img-src refused .*\/icon\.svg$/ }, async (page) => {
      await onCopiedSite(page, async (folder) => {
        if (typed) {
          await page.focus('.xterm-helper-textarea');
          await page.keyboard.type(typed);
          await waitForScreenEnd(page, prompts[0] + typed);
        }
        publishChange(folder);
        await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
        if (typed) {
          // The new worker takes over; the page stays as it is, with what
          // was typed.
          await page.waitForFunction(() => navigator.serviceWorker.controller?.scriptURL &&
            caches.keys().then((keys) => keys.length === 1), null, { timeout: 20000 });
          await page.waitForTimeout(500);
          assert.equal(await page.textContent('h1'), 'sell-ladder', 'the page loaded again with something typed');
          assert.ok((await screen(page)).endsWith(prompts[0] + typed), 'what was typed is gone');
          await page.keyboard.press('Control+C');
          await waitForEnd(page);
          await page.click('#restart');
        }
        await changed(page);
        await waitForScreenEnd(page, prompts[0]);
      });
    });
}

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
