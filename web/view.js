// Showing the results: zolt's console with its bells and answers, or
// zolt-fit's lines, the lines a program says about a field beside that
// field, the report, zolt-draw's
// drawing and the text of its sheet, zolt-gcode's messages, and the download
// links. Everything shown is a program's own bytes, or the page's words
// about them; what a screen reader is told changes only when it changes.

const BELL = 7;
const CHUNK = 8192;                 // bytes per String.fromCharCode call
const MINIMUM_LINE = /Minimum bolt circle diameter = [^\n]*/;  // after the prompt: no echo
const RESULT_LINE = /For a bcd = [^\n]*/;
const WARNING_LINE = /^WARNING: [^\n]*/gm;
const SPACING_PROMPT = /Desired hole-to-hole spacing \[([^\]\n]*)\] \? /g;
const DIAMETER_PROMPT = /Desired bolt circle diameter \[([^\]\n]*)\] \? /g;

const MM_PER_CSS_PX = 25.4 / 96;    // the CSS pixel is 1/96 inch
const LEAST_TEXT_MM = 2;            // sheet text drawn smaller on screen is given as HTML too
// The groups of zolt-draw's sheet whose text is given as HTML tables.
const SHEET_TEXT = ['title-block', 'hole-table'];
const SHEET_TEXT_NAMES = { 'title-block': 'The title block', 'hole-table': 'The hole table' };
const PAPER_LENGTH = /^\d+(\.\d+)?(mm|cm|in)$/;    // a sheet's size as CSS prints it
const SVG_TYPE = 'image/svg+xml';
// zolt-fit's lines about its data file (ZOLT.DAT: or ZOLT.DAT:3:) and about
// a diameter below the least; the report's lines that say what it found.
const FIT_DATA_LINE = new RegExp('^zolt-fit: ' + DATA_NAME.replace('.', '\\.') + ':');
const FIT_DIAMETER_LINE = /^zolt-fit: bolt circle diameter /;
const REPORT_FOUND_LINES = 2;       // the bolt circle diameter, the spacing
const FIT_LEAST = 'the least one';  // zolt-fit's diameter when none is given

// What the answers' fields are, for each way the spacing is measured.
const MEASURES = {
    arc: { heading: 'zolt\'s two questions',
           spacing: 'The metal left between neighbouring holes, along the bolt circle.' +
                    ' Empty takes zolt\'s default, in brackets.',
           diameter: 'Empty takes the minimum above; zolt refuses a smaller one.' },
    web: { heading: 'zolt-fit\'s spacing and diameter',
           spacing: 'The least metal between any two holes, neighbours or not, straight across.' +
                    ' zolt-fit needs it.',
           diameter: 'Empty takes the least one; zolt-fit refuses a smaller one.' },
};

let reporter = PROGRAM_NAME.zolt;   // the program whose report is shown

// Bytes as text, one character per byte, so that the text holds every byte.
function text_of(bytes)
{
    let s = '';
    for (let i = 0; i < bytes.length; i += CHUNK)
        s += String.fromCharCode.apply(null, bytes.subarray(i, i + CHUNK));
    return s;
}

// Sets a node's text, but only when it changes: a live region is read out
// again at each change of its text, so unchanged words are left alone.
function say(node, text)
{
    if (node.textContent !== text)
        node.textContent = text;
}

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

// Shows or hides a node; setting `hidden` to what it is would still count
// as a change of a live region.
function show_if(node, shown)
{
    if (node.hidden === shown)
        node.hidden = !shown;
}

// Console lines beside a field: hidden when there are none, and left alone
// while they stay the same.
function show_lines(node, bytes)
{
    show_if(node, bytes.length > 0);
    if (node.textContent !== text_of(bytes))
        show_console(node, bytes, null);
}

