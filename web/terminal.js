// The page's terminal: xterm.js in line mode, as a terminal in its usual
// mode is, and the host that sell-ladder's WebAssembly reads from and writes
// to (see console/system_web.cpp for what the host must do).
//
// Line mode: typed characters echo; Backspace erases one character (both
// cells of a wide one); Enter hands the line to the program; Ctrl-D hands
// over what is typed so far, and on an empty line ends the input; Ctrl-C
// ends the run with status 130. A paste, or the answers box, types its
// lines one at a time, each when the program reads a line, so that each
// answer stands after its prompt.
'use strict';

(function () {
  const element = (id) => document.getElementById(id);
  const statusLine = element('status');
  const diagnosticLine = element('diagnostic');
  const restartButton = element('restart');
  const answersBox = element('answers');

  // A script of the page that did not load: say which, and offer to load
  // the page again.
  const missing = [['xterm.js', typeof Terminal], ['addon-fit.js', typeof FitAddon],
    ['sell-ladder.js', typeof createSellLadder]]
    .filter(([, type]) => type === 'undefined').map(([name]) => name);
  if (missing.length > 0) {
    statusLine.textContent = 'The page could not be loaded. Check the connection, then press Start again to try again.';
    diagnosticLine.textContent = `${missing.join(' and ')} did not load`;
    restartButton.hidden = false;
    restartButton.addEventListener('click', () => window.location.reload());
    return;
  }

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
  fit.fit();
  new ResizeObserver(() => fit.fit()).observe(element('terminal'));
  // Tab and Shift-Tab move the focus into and out of the terminal, as
  // everywhere else on the page: a typed Tab is no part of an answer (a
  // pasted one still is).
  term.attachCustomKeyEventHandler((event) =>
    !(event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey));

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

  // Output waiting in xterm's write queue past which the program waits,
  // and below which it goes on again: a long table cannot overflow it.
  const queueHigh = 1 << 20;
  const queueLow = 1 << 18;

  let run = null;  // the run in progress, or the one that last ended
  let compiled = null;  // the compiled .wasm, shared by every run

  // The compiled program, fetched once for every run. A response that is
  // not OK is an error of its own; one with the wrong type is compiled from
  // its bytes (streaming needs application/wasm). A load that failed is
  // tried again at the next start.
  function compile() {
    if (!compiled) {
      compiled = fetch('sell-ladder.wasm', { credentials: 'same-origin' }).then((response) => {
        if (!response.ok) {
          const answer = [response.status, response.statusText].filter(Boolean).join(' ');
          throw new Error(`the server answered ${answer} for sell-ladder.wasm`);
        }
        const copy = response.clone();
        return WebAssembly.compileStreaming(response)
          .catch(() => copy.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)))
          .catch((error) => {
            throw new Error(`sell-ladder.wasm is not a WebAssembly program (${error.message})`);
          });
      }, (error) => {
        throw new Error(`sell-ladder.wasm could not be fetched (${error.message})`);
      });
      compiled.catch(() => { compiled = null; });
    }
    return compiled;
  }

  // The program could not be loaded: say so, and offer to try again.
  function loadFailed(r, error) {
    if (r.ended) {
      return;
    }
    r.ended = true;
    statusLine.textContent = 'The program could not be loaded. Check the connection, then press Start again to try again.';
    diagnosticLine.textContent = error.message;
    restartButton.hidden = false;
    page.loadError = error.message;
    page.events.dispatchEvent(new CustomEvent('load-error', { detail: { message: error.message } }));
  }

  // Everything one run holds: its typed line, the input waiting for the
  // program, the read it awaits, and its output in flight.
  function newRun() {
    return {
      line: [],  // what is typed since the last hand-over: {text, at} a code point
      answered: 0,  // lines handed over
      erasing: false,  // a Backspace is waiting for xterm.js
      deferred: [],  // keys typed meanwhile
      ready: [],  // strings to hand over, null for the end of the input
      typing: [],  // lines of a paste or the answers box not yet typed
      reader: null,  // resolves the read the program awaits
      queued: 0,  // output bytes in xterm's queue
      roomWaiter: null,
      output: [],  // the standard output's bytes so far, in pieces
      errors: new TextDecoder(),
      diagnostic: '',
      ended: false,
    };
  }

  function handOver(r, item) {
    r.answered += 1;
    if (r.reader) {
      const resolve = r.reader;
      r.reader = null;
      resolve(item);
    } else {
      r.ready.push(item);
    }
  }

  // Queues lines to type one a read; the last without Enter unless `enter`.
  function typeLines(lines, enter) {
    if (!run || run.ended) {
      return;
    }
    lines.forEach((line, i) => run.typing.push(i < lines.length - 1 || enter ? line + '\r' : line));
    if (run.reader && run.ready.length === 0) {
      type(run.typing.shift());  // hands the line to the waiting read
    }
  }

  // Types the next queued line if the program is waiting for input and none
  // is ready; returns what to hand over, or undefined for nothing yet.
  function takeTyped(r) {
    if (r.ready.length === 0 && r.typing.length > 0) {
      type(r.typing.shift());
    }
    return r.ready.length > 0 ? r.ready.shift() : undefined;
  }

  // The cursor's place in the whole buffer (scrollback included), once
  // xterm.js has drawn everything written so far.
  function cursorPlace(then) {
    term.write('', () => {
      const buffer = term.buffer.active;
      then({ x: buffer.cursorX, y: buffer.baseY + buffer.cursorY });
    });
  }

  // Echoes one typed code point, noting where xterm.js drew it from.
  function echo(r, text) {
    const entry = { text, at: null };
    cursorPlace((place) => { entry.at = place; });
    term.write(text);
    r.line.push(entry);
  }

  // Erases the last typed code point: as many cells as xterm.js drew for
  // it, up a line where it wrapped. A code point that took no cell (a
  // combining mark) is erased by drawing its base again without it.
  // Calls `done` once it has.
  function erase(r, done) {
    const gone = r.line.pop();
    let redraw = [];
    cursorPlace((now) => {
      const zeroWidth = gone.at.x === now.x && gone.at.y === now.y;
      let from = gone.at;
      if (zeroWidth) {
        let base = r.line.length - 1;
        while (base > 0 && r.line[base].at.x === r.line[base - 1].at.x && r.line[base].at.y === r.line[base - 1].at.y) {
          base -= 1;
        }
        if (base >= 0) {
          redraw = r.line.splice(base);
          from = redraw[0].at;
        }
      }
      const buffer = term.buffer.active;
      const row = Math.max(1, from.y - buffer.baseY + 1);
      term.write(`\x1b[${row};${from.x + 1}H\x1b[J`);
      for (const entry of redraw) {
        echo(r, entry.text);
      }
      done();
    });
  }

  // Types `data` (keys) into the line. While a Backspace waits for xterm.js
  // to say what it drew, what is typed next waits its turn.
  function type(data, rest = false) {
    const r = run;
    if (!r || r.ended) {
      return;
    }
    if (r.erasing) {
      r.deferred.push(data);
      return;
    }
    if (!rest && data.startsWith('\x1b')) {
      return;  // arrows and other keys that send escape sequences
    }
    const chars = Array.from(data);
    for (let i = 0; i < chars.length; ++i) {
      const ch = chars[i];
      const code = ch.codePointAt(0);
      if (ch === '\r' || ch === '\n') {
        term.write('\n');
        handOver(r, r.line.map((entry) => entry.text).join('') + '\n');
        r.line = [];
      } else if (ch === '\x7f' || ch === '\b') {
        if (r.line.length > 0) {
          r.erasing = true;
          const after = chars.slice(i + 1).join('');
          erase(r, () => {
            r.erasing = false;
            const waiting = r.deferred.splice(0);
            if (after !== '') {
              type(after, true);
            }
            for (const piece of waiting) {
              type(piece);
            }
          });
          return;
        }
      } else if (ch === '\x04') {
        handOver(r, r.line.length > 0 ? r.line.map((entry) => entry.text).join('') : null);
        r.line = [];
      } else if (ch === '\x03') {
        term.write('^C\n');
        finish(r, 130);
        return;
      } else if (code >= 0x20 || ch === '\t') {
        echo(r, ch);
      }
    }
  }

  // The host of one run: its reads and writes go to this terminal while it
  // lasts; once it has ended (Ctrl-C), they wait for ever.
  function hostFor(r) {
    const never = new Promise(() => {});
    return {
      read() {
        if (r.ended) {
          return never;
        }
        const next = takeTyped(r);
        if (next !== undefined) {
          return Promise.resolve(next);
        }
        return new Promise((resolve) => { r.reader = resolve; });
      },
      write(stream, bytes) {
        if (r.ended) {
          return -1;
        }
        const copy = bytes.slice();
        if (stream === 2) {
          r.diagnostic += r.errors.decode(copy, { stream: true });
        } else {
          r.output.push(copy);
        }
        r.queued += copy.length;
        term.write(copy, () => {
          if (page.firstOutputAt === null) {
            page.firstOutputAt = performance.now();  // the first prompt is on the screen
          }
          r.queued -= copy.length;
          if (r.roomWaiter && r.queued <= queueLow) {
            const resolve = r.roomWaiter;
            r.roomWaiter = null;
            resolve();
          }
        });
        page.events.dispatchEvent(new CustomEvent('output', { detail: { stream, bytes: copy } }));
        return r.queued > queueHigh ? -1 : 0;
      },
      room() {
        if (r.ended) {
          return never;
        }
        if (r.queued <= queueLow) {
          return Promise.resolve();
        }
        return new Promise((resolve) => { r.roomWaiter = resolve; });
      },
      isTerminal: () => true,
      // Ctrl-D leaves the cursor where it was, after the prompt.
      endLeavesLineOpen: () => true,
    };
  }

  function finish(r, status) {
    if (r.ended) {
      return;
    }
    r.ended = true;
    // The status shows once the terminal has shown everything before it.
    term.write('', () => {
      if (status === 0) {
        statusLine.textContent = 'finished';
        diagnosticLine.textContent = '';
      } else {
        diagnosticLine.textContent = r.diagnostic.trim();
        statusLine.textContent = status === 130 ? 'stopped (Ctrl-C): ended with status 130'
                                                : 'ended with status ' + status;
      }
      restartButton.hidden = false;
      page.status = status;
      page.events.dispatchEvent(new CustomEvent('end', { detail: { status } }));
    });
  }

  function start() {
    const r = newRun();
    run = r;
    page.status = null;
    page.loadError = null;
    statusLine.textContent = 'loading…';
    diagnosticLine.textContent = '';
    restartButton.hidden = true;
    createSellLadder({
      noInitialRun: true,
      sellLadderHost: hostFor(r),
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
          r.diagnostic += String(error) + '\n';
          finish(r, 1);
        }
      });
  }

  // The run's standard output so far, as the program wrote it.
  function outputBytes(r) {
    const all = new Uint8Array(r.output.reduce((sum, piece) => sum + piece.length, 0));
    let at = 0;
    for (const piece of r.output) {
      all.set(piece, at);
      at += piece.length;
    }
    return all;
  }

  // sell-ladder-TICKER.txt, with the ticker as the summary line shows it
  // (before it is printed, sell-ladder.txt); a character that a file name
  // may not hold on some system becomes _.
  function outputFileName(text) {
    const summary = /\nTicker: (.*?) - Cost Of /.exec(text);
    if (!summary || summary[1] === '') {
      return 'sell-ladder.txt';
    }
    const ticker = summary[1].replace(/[\u0000-\u001f\u007f"*/:<>?\\|]/gu, '_');
    return `sell-ladder-${Array.from(ticker).slice(0, 100).join('')}.txt`;
  }

  function saveOutput() {
    if (!run) {
      return;
    }
    const bytes = outputBytes(run);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain;charset=utf-8' }));
    link.download = outputFileName(new TextDecoder().decode(bytes));
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  function copyOutput() {
    if (!run) {
      return;
    }
    navigator.clipboard.writeText(new TextDecoder().decode(outputBytes(run))).then(
      () => { element('kept').textContent = 'The output so far is on the clipboard.'; },
      (error) => { element('kept').textContent = `Could not copy: ${error.message}`; });
  }

  // What the tests and anyone curious can reach from the console.
  const page = {
    terminal: term, events: new EventTarget(), status: null, loadError: null, firstOutputAt: null, type,
  };
  window.sellLadderPage = page;

  // A paste comes as one piece of data with its line breaks as CR.
  term.onData((data) => {
    if (data.length > 1 && /[\r\n]/.test(data) && !data.startsWith('\x1b')) {
      typeLines(data.split(/\r\n?|\n/), false);
    } else {
      type(data);
    }
  });
  // In screen-reader mode xterm.js takes text only from key presses and
  // compositions; text inserted with no key press (an emoji or symbol
  // picker, dictation) is typed here.
  let keyPressed = false;
  term.textarea.addEventListener('keydown', () => { keyPressed = true; });
  term.textarea.addEventListener('input', (event) => {
    if (event.inputType === 'insertText' && event.data && !event.isComposing && !keyPressed) {
      type(event.data);
    }
    keyPressed = false;
  });
  element('type-answers').addEventListener('click', () => {
    const text = answersBox.value.replace(/\r\n?/g, '\n').replace(/\n$/, '');
    if (text !== '') {
      typeLines(text.split('\n'), true);
    }
    term.focus();
  });
  element('copy').addEventListener('click', copyOutput);
  element('save').addEventListener('click', saveOutput);
  restartButton.addEventListener('click', () => {
    element('kept').textContent = '';
    term.reset();
    start();
    term.focus();
  });

  // After one visit the page works offline: its service worker keeps its
  // files. When a new release's worker takes over, the page loads again
  // at once if nothing has been typed yet, or else at Start again.
  let newRelease = false;
  if ('serviceWorker' in navigator) {
    const updating = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!updating) {
        return;
      }
      if (run && run.answered === 0 && run.line.length === 0) {
        window.location.reload();
      } else {
        newRelease = true;
      }
    });
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
  restartButton.addEventListener('click', (event) => {
    if (newRelease) {
      event.stopImmediatePropagation();
      window.location.reload();
    }
  }, { capture: true });

  start();
  term.focus();
})();
