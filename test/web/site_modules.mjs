// The page's own modules as the built site (SITE_FOLDER) serves them, for
// the tests that run them under node: copied, once a process, into a folder
// of their own beside a package.json that says they are ES modules, which
// node before 20.10 does not tell from a .js name (the site's own folder
// holds the program's CommonJS glue too).
import { copyFileSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

let folder = null;

// Imports the site's module `name` (such as ladder.js).
export function importSiteModule(name) {
  if (folder === null) {
    folder = mkdtempSync(path.join(tmpdir(), 'sell-ladder-modules-'));
    process.on('exit', () => rmSync(folder, { recursive: true, force: true }));
    const site = path.resolve(process.env.SITE_FOLDER);
    for (const file of readdirSync(site).filter((f) => f.endsWith('.js') && f !== 'sell-ladder.js')) {
      copyFileSync(path.join(site, file), path.join(folder, file));
    }
    writeFileSync(path.join(folder, 'package.json'), '{ "type": "module" }\n');
  }
  return import(pathToFileURL(path.join(folder, name)).href);
}
