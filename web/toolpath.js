// The toolpath of zolt-gcode's program, read from the program's own words
// and drawn seen from above, so that what the page draws is what the
// machine will do: each rapid that moves across the part dashed, each feed
// solid (a plunge where the drill goes straight down, a dot), the holes of
// each tool numbered in the order it drills them, the tool named at its
// first hole and each tool change marked where it happens.
//
// The reader knows the words zolt-gcode writes: G0 and G1 (modal), the
// drilling cycles G81, G82, G83 and G73 with their Z and R (modal until
// G80 or G0/G1), G98 and G99, G90 and G91, G20 and G21, G53 and G28 (a
// move in machine coordinates: where it ends in the part's is not known,
// so it is not drawn, and what it moved is unknown until a later move
// says), a tool change T n M6, or on Grbl the stop M0 whose comment names
// the tool to fit (FIT T n), and the N, F, S, H, P, Q and O words, which
// move nothing. A comment in brackets, or after a semicolon, moves nothing.

import { element } from './dom.js';

const SVG_NS = 'http://www.w3.org/2000/svg';
const WORD = /([A-Z])\s*([-+]?(?:\d+\.?\d*|\.\d+))/g;
const COMMENT = /\(([^)]*)\)|;.*$/g;
const FIT_TOOL = /\bFIT T(\d+)\b/i;        // Grbl's stop that names the tool to fit
const CYCLES = new Set([73, 81, 82, 83]);
const RAPID = 0;
const FEED = 1;
const UNITS = { 20: 'inches (G20)', 21: 'millimetres (G21)' };

const MARGIN = 0.12;                // of the path's extent, round it
const DOT = 0.012;                  // a plunge's radius, of the extent
const TEXT = 0.035;                 // the labels' size, of the extent
const LEAST_EXTENT = 1e-6;          // a path of one point still gets a frame
const COLOURS = ['#0b4f8a', '#a11d00', '#2c6a1a', '#6b4f00', '#5b3f99', '#0e5a66'];

// The words of one line, upper-cased, its comments apart.
function words_of(line)
{
    const comments = [];
    const code = line.replace(COMMENT, (m, inner) => {
        comments.push(inner !== undefined ? inner : m.slice(1));
        return ' ';
    }).toUpperCase();
    const words = [];
    for (const m of code.matchAll(WORD))
        words.push([m[1], Number(m[2])]);
    return { words, comments };
}

// What a program does, read from its text: {unit, moves, tools}. A move is
// {kind: RAPID or FEED, from: [x, y] or null when not known, to: [x, y]};
// a tool {name, change: [x, y] where it was changed or null, holes: [[x, y]]}
// in the order drilled. `texts` are the programs in the order to run them.
export function read_program(texts)
{
    const s = { pos: [null, null, null], abs: true, motion: null, retract: 98, r: null, z: null,
                unit: '', tool: null, moves: [], tools: [] };
    for (const text of texts) {
        for (const line of text.split('\n'))
            read_block(s, words_of(line));
    }
    return { unit: s.unit, moves: s.moves, tools: s.tools };
}

function new_tool(s, name)
{
    s.tool = { name, change: s.pos[0] !== null && s.pos[1] !== null ? [s.pos[0], s.pos[1]] : null, holes: [] };
    s.tools.push(s.tool);
}

// One block: its modes first, then its move, as a control reads it.
function read_block(s, { words, comments })
{
    const g = words.filter((w) => w[0] === 'G').map((w) => w[1]);
    const m = words.filter((w) => w[0] === 'M').map((w) => w[1]);
    const axis = {};
    for (const [letter, v] of words)
        if ('XYZR'.includes(letter))
            axis[letter] = v;
    const t = words.find((w) => w[0] === 'T');
    for (const code of g) {
        if (UNITS[code])
            s.unit = UNITS[code];
        else if (code === 90 || code === 91)
            s.abs = code === 90;
        else if (code === 98 || code === 99)
            s.retract = code;
        else if (code === 80)
            s.motion = null;
        else if (code === 0 || code === 1 || CYCLES.has(code))
            s.motion = code;
    }
    if (m.includes(6) && t)
        new_tool(s, 'T' + t[1]);
    const fit = m.includes(0) ? comments.map((c) => c.match(FIT_TOOL)).find((f) => f) : null;
    if (fit)
        new_tool(s, 'T' + fit[1]);
    if (g.includes(53) || g.includes(28)) {     // machine coordinates: where it ends is not known here
        ['X', 'Y', 'Z'].forEach((a, i) => { if (a in axis) s.pos[i] = null; });
        return;
    }
    if (g.includes(4) || s.motion === null || !('X' in axis || 'Y' in axis || 'Z' in axis || 'R' in axis))
        return;
    const to = ['X', 'Y', 'Z'].map((a, i) => {
        if (!(a in axis) || (CYCLES.has(s.motion) && a === 'Z'))
            return s.pos[i];
        return s.abs ? axis[a] : (s.pos[i] === null ? null : s.pos[i] + axis[a]);
    });
    if (CYCLES.has(s.motion)) {
        drill(s, axis, to);
        return;
    }
    move(s, s.motion === 0 ? RAPID : FEED, to);
}

// A straight move to `to`; drawn when it is seen from above: across the
// part, or a feed straight down.
function move(s, kind, to)
{
    const from = s.pos[0] !== null && s.pos[1] !== null ? [s.pos[0], s.pos[1]] : null;
    const known = to[0] !== null && to[1] !== null;
    const across = from === null || from[0] !== to[0] || from[1] !== to[1];
    if (known && (kind === FEED || (across && from !== null))) {
        s.moves.push({ kind, from, to: [to[0], to[1]], tool: s.tools.length - 1 });
        if (kind === FEED && !across && s.tool)
            hole_at(s, to);
    }
    s.pos = to;
}

