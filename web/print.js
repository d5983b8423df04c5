// Printing: the sheet alone, on a page of its own paper size at 1:1, then
// the report (style.css lays out the rest).

import { $ } from './dom.js';

const PAPER_LENGTH = /^\d+(\.\d+)?(mm|cm|in)$/;    // a sheet's size as CSS prints it

// The sheet prints alone on a page of its own paper size.
const printSheet = new CSSStyleSheet();
document.adoptedStyleSheets = [...document.adoptedStyleSheets, printSheet];

let printedSize = '';

export function print_size(read)
{
    const ok = read && PAPER_LENGTH.test(read.width || '') && PAPER_LENGTH.test(read.height || '');
    const size = ok ? read.width + ' ' + read.height : '';
    if (size === printedSize)
        return;
    printedSize = size;
    printSheet.replaceSync(size ? '@page sheet { size: ' + size + '; margin: 0 }\n' +
                                  '@media print { #drawing { width: ' + read.width + '; height: ' + read.height + ' } }'
                                : '');
}

// The print button prints the page: the sheet, then the report.
export function take_print()
{
    $('print').addEventListener('click', () => window.print());
}
