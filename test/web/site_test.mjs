// The release's download site in headless Chromium, served from 127.0.0.1:
// every link and resource resolves to a file in the site's folder, each
// download's listed size and sha256 are its file's, every package, RPM and
// static program has its install line (and a signed site the lines that
// add its RPM repository), the man page renders,
// no request leaves the folder, and the program in the page prints the
// example.
// Usage: SITE_FOLDER=RELEASE/site SITE_ADDRESS=... node --test test/web/site_test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { banner, pageTest, serverUrl, setUp, siteFolder, waitForHooks, withHooks } from './support.mjs';

setUp();
// The names of the release's downloads, as SHA256SUMS lists them.
// The apt keyring package's name, a release fact.
const keyringPackage = execFileSync(fileURLToPath(new URL('../../tools/release-facts', import.meta.url)), ['keyring'],
  { encoding: 'utf8' }).trim();
const listed = readFileSync(path.join(siteFolder, 'downloads', 'SHA256SUMS'), 'utf8')
  .trimEnd().split('\n').map((line) => line.replace(/^[0-9a-f]{64} {2}/, ''));


// The file in the site's folder that `url` names, or null.
function fileOf(url, base) {
  const at = new URL(url, base);
  if (at.origin !== new URL(base).origin) {
    return null;
  }
  const name = decodeURIComponent(at.pathname).replace(/\/$/, '/index.html');
  const file = path.join(siteFolder, name);
  return existsSync(file) && statSync(file).isFile() ? file : null;
}

// The responses to `page`'s requests that said the file is not there.
function watchMissing(page) {
  const missing = [];
  page.on('response', (response) => {
    if (response.status() >= 400) {
      missing.push(`${response.url()} (${response.status()})`);
    }
  });
  return missing;
}

// Every link and resource a page names: href and src attributes.
const references = (page) =>
  page.evaluate(() => [...document.querySelectorAll('[href], [src]')]
    .map((node) => node.getAttribute('href') ?? node.getAttribute('src'))
    .filter((reference) => !reference.startsWith('#') && !reference.startsWith('data:')));

pageTest('every link of the site resolves to a file in its folder', { navigate: false }, async (page) => {
  const missing = watchMissing(page);
  for (const start of ['index.html', 'sell-ladder.1.html']) {
    await page.goto(serverUrl() + start);
    const named = await references(page);
    assert.ok(start !== 'index.html' || named.length > 0, `${start} names nothing`);
    for (const reference of named) {
      assert.ok(fileOf(reference, serverUrl() + start) !== null,
        `${start} names ${reference}, which is no file of the site`);
    }
  }
  assert.deepEqual(missing, [], 'requests for files the site lacks');
});

pageTest('each download\'s size and sha256 are its file\'s', { navigate: false }, async (page) => {
  const missing = watchMissing(page);
  await page.goto(serverUrl());
  const rows = await page.$$eval('#downloads tr', (trs) => trs.slice(1).map((tr) => ({
    href: tr.querySelector('a').getAttribute('href'),
    size: Number(tr.querySelector('[data-size]').dataset.size),
    sha256: tr.querySelector('code').textContent,
  })));
  const sums = readFileSync(path.join(siteFolder, 'downloads', 'SHA256SUMS'), 'utf8');
  assert.ok(rows.length === listed.length, `${rows.length} downloads listed, ${listed.length} in SHA256SUMS`);
  for (const row of rows) {
    const response = await page.request.get(serverUrl() + row.href);
    assert.ok(response.ok(), `${row.href}: status ${response.status()}`);
    const body = await response.body();
    assert.ok(body.length === row.size, `${row.href}: ${body.length} bytes, listed as ${row.size}`);
    const sum = createHash('sha256').update(body).digest('hex');
    assert.ok(sum === row.sha256, `${row.href}: sha256 ${sum}, listed as ${row.sha256}`);
    assert.ok(sums.includes(`${sum}  ${path.basename(row.href)}\n`), `${row.href} is not in SHA256SUMS`);
  }
  assert.deepEqual(missing, [], 'requests for files the site lacks');
});

pageTest('the downloads name every file and folder in full, no placeholder of the table left', { navigate: false }, async (page) => {
  await page.goto(serverUrl());
  const text = await page.$eval('#downloads', (table) => table.textContent);
  const left = text.match(/\b(VERSION|ARCH|RPMRELEASE)\b/g);
  assert.equal(left, null, `placeholders in the downloads: ${left}`);
});

