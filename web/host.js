// The host that one run of sell-ladder's WebAssembly reads from and writes
// to (console/system_web.cpp says what each call must answer): its input
// comes from a terminal's line mode (line-mode.js), its output goes to the
// terminal, with flow control, and is kept for Copy and Save.
import { writeResults } from './host-protocol.js';

// Output waiting in xterm's write queue past which the program waits, and
// below which it goes on again: a long table cannot overflow it.
const queueHigh = 1 << 20;
const queueLow = 1 << 18;

export class TerminalHost {
  // `onShown(stream, bytes)` is called once the terminal has drawn each
  // write.
  constructor(terminal, lineMode, { onShown = () => {} } = {}) {
    this.terminal = terminal;
    this.lineMode = lineMode;
    this.onShown = onShown;
    this.ready = [];  // lines handed over before the program read them
    this.reader = null;  // resolves the read the program awaits
    this.queued = 0;  // output bytes in xterm's queue
    this.roomWaiter = null;
    this.pieces = [];  // the standard output's bytes so far
    this.errors = new TextDecoder();
    this.diagnostic = '';  // the standard error's text so far
    this.ended = false;
    this.never = new Promise(() => {});
    this.lineListener = lineMode.onLine((item) => this.handOver(item));
  }

  // The run is over (the program ended, or Ctrl-C): from now on reads and
  // room wait for ever, and the line mode's lines go elsewhere.
  end() {
    this.ended = true;
    this.lineListener.dispose();
  }

  handOver(item) {
    if (this.reader) {
      const resolve = this.reader;
      this.reader = null;
      resolve(item);
    } else {
      this.ready.push(item);
    }
  }

  read() {
    if (this.ended) {
      return this.never;
    }
    if (this.ready.length > 0) {
      return Promise.resolve(this.ready.shift());
    }
    const next = new Promise((resolve) => { this.reader = resolve; });
    this.lineMode.want();  // may hand a queued line over at once
    return next;
  }

  write(stream, bytes) {
    if (this.ended) {
      return writeResults.awaitRoom;  // and room() never comes
    }
    const copy = bytes.slice();
    if (stream === 2) {
      this.diagnostic += this.errors.decode(copy, { stream: true });
    } else {
      this.pieces.push(copy);
    }
    this.queued += copy.length;
    this.terminal.write(copy, () => {
      this.queued -= copy.length;
      this.onShown(stream, copy);
      if (this.roomWaiter && this.queued <= queueLow) {
        const resolve = this.roomWaiter;
        this.roomWaiter = null;
        resolve();
      }
    });
    return this.queued > queueHigh ? writeResults.awaitRoom : writeResults.written;
  }

  room() {
    if (this.ended) {
      return this.never;
    }
    if (this.queued <= queueLow) {
      return Promise.resolve();
    }
    return new Promise((resolve) => { this.roomWaiter = resolve; });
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
    return this.pieces;
  }

  // The standard output so far, as the program wrote it.
  output() {
    const all = new Uint8Array(this.pieces.reduce((sum, piece) => sum + piece.length, 0));
    let at = 0;
    for (const piece of this.pieces) {
      all.set(piece, at);
      at += piece.length;
    }
    return all;
  }
}
