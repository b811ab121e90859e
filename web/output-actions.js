// What the page gives of a run to keep or pass on: Copy and Save (the
// standard output so far), and for a complete ladder Download CSV, Share
// (the CSV to the system's share sheet, where the browser can share files)
// and Print (the browser's print; page.css's print styles leave the ladder
// alone on the sheet, dated). Each works on the run that `current()`
// answers (run.js), or does nothing when there is none. Save and the CSV
// hand the output to the Blob in the pieces it came in, uncopied; Copy
// takes a text, the output's copy, so it takes at most copyLimit bytes.
import { keptOutputLimit } from './host.js';
import { ladderCsv } from './ladder.js';

// Output that Copy puts on the clipboard at most: as text it takes its
// bytes once or twice again, and V8's strings stop short of 2^29
// characters.
export const copyLimit = 2 ** 24;

// The limits as people read them: 1 GiB, 16 MiB.
const size = (bytes) => (bytes >= 2 ** 30 ? `${bytes / 2 ** 30} GiB` : `${bytes / 2 ** 20} MiB`);

// What the page says once a run's output has passed what it keeps.
export const droppedNote = `The output passed ${size(keptOutputLimit)}, more than the page ` +
  'keeps, so it keeps none of it: Copy, Save and Download CSV give nothing for this run. ' +
  'The program for Linux or Windows writes a ladder of any length to a file.';

// sell-ladder-TICKER.EXTENSION for a ladder whose summary line names
// TICKER, or sell-ladder.EXTENSION before it has one. A character that a
// file name may not hold on some system becomes _, and the ticker is cut
// to its first 100 characters (code points).
// fileName('ABC', 'csv') -> 'sell-ladder-ABC.csv'; fileName('A/B', 'txt') -> 'sell-ladder-A_B.txt'
// fileName(null, 'txt') -> 'sell-ladder.txt'; fileName('', 'csv') -> 'sell-ladder.csv'
export function fileName(ticker, extension) {
  if (ticker === null || ticker === '') {
    return `sell-ladder.${extension}`;
  }
  const safe = ticker.replace(/[\u0000-\u001f\u007f"*/:<>?\\|]/gu, '_');
  return `sell-ladder-${Array.from(safe).slice(0, 100).join('')}.${extension}`;
}

// The local date as YYYY-MM-DD.
function today() {
  const now = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}

// What the page says when the browser could not hold a file to save.
const refusedNote = (what, bytes) => `The browser could not hold the ${bytes.toLocaleString('en-US')} ` +
  `bytes of ${what} (it keeps a page's files to a share of the memory), so nothing was saved. ` +
  'The program for Linux or Windows writes a ladder of any length to a file.';

// Downloads a Blob of `parts` as `name`. Resolves to the Blob's size, or
// to -size where the browser could not hold it and nothing was saved: a
// browser keeps a page's Blobs to a share of its memory (headless Chromium
// to 2% of it), and past that the Blob reads as an error.
async function download(parts, type, name) {
  const blob = new Blob(parts, { type });
  if (blob.size > 0) {
    try {
      await blob.slice(blob.size - 1).arrayBuffer();
    } catch {
      return -blob.size;
    }
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  return blob.size;
}

// Whether this browser can hand files to the system's share sheet.
function canShareFiles() {
  return typeof navigator.canShare === 'function' && typeof navigator.share === 'function' &&
    navigator.canShare({ files: [new File([''], 'sell-ladder.csv', { type: 'text/csv' })] });
}

export class OutputActions {
  // `buttons`: copy, save, csv, share and print; `said`: the status lines
  // kept (Copy's) and csv (the ladder's); `printedOn`: where the sheet
  // says the date it was printed.
  constructor(current, { buttons, said, printedOn }) {
    this.current = current;
    this.said = said;
    this.printedOn = printedOn;
    buttons.copy.addEventListener('click', () => this.copy());
    buttons.save.addEventListener('click', () => this.save());
    buttons.csv.addEventListener('click', () => this.downloadCsv());
    buttons.share.hidden = !canShareFiles();
    buttons.share.addEventListener('click', () => this.share());
    buttons.print.addEventListener('click', () => window.print());
    window.addEventListener('beforeprint', () => this.date());
  }

  // The page's ladder is new: nothing said about the last one, and the
  // sheet dated today (again when printed).
  clear() {
    this.said.kept.textContent = '';
    this.said.csv.textContent = '';
    this.date();
  }

  date() {
    this.printedOn.textContent = today();
  }

  // The run's output has passed what the page keeps.
  dropped() {
    this.said.kept.textContent = droppedNote;
  }

  copy() {
    const run = this.current();
    const pieces = run?.outputPieces();
    if (!pieces) {
      if (run) {
        this.dropped();
      }
      return;
    }
    const bytes = pieces.reduce((sum, piece) => sum + piece.length, 0);
    if (bytes > copyLimit) {
      this.said.kept.textContent = `The output so far is ${bytes.toLocaleString('en-US')} bytes, ` +
        `more than Copy takes (${size(copyLimit)}): Save gives all of it.`;
      return;
    }
    const decoder = new TextDecoder();
    const text = pieces.map((piece) => decoder.decode(piece, { stream: true })).join('') +
      decoder.decode();
    navigator.clipboard.writeText(text).then(
      () => { this.said.kept.textContent = 'The output so far is on the clipboard.'; },
      (error) => { this.said.kept.textContent = `Could not copy: ${error.message}`; });
  }

  async save() {
    const run = this.current();
    const pieces = run?.outputPieces();
    if (!pieces) {
      if (run) {
        this.dropped();
      }
      return;
    }
    const saved = await download(pieces, 'text/plain;charset=utf-8', fileName(run.ticker, 'txt'));
    if (saved < 0) {
      this.said.kept.textContent = refusedNote('output', -saved);
    }
  }

  // The run's ladder as a CSV File, or null if it has none (or the page
  // has moved on to another run meanwhile).
  async csvFile() {
    const run = this.current();
    if (!run || !run.ladderComplete) {
      return null;
    }
    const pieces = run.outputPieces();
    if (!pieces) {
      this.said.csv.textContent = droppedNote;
      return null;
    }
    this.said.csv.textContent = 'Making the CSV…';
    const parts = await ladderCsv(pieces);
    this.said.csv.textContent = '';
    if (parts === null || this.current() !== run) {
      return null;
    }
    return new File(parts, fileName(run.ticker, 'csv'), { type: 'text/csv' });
  }

  async downloadCsv() {
    const file = await this.csvFile();
    if (file && await download([file], 'text/csv;charset=utf-8', file.name) < 0) {
      this.said.csv.textContent = refusedNote('the CSV', file.size);
    }
  }

  async share() {
    const file = await this.csvFile();
    if (!file) {
      return;
    }
    try {
      await navigator.share({ files: [file], title: this.current().summary });
    } catch (error) {
      // The person closed the share sheet: nothing to say.
      if (error.name !== 'AbortError') {
        this.said.csv.textContent = `Could not share: ${error.message}`;
      }
    }
  }
}
