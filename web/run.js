// One run of the program at the page's terminal: a line mode of its own
// (line-mode.js), the host the program reads from and writes to (host.js),
// and the ladder read back out of its output (ladder.js). The run ends
// once, when the program ends, at Ctrl-C, or when the program cannot be
// loaded; its line mode is let go of then.
import { LineModeAddon } from './line-mode.js';
import { TerminalHost } from './host.js';
import { LadderReader } from './ladder.js';
import { compile } from './program.js';

export class Run {
  // Starts the program at `terminal`, its ladder keeping the first
  // `keepRows` rows. Calls, once the terminal has drawn it:
  //   onShown()                   after each write of the program
  //   onAsk(question)             when the program reads a line, with
  //                               the question it asks ('' at the
  //                               closing pause)
  //   onLadder(ladder)            when the whole ladder is on the screen,
  //                               marked 'last row drawn' at its last row
  //   onEnd({status, diagnostic}) when the program ended (130: Ctrl-C)
  //   onEnd({loadError})          when it could not be loaded (a message)
  // and onRunning() once the program is loaded and starts, onDropped()
  // once its output passes what the page keeps (host.js).
  #terminal;
  #onEnd;
  #lineMode;
  #ladder;
  #host;

  constructor(terminal, { keepRows, onShown, onAsk, onLadder, onRunning, onEnd, onDropped }) {
    this.#terminal = terminal;
    this.#onEnd = onEnd;
    this.#lineMode = new LineModeAddon();
    terminal.loadAddon(this.#lineMode);
    this.#lineMode.onInterrupt(() => this.#finish(130));
    this.#ladder = new LadderReader({ keep: keepRows });
    let lastRowAt = 0;
    this.#host = new TerminalHost(terminal, this.#lineMode, {
      onRead: (question) => terminal.write('', () => onAsk(question)),
      onDropped,
      onShown: (stream, bytes) => {
        onShown();
        if (stream !== 1 || this.#ladder.complete) {
          return;
        }
        const rowsBefore = this.#ladder.count;
        this.#ladder.push(bytes);
        if (this.#ladder.count > rowsBefore) {
          lastRowAt = performance.now();
        }
        if (this.#ladder.complete) {
          performance.mark('last row drawn', { startTime: lastRowAt });
          onLadder(this.#ladder);
        }
      },
    });
    this.#start(onRunning);
  }

  get ended() {
    return this.#host.ended;
  }

  // The program's standard output so far, as one array and as the pieces
  // it was written in; null once it passed what the page keeps.
  output() {
    return this.#host.output();
  }

  outputPieces() {
    return this.#host.outputPieces();
  }

  // Whether the whole ladder has been drawn; its ticker and summary line
  // as the program printed them (null before the summary).
  get ladderComplete() {
    return this.#ladder.complete;
  }

  get ticker() {
    return this.#ladder.ticker;
  }

  get summary() {
    return this.#ladder.summary;
  }

  // Types `lines` for the program, each when it asks for one, the last
  // without Enter unless `enter`.
  typeLines(lines, enter) {
    this.#lineMode.typeLines(lines, enter);
  }

  // Whether anything has been typed or pasted in this run.
  get typedAny() {
    return this.#lineMode.typedAny;
  }

  #start(onRunning) {
    createSellLadder({
      noInitialRun: true,
      sellLadderHost: this.#host,
      instantiateWasm: (imports, done) => {
        compile()
          .then((module) => WebAssembly.instantiate(module, imports))
          .then((instance) => {
            if (!this.ended) {
              onRunning();
              done(instance);
            }
          }, (error) => {
            if (this.#end()) {
              this.#onEnd({ loadError: error.message });
            }
          });
        return {};
      },
      // The program's own exit (out of memory) ends the run with its status.
      quit: (status, toThrow) => {
        this.#finish(status);
        throw toThrow;
      },
    })
      .then((program) => program.ccall('main', 'number', [], [], { async: true }))
      .then((status) => this.#finish(status))
      .catch((error) => {
        if (!this.ended) {
          this.#host.addDiagnostic(String(error));
          this.#finish(1);
        }
      });
  }

  // Ends the run unless it has ended already; says whether it did.
  #end() {
    if (this.ended) {
      return false;
    }
    this.#host.end();
    this.#lineMode.dispose();
    return true;
  }

  // Ends the run with `status`, told once the terminal has drawn all
  // before it.
  #finish(status) {
    if (!this.#end()) {
      return;
    }
    this.#terminal.write('', () => this.#onEnd({ status, diagnostic: this.#host.diagnostic.trim() }));
  }
}
