// Printing: the sheet alone, on a page of its own paper size at 1:1, then
// the report on the same paper, upright (style.css lays out the rest, and
// what is printed when there is no sheet: the refusal).

import { $ } from './dom.js';

const PAPER_LENGTH = /^(\d+(?:\.\d+)?)(mm|cm|in)$/;    // a sheet's size as CSS prints it
const MM_PER = { mm: 1, cm: 10, in: 25.4 };
const REPORT_MARGIN = '15mm';

// The sheet prints alone on a page of its own paper size.
const printSheet = new CSSStyleSheet();
document.adoptedStyleSheets = [...document.adoptedStyleSheets, printSheet];

let printedSize = '';

function mm_of(length)
{
    const m = PAPER_LENGTH.exec(length);
    return Number(m[1]) * MM_PER[m[2]];
}

// The pages' sizes from the sheet read (sheet.js): the sheet's own, and the
// report's, the same paper upright. Without a sheet the pages keep the
// paper of the last one.
export function print_size(read)
{
    if (!read || !PAPER_LENGTH.test(read.width || '') || !PAPER_LENGTH.test(read.height || ''))
        return;
    const size = read.width + ' ' + read.height;
    if (size === printedSize)
        return;
    printedSize = size;
    const upright = mm_of(read.width) <= mm_of(read.height) ? size : read.height + ' ' + read.width;
    printSheet.replaceSync('@page sheet { size: ' + size + '; margin: 0 }\n' +
                           '@page { size: ' + upright + '; margin: ' + REPORT_MARGIN + ' }\n' +
                           '@media print { #drawing { width: ' + read.width + '; height: ' + read.height + ' } }');
}

// The print button prints the page: the sheet, then the report.
export function take_print()
{
    $('print').addEventListener('click', () => window.print());
}
