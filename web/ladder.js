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

import { banner, row, summary } from './printed-text.js';

// A row, the program's fixed text around its three amounts; money text is
// digits, commas, a point, a minus, or nan and inf.
const money = '([-0-9.,a-z]+)';
const literal = (text) => text.replace(/[\\^$.*+?()[\]{}|]/g, '\\$&');
const rowPattern = new RegExp(`^${literal(row.price)}${money}${literal(row.gain)}${money}` +
  `${literal(row.take)}${money}$`);

// Reads the ladder from pieces of standard output given in order (bytes or
// text). Keeps the summary line and the ticker it names ("Ticker: ABC -
// Cost Of ..." -> "ABC"), the first `keep` rows (each [price, gain,
// take] as printed: "$11.00", "+$1.00", "$100.00") and the count of all
// rows; calls onRow(price, gain, take) with each row's three money texts
// (as printed, without their "$" and "+$": "11.00", "1.00", "100.00") and
// onComplete() once, when the summary stands again after the rows.
export class LadderReader {
  constructor({ keep = Infinity, onRow = null, onComplete = null } = {}) {
    this.keep = keep;
    this.onRow = onRow;
    this.onComplete = onComplete;
    this.decoder = new TextDecoder();
    this.partial = '';  // the last line, not yet ended
    this.state = 'prompts';  // prompts, banner, summary, gap, rows, closing, complete, other
    this.summary = null;
    this.ticker = null;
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
        if (line.startsWith(banner)) {
          this.state = 'banner';
        }
        return;
      case 'banner':
        this.state = line === '' ? 'summary' : 'other';
        return;
      case 'summary':
        if (line.startsWith(summary.ticker)) {
          this.summary = line;
          const shares = line.indexOf(summary.shares);
          this.ticker = shares < 0 ? null : line.slice(summary.ticker.length, shares);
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
        if (this.count < this.keep) {
          this.rows.push(['$' + cells[1], '+$' + cells[2], '$' + cells[3]]);
        }
        this.count += 1;
        if (this.onRow) {
          this.onRow(cells[1], cells[2], cells[3]);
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
// Money text without its "$" or "+$" is taken as it is.
export function plainNumber(cell) {
  const money = cell.startsWith('$') ? cell.slice(1) : cell.startsWith('+$') ? cell.slice(2) : cell;
  return money.includes(',') ? money.replaceAll(',', '') : money;
}

// Resolves once the browser has had its turn (a message to itself: a
// timeout of 0 would wait at least 4 ms once nested).
function turn() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

// The ladder in `pieces` (the whole standard output, as the Uint8Arrays or
// strings it came in) as CSV, RFC 4180 with CRLF line ends: the header
// sell_price,gain_per_share,take and a line per row, every row. Resolves to
// the CSV's UTF-8 bytes in parts (a Blob's parts), or to null if the output
// holds no complete ladder. It gives the browser its turn every megabyte of
// output, so that a million rows do not freeze the tab. No field needs
// quotes: money text holds no quote, and its commas go.
// ladderCsv(['...\tSell @ $11.00(+$1.00)\t\tTake: $100.00\n...']) -> the bytes of 'sell_price,gain_per_share,take\r\n11.00,1.00,100.00\r\n'
export async function ladderCsv(pieces) {
  const encoder = new TextEncoder();
  const parts = [];
  let lines = ['sell_price,gain_per_share,take\r\n'];
  const reader = new LadderReader({
    keep: 0,
    onRow: (price, gain, take) => lines.push(`${plainNumber(price)},${plainNumber(gain)},${plainNumber(take)}\r\n`),
  });
  // A piece at a time, of at most 64 KiB: lines split from one string of
  // many megabytes come out far slower to match.
  const most = 1 << 16;
  let since = 0;
  for (const piece of pieces) {
    const bytes = typeof piece === 'string' ? encoder.encode(piece) : piece;
    for (let at = 0; at < bytes.length; at += most) {
      reader.push(bytes.subarray(at, at + most));
      parts.push(encoder.encode(lines.join('')));
      lines = [];
      since += Math.min(most, bytes.length - at);
      if (since >= 1 << 20) {
        since = 0;
        await turn();
      }
    }
  }
  parts.push(encoder.encode(lines.join('')));
  return reader.complete ? parts.filter((part) => part.length > 0) : null;
}
