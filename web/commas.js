// Decimal commas: where a data line or a field holds a comma between two
// digits, what the program will make of it, in words beside it. The
// programs' rules stay as they are; these words only say them.
//
// zolt reads a data line's value from its first field, and a comma ends a
// field, so "12,5" reads as 12. At its questions it scans a number and
// stops at the first character that is none, so "1,75" reads as 1.
// zolt-fit, zolt-draw and zolt-gcode take a number on their command line
// only whole, so they refuse "1,75".

import { $, show_list } from './dom.js';

const SEPARATORS = ',\t;';          // between the fields of a data line
const WHITE = ' \t\n\v\f\r';        // what zolt trims from a line and skips before a number
const MARK_START = 'STARTOFDATA';
const MARK_END = 'ENDOFDATA';
const END_OF_TEXT = '\u001a';       // character 26 ends a data file
const LINE_PIECE = 80;              // zolt reads a longer line as pieces of this many characters
// a number of digits only, then a comma and a digit: the trap; a number
// with a point or an exponent before the comma is taken to end there
const COMMA_NUMBER = /^([+-]?\d+),(\d+)/;

function trimmed(line)
{
    let a = 0;
    let b = line.length;
    while (b > a && WHITE.includes(line[b - 1]))
        b--;
    while (a < b && WHITE.includes(line[a]))
        a++;
    return line.slice(a, b);
}

// The words for a number typed with a comma: "12,5" reads as 12: write 12.5.
function reads_as(m, what)
{
    return '\u201c' + m[0] + '\u201d ' + what + m[1] + ': write ' + m[1] + '.' + m[2] + '.';
}

// The data lines of a data file's text whose value is written with a
// decimal comma: a line each, with its number in the file, from 1.
export function data_file_hints(text)
{
    const hints = [];
    const end = text.indexOf(END_OF_TEXT);
    const lines = (end >= 0 ? text.slice(0, end) : text).split('\n');
    let open = false;
    for (let n = 0; n < lines.length; n++) {
        if (lines[n].length > LINE_PIECE)
            continue;               // read in pieces: no word on what it gives
        const line = trimmed(lines[n]);
        if (line.includes(MARK_START)) {
            open = true;
            continue;
        }
        if (!open)
            continue;
        if (line.includes(MARK_END))
            break;
        if (line === '' || line[0] === ';')
            continue;
        let i = 0;
        while (i < line.length && SEPARATORS.includes(line[i]))
            i++;
        let field = line.slice(i);
        while (field !== '' && WHITE.includes(field[0]))
            field = field.slice(1);
        const m = field.match(COMMA_NUMBER);
        if (m)
            hints.push('Line ' + (n + 1) + ': ' + reads_as(m, 'reads as '));
    }
    return hints;
}

// The words for an answer or a number field typed with a decimal comma, or
// '' when it has none: `scans` whether the program reads the number up to
// the comma (zolt's questions) or refuses it (a command line's option).
export function field_hint(text, scans, program)
{
    let i = 0;
    while (i < text.length && WHITE.includes(text[i]))
        i++;
    const m = text.slice(i).match(COMMA_NUMBER);
    if (!m)
        return '';
    if (scans)
        return reads_as(m, 'reads as ');
    return '\u201c' + m[0] + '\u201d is no number to ' + program + ', which reads a point, not a comma: write ' +
           m[1] + '.' + m[2] + '.';
}

// Shows hints (lines; none hides the place) in their place.
export function show_hints(id, lines)
{
    show_list($(id), lines.filter((l) => l !== '').map((text) => ({ text })), 'p');
}
