// Bytes as the page shows and keeps them: text of one character per byte,
// so that the text holds every byte, lines, base64; and an exception in
// words.

const CHUNK = 8192;                 // bytes per String.fromCharCode call

// Bytes as text, one character per byte, so that the text holds every byte.
export function text_of(bytes)
{
    let s = '';
    for (let i = 0; i < bytes.length; i += CHUNK)
        s += String.fromCharCode.apply(null, bytes.subarray(i, i + CHUNK));
    return s;
}

export function lines_of(bytes)
{
    return text_of(bytes).split('\n').filter((l) => l !== '');
}

// Lines of lines_of as the bytes they came from, each with its newline.
export function bytes_of_lines(lines)
{
    return Uint8Array.from(lines.map((l) => l + '\n').join(''), (c) => c.charCodeAt(0));
}

// The bytes of a base64 text, or null when it is not base64.
export function bytes_of_base64(text)
{
    let s;
    try {
        s = atob(text);
    } catch (e) {
        return null;
    }
    const bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; i++)
        bytes[i] = s.charCodeAt(i);
    return bytes;
}

export function base64_of(bytes)
{
    return btoa(text_of(bytes));
}

// An exception in words; Emscripten's file system errors carry only a number.
export function describe(e)
{
    if (e && e.errno !== undefined)
        return 'file system error ' + e.errno;
    return String(e && (e.stack || e.message) || e);
}
