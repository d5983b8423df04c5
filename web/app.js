// zolt's page. It holds no arithmetic of the part: every figure it shows is
// the output of a run of zolt, zolt-draw or zolt-gcode, the programs
// themselves built with Emscripten (web/CMakeLists.txt). Each run gets a
// fresh instance of its program, so that the program's variables start at
// zero as in a process of its own, and an in-memory file system of its own:
// the page writes there the files that the program reads, gives it its
// answers as standard input, and takes from there the files it wrote.
(function () {
'use strict';

const WORK_DIR = '/work';           // the programs' current folder
const IO_MAJOR = 64;                // device numbers Emscripten's own devices leave free
const UMASK = 0o022;                // what a shell gives a user; Emscripten starts at 0777
const TYPING_PAUSE_MS = 150;        // a run starts once typing rests this long
const BELL = 7;
const NEWLINE = 10;
const CHUNK = 8192;                 // bytes per String.fromCharCode call

const DATA_NAME = 'ZOLT.DAT';
const REPORT_NAME = 'ZOLT.OUT';
const SVG_NAME = 'ZOLT.SVG';
const DXF_NAME = 'ZOLT.DXF';
const GCODE_NAME = 'ZOLT.NGC';
const MINIMUM_LINE = /Minimum bolt circle diameter = [^\n]*/;  // after the prompt: no echo
const SPACING_PROMPT = /Desired hole-to-hole spacing \[([^\]\n]*)\] \? /g;
const DIAMETER_PROMPT = /Desired bolt circle diameter \[([^\]\n]*)\] \? /g;

// The factory of each program, as its script names it.
const FACTORY = { zolt: 'createZolt', draw: 'createZoltDraw', gcode: 'createZoltGcode' };

const $ = (id) => document.getElementById(id);

// Collects what a program writes to one of its streams.
function sink()
{
    const chunks = [];
    let length = 0;
    return {
        get length() { return length; },
        write(heap, offset, n) {
            chunks.push(heap.slice(offset, offset + n));
            length += n;
            return n;
        },
        bytes() {
            const all = new Uint8Array(length);
            let at = 0;
            for (const c of chunks) {
                all.set(new Uint8Array(c.buffer, c.byteOffset, c.length), at);
                at += c.length;
            }
            return all;
        },
    };
}

// Puts devices of the page's own in place of the instance's standard
// streams, before main runs, so that each read and write reaches the page as
// the program makes it.
function attach_streams(FS, ops)
{
    const names = ['stdin', 'stdout', 'stderr'];
    for (let fd = 0; fd < names.length; fd++)
        FS.close(FS.getStream(fd));
    for (let fd = 0; fd < names.length; fd++) {
        const dev = FS.makedev(IO_MAJOR, fd);
        FS.registerDevice(dev, ops[fd]);
        FS.mkdev('/dev/page-' + names[fd], dev);
        const stream = FS.open('/dev/page-' + names[fd], fd === 0 ? 'r' : 'w');
        if (stream.fd !== fd)
            throw new Error('standard stream ' + fd + ' opened as ' + stream.fd);
    }
}

// The device a program reads its answers from: one array of bytes for each
// line the user typed. A read takes at most the rest of one line, so that
// the program has printed its next prompt before it gets the next answer,
// and the reader learns where in the output `out` each answer was taken:
// reads[i] is the output offset at which answer i was first read, waitAt
// the offset at which the program asked for more than there was (-1 while
// it has not).
function answer_reader(answers, out)
{
    const r = { reads: [], waitAt: -1 };
    let line = 0;
    let pos = 0;
    r.ops = {
        read(stream, heap, offset, length) {
            if (length === 0)                   // the C library asks so, around its buffer
                return 0;
            if (line >= answers.length) {       // end of input
                if (r.waitAt < 0)
                    r.waitAt = out.length;
                return 0;
            }
            const a = answers[line];
            if (pos === 0)
                r.reads.push(out.length);
            const n = Math.min(length, a.length - pos);
            heap.set(a.subarray(pos, pos + n), offset);
            pos += n;
            if (pos === a.length) {
                line++;
                pos = 0;
            }
            return n;
        },
    };
    return r;
}

