// What zolt-draw and zolt-gcode say about their fields, each line beside
// the field whose option it names, and the page's words about zolt-gcode's
// run: what it still needs of the fields, and why its program is withheld.

import { $, say, show_list } from './dom.js';
import { GROUPS, OPTIONS, PROGRAM_NAME, field_id, group_rows, rows_named } from './options.js';
import { show_program } from './program.js';
import { describe, lines_of } from './text.js';

export function crash_text(program, r)
{
    return PROGRAM_NAME[program] + ' stopped: ' + describe(r.crash);
}

// Puts each line of a program's message beside the field whose option it
// names, with the page's word on which field that is; the other lines go
// to `box`. `lines` is empty when the program said nothing or did not run.
export function show_program_lines(program, lines, box)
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
        const invalid = said.length > 0 ? 'true' : 'false';
        for (const input of $('row-' + field_id(row)).querySelectorAll('input, select'))
            if (input.getAttribute('aria-invalid') !== invalid)
                input.setAttribute('aria-invalid', invalid);
    }
    show_list(box, rest.map((text) => ({ text })), 'p');
}

// How a field is named in the page's own notes: “Depth below …” (--depth).
function field_name(row)
{
    return '\u201c' + row.label + '\u201d (' + row.option + ')';
}

// What a program still needs of a group, in the page's notes: the field
// chosen, and the other choices of its group.
function needed_name(row)
{
    const others = group_rows(row).filter((r) => r !== row);
    if (others.length === 0)
        return field_name(row);
    return field_name(row) + ', or as \u201c' + GROUPS[row.required] + '\u201d ' +
           others.map((r) => r.choose + ' (' + r.option + ')').join(' or ');
}

// The page's words on two fields that must agree and do not (clash_of).
function clash_text(c)
{
    return field_name(c.row) + ' is ' + c.own + ' and the drawing\'s ' + c.other +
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
        why = 'withheld: fill in ' + missing.map(needed_name).join('; ');
    else if (gcode.clash.length > 0)
        why = 'withheld: ' + gcode.clash.map(clash_text).join('; ');
    else if (g.status !== 0)
        why = 'withheld: zolt-gcode refused, see the G-code options';
    const lines = g ? lines_of(g.stderr) : [];
    if (g && g.crash)
        lines.push(crash_text('gcode', g));
    show_program_lines('gcode', lines, $('gcode-messages'));
    const needs = $('gcode-needs');
    const note = missing.length > 0 ? 'zolt-gcode needs ' + missing.map(needed_name).join('; ') + '.'
                                    : gcode.clash.map((c) => 'zolt-gcode is not run: ' + clash_text(c) + '.').join(' ');
    needs.hidden = !report || note === '';
    say(needs, needs.hidden ? '' : note);
    for (const c of gcode.clash)
        $(field_id(c.row)).setAttribute('aria-invalid', 'true');
    show_program(g, why);
}
