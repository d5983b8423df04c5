// The session: the data file, and the runs that the fields start. There is
// one state, what the fields show: every run starts zolt from its beginning
// with the data file and the two answers as they stand (or, for a spacing
// measured straight across, zolt-fit with them on its command line), and
// gives its report to zolt-draw and zolt-gcode with the options of their
// fields. A change of any field starts a run once typing rests; Enter
// starts it at once. From the change on, until that run is shown, the
// downloads are withheld, and a run already going shows nothing: nothing
// shown disagrees with the fields.

import { show_commands } from './commands.js';
import { data_file_hints, field_hint, show_hints } from './commas.js';
import { ZOLT_SPACING, show_best_order, show_fit, show_least, show_measure, show_zolt } from './console.js';
import { $, say } from './dom.js';
import { withhold_downloads } from './downloads.js';
import { show_gcode } from './messages.js';
import { PROGRAM_NAME, program_options, show_defaults } from './options.js';
import { show_fit_files, show_report, show_result } from './report.js';
import { DATA_NAME, FIT_CSV_NAME, FIT_JSON_NAME, REPORT_NAME, answer_line, draw_part, fit_args, make_gcode, run_program } from './runner.js';
import { show_scroll_cues_soon } from './scroll.js';
import { show_drawing, show_later_drawings } from './sheet.js';
import { forget_link, remember } from './store.js';
import { edited, source_of } from './encoding.js';
import { describe } from './text.js';

const TYPING_PAUSE_MS = 150;        // a run starts once typing rests this long
const WITHHELD_WHILE_TYPING = 'withheld until the page has run what the fields now say';
const MEASURED_ACROSS = 'web';      // the choice of the spacing that runs zolt-fit
const BEST_ORDER = 'best';          // the same, the holes in their best order

let pause = null;       // a run waits for typing to rest

export const state = {
    data: null,         // the bytes of ZOLT.DAT as zolt reads them
    dataBase64: null,   // the same in base64, once it is needed (store.js keeps it)
    source: null,       // the same as the editor shows them (encoding.js)
    name: '',           // the file they came from; '' for the editor's text
    edited: false,      // whether the file's text was edited here since it was opened
    generation: 0,      // the newest run; an older one, still going, shows nothing
    runs: 0,
};

// Runs the programs on the fields as they are, and shows it all once the
// newest run is done.
export async function refresh()
{
    try {
        await show_run();
    } catch (e) {
        // a fault of the page itself, not of the programs: say so
        for (const id of ['run-status', 'fit-status'])
            say($(id), 'The page failed: ' + describe(e));
        document.body.dataset.state = 'failed';
    }
}

async function show_run()
{
    const generation = ++state.generation;
    document.body.dataset.state = 'running';
    remember(state);
    const texts = [$('spacing').value, $('diameter').value];
    const best = $('spacing-measure').value === BEST_ORDER;
    const across = best || $('spacing-measure').value === MEASURED_ACROSS;
    const fitTexts = [texts[0].trim() === '' ? ZOLT_SPACING : texts[0], texts[1]];
    const fit = across ? fit_args(...fitTexts, best) : null;
    const draw = program_options('draw');
    const gcode = program_options('gcode');
    const inputs = { [DATA_NAME]: state.data };
    const z = across ? await run_program('fit', fit, inputs, [], [REPORT_NAME])
                     : await run_program('zolt', [], inputs, texts.map(answer_line), [REPORT_NAME]);
    const done = !z.crash && z.waitAt < 0;
    const report = done && z.status === 0 && z.files[REPORT_NAME] ? z.files[REPORT_NAME] : null;
    const d = report && draw.refused.length === 0 ? await draw_part(report, state.data, draw.args, false) : null;
    const g = report && gcode.missing.length === 0 && gcode.clash.length === 0 && gcode.refused.length === 0
        ? await make_gcode(report, state.data, gcode.args) : null;
    // zolt-fit's JSON: the least circle, the order found and whether it is proven
    const json = report && across ? await fit_file(fitTexts, best, FIT_JSON_NAME) : null;
    if (generation !== state.generation)
        return;
    show_measure(across);
    const reader = across ? PROGRAM_NAME.fit : PROGRAM_NAME.zolt;
    show_hints('data-commas', data_file_hints(state.source.text));
    show_hints('spacing-commas', [field_hint(texts[0], !across, reader)]);
    show_hints('diameter-commas', [field_hint(texts[1], !across, reader)]);
    const said = across ? show_fit(z, report) : show_zolt(z, texts);
    show_best_order(best ? json : null);
    show_least(json);
    show_report(report, said.reporter);
    const warnings = show_drawing(d, report, said.reporter, draw.refused);
    show_result(said, report, warnings);
    show_gcode(g, report, gcode, said.reporter);
    show_commands(draw.args, gcode.args, fit);
    show_scroll_cues_soon();
    state.runs++;
    document.body.dataset.runs = String(state.runs);

    // the files that follow: the hole table, the files to cut and
    // zolt-fit's CSV, each withheld until it is made
    const later = report && draw.refused.length === 0 ? await draw_part(report, state.data, draw.args, true) : null;
    const csv = report && across ? await fit_file(fitTexts, best, FIT_CSV_NAME) : null;
    if (generation !== state.generation)
        return;
    show_later_drawings(later, report, said.reporter, draw.refused);
    show_fit_files(json, csv, across, said.reporter);
    document.body.dataset.state = pause === null ? 'ready' : 'typing';
}

// One of zolt-fit's files of the layout, of the same words as its report
// but the name, whose ending gives its format: its bytes, or null.
async function fit_file(texts, best, name)
{
    const f = await run_program('fit', fit_args(...texts, best, name), { [DATA_NAME]: state.data }, [], [name]);
    return f.status === 0 && f.files[name] ? f.files[name] : null;
}

// A field or the data changed: what is shown no longer holds, and a run
// starts once typing rests.
export function changed()
{
    state.generation++;
    withhold_downloads(WITHHELD_WHILE_TYPING);
    forget_link();
    show_defaults();
    clearTimeout(pause);
    document.body.dataset.state = 'typing';
    pause = setTimeout(() => {
        pause = null;
        refresh();
    }, TYPING_PAUSE_MS);
}

// Enter, a file opened, a link: the run starts at once. The address keeps
// a link just taken (`linked`), since it is what the fields now hold.
export function run_now(linked = false)
{
    clearTimeout(pause);
    pause = null;
    withhold_downloads(WITHHELD_WHILE_TYPING);
    if (!linked)
        forget_link();
    show_defaults();
    return refresh();
}

// The data file as the editor's text: what was typed written in the data
// file's encoding, every byte the user did not change as it was.
export function data_from_editor()
{
    const text = $('data').value;
    if (state.source === null)
        state.source = source_of(new TextEncoder().encode(text));
    else if (text !== state.source.text)
        state.source = edited(state.source, text);
    else
        return;
    state.data = state.source.bytes;
    state.dataBase64 = null;
    state.edited = true;
}

// Opens bytes as the data file, `name` the file they came from ('' for a
// job kept of text typed): the editor shows them.
export function open_data(bytes, name)
{
    state.source = source_of(bytes);
    state.data = bytes;
    state.dataBase64 = null;
    state.name = name;
    state.edited = false;
    $('data').value = state.source.text;
}
