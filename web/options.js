// The options of zolt-draw and zolt-gcode as fields of the page: one row of
// OPTIONS for each field, each field one command-line option of its program.
// The page builds the field from its row, shows the option beside it, so the
// page teaches the command line, and gives the program that option whenever
// the field holds a value; an empty field leaves the option out, and the
// program takes its own default.
//
// A row:
//   program   'draw' (zolt-draw) or 'gcode' (zolt-gcode)
//   option    the option's name: '--depth'
//   kind      'number'  a text field for a number; its text is the value
//             'text'    a text field for words; its text is the value
//             'choice'  a list of `choices`, [value, words] each
//             'flag'    a box; ticked gives the option, which takes no value
//             'point'   two text fields, X and Y, given as X,Y
//   label     what the field is, in a machinist's words
//   default   what the program takes when the field is empty, as its --help
//             says (for a point: X,Y); shown in the empty field
//   value     (number, point) the value's name in the program's --help
//   required  the name of a group of rows of which the program needs one:
//             it is not run until each group gives its option. The rows of
//             a group of more than one are alternatives: the page shows a
//             choice among them, named by GROUPS, and the field of the one
//             chosen; `choose` is the row's words in that choice, and a
//             flag chosen there gives its option with no box to tick
//   needs     [option] or [option, value]: the option of the same program
//             this one is given with (given at all, or with that value);
//             without it the field stands disabled and gives nothing
//   follows   an empty field takes what the same option's field of that
//             program gives, so the drilling follows the drawing
//   need      (required) what the program still needs while the field gives
//             nothing, in the words of a sentence: 'the spindle speed in rpm'
//   same      (with follows) the two fields give one value: while both are
//             filled and differ the program is not run (a program in
//             inches beside a drawing in millimetres would drill wrong),
//             and the followed field says what this one gives

import { $, element } from './dom.js';

// The choice of each group of alternatives: what it chooses, in a
// machinist's words.
export const GROUPS = {
    hole: 'How deep each hole goes',
    feed: 'Plunge feed',
    spindle: 'Spindle',
};

