// Remembering the page: the data file and every field, kept in localStorage
// at each run and restored when the page opens, and carried by "Copy link" in
// the URL's fragment (#...), which the browser never sends anywhere. A saved
// page is read whole before any of it is used: one that cannot be read is
// ignored, with a note, and never run half-read.
//
// What is saved, as JSON: {v: SAVED_VERSION, data: the bytes of ZOLT.DAT in
// base64, name: the file they came from or '', fields: {id: value}}, with a
// string for each text field and list, true or false for each box. A field
// left out is empty; a field the page does not have makes the whole unreadable.

import { $, say, show_if } from './dom.js';
import { option_inputs } from './options.js';
import { base64_of, bytes_of_base64, describe, text_of } from './text.js';

const STORE_KEY = 'zolt.page';
const SAVED_VERSION = 1;
const LINK_PREFIX = '#zolt1:';              // then the saved JSON in base64url
const ANSWER_FIELDS = ['spacing', 'diameter'];
const MEASURE_FIELD = { id: 'spacing-measure', kind: 'choice', values: ['', 'web', 'best'] };
export const MAX_DATA_BYTES = 1048576;             // 1 MiB: the largest data file the page takes
const MAX_LINK_CHARS = 2097152;             // the longest URL Chromium keeps, 2 MiB
const MAX_FIELD_CHARS = MAX_DATA_BYTES;     // a field's text, saved

// Every field that is saved: the two answers, how the spacing is measured,
// and each input of the options.
function saved_fields()
{
    return [...ANSWER_FIELDS.map((id) => ({ id, kind: 'text' })), MEASURE_FIELD, ...option_inputs()];
}

// The page as it is now, to be saved: `state` the session's (state.js).
function saved_now(state)
{
    const fields = {};
    for (const f of saved_fields())
        fields[f.id] = f.kind === 'flag' ? $(f.id).checked : $(f.id).value;
    if (state.dataBase64 === null)
        state.dataBase64 = base64_of(state.data);
    return { v: SAVED_VERSION, data: state.dataBase64, name: state.name, fields };
}

// A saved page checked whole: {data, name, fields} ready to be used, or
// null when any of it cannot be used as it is.
function read_saved(s)
{
    if (s === null || typeof s !== 'object' || s.v !== SAVED_VERSION || typeof s.data !== 'string' ||
        typeof s.name !== 'string' || s.fields === null || typeof s.fields !== 'object')
        return null;
    const data = bytes_of_base64(s.data);
    if (data === null || data.length > MAX_DATA_BYTES)
        return null;
    const known = new Map(saved_fields().map((f) => [f.id, f]));
    for (const [id, v] of Object.entries(s.fields)) {
        const f = known.get(id);
        if (!f)
            return null;
        if (f.kind === 'flag' ? typeof v !== 'boolean'
                              : typeof v !== 'string' || v.length > MAX_FIELD_CHARS ||
                                (f.kind === 'choice' && !f.values.includes(v)))
            return null;
    }
    const fields = {};
    for (const f of known.values())
        fields[f.id] = f.id in s.fields ? s.fields[f.id] : (f.kind === 'flag' ? false : '');
    return { data, dataBase64: s.data, name: s.name, fields };
}

// Puts a page read by read_saved in place: the data file into `state`,
// and every field.
export function use_saved(r, state)
{
    state.data = r.data;
    state.dataBase64 = r.dataBase64;
    state.name = r.name;
    $('data').value = new TextDecoder().decode(r.data);
    for (const [id, v] of Object.entries(r.fields)) {
        if (typeof v === 'boolean')
            $(id).checked = v;
        else
            $(id).value = v;
    }
}

let storedText = null;              // what localStorage holds, as last written or read

// Keeps the page in localStorage; says so once when the browser will not.
export function remember(state)
{
    const text = JSON.stringify(saved_now(state));
    if (text === storedText)
        return;
    try {
        localStorage.setItem(STORE_KEY, text);
        storedText = text;
    } catch (e) {
        note('This browser does not keep the page for the next time: ' + describe(e));
    }
}

function base64url(text)
{
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// The saved page of a link's fragment, or null when it cannot be read.
function read_link(hash)
{
    if (!hash.startsWith(LINK_PREFIX))
        return null;
    const b64 = hash.slice(LINK_PREFIX.length).replace(/-/g, '+').replace(/_/g, '/');
    if (!/^[A-Za-z0-9+/]*$/.test(b64) || b64.length % 4 === 1)
        return null;
    const bytes = bytes_of_base64(b64 + '='.repeat((4 - b64.length % 4) % 4));
    if (bytes === null)
        return null;
    try {
        return read_saved(JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes)));
    } catch (e) {
        return null;
    }
}

function page_address()
{
    return location.href.split('#')[0];
}

// The link that opens the page as it is now.
function link_now(state)
{
    const json = new TextEncoder().encode(JSON.stringify(saved_now(state)));
    return page_address() + LINK_PREFIX + base64url(text_of(json));
}

// The link in the address is the page as it was: once a field changes, it
// is gone from there.
export function forget_link()
{
    if (location.hash !== '')
        history.replaceState(null, '', page_address());
}

// Whether a fragment is the page's own, the place of one of its elements
// (a download link is one until it is used) rather than a link's page.
function names_element(hash)
{
    try {
        return document.getElementById(decodeURIComponent(hash.slice(1))) !== null;
    } catch (e) {
        return false;
    }
}

// The page of the link in the address: null when there is none, when the
// fragment names one of the page's own elements, or when the link cannot
// be read, which is noted and taken out of the address.
export function recall_link()
{
    if (location.hash.length <= 1 || names_element(location.hash))
        return null;
    const r = read_link(location.hash);
    if (r)
        return r;
    note('The link\'s data file and fields could not be read, so the page has left them out' +
         ' and opened with what it had before.');
    forget_link();
    return null;
}

// The page to open with: a link's, else the one kept in localStorage, else
// null (the sample and empty fields). A link that cannot be read is noted
// and left out; so is what localStorage holds when it cannot be read.
export function recall()
{
    const linked = recall_link();
    if (linked)
        return linked;
    let text = null;
    try {
        text = localStorage.getItem(STORE_KEY);
    } catch (e) {
        return null;
    }
    if (text === null)
        return null;
    let r = null;
    try {
        r = read_saved(JSON.parse(text));
    } catch (e) {
        r = null;
    }
    if (r)
        storedText = text;
    else
        note('What this browser kept of the page last time could not be read, so the page opened afresh.');
    return r;
}

// "Copy link": the page in the address's fragment, and on the clipboard
// when the browser lets the page write there.
export async function copy_link(state)
{
    const link = link_now(state);
    $('link-row').hidden = false;
    if (link.length > MAX_LINK_CHARS) {
        $('link').value = '';
        say($('link-note'), 'The data file is too long for a link: send the file itself.');
        return;
    }
    history.replaceState(null, '', link);
    $('link').value = link;
    try {
        await navigator.clipboard.writeText(link);
        say($('link-note'), 'Copied. Opening it shows this data file and these fields.');
    } catch (e) {
        $('link').select();
        say($('link-note'), 'Copy the link from this field. Opening it shows this data file and these fields.');
    }
}

// A note of the page about itself, under the introduction.
function note(text)
{
    const n = $('page-note');
    show_if(n, true);
    say(n, text);
}
