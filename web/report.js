// The report and its download, and the result line in the results bar:
// what was found and what zolt and zolt-draw warn of, or why there is no
// layout.

import { $, say, show_list } from './dom.js';
import { offer } from './downloads.js';
import { PROGRAM_NAME } from './options.js';
import { FIT_CSV_NAME, FIT_JSON_NAME } from './runner.js';
import { text_of } from './text.js';

export function show_report(report, reporter)
{
    const text = report ? text_of(report) : '';
    say($('report'), text);
    say($('report-note'), report ? '' : reporter === PROGRAM_NAME.zolt ? 'No report: see zolt\'s console.'
                                                                       : 'No report: see what zolt-fit said.');
    offer('get-report', report, 'text/plain', 'withheld: ' + reporter + ' wrote no report');
}

// The result line, read out at each change: what zolt found
// and what zolt and zolt-draw warn of.
export function show_result(said, report, drawWarnings)
{
    const reporter = said.reporter;
    const lines = [];
    if (report) {
        for (const f of said.found)
            lines.push({ text: f, className: 'found' });
        for (const w of said.warnings)
            lines.push({ text: w, className: 'warning' });
        for (const w of drawWarnings)
            lines.push({ text: w, className: 'draw-warning' });
    } else if (said.refused) {
        lines.push({ text: 'No layout: ' + reporter + ' refused the diameter.', className: 'problem' });
    } else if (said.spacingRefused) {
        lines.push({ text: 'No layout: ' + reporter + ' refused the spacing.', className: 'problem' });
    } else if (said.stopped) {
        lines.push({ text: 'No layout: ' + reporter + ' stopped at the data file.', className: 'problem' });
    } else {
        lines.push({ text: 'No layout: ' + reporter + ' wrote no report.', className: 'problem' });
    }
    show_list($('result'), lines, 'p');
}

// zolt-fit's JSON and CSV of the layout (bytes, or null when it wrote
// none), offered when the spacing is measured straight across, where
// zolt-fit made the report.
export function show_fit_files(json, csv, across, reporter)
{
    const why = !across ? 'withheld: zolt-fit runs when the spacing is measured straight across'
                        : 'withheld: ' + reporter + ' wrote no layout';
    offer('get-fit-json', json, 'application/json', why);
    offer('get-fit-csv', csv, 'text/csv', why);
    for (const [link, name] of [['get-fit-json', FIT_JSON_NAME], ['get-fit-csv', FIT_CSV_NAME]])
        $(link).download = name;
}
