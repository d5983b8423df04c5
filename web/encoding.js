// The data file as the editor shows it, and the editor's text as the data
// file again. A file that is UTF-8 is shown as UTF-8; any other as
// Windows-1252, in which each byte is one character (the five bytes it
// leaves undefined, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, as the control
// characters of the same numbers). An edit changes only the bytes of the
// text that changed, written in the file's encoding and with its line
// ending: every byte the user did not change stays as it was, a carriage
// return the editor does not show among them.

const FATAL_UTF8 = new TextDecoder('utf-8', { fatal: true });
const CP1252_CHARS = new TextDecoder('windows-1252').decode(Uint8Array.from({ length: 256 }, (_, i) => i));
const CP1252_BYTES = new Map([...CP1252_CHARS].map((c, i) => [c, i]));
const CR = 13;
const LF = 10;
const NO_BYTE = 0x3f;               // '?', for a character Windows-1252 has not
const CHUNK = 8192;                 // characters per String.fromCharCode call
const UTF8 = new TextEncoder();

export const WINDOWS_1252 = 'Windows-1252';
export const UTF_8 = 'UTF-8';

// The text the editor shows for a file's bytes, as a source: {bytes, text,
// starts: the byte at which each character of text begins, and the end,
// encoding, newline: the line ending an edit writes, the file's first one,
// unknown: the characters typed that the encoding has not}. The editor
// shows a carriage return and line feed, and a carriage return alone, as
// one line feed, so the text does too.
export function source_of(bytes)
{
    let utf8 = true;
    try {
        FATAL_UTF8.decode(bytes);
    } catch (e) {
        utf8 = false;
    }
    const units = [];
    const starts = [];
    for (let i = 0; i < bytes.length;) {
        const b = bytes[i];
        let n = 1;
        if (b === CR) {
            n = i + 1 < bytes.length && bytes[i + 1] === LF ? 2 : 1;
            units.push(LF);
            starts.push(i);
        } else if (!utf8 || b < 0x80) {
            units.push(utf8 ? b : CP1252_CHARS.charCodeAt(b));
            starts.push(i);
        } else {
            n = b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
            let cp = b & (0xff >> (n + 1));
            for (let k = 1; k < n; k++)
                cp = (cp << 6) | (bytes[i + k] & 0x3f);
            if (cp >= 0x10000) {
                units.push(0xd800 + ((cp - 0x10000) >> 10), 0xdc00 + ((cp - 0x10000) & 0x3ff));
                starts.push(i, i);
            } else {
                units.push(cp);
                starts.push(i);
            }
        }
        i += n;
    }
    starts.push(bytes.length);
    let text = '';
    for (let i = 0; i < units.length; i += CHUNK)
        text += String.fromCharCode.apply(null, units.slice(i, i + CHUNK));
    const cr = bytes.indexOf(CR);
    const lf = bytes.indexOf(LF);
    const newline = cr >= 0 && cr + 1 === lf ? '\r\n' : '\n';
    return { bytes, text, starts: Uint32Array.from(starts), encoding: utf8 ? UTF_8 : WINDOWS_1252, newline,
             unknown: [] };
}

// A piece of text as bytes of an encoding: {bytes, starts: each
// character's first byte, from 0, unknown: the characters it has not}.
function encode(text, encoding, newline)
{
    const out = [];
    const starts = [];
    const unknown = [];
    for (let i = 0; i < text.length; i++) {
        starts.push(out.length);
        const c = text.charCodeAt(i);
        if (c === LF) {
            for (const ch of newline)
                out.push(ch.charCodeAt(0));
        } else if (encoding === WINDOWS_1252) {
            const b = CP1252_BYTES.get(text[i]);
            if (b === undefined) {
                unknown.push(text[i]);
                out.push(NO_BYTE);
            } else {
                out.push(b);
            }
        } else {
            const pair = is_high_surrogate(c) && i + 1 < text.length && is_low_surrogate(text.charCodeAt(i + 1));
            out.push(...UTF8.encode(pair ? text.slice(i, i + 2) : text[i]));
            if (pair) {
                starts.push(starts[starts.length - 1]);
                i++;
            }
        }
    }
    return { bytes: out, starts, unknown };
}

function is_high_surrogate(c)
{
    return c >= 0xd800 && c < 0xdc00;
}

function is_low_surrogate(c)
{
    return c >= 0xdc00 && c < 0xe000;
}

// The source after its text became `text`: the bytes of what changed
// between the first and the last character that differ, written anew in
// the source's encoding; every other byte as it was.
export function edited(source, text)
{
    const old = source.text;
    let p = 0;
    const most = Math.min(old.length, text.length);
    while (p < most && old.charCodeAt(p) === text.charCodeAt(p))
        p++;
    if (p > 0 && is_high_surrogate(old.charCodeAt(p - 1)))
        p--;
    let s = 0;
    while (s < most - p && old.charCodeAt(old.length - 1 - s) === text.charCodeAt(text.length - 1 - s))
        s++;
    if (s > 0 && is_low_surrogate(old.charCodeAt(old.length - s)))
        s--;
    const from = source.starts[p];
    const to = source.starts[old.length - s];
    const piece = encode(text.slice(p, text.length - s), source.encoding, source.newline);
    const bytes = new Uint8Array(from + piece.bytes.length + source.bytes.length - to);
    bytes.set(source.bytes.subarray(0, from), 0);
    bytes.set(piece.bytes, from);
    bytes.set(source.bytes.subarray(to), from + piece.bytes.length);
    const shift = from + piece.bytes.length - to;
    const starts = new Uint32Array(text.length + 1);
    starts.set(source.starts.subarray(0, p), 0);
    piece.starts.forEach((at, i) => {
        starts[p + i] = from + at;
    });
    const tail = source.starts.subarray(old.length - s);
    for (let i = 0; i < tail.length; i++)
        starts[text.length - s + i] = tail[i] + shift;
    const unknown = [...source.unknown, ...piece.unknown].filter((c) => text.includes(c));
    return { bytes, text, starts, encoding: source.encoding, newline: source.newline,
             unknown: [...new Set(unknown)] };
}
