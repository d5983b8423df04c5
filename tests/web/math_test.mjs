// The page's math routines against the native ones, bit for bit: the probe
// (math_probe.cpp) built natively and for the page's WebAssembly, each on the
// same COUNT arguments per routine, must give the same hash for every block
// of results. A routine with a block that differs is taken again in full
// from both, and each argument whose result differs is counted and the
// first few shown.
//
//   node math_test.mjs --native PROBE --wasm PROBE.js [--count COUNT]
//
// Prints how many results it compared and how long that took.

import { execFileSync } from 'node:child_process';
import { parseArgs } from 'node:util';

const SHOWN = 5;                       // differing arguments shown per routine
const MAX_BUFFER = 1 << 30;

const { values } = parseArgs({ options: {
    native: { type: 'string' }, wasm: { type: 'string' }, count: { type: 'string', default: '1000000' },
} });

function probe(args)
{
    const [cmd, ...first] = args;
    return execFileSync(cmd, first, { maxBuffer: MAX_BUFFER, encoding: 'utf8' }).split('\n').filter(l => l !== '');
}

const native = a => probe([values.native, ...a]);
const wasm = a => probe([process.execPath, values.wasm, ...a]);

const started = process.hrtime.bigint();
const mine = wasm([values.count]);
const theirs = native([values.count]);
const seconds = Number(process.hrtime.bigint() - started) / 1e9;
if (mine.length !== theirs.length) {
    console.log(`the probes gave ${mine.length} and ${theirs.length} blocks`);
    process.exit(1);
}

const differing = new Map();           // routine -> count of differing results
const shown = [];
const blocks = new Map();              // routine -> its differing blocks
for (let i = 0; i < mine.length; i++) {
    if (mine[i] === theirs[i])
        continue;
    const [name, block] = theirs[i].split(' ');
    blocks.set(name, [...(blocks.get(name) ?? []), Number(block)]);
}
for (const [name, list] of blocks) {
    const a = wasm([values.count, name]);
    const b = native([values.count, name]);
    const block_size = Math.ceil(b.length / mine.filter(l => l.startsWith(name + ' ')).length);
    for (const block of list) {
        for (let k = block * block_size; k < Math.min(b.length, (block + 1) * block_size); k++) {
            if (a[k] === b[k])
                continue;
            const [x, y, native_result] = b[k].split(' ');
            const page_result = a[k].split(' ')[2];
            if (Number.isNaN(bits(native_result)) && Number.isNaN(bits(page_result)))
                continue;
            differing.set(name, (differing.get(name) ?? 0) + 1);
            if (differing.get(name) <= SHOWN)
                shown.push(`${name}(${x}, ${y}): native ${native_result}, page ${page_result}`);
        }
    }
}

function bits(hex)
{
    const view = new DataView(new ArrayBuffer(8));
    view.setBigUint64(0, BigInt('0x' + hex));
    return view.getFloat64(0);
}

const routines = new Set(theirs.map(l => l.split(' ')[0]));
console.log(`${routines.size} routines, ${values.count} arguments each, `
            + `${routines.size * Number(values.count)} results compared in ${seconds.toFixed(1)} s`);
for (const line of shown)
    console.log(line);
for (const [name, n] of differing)
    console.log(`${name}: ${n} results differ`);
process.exit(differing.size === 0 ? 0 : 1);
