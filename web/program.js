// zolt-gcode's program as the page gives it: its file, named as the
// control expects, or on Grbl a file for each tool in the order to run
// them; its text; and its toolpath drawn beside it (toolpath.js).

import { $, element, say, show_if } from './dom.js';
import { lend_link, offer } from './downloads.js';
import { text_of } from './text.js';
import { read_program, tool_items, toolpath_svg } from './toolpath.js';

const PROGRAM_TYPE = 'text/plain';
const PER_TOOL_WHY = 'on Grbl one program for each tool, each below, in the order to run them';

// The link of the k-th of Grbl's programs, from 1.
function tool_link_id(k)
{
    return 'get-gcode-' + k;
}

// Grbl's programs a tool each: a link for each, made again only when
// their names change.
function show_tool_links(programs, why)
{
    const list = $('gcode-programs');
    const names = programs.map((p) => p.name).join('\n');
    if (list.dataset.names !== names) {
        list.dataset.names = names;
        list.replaceChildren(...programs.map((p, i) => {
            const link = element('a', { id: tool_link_id(i + 1), download: p.name,
                                        text: p.name + ', program ' + (i + 1) + ' of ' + programs.length });
            lend_link(link);
            return element('li', {}, [link, document.createTextNode(' '),
                                      element('span', { id: 'why-gcode-' + (i + 1), class: 'why' })]);
        }));
    }
    show_if(list, programs.length > 0);
    programs.forEach((p, i) => offer(tool_link_id(i + 1), p.bytes, PROGRAM_TYPE, why));
}

// The program's text and its picture, or nothing but a note when there is
// no program.
function show_picture(programs, why)
{
    const figure = $('toolpath-figure');
    const texts = programs.map((p) => text_of(p.bytes));
    const path = programs.length > 0 ? read_program(texts) : null;
    const label = path ? 'The toolpath of the program, seen from above, in ' + (path.unit || 'its unit') +
                         ': rapids dashed, feeds solid, each tool\'s holes numbered in order' : '';
    const picture = path ? toolpath_svg(path, label) : null;
    $('toolpath').replaceChildren(...(picture ? [picture] : []));
    show_if(figure, picture !== null);
    $('toolpath-tools').replaceChildren(...(path ? tool_items(path) : []));
    say($('toolpath-note'), picture ? label + '; a square marks each tool change.'
                                    : 'No toolpath: the program is ' + (why || 'not written') + '.');
    $('program-text').replaceChildren(...programs.map((p, i) => element('div', { class: 'scroll-frame' }, [
        element('pre', { class: 'console', tabindex: '0', role: 'region', 'aria-label': p.name,
                         text: (programs.length > 1 ? '(' + p.name + ')\n' : '') + texts[i] }),
        element('p', { class: 'scroll-cue', text: 'Some lines go on to the right: scroll them sideways.' })])));
    show_if($('program-box'), programs.length > 0);
}

// Shows zolt-gcode's run (g, null when it was not run): its downloads, or
// each withheld with `why`, its text and its toolpath.
export function show_program(g, why)
{
    const programs = g && g.status === 0 ? g.programs : [];
    const one = programs.length === 1 ? programs[0] : null;
    const link = $('get-gcode');
    const name = g ? g.name : link.download;
    if (link.download !== name)
        link.download = name;
    say($('gcode-name'), name);
    offer('get-gcode', one ? one.bytes : null, PROGRAM_TYPE, programs.length > 1 ? PER_TOOL_WHY : why);
    show_tool_links(programs.length > 1 ? programs : [], why);
    show_picture(programs, why);
}
