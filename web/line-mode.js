// Line mode for an xterm.js terminal, as an addon (terminal.loadAddon): the
// terminal as a terminal is in its usual mode, for one reader.
//
// Typed characters echo; Backspace erases one character (line-editor.js);
// Enter ends the line; Ctrl-D ends what is typed so far as a line without
// its line feed, and on an empty line the input; Ctrl-C interrupts. A paste,
// or lines given to typeLines(), are typed a line at a time, each when the
// reader asks for one, so that each answer stands after its prompt. Text
// that an emoji picker or dictation inserts with no key press is typed too.
//
// The line mode owns what is typed: nextLine() is the reader's one call.
// Load it once the terminal is open; dispose() lets go of the terminal, and
// what is typed from then on does not reach it.
import { LineEditor } from './line-editor.js';

export class LineModeAddon {
  constructor() {
    this.terminal = null;
    this.editor = null;
    this.disposables = [];
    this.interruptListeners = new Set();
    this.lines = [];  // lines ended before the reader asked: strings, or null for the end
    this.reader = null;  // resolves the line the reader waits for
    this.pasted = new PastedLines();
    this.erasing = false;  // a Backspace waits for xterm.js to say what it drew
    this.deferred = [];  // keys typed meanwhile
    this.typedAny = false;  // whether anything has been typed
  }

  activate(terminal) {
    console.assert(terminal.textarea, 'the terminal is not open yet');
    this.terminal = terminal;
    this.editor = new LineEditor(terminal);
    // A paste comes as one piece of data with its line breaks as CR.
    this.disposables.push(terminal.onData((data) => {
      if (data.length > 1 && /[\r\n]/.test(data) && !data.startsWith('\x1b')) {
        this.typeLines(data.split(/\r\n?|\n/), false);
      } else {
        this.type(data);
      }
    }));
    this.disposables.push(listenToTextarea(terminal, (text) => this.type(text)));
  }

  // Undoes all that activate() did. A line the reader still waits for
  // never comes.
  dispose() {
    for (const disposable of this.disposables.splice(0)) {
      disposable.dispose();
    }
    this.editor?.close();
    this.interruptListeners.clear();
    this.terminal = null;
  }

  // The next line: a string ending in '\n' (Enter), a string without it
  // (Ctrl-D after some text), or null for the end of the input (Ctrl-D on
  // an empty line). Lines come in the order they were ended; a pasted line
  // is typed only now.
  nextLine() {
    if (this.lines.length > 0) {
      return Promise.resolve(this.lines.shift());
    }
    const next = new Promise((resolve) => { this.reader = resolve; });
    const pasted = this.pasted.next();
    if (pasted !== null) {
      this.type(pasted);
    }
    return next;
  }

  onInterrupt(listener) {
    this.interruptListeners.add(listener);
    return { dispose: () => this.interruptListeners.delete(listener) };
  }

  // Types `lines` one at a time as the reader asks for them, the last
  // without Enter unless `enter`.
  typeLines(lines, enter) {
    if (this.terminal === null) {
      return;
    }
    this.pasted.add(lines, enter);
    if (this.reader !== null) {
      this.type(this.pasted.next());
    }
  }

  // Types `data` (keys). While a Backspace waits for xterm.js to say what
  // it drew, what is typed next waits its turn; `rest` marks what was
  // typed after that Backspace.
  type(data, rest = false) {
    if (this.terminal === null) {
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
    for (let i = 0; i < chars.length && this.terminal !== null; ++i) {
      const ch = chars[i];
      if (ch === '\r' || ch === '\n') {
        this.terminal.write('\n');
        this.end(this.editor.text() + '\n');
      } else if (ch === '\x7f' || ch === '\b') {
        if (!this.editor.empty) {
          this.erasing = true;
          const after = chars.slice(i + 1).join('');
          this.editor.erase(() => this.erased(after));
          return;
        }
      } else if (ch === '\x04') {
        this.end(this.editor.empty ? null : this.editor.text());
      } else if (ch === '\x03') {
        this.terminal.write('^C\n');
        for (const listener of [...this.interruptListeners]) {
          listener();
        }
        return;
      } else if (ch.codePointAt(0) >= 0x20 || ch === '\t') {
        this.typedAny = true;
        this.editor.echo(ch);
      }
    }
  }

  // A Backspace is done: types what came after it, then what waited.
  erased(after) {
    this.erasing = false;
    const waiting = this.deferred.splice(0);
    if (after !== '') {
      this.type(after, true);
    }
    for (const piece of waiting) {
      this.type(piece);
    }
  }

  // Ends the line being typed as `item`: to the reader, or to the lines
  // waiting for it.
  end(item) {
    this.editor.clear();
    this.typedAny = true;
    if (this.reader !== null) {
      const resolve = this.reader;
      this.reader = null;
      resolve(item);
    } else {
      this.lines.push(item);
    }
  }
}

// The lines of pastes and of typeLines(), each typed when the reader asks
// for a line: with its CR, but the last of a paste that did not end in one.
class PastedLines {
  constructor() {
    this.queued = [];
  }

