// What zolt says, as its console shows it: the bells and the answers where
// zolt took them, the minimum and the defaults beside the answers, and its
// lines about the data file or a refused diameter beside them; or, for a
// spacing measured straight across, zolt-fit's lines, each beside what it
// is about. Everything shown is a program's own bytes.

import { $, say, show_if } from './dom.js';
import { crash_text } from './messages.js';
import { PROGRAM_NAME } from './options.js';
import { DATA_NAME } from './runner.js';
import { bytes_of_lines, lines_of, text_of } from './text.js';

const BELL = 7;
const MINIMUM_LINE = /Minimum bolt circle diameter = [^\n]*/;  // after the prompt: no echo
const SPACING_PROMPT = /Desired hole-to-hole spacing \[([^\]\n]*)\] \? /g;
const DIAMETER_PROMPT = /Desired bolt circle diameter \[([^\]\n]*)\] \? /g;
const RESULT_LINE = /For a bcd = [^\n]*/;
const WARNING_LINE = /^WARNING: [^\n]*/gm;

// zolt-fit's lines about its data file (ZOLT.DAT: or ZOLT.DAT:3:) and about
// a diameter below the least; the report's lines that say what it found.
const FIT_DATA_LINE = new RegExp('^zolt-fit: ' + DATA_NAME.replace('.', '\\.') + ':');
const FIT_DIAMETER_LINE = new RegExp('^zolt-fit: (' + DATA_NAME.replace('.', '\\.') + ': )?bolt circle diameter ');
const REPORT_FOUND_LINES = 2;       // the bolt circle diameter, the spacing
const FIT_LEAST = 'the least one';  // zolt-fit's diameter when none is given
// zolt's spacing when none is typed, its prompt's default: the page gives
// zolt-fit the same for an empty spacing, so that an empty field means one
// thing however the spacing is measured
export const ZOLT_SPACING = '0.1';
const LEAST_FIELD = /"min_bcd":\s*([^,}\s]+)/;    // in zolt-fit's JSON

// What the answers' fields are, for each way the spacing is measured.
const MEASURES = {
    arc: { heading: 'zolt\'s two questions',
           spacing: 'The metal left between neighbouring holes, along the bolt circle.' +
                    ' Empty takes zolt\'s default, in brackets.',
           diameter: 'Empty takes the minimum above; zolt refuses a smaller one.' },
    web: { heading: 'zolt-fit\'s spacing and diameter',
           spacing: 'The least metal between any two holes, neighbours or not, straight across.' +
                    ' Empty takes ' + ZOLT_SPACING + ', zolt\'s default.',
           diameter: 'Empty takes the least one; zolt-fit refuses a smaller one.' },
};

// Fills `node` with console bytes: each bell a visible mark that keeps its
// byte, each answer after the prompt that took it (marks[offset] = text).
function show_console(node, bytes, marks)
{
    const frag = document.createDocumentFragment();
    let from = 0;
    const flush = (to) => {
        if (to > from)
            frag.appendChild(document.createTextNode(text_of(bytes.subarray(from, to))));
        from = to;
    };
    for (let i = 0; i <= bytes.length; i++) {
        if (marks && marks.has(i)) {
            flush(i);
            const a = document.createElement('span');
            const m = marks.get(i);
            a.className = m.className;
            a.dataset.answer = m.text;
            frag.appendChild(a);
        }
        if (i < bytes.length && bytes[i] === BELL) {
            flush(i);
            const b = document.createElement('span');
            b.className = 'bell';
            b.setAttribute('role', 'img');
            b.setAttribute('aria-label', 'bell');
            b.title = 'bell';
            b.textContent = '\u0007';
            frag.appendChild(b);
            from = i + 1;
        }
    }
    flush(bytes.length);
    node.replaceChildren(frag);
}

// Console lines beside a field: hidden when there are none, and left alone
// while they stay the same.
function show_lines(node, bytes)
{
    show_if(node, bytes.length > 0);
    if (node.textContent !== text_of(bytes))
        show_console(node, bytes, null);
}

function last_match(text, pattern)
{
    let found = null;
    for (const m of text.matchAll(pattern))
        found = m;
    return found;
}

