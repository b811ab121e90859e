// What the page gives of a run to keep or pass on: Copy and Save (the
// standard output so far), and for a complete ladder Download CSV, Share
// (the CSV to the system's share sheet, where the browser can share files)
// and Print (the browser's print; page.css's print styles leave the ladder
// alone on the sheet, dated). Each works on the run that `current()`
// answers (run.js), or does nothing when there is none.
import { ladderCsv } from './ladder.js';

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

// Downloads a Blob of `parts` as `name`.
function download(parts, type, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob(parts, { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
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

  copy() {
    const run = this.current();
    if (!run) {
      return;
    }
    navigator.clipboard.writeText(new TextDecoder().decode(run.output())).then(
      () => { this.said.kept.textContent = 'The output so far is on the clipboard.'; },
      (error) => { this.said.kept.textContent = `Could not copy: ${error.message}`; });
  }

  save() {
    const run = this.current();
    if (run) {
      download([run.output()], 'text/plain;charset=utf-8', fileName(run.ticker, 'txt'));
    }
  }

  // The run's ladder as a CSV File, or null if it has none (or the page
  // has moved on to another run meanwhile).
  async csvFile() {
    const run = this.current();
    if (!run || !run.ladderComplete) {
      return null;
    }
    this.said.csv.textContent = 'Making the CSV…';
    const parts = await ladderCsv(run.outputPieces());
    this.said.csv.textContent = '';
    if (parts === null || this.current() !== run) {
      return null;
    }
    return new File(parts, fileName(run.ticker, 'csv'), { type: 'text/csv' });
  }

  async downloadCsv() {
    const file = await this.csvFile();
    if (file) {
      download([file], 'text/csv;charset=utf-8', file.name);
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
