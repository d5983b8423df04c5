// Running the programs. The page holds no arithmetic of the part: every
// figure it shows is the output of a run of zolt, zolt-fit, zolt-draw or
// zolt-gcode, the programs themselves built with Emscripten
// (web/CMakeLists.txt). Each program's WebAssembly is compiled once, when the
// page first runs it; each run gets a fresh instance of that compiled
// program, so that the program's variables start at zero as in a process of
// its own, and an in-memory file system of its own: the page writes there
// the files that the program reads, gives it its answers as standard input,
// and takes from there the files it wrote. Nothing keeps the instance after
// its run, so its memory goes back.

import { $ } from './dom.js';
import { bytes_of_base64 } from './text.js';

const WORK_DIR = '/work';           // the programs' current folder
const IO_MAJOR = 64;                // device numbers Emscripten's own devices leave free
const UMASK = 0o022;                // what a shell gives a user; Emscripten starts at 0777
const NEWLINE = 10;

export const DATA_NAME = 'ZOLT.DAT';
export const REPORT_NAME = 'ZOLT.OUT';
export const SVG_NAME = 'ZOLT.SVG';
const DXF_NAME = 'ZOLT.DXF';
const CSV_NAME = 'ZOLT.CSV';
const CUT_DXF_NAME = 'ZOLT-CUT.DXF';
const CUT_SVG_NAME = 'ZOLT-CUT.SVG';
export const FIT_JSON_NAME = 'ZOLT-FIT.JSON';
export const FIT_CSV_NAME = 'ZOLT-FIT.CSV';

// The program's name as each control expects it: LinuxCNC takes .ngc, a
// Fanuc-style control and Grbl .nc. On Grbl zolt-gcode writes, unless told
// to write one program, a program for each tool, named after this one with
// the tool's number before the ending (ZOLT-T1.NC), and prints their names.
const GCODE_NAMES = { linuxcnc: 'ZOLT.NGC', fanuc: 'ZOLT.NC', grbl: 'ZOLT.NC' };
const DEFAULT_CONTROL = 'linuxcnc';

// The factory of each program, as its script names it, and the data block
// that holds its WebAssembly in base64 (web/assemble.cmake).
const FACTORY = { zolt: 'createZolt', fit: 'createZoltFit', draw: 'createZoltDraw', gcode: 'createZoltGcode' };
const WASM_BLOCK = { zolt: 'zolt.wasm', fit: 'zolt-fit.wasm', draw: 'zolt-draw.wasm', gcode: 'zolt-gcode.wasm' };

const compiled = {};        // program -> the promise of its WebAssembly.Module

// The compiled program, compiled at its first run. Its base64 is read once,
// and its block emptied then: the module holds all that is needed.
function program_module(program)
{
    if (!compiled[program]) {
        const block = $(WASM_BLOCK[program]);
        const bytes = bytes_of_base64(block.textContent.trim());
        block.textContent = '';
        compiled[program] = WebAssembly.compile(bytes);
    }
    return compiled[program];
}

