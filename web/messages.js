// What zolt-draw and zolt-gcode say about their fields, each line beside
// the field whose option it names, and the page's words about zolt-gcode's
// run: what it still needs of the fields, and why its program is withheld.
// Beside a number field written with a decimal comma, what the program
// makes of it; beside a point that cannot be given, why.

import { field_hint, show_hints } from './commas.js';
import { $, say, show_list } from './dom.js';
import { offer } from './downloads.js';
import { OPTIONS, PROGRAM_NAME, field_id, group_rows, rows_named } from './options.js';
import { GCODE_NAME } from './runner.js';
import { describe, lines_of } from './text.js';

export function crash_text(program, r)
{
    return PROGRAM_NAME[program] + ' stopped: ' + describe(r.crash);
}

// Puts each line of a program's message beside the field whose option it
// names, with the page's word on which field that is; the other lines go
// to `box`. `lines` is empty when the program said nothing or did not run.
export function show_program_lines(program, lines, box, refused = [])
{
    const beside = new Map();
    const rest = [];
    for (const line of lines) {
        const rows = rows_named(program, line);
        if (rows.length === 0)
            rest.push(line);
        for (const row of rows) {
            if (!beside.has(row))
                beside.set(row, []);
            beside.get(row).push(line);
        }
    }
    for (const row of OPTIONS.filter((r) => r.program === program)) {
        const said = beside.get(row) || [];
        const shown = said.map((text) => ({ text, className: 'said problem' }));
        if (said.length > 0)
            shown.push({ text: row.option + ' is the field ' + '\u201c' + row.label + '\u201d.',
                         className: 'field-note' });
        show_list($('msg-' + field_id(row)), shown, 'p');
        const own = refused.filter((r) => r.row === row).map((r) => r.text);
        show_hints('commas-' + field_id(row), row.kind === 'number' && !$(field_id(row)).disabled
            ? [...own, field_hint($(field_id(row)).value, false, PROGRAM_NAME[program])] : own);
        const invalid = said.length > 0 || own.length > 0 ? 'true' : 'false';
        for (const input of $('row-' + field_id(row)).querySelectorAll('input, select'))
            if (input.getAttribute('aria-invalid') !== invalid)
                input.setAttribute('aria-invalid', invalid);
    }
    show_list(box, rest.map((text) => ({ text })), 'p');
}

// What a program still needs of a group, in a machinist's words: the field
// chosen, and the other choices of its group.
function needed_words(row)
{
    const others = group_rows(row).filter((r) => r !== row);
    return row.need + (others.length === 0 ? '' : ' (or ' + others.map((r) => r.need).join(', or ') + ')');
}

// The rows still needed, as the end of a sentence: A, B and C.
function needed_sentence(missing)
{
    const words = missing.map(needed_words);
    return words.length < 2 ? words.join('') : words.slice(0, -1).join(', ') + ' and ' + words[words.length - 1];
}

// Shows zolt-gcode's run (g; null when it was not run), with what it needs
// when the fields do not give it yet (missing rows).
export function show_gcode(g, report, missing, reporter, refused = [])
{
    let why = '';
    if (!report)
        why = 'withheld: ' + reporter + ' wrote no report';
    else if (missing.length > 0)
        why = 'withheld: zolt-gcode needs ' + needed_sentence(missing);
    else if (refused.length > 0)
        why = 'withheld: zolt-gcode is not run, see \u201c' + refused[0].row.label + '\u201d';
    else if (g.status !== 0)
        why = 'withheld: zolt-gcode refused, see the G-code options';
    else if (!g.files[GCODE_NAME])
        why = 'withheld: on Grbl zolt-gcode writes one program per tool; tick \u201cOne program\u201d for one file';
    const lines = g ? lines_of(g.stderr) : [];
    if (g && g.crash)
        lines.push(crash_text('gcode', g));
    show_program_lines('gcode', lines, $('gcode-messages'), refused);
    const needs = $('gcode-needs');
    needs.hidden = !report || missing.length === 0;
    say(needs, needs.hidden ? '' : 'zolt-gcode writes the program once you give it ' + needed_sentence(missing) +
                                   '.');
    offer('get-gcode', g && g.status === 0 ? g.files[GCODE_NAME] : null, 'text/plain', why);
}
