#include <cstdlib>
#include <cstring>

#include "gcode/writer.h"

namespace gcode {

namespace {

constexpr const char* PERCENT = "%\n";  // the first and last line of a program sent to a control
constexpr const char* SETUP = "G17 G90 G94 G40 G49 G80\n";     // plane, absolute, per minute, no offsets, no cycle
constexpr const char* GRBL_SETUP = "G17 G90 G94\n";            // grbl has neither offsets nor cycles to cancel
constexpr const char* INCH_WORD = "G20";             // lengths in inches
constexpr const char* MM_WORD = "G21";               // in millimetres
constexpr const char* SPOT_HEAD = "spot drill";
constexpr long FIRST_BLOCK = 10;                     // fanuc's block numbers: N10, N20, ...
constexpr long BLOCK_STEP = 10;

// Writes the program's blocks for w, from its safe start to its end.
void blocks(const writer* w)
{
    const options* o = w->o;
    const plan* p = w->p;
    std::FILE* f = w->f;
    std::fputs(o->ctl == control::grbl ? GRBL_SETUP : SETUP, f);
    std::fprintf(f, "%s\n", o->units == unit::in ? INCH_WORD : MM_WORD);
    std::fprintf(f, "G%d\n", o->wcs);
    for (int k = w->first; k < w->last; k++) {
        const tool* t = nth_tool(p, k);
        const std::string what = t->spot ? SPOT_HEAD : "drill " + word(w, t->d);
        hole_list(w, text::format("T%ld %s: hole%s", t->number, what.c_str(), t->count == 1 ? "" : "s"),
                  text::format("T%ld holes", t->number), p->hole + t->first, t->count);
        change_tool(w, t, k == w->first);
        if (o->ctl == control::grbl)
            move_holes(w, t);
        else
            cycle_holes(w, t);
    }
    end_program(w);
}

// Copies the text of blocks to f, each line that is a block numbered: not
// a comment alone, so that a restart at a tool finds its block.
void numbered(const char* text, std::FILE* f)
{
    long n = FIRST_BLOCK;
    for (const char* line = text; *line != '\0';) {
        const char* end = std::strchr(line, '\n');
        const std::size_t len = end != nullptr ? static_cast<std::size_t>(end - line) + 1 : std::strlen(line);
        if (line[0] != '(') {
            std::fprintf(f, "N%ld ", n);
            n += BLOCK_STEP;
        }
        std::fwrite(line, 1, len, f);
        line += len;
    }
}

}  // namespace

bool per_tool(const options* o)
{
    return o->ctl == control::grbl && !o->one_program;
}

int program_count(const options* o, const plan* p)
{
    return per_tool(o) ? p->ntools : 1;
}

bool write_program(std::FILE* f, const geometry::layout* r, const options* o, const plan* p, int k)
{
    const int n = program_count(o, p);
    const int decimals = o->ctl == control::fanuc && o->units == unit::mm ? FANUC_MM_DECIMALS : NUMBER_DECIMALS;
    const bool one = !per_tool(o);
    writer w = {f, o, p, decimals, one ? 0 : k, one ? p->ntools : k + 1, k, n};
    const bool grbl = o->ctl == control::grbl;
    if (!grbl)
        std::fputs(PERCENT, f);
    if (o->ctl == control::fanuc) {
        std::fprintf(f, "O%04ld ", o->program_number);
        comment(&w, p->title.substr(0, MAX_LINE - std::string("O0000 ()").size()));
    }
    if (!one) {
        const tool* t = nth_tool(p, k);
        const std::string what = t->spot ? SPOT_HEAD : "drill " + word(&w, t->d);
        comment(&w, text::format("program %d of %d: T%ld %s", k + 1, n, t->number, what.c_str()));
    }
    header(&w, r);
    if (!o->block_numbers) {
        blocks(&w);
    } else {
        // the blocks written whole, then numbered on their way to f
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* m = open_memstream(&text, &size);
        if (m == nullptr)
            return false;
        w.f = m;
        blocks(&w);
        const bool ok = !std::ferror(m);
        std::fclose(m);
        if (ok)
            numbered(text, f);
        std::free(text);
        if (!ok)
            return false;
    }
    if (!grbl)
        std::fputs(PERCENT, f);
    return !std::ferror(f);
}

}  // namespace gcode
