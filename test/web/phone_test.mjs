// The page on a phone and for everyone: at a phone's width, in the
// accessibility tree, and with no WCAG 2.1 A or AA violation in light and
// dark (test/web/colour_scheme_test.mjs holds the schemes' colours).
// WebKitGTK has no phone's touch or viewport: there a phone is a window of
// its width, a tap a click, and the accessibility tree is the one WebKit
// computes, read through its driver (test/web/webkit.mjs).
// Usage: SITE_FOLDER=... LINUX_PROGRAM=... SITE_ADDRESS=... node --test test/web/phone_test.mjs
import assert from 'node:assert/strict';
import path from 'node:path';
import {
  banner, checkAccessible, example, ladderCases, linuxScreen, outputFolder, pageTest, prompts, rows,
  runAnswers, screen, setUp, shownTable, summary, tap, typeAnswers, waitForEnd, waitForScreenEnd, withHooks,
} from './support.mjs';

setUp();

// Emoji and a wide character in the ticker, each two cells wide at a
// terminal, which the summary line's wrapping shows.
const wideTicker = 'a😀📈株b';

pageTest('usable at a phone\'s width: the terminal fits and wraps as a real one, wide characters two cells wide',
  { phone: true }, async (page) => {
  for (const [width, height] of [[390, 844], [320, 640]]) {
    await page.setViewportSize({ width, height });
    await page.reload();
    await waitForScreenEnd(page, prompts[0]);
    const sizes = await withHooks(page, (hooks) => {
      const frame = document.getElementById('terminal-frame');
      const rowsElement = document.querySelector('.xterm-rows');
      return {
        page: document.documentElement.scrollWidth,
        frame: frame.scrollWidth - frame.clientWidth,
        font: parseFloat(getComputedStyle(rowsElement).fontSize),
        cols: hooks.terminal.cols,
      };
    });
    assert.ok(sizes.page <= width, `${width} px: the page is ${sizes.page} px wide`);
    assert.ok(sizes.frame <= 0, `${width} px: the terminal scrolls ${sizes.frame} px sideways`);
    assert.ok(sizes.font >= 13, `${width} px: text of ${sizes.font} px`);
    for (const selector of ['#answers', '#type-answers', '#terminal-frame', '.xterm-screen']) {
      const box = await page.locator(selector).boundingBox();
      assert.ok(box.x >= 0 && box.x + box.width <= width, `${width} px: ${selector} sticks out sideways`);
    }
    await tap(page, '#answers');
    await page.fill('#answers', [wideTicker, ...example.slice(1)].join('\n'));
    await tap(page, '#type-answers');
    await waitForScreenEnd(page, banner());
    const expected = linuxScreen(sizes.cols, wideTicker);
    if (expected !== null) {
      assert.equal(await rows(page), expected, `the screen ${sizes.cols} columns wide (${width} px)`);
    }
    await page.screenshot({ path: path.join(outputFolder, `phone-${width}.png`) });
  }
  const reader = await page.evaluate(() => !!document.querySelector('.xterm-accessibility'));
  assert.ok(reader, 'the screen-reader mode is off');
});

pageTest('the ladder\'s table at a phone\'s width: it fits, amounts of 20 digits wrap in their cells', { phone: true }, async (page) => {
  for (const [width, height] of [[390, 844], [320, 640]]) {
    await page.setViewportSize({ width, height });
    for (const c of [ladderCases[2], ladderCases[0]]) {
      await page.reload();
      await runAnswers(page, c.answers);
      const sizes = await page.evaluate(() => {
        const table = document.querySelector('#ladder > table');
        const cell = table.tBodies[0].rows[0].cells[2];
        return {
          page: document.documentElement.scrollWidth,
          right: table.getBoundingClientRect().right,
          font: parseFloat(getComputedStyle(cell).fontSize),
          captionFont: parseFloat(getComputedStyle(table.caption).fontSize),
        };
      });
      assert.ok(sizes.page <= width, `${width} px, ${c.ticker}: the page is ${sizes.page} px wide`);
      assert.ok(sizes.right <= width, `${width} px, ${c.ticker}: the table ends at ${sizes.right} px`);
      assert.ok(sizes.font >= 13 && sizes.captionFont >= 13, `${width} px, ${c.ticker}: text of ${sizes.font} px`);
    }
    // The link above the terminal leads to the table.
    await page.click('a[href="#ladder"]');
    const top = await page.evaluate(() => document.getElementById('ladder').getBoundingClientRect().top);
    assert.ok(top >= -1 && top < height, `${width} px: the link leaves the table at ${top} px`);
    await page.screenshot({ path: path.join(outputFolder, `table-${width}.png`) });
  }
});

