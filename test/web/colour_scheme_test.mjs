// The page's colour schemes, light and dark: the page's and the terminal's
// colours, each in the scheme the page opens in and as the scheme changes
// while it is open.
// Usage: SITE_FOLDER=... LINUX_PROGRAM=... SITE_ADDRESS=... node --test test/web/colour_scheme_test.mjs
import assert from 'node:assert/strict';
import { engine } from './browser.mjs';
import {
  banner, example, pageTest, prompts, setUp, switchScheme, typeAnswers, waitForHooks, waitForScreenEnd, withHooks,
} from './support.mjs';

// Firefox switches its colour scheme with its desktop's (switchScheme):
// there the file's browser is shown on a display of its own.
setUp(undefined, { layout: engine === 'firefox' ? '' : null });

// Relative luminance of a CSS colour, 0 (black) to 1 (white).
const luminance = (colour) => {
  const hex = colour.startsWith('#') ? colour.slice(1) : null;
  const parts = hex ? [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16))
                    : colour.match(/\d+/g).slice(0, 3).map(Number);
  const [r, g, b] = parts.map((v) => v / 255).map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};

for (const scheme of ['light', 'dark']) {
  pageTest(`the ${scheme} colour scheme, for the page and the terminal`, { colorScheme: scheme }, async (page) => {
    await waitForHooks(page, (hooks, dark) => (hooks.terminal.options.theme.background === '#000000') === dark,
      scheme === 'dark');
    const colours = await withHooks(page, (hooks) => ({
      page: getComputedStyle(document.body).backgroundColor,
      text: getComputedStyle(document.body).color,
      terminal: hooks.terminal.options.theme.background,
      terminalText: hooks.terminal.options.theme.foreground,
    }));
    const dark = scheme === 'dark';
    assert.ok((luminance(colours.page) < 0.2) === dark, `${scheme}: the page's background is ${colours.page}`);
    assert.ok((luminance(colours.terminal) < 0.2) === dark, `${scheme}: the terminal's background is ${colours.terminal}`);
    for (const [fore, back] of [[colours.text, colours.page], [colours.terminalText, colours.terminal]]) {
      const [high, low] = [luminance(fore), luminance(back)].sort((a, b) => b - a);
      const contrast = (high + 0.05) / (low + 0.05);
      assert.ok(contrast >= 7, `${scheme}: ${fore} on ${back} has a contrast of ${contrast.toFixed(1)}`);
    }
    await typeAnswers(page, example);
    await waitForScreenEnd(page, banner());
  });
}

pageTest('the terminal\'s colours follow a change of the colour scheme', {}, async (page) => {
  await waitForScreenEnd(page, prompts[0]);
  for (const scheme of ['dark', 'light']) {
    await switchScheme(page, scheme);
    await waitForHooks(page, (hooks, dark) => (hooks.terminal.options.theme.background === '#000000') === dark,
      scheme === 'dark');
  }
});