export const OPTIONS = [
    { program: 'draw', option: '--title', kind: 'text', value: 'TEXT',
      label: 'Name of the part, in the title block', default: 'the data file\'s first line' },
    { program: 'draw', option: '--units', kind: 'choice',
      label: 'Unit of the report, for the title block, the tables and a true scale',
      default: 'the data file\'s, unnamed', choices: [['in', 'inches'], ['mm', 'millimetres']] },
    { program: 'draw', option: '--scale', kind: 'choice',
      label: 'Scale of the sheet (a fixed one needs the unit)', default: 'fit',
      choices: ['fit', '50:1', '20:1', '10:1', '5:1', '2:1', '1:1', '1:2', '1:5', '1:10'].map((q) => [q, q]) },
    { program: 'draw', option: '--paper', kind: 'choice',
      label: 'Paper, landscape', default: 'A4',
      choices: [['a4', 'A4'], ['a3', 'A3'], ['letter', 'Letter'], ['tabloid', 'Tabloid']] },
    { program: 'draw', option: '--template', kind: 'flag', needs: ['--units'],
      label: 'A 1:1 template to punch the holes from' },
    { program: 'draw', option: '--centre', kind: 'point', value: 'X,Y',
      label: 'Bolt circle centre', default: '0,0' },
    { program: 'draw', option: '--start-angle', kind: 'number', value: 'A',
      label: 'Angle of hole 0, degrees counter-clockwise', default: '0' },
    { program: 'draw', option: '--standard', kind: 'choice',
      label: 'Drafting conventions: number forms, 5\u00d7 or 5X, projection symbol, basic bolt circle',
      default: 'ISO, ASME with inches', choices: [['iso', 'ISO'], ['asme', 'ASME']] },
    { program: 'draw', option: '--depth', kind: 'number', value: 'D',
      label: 'Depth of every hole, on the callouts (empty: no depth)', default: 'none' },
    { program: 'draw', option: '--tolerance', kind: 'text', value: 'TEXT',
      label: 'General tolerance note, such as ISO 2768-m', default: 'none' },
    { program: 'draw', option: '--position-tolerance', kind: 'number', value: 'T',
      label: 'Position tolerance of the holes, a diameter, in a frame on the callouts', default: 'none' },
    { program: 'draw', option: '--drawing-number', kind: 'text', value: 'TEXT',
      label: 'Drawing number, in the title block', default: 'blank' },
    { program: 'draw', option: '--revision', kind: 'text', value: 'TEXT',
      label: 'Revision of the drawing', default: 'blank' },
    { program: 'draw', option: '--material', kind: 'text', value: 'TEXT',
      label: 'Material of the part', default: 'blank' },
    { program: 'draw', option: '--drawn-by', kind: 'text', value: 'TEXT',
      label: 'Who drew it', default: 'blank' },
    { program: 'draw', option: '--date', kind: 'text', value: 'TEXT',
      label: 'Date of the drawing (none unless given)', default: 'blank' },

    { program: 'gcode', option: '--units', kind: 'choice', required: 'units', follows: 'draw', same: true,
      need: 'the unit of the hole sizes',
      label: 'Unit of the hole sizes, the drawing\'s unless chosen', default: '',
      choices: [['in', 'inches (G20)'], ['mm', 'millimetres (G21)']] },
    { program: 'gcode', option: '--depth', kind: 'number', value: 'D', required: 'hole', choose: 'to a depth',
      need: 'the depth of the holes',
      label: 'Depth below the top of the part, Z0', default: '' },
    { program: 'gcode', option: '--through', kind: 'number', value: 'T', required: 'hole',
      choose: 'through the part', need: 'the thickness of the part, to drill through',
      label: 'Thickness of the part: each drill goes through, its point and a breakthrough further',
      default: '' },
    { program: 'gcode', option: '--point-angle', kind: 'number', value: 'A', needs: ['--through'],
      label: 'Point angle of the drills, degrees', default: '118' },
    { program: 'gcode', option: '--feed', kind: 'number', value: 'F', required: 'feed', choose: 'per minute',
      need: 'the plunge feed per minute',
      label: 'Plunge feed per minute', default: '' },
    { program: 'gcode', option: '--feed-per-rev', kind: 'number', value: 'f', required: 'feed',
      choose: 'per revolution', need: 'the feed per revolution',
      label: 'Plunge feed per revolution: each drill\'s F is f S', default: '' },
    { program: 'gcode', option: '--spindle', kind: 'number', value: 'RPM', required: 'spindle', choose: 'rpm',
      need: 'the spindle speed in rpm',
      label: 'Spindle speed, rpm', default: '' },
    { program: 'gcode', option: '--surface-speed', kind: 'number', value: 'V', required: 'spindle',
      choose: 'surface speed', need: 'the cutting speed',
      label: 'Cutting speed, m/min with mm, ft/min with inches: each drill\'s S is V / (\u03c0 D)',
      default: '' },
    { program: 'gcode', option: '--spindle-by-hand', kind: 'flag', required: 'spindle', choose: 'by hand',
      need: 'a stop to start the spindle by hand',
      label: 'The program stops (M0) for you to start the spindle' },
    { program: 'gcode', option: '--max-rpm', kind: 'number', value: 'N',
      label: 'Fastest spindle speed any tool gets, rpm', default: '99999' },
    { program: 'gcode', option: '--control', kind: 'choice',
      label: 'The machine\'s control', default: 'linuxcnc',
      choices: [['linuxcnc', 'LinuxCNC'], ['fanuc', 'Fanuc'], ['grbl', 'Grbl']] },
    { program: 'gcode', option: '--program-number', kind: 'number', value: 'N', needs: ['--control', 'fanuc'],
      label: 'Program number, O', default: '1000' },
    { program: 'gcode', option: '--wcs', kind: 'choice',
      label: 'Work offset', default: 'G54',
      choices: ['G54', 'G55', 'G56', 'G57', 'G58', 'G59'].map((g) => [g, g]) },
    { program: 'gcode', option: '--coolant', kind: 'choice',
      label: 'Coolant', default: 'off',
      choices: [['flood', 'flood (M8)'], ['mist', 'mist (M7)'], ['off', 'off']] },
    { program: 'gcode', option: '--peck', kind: 'number', value: 'Q',
      label: 'Peck depth (G83)', default: 'none: G81' },
    { program: 'gcode', option: '--peck-all', kind: 'flag', needs: ['--peck'],
      label: 'Every drill pecks, not only those deeper than 3 diameters' },
    { program: 'gcode', option: '--chip-break', kind: 'flag', needs: ['--peck'],
      label: 'Pecks break the chip (G73) instead of coming out of the hole' },
    { program: 'gcode', option: '--spot-depth', kind: 'number', value: 'S',
      label: 'Spot every hole first, this deep, with a 90\u00b0 spot drill (G82)', default: 'none' },
    { program: 'gcode', option: '--spot-tool', kind: 'number', value: 'N', needs: ['--spot-depth'],
      label: 'Number of the spot drill', default: 'after the drills' },
    { program: 'gcode', option: '--retract', kind: 'number', value: 'R',
      label: 'Retract plane, R', default: '0.1 in, 2 mm' },
    { program: 'gcode', option: '--clearance', kind: 'number', value: 'C',
      label: 'Clearance height for rapids and tool changes', default: '1 in, 25 mm' },
    { program: 'gcode', option: '--first-tool', kind: 'number', value: 'N',
      label: 'Number of the first tool', default: '1' },
    { program: 'gcode', option: '--centre', kind: 'point', value: 'X,Y', follows: 'draw',
      label: 'Bolt circle centre', default: '0,0' },
    { program: 'gcode', option: '--start-angle', kind: 'number', value: 'A', follows: 'draw',
      label: 'Angle of hole 0, degrees counter-clockwise', default: '0' },
    { program: 'gcode', option: '--spin-up', kind: 'number', value: 'SECONDS',
      label: 'Wait after each spindle start, seconds', default: '2 on Grbl, 0 otherwise' },
    { program: 'gcode', option: '--no-optional-stop', kind: 'flag',
      label: 'No optional stop (M1) between tools' },
    { program: 'gcode', option: '--no-block-numbers', kind: 'flag', needs: ['--control', 'fanuc'],
      label: 'Fanuc blocks without N numbers' },
    { program: 'gcode', option: '--one-program', kind: 'flag', needs: ['--control', 'grbl'],
      label: 'One program for every tool, changed at machine Z0 (a tool setter or tools of fixed length); '
             + 'without it Grbl gets one program per tool' },
    { program: 'gcode', option: '--tool-change-z', kind: 'number', value: 'Z', needs: ['--one-program'],
      label: 'Machine Z of a tool change in one program', default: '0' },
    { program: 'gcode', option: '--park', kind: 'point', value: 'X,Y',
      label: 'Park at the end, machine coordinates', default: 'none' },
    { program: 'gcode', option: '--allow-overlap', kind: 'flag',
      label: 'Write the program even when holes overlap' },
];

