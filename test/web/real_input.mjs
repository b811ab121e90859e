// A person's desktop for the browser tests: an X display of its own (Xvfb)
// with a keyboard made by xmodmap and desktop settings that switch between
// a light and a dark theme (xsettingsd), the browser shown on it, and keys
// typed and the clipboard filled there by xdotool and xclip, so that the
// page gets the events a person's typing gives, not those a driver makes
// up.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

// Starts Xvfb on a free display whose keyboard has a key for each
// character of `layout` beyond ASCII, as a person's layout has the
// characters they type (xdotool would otherwise map a key to such a
// character just for the moment it types it, and a browser that read the
// keys before may take it for the key it was); resolves to {display,
// close(), scheme(name)}: scheme('dark') or scheme('light') switches the
// desktop's theme, which GTK's programs follow (Firefox's pages take its
// colour scheme from it), as a person's settings do.
export async function startDisplay(layout = '') {
  const started = await startXvfb();
  const env = { ...process.env, DISPLAY: started.display };
  const settings = await startSettings(env);
  const beyondAscii = [...new Set(Array.from(layout).filter((point) => point.codePointAt(0) > 0x7E))];
  // The keys of media and launch buttons, at the top of the keycodes.
  const firstKey = 255 - beyondAscii.length + 1;
  assert.ok(firstKey > 200, `too many characters for the spare keys: ${beyondAscii.join('')}`);
  for (const [i, point] of beyondAscii.entries()) {
    const keysym = `U${point.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}`;
    execFileSync('xmodmap', ['-e', `keycode ${firstKey + i} = ${keysym} ${keysym}`], { env });
  }
  return {
    display: started.display,
    scheme: settings.scheme,
    close: () => settings.close().finally(started.close),
  };
}

// The desktop's settings on the display of `env`, as every desktop has a
// settings manager: xsettingsd, the GTK theme Adwaita (light) until
// scheme('dark') makes it Adwaita-dark (gnome-themes-extra-data); resolves
// to {scheme(name), close()}. On a display with none, Chromium now and then
// lost a key typed just before the next.
async function startSettings(env) {
  const folder = mkdtempSync(path.join(tmpdir(), 'sell-ladder-desktop-'));
  const file = path.join(folder, 'xsettingsd.conf');
  const write = (name) => writeFileSync(file, `Net/ThemeName "${name === 'dark' ? 'Adwaita-dark' : 'Adwaita'}"\n`);
  write('light');
  const daemon = spawn('xsettingsd', ['-c', file], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  // It says so once it owns the display's settings.
  await new Promise((resolve, reject) => {
    let said = '';
    daemon.once('exit', (status) => reject(new Error(`xsettingsd ended with status ${status}: ${said}`)));
    daemon.stderr.on('data', (bytes) => {
      said += bytes;
      if (said.includes('Took ownership')) {
        daemon.removeAllListeners('exit');
        resolve();
      }
    });
  });
  return {
    scheme: (name) => {
      write(name);
      daemon.kill('SIGHUP');
    },
    close: () => new Promise((done) => {
      daemon.once('exit', done);
      daemon.kill();
    }).finally(() => rmSync(folder, { recursive: true, force: true })),
  };
}

// Starts Xvfb on a free display; resolves to {display, close()}.
function startXvfb() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let said = '';
  server.stderr.on('data', (bytes) => { said += bytes; });
  return new Promise((resolve, reject) => {
    server.once('exit', (status) => reject(new Error(`Xvfb ended with status ${status}: ${said}`)));
    server.stdio[3].once('data', (number) => resolve({
      display: `:${String(number).trim()}`,
      close: () => new Promise((done) => {
        server.removeAllListeners('exit');
        server.once('exit', done);
        server.kill();
      }),
    }));
  });
}

// The keyboard and clipboard of `display`, for the page that has the
// browser's focus there; xdotool reads its text as UTF-8 whatever the
// caller's locale.
export function realInput(display) {
  const env = { ...process.env, DISPLAY: display, LC_ALL: 'C.UTF-8' };
  const xdotool = (...args) => execFileSync('xdotool', args, { env });
  return {
    // Types `text`, a key for each code point, `delay` ms apart.
    type: (text, delay = 15) => xdotool('type', '--delay', String(delay), '--', text),
    // Presses each of `keys` (X key names: BackSpace, Return, ctrl+v).
    press: (...keys) => xdotool('key', '--delay', '15', ...keys),
    // The text on the clipboard, as the next paste would give it.
    clipboard: () => execFileSync('xclip', ['-selection', 'clipboard', '-out'], { env }).toString(),
    // Sizes each window of class `name` shown on the display `width` by
    // `height`.
    resize: (name, width, height) =>
      xdotool('search', '--onlyvisible', '--class', name, 'windowsize', '%@', String(width), String(height)),
    // Puts `text` on the clipboard: xclip goes on in the background to
    // hand it to whoever pastes, until the next copy or the display's end.
    copy: (text) => execFileSync('xclip', ['-selection', 'clipboard', '-in'],
      { env, input: text, stdio: ['pipe', 'ignore', 'ignore'] }),
  };
}
