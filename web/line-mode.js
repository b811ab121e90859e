// Line mode for an xterm.js terminal, as an addon (terminal.loadAddon): the
// terminal as a terminal is in its usual mode.
//
// Typed characters echo; Backspace erases one character, as many cells as
// xterm.js drew for it, up a row where it wrapped; Enter hands the line
// over; Ctrl-D hands over what is typed so far, and on an empty line the end
// of the input; Ctrl-C interrupts. Tab and Shift-Tab move the focus out of
// the terminal, as anywhere on a page (a pasted Tab is typed). A paste, or
// lines given to typeLines(), are typed a line at a time, each when the
// reader wants one (want()), so that each answer stands after its prompt.
//
// Load it once the terminal is open. Input is taken between start() and
// stop(); onLine listeners get each line handed over (a string ending in
// '\n', a string without it for Ctrl-D, or null for the end of the input),
// onInterrupt listeners each Ctrl-C.
export class LineModeAddon {
  constructor() {
    this.terminal = null;
    this.disposables = [];
    this.lineListeners = new Set();
    this.interruptListeners = new Set();
    this.taking = false;
    this.typedAny = false;
    this.clear();
  }

  // Forgets what is typed and queued.
  clear() {
    this.generation = (this.generation || 0) + 1;  // what a late callback checks
    this.line = [];  // what is typed since the last hand-over: {text, at} a code point
    this.erasing = false;  // a Backspace is waiting for xterm.js
    this.deferred = [];  // keys typed meanwhile
    this.queued = [];  // lines of a paste or typeLines() not yet typed
    this.wanted = false;  // the reader waits for a line
  }

  // Load it once the terminal is open: it listens to the terminal's input
  // element.
  activate(terminal) {
    console.assert(terminal.textarea, 'the terminal is not open yet');
    this.terminal = terminal;
    // A paste comes as one piece of data with its line breaks as CR.
    this.disposables.push(terminal.onData((data) => {
      if (data.length > 1 && /[\r\n]/.test(data) && !data.startsWith('\x1b')) {
        this.typeLines(data.split(/\r\n?|\n/), false);
      } else {
        this.type(data);
      }
    }));
    // Tab and Shift-Tab go to the browser, which moves the focus.
    terminal.attachCustomKeyEventHandler((event) =>
      !(event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey));
    // In screen-reader mode xterm.js takes text only from key presses and
    // compositions; text inserted with no key press (an emoji or symbol
    // picker, dictation) is typed here.
    let keyPressed = false;
    const textarea = terminal.textarea;
    const onKeyDown = () => { keyPressed = true; };
    const onInput = (event) => {
      if (event.inputType === 'insertText' && event.data && !event.isComposing && !keyPressed) {
        this.type(event.data);
      }
      keyPressed = false;
    };
    textarea.addEventListener('keydown', onKeyDown);
    textarea.addEventListener('input', onInput);
    this.disposables.push({
      dispose: () => {
        textarea.removeEventListener('keydown', onKeyDown);
        textarea.removeEventListener('input', onInput);
        terminal.attachCustomKeyEventHandler(() => true);
      },
    });
  }

  dispose() {
    this.stop();
    for (const disposable of this.disposables.splice(0)) {
      disposable.dispose();
    }
    this.lineListeners.clear();
    this.interruptListeners.clear();
    this.terminal = null;
  }

  onLine(listener) {
    return listen(this.lineListeners, listener);
  }

  onInterrupt(listener) {
    return listen(this.interruptListeners, listener);
  }

  // Takes input from now on, with nothing typed or queued.
  start() {
    this.clear();
    this.typedAny = false;
    this.taking = true;
  }

  // Takes no more input: what is typed from now on is dropped.
  stop() {
    this.taking = false;
    this.clear();
  }

  // Whether anything was typed since start().
  get touched() {
    return this.typedAny;
  }

  // The reader waits for a line: types the next queued one, or else the
  // next one queued.
  want() {
    this.wanted = true;
    if (this.queued.length > 0) {
      this.type(this.queued.shift());
    }
  }

