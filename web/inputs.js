// Reading the fields and files: the editor, a data file opened or dropped
// anywhere on the page, the two answers and the options, each wired to the
// run it starts. Nothing imports this module: it starts the page.

import { $, say, show_if } from './dom.js';
import { lend_downloads } from './downloads.js';
import { build_fields, show_defaults } from './options.js';
import { take_print } from './print.js';
import { keep_focus_in_view, show_scroll_cues_soon } from './scroll.js';
import { watch_sheet } from './sheet.js';
import { WINDOWS_1252 } from './encoding.js';
import { changed, data_from_editor, open_data, refresh, run_now, state } from './state.js';
import { MAX_DATA_BYTES, copy_link, recall, recall_link, use_saved } from './store.js';

const NUL_WINDOW = 4096;            // a data file with a NUL byte in its first 4 KB is no text
const BYTES = new Intl.NumberFormat('en');

// A data file from the chooser or a drop: zolt gets its bytes unchanged. A
// file too large, or one that is not text, is refused before it is read
// whole, and the editor keeps what it had.
async function load_file(file)
{
    const refusal = $('file-refusal');
    if (file.size > MAX_DATA_BYTES) {
        show_if(refusal, true);
        say(refusal, file.name + ' was not opened: it has ' + BYTES.format(file.size) +
                     ' bytes, and a data file may have ' + BYTES.format(MAX_DATA_BYTES) + ' (1 MiB) at most.');
        refusal.scrollIntoView({ block: 'nearest' });   // a file dropped anywhere: its refusal seen
        return;
    }
    const head = new Uint8Array(await file.slice(0, NUL_WINDOW).arrayBuffer());
    if (head.includes(0)) {
        show_if(refusal, true);
        say(refusal, file.name + ' was not opened: it holds NUL bytes in its first 4 KB,' +
                     ' so it is no text file of hole diameters.');
        refusal.scrollIntoView({ block: 'nearest' });
        return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    show_if(refusal, false);
    say(refusal, '');
    open_data(bytes, file.name);
    show_source();
    await run_now();
}

// Where the data file came from: a file, the sample the page was built
// with (the editor's first text), or what was typed; for a file not in
// UTF-8, that it is edited as Windows-1252, and any character typed that
// Windows-1252 has not.
function show_source()
{
    const editor = $('data');
    const source = state.source;
    const instead = ' Open a file, or drop one anywhere on the page, to use it instead.';
    const encoding = source.encoding === WINDOWS_1252
        ? ' It is not UTF-8, so the page reads and writes it as Windows-1252.' : '';
    const unknown = source.unknown.length === 0 ? ''
        : ' Windows-1252 has no ' + source.unknown.map((c) => '\u201c' + c + '\u201d').join(', ') +
          ': the data file holds ? in ' + (source.unknown.length === 1 ? 'its' : 'their') + ' place.';
    if (state.name !== '' && !state.edited)
        say($('data-source'), 'From ' + state.name + ', byte for byte; editing it here runs the edited text.' +
                              encoding);
    else if (state.name !== '')
        say($('data-source'), 'From ' + state.name + ', as edited here: every byte you did not change is' +
                              ' the file\'s.' + encoding + unknown + instead);
    else if (editor.value === editor.defaultValue)
        say($('data-source'), 'The sample data file.' + instead);
    else
        say($('data-source'), 'The text in the editor.' + encoding + unknown + instead);
}

function carries_files(e)
{
    return e.dataTransfer && [...e.dataTransfer.types].includes('Files');
}

// A file dropped anywhere on the page is the data file.
function take_drops()
{
    document.addEventListener('dragover', (e) => {
        if (!carries_files(e))
            return;
        e.preventDefault();
        document.body.classList.add('dropping');
    });
    document.addEventListener('dragleave', (e) => {
        if (e.relatedTarget === null)
            document.body.classList.remove('dropping');
    });
    document.addEventListener('drop', (e) => {
        document.body.classList.remove('dropping');
        if (!e.dataTransfer || e.dataTransfer.files.length === 0)
            return;
        e.preventDefault();
        load_file(e.dataTransfer.files[0]);
    });
}

// A link pasted into the address of the page already open is taken as on
// opening: its data file and fields, or, when it cannot be read, a note and
// the page as it was.
function take_links()
{
    window.addEventListener('hashchange', () => {
        const r = recall_link();
        if (!r)
            return;
        use_saved(r, state, open_data);
        show_source();
        run_now(true);
    });
}

// Enter in any text field of a form runs at once.
function enter_runs(form)
{
    form.addEventListener('submit', (e) => {
        e.preventDefault();
        run_now();
    });
    form.addEventListener('keydown', (e) => {
        if (e.key === 'Enter' && e.target.matches('input[type=text]') && !e.isComposing) {
            e.preventDefault();
            run_now();
        }
    });
}

function start()
{
    build_fields();
    const saved = recall();
    if (saved)
        use_saved(saved, state, open_data);
    else
        data_from_editor();
    show_source();
    show_defaults();

    $('data').addEventListener('input', () => {
        data_from_editor();
        show_source();
        changed();
    });
    $('data-file').addEventListener('change', (e) => {
        const file = e.target.files.length > 0 ? e.target.files[0] : null;
        e.target.value = '';            // the same file chosen again is read again
        if (file)
            load_file(file);
    });
    take_drops();
    take_links();
    for (const id of ['spacing-form', 'diameter-form', 'draw-form', 'gcode-form']) {
        const form = $(id);
        form.addEventListener('input', changed);
        enter_runs(form);
    }
    take_print();
    $('copy-link').addEventListener('click', () => copy_link(state));
    lend_downloads();
    watch_sheet();
    keep_focus_in_view();
    const panels = new ResizeObserver(show_scroll_cues_soon);
    for (const id of ['transcript', 'report'])
        panels.observe($(id));
    refresh();
}

start();
