// Showing the results: zolt's console with its bells and answers, the lines
// it says about a field beside that field, the report, zolt-draw's drawing
// and zolt-gcode's messages, and the download links. Everything shown is a
// program's own bytes.

const BELL = 7;
const CHUNK = 8192;                 // bytes per String.fromCharCode call
const MINIMUM_LINE = /Minimum bolt circle diameter = [^\n]*/;  // after the prompt: no echo
const SPACING_PROMPT = /Desired hole-to-hole spacing \[([^\]\n]*)\] \? /g;
const DIAMETER_PROMPT = /Desired bolt circle diameter \[([^\]\n]*)\] \? /g;

const $ = (id) => document.getElementById(id);

// Bytes as text, one character per byte, so that the text holds every byte.
function text_of(bytes)
{
    let s = '';
    for (let i = 0; i < bytes.length; i += CHUNK)
        s += String.fromCharCode.apply(null, bytes.subarray(i, i + CHUNK));
    return s;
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

function last_match(text, pattern)
{
    let found = null;
    for (const m of text.matchAll(pattern))
        found = m;
    return found;
}

// A download link for bytes, or a link that gives nothing.
const urls = [];
function offer(link, bytes, type)
{
    if (!bytes) {
        link.removeAttribute('href');
        link.setAttribute('aria-disabled', 'true');
        return null;
    }
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    urls.push(url);
    link.href = url;
    link.setAttribute('aria-disabled', 'false');
    return url;
}

// Gives up the links of the run shown before, once a newer one is shown.
function forget_downloads()
{
    while (urls.length > 0)
        URL.revokeObjectURL(urls.pop());
}

function show_lines(node, bytes)
{
    node.hidden = bytes.length === 0;
    show_console(node, bytes, null);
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
    return program + ' stopped: ' + describe(r.crash);
}

function show_zolt(z, answers)
{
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
    $('minimum').textContent = minimum ? minimum[0] : '';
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
        status = 'zolt refused the diameter and asks again: type the next answer.';
    else
        status = 'zolt ended with status ' + z.status + '.';
    $('run-status').textContent = status;
}

function show_report(report)
{
    $('report').textContent = report ? text_of(report) : '';
    $('report-note').textContent = report ? '' : 'No report: see the console.';
    offer($('get-report'), report, 'text/plain');
}

function show_drawing(d, report)
{
    const img = $('drawing');
    const svg = d && d.svg.status === 0 ? d.svg.files[SVG_NAME] : null;
    const dxf = d && d.dxf.status === 0 ? d.dxf.files[DXF_NAME] : null;
    const url = offer($('get-svg'), svg, 'image/svg+xml');
    offer($('get-dxf'), dxf, 'application/dxf');
    if (url) {
        img.src = url;
        img.hidden = false;
    } else {
        img.removeAttribute('src');
        img.hidden = true;
    }
    // zolt-draw's own lines: its warnings, or why it drew nothing
    const warnings = $('draw-warnings');
    const lines = d ? text_of(d.svg.stderr).split('\n').filter((l) => l !== '') : [];
    if (d && d.svg.crash)
        lines.push(crash_text('zolt-draw', d.svg));
    warnings.replaceChildren(...lines.map((l) => {
        const li = document.createElement('li');
        li.textContent = l;
        return li;
    }));
    warnings.hidden = lines.length === 0;
    $('drawing-note').textContent = report ? (svg ? '' : 'zolt-draw drew nothing.')
                                           : 'No drawing: zolt wrote no report.';
}

function show_gcode(g, report)
{
    const msgs = $('gcode-messages');
    let bytes = new Uint8Array(0);
    let note = '';
    if (!report)
        note = 'No report to drill.';
    else if (!g)
        note = 'Choose the units, the depth and the feed.';
    else {
        bytes = g.stderr;
        if (g.crash)
            note = crash_text('zolt-gcode', g);
    }
    const all = note ? new Uint8Array([...bytes, ...new TextEncoder().encode(note + '\n')]) : bytes;
    show_lines(msgs, all);
    offer($('get-gcode'), g && g.status === 0 ? g.files[GCODE_NAME] : null, 'text/plain');
}
