// The ladder as a table in the page, under the terminal: the summary line
// as its caption, a row per sell price with its cells as the program
// printed them, and a note when the table shows only the first rows (a
// table of a million rows would freeze the tab). The section is given by
// the elements of index.html it fills.

// Rows the table shows at most.
export const tableRows = 1000;

export class LadderTable {
  // `elements`: section, caption, rows (the tbody), more (the note) and
  // link (the link to the section above the terminal).
  constructor(elements) {
    this.elements = elements;
  }

  // Shows `ladder` (a complete LadderReader); marks 'table shown' once the
  // browser has drawn it.
  show(ladder) {
    const { section, caption, rows, more, link } = this.elements;
    caption.textContent = ladder.summary;
    const body = document.createDocumentFragment();
    for (const cells of ladder.rows) {
      const row = document.createElement('tr');
      for (const cell of cells) {
        row.append(Object.assign(document.createElement('td'), { textContent: cell }));
      }
      body.append(row);
    }
    rows.replaceChildren(body);
    const left = ladder.count - ladder.rows.length;
    more.hidden = left === 0 && ladder.count > 0;
    more.textContent = ladder.count === 0 ? 'The ladder has no rows.'
      : `The table shows the first ${ladder.rows.length.toLocaleString('en-US')} of ` +
        `${ladder.count.toLocaleString('en-US')} rows. Download CSV has all of them.`;
    section.hidden = false;
    link.hidden = false;
    // Drawn after the next frame's paint.
    requestAnimationFrame(() => setTimeout(() => performance.mark('table shown'), 0));
  }

  clear() {
    const { section, caption, rows, link } = this.elements;
    section.hidden = true;
    link.hidden = true;
    caption.textContent = '';
    rows.replaceChildren();
    performance.clearMarks('last row drawn');
    performance.clearMarks('table shown');
  }
}
