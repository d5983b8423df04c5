// Fuses multiplies into adds in a module of LLVM's textual IR, as GCC does
// when it builds the C library's routines for processors with fused
// multiply-add, so that the page's WebAssembly, which has no such
// instruction, computes what the machine's own library computes.
//
//   node fuse.mjs IN.ll OUT.ll
//
// GCC's rule, applied to each multiply in the order of the code: when every
// use of its product is an add or a subtract in the multiply's own block,
// each of those becomes one fused multiply-add (the multiply's operands and
// the other addend, negated for a subtract), rounded once. An add whose
// operand is already fused is no longer an add, so of two products summed
// the first is fused. llvm.fma is rounded once on every target: WebAssembly
// calls the C library's exact fma for it.

import { readFileSync, writeFileSync } from 'node:fs';

const INSTRUCTION = /^(\s*)(%[-\w.$]+) = (fmul|fadd|fsub) (?:(?:nnan|ninf|nsz|arcp|contract|afn|reassoc|fast) )*double ([^,]+), (.+?)\s*$/;
const LABEL = /^([-\w.$]+|"[^"]*"):/;
const FMA = 'declare double @llvm.fma.f64(double, double, double)';

function uses_of(name, lines)
{
    const token = new RegExp(name.replace(/[.$]/g, '\\$&') + '(?![-\\w.$])', 'g');
    const at = [];
    lines.forEach((line, i) => {
        const def = line.match(/^\s*(%[-\w.$]+) = /);
        const text = def && def[1] === name ? line.slice(line.indexOf('=') + 1) : line;
        if (token.test(text))
            at.push(i);
        token.lastIndex = 0;
    });
    return at;
}

// The fused form of `use`, the add or subtract at line `i`, of the product
// `mul`: the lines that replace it, or null when it cannot be fused.
function fused(use, mul)
{
    const u = use.match(INSTRUCTION);
    if (!u || u[3] === 'fmul')
        return null;
    const [, indent, name, op, left, right] = u;
    const negated = '%zn.' + name.slice(1);
    if (left === right)
        return null;
    const [a, b] = [mul.left, mul.right];
    if (op === 'fadd' && (left === mul.name || right === mul.name)) {
        const c = left === mul.name ? right : left;
        return [`${indent}${name} = call double @llvm.fma.f64(double ${a}, double ${b}, double ${c})`];
    }
    if (op === 'fsub' && left === mul.name)
        return [`${indent}${negated} = fneg double ${right}`,
                `${indent}${name} = call double @llvm.fma.f64(double ${a}, double ${b}, double ${negated})`];
    if (op === 'fsub' && right === mul.name)
        return [`${indent}${negated} = fneg double ${a}`,
                `${indent}${name} = call double @llvm.fma.f64(double ${negated}, double ${b}, double ${left})`];
    return null;
}

// One function's lines (from `define` to its `}`), fused.
function fuse_function(lines)
{
    const block = [];
    let b = 0;
    lines.forEach((line, i) => {
        if (i > 0 && LABEL.test(line))
            b++;
        block.push(b);
    });
    const out = lines.map(l => [l]);
    for (let i = 0; i < lines.length; i++) {
        const m = lines[i].match(INSTRUCTION);
        if (!m || m[3] !== 'fmul')
            continue;
        const mul = { name: m[2], left: m[4], right: m[5] };
        const current = out.map(o => o.join('\n'));
        const at = uses_of(mul.name, current).filter(j => j !== i);
        if (at.length === 0 || at.some(j => block[j] !== block[i]))
            continue;
        const replaced = at.map(j => (out[j].length === 1 ? fused(out[j][0], mul) : null));
        if (replaced.some(r => r === null))
            continue;
        at.forEach((j, k) => { out[j] = replaced[k]; });
    }
    return out.flat();
}

function fuse(text)
{
    const lines = text.split('\n');
    const result = [];
    for (let i = 0; i < lines.length; i++) {
        if (!lines[i].startsWith('define ')) {
            result.push(lines[i]);
            continue;
        }
        let end = i;
        while (lines[end] !== '}')
            end++;
        result.push(...fuse_function(lines.slice(i, end + 1)));
        i = end;
    }
    let joined = result.join('\n');
    if (joined.includes('@llvm.fma.f64(') && !joined.includes(FMA))
        joined += '\n' + FMA + '\n';
    return joined;
}

const [input, output] = process.argv.slice(2);
writeFileSync(output, fuse(readFileSync(input, 'utf8')));
