// Says in words when a script of the page did not load (a missing file, a
// lost connection, a server's error page in its place) and offers to load
// the page again: the page's own code cannot say so when it is what is
// missing. The first script of the page, so that it hears every failure.
'use strict';

(function () {
  const failed = [];
  let shown = false;

  function show() {
    const status = document.getElementById('status');
    const restart = document.getElementById('restart');
    status.textContent = 'The page could not be loaded. Check the connection, then press Start again to try again.';
    document.getElementById('diagnostic').textContent = `${failed.join(' and ')} did not load`;
    restart.hidden = false;
    if (!shown) {
      shown = true;
      restart.addEventListener('click', () => window.location.reload());
    }
  }

  function fail(name) {
    if (!failed.includes(name)) {
      failed.push(name);
    }
    if (document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', show, { once: true });
    } else {
      show();
    }
  }

  // A script that could not be fetched (for a module, it or a module it
  // imports). Load errors do not bubble: they are heard on the way down.
  document.addEventListener('error', (event) => {
    const script = event.target;
    if (script instanceof HTMLScriptElement && script.src) {
      const name = new URL(script.src).pathname.split('/').pop();
      fail(script.type === 'module' ? `${name} (or a module it imports)` : name);
    }
  }, true);

  // A script that came but did not run as one (an error page in its place).
  window.addEventListener('load', () => {
    for (const [name, type] of [['xterm.js', typeof Terminal], ['addon-fit.js', typeof FitAddon],
      ['addon-unicode11.js', typeof Unicode11Addon], ['sell-ladder.js', typeof createSellLadder]]) {
      if (type === 'undefined') {
        fail(name);
      }
    }
  });
})();