// A drilling cycle at one place: across at the height it stands at, down
// at rapid to R, the drill fed to Z, and back to R or (G98) to where it
// started, if higher.
function drill(s, axis, to)
{
    if ('R' in axis)
        s.r = s.abs || s.pos[2] === null ? axis.R : s.pos[2] + axis.R;
    if ('Z' in axis)
        s.z = s.abs || s.r === null ? axis.Z : s.r + axis.Z;
    const start = s.pos[2];
    move(s, RAPID, [to[0], to[1], start]);
    if (to[0] === null || to[1] === null)
        return;
    s.moves.push({ kind: FEED, from: [to[0], to[1]], to: [to[0], to[1]], tool: s.tools.length - 1 });
    if (s.tool)
        hole_at(s, to);
    s.pos = [to[0], to[1], s.retract === 98 && start !== null && s.r !== null ? Math.max(start, s.r) : s.r];
}

// A hole of the tool in hand, once for each place (pecks written out as
// moves feed the same place again).
function hole_at(s, to)
{
    const holes = s.tool.holes;
    const last = holes[holes.length - 1];
    if (!last || last[0] !== to[0] || last[1] !== to[1])
        holes.push([to[0], to[1]]);
}

function svg(tag, attrs, text)
{
    const e = document.createElementNS(SVG_NS, tag);
    for (const [k, v] of Object.entries(attrs))
        e.setAttribute(k, String(v));
    if (text !== undefined)
        e.textContent = text;
    return e;
}

// The frame round every point of the path: [x, y, width, height] in the
// program's unit, y upwards.
function frame_of(path)
{
    const points = [...path.moves.flatMap((mv) => (mv.from ? [mv.from, mv.to] : [mv.to])),
                    ...path.tools.flatMap((t) => (t.change ? [t.change] : []))];
    if (points.length === 0)
        return null;
    const xs = points.map((p) => p[0]);
    const ys = points.map((p) => p[1]);
    const x0 = Math.min(...xs);
    const y0 = Math.min(...ys);
    const extent = Math.max(Math.max(...xs) - x0, Math.max(...ys) - y0, LEAST_EXTENT);
    return { x: x0 - MARGIN * extent, y: y0 - MARGIN * extent, w: Math.max(...xs) - x0 + 2 * MARGIN * extent,
             h: Math.max(...ys) - y0 + 2 * MARGIN * extent, extent };
}

// The picture of a path read by read_program, an <svg> element; null when
// it moves nowhere that can be drawn.
export function toolpath_svg(path, label)
{
    const f = frame_of(path);
    if (f === null)
        return null;
    const root = svg('svg', { viewBox: [f.x, -(f.y + f.h), f.w, f.h].join(' '), role: 'img',
                              'aria-label': label, class: 'toolpath' });
    const plot = (p) => [p[0], -p[1]];      // y up, as on the drawing
    for (const mv of path.moves) {
        const c = COLOURS[Math.max(mv.tool, 0) % COLOURS.length];
        const [x2, y2] = plot(mv.to);
        if (mv.kind === FEED && (!mv.from || (mv.from[0] === mv.to[0] && mv.from[1] === mv.to[1]))) {
            root.appendChild(svg('circle', { class: 'feed', cx: x2, cy: y2, r: DOT * f.extent, fill: c }));
        } else {
            const [x1, y1] = plot(mv.from);
            root.appendChild(svg('line', { class: mv.kind === FEED ? 'feed' : 'rapid', x1, y1, x2, y2, stroke: c,
                                           'stroke-width': 1.5, 'vector-effect': 'non-scaling-stroke',
                                           ...(mv.kind === RAPID ? { 'stroke-dasharray': '5 4' } : {}) }));
        }
    }
    const size = TEXT * f.extent;
    path.tools.forEach((t, i) => {
        const c = COLOURS[i % COLOURS.length];
        t.holes.forEach((h, k) => {
            const [x, y] = plot(h);
            root.appendChild(svg('text', { class: 'order', x: x + DOT * f.extent * 1.5, y: y - DOT * f.extent * 1.5,
                                           'font-size': size * 0.8, fill: c }, String(k + 1)));
        });
        const at = t.change || t.holes[0];
        if (at) {
            const [x, y] = plot(at);
            const d = DOT * f.extent * 2;
            root.appendChild(svg('rect', { class: 'change', x: x - d / 2, y: y - d / 2, width: d, height: d,
                                           fill: 'none', stroke: c, 'stroke-width': 1.5,
                                           'vector-effect': 'non-scaling-stroke' }));
        }
        if (t.holes[0]) {
            const [x, y] = plot(t.holes[0]);
            root.appendChild(svg('text', { class: 'tool', x: x + DOT * f.extent * 1.5, y: y + size * 1.2,
                                           'font-size': size, 'font-weight': 'bold', fill: c }, t.name));
        }
    });
    return root;
}

// The words under the picture: each tool, its holes and its colour.
export function tool_items(path)
{
    return path.tools.map((t, i) => element('li', { style: 'color: ' + COLOURS[i % COLOURS.length],
                                                    text: t.name + ': ' + t.holes.length +
                                                          (t.holes.length === 1 ? ' hole' : ' holes') +
                                                          ', numbered in the order drilled' }));
}
