// The session: the data file and the answers given so far, and the runs
// they start. A change of the data or the spacing starts zolt again from its
// beginning; a diameter after a refusal is the next answer of the same run.

const TYPING_PAUSE_MS = 150;        // a run starts once typing rests this long

let pause = null;       // a run waits for typing to rest

const state = {
    data: null,         // the bytes of ZOLT.DAT as zolt reads them
    diameters: [''],    // the diameters given in this run of zolt: all refused but the last
    waiting: false,     // zolt refused the last diameter and asks again
    generation: 0,      // the newest run; an older one, still going, shows nothing
    runs: 0,
};

// Runs zolt with the data file and the answers, then the drawing and the
// G-code from its report, and shows it all once the newest run is done.
async function refresh()
{
    try {
        await show_run();
    } catch (e) {
        // a fault of the page itself, not of the programs: say so
        $('run-status').textContent = 'The page failed: ' + describe(e);
        document.body.dataset.state = 'failed';
    }
}

async function show_run()
{
    const generation = ++state.generation;
    document.body.dataset.state = 'running';
    const texts = [$('spacing').value, ...state.diameters];
    const answers = texts.map(answer_line);
    const z = await run_program('zolt', [], { [DATA_NAME]: state.data }, answers, [REPORT_NAME]);
    const done = !z.crash && z.waitAt < 0;
    const report = done && z.status === 0 && z.files[REPORT_NAME] ? z.files[REPORT_NAME] : null;
    const d = report ? await draw_part(report) : null;
    const g = report ? await make_gcode(report, gcode_options()) : null;
    if (generation !== state.generation)
        return;
    forget_downloads();
    state.waiting = z.waitAt >= 0 && z.reads.length === answers.length;
    show_zolt(z, texts);
    show_report(report);
    show_drawing(d, report);
    show_gcode(g, report);
    state.runs++;
    document.body.dataset.runs = String(state.runs);
    document.body.dataset.state = pause === null ? 'ready' : 'typing';
}

// A new run of zolt from its start: the spacing or the data changed.
function restart()
{
    state.diameters = [$('diameter').value];
    return refresh();
}

// The same, at once: Enter in the spacing field ends any pause.
function restart_now()
{
    clearTimeout(pause);
    pause = null;
    restart();
}

function restart_soon()
{
    clearTimeout(pause);
    document.body.dataset.state = 'typing';
    pause = setTimeout(() => {
        pause = null;
        restart();
    }, TYPING_PAUSE_MS);
}

// The same answers again: only the G-code's options changed.
function refresh_soon()
{
    clearTimeout(pause);
    document.body.dataset.state = 'typing';
    pause = setTimeout(() => {
        pause = null;
        refresh();
    }, TYPING_PAUSE_MS);
}

// An answer to the diameter question: after a refusal the next try in the
// same run, otherwise the first answer of a new run.
async function answer_diameter()
{
    const value = $('diameter').value;
    if (pause !== null) {           // the spacing or the data changed: a new run
        clearTimeout(pause);
        pause = null;
        state.waiting = false;
    }
    if (state.waiting)
        state.diameters.push(value);
    else
        state.diameters = [value];
    await refresh();
    if (state.waiting)
        $('diameter').value = '';
}