// Runs one program once, in a fresh instance, in a folder that holds
// `inputs` ({name: bytes}), with `answers` (see answer_reader) as its
// standard input. Resolves to:
//   status   the exit status, or null when the program did not end by itself
//   crash    what stopped it then
//   stdout, stderr   the bytes it wrote there
//   reads, waitAt    where it took its answers (see answer_reader)
//   files    {name: bytes} of each name in `outputs` that it left behind
async function run_program(program, args, inputs, answers, outputs)
{
    const out = sink();
    const err = sink();
    const stdin = answer_reader(answers, out);
    let status = null;
    let crash = null;
    const files = {};
    const result = () => ({ status, crash, stdout: out.bytes(), stderr: err.bytes(),
                            reads: stdin.reads, waitAt: stdin.waitAt, files });
    let m;
    try {
        m = await window[FACTORY[program]]({
            print() {},
            printErr() {},
            onExit(code) { status = code; },
        });
    } catch (e) {
        crash = e;
        return result();
    }
    const FS = m.FS;
    m._umask(UMASK);
    FS.mkdir(WORK_DIR);
    FS.chdir(WORK_DIR);
    for (const name of Object.keys(inputs))
        FS.writeFile(name, inputs[name]);
    attach_streams(FS, [
        stdin.ops,
        { write: (stream, heap, offset, n) => out.write(heap, offset, n) },
        { write: (stream, heap, offset, n) => err.write(heap, offset, n) },
    ]);
    try {
        m.callMain(args);
    } catch (e) {
        crash = e;
    }
    for (const name of outputs) {
        if (FS.analyzePath(WORK_DIR + '/' + name).exists)
            files[name] = FS.readFile(WORK_DIR + '/' + name);
    }
    return result();
}

// Bytes as text, one character per byte, so that the text holds every byte.
function text_of(bytes)
{
    let s = '';
    for (let i = 0; i < bytes.length; i += CHUNK)
        s += String.fromCharCode.apply(null, bytes.subarray(i, i + CHUNK));
    return s;
}