// Shows zolt's run: the console, the minimum and the defaults beside the
// answers, the lines it says about the data file or a refused diameter.
// Returns what the page says of the run: {reporter: the program whose
// report is shown, found and warnings: its lines for the result, and
// whether it refused the diameter or the spacing or stopped at the data file}.
export function show_zolt(z, answers)
{
    show_lines($('spacing-refusal'), new Uint8Array(0));
    $('spacing').setAttribute('aria-invalid', 'false');
    const shownTo = z.waitAt >= 0 ? z.waitAt : z.stdout.length;
    const shown = z.stdout.subarray(0, shownTo);
    const marks = new Map();
    z.reads.forEach((at, i) => {
        if (at <= shownTo)
            marks.set(at, { className: 'answer-mark', text: answers[i] });
    });
    if (z.waitAt >= 0)
        marks.set(shownTo, { className: 'waiting', text: '' });
    show_console($('transcript'), shown, marks);

    const text = text_of(shown);
    const minimum = text.match(MINIMUM_LINE);
    say($('minimum'), minimum ? minimum[0] : '');
    const sp = last_match(text, SPACING_PROMPT);
    $('spacing').placeholder = sp ? sp[1] : '';
    const dp = last_match(text, DIAMETER_PROMPT);
    $('diameter').placeholder = dp ? dp[1] : '';

    // zolt stopped before its first question: what it said is about the data file
    show_lines($('data-errors'), z.reads.length === 0 ? shown : new Uint8Array(0));
    // refused: what zolt said after the last answer, down to its question
    const last = z.reads.length > 0 ? z.reads[z.reads.length - 1] : 0;
    show_lines($('refusal'), z.waitAt >= 0 ? z.stdout.subarray(last, z.waitAt) : new Uint8Array(0));
    $('diameter').setAttribute('aria-invalid', z.waitAt >= 0 ? 'true' : 'false');

    let status;
    if (z.crash)
        status = crash_text('zolt', z);
    else if (z.waitAt >= 0)
        status = 'zolt refused the diameter and asks again: type another one.';
    else
        status = 'zolt ended with status ' + z.status + '.';
    say($('run-status'), status);

    const result = text.match(RESULT_LINE);
    return { reporter: PROGRAM_NAME.zolt, found: result ? [result[0]] : [],
             warnings: [...text.matchAll(WARNING_LINE)].map((m) => m[0]),
             refused: z.waitAt >= 0, stopped: z.reads.length === 0, spacingRefused: false };
}

// Shows zolt-fit's run (f) for a spacing measured straight across: each of
// its lines beside what it is about, the data file, the spacing or the
// diameter, and the rest under its command line. Returns what show_zolt
// does, the report's first lines as what was found.
export function show_fit(f, report)
{
    const lines = lines_of(f.stderr);
    if (f.crash)
        lines.push(crash_text('fit', f));
    const data = [];
    const spacing = [];
    const diameter = [];
    const rest = [];
    for (const line of lines) {
        if (line.includes('--bcd') || FIT_DIAMETER_LINE.test(line))
            diameter.push(line);
        else if (FIT_DATA_LINE.test(line))
            data.push(line);
        else if (line.includes('--spacing'))
            spacing.push(line);
        else
            rest.push(line);
    }
    show_lines($('data-errors'), bytes_of_lines(data));
    show_lines($('spacing-refusal'), bytes_of_lines(spacing));
    show_lines($('refusal'), bytes_of_lines(diameter));
    show_lines($('fit-messages'), bytes_of_lines(rest));
    $('spacing').setAttribute('aria-invalid', spacing.length > 0 ? 'true' : 'false');
    $('diameter').setAttribute('aria-invalid', diameter.length > 0 ? 'true' : 'false');
    say($('minimum'), '');
    $('spacing').placeholder = ZOLT_SPACING;
    $('diameter').placeholder = FIT_LEAST;
    say($('fit-status'), f.crash ? crash_text('fit', f) : 'zolt-fit ended with status ' + f.status + '.');
    const found = report ? text_of(report).split('\n').slice(0, REPORT_FOUND_LINES) : [];
    return { reporter: PROGRAM_NAME.fit, found, warnings: [], refused: diameter.length > 0,
             stopped: data.length > 0, spacingRefused: spacing.length > 0 };
}

// Shows the best order that zolt-fit found, from its JSON (bytes, or null
// for none): the data file's holes in their new order, whether the order
// is proven the least, its least circle against the data file's order's.
export function show_best_order(json)
{
    const node = $('best-order');
    show_if(node, json !== null);
    if (json === null) {
        say(node, '');
        return;
    }
    const r = JSON.parse(text_of(json));
    const proof = r.optimal ? 'proven the least of every order'
                            : 'the best found, not proven; no order goes below ' + r.lower_bound;
    say(node, 'Best order: holes ' + r.order.join(', ') + ' of the data file, ' + proof + '. Least circle ' +
              r.min_bcd + ', against ' + r.given_order_bcd + ' in the data file\'s order.');
}

// Shows zolt-fit's least circle straight across as a number, in the
// JSON's own digits (bytes, or null when zolt-fit wrote none: along the
// circle zolt says its minimum itself).
export function show_least(json)
{
    if (json === null)
        return;
    const m = text_of(json).match(LEAST_FIELD);
    say($('minimum'), m ? 'Least bolt circle diameter straight across = ' + m[1] : '');
}

// Shows the page for the way the spacing is measured: zolt's console, or
// zolt-fit's command line and lines, and the words about the answers.
export function show_measure(across)
{
    const m = across ? MEASURES.web : MEASURES.arc;
    show_if($('console-section'), !across);
    show_if($('fit-run'), across);
    say($('answers-heading'), m.heading);
    say($('spacing-hint'), m.spacing);
    say($('diameter-hint'), m.diameter);
}