pageTest('every package, RPM, static program, Windows package and the source has its lines', { navigate: false }, async (page) => {
  const missing = watchMissing(page);
  await page.goto(serverUrl());
  const names = await page.$$eval('#downloads tr a', (links) => links.map((a) => a.textContent));
  const shown = await page.$$eval('#downloads pre', (blocks) => blocks.map((b) => b.textContent).join('\n'));
  const debs = names.filter((name) => name.endsWith('.deb'));
  const tarballs = names.filter((name) => /-linux-[a-z0-9_]+\.tar\.gz$/.test(name));
  const rpms = names.filter((name) => name.endsWith('.rpm'));
  const listedDebs = listed.filter((name) => name.endsWith('.deb'));
  assert.ok(debs.length === listedDebs.length && tarballs.length === 2 && rpms.length === 2,
    `packages ${debs}, static programs ${tarballs}, RPMs ${rpms}`);
  for (const rpm of rpms) {
    assert.ok(shown.includes(`sudo dnf install ./${rpm}\n`), `no install line for ${rpm}:\n${shown}`);
  }
  // Windows: winget's and Scoop's lines, Scoop's manifest on the site.
  assert.ok(shown.includes(`scoop install https://${process.env.SITE_ADDRESS}/sell-ladder.json\n`) &&
    /winget install --id \S+\n/.test(shown), `no winget and Scoop lines in:\n${shown}`);
  // The source, and in a signed release its signature beside it.
  const rows = await page.$$eval('#downloads tr', (trs) => trs.map((tr) => tr.textContent));
  const source = names.find((name) => /^sell-ladder_[0-9.]+\.tar\.xz$/.test(name));
  assert.ok(source && rows.some((row) => row.startsWith(source) && row.includes('Source')), `no Source row: ${rows}`);
  if (existsSync(path.join(siteFolder, 'downloads', `${source}.asc`))) {
    assert.ok(names.includes(`${source}.asc`), `the source's signature is not listed: ${names}`);
  }
  // A signed release's repository, for dnf 5, dnf 4 and zypper.
  if (existsSync(path.join(siteFolder, 'sell-ladder.repo'))) {
    const repo = `https://${process.env.SITE_ADDRESS}/sell-ladder.repo`;
    for (const line of [`sudo dnf config-manager addrepo --from-repofile=${repo}\n`,
      `sudo dnf config-manager --add-repo ${repo}\n`, `sudo zypper addrepo ${repo}\n`]) {
      assert.ok(shown.includes(line), `no line ${line}in:\n${shown}`);
    }
  }
  // The keyring package installs under the name no release changes, which
  // the site serves the same bytes under.
  for (const deb of debs) {
    const keyring = deb.startsWith(`${keyringPackage}_`);
    const installed = keyring ? `${keyringPackage}.deb` : deb;
    assert.ok(shown.includes(`sudo apt install ./${installed}\n`), `no install line for ${deb}:\n${shown}`);
    if (keyring) {
      assert.ok(readFileSync(path.join(siteFolder, installed)).equals(readFileSync(path.join(siteFolder, 'downloads', deb))),
        `${installed} is not ${deb}`);
    }
  }
  for (const tarball of tarballs) {
    const folder = tarball.replace(/\.tar\.gz$/, '');
    assert.ok(shown.includes(`tar -xzf ${tarball}\n${folder}/sell-ladder\n`), `no install line for ${tarball}:\n${shown}`);
  }
  assert.deepEqual(missing, [], 'requests for files the site lacks');
});

pageTest('the page is under the page\'s Content-Security-Policy', { navigate: false }, async (page) => {
  const missing = watchMissing(page);
  await page.goto(serverUrl());
  const policy = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', 'content');
  assert.ok(policy !== null && policy.includes("default-src 'none'") && policy.includes("base-uri 'none'"),
    `the site's policy: ${policy}`);
  assert.deepEqual(missing, [], 'requests for files the site lacks');
});

pageTest('after one visit the page runs offline; the downloads stay online only', { workers: true, navigate: false }, async (page) => {
  const missing = watchMissing(page);
  await page.goto(serverUrl());
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  await page.context().setOffline(true);
  try {
    await page.reload();
    await page.fill('#answers', 'abc\n100\n10\n12\n1\n\n');
    await page.click('#type-answers');
    const status = await waitForHooks(page, (hooks) => hooks.status !== null && { status: hooks.status });
    assert.ok(status.status === 0, 'the offline run did not finish');
    const cached = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return (await cache.keys()).map((request) => new URL(request.url).pathname);
    });
    assert.ok(!cached.some((name) => name.startsWith('/downloads/')), `downloads in the cache: ${cached}`);
  } finally {
    await page.context().setOffline(false);
  }
  assert.deepEqual(missing, [], 'requests for files the site lacks');
});

pageTest('the man page renders', { navigate: false }, async (page) => {
  const missing = watchMissing(page);
  await page.goto(serverUrl());
  await page.click('a[href="sell-ladder.1.html"]');
  const headings = await page.$$eval('h1', (h) => h.map((node) => node.textContent.replace(/\s+/g, ' ').trim()));
  for (const heading of ['NAME', 'SYNOPSIS', 'DESCRIPTION', 'EXIT STATUS', 'EXAMPLES']) {
    assert.ok(headings.includes(heading), `no ${heading} section in the man page: ${headings}`);
  }
  assert.ok((await page.textContent('body')).includes('Sell @ $11.00(+$1.00)'), 'no example table');
  assert.deepEqual(missing, [], 'requests for files the site lacks');
});

pageTest('the program in the page prints the example', { navigate: false }, async (page) => {
  const missing = watchMissing(page);
  await page.goto(serverUrl());
  await page.fill('#answers', 'abc\n100\n10\n12\n1\n\n');
  await page.click('#type-answers');
  const status = await waitForHooks(page, (hooks) => hooks.status !== null && { status: hooks.status });
  const shown = await withHooks(page, (hooks) => {
    const buffer = hooks.terminal.buffer.active;
    const lines = [];
    for (let i = 0; i < buffer.length; ++i) {
      lines.push(buffer.getLine(i).translateToString(true).trimEnd());
    }
    return lines.join('\n');
  });
  assert.ok(status.status === 0, 'the run did not finish');
  for (const line of [banner(),
    'Ticker: ABC - Cost Of 100 Shares @ $10: $1,000.00. Stock Price High Of ~: $12.00. Incrementing: $1.00',
    '        Sell @ $13.00(+$3.00)           Take: $300.00']) {
    assert.ok(shown.includes(line), `no line ${JSON.stringify(line)} on the screen:\n${shown}`);
  }
  const rows = await page.$$eval('#ladder > table tbody tr', (trs) => trs.map((tr) => tr.textContent));
  assert.ok(rows.join(' ') === '$11.00+$1.00$100.00 $12.00+$2.00$200.00 $13.00+$3.00$300.00',
    `the ladder's table: ${rows}`);
  assert.deepEqual(missing, [], 'requests for files the site lacks');
});
