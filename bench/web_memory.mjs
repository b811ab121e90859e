// The page's memory for long ladders, in headless Chromium on this
// machine: the resident size of the tab's renderer (the process that runs
// the page) before the run, its peak while the ladder is drawn, what it
// holds once it is drawn, and its peak while Save hands the output over,
// against the output's size (the Linux program's output for the same
// answers), and what came of Save: the file's size, or what the page said.
// Headless Chromium holds a page's Blobs in at most 2% of the machine's
// memory: past that Save is refused, and the page says so. The counters are Linux's, of the process: VmRSS, and
// VmHWM, whose peak /proc/PID/clear_refs sets back before Save.
// Usage: node web_memory.mjs SITE_FOLDER LINUX_PROGRAM
import { execFileSync } from 'node:child_process';
import { readFileSync, statSync, writeFileSync } from 'node:fs';
import { launch } from '../test/web/browser.mjs';
import { serve } from '../test/web/serve.mjs';

const [siteFolder, linuxProgram] = process.argv.slice(2);
// Ladders by their rows: cost 0, step 1, a high one below the rows.
const ladders = [10000000, 8000000];

// A process's counter from /proc/PID/status (in KiB there), in MB.
const counter = (pid, name) => {
  const line = readFileSync(`/proc/${pid}/status`, 'utf8').split('\n').find((l) => l.startsWith(`${name}:`));
  return Number(line.split(/\s+/)[1]) * 1024 / 1e6;
};
const mb = (value) => `${value.toFixed(0)} MB`;
// The bytes of the Linux program's output for `answers`, counted as it comes.
const outputBytes = (answers) => Number(execFileSync('/bin/sh', ['-c', `"$0" | wc -c`, linuxProgram],
  { input: `${answers}\n`, encoding: 'utf8' }).trim());

console.log(`this machine's memory: ${mb(Number(readFileSync('/proc/meminfo', 'utf8').match(/MemTotal:\s+(\d+)/)[1]) * 1024 / 1e6)}`);
const server = await serve(siteFolder);
const browser = await launch();
try {
  for (const rows of ladders) {
    await measure(rows);
  }
} finally {
  await browser.close();
  await server.close();
}

async function measure(rows) {
  const answers = `x\n3.7\n0\n${rows - 1}\n1\n`;
  const output = outputBytes(answers) / 1e6;
  const context = await browser.newContext({ serviceWorkers: 'block', acceptDownloads: true });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => performance.getEntriesByName('first prompt drawn').length > 0);
  // The page's renderer: of the browser's renderers, the one whose
  // resident size grows with the ladder.
  const session = await browser.newBrowserCDPSession();
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  const renderers = processInfo.filter((p) => p.type === 'renderer').map((p) => p.id);
  const before = new Map(renderers.map((pid) => [pid, counter(pid, 'VmRSS')]));

  await page.fill('#answers', answers);
  await page.click('#type-answers');
  await page.waitForFunction(() => performance.getEntriesByName('table shown').length > 0, null,
    { timeout: 900000, polling: 200 });
  const grown = (pid) => counter(pid, 'VmRSS') - before.get(pid);
  const pid = renderers.reduce((a, b) => (grown(a) >= grown(b) ? a : b));
  const drawnPeak = counter(pid, 'VmHWM');
  const held = counter(pid, 'VmRSS');

  // Save ends in a download, or in the page's word that the browser could
  // not hold the file.
  writeFileSync(`/proc/${pid}/clear_refs`, '5');
  const downloaded = page.waitForEvent('download', { timeout: 900000 });
  await page.click('#save');
  const outcome = await Promise.race([
    downloaded.then(async (download) => `saved ${statSync(await download.path()).size} bytes`),
    page.waitForFunction(() => document.getElementById('kept').textContent !== '', null,
      { timeout: 900000, polling: 100 }).then(async () => `refused: "${await page.textContent('#kept')}"`),
  ]);
  const savePeak = counter(pid, 'VmHWM');
  console.log(`${rows.toLocaleString('en-US')} rows, ${mb(output)} of output: the renderer held ` +
    `${mb(before.get(pid))} before the run, peaked at ${mb(drawnPeak)} while it was drawn, held ` +
    `${mb(held)} once drawn; during Save it peaked at ${mb(savePeak)}, ${mb(savePeak - held)} above ` +
    `what it held (target: at most the output's size plus 100 MB, ${mb(output + 100)}); Save ${outcome}`);
  await session.detach();
  await context.close();
}
