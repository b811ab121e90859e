// The page's list of modules, kept once in cmake/web.cmake: the built
// index.html preloads every module the page imports and no other, and
// web/README.md's list of modules names each of them.
// Usage: SITE_FOLDER=... node --test test/web/page_files_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repository = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.SITE_FOLDER;
const index = readFileSync(path.join(site, 'index.html'), 'utf8');
const sorted = (names) => [...new Set(names)].sort();

// The modules the page loads: the module scripts of index.html and all
// they import, by their names in the site.
function importedModules() {
  const seen = new Set();
  const visit = (name) => {
    if (seen.has(name)) {
      return;
    }
    seen.add(name);
    const text = readFileSync(path.join(site, name), 'utf8');
    for (const [, imported] of text.matchAll(/^import [^;]*? from '\.\/([\w-]+\.js)';/gms)) {
      visit(imported);
    }
  };
  for (const [, name] of index.matchAll(/<script type="module"[^>]* src="([\w-]+\.js)">/g)) {
    visit(name);
  }
  return sorted(seen);
}

// The modules that the site makes from templates, which web/README.md
// describes beside what they are made from.
const generated = ['host-protocol.js', 'printed-text.js'];

test('index.html preloads every module the page imports, and no other', () => {
  const preloaded = Array.from(index.matchAll(/<link rel="modulepreload" href="([\w-]+\.js)">/g), (m) => m[1]);
  // program.js loads at once on its own (async): it needs no preload.
  assert.deepEqual(sorted([...preloaded, 'program.js']), importedModules());
});

test('web/README.md\'s list of modules names every module of the page but the generated ones', () => {
  const readme = readFileSync(path.join(repository, 'web', 'README.md'), 'utf8');
  const list = readme.slice(readme.indexOf('The modules:\n'), readme.indexOf('\n\n', readme.indexOf('The modules:\n') + 14));
  const named = Array.from(list.matchAll(/`([\w-]+\.js)`/g), (m) => m[1]);
  assert.deepEqual(sorted(named), importedModules().filter((name) => !generated.includes(name)));
});
