// Remembering the page: the data file and every field, kept in localStorage
// at each run and restored when the page opens, and carried by "Copy link" in
// the URL's fragment (#...), which the browser never sends anywhere.
//
// What is saved, as JSON: {v: SAVED_VERSION, data: the bytes of ZOLT.DAT in
// base64, name: the file they came from or '', fields: {id: value}}, with a
// string for each text field and list, true or false for each box. A field
// left out is empty.
//
// Each copy of the page keeps its job under a key of its own, named by the
// page's path: every page opened from disk shares one localStorage, and two
// copies of zolt.html in two folders keep two jobs. A kept job is read field
// by field, since another version of the page, at the same path, may have
// written it: what this page has a field for is restored; what it has not
// (a field it lacks, a value its field cannot take) is named in a note and
// written back as it was, for the version that wrote it. A link is read
// whole before any of it is used: one that cannot be read is ignored, with a
// note, and never run half-read.

import { $, say, show_if } from './dom.js';
import { option_inputs } from './options.js';
import { base64_of, bytes_of_base64, describe, text_of } from './text.js';

const STORE_KEY = 'zolt.page:';             // then the page's path
const SHARED_KEY = 'zolt.page';             // where every copy kept one job, before each kept its own
const SAVED_VERSION = 1;
const LINK_PREFIX = '#zolt1:';              // then the saved JSON in base64url
const ANSWER_FIELDS = ['spacing', 'diameter'];
const MEASURE_FIELD = { id: 'spacing-measure', kind: 'choice', values: ['', 'web', 'best'] };
export const MAX_DATA_BYTES = 1048576;             // 1 MiB: the largest data file the page takes
const MAX_LINK_CHARS = 2097152;             // the longest URL Chromium keeps, 2 MiB
const MAX_FIELD_CHARS = MAX_DATA_BYTES;     // a field's text, saved
const SHOWN_VALUE_CHARS = 40;               // of a value named in a note
const SAVED_MEMBERS = ['v', 'data', 'name', 'fields'];

// Every field that is saved: the two answers, how the spacing is measured,
// and each input of the options.
function saved_fields()
{
    return [...ANSWER_FIELDS.map((id) => ({ id, kind: 'text' })), MEASURE_FIELD, ...option_inputs()];
}

// What this page took from a kept job and could not use: {fields: {id:
// value}, members: {name: value}}, written back with the job it keeps.
let aside = { fields: Object.create(null), members: Object.create(null) };

// The page as it is now, to be saved: `state` the session's (state.js);
// with `kept`, what the job it opened with held that it could not use, as
// it was: a field it has no field for, and one of its own fields' values it
// cannot take while that field stays empty.
function saved_now(state, kept)
{
    // no prototype: a kept field of any name is a field like the others
    const fields = Object.create(null);
    for (const f of saved_fields())
        fields[f.id] = f.kind === 'flag' ? $(f.id).checked : $(f.id).value;
    if (state.dataBase64 === null)
        state.dataBase64 = base64_of(state.data);
    if (!kept)
        return { v: SAVED_VERSION, data: state.dataBase64, name: state.name, fields };
    for (const [id, v] of Object.entries(aside.fields))
        if (!(id in fields) || fields[id] === '' || fields[id] === false)
            fields[id] = v;
    return { ...aside.members, v: SAVED_VERSION, data: state.dataBase64, name: state.name, fields };
}

// A saved page: {data, name, fields, aside} ready to be used, or null when
// it cannot be used. `whole` (a link): every field must be one this page
// has, with a value it takes, or none is used. Otherwise (a kept job, maybe
// of another version) each field is taken on its own, and what cannot be
// used is set aside, as `aside` above holds it.
function read_saved(s, whole)
{
    if (s === null || typeof s !== 'object' || (whole && s.v !== SAVED_VERSION) || typeof s.data !== 'string' ||
        typeof s.name !== 'string' || s.fields === null || typeof s.fields !== 'object' ||
        Array.isArray(s.fields))
        return null;
    const data = bytes_of_base64(s.data);
    if (data === null || data.length > MAX_DATA_BYTES)
        return null;
    const known = new Map(saved_fields().map((f) => [f.id, f]));
    const set = { fields: Object.create(null), members: Object.create(null) };
    for (const [id, v] of Object.entries(s.fields)) {
        const f = known.get(id);
        if (f && (f.kind === 'flag' ? typeof v === 'boolean'
                                    : typeof v === 'string' && v.length <= MAX_FIELD_CHARS &&
                                      (f.kind !== 'choice' || f.values.includes(v))))
            continue;
        if (whole)
            return null;
        set.fields[id] = v;
    }
    for (const [k, v] of Object.entries(s))
        if (!SAVED_MEMBERS.includes(k))
            set.members[k] = v;
    const fields = {};
    for (const f of known.values())
        fields[f.id] = f.id in s.fields && !(f.id in set.fields) ? s.fields[f.id]
                                                                 : (f.kind === 'flag' ? false : '');
    return { data, dataBase64: s.data, name: s.name, fields, aside: set };
}

// Puts a page read by read_saved in place: the data file into `state`
// (by open_data, state.js's), and every field.
export function use_saved(r, state, open_data)
{
    open_data(r.data, r.name);
    state.dataBase64 = r.dataBase64;
    for (const [id, v] of Object.entries(r.fields)) {
        if (typeof v === 'boolean')
            $(id).checked = v;
        else
            $(id).value = v;
    }
    aside = r.aside;
    const names = Object.entries(aside.fields).map(([id, v]) => id + ' ' + shown_value(v));
    if (names.length > 0)
        note('Another version of this page kept this job. This one has no use for ' + names.join(', ') +
             ': it keeps ' + (names.length === 1 ? 'it' : 'them') + ' as ' +
             (names.length === 1 ? 'it was' : 'they were') + ' for that version, and restored the rest.');
}

// A value of a kept field, as a note names it: a text in quotes, cut short.
function shown_value(v)
{
    const text = typeof v === 'string' ? v : JSON.stringify(v);
    const cut = text.length > SHOWN_VALUE_CHARS ? text.slice(0, SHOWN_VALUE_CHARS) + '\u2026' : text;
    return '\u201c' + cut + '\u201d';
}

// This copy's key: the page's path, so that no other copy of the page
// shares its job.
function store_key()
{
    return STORE_KEY + location.pathname;
}

let storedText = null;              // what localStorage holds, as last written or read

// Keeps the page in localStorage; says so once when the browser will not.
export function remember(state)
{
    const text = JSON.stringify(saved_now(state, true));
    if (text === storedText)
        return;
    try {
        localStorage.setItem(store_key(), text);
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
        return read_saved(JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes)), true);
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
    const json = new TextEncoder().encode(JSON.stringify(saved_now(state, false)));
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

// The page to open with: a link's, else the job this copy keeps in
// localStorage, else null (the sample and empty fields). A link that cannot
// be read is noted and left out; so is a kept job that cannot be read.
// A copy that keeps no job of its own takes the one that every copy kept
// under one key before each kept its own, once: from then on it keeps its
// own, and leaves that one as it is for the copies that have not yet taken it.
export function recall()
{
    const linked = recall_link();
    if (linked)
        return linked;
    let text = null;
    let own = true;
    try {
        text = localStorage.getItem(store_key());
        if (text === null) {
            text = localStorage.getItem(SHARED_KEY);
            own = false;
        }
    } catch (e) {
        return null;
    }
    if (text === null)
        return null;
    let r = null;
    try {
        r = read_saved(JSON.parse(text), false);
    } catch (e) {
        r = null;
    }
    if (r && own)
        storedText = text;
    else if (!r)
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