export const PROGRAM_NAME = { zolt: 'zolt', fit: 'zolt-fit', draw: 'zolt-draw', gcode: 'zolt-gcode' };
const OPTION_NAME = /--[a-z][a-z-]*/g;          // an option named in a program's message
// A program's messages that name their fields in words, not by option:
// each with the options of the fields it is about.
const NAMED_IN_WORDS = [
    { program: 'gcode', words: /^zolt-gcode: clearance \S+ is below the retract plane /,
      options: ['--clearance', '--retract'] },
];
const COORDINATES = ['x', 'y'];

// The id of a row's field (of each text field of a point, with -x or -y):
// gcode-depth, draw-centre.
export function field_id(row)
{
    return row.program + '-' + row.option.slice(2);
}

function row_of(program, option)
{
    return OPTIONS.find((r) => r.program === program && r.option === option) || null;
}

// The rows that give one value with this one (same).
function sharers(row)
{
    return OPTIONS.filter((r) => r.same && r.follows === row.program && r.option === row.option);
}

// The words of a choice's value in a row's list.
function choice_words(row, value)
{
    const c = row.choices.find((ch) => ch[0] === value);
    return c ? c[1] : value;
}

// The rows of a row's group of alternatives, in the table's order: more
// than one when the page offers a choice among them.
export function group_rows(row)
{
    return row.required ? OPTIONS.filter((r) => r.program === row.program && r.required === row.required) : [row];
}

function is_alternative(row)
{
    return group_rows(row).length > 1;
}

// The id of a group's choice: gcode-choose-spindle. Its first entry, the
// group's first row, has the value ''; each other entry is its row's option.
function choice_id(row)
{
    return row.program + '-choose-' + row.required;
}

// The row chosen in a row's group.
function chosen_row(row)
{
    const rows = group_rows(row);
    const option = rows.length > 1 ? $(choice_id(row)).value : '';
    return rows.find((r) => r.option === option) || rows[0];
}

