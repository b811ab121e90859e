// The ladder as a table in the page, under the terminal: the summary line
// as its caption, a row per sell price with its cells as the program
// printed them, and a note when the table shows only the first rows (a
// table of a million rows would freeze the tab). The section is given by
// the elements of index.html it fills, and with it the sheet that prints
// in the table's place.

// Rows the table shows at most.
export const tableRows = 1000;

export class LadderTable {
  // `elements`: section, caption, rows (the tbody), more (the note), link
  // (the link to the section above the terminal) and sheet (the printed
  // tables).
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
    layOutSheet(this.elements.sheet, ladder, rows.parentElement.tHead);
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
    this.elements.sheet.replaceChildren();
    performance.clearMarks('last row drawn');
    performance.clearMarks('table shown');
  }
}

// The paper a printed page must fit, whichever of the usual two it is: A4's
// width and Letter's height, within page.css's @page margins.
const paper = { width: '210mm', height: '279.4mm' };
// What a page's measured height keeps back for rounding in the browser's
// own layout of the sheet.
const slack = 0.97;

// The ladder on paper, in `sheet`, which page.css prints in the table's
// place: the table cut into a table a page, each with the header and on a
// page of its own, so that every page has the header and no row is cut in
// two whether or not the browser repeats a table's header and keeps its
// rows whole (WebKit does neither). A page takes the rows that fit on it in
// a copy of the sheet laid out at the paper's width. Each table has a copy
// of `header`, the table's.
function layOutSheet(sheet, ladder, header) {
  const margin = pageMargin();
  const measure = document.createElement('div');
  measure.className = 'sheet-measure';
  measure.style.width = `calc(${paper.width} - 2 * ${margin})`;
  const room = document.createElement('div');
  room.style.height = `calc(${paper.height} - 2 * ${margin})`;
  const whole = sheetTable(ladder.summary, header);
  for (const cells of ladder.rows) {
    const row = whole.tBodies[0].insertRow();
    for (const cell of cells) {
      row.insertCell().textContent = cell;
    }
  }
  measure.append(room, whole);
  document.body.append(measure);
  const height = (element) => element.getBoundingClientRect().height;
  const pageHeight = height(room) * slack;
  const headerHeight = height(whole.tHead);
  const rows = Array.from(whole.tBodies[0].rows);
  const rowHeights = rows.map(height);
  let used = height(whole.caption) + headerHeight;
  measure.remove();
  const pages = [whole];
  for (const [i, row] of rows.entries()) {
    if (pages.at(-1).tBodies[0].rows.length > 0 && used + rowHeights[i] > pageHeight) {
      pages.push(sheetTable(null, header));
      used = headerHeight;
    }
    pages.at(-1).tBodies[0].append(row);
    used += rowHeights[i];
  }
  sheet.replaceChildren(...pages);
}

// A table of the sheet: with `summary` as its caption unless null, a copy
// of `header` and an empty body.
function sheetTable(summary, header) {
  const table = document.createElement('table');
  table.className = 'ladder';
  if (summary !== null) {
    table.createCaption().textContent = summary;
  }
  table.append(header.cloneNode(true));
  table.createTBody();
  return table;
}

// The margin of page.css's @page rule.
function pageMargin() {
  for (const sheet of document.styleSheets) {
    for (const rule of sheet.cssRules) {
      if (rule instanceof CSSPageRule) {
        return rule.style.getPropertyValue('margin');
      }
    }
  }
  throw new Error('no @page rule in the page\'s styles');
}
