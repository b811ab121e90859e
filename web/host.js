// The host that one run of sell-ladder's WebAssembly reads from and writes
// to (console/system_web.cpp says what each call must answer): it asks a
// terminal's line mode (line-mode.js) for each line of input, and its
// output goes to the terminal, with flow control, and is kept for Copy and
// Save.
import { writeResults } from './host-protocol.js';

// Output waiting in xterm's write queue past which the program waits, and
// below which it goes on again: a long table cannot overflow it.
const queueHigh = 1 << 20;
const queueLow = 1 << 18;

export class TerminalHost {
  // Reads lines from `lineMode` (line-mode.js) and writes to `terminal`;
  // `onShown(stream, bytes)` is called once the terminal has drawn each
  // write.
  constructor(terminal, lineMode, { onShown = () => {} } = {}) {
    this.#terminal = terminal;
    this.#lineMode = lineMode;
    this.#onShown = onShown;
  }

  #terminal;
  #lineMode;
  #onShown;
  #queued = 0;  // output bytes in xterm's queue
  #roomWaiter = null;
  #pieces = [];  // the standard output's bytes so far
  #errors = new TextDecoder();
  #diagnostic = '';  // the standard error's text so far, written here alone
  #ended = false;  // the run is over
  #never = new Promise(() => {});

  // The run is over (the program ended, or Ctrl-C): from now on reads and
  // room wait for ever.
  end() {
    this.#ended = true;
  }

  get ended() {
    return this.#ended;
  }

  // The standard error's text so far, and what the page adds to it when the
  // program could not run at all (`note`, a line of its own).
  get diagnostic() {
    return this.#diagnostic;
  }

  addDiagnostic(note) {
    this.#diagnostic += `${note}\n`;
  }

  read() {
    return this.#ended ? this.#never : this.#lineMode.nextLine();
  }

  write(stream, bytes) {
    if (this.#ended) {
      return writeResults.awaitRoom;  // and room() never comes
    }
    const copy = bytes.slice();
    if (stream === 2) {
      this.#diagnostic += this.#errors.decode(copy, { stream: true });
    } else {
      this.#pieces.push(copy);
    }
    this.#queued += copy.length;
    this.#terminal.write(copy, () => {
      this.#queued -= copy.length;
      this.#onShown(stream, copy);
      if (this.#roomWaiter && this.#queued <= queueLow) {
        const resolve = this.#roomWaiter;
        this.#roomWaiter = null;
        resolve();
      }
    });
    return this.#queued > queueHigh ? writeResults.awaitRoom : writeResults.written;
  }

  room() {
    if (this.#ended) {
      return this.#never;
    }
    if (this.#queued <= queueLow) {
      return Promise.resolve();
    }
    return new Promise((resolve) => { this.#roomWaiter = resolve; });
  }

  isTerminal() {
    return true;
  }

  // Ctrl-D leaves the cursor where it was, after the prompt.
  endLeavesLineOpen() {
    return true;
  }

  // The standard output so far, in the pieces the program wrote.
  outputPieces() {
    return this.#pieces;
  }

  // The standard output so far, as the program wrote it.
  output() {
    const all = new Uint8Array(this.#pieces.reduce((sum, piece) => sum + piece.length, 0));
    let at = 0;
    for (const piece of this.#pieces) {
      all.set(piece, at);
      at += piece.length;
    }
    return all;
  }
}