pageTest('the ladder\'s table in the accessibility tree', {}, async (page) => {
  await runAnswers(page, example);
  const tree = await page.locator('#ladder > table').ariaSnapshot();
  for (const part of ['columnheader "Sell price"', 'columnheader "Gain per share"', 'columnheader "Take"',
    'row "$12.00 +$2.00 $200.00"', 'cell "$12.00"', 'cell "+$2.00"', 'cell "$200.00"', summary('ABC', '100')]) {
    assert.ok(tree.includes(part), `the accessibility tree of the table lacks ${part}:\n${tree}`);
  }
});

pageTest('the prompts and the table reach the accessibility tree', {}, async (page) => {
  await typeAnswers(page, example);
  await waitForScreenEnd(page, banner());
  // xterm.js brings the tree up to date a moment after the screen.
  await page.waitForFunction(() => document.querySelector('.xterm-accessibility-tree').textContent
    .includes('Download Free @'), null, { timeout: 10000 }).catch(() => {});
  const tree = await page.locator('.xterm-accessibility-tree').ariaSnapshot();
  for (const text of [prompts[0] + 'abc', prompts[4] + '1', 'Sell @ $11.00(+$1.00)', 'Take: $300.00',
    summary('ABC', '100')]) {
    assert.ok(tree.includes(text.trim()), `the accessibility tree lacks ${JSON.stringify(text)}:\n${tree}`);
  }
});

for (const scheme of ['light', 'dark']) {
  pageTest(`no WCAG 2.1 A or AA violation (axe-core), ${scheme}, at a desktop's and a phone's width, before and after a run`,
    { phone: true, colorScheme: scheme }, async (page) => {
      for (const [width, height] of [[1280, 800], [390, 844]]) {
        await page.setViewportSize({ width, height });
        await page.reload();
        await waitForScreenEnd(page, prompts[0]);
        await checkAccessible(page, `${width} px, before a run`);
        await page.fill('#answers', `${example.join('\n')}\n\n`);
        await page.click('#type-answers');
        assert.equal((await waitForEnd(page)).status, 0, 'status');
        assert.ok((await shownTable(page)).visible, 'no table of the ladder after the run');
        await checkAccessible(page, `${width} px, after a run, the ladder's table shown`);
      }
    });
}

pageTest('the output\'s and the ladder\'s buttons stand each on one line at a phone\'s width', { phone: true },
  async (page) => {
    for (const [width, height] of [[390, 844], [320, 640]]) {
      await page.setViewportSize({ width, height });
      await page.reload();
      await runAnswers(page, example);
      const groups = await page.evaluate(() => Array.from(document.querySelectorAll('.actions'), (group) =>
        Array.from(group.querySelectorAll('button'), (button) => button.getBoundingClientRect())
          .filter((box) => box.width > 0).map((box) => ({ top: box.top, right: box.right }))));
      assert.equal(groups.length, 2, 'groups of buttons');
      for (const buttons of groups) {
        assert.ok(buttons.length >= 2, `${width} px: ${buttons.length} button shown`);
        assert.ok(buttons.every((box) => box.top === buttons[0].top), `${width} px: buttons on more than one line`);
        assert.ok(buttons.every((box) => box.right <= width), `${width} px: a button sticks out`);
      }
    }
  });
