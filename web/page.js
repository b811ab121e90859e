// The page's wiring: the terminal (xterm.js, fitted to its frame, in line
// mode), the runs of the program (each with its own host), the ladder as a
// table and as CSV, the answers box, Copy and Save, Start again, the colour
// scheme and the service worker.
import { LineModeAddon } from './line-mode.js';
import { TerminalHost } from './host.js';
import { LadderReader, ladderCsv } from './ladder.js';
import { compile } from './program.js';

const element = (id) => document.getElementById(id);

// What the page's tests and benchmark look at, through this one interface
// (test/web/browser.mjs imports this module in the page to reach it):
//   terminal       the xterm.js Terminal (null if a script did not load)
//   status         the last run's exit status; null while it runs
//   loadError      why the program could not be loaded, or null
//   firstOutputAt  performance.now() when the first output was drawn
//   output()       the current run's standard output so far, as bytes
//   type(keys)     types keys at the terminal as the keyboard would
//   ladderTimes    performance.now() when the ladder's last row was drawn
//                  in the terminal (lastRow) and when its table was shown
//                  (table), or null before the table is shown
export const hooks = {
  ladderTimes: null,
  terminal: null,
  status: null,
  loadError: null,
  firstOutputAt: null,
  output: () => new Uint8Array(0),
  type: () => {},
};

// Without the scripts that are not modules (the terminal and the
// program's glue) there is nothing to wire: load-check.js says which did
// not load.
if (typeof Terminal !== 'undefined' && typeof FitAddon !== 'undefined' && typeof createSellLadder !== 'undefined') {
  wire();
}

