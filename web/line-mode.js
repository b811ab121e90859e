// Line mode for an xterm.js terminal, as an addon (terminal.loadAddon): the
// terminal as a terminal is in its usual mode, for one reader.
//
// Typed characters echo; Backspace erases one character (line-editor.js);
// Enter ends the line; Ctrl-D ends what is typed so far as a line without
// its line feed, and on an empty line the input; Ctrl-C interrupts. A paste,
// or lines given to typeLines(), are typed a line at a time, each when the
// reader asks for one, so that each answer stands after its prompt. What a
// phone's keyboard, an input method, an emoji picker or dictation does to
// the terminal's textarea it does to the line, as to a text box
// (listenToTextarea).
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
    this.waiting = [];  // the steps typed meanwhile (draw)
    this.typedAny = false;  // whether anything has been typed
    this.line = [];  // the line as typed so far (its code points), drawn or waiting to be
    this.box = null;  // the terminal's textarea, which holds the line (listenToTextarea)
  }

  activate(terminal) {
    console.assert(terminal.textarea, 'the terminal is not open yet');
    this.terminal = terminal;
    this.editor = new LineEditor(terminal);
    this.disposables.push(terminal.onData((data) => this.paste(data)));
    this.box = listenToTextarea(terminal, {
      text: () => this.line.join(''),
      type: (keys) => this.type(keys),
    });
    this.disposables.push(this.box);
  }

  // Types `data` from the terminal (keys, or a paste): a piece with line
  // breaks (as CR, LF or both) is typed a line at a time.
  paste(data) {
    if (data.length > 1 && /[\r\n]/.test(data) && !data.startsWith('\x1b')) {
      this.typeLines(data.split(/\r\n?|\n/), false);
    } else {
      this.type(data);
    }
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

  // Types `data` (keys) at the line: what each key does to the line is
  // done to it now, and drawn in turn (draw).
  type(data) {
    if (this.terminal === null || data.startsWith('\x1b')) {
      return;  // arrows and other keys that send escape sequences
    }
    for (const ch of data) {
      if (ch === '\r' || ch === '\n') {
        this.draw({ end: `${this.line.join('')}\n` });
        this.line = [];
      } else if (ch === '\x7f' || ch === '\b') {
        if (this.line.length > 0) {
          this.line.pop();
          this.draw({ erase: true });
        }
      } else if (ch === '\x04') {
        this.draw({ end: this.line.length === 0 ? null : this.line.join(''), open: true });
        this.line = [];
      } else if (ch === '\x03') {
        this.line = [];
        this.draw({ interrupt: true });
        break;
      } else if (ch.codePointAt(0) >= 0x20 || ch === '\t') {
        this.line.push(ch);
        this.draw({ echo: ch });
      }
    }
    this.box?.sync();
  }

  // Draws one key's `step`: a character echoed, one erased, the line ended
  // (`open`: with no line feed) or an interrupt. While a Backspace waits
  // for xterm.js to say what it drew, the steps after it wait their turn.
  draw(step) {
    if (this.erasing) {
      this.waiting.push(step);
      return;
    }
    if (this.terminal === null) {
      return;
    }
    if (step.echo !== undefined) {
      this.typedAny = true;
      this.editor.echo(step.echo);
    } else if (step.erase) {
      this.erasing = true;
      this.editor.erase(() => this.erased());
    } else if (step.end !== undefined) {
      if (!step.open) {
        this.terminal.write('\n');
      }
      this.end(step.end);
    } else {
      this.terminal.write('^C\n');
      for (const listener of [...this.interruptListeners]) {
        listener();
      }
    }
  }

  // A Backspace is drawn: draws the steps that waited for it, up to the
  // next Backspace.
  erased() {
    this.erasing = false;
    const waiting = this.waiting;
    this.waiting = [];
    for (let i = 0; i < waiting.length; ++i) {
      this.draw(waiting[i]);
      if (this.erasing) {
        this.waiting = waiting.slice(i + 1).concat(this.waiting);
        return;
      }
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

// The terminal's textarea as a text box that holds the line being typed:
// what a keyboard does to a text box it does to the line. `line.text()` is
// the line as typed so far; `line.type(keys)` types keys at it (printable
// text, DEL to erase, CR to end it). Answers a disposable, and a `sync()`
// that gives the textarea the line's text again (after keys the textarea
// did not see).
// - Keys that xterm.js takes (printable keys, Backspace, Enter, Ctrl-C,
//   Ctrl-D) reach the line through xterm.js, and the textarea inserts
//   nothing for them: the line and the textarea are then synced.
// - Everything else a keyboard sends arrives as what it did to the
//   textarea's text, and the line becomes that text: insertions with a
//   keyCode-229 press or none (a phone's keyboard, an input method's
//   punctuation, an emoji picker, dictation), erasures (deleteContent*,
//   deleteWord*, deleteSoftLine*), replacements (a suggestion picked,
//   autocorrect) and compositions, which the line holds while they are
//   composed, so that a composition the browser commits or drops on a
//   blur, or one Escape cancels, leaves the line as the text box holds it.
//   xterm.js sees none of these: its own reading of its textarea would type
//   some twice and lose others.
// - A line break inserted (insertLineBreak, insertParagraph) is Enter.
// - A paste: xterm.js types the pasted text, and the browser would put it
//   in the textarea too. (Text dropped on the terminal never reaches the
//   textarea, which lies under the screen.)
// - WebKit turns a space of a textarea's text into U+00A0 where text is
//   inserted next to it: the textarea's U+00A0 reads as a space. It types
//   a character beyond U+FFFF as the end of a composition that none began
//   (insertFromComposition), which can replace the character before the
//   caret when a script set the textarea's text: such an insertion is its
//   text put at the selection, as a text box puts it.
// - xterm.js empties its textarea when it loses focus: until it has it
//   again, the textarea's text says nothing of the line, and on focus it
//   gets the line's text back.
function listenToTextarea(terminal, line) {
  const textarea = terminal.textarea;
  let composing = false;
  // Whether the textarea's text is the line's (it is not while the
  // terminal is not focused).
  let attached = document.activeElement === textarea;
  // Whether xterm.js sent data for the key event being handled.
  let sent = false;
  // An insertion that no composition began: the text box before it, and
  // what it inserts.
  let lone = null;
  const sync = () => {
    const text = line.text();
    if (attached && !composing && textarea.value !== text) {
      textarea.value = text;
      textarea.setSelectionRange(text.length, text.length);
    }
  };
  // Makes the line the textarea's text: erases back to where the two part,
  // then types the rest.
  const follow = () => {
    if (!attached) {
      return;
    }
    const typed = Array.from(line.text());
    const boxed = Array.from(textarea.value.replace(/\u00a0/g, ' '));
    let same = 0;
    while (same < typed.length && same < boxed.length && typed[same].replace('\u00a0', ' ') === boxed[same]) {
      same += 1;
    }
    const added = boxed.slice(same).join('').replace(/[\x00-\x08\x0b-\x0c\x0e-\x1f\x7f]/g, '');
    if (same < typed.length || added !== '') {
      line.type('\x7f'.repeat(typed.length - same) + added);
    }
  };
  const onData = terminal.onData(() => { sent = true; });
  const around = {
    keydown: (event) => {
      sent = false;
      // A key an input method or a phone's keyboard handles (229), or one
      // that gives a character beyond U+FFFF (Firefox types it through a
      // composition): the textarea tells what it did.
      if (composing || event.keyCode === 229 ||
          (Array.from(event.key).length === 1 && event.key.codePointAt(0) > 0xFFFF)) {
        event.stopPropagation();
      }
    },
    keypress: () => { sent = false; },
    compositionstart: (event) => {
      event.stopPropagation();
      composing = true;
    },
    compositionupdate: (event) => event.stopPropagation(),
    compositionend: (event) => {
      event.stopPropagation();
      composing = false;
      follow();
      sync();
    },
    beforeinput: (event) => {
      if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
        event.preventDefault();
        line.type('\r');
      } else if (event.inputType === 'insertFromComposition' && !composing && event.data) {
        lone = { text: textarea.value, start: textarea.selectionStart, end: textarea.selectionEnd, data: event.data };
      }
    },
    input: () => {
      if (lone !== null) {
        const { text, start, end, data } = lone;
        lone = null;
        textarea.value = text.slice(0, start) + data + text.slice(end);
        textarea.setSelectionRange(start + data.length, start + data.length);
      }
      follow();
      sync();
    },
    blur: () => { attached = false; },
    focus: () => {
      attached = true;
      sync();
    },
    paste: (event) => event.preventDefault(),
  };
  // After xterm.js's own listeners: a key it sent data for (at its keydown
  // or its keypress) inserts nothing.
  const afterKey = (event) => {
    if (sent) {
      event.preventDefault();
    }
    sent = false;
  };
  const listen = (add) => {
    for (const [name, listener] of Object.entries(around)) {
      terminal.element[add](name, listener, true);
    }
    textarea[add]('keydown', afterKey);
    textarea[add]('keypress', afterKey);
  };
  listen('addEventListener');
  sync();
  return {
    sync,
    dispose: () => {
      listen('removeEventListener');
      onData.dispose();
    },
  };
}