  add(lines, enter) {
    lines.forEach((line, i) => this.queued.push(i < lines.length - 1 || enter ? line + '\r' : line));
  }

  // The next line to type, or null.
  next() {
    return this.queued.length > 0 ? this.queued.shift() : null;
  }
}

// What reaches the terminal through its textarea: calls `type` with what
// xterm.js alone would lose or type twice. Answers a disposable.
// - Text inserted with no key press (an emoji or symbol picker,
//   dictation): in screen-reader mode xterm.js takes text only from key
//   presses and compositions.
// - A key that gives keyCode 229 outside a composition (Chromium and WebKit
//   for a character beyond U+FFFF typed, an input method's punctuation):
//   xterm.js would type what its textarea's text became, and WebKit can
//   have changed a space of that text to U+00A0 on the way, so that all of
//   it was typed again. The key is kept from xterm.js, and the text it
//   inserts is typed here.
// - A compositionend that no compositionstart opened (WebKit's, after such
//   a key): xterm.js would type the textarea's text again from where the
//   last composition began.
// - A key that gives one character beyond U+FFFF with a keyCode of its own
//   (Firefox): it opens a composition and ends it at once, and xterm.js
//   reads where that composition ends only a moment later, so that a key
//   pressed in that moment leaves the character out. The key and its
//   composition are kept from xterm.js, and the character is typed here.
// - A paste: xterm.js types the pasted text and empties the textarea, and
//   the browser would put the text there too.
function listenToTextarea(terminal, type) {
  let composing = false;
  // Whether what is inserted next is xterm.js's: a key that it took (one
  // it handles whole it keeps from the textarea's own listeners, and
  // inserts nothing) or a composition's end.
  let pressed = false;
  // Whether the composition that comes next is a key's beyond U+FFFF.
  let astral = false;
  const around = {
    keydown: (event) => {
      astral = false;
      if (composing) {
        return;
      }
      if (event.keyCode === 229) {
        event.stopPropagation();
        pressed = false;
      } else if (Array.from(event.key).length === 1 && event.key.codePointAt(0) > 0xFFFF) {
        event.stopPropagation();
        astral = true;
      }
    },
    compositionstart: (event) => {
      if (astral) {
        event.stopPropagation();
      } else {
        composing = true;
      }
    },
    compositionupdate: (event) => {
      if (astral) {
        event.stopPropagation();
      }
    },
    compositionend: (event) => {
      if (astral) {
        event.stopPropagation();
        astral = false;
        type(event.data);
        return;
      }
      if (!composing) {
        event.stopPropagation();
      } else {
        pressed = true;
      }
      composing = false;
    },
    paste: (event) => event.preventDefault(),
  };
  const at = {
    keydown: () => { pressed = true; },
    input: (event) => {
      if ((event.inputType === 'insertText' || event.inputType === 'insertFromComposition') && event.data &&
          !composing && !pressed) {
        type(event.data);
      }
      pressed = false;
    },
  };
  const listen = (add) => {
    for (const [name, listener] of Object.entries(around)) {
      terminal.element[add](name, listener, true);
    }
    for (const [name, listener] of Object.entries(at)) {
      terminal.textarea[add](name, listener);
    }
  };
  listen('addEventListener');
  return { dispose: () => listen('removeEventListener') };
}
