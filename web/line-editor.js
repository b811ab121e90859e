// The line being typed at an xterm.js terminal: each typed code point is
// echoed and remembered with the cell xterm.js drew it from, so that
// Backspace erases as many cells as it took, up a row where it wrapped. A
// code point that took no cell (a combining mark) is erased by drawing its
// base again without it.
export class LineEditor {
  constructor(terminal) {
    this.terminal = terminal;
    this.typed = [];  // {text, at}: a code point and the cell it was drawn from
    this.closed = false;  // once true, a late callback of xterm.js draws nothing
  }

  // Draws nothing more, not even what an erasure still waits for.
  close() {
    this.closed = true;
  }

  get empty() {
    return this.typed.length === 0;
  }

  // Forgets the line (it was handed over): what is on the screen stays.
  clear() {
    this.typed = [];
  }

  // Echoes one typed code point, noting where xterm.js drew it from.
  echo(text) {
    const entry = { text, at: null };
    this.cursorPlace((place) => { entry.at = place; });
    this.terminal.write(text);
    this.typed.push(entry);
  }

  // Erases the last typed code point; calls `done` once the screen shows
  // it gone. Precondition: the line is not empty.
  erase(done) {
    console.assert(!this.empty, 'nothing to erase');
    const gone = this.typed.pop();
    this.cursorPlace((now) => {
      let from = gone.at;
      let redraw = [];
      if (gone.at.x === now.x && gone.at.y === now.y) {
        // A zero-width code point: erase back to its base and draw the base
        // (with any other marks on it) again.
        const typed = this.typed;
        let base = typed.length - 1;
        while (base > 0 && typed[base].at.x === typed[base - 1].at.x && typed[base].at.y === typed[base - 1].at.y) {
          base -= 1;
        }
        if (base >= 0) {
          redraw = typed.splice(base);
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

  // Calls `then` with the cursor's place in the whole buffer (scrollback
  // included), once xterm.js has drawn everything written so far.
  cursorPlace(then) {
    this.terminal.write('', () => {
      if (this.closed) {
        return;
      }
      const buffer = this.terminal.buffer.active;
      then({ x: buffer.cursorX, y: buffer.baseY + buffer.cursorY });
    });
  }
}
