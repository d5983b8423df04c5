// What zolt-draw and zolt-gcode say about their fields, each line beside
// the field whose option it names, and the page's words about zolt-gcode's
// run: what it still needs of the fields, and why its program is withheld.
// Beside a number field written with a decimal comma, what the program
// makes of it; beside a point that cannot be given, why.

import { field_hint, show_hints } from './commas.js';
import { $, say, show_list } from './dom.js';
import { OPTIONS, PROGRAM_NAME, field_id, group_rows, rows_named } from './options.js';
import { show_program } from './program.js';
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

// The page's words on two fields that must agree and do not (clash_of):
// the program's own value, and the drawing's.
function clash_text(c)
{
    return c.row.need + ' (' + c.row.option + ') is ' + c.own + ' and the drawing\'s ' + c.other +
           ': one value for both, or leave it empty to follow the drawing';
}

// Shows zolt-gcode's run (g; null when it was not run), with what it needs
// when the fields do not give it yet (gcode.missing rows) or give it twice
// over, differently (gcode.clash).
export function show_gcode(g, report, gcode, reporter)
{
    const missing = gcode.missing;
    let why = '';
    if (!report)
        why = 'withheld: ' + reporter + ' wrote no report';
    else if (missing.length > 0)
        why = 'withheld: zolt-gcode needs ' + needed_sentence(missing);
    else if (gcode.clash.length > 0)
        why = 'withheld: ' + gcode.clash.map(clash_text).join('; ');
    else if (gcode.refused.length > 0)
        why = 'withheld: zolt-gcode is not run, see \u201c' + gcode.refused[0].row.label + '\u201d';
    else if (g.status !== 0)
        why = 'withheld: zolt-gcode refused, see the G-code options';
    const lines = g ? lines_of(g.stderr) : [];
    if (g && g.crash)
        lines.push(crash_text('gcode', g));
    show_program_lines('gcode', lines, $('gcode-messages'), gcode.refused);
    const needs = $('gcode-needs');
    const note = missing.length > 0 ? 'zolt-gcode writes the program once you give it ' + needed_sentence(missing) + '.'
                                    : gcode.clash.map((c) => 'zolt-gcode is not run: ' + clash_text(c) + '.').join(' ');
    needs.hidden = !report || note === '';
    say(needs, needs.hidden ? '' : note);
    for (const c of gcode.clash)
        $(field_id(c.row)).setAttribute('aria-invalid', 'true');
    show_program(g, why);
}