  // Queues `lines` to type one a wanted line, the last without Enter unless
  // `enter`.
  typeLines(lines, enter) {
    if (!this.taking) {
      return;
    }
    lines.forEach((line, i) => this.queued.push(i < lines.length - 1 || enter ? line + '\r' : line));
    if (this.wanted) {
      this.type(this.queued.shift());
    }
  }

  // Types `data` (keys) into the line. While a Backspace waits for xterm.js
  // to say what it drew, what is typed next waits its turn.
  type(data, rest = false) {
    if (!this.taking) {
      return;
    }
    if (this.erasing) {
      this.deferred.push(data);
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
        this.terminal.write('\n');
        this.handOver(this.lineText() + '\n');
      } else if (ch === '\x7f' || ch === '\b') {
        if (this.line.length > 0) {
          this.erasing = true;
          const after = chars.slice(i + 1).join('');
          const generation = this.generation;
          this.erase(() => {
            if (generation !== this.generation) {
              return;  // typed before a stop() or start()
            }
            this.erasing = false;
            const waiting = this.deferred.splice(0);
            if (after !== '') {
              this.type(after, true);
            }
            for (const piece of waiting) {
              this.type(piece);
            }
          });
          return;
        }
      } else if (ch === '\x04') {
        this.handOver(this.line.length > 0 ? this.lineText() : null);
      } else if (ch === '\x03') {
        this.terminal.write('^C\n');
        this.taking = false;
        for (const listener of [...this.interruptListeners]) {
          listener();
        }
        return;
      } else if (code >= 0x20 || ch === '\t') {
        this.echo(ch);
      }
      if (!this.taking) {
        return;  // a listener stopped the input
      }
    }
  }

  lineText() {
    return this.line.map((entry) => entry.text).join('');
  }

  handOver(item) {
    this.line = [];
    this.typedAny = true;
    this.wanted = false;
    for (const listener of [...this.lineListeners]) {
      listener(item);
    }
  }

  // Calls `then` with the cursor's place in the whole buffer (scrollback
  // included), once xterm.js has drawn everything written so far.
  cursorPlace(then) {
    this.terminal.write('', () => {
      const buffer = this.terminal.buffer.active;
      then({ x: buffer.cursorX, y: buffer.baseY + buffer.cursorY });
    });
  }

  // Echoes one typed code point, noting where xterm.js drew it from.
  echo(text) {
    const entry = { text, at: null };
    this.typedAny = true;
    this.cursorPlace((place) => { entry.at = place; });
    this.terminal.write(text);
    this.line.push(entry);
  }

  // Erases the last typed code point: as many cells as xterm.js drew for
  // it, up a row where it wrapped. A code point that took no cell (a
  // combining mark) is erased by drawing its base again without it. Calls
  // `done` once it has.
  erase(done) {
    console.assert(this.line.length > 0, 'nothing to erase');
    const gone = this.line.pop();
    let redraw = [];
    this.cursorPlace((now) => {
      const zeroWidth = gone.at.x === now.x && gone.at.y === now.y;
      let from = gone.at;
      if (zeroWidth) {
        const line = this.line;
        let base = line.length - 1;
        while (base > 0 && line[base].at.x === line[base - 1].at.x && line[base].at.y === line[base - 1].at.y) {
          base -= 1;
        }
        if (base >= 0) {
          redraw = line.splice(base);
          from = redraw[0].at;
        }
      }
      const buffer = this.terminal.buffer.active;
      const row = Math.max(1, from.y - buffer.baseY + 1);
      this.terminal.write(`\x1b[${row};${from.x + 1}H\x1b[J`);
      for (const entry of redraw) {
        this.echo(entry.text);
      }
      done();
    });
  }
}

// Adds `listener` to `listeners`; what it answers removes it again.
function listen(listeners, listener) {
  listeners.add(listener);
  return { dispose: () => listeners.delete(listener) };
}
