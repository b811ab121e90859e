// The host that one run of sell-ladder's WebAssembly reads from and writes
// to (console/system_web.cpp says what each call must answer): it asks a
// terminal's line mode (line-mode.js) for each line of input, and its
// output goes to the terminal, with flow control, and is kept for Copy,
// Save and the CSV, up to a limit.
import { writeResults } from './host-protocol.js';

// Standard output the page keeps of a run at most: a tab that held more
// could be killed for its memory, on a phone first. Past it the host keeps
// none of the run's output, since a part of it would not be the run's
// output; the terminal and the ladder's table go on without it.
export const keptOutputLimit = 2 ** 30;

// Output waiting in xterm's write queue past which the program waits, and
// below which it goes on again: a long table cannot overflow it.
const queueHigh = 1 << 20;
const queueLow = 1 << 18;

export class TerminalHost {
  // Reads lines from `lineMode` (line-mode.js) and writes to `terminal`;
  // `onShown(stream, bytes)` is called once the terminal has drawn each
  // write, and `onRead(question)` whenever the program reads a line, with
  // the text of the line it wrote since it last read: the question it asks
  // ('' where that line ended, as the closing pause's banner does);
  // `onDropped()` once the output passes `keepAtMost` bytes and is let go.
  constructor(terminal, lineMode, {
    onShown = () => {}, onRead = () => {}, onDropped = () => {}, keepAtMost = keptOutputLimit,
  } = {}) {
    this.#terminal = terminal;
    this.#lineMode = lineMode;
    this.#onShown = onShown;
    this.#onRead = onRead;
    this.#onDropped = onDropped;
    this.#keepAtMost = keepAtMost;
  }

  #terminal;
  #lineMode;
  #onShown;
  #onRead;
  #onDropped;
  #keepAtMost;
  #queued = 0;  // output bytes in xterm's queue
  #roomWaiter = null;
  #pieces = [];  // the standard output's bytes so far, or null once let go
  #kept = 0;  // bytes in #pieces
  #question = [];  // the pieces of its last line since the last read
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
    if (this.#ended) {
      return this.#never;
    }
    const question = new TextDecoder().decode(concatenated(this.#question));
    this.#question = [];
    this.#onRead(question);
    return this.#lineMode.nextLine();
  }

  write(stream, bytes) {
    if (this.#ended) {
      return writeResults.awaitRoom;  // and room() never comes
    }
    const copy = bytes.slice();
    if (stream === 2) {
      this.#diagnostic += this.#errors.decode(copy, { stream: true });
    } else {
      this.#keep(copy);
      const end = copy.lastIndexOf(0x0a);
      if (end >= 0) {
        this.#question = [];
      }
      this.#question.push(copy.subarray(end + 1));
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

  #keep(bytes) {
    if (this.#pieces === null) {
      return;
    }
    if (this.#kept + bytes.length > this.#keepAtMost) {
      this.#pieces = null;
      this.#kept = 0;
      this.#onDropped();
      return;
    }
    this.#pieces.push(bytes);
    this.#kept += bytes.length;
  }

  // The standard output so far, in the pieces the program wrote; null once
  // it passed the limit and was let go.
  outputPieces() {
    return this.#pieces;
  }

  // The standard output so far, as the program wrote it; null once let go.
  output() {
    return this.#pieces === null ? null : concatenated(this.#pieces);
  }
}

// `pieces` (byte arrays) as one array.
function concatenated(pieces) {
  const all = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
  let at = 0;
  for (const piece of pieces) {
    all.set(piece, at);
    at += piece.length;
  }
  return all;
}
