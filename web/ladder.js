// The sell-price ladder read back out of the program's standard output, as
// the program printed it: its summary line and, for each row, the sell
// price, the gain per share and the take as their money text ("$11.00",
// "+$1.00", "$100.00"). Nothing is computed again here: the cells are the
// printed text, and the CSV is that text without "$", "+" and the
// thousands separators.
//
// The output reads: the prompts, the banner, a blank line, the summary, a
// blank line, one line per row ("\tSell @ $P(+$G)\t\tTake: $T"), a blank
// line, the summary again, a blank line and the banner. The ladder is
// complete once the summary stands again after its rows; anything else
// (a run that ended early, output of another shape) leaves it incomplete.

// A row; money text is digits, commas, a point, a minus, or nan and inf.
const money = '([-0-9.,a-z]+)';
const rowPattern = new RegExp(`^\\tSell @ \\$${money}\\(\\+\\$${money}\\)\\t\\tTake: \\$${money}$`);

// Reads the ladder from pieces of standard output given in order (bytes or
// text). Keeps the summary line, the first `keep` rows (each [price, gain,
// take] as printed) and the count of all rows; calls onRow(cells) for each
// row and onComplete() once, when the summary stands again after them.
export class LadderReader {
  constructor({ keep = Infinity, onRow = null, onComplete = null } = {}) {
    this.keep = keep;
    this.onRow = onRow;
    this.onComplete = onComplete;
    this.decoder = new TextDecoder();
    this.partial = '';  // the last line, not yet ended
    this.state = 'prompts';  // prompts, banner, summary, gap, rows, closing, complete, other
    this.summary = null;
    this.rows = [];
    this.count = 0;
  }

  get complete() {
    return this.state === 'complete';
  }

  // Takes the next piece of output; answers whether the ladder is complete.
  push(piece) {
    if (this.state === 'complete' || this.state === 'other') {
      return this.complete;
    }
    const text = typeof piece === 'string' ? piece : this.decoder.decode(piece, { stream: true });
    const lines = (this.partial + text).split('\n');
    this.partial = lines.pop();
    for (const line of lines) {
      this.line(line);
      if (this.state === 'complete' || this.state === 'other') {
        break;
      }
    }
    return this.complete;
  }

  line(line) {
    switch (this.state) {
      case 'prompts':
        if (line.startsWith('Download Free @ ')) {
          this.state = 'banner';
        }
        return;
      case 'banner':
        this.state = line === '' ? 'summary' : 'other';
        return;
      case 'summary':
        if (line.startsWith('Ticker: ')) {
          this.summary = line;
          this.state = 'gap';
        } else {
          this.state = 'other';
        }
        return;
      case 'gap':
        this.state = line === '' ? 'rows' : 'other';
        return;
      case 'rows': {
        if (line === '') {
          this.state = 'closing';
          return;
        }
        const cells = rowPattern.exec(line);
        if (!cells) {
          this.state = 'other';
          return;
        }
        const row = ['$' + cells[1], '+$' + cells[2], '$' + cells[3]];
        if (this.count < this.keep) {
          this.rows.push(row);
        }
        this.count += 1;
        if (this.onRow) {
          this.onRow(row);
        }
        return;
      }
      case 'closing':
        this.state = line === this.summary ? 'complete' : 'other';
        if (this.complete && this.onComplete) {
          this.onComplete();
        }
        return;
      default:
    }
  }
}

// The plain decimal of a cell's money text: "$1,000.00" -> "1000.00",
// "+$1.00" -> "1.00", "$-345.73" -> "-345.73", "$nan" -> "nan".
export function plainNumber(cell) {
  return cell.replace(/^\+?\$/, '').replaceAll(',', '');
}

// One CSV field (RFC 4180): quoted where it holds a comma, a quote or a
// line break, its quotes doubled.
function field(text) {
  return /[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

// The ladder in `output` (the whole standard output) as CSV, RFC 4180 with
// CRLF line ends: the header sell_price,gain_per_share,take and a line per
// row, every row; null if the output holds no complete ladder.
// ladderCsv('...\tSell @ $11.00(+$1.00)\t\tTake: $100.00\n...') -> 'sell_price,gain_per_share,take\r\n11.00,1.00,100.00\r\n'
export function ladderCsv(output) {
  const lines = ['sell_price,gain_per_share,take\r\n'];
  const reader = new LadderReader({
    keep: 0,
    onRow: (row) => lines.push(row.map((cell) => field(plainNumber(cell))).join(',') + '\r\n'),
  });
  return reader.push(output) ? lines.join('') : null;
}