// A list of lines as one node's children, each {text, className}, replaced
// at once and only when the text changes.
function show_list(node, lines, tag)
{
    const key = lines.map((l) => l.text).join('\n');
    show_if(node, lines.length > 0);
    if (node.dataset.shown === key && node.childElementCount === lines.length)
        return;
    node.dataset.shown = key;
    node.replaceChildren(...lines.map((l) => {
        const e = document.createElement(tag);
        e.textContent = l.text;
        if (l.className)
            e.className = l.className;
        return e;
    }));
}

function last_match(text, pattern)
{
    let found = null;
    for (const m of text.matchAll(pattern))
        found = m;
    return found;
}

function lines_of(bytes)
{
    return text_of(bytes).split('\n').filter((l) => l !== '');
}

// Lines of lines_of as the bytes they came from, each with its newline.
function bytes_of_lines(lines)
{
    return Uint8Array.from(lines.map((l) => l + '\n').join(''), (c) => c.charCodeAt(0));
}

// ---- downloads ----

// A download is offered by its link; its object URL is made only when the
// link is about to be used (hovered, focused, pressed), since making one
// costs more than the whole of some runs, and is given up with the bytes.
const offered = new Map();          // link id -> {bytes, type, url}
const LEND_EVENTS = ['pointerenter', 'focus', 'pointerdown', 'click'];

// Offers bytes through a link, or withholds it with the reason why.
function offer(id, bytes, type, why)
{
    const link = $(id);
    const old = offered.get(id);
    if (old && old.url)
        URL.revokeObjectURL(old.url);
    offered.delete(id);
    say($(id.replace(/^get-/, 'why-')), bytes ? '' : why);
    if (!bytes) {
        link.removeAttribute('href');
        link.setAttribute('aria-disabled', 'true');
        return;
    }
    offered.set(id, { bytes, type, url: null });
    link.href = '#' + id;           // a link until lend_url gives it its bytes
    link.setAttribute('aria-disabled', 'false');
}

// Gives a download link the object URL of its bytes, before the browser
// follows it.
function lend_url(e)
{
    const link = e.currentTarget;
    const o = offered.get(link.id);
    if (!o || o.url)
        return;
    o.url = URL.createObjectURL(new Blob([o.bytes], { type: o.type }));
    link.href = o.url;
}

const DOWNLOADS = ['get-report', 'get-gcode', ...DRAWINGS.map((d) => d.link)];

function lend_downloads()
{
    for (const id of DOWNLOADS)
        for (const ev of LEND_EVENTS)
            $(id).addEventListener(ev, lend_url);
}

// Every download withheld at once: the fields changed, and what the links
// hold is not what the fields now give.
function withhold_downloads(why)
{
    for (const id of DOWNLOADS)
        offer(id, null, '', why);
    $('print').disabled = true;
}

// ---- what a program says about its fields ----

// Puts each line of a program's message beside the field whose option it
// names, with the page's word on which field that is; the other lines go
// to `box`. `lines` is empty when the program said nothing or did not run.
function show_program_lines(program, lines, box)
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

// An exception in words; Emscripten's file system errors carry only a number.
function describe(e)
{
    if (e && e.errno !== undefined)
        return 'file system error ' + e.errno;
    return String(e && (e.stack || e.message) || e);
}

function crash_text(program, r)
{
    return PROGRAM_NAME[program] + ' stopped: ' + describe(r.crash);
}

// ---- zolt ----

// Shows zolt's run: the console, the minimum and the defaults beside the
// answers, the lines it says about the data file or a refused diameter.
// Returns zolt's lines for the result: {result, warnings}.
function show_zolt(z, answers)
{
    reporter = PROGRAM_NAME.zolt;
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
    return { found: result ? [result[0]] : [], warnings: [...text.matchAll(WARNING_LINE)].map((m) => m[0]),
             refused: z.waitAt >= 0, stopped: z.reads.length === 0, spacingRefused: false };
}

// ---- zolt-fit ----

