// Runs one of the page's programs under node as a process of its own:
//
//   node run.mjs --page zolt.html PROGRAM [ARGS...]
//
// PROGRAM is zolt, zolt-fit, zolt-draw or zolt-gcode, taken from the page
// itself: its script and its WebAssembly, as the page holds them. The
// program runs in the current folder: its files, folders and links are put
// into the program's in-memory folder before it starts, as the page puts
// its files there, and what it leaves there is put back when it is over.
// Standard input is read as the program reads it, standard output and error
// are written byte for byte as it writes them, and the exit status is the
// program's.

import { readFileSync, readSync, writeSync, lstatSync, readdirSync, readlinkSync, writeFileSync,
         mkdirSync, symlinkSync, chmodSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';

const WORK_DIR = '/work';
const IO_MAJOR = 64;
const UMASK = 0o022;

function usage(why)
{
    process.stderr.write(`run.mjs: ${why}\nusage: node run.mjs --page zolt.html PROGRAM [ARGS...]\n`);
    process.exit(2);
}

// The program's script and WebAssembly, as the page holds them.
function program_of(page, name)
{
    const html = readFileSync(page, 'utf8');
    const at = html.indexOf(`<script type="application/wasm" id="${name}.wasm">`);
    if (at < 0)
        usage(`${page} holds no program ${name}`);
    const wasm_start = html.indexOf('>', at) + 1;
    const wasm_end = html.indexOf('</script>', wasm_start);
    const js_start = html.indexOf('<script>', wasm_end) + '<script>'.length;
    const js_end = html.indexOf('</script>', js_start);
    const factory = 'create' + name.split('-').map(w => w[0].toUpperCase() + w.slice(1)).join('');
    // the script as node would run it from a file beside the page
    const make = new Function('require', '__filename', '__dirname', html.slice(js_start, js_end) + `\nreturn ${factory};`);
    const file = resolve(page);
    return { factory: make(createRequire(file), file, dirname(file)), wasm: Buffer.from(html.slice(wasm_start, wasm_end).trim(), 'base64') };
}

// The real folder `dir` copied into the instance's folder `at`; `seen`
// keeps what was copied, by path, for copy_out.
function copy_in(FS, dir, at, seen)
{
    for (const name of readdirSync(dir)) {
        const real = join(dir, name);
        const mem = at + '/' + name;
        const st = lstatSync(real);
        if (st.isSymbolicLink()) {
            const target = readlinkSync(real);
            FS.symlink(target, mem);
            seen.set(mem, { kind: 'link', target });
        } else if (st.isDirectory()) {
            FS.mkdir(mem, st.mode & 0o7777);
            seen.set(mem, { kind: 'dir', mode: st.mode & 0o7777 });
            copy_in(FS, real, mem, seen);
        } else if (st.isFile()) {
            const bytes = readFileSync(real);
            FS.writeFile(mem, bytes);
            FS.chmod(mem, st.mode & 0o7777);
            seen.set(mem, { kind: 'file', bytes, mode: st.mode & 0o7777 });
        }
    }
}

// What the program did in the instance's folder `at` done in the real
// folder `dir`: each entry it made, changed or removed is made, changed or
// removed there; the others are left as they are, as a process leaves them.
function copy_out(FS, at, dir, seen)
{
    const now = new Set(FS.readdir(at).filter(n => n !== '.' && n !== '..').map(n => at + '/' + n));
    for (const [mem, was] of seen) {
        if (mem.slice(0, mem.lastIndexOf('/')) === at && !now.has(mem))
            rmSync(join(dir, mem.slice(at.length + 1)), { recursive: was.kind === 'dir', force: true });
    }
    for (const mem of now) {
        const real = join(dir, mem.slice(at.length + 1));
        const st = FS.lstat(mem);
        const was = seen.get(mem);
        if (FS.isLink(st.mode)) {
            // the link's own text: FS.readlink would make it absolute
            const node = FS.lookupPath(mem, { follow: false }).node;
            const target = node.node_ops.readlink(node);
            if (was && was.kind === 'link' && was.target === target)
                continue;
            rmSync(real, { recursive: true, force: true });
            symlinkSync(target, real);
        } else if (FS.isDir(st.mode)) {
            if (!was || was.kind !== 'dir') {
                rmSync(real, { recursive: true, force: true });
                mkdirSync(real);
            }
            if (!was || was.mode !== (st.mode & 0o7777))
                chmodSync(real, st.mode & 0o7777);
            copy_out(FS, mem, real, seen);
        } else if (FS.isFile(st.mode)) {
            const bytes = FS.readFile(mem);
            const same = was && was.kind === 'file' && was.bytes.equals(Buffer.from(bytes));
            if (!same) {
                if (was && was.kind !== 'file')
                    rmSync(real, { recursive: true, force: true });
                writeFileSync(real, bytes);
            }
            if (!same || was.mode !== (st.mode & 0o7777))
                chmodSync(real, st.mode & 0o7777);
        }
    }
}

// Reads of the process's standard input, as many bytes as the program asks.
function read_stdin(heap, offset, length)
{
    if (length === 0)
        return 0;
    const buf = Buffer.alloc(length);
    for (;;) {
        try {
            const n = readSync(0, buf, 0, length, null);
            heap.set(buf.subarray(0, n), offset);
            return n;
        } catch (e) {
            if (e.code === 'EAGAIN') {
                Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 5);
                continue;
            }
            if (e.code === 'EOF')
                return 0;
            throw e;
        }
    }
}