// Whether a row may give its option now: chosen in its group, and with the
// option it needs given.
function row_stands(row)
{
    if (is_alternative(row) && chosen_row(row) !== row)
        return false;
    if (!row.needs)
        return true;
    const needed = row_of(row.program, row.needs[0]);
    const v = row_value(needed);
    return row.needs.length > 1 ? v === row.needs[1] : v !== '' && v !== false;
}

// Every element of the page that holds a value of the options, with what
// it may hold: {id, kind: 'text' | 'choice' | 'flag', values (choice)}.
export function option_inputs()
{
    const inputs = [];
    for (const row of OPTIONS) {
        const id = field_id(row);
        if (is_alternative(row) && group_rows(row)[0] === row)
            inputs.push({ id: choice_id(row), kind: 'choice',
                          values: group_rows(row).map((r, i) => (i === 0 ? '' : r.option)) });
        if (row.kind === 'flag' && is_alternative(row))
            continue;           // its group's choice gives it
        if (row.kind === 'point')
            COORDINATES.forEach((c) => inputs.push({ id: id + '-' + c, kind: 'text' }));
        else if (row.kind === 'choice')
            inputs.push({ id, kind: 'choice', values: ['', ...row.choices.map((c) => c[0])] });
        else
            inputs.push({ id, kind: row.kind === 'flag' ? 'flag' : 'text' });
    }
    return inputs;
}

function text_input(id, describedBy, words)
{
    return element('input', { id, type: 'text', ...(words ? {} : { inputmode: 'decimal' }), spellcheck: 'false',
                              autocomplete: 'off', 'aria-describedby': describedBy });
}

// The markup of one row: its label, its control, its option and a place
// for what the program says about it.
function field_of(row)
{
    const id = field_id(row);
    const option = element('span', { class: 'option', id: 'opt-' + id }, [
        element('code', { text: row.option + (row.value ? ' ' + row.value : '') })]);
    if (row.follows)
        option.appendChild(element('span', { class: 'follows',
                                             text: ' empty: as ' + PROGRAM_NAME[row.follows] + '\'s' }));
    if (row.needs)
        option.appendChild(element('span', { class: 'follows', text: ' with ' + row.needs.join(' ') }));
    for (const r of sharers(row))
        option.appendChild(element('span', { class: 'follows', id: 'shared-' + field_id(r) }));
    const message = element('div', { class: 'field-message console-lines', id: 'msg-' + id, role: 'alert' });
    message.hidden = true;
    const commas = element('div', { class: 'comma-hint', id: 'commas-' + id, role: 'status' });
    commas.hidden = true;
    const describedBy = 'opt-' + id + ' msg-' + id + ' commas-' + id;
    let box;
    if (row.kind === 'point') {
        const coords = COORDINATES.flatMap((c) => [
            element('label', { for: id + '-' + c, class: 'coordinate', text: c.toUpperCase() }),
            text_input(id + '-' + c, describedBy),
        ]);
        box = element('fieldset', { class: 'field point', id: 'row-' + id }, [
            element('legend', { text: row.label }),
            element('span', { class: 'control' }, coords), option, message, commas]);
    } else if (row.kind === 'flag' && is_alternative(row)) {
        box = element('div', { class: 'field flag', id: 'row-' + id }, [
            element('p', { class: 'control', id, text: row.label }), option, message, commas]);
    } else if (row.kind === 'flag') {
        const input = element('input', { id, type: 'checkbox', 'aria-describedby': describedBy });
        box = element('div', { class: 'field flag', id: 'row-' + id }, [
            element('span', { class: 'control' }, [input, element('label', { for: id, text: row.label })]),
            option, message, commas]);
    } else {
        let control;
        if (row.kind === 'choice') {
            control = element('select', { id, 'aria-describedby': describedBy },
                              [['', row.required ? 'choose…' : 'default: ' + row.default], ...row.choices].map(
                                  ([v, words]) => element('option', { value: v, text: words })));
        } else {
            control = text_input(id, describedBy, row.kind === 'text');
        }
        if (row.required)
            control.setAttribute('aria-required', 'true');
        box = element('div', { class: 'field', id: 'row-' + id }, [
            element('label', { for: id, text: row.label }),
            element('span', { class: 'control' }, [control]), option, message, commas]);
    }
    return box;
}