// One answer line as the program reads it.
function answer_line(text)
{
    const bytes = new TextEncoder().encode(text);
    const line = new Uint8Array(bytes.length + 1);
    line.set(bytes);
    line[bytes.length] = NEWLINE;
    return line;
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

// ---- the session: the data file and the answers given so far ----

let pause = null;       // a run waits for typing to rest

const state = {
    data: null,         // the bytes of ZOLT.DAT as zolt reads them
    diameters: [''],    // the diameters given in this run of zolt: all refused but the last
    waiting: false,     // zolt refused the last diameter and asks again
    generation: 0,      // the newest run; an older one, still going, shows nothing
    runs: 0,
};

async function draw_part(report)
{
    const inputs = { [REPORT_NAME]: report };
    const svg = await run_program('draw', [REPORT_NAME, '-o', SVG_NAME], inputs, [], [SVG_NAME]);
    const dxf = await run_program('draw', [REPORT_NAME, '-o', DXF_NAME], inputs, [], [DXF_NAME]);
    return { svg, dxf };
}

function gcode_args()
{
    const units = $('gcode-units').value;
    const depth = $('gcode-depth').value;
    const feed = $('gcode-feed').value;
    if (units === '' || depth.trim() === '' || feed.trim() === '')
        return null;
    return [REPORT_NAME, '-o', GCODE_NAME, '--units', units, '--depth', depth, '--feed', feed];
}

async function make_gcode(report)
{
    const args = gcode_args();
    if (!args)
        return null;
    return run_program('gcode', args, { [REPORT_NAME]: report }, [], [GCODE_NAME]);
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

// Runs zolt with the data file and the answers, then the drawing and the
// G-code from its report, and shows it all once the newest run is done.
async function refresh()
{
    try {
        await show_run();
    } catch (e) {
        // a fault of the page itself, not of the programs: say so
        $('run-status').textContent = 'The page failed: ' + describe(e);
        document.body.dataset.state = 'failed';
    }
}

async function show_run()
{
    const generation = ++state.generation;
    document.body.dataset.state = 'running';
    const texts = [$('spacing').value, ...state.diameters];
    const answers = texts.map(answer_line);
    const z = await run_program('zolt', [], { [DATA_NAME]: state.data }, answers, [REPORT_NAME]);
    const done = !z.crash && z.waitAt < 0;
    const report = done && z.status === 0 && z.files[REPORT_NAME] ? z.files[REPORT_NAME] : null;
    const d = report ? await draw_part(report) : null;
    const g = report ? await make_gcode(report) : null;
    if (generation !== state.generation)
        return;
    while (urls.length > 0)
        URL.revokeObjectURL(urls.pop());
    state.waiting = z.waitAt >= 0 && z.reads.length === answers.length;
    show_zolt(z, texts);
    $('report').textContent = report ? text_of(report) : '';
    $('report-note').textContent = report ? '' : 'No report: see the console.';
    offer($('get-report'), report, 'text/plain');
    show_drawing(d, report);
    show_gcode(g, report);
    state.runs++;
    document.body.dataset.runs = String(state.runs);
    document.body.dataset.state = pause === null ? 'ready' : 'typing';
}

// A new run of zolt from its start: the spacing or the data changed.
function restart()
{
    state.diameters = [$('diameter').value];
    return refresh();
}

function restart_soon()
{
    clearTimeout(pause);
    document.body.dataset.state = 'typing';
    pause = setTimeout(() => {
        pause = null;
        restart();
    }, TYPING_PAUSE_MS);
}

// The same answers again: only the G-code's options changed.
function refresh_soon()
{
    clearTimeout(pause);
    document.body.dataset.state = 'typing';
    pause = setTimeout(() => {
        pause = null;
        refresh();
    }, TYPING_PAUSE_MS);
}

// An answer to the diameter question: after a refusal the next try in the
// same run, otherwise the first answer of a new run.
async function answer_diameter()
{
    const value = $('diameter').value;
    if (pause !== null) {           // the spacing or the data changed: a new run
        clearTimeout(pause);
        pause = null;
        state.waiting = false;
    }
    if (state.waiting)
        state.diameters.push(value);
    else
        state.diameters = [value];
    await refresh();
    if (state.waiting)
        $('diameter').value = '';
}

async function load_file(file)
{
    const bytes = new Uint8Array(await file.arrayBuffer());
    state.data = bytes;
    $('data').value = new TextDecoder().decode(bytes);
    $('data-source').textContent = 'From ' + file.name + ', byte for byte; editing it here runs the edited text.';
    await restart();
}

function start()
{
    const editor = $('data');
    state.data = new TextEncoder().encode(editor.value);
    editor.addEventListener('input', () => {
        state.data = new TextEncoder().encode(editor.value);
        $('data-source').textContent = 'The text in the editor.';
        restart_soon();
    });
    editor.addEventListener('dragover', (e) => {
        e.preventDefault();
        editor.classList.add('drop-target');
    });
    editor.addEventListener('dragleave', () => editor.classList.remove('drop-target'));
    editor.addEventListener('drop', (e) => {
        e.preventDefault();
        editor.classList.remove('drop-target');
        if (e.dataTransfer.files.length > 0)
            load_file(e.dataTransfer.files[0]);
    });
    $('data-file').addEventListener('change', (e) => {
        if (e.target.files.length > 0)
            load_file(e.target.files[0]);
    });
    $('spacing').addEventListener('input', restart_soon);
    $('spacing-form').addEventListener('submit', (e) => {
        e.preventDefault();
        clearTimeout(pause);
        pause = null;
        restart();
    });
    $('diameter-form').addEventListener('submit', (e) => {
        e.preventDefault();
        answer_diameter();
    });
    for (const id of ['gcode-units', 'gcode-depth', 'gcode-feed'])
        $(id).addEventListener('input', refresh_soon);
    $('gcode-form').addEventListener('submit', (e) => e.preventDefault());
    refresh();
}

start();
})();