// A fresh instance of a program: its factory, handed the compiled module
// for its WebAssembly instead of the bytes it was built with. `settings`
// are the factory's own (print, onExit). Rejects when the instance cannot
// be made.
async function instance_of(program, settings)
{
    const wasm = await program_module(program);
    let failed = null;
    const failure = new Promise((resolve, reject) => { failed = reject; });
    const made = window[FACTORY[program]]({
        ...settings,
        instantiateWasm(imports, receive) {
            try {
                receive(new WebAssembly.Instance(wasm, imports), wasm);
            } catch (e) {
                failed(e);
            }
            return {};          // the exports come through receive
        },
    });
    return Promise.race([made, failure]);
}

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
// `outputs` may also be a function, given the text the program wrote on
// its standard output, that returns the names.
export async function run_program(program, args, inputs, answers, outputs)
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
        m = await instance_of(program, {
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
    const names = typeof outputs === 'function' ? outputs(new TextDecoder().decode(out.bytes())) : outputs;
    for (const name of names) {
        if (FS.analyzePath(WORK_DIR + '/' + name).exists)
            files[name] = FS.readFile(WORK_DIR + '/' + name);
    }
    return result();
}

// One answer line as the program reads it.
export function answer_line(text)
{
    const bytes = new TextEncoder().encode(text);
    const line = new Uint8Array(bytes.length + 1);
    line.set(bytes);
    line[bytes.length] = NEWLINE;
    return line;
}

// The files zolt-draw makes of a report, one run each, its format chosen by
// the ending of the name; and where the page offers each. A file to cut
// (`cut`) is the part's outlines alone, full size: zolt-draw draws it only
// in a named unit, and at no scale of the sheet's. The files `later` are
// made once the sheet and the program are shown, so that those come first.
export const DRAWINGS = [
    { name: SVG_NAME, link: 'get-svg', type: 'image/svg+xml' },
    { name: DXF_NAME, link: 'get-dxf', type: 'application/dxf' },
    { name: CSV_NAME, link: 'get-csv', type: 'text/csv', later: true },
    { name: CUT_DXF_NAME, link: 'get-cut-dxf', type: 'application/dxf', cut: true, later: true },
    { name: CUT_SVG_NAME, link: 'get-cut-svg', type: 'image/svg+xml', cut: true, later: true },
];

// The sheet's options that a file to cut does not take: it has no sheet.
const SHEET_ONLY = { '--scale': 1, '--template': 0 };    // option -> the words of its value

// The options of a drawing, those of the fields less, for a file to cut,
// the sheet's own.
function drawing_options(d, options)
{
    if (!d.cut)
        return options;
    const kept = [];
    for (let i = 0; i < options.length; i++) {
        if (Object.hasOwn(SHEET_ONLY, options[i]))
            i += SHEET_ONLY[options[i]];
        else
            kept.push(options[i]);
    }
    return ['--cut', ...kept];
}

// Whether zolt-draw can draw `d` with these options: a file to cut needs
// the unit.
export function drawable(d, options)
{
    return !d.cut || options.includes('--units');
}

// A program's command line after its name: the report it reads, the file
// it writes and the options of its fields (program_options).
export function draw_args(d, options)
{
    return [REPORT_NAME, '-o', d.name, ...drawing_options(d, options)];
}

// The value of an option among a command line's words, or `otherwise`.
function option_value(options, option, otherwise)
{
    const i = options.indexOf(option);
    return i >= 0 && i + 1 < options.length ? options[i + 1] : otherwise;
}

// The name of the program zolt-gcode writes with these options.
export function gcode_name(options)
{
    return GCODE_NAMES[option_value(options, '--control', DEFAULT_CONTROL)] || GCODE_NAMES[DEFAULT_CONTROL];
}

// Whether zolt-gcode writes a program for each tool with these options.
export function program_per_tool(options)
{
    return option_value(options, '--control', DEFAULT_CONTROL) === 'grbl' && !options.includes('--one-program');
}

export function gcode_args(options)
{
    return [REPORT_NAME, '-o', gcode_name(options), ...options];
}

// zolt-fit's command line for the spacing measured straight across: the
// data file, the spacing and the diameter as the fields hold them, each
// left out when its field is empty (zolt-fit then says it needs the
// spacing, and takes the least diameter), the best order when `best`, and
// the file it writes, the report unless `output` names another.
export function fit_args(spacing, diameter, best, output = REPORT_NAME)
{
    const s = spacing.trim();
    const d = diameter.trim();
    return [DATA_NAME, ...(s !== '' ? ['--spacing', s] : []), '--web', ...(best ? ['--best-order'] : []),
            ...(d !== '' ? ['--bcd', d] : []), '-o', output];
}

// The drawings of a report, as zolt-draw makes them with `options`, and
// beside the report the data file it was made of, as in the folder where
// zolt ran: zolt-draw takes the sheet's title from its free text.
// {name: the result of its run_program, or null when it cannot be drawn
// (drawable)}, one for each of DRAWINGS made later or not, as `later` says.
export async function draw_part(report, data, options, later)
{
    const inputs = { [REPORT_NAME]: report, [DATA_NAME]: data };
    const runs = {};
    for (const d of DRAWINGS.filter((o) => !o.later === !later))
        runs[d.name] = drawable(d, options) ? await run_program('draw', draw_args(d, options), inputs, [], [d.name])
                                            : null;
    return runs;
}

// zolt-gcode's program for a report, with `options` on its command line,
// and beside the report the data file it was made of, as in the folder
// where zolt ran: zolt-gcode takes the part's title from its first line.
// The run's `name` is the program's name on the command line, its
// `programs` [{name, bytes}] in the order to run them: the one program, or
// on Grbl each tool's, as zolt-gcode names them on its standard output.
export async function make_gcode(report, data, options)
{
    const inputs = { [REPORT_NAME]: report, [DATA_NAME]: data };
    const name = gcode_name(options);
    const per_tool = program_per_tool(options);
    const names = (stdout) => (per_tool ? stdout.split('\n').filter((l) => l !== '') : [name]);
    const g = await run_program('gcode', gcode_args(options), inputs, [], names);
    g.name = name;
    g.programs = g.status === 0 ? names(new TextDecoder().decode(g.stdout)).filter((n) => g.files[n])
                                      .map((n) => ({ name: n, bytes: g.files[n] })) : [];
    return g;
}