function wire() {
  const statusLine = element('status');
  const diagnosticLine = element('diagnostic');
  const restartButton = element('restart');
  const term = new Terminal({
    scrollback: 10000,
    convertEol: true,
    screenReaderMode: true,
    cursorBlink: false,
    fontSize: 14,
  });
  // The columns follow the frame's width (and the rows its height), on a
  // phone too, and again whenever it changes (a resize, a rotation): a line
  // longer than the width wraps, as at a real terminal of that width.
  const fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  term.open(element('terminal'));
  const lineMode = new LineModeAddon();
  term.loadAddon(lineMode);
  fit.fit();
  new ResizeObserver(() => fit.fit()).observe(element('terminal'));
  hooks.terminal = term;
  hooks.type = (keys) => lineMode.type(keys);

  // The terminal's colours follow the page's colour scheme, as it changes.
  const darkScheme = window.matchMedia('(prefers-color-scheme: dark)');
  function followScheme() {
    const dark = darkScheme.matches;
    term.options.theme = dark
      ? { background: '#000000', foreground: '#e8e8e8', cursor: '#e8e8e8', selectionBackground: '#4d4d4d' }
      : { background: '#fdfdfd', foreground: '#1b1b1b', cursor: '#1b1b1b', selectionBackground: '#b3d4fc' };
    element('terminal-frame').classList.toggle('light', !dark);
  }
  followScheme();
  darkScheme.addEventListener('change', followScheme);

  let run = null;  // {host, ended}: the run in progress, or the one that last ended
  let registerWorker = () => {};  // registers the service worker (at the page's first output)
  hooks.output = () => (run ? run.host.output() : new Uint8Array(0));

  // Ends run `r` (no more input) unless it has ended already; says whether
  // it did.
  function end(r) {
    if (r.ended) {
      return false;
    }
    r.ended = true;
    r.host.end();
    lineMode.stop();
    return true;
  }

  // Ends run `r` with `status`, which shows once the terminal has drawn
  // everything before it.
  function finish(r, status) {
    if (!end(r)) {
      return;
    }
    term.write('', () => {
      if (status === 0) {
        statusLine.textContent = 'finished';
        diagnosticLine.textContent = '';
      } else {
        diagnosticLine.textContent = r.host.diagnostic.trim();
        statusLine.textContent = status === 130 ? 'stopped (Ctrl-C): ended with status 130'
                                                : 'ended with status ' + status;
      }
      restartButton.hidden = false;
      hooks.status = status;
    });
  }

  // The program could not be loaded: say so, and offer to try again.
  function loadFailed(r, error) {
    if (!end(r)) {
      return;
    }
    statusLine.textContent = 'The program could not be loaded. Check the connection, then press Start again to try again.';
    diagnosticLine.textContent = error.message;
    restartButton.hidden = false;
    hooks.loadError = error.message;
  }

  lineMode.onInterrupt(() => {
    if (run) {
      finish(run, 130);
    }
  });

  function start() {
    const ladder = new LadderReader({ keep: tableRows });
    let lastRowAt = null;
    const host = new TerminalHost(term, lineMode, {
      onShown(stream, bytes) {
        if (hooks.firstOutputAt === null) {
          hooks.firstOutputAt = performance.now();  // the first prompt is on the screen
          registerWorker();
        }
        if (stream === 1 && !ladder.complete) {
          const rowsBefore = ladder.count;
          ladder.push(bytes);
          if (ladder.count > rowsBefore) {
            lastRowAt = performance.now();
          }
          if (ladder.complete && run === r) {
            showLadder(ladder, lastRowAt);
          }
        }
      },
    });
    const r = { host, ended: false, ladder };
    clearLadder();
    run = r;
    lineMode.start();
    hooks.status = null;
    hooks.loadError = null;
    statusLine.textContent = 'loading…';
    diagnosticLine.textContent = '';
    restartButton.hidden = true;
    createSellLadder({
      noInitialRun: true,
      sellLadderHost: host,
      instantiateWasm(imports, done) {
        compile()
          .then((module) => WebAssembly.instantiate(module, imports))
          .then((instance) => {
            if (!r.ended) {
              statusLine.textContent = 'running';
              done(instance);
            }
          }, (error) => loadFailed(r, error));
        return {};
      },
      // The program's own exit (out of memory) ends the run with its status.
      quit(status, toThrow) {
        finish(r, status);
        throw toThrow;
      },
    })
      .then((program) => program.ccall('main', 'number', [], [], { async: true }))
      .then((status) => finish(r, status))
      .catch((error) => {
        if (!r.ended) {
          host.diagnostic += String(error) + '\n';
          finish(r, 1);
        }
      });
  }

  // The ladder as a table, once the program has printed all of it: the
  // summary line as its caption and the first rows (a table of a million
  // rows would freeze the tab); the CSV has every row.
  const tableRows = 1000;
  function showLadder(ladder, lastRowAt) {
    element('ladder-caption').textContent = ladder.summary;
    const body = document.createDocumentFragment();
    for (const cells of ladder.rows) {
      const row = document.createElement('tr');
      for (const cell of cells) {
        row.append(Object.assign(document.createElement('td'), { textContent: cell }));
      }
      body.append(row);
    }
    element('ladder-rows').replaceChildren(body);
    const more = element('ladder-more');
    const left = ladder.count - ladder.rows.length;
    more.hidden = left === 0 && ladder.count > 0;
    more.textContent = ladder.count === 0 ? 'The ladder has no rows.'
      : `The table shows the first ${ladder.rows.length.toLocaleString('en-US')} of ` +
        `${ladder.count.toLocaleString('en-US')} rows. Download CSV has all of them.`;
    element('ladder').hidden = false;
    element('to-ladder').hidden = false;
    // Shown once the browser has drawn it: after the next frame's paint.
    requestAnimationFrame(() => setTimeout(() => {
      hooks.ladderTimes = { lastRow: lastRowAt, table: performance.now() };
    }, 0));
  }

  function clearLadder() {
    element('ladder').hidden = true;
    element('csv-status').textContent = '';
    element('to-ladder').hidden = true;
    element('ladder-caption').textContent = '';
    element('ladder-rows').replaceChildren();
    hooks.ladderTimes = null;
  }

  // sell-ladder-TICKER.EXTENSION, with the ticker as the summary line in
  // `text` shows it (before it is printed, sell-ladder.EXTENSION); a
  // character that a file name may not hold on some system becomes _.
  function outputFileName(text, extension) {
    const summary = /(?:^|\n)Ticker: (.*?) - Cost Of /.exec(text);
    if (!summary || summary[1] === '') {
      return `sell-ladder.${extension}`;
    }
    const ticker = summary[1].replace(/[\u0000-\u001f\u007f"*/:<>?\\|]/gu, '_');
    return `sell-ladder-${Array.from(ticker).slice(0, 100).join('')}.${extension}`;
  }

  // Downloads `bytes` (a Blob's parts) as `name`.
  function download(parts, type, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob(parts, { type }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  async function saveCsv() {
    if (!run || !run.ladder.complete) {
      return;
    }
    const r = run;
    const said = element('csv-status');
    said.textContent = 'Making the CSV…';
    const parts = await ladderCsv(r.host.outputPieces());
    said.textContent = '';
    if (parts !== null && run === r) {
      download(parts, 'text/csv;charset=utf-8', outputFileName(r.ladder.summary, 'csv'));
    }
  }

  function saveOutput() {
    if (!run) {
      return;
    }
    const bytes = run.host.output();
    download([bytes], 'text/plain;charset=utf-8', outputFileName(new TextDecoder().decode(bytes), 'txt'));
  }

  function copyOutput() {
    if (!run) {
      return;
    }
    navigator.clipboard.writeText(new TextDecoder().decode(run.host.output())).then(
      () => { element('kept').textContent = 'The output so far is on the clipboard.'; },
      (error) => { element('kept').textContent = `Could not copy: ${error.message}`; });
  }

  element('type-answers').addEventListener('click', () => {
    const text = element('answers').value.replace(/\r\n?/g, '\n').replace(/\n$/, '');
    if (text !== '') {
      lineMode.typeLines(text.split('\n'), true);
    }
    term.focus();
  });
  element('copy').addEventListener('click', copyOutput);
  element('save').addEventListener('click', saveOutput);
  element('csv').addEventListener('click', saveCsv);

  // After one visit the page works offline: its service worker keeps its
  // files. When a new release's worker takes over, the page loads again at
  // once if nothing has been typed yet, or else at Start again.
  let newRelease = false;
  if ('serviceWorker' in navigator) {
    const updating = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!updating) {
        return;
      }
      if (!lineMode.touched) {
        window.location.reload();
      } else {
        newRelease = true;
      }
    });
    // Once the first prompt is up: the worker's fetches of every file then
    // do not compete with the page's own on a first visit.
    registerWorker = () => {
      setTimeout(() => navigator.serviceWorker.register('sw.js').catch(() => {}), 0);
    };
  }
  restartButton.addEventListener('click', () => {
    if (newRelease) {
      window.location.reload();
      return;
    }
    element('kept').textContent = '';
    term.reset();
    start();
    term.focus();
  });

  start();
  term.focus();
}
