// Reads a program written for grbl with gcode-toolpath, which turns each
// G0 and G1 into the straight line the machine moves along and knows no
// canned cycle, and prints what the machine does, one step a line:
//
//   WORD G0                      every word of every line, as the parser reads it
//   MOVE G0|G1 X Y Z F S SPINDLE COOLANT WCS UNITS   a move's end, in the program's unit
//   STOP SPINDLE COOLANT text    an M0, with the comment on its line
//   DWELL P SPINDLE COOLANT      a G4
//   END SPINDLE COOLANT          an M30 or M2
//
// usage: node read_grbl.js PROGRAM
'use strict';

const fs = require('fs');
const parser = require('gcode-parser');
const Toolpath = require('gcode-toolpath');

const MM_PER_IN = 25.4;
const out = [];
let feed = 0;
let speed = 0;
let modal = null;

// the toolpath gives every point in millimetres
const toolpath = new Toolpath({
    addLine: (m, from, to) => {
        const k = m.units === 'G20' ? 1 / MM_PER_IN : 1;
        out.push(['MOVE', m.motion, to.x * k, to.y * k, to.z * k, feed, speed, m.spindle, m.coolant, m.wcs,
                  m.units].join(' '));
    },
    addArcCurve: () => out.push('ARC'),
});

for (const line of fs.readFileSync(process.argv[2], 'utf8').split('\n')) {
    const data = parser.parseLine(line);
    // F and S take effect before the line's move
    for (const [letter, value] of data.words) {
        out.push(`WORD ${letter}${value}`);
        if (letter === 'F')
            feed = value;
        if (letter === 'S')
            speed = value;
    }
    toolpath.loadFromStringSync(line);
    modal = toolpath.getModal();
    for (const [letter, value] of data.words) {
        const state = `${modal.spindle} ${modal.coolant}`;
        if (letter === 'M' && value === 0)
            out.push(`STOP ${state} ${(data.comments || []).join(' ')}`);
        else if (letter === 'G' && value === 4)
            out.push(`DWELL ${data.words.find(([l]) => l === 'P')[1]} ${state}`);
        else if (letter === 'M' && (value === 30 || value === 2))
            out.push(`END ${state}`);
    }
}
process.stdout.write(out.join('\n') + '\n');
