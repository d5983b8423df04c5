// zolt-draw's drawing: the picture, its downloads, and the text of its
// sheet read from the SVG and given beside it as HTML tables, when the
// picture draws that text too small to read on this screen.

import { $, say, show_if } from './dom.js';
import { offer } from './downloads.js';
import { crash_text, show_program_lines } from './messages.js';
import { print_size } from './print.js';
import { DRAWINGS, SVG_NAME } from './runner.js';
import { show_scroll_cues_soon } from './scroll.js';
import { lines_of, text_of } from './text.js';

const MM_PER_CSS_PX = 25.4 / 96;    // the CSS pixel is 1/96 inch
const LEAST_TEXT_MM = 2;            // sheet text drawn smaller on screen is given as HTML too

// The groups of zolt-draw's sheet whose text is given as HTML tables.
const SHEET_TEXT = ['title-block', 'hole-table'];
const SHEET_TEXT_NAMES = { 'title-block': 'The title block', 'hole-table': 'The hole table' };
const SVG_TYPE = 'image/svg+xml';
const SHEET = DRAWINGS.filter((o) => !o.later);     // the drawings shown with the sheet

let sheet = null;                   // what the page read of the sheet shown (read_sheet)
let sheetWidth = null;              // the picture's width on screen, CSS px, once laid out