function write_fd(fd, heap, offset, n)
{
    let done = 0;
    while (done < n)
        done += writeSync(fd, heap, offset + done, n - done);
    return n;
}

// Standard streams of the page's kind, on the process's own.
function attach_streams(FS)
{
    const ops = [
        { read: (stream, heap, offset, length) => read_stdin(heap, offset, length) },
        { write: (stream, heap, offset, n) => write_fd(1, heap, offset, n) },
        { write: (stream, heap, offset, n) => write_fd(2, heap, offset, n) },
    ];
    for (let fd = 0; fd < 3; fd++)
        FS.close(FS.getStream(fd));
    for (let fd = 0; fd < 3; fd++) {
        const dev = FS.makedev(IO_MAJOR, fd);
        FS.registerDevice(dev, ops[fd]);
        FS.mkdev('/dev/run-' + fd, dev);
        FS.open('/dev/run-' + fd, fd === 0 ? 'r' : 'w');
    }
}

class Exit {
    constructor(status) { this.status = status; }
}

async function main()
{
    const argv = process.argv.slice(2);
    if (argv[0] !== '--page' || argv.length < 3)
        usage('needs --page and a program');
    const [, page, name, ...args] = argv;
    const { factory, wasm } = program_of(page, name);
    const compiled = await WebAssembly.compile(wasm);
    let status = null;
    const m = await factory({
        thisProgram: name,
        noInitialRun: true,
        print() {},
        printErr() {},
        onExit(code) { status = code; },
        quit(code, thrown) { status = code; throw thrown; },   // not node's process.exit
        instantiateWasm(imports, receive) {
            receive(new WebAssembly.Instance(compiled, imports), compiled);
            return {};
        },
    });
    const FS = m.FS;
    m._umask(UMASK);
    FS.mkdir(WORK_DIR);
    const seen = new Map();
    copy_in(FS, process.cwd(), WORK_DIR, seen);
    FS.chdir(WORK_DIR);
    attach_streams(FS);
    try {
        const returned = m.callMain(args);
        if (status === null)
            status = returned;
    } catch (e) {
        if (e instanceof Exit)
            status = e.status;
        else if (e && e.name === 'ExitStatus')
            status = e.status;
        else
            throw e;
    }
    copy_out(FS, WORK_DIR, process.cwd(), seen);
    process.exitCode = status ?? 0;
}

await main();
