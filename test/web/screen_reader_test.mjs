// What a screen reader hears of the page through a whole run: the
// accessibility tree that Chromium computes (its DevTools protocol,
// Accessibility.getFullAXTree), read every few milliseconds beside the
// terminal's screen. Each question must reach a live region once, soon
// after it is drawn, and name the terminal's input; a refused answer's
// diagnostic must be heard at once; the end of the ladder with its row
// count and Enter at the closing pause are said, and no live region ever
// holds the ladder's rows. Only Chromium's driver reads its tree so; in
// the other engines these tests say so and skip.
// Usage: SITE_FOLDER=... LINUX_PROGRAM=... SITE_ADDRESS=... node --test test/web/screen_reader_test.mjs
import assert from 'node:assert/strict';
import { engine } from './browser.mjs';
import {
  banner, example, linuxLadder, pageTest, prompts, setUp, waitForEnd, waitForScreenEnd, withHooks,
} from './support.mjs';

setUp();

const skip = engine !== 'chromium' && 'only Chromium\'s driver reads the accessibility tree as it changes';
// How soon after the screen shows it a question or a diagnostic must be
// in a live region, in ms.
const promptly = 300;

// What the tree says at one moment: each live region's text, by its node,
// and the focused text box's name.
async function heard(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const property = (node, name) => node.properties?.find((p) => p.name === name)?.value?.value;
  const text = (node) => (node.role?.value === 'StaticText' ? node.name?.value ?? ''
    : (node.childIds ?? []).map((id) => (byId.has(id) ? text(byId.get(id)) : '')).join(''));
  const live = (node) => ['polite', 'assertive'].includes(property(node, 'live'));
  const regions = nodes.filter((node) => live(node) && !(byId.has(node.parentId) && live(byId.get(node.parentId))))
    .map((node) => ({ politeness: property(node, 'live'), text: text(node) }));
  const input = nodes.find((node) => node.role?.value === 'textbox' && property(node, 'focused'));
  return { regions, name: input?.name?.value ?? null };
}

// Reads the tree and the screen's last line every few ms until stop() is
// called; resolves to the moments read: {at (ms), regions, name, last, status}.
function watch(page) {
  let stopped = false;
  const moments = (async () => {
    const cdp = await page.context().newCDPSession(page);
    const seen = [];
    const started = Date.now();
    while (!stopped) {
      const { regions, name } = await heard(cdp);
      const { last, status } = await withHooks(page, (hooks) => {
        const buffer = hooks.terminal.buffer.active;
        const line = buffer.getLine(buffer.baseY + buffer.cursorY);
        return { last: line ? line.translateToString(true).trim() : '', status: hooks.status };
      });
      seen.push({ at: Date.now() - started, regions, name, last, status });
    }
    await cdp.detach();
    return seen;
  })();
  return { stop: () => { stopped = true; return moments; } };
}

// The moment of `moments` when `found(moment)` first holds, or null.
const first = (moments, found) => moments.find(found) ?? null;
const inRegion = (moment, wanted) => moment.regions.some((region) => wanted(region.text));

pageTest('a screen reader hears each question once as it is asked, and the end of the ladder', { skip },
  async (page) => {
    await waitForScreenEnd(page, prompts[0]);
    const watching = watch(page);
    for (const [i, answer] of example.entries()) {
      await waitForScreenEnd(page, prompts[i]);
      await page.waitForTimeout(promptly + 100);
      await page.keyboard.type(answer);
      await page.keyboard.press('Enter');
    }
    await waitForScreenEnd(page, banner());
    await page.waitForTimeout(promptly + 100);
    const atPause = (await withHooks(page, () => document.getElementById('status').textContent));
    await page.keyboard.press('Enter');
    assert.equal((await waitForEnd(page)).status, 0, 'status');
    const moments = await watching.stop();

    for (const prompt of prompts.map((p) => p.trim())) {
      const drawn = first(moments, (m) => m.last === prompt);
      assert.ok(drawn, `never saw ${prompt} on the screen`);
      const said = first(moments, (m) => inRegion(m, (text) => text === prompt));
      assert.ok(said, `${prompt} never reached a live region`);
      assert.ok(said.at - drawn.at <= promptly, `${prompt} heard ${said.at - drawn.at} ms after it was drawn`);
      const times = moments.filter((m, i) => i > 0 && inRegion(m, (text) => text.includes(prompt)) &&
        !inRegion(moments[i - 1], (text) => text.includes(prompt))).length;
      assert.equal(times + (inRegion(moments[0], (text) => text.includes(prompt)) ? 1 : 0), 1,
        `${prompt} heard more than once`);
      const named = moments.filter((m) => m.at >= said.at && m.last === prompt);
      assert.ok(named.length > 0 && named.every((m) => m.name === prompt),
        `the input is named ${JSON.stringify(named.map((m) => m.name))} while ${prompt} is asked`);
    }
    const rows = linuxLadder(example).rows.length;
    assert.ok(first(moments, (m) => inRegion(m, (text) => text.includes(`finished: ${rows} rows`))),
      `the end of the ladder and its ${rows} rows were never said`);
    assert.ok(!first(moments, (m) => inRegion(m, (text) => text.includes('Sell @'))), 'a live region read the ladder');
    assert.match(atPause, /press Enter/, 'at the closing pause, the status');
  });

pageTest('a screen reader hears a refused answer\'s diagnostic at once', { skip }, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  const watching = watch(page);
  await page.keyboard.type('abc');
  await page.keyboard.press('Enter');
  await waitForScreenEnd(page, prompts[1]);
  await page.keyboard.type('lots');
  await page.keyboard.press('Enter');
  const end = await waitForEnd(page);
  assert.equal(end.status, 1, 'status');
  await page.waitForTimeout(promptly + 100);
  const moments = await watching.stop();
  const ended = first(moments, (m) => m.status !== null);
  const said = first(moments, (m) => m.regions.some((r) => r.politeness === 'assertive' && r.text === end.diagnostic));
  assert.ok(ended && said, `the diagnostic ${JSON.stringify(end.diagnostic)} was never heard`);
  assert.ok(said.at - ended.at <= promptly, `the diagnostic heard ${said.at - ended.at} ms after the run ended`);
});