// zolt-draw's SVG as the page reads it, by hand rather than through a
// parsed document: a document parsed at every run is garbage of some 60 KB
// that the browser keeps until a full collection, so that the renderer grew
// by tens of megabytes over a thousand runs. zolt-draw writes every element
// on a line of its own, its layers as groups that hold no group, each text
// element with its own font size, and escapes only & < > in text.
const SVG_ROOT = /<svg\b[^>]*>/;
const ATTRIBUTE = /([\w:-]+)="([^"]*)"/g;
const TEXT_ELEMENT = /<text\b([^>]*)>([^<]*)<\/text>/g;
const ENTITY = /&(?:(amp|lt|gt|quot|apos)|#(\d+)|#x([0-9a-fA-F]+));/g;
const ENTITIES = { amp: '&', lt: '<', gt: '>', quot: '"', apos: '\'' };
const GROUP_END = '</g>';

function unescaped(text)
{
    return text.replace(ENTITY, (all, name, dec, hex) =>
        name ? ENTITIES[name] : String.fromCodePoint(dec ? Number(dec) : parseInt(hex, 16)));
}

function attributes_of(tag)
{
    const a = {};
    for (const m of tag.matchAll(ATTRIBUTE))
        a[m[1]] = unescaped(m[2]);
    return a;
}

// The text between a group's start tag, whose class names `group`, and its
// end; null when the sheet has no such group.
function group_body(svg, group)
{
    const start = new RegExp('<g\\b[^>]*\\bclass="(?:[^"]*\\s)?' + group + '(?:\\s[^"]*)?"[^>]*>').exec(svg);
    if (!start)
        return null;
    const from = start.index + start[0].length;
    const end = svg.indexOf(GROUP_END, from);
    return svg.slice(from, end < 0 ? svg.length : end);
}

// What the page needs of zolt-draw's SVG beside the picture: its paper
// size, the text of SHEET_TEXT as tables, and the least size of that text,
// in the units of its viewBox. The title block: its title, then each label
// with the value under it. The hole table: its heads once (a table that
// goes on in columns repeats them), then a row for each hole.
function read_sheet(svg)
{
    const text = new TextDecoder().decode(svg);
    const rootTag = SVG_ROOT.exec(text);
    const root = attributes_of(rootTag ? rootTag[0] : '');
    const box = (root.viewBox || '').trim().split(/[\s,]+/).map(Number);
    const read = { width: root.width || null, height: root.height || null,
                   viewWidth: box.length === 4 ? box[2] : NaN, least: Infinity, tables: [] };
    for (const group of SHEET_TEXT) {
        const body = group_body(text, group);
        if (body === null)
            continue;
        const table = { group, caption: '', head: [], rows: [] };
        const holes = new Map();        // data-index -> its row
        let heads = true;               // still the first column's heads
        for (const m of body.matchAll(TEXT_ELEMENT)) {
            const a = attributes_of(m[1]);
            const size = Number(a['font-size']);
            if (size > 0)
                read.least = Math.min(read.least, size);
            const words = unescaped(m[2]);
            const kind = a.class || '';
            const index = a['data-index'] ?? null;
            if (kind === 'title' && table.caption === '') {
                table.caption = words;
            } else if (kind === 'head') {
                heads = heads && !(table.head.length > 0 && words === table.head[0]);
                if (heads)
                    table.head.push(words);
            } else if (index !== null) {
                if (!holes.has(index)) {
                    holes.set(index, []);
                    table.rows.push(holes.get(index));
                }
                holes.get(index).push(words);
            } else if (kind === 'label' || table.rows.length === 0) {
                table.rows.push([words]);
            } else {
                table.rows[table.rows.length - 1].push(words);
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

// Shows zolt-draw's runs (d: {name: run}, null when there was no report):
// the picture, the text of its sheet, the downloads and its messages.
// Returns zolt-draw's warnings, the lines of a run that drew.
export function show_drawing(d, report, reporter, refused = [])
{
    // the page did not run zolt-draw on a field it cannot give (options.js)
    const notRun = report && refused.length > 0 ? 'zolt-draw is not run, see \u201c' + refused[0].row.label + '\u201d'
                                                : '';
    const svgRun = d ? d[SVG_NAME] : null;
    const svg = svgRun && svgRun.status === 0 ? svgRun.files[SVG_NAME] : null;
    let failed = false;
    for (const o of SHEET) {
        const r = d ? d[o.name] : null;
        const bytes = r && r.status === 0 ? r.files[o.name] : null;
        failed = failed || (r !== null && bytes === null);
        offer(o.link, bytes, o.type, !report ? 'withheld: ' + reporter + ' wrote no report'
                                     : notRun ? 'withheld: ' + notRun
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

    // a refusal is beside its field; warnings go to the result line
    // (each run reads the same report with the same options: the lines of
    // the first, and any other line of the rest)
    const lines = [];
    for (const o of SHEET) {
        const r = d ? d[o.name] : null;
        const own = r ? lines_of(r.stderr) : [];
        if (r && r.crash)
            own.push(crash_text('draw', r));
        lines.push(...(lines.length === 0 ? own : own.filter((l) => !lines.includes(l))));
    }
    show_program_lines('draw', failed ? lines : [], $('draw-messages'), refused);
    say($('drawing-note'), svg ? '' : !report ? 'No drawing: ' + reporter + ' wrote no report.'
                                      : notRun ? 'No drawing: ' + notRun + '.'
                                               : 'No drawing: zolt-draw refused, see the drawing\'s options.');
    return failed ? [] : lines;
}

// Offers the drawings made after the sheet (d: {name: run, or null when
// it cannot be drawn}, null when there was no report or the page ran no
// zolt-draw for its refusals of fields, refused), or withholds each with
// why: zolt-draw's own first line when it refused one the sheet drew.
export function show_later_drawings(d, report, reporter, refused = [])
{
    for (const o of DRAWINGS.filter((r) => r.later)) {
        const r = d ? d[o.name] : null;
        const bytes = r && r.status === 0 ? r.files[o.name] : null;
        let why = 'withheld: ' + reporter + ' wrote no report';
        if (report && refused.length > 0)
            why = 'withheld: zolt-draw is not run, see \u201c' + refused[0].row.label + '\u201d';
        else if (report && r === null)
            why = 'withheld: a file to cut is full size, in the unit of the drawing: choose it';
        else if (report)
            why = 'withheld: ' + (lines_of(r.stderr)[0] || 'zolt-draw refused, see the drawing\'s options');
        offer(o.link, bytes, o.type, why);
    }
}

// Gives the sheet's text again whenever the picture's width changes.
export function watch_sheet()
{
    new ResizeObserver((entries) => {
        sheetWidth = entries[entries.length - 1].contentRect.width;
        fit_sheet_text();
    }).observe($('sheet'));
}
