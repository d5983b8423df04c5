// The command lines the page runs, shown under their fields as a shell
// takes them, so that the same command at the terminal makes the same file.

import { $ } from './dom.js';
import { PROGRAM_NAME } from './options.js';
import { DRAWINGS, FIT_CSV_NAME, FIT_JSON_NAME, draw_args, drawable, gcode_args } from './runner.js';

const PLAIN_WORD = /^[A-Za-z0-9_.,:/=+-]+$/;    // a word a shell takes unquoted

// A command line as a shell takes it, each word quoted when it must be.
function command_text(program, args)
{
    const word = (w) => (PLAIN_WORD.test(w) ? w : "'" + w.replace(/'/g, "'\\''") + "'");
    return [PROGRAM_NAME[program], ...args].map(word).join(' ');
}

// The command lines the page ran, or would run, shown under their options,
// a line each (zolt-fit's, `fit`, its report's command line, when it ran:
// then its JSON and its CSV, which it writes on the same words with another
// name); a line wraps between its words, not at their hyphens.
export function show_commands(drawOptions, gcodeOptions, fit)
{
    if (fit) {
        const named = (name) => [...fit.slice(0, -1), name];
        show_command($('fit-command'), [fit, named(FIT_JSON_NAME), named(FIT_CSV_NAME)]
            .map((args) => command_text('fit', args)));
    }
    show_command($('draw-command'), DRAWINGS.filter((d) => drawable(d, drawOptions))
        .map((d) => command_text('draw', draw_args(d, drawOptions))));
    show_command($('gcode-command'), [command_text('gcode', gcode_args(gcodeOptions))]);
}

function show_command(node, lines)
{
    const text = lines.join('\n');
    if (node.textContent === text)
        return;
    const frag = document.createDocumentFragment();
    lines.forEach((line, i) => {
        if (i > 0)
            frag.appendChild(document.createTextNode('\n'));
        line.split(' ').forEach((w, k) => {
            if (k > 0)
                frag.appendChild(document.createTextNode(' '));
            const word = document.createElement('span');
            word.className = 'word';
            word.textContent = w;
            frag.appendChild(word);
        });
    });
    node.replaceChildren(frag);
}
