// The download links: each offered with its bytes, or withheld with the
// reason why.

import { $, say } from './dom.js';
import { DRAWINGS } from './runner.js';

// A download is offered by its link; its object URL is made only when the
// link is about to be used (hovered, focused, pressed), since making one
// costs more than the whole of some runs, and is given up with the bytes.
const offered = new Map();          // link id -> {bytes, type, url}
const LEND_EVENTS = ['pointerenter', 'focus', 'pointerdown', 'click'];

// Offers bytes through a link, or withholds it with the reason why.
export function offer(id, bytes, type, why)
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

const DOWNLOADS = ['get-report', 'get-gcode', 'get-fit-json', 'get-fit-csv', ...DRAWINGS.map((d) => d.link)];

// A link made after the page opened (one of Grbl's programs) lends its
// bytes as the page's own do.
export function lend_link(link)
{
    for (const ev of LEND_EVENTS)
        link.addEventListener(ev, lend_url);
}

export function lend_downloads()
{
    for (const id of DOWNLOADS)
        lend_link($(id));
}

// Every download withheld at once: the fields changed, and what the links
// hold is not what the fields now give.
export function withhold_downloads(why)
{
    for (const id of [...DOWNLOADS, ...[...document.querySelectorAll('#gcode-programs a')].map((a) => a.id)])
        offer(id, null, '', why);
    $('print').disabled = true;
}