// The choice among a group's alternatives, each entry its words and its
// option.
function choice_of(row)
{
    const id = choice_id(row);
    const message = element('div', { class: 'field-message', id: 'msg-' + id });
    message.hidden = true;
    const select = element('select', { id, 'aria-describedby': 'opt-' + id },
                           group_rows(row).map((r, i) => element('option', {
                               value: i === 0 ? '' : r.option, text: r.choose + ' (' + r.option + ')' })));
    return element('div', { class: 'field group', id: 'row-' + id }, [
        element('label', { for: id, text: GROUPS[row.required] }),
        element('span', { class: 'control' }, [select]),
        element('span', { class: 'option', id: 'opt-' + id, text: 'one of ' + group_rows(row).length }),
        message]);
}

// Puts every field of OPTIONS in its program's form, in the table's order,
// each group's choice before its first row.
export function build_fields()
{
    for (const row of OPTIONS) {
        if (is_alternative(row) && group_rows(row)[0] === row)
            $(row.program + '-fields').appendChild(choice_of(row));
        $(row.program + '-fields').appendChild(field_of(row));
    }
    show_defaults();
}

// The value of a row's field, or '' when it gives none (true or false for a
// flag): the text as typed, without the spaces around it; an empty field of
// a row that follows another takes that one's value.
function row_value(row)
{
    const id = field_id(row);
    if (!row_stands(row))
        return row.kind === 'flag' ? false : '';
    if (row.kind === 'flag')
        return is_alternative(row) || $(id).checked;
    const followed = row.follows ? row_of(row.follows, row.option) : null;
    if (row.kind === 'choice') {
        const own = $(id).value;
        return own !== '' || !followed ? own : row_value(followed);
    }
    if (row.kind === 'number' || row.kind === 'text') {
        const own = $(id).value.trim();
        return own !== '' || !followed ? own : row_value(followed);
    }
    // a point: each coordinate typed, or followed, or the default's
    const base = followed ? coordinates(followed) : ['', ''];
    const got = coordinates(row).map((c, i) => (c !== '' ? c : base[i]));
    if (got.every((c) => c === ''))
        return '';
    const fallback = row.default.split(',');
    return got.map((c, i) => (c !== '' ? c : fallback[i])).join(',');
}

function coordinates(row)
{
    return COORDINATES.map((c) => $(field_id(row) + '-' + c).value.trim());
}

// A point whose coordinate holds a comma: on the command line the comma
// parts X from Y, so the page gives no such point, and says why in the
// words typed. The coordinates typed that hold one, {row, coordinate, text}.
function comma_coordinates(row)
{
    if (row.kind !== 'point' || !row_stands(row))
        return [];
    const followed = row.follows ? row_of(row.follows, row.option) : null;
    const base = followed ? coordinates(followed) : ['', ''];
    return coordinates(row).map((c, i) => ({ coordinate: COORDINATES[i].toUpperCase(), text: c !== '' ? c : base[i] }))
        .filter((c) => c.text.includes(','));
}

// The coordinate left empty, 'X' or 'Y', of a point typed half whose
// default is no point ('none'), so that the empty one has nothing to take:
// null when there is none.
function half_point(row)
{
    if (row.kind !== 'point' || !row_stands(row) || row.default.split(',').length === 2)
        return null;
    const followed = row.follows ? row_of(row.follows, row.option) : null;
    const base = followed ? coordinates(followed) : ['', ''];
    const got = coordinates(row).map((c, i) => (c !== '' ? c : base[i]));
    if (got.every((c) => c === '') || got.every((c) => c !== ''))
        return null;
    return COORDINATES[got.indexOf('')].toUpperCase();
}

// The value of a row's own field, and of the field it follows, when the
// two are to give one value (same), both are filled and they differ: null
// otherwise.
function clash_of(row)
{
    if (!row.same || !row_stands(row))
        return null;
    const own = $(field_id(row)).value;
    const other = row_value(row_of(row.follows, row.option));
    return own !== '' && other !== '' && own !== other ? { row, own, other } : null;
}