// Shows zolt-fit's run (f) for a spacing measured straight across: each of
// its lines beside what it is about, the data file, the spacing or the
// diameter, and the rest under its command line. Returns what show_zolt
// does, the report's first lines as what was found.
function show_fit(f, report)
{
    reporter = PROGRAM_NAME.fit;
    const lines = lines_of(f.stderr);
    if (f.crash)
        lines.push(crash_text('fit', f));
    const data = [];
    const spacing = [];
    const diameter = [];
    const rest = [];
    for (const line of lines) {
        if (FIT_DATA_LINE.test(line))
            data.push(line);
        else if (line.includes('--bcd') || FIT_DIAMETER_LINE.test(line))
            diameter.push(line);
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
    $('spacing').placeholder = '';
    $('diameter').placeholder = FIT_LEAST;
    say($('fit-status'), f.crash ? crash_text('fit', f) : 'zolt-fit ended with status ' + f.status + '.');
    const found = report ? text_of(report).split('\n').slice(0, REPORT_FOUND_LINES) : [];
    return { found, warnings: [], refused: diameter.length > 0, stopped: data.length > 0,
             spacingRefused: spacing.length > 0 };
}

// Shows the page for the way the spacing is measured: zolt's console, or
// zolt-fit's command line and lines, and the words about the answers.
function show_measure(across)
{
    const m = across ? MEASURES.web : MEASURES.arc;
    show_if($('console-section'), !across);
    show_if($('fit-run'), across);
    say($('answers-heading'), m.heading);
    say($('spacing-hint'), m.spacing);
    say($('diameter-hint'), m.diameter);
}

function show_report(report)
{
    const text = report ? text_of(report) : '';
    say($('report'), text);
    say($('report-note'), report ? '' : reporter === PROGRAM_NAME.zolt ? 'No report: see zolt\'s console.'
                                                                       : 'No report: see what zolt-fit said.');
    offer('get-report', report, 'text/plain', 'withheld: ' + reporter + ' wrote no report');
}

// The line under the drawing, read out at each change: what zolt found
// and what zolt and zolt-draw warn of.
function show_result(said, report, drawWarnings)
{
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

// ---- the drawing ----

let sheet = null;                   // what the page read of the sheet shown (read_sheet)
let sheetWidth = null;              // the picture's width on screen, CSS px, once laid out

// What the page needs of zolt-draw's SVG beside the picture: its paper
// size, the text of SHEET_TEXT as tables, and the least size of that text,
// in the units of its viewBox. The title block: its title, then each label
// with the value under it. The hole table: its heads once (a table that
// goes on in columns repeats them), then a row for each hole.
function read_sheet(svg)
{
    const doc = new DOMParser().parseFromString(new TextDecoder().decode(svg), SVG_TYPE);
    const root = doc.documentElement;
    const box = (root.getAttribute('viewBox') || '').trim().split(/[\s,]+/).map(Number);
    const read = { width: root.getAttribute('width'), height: root.getAttribute('height'),
                   viewWidth: box.length === 4 ? box[2] : NaN, least: Infinity, tables: [] };
    for (const group of SHEET_TEXT) {
        const g = root.querySelector('g.' + group);
        if (!g)
            continue;
        const table = { group, caption: '', head: [], rows: [] };
        const holes = new Map();        // data-index -> its row
        let heads = true;               // still the first column's heads
        for (const t of g.querySelectorAll('text')) {
            const size = Number(t.closest('[font-size]')?.getAttribute('font-size'));
            if (size > 0)
                read.least = Math.min(read.least, size);
            const text = t.textContent;
            const kind = t.getAttribute('class') || '';
            const index = t.getAttribute('data-index');
            if (kind === 'title' && table.caption === '') {
                table.caption = text;
            } else if (kind === 'head') {
                heads = heads && !(table.head.length > 0 && text === table.head[0]);
                if (heads)
                    table.head.push(text);
            } else if (index !== null) {
                if (!holes.has(index)) {
                    holes.set(index, []);
                    table.rows.push(holes.get(index));
                }
                holes.get(index).push(text);
            } else if (kind === 'label' || table.rows.length === 0) {
                table.rows.push([text]);
            } else {
                table.rows[table.rows.length - 1].push(text);
            }
        }
        read.tables.push(table);
    }
    return read;
}

// The text of the sheet as tables, each in a frame that scrolls sideways
// when it is wider than the page: the first cell of a row heads it.
function sheet_tables(read)
{
    return read.tables.map(({ group, caption, head, rows }) => {
        const table = document.createElement('table');
        table.className = 'sheet-table ' + group;
        if (caption !== '')
            table.createCaption().textContent = caption;
        if (head.length > 0) {
            const tr = table.createTHead().insertRow();
            for (const text of head) {
                const th = document.createElement('th');
                th.scope = 'col';
                th.textContent = text;
                tr.appendChild(th);
            }
        }
        const body = table.createTBody();
        for (const cells of rows) {
            const tr = body.insertRow();
            cells.forEach((text, i) => {
                const td = document.createElement(i === 0 && cells.length > 1 ? 'th' : 'td');
                if (td.tagName === 'TH')
                    td.scope = 'row';
                td.textContent = text;
                tr.appendChild(td);
            });
        }
        const frame = document.createElement('div');
        frame.className = 'scroll-frame';
        const panel = document.createElement('div');
        panel.className = 'sheet-panel';
        panel.setAttribute('role', 'region');
        panel.setAttribute('aria-label', SHEET_TEXT_NAMES[group]);
        panel.appendChild(table);
        const cue = document.createElement('p');
        cue.className = 'scroll-cue';
        cue.textContent = 'The table goes on to the right: scroll it sideways.';
        frame.append(panel, cue);
        return frame;
    });
}

// Gives the sheet's text as HTML when the picture draws it smaller than
// LEAST_TEXT_MM on this screen; called again when the picture's width changes.
function fit_sheet_text()
{
    const box = $('sheet-text');
    const small = sheet !== null && sheet.tables.length > 0 && sheetWidth !== null &&
                  sheet.least * (sheetWidth / sheet.viewWidth) * MM_PER_CSS_PX < LEAST_TEXT_MM;
    show_if(box, small);
    $('sheet').classList.toggle('with-text', small);
    show_scroll_cues_soon();
}

// The sheet prints alone on a page of its own paper size.
const printSheet = new CSSStyleSheet();
document.adoptedStyleSheets = [...document.adoptedStyleSheets, printSheet];
let printedSize = '';

function print_size(read)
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

// Shows zolt-draw's runs (d: {name: run}, null when there was no report):
// the picture, the text of its sheet, the downloads and its messages.
// Returns zolt-draw's warnings, the lines of a run that drew.
function show_drawing(d, report)
{
    const svgRun = d ? d[SVG_NAME] : null;
    const svg = svgRun && svgRun.status === 0 ? svgRun.files[SVG_NAME] : null;
    let refused = false;
    for (const o of DRAWINGS) {
        const r = d ? d[o.name] : null;
        const bytes = r && r.status === 0 ? r.files[o.name] : null;
        refused = refused || (r !== null && bytes === null);
        offer(o.link, bytes, o.type, !report ? 'withheld: ' + reporter + ' wrote no report'
                                             : 'withheld: zolt-draw refused, see the drawing\'s options');
    }
    // a data: URL, not an object URL: the browser keeps no copy of each
    // picture it was once given, so its memory stays flat over the runs
    const img = $('drawing');
    if (svg) {
        img.src = 'data:' + SVG_TYPE + ';base64,' + btoa(text_of(svg));
        img.hidden = false;
    } else {
        img.removeAttribute('src');
        img.hidden = true;
    }
    sheet = svg ? read_sheet(svg) : null;
    $('sheet-text').replaceChildren(...(sheet ? sheet_tables(sheet) : []));
    fit_sheet_text();
    print_size(sheet);
    $('print').disabled = !svg;

    // a refusal is beside its field; warnings go under the drawing
    // (each run reads the same report with the same options: the lines of
    // the first, and any other line of the rest)
    const lines = [];
    for (const o of DRAWINGS) {
        const r = d ? d[o.name] : null;
        const own = r ? lines_of(r.stderr) : [];
        if (r && r.crash)
            own.push(crash_text('draw', r));
        lines.push(...(lines.length === 0 ? own : own.filter((l) => !lines.includes(l))));
    }
    show_program_lines('draw', refused ? lines : [], $('draw-messages'));
    say($('drawing-note'), svg ? '' : !report ? 'No drawing: ' + reporter + ' wrote no report.'
                                              : 'No drawing: zolt-draw refused, see the drawing\'s options.');
    return refused ? [] : lines;
}

// ---- zolt-gcode ----

// Shows zolt-gcode's run (g; null when it was not run), with what it needs
// when the fields do not give it yet (missing rows).
function show_gcode(g, report, missing)
{
    let why = '';
    if (!report)
        why = 'withheld: ' + reporter + ' wrote no report';
    else if (missing.length > 0)
        why = 'withheld: fill in ' + missing.map(needed_name).join('; ');
    else if (g.status !== 0)
        why = 'withheld: zolt-gcode refused, see the G-code options';
    const lines = g ? lines_of(g.stderr) : [];
    if (g && g.crash)
        lines.push(crash_text('gcode', g));
    show_program_lines('gcode', lines, $('gcode-messages'));
    const needs = $('gcode-needs');
    needs.hidden = !report || missing.length === 0;
    say(needs, needs.hidden ? '' : 'zolt-gcode needs ' + missing.map(needed_name).join('; ') + '.');
    offer('get-gcode', g && g.status === 0 ? g.files[GCODE_NAME] : null, 'text/plain', why);
}

// The command lines the page ran, or would run, shown under their options,
// a line each (zolt-fit's, `fit`, when it ran); a line wraps between its
// words, not at their hyphens.
function show_commands(drawOptions, gcodeOptions, fit)
{
    if (fit)
        show_command($('fit-command'), [command_text('fit', fit)]);
    show_command($('draw-command'), DRAWINGS.map((o) => command_text('draw', draw_args(o.name, drawOptions))));
    show_command($('gcode-command'), [command_text('gcode', gcode_args(gcodeOptions))]);
}

function show_command(node, lines)
{
    const text = lines.join('\n');
    if (node.textContent === text)
        return;
    const frag = document.createDocumentFragment();
    lines.forEach((line, i) => {
        if (i > 0)
            frag.appendChild(document.createTextNode('\n'));
        line.split(' ').forEach((w, k) => {
            if (k > 0)
                frag.appendChild(document.createTextNode(' '));
            const word = document.createElement('span');
            word.className = 'word';
            word.textContent = w;
            frag.appendChild(word);
        });
    });
    node.replaceChildren(frag);
}

// ---- long lines ----

// Marks each scrolling panel whose lines are wider than it, so that its
// cue shows: the lines go on to the right. Measuring lays the page out, so
// it waits for the next frame, once however many runs were shown before it.
let cuesPending = false;

function show_scroll_cues_soon()
{
    if (cuesPending)
        return;
    cuesPending = true;
    requestAnimationFrame(() => {
        cuesPending = false;
        show_scroll_cues();
    });
}

function show_scroll_cues()
{
    for (const frame of document.querySelectorAll('.scroll-frame')) {
        const panel = frame.firstElementChild;
        const wide = panel.scrollWidth > panel.clientWidth ? 'true' : 'false';
        if (frame.dataset.overflow !== wide)
            frame.dataset.overflow = wide;
        // a table that scrolls is reached by keyboard, one that fits is not
        if (panel.classList.contains('sheet-panel'))
            panel.tabIndex = wide === 'true' ? 0 : -1;
    }
}
