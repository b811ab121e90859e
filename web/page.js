// The page's wiring: the terminal (xterm.js, fitted to its frame, in the
// page's colour scheme), one run of the program at a time (run.js), the
// ladder's table (ladder-table.js), what a run gives to keep (output-actions.js),
// the answers box, Start again and the service worker.
//
// The page marks its moments with User Timing: 'first prompt drawn', and
// for each ladder 'last row drawn' (run.js) and 'table shown'
// (ladder-table.js).
import { ColourSchemeAddon } from './colour-scheme.js';
import { OutputActions } from './output-actions.js';
import { LadderTable, tableRows } from './ladder-table.js';
import { Run } from './run.js';

const element = (id) => document.getElementById(id);

// What the page's tests look at, and all they look at (test/web/support.mjs
// reaches it by importing this module in the page). The page sets these and
// never reads them:
//   terminal   the xterm.js Terminal, or null if a script did not load
//   status     the last run's exit status, or null while it runs, before
//              it is loaded and when it could not be loaded
//   output()   the current run's standard output so far, as bytes (null
//              once it passed what the page keeps)
export const hooks = {
  terminal: null,
  status: null,
  output: () => new Uint8Array(0),
};

// Without the scripts that are not modules (the terminal and the
// program's glue) there is nothing to wire: load-check.js says which did
// not load.
if (typeof Terminal !== 'undefined' && typeof FitAddon !== 'undefined' && typeof Unicode11Addon !== 'undefined' &&
    typeof createSellLadder !== 'undefined') {
  wire();
}

function wire() {
  const statusLine = element('status');
  const diagnosticLine = element('diagnostic');
  const said = element('said');
  const restartButton = element('restart');
  const term = new Terminal({
    scrollback: 10000,
    convertEol: true,
    screenReaderMode: true,
    cursorBlink: false,
    fontSize: 14,
    allowProposedApi: true,  // for the widths of Unicode 11 (term.unicode)
  });
  // The columns follow the frame's width (and the rows its height), on a
  // phone too, and again whenever it changes (a resize, a rotation): a line
  // longer than the width wraps, as at a real terminal of that width.
  const fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  term.loadAddon(new ColourSchemeAddon(element('terminal-frame')));
  // Emoji and other wide characters take two cells, as at a terminal, not
  // the one of xterm.js's Unicode 6 widths.
  term.loadAddon(new Unicode11Addon.Unicode11Addon());
  term.unicode.activeVersion = '11';
  term.open(element('terminal'));
  fit.fit();
  // A screen reader hears the dialogue from the page (said, below), each
  // question once as it is asked, not the terminal's output as xterm.js's
  // live region reads it: at most once a second, and a long ladder as "too
  // much output".
  term.element.querySelector('.live-region')?.setAttribute('aria-live', 'off');
  new ResizeObserver(() => fit.fit()).observe(element('terminal'));
  // Tab and Shift-Tab go to the browser, which moves the focus, as anywhere
  // on a page (a pasted Tab is typed). So do Ctrl-V and Cmd-V, which the
  // browser turns into a paste, as in any text box: the terminal would
  // send them as ^V, which no answer holds.
  const movesFocus = (event) =>
    event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey;
  const pastes = (event) =>
    (event.key === 'v' || event.key === 'V') && !event.shiftKey && !event.altKey &&
    event.ctrlKey !== event.metaKey;
  term.attachCustomKeyEventHandler((event) => !movesFocus(event) && !pastes(event));
  hooks.terminal = term;

  let run = null;  // the run in progress, or the one that last ended
  hooks.output = () => (run ? run.output() : new Uint8Array(0));
  const table = new LadderTable({
    section: element('ladder'),
    caption: element('ladder-caption'),
    rows: element('ladder-rows'),
    more: element('ladder-more'),
    link: element('to-ladder'),
    sheet: element('ladder-sheet'),
  });
  const actions = new OutputActions(() => run, {
    buttons: {
      copy: element('copy'), save: element('save'), csv: element('csv'), share: element('share'),
      print: element('print'),
    },
    said: { kept: element('kept'), csv: element('csv-status') },
    printedOn: element('printed-on'),
  });
  let prompted = false;  // the first prompt has been drawn
  let registerWorker = () => {};

  function ended(r, { status, diagnostic, loadError }) {
    if (loadError !== undefined) {
      statusLine.textContent = 'The program could not be loaded. Check the connection, then press Start again to try again.';
      diagnosticLine.textContent = loadError;
    } else if (status === 0) {
      statusLine.textContent = 'finished';
      diagnosticLine.textContent = '';
    } else {
      diagnosticLine.textContent = diagnostic;
      statusLine.textContent = status === 130 ? 'stopped (Ctrl-C): ended with status 130'
                                              : 'ended with status ' + status;
    }
    restartButton.hidden = false;
    term.textarea.setAttribute('aria-label', Terminal.strings.promptLabel);
    if (r === run) {
      hooks.status = loadError === undefined ? status : null;
    }
  }

  function start() {
    table.clear();
    actions.clear();
    hooks.status = null;
    statusLine.textContent = 'loading…';
    diagnosticLine.textContent = '';
    said.textContent = '';
    restartButton.hidden = true;
    const r = new Run(term, {
      keepRows: tableRows,
      onShown() {
        if (!prompted) {
          prompted = true;
          performance.mark('first prompt drawn');
          registerWorker();
        }
      },
      onAsk(question) {
        if (r !== run || r.ended) {
          return;
        }
        // The terminal's input is named after the question it answers.
        const asked = question.trim();
        term.textarea.setAttribute('aria-label', asked || 'Enter ends the run');
        if (asked !== '') {
          said.textContent = asked;
        } else {
          statusLine.textContent = 'the ladder is done: press Enter in the terminal to end the run';
        }
      },
      onLadder: (ladder) => {
        if (r === run) {
          table.show(ladder);
          const rows = `${ladder.count.toLocaleString('en-US')} row${ladder.count === 1 ? '' : 's'}`;
          said.textContent = `The ladder is finished: ${rows}. Its table is below the terminal.`;
        }
      },
      onRunning: () => { statusLine.textContent = 'running'; },
      onDropped: () => {
        if (r === run) {
          actions.dropped();
        }
      },
      onEnd: (how) => ended(r, how),
    });
    run = r;
  }

  element('type-answers').addEventListener('click', () => {
    const text = element('answers').value.replace(/\r\n?/g, '\n').replace(/\n$/, '');
    if (text !== '' && run) {
      run.typeLines(text.split('\n'), true);
    }
    term.focus();
  });

  // After one visit the page works offline: its service worker keeps its
  // files. When a new release's worker takes over, the page loads again at
  // once if nothing has been typed yet, or else at Start again.
  let newRelease = false;
  if ('serviceWorker' in navigator) {
    // On a first visit the first worker takes over a page it did not
    // load: that is no new release, but every change after it is one.
    let controlled = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!controlled) {
        controlled = true;
        return;
      }
      if (!run.typedAny) {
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
    term.reset();
    start();
    term.focus();
  });

  start();
  term.focus();
}