// The options the fields give a program, in the table's order, the rows
// it still needs, the one chosen of each group that gives nothing, and
// the fields that differ from those they must agree with (clash_of), and
// the page's refusals of fields it cannot give ({args, missing, clash,
// refused: [{row, text}]}): a program with a clash or a refusal is not run.
export function program_options(program)
{
    const args = [];
    const missing = [];
    const clash = [];
    const refused = [];
    for (const row of OPTIONS.filter((r) => r.program === program)) {
        const half = half_point(row);
        if (half) {
            refused.push({ row, text: half + ' is empty: ' + row.option + ' takes both X and Y, and has no ' +
                                      half + ' of its own to give, so ' + PROGRAM_NAME[program] +
                                      ' is not run: type ' + half + ', or empty the other too.' });
            continue;
        }
        const commas = comma_coordinates(row);
        if (commas.length > 0) {
            const c = commas[0];
            refused.push({ row, text: c.coordinate + ' \u201c' + c.text + '\u201d holds a comma, and in ' +
                                      row.option + ' X,Y a comma parts X from Y, so ' + PROGRAM_NAME[program] +
                                      ' is not run: write ' + c.text.replace(/,/g, '.') +
                                      ' for a decimal, and Y in its own field.' });
            continue;
        }
        const c = clash_of(row);
        if (c)
            clash.push(c);
        const v = row_value(row);
        if (v === '' || v === false) {
            if (row.required && chosen_row(row) === row)
                missing.push(row);
        } else if (v === true) {
            args.push(row.option);
        } else {
            args.push(row.option, v);
        }
    }
    return { args, missing, clash, refused };
}

// What an empty field stands for, shown in it: the program's default, or
// the value of the field it follows; and which fields stand: the one
// chosen of each group shown, the others hidden, and a field disabled
// while the option it needs is not given.
export function show_defaults()
{
    for (const row of OPTIONS) {
        const id = field_id(row);
        const box = $('row-' + id);
        const shown = !is_alternative(row) || chosen_row(row) === row;
        if (box.hidden === shown)
            box.hidden = !shown;
        const off = row.needs ? !row_stands(row) : false;
        for (const input of box.querySelectorAll('input, select'))
            if (input.disabled !== off)
                input.disabled = off;
        const followed = row.follows ? row_of(row.follows, row.option) : null;
        if (row.kind === 'number' || row.kind === 'text') {
            const v = followed ? row_value(followed) : '';
            $(id).placeholder = v !== '' ? v : row.default;
        } else if (row.kind === 'choice' && followed) {
            show_followed_choice(row, followed);
        } else if (row.kind === 'point') {
            const base = followed ? coordinates(followed) : ['', ''];
            const fallback = row.default.split(',');
            COORDINATES.forEach((c, i) => {
                $(id + '-' + c).placeholder = base[i] !== '' ? base[i] : fallback[i] ?? '';
            });
        }
    }
}

// An empty list that follows another says what it takes; and the list it
// follows, when the two give one value, says what this one gives.
function show_followed_choice(row, followed)
{
    const v = row_value(followed);
    const first = $(field_id(row)).options[0];
    const words = v !== '' ? 'as ' + PROGRAM_NAME[followed.program] + '\'s: ' + choice_words(row, v)
                           : (row.required ? 'choose…' : 'default: ' + row.default);
    if (first.textContent !== words)
        first.textContent = words;
    if (!row.same)
        return;
    const own = $(field_id(row)).value;
    const name = ' ' + PROGRAM_NAME[row.program];
    let note = name + ' takes it: ' + choice_words(row, v);
    if (v === '' && own === '')
        note = name + ' needs it too: choose it here or in its own field';
    else if (v === '')
        note = name + ' takes ' + choice_words(row, own) + ', chosen in its own field';
    else if (clash_of(row))
        note = name + ' takes ' + choice_words(row, own) + ', not this one: choose one for both';
    const shared = $('shared-' + field_id(row));
    if (shared.textContent !== note)
        shared.textContent = note;
}

// The rows of a program whose options a line of its message names, of
// those shown: a line about an alternative not chosen stands under its section.
export function rows_named(program, line)
{
    const rows = [];
    const options = [...line.matchAll(OPTION_NAME)].map((m) => m[0]);
    for (const n of NAMED_IN_WORDS)
        if (n.program === program && n.words.test(line))
            options.push(...n.options);
    for (const option of options) {
        const row = row_of(program, option);
        if (row && !rows.includes(row) && !$('row-' + field_id(row)).hidden)
            rows.push(row);
    }
    return rows;
}
