#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "draw/sheet.h"

namespace draw {

namespace {

constexpr double MARGIN_MM = 10.0;          // from the paper's edge to the frame
constexpr double FRAME_PAD_MM = 2.0;        // from the frame to what stands inside it
constexpr double BLOCK_GAP_MM = 3.0;        // between the part, the table's columns and the blocks
constexpr ratio UNIT_TOP = {50.0, 1.0};     // the largest standard scale
constexpr ratio FACTOR_TOP = {1e6, 1.0};    // without a unit, the most millimetres per unit tried
constexpr double STOP_MM = 0.01;            // a part this small gains nothing by shrinking further
constexpr double SHRINK = 0.99;             // nor one whose drawing no longer shrinks by this much
constexpr double MANTISSA_5 = 4.0;          // a 1-2-5 value over its decade: 5 above this, 2 above
constexpr double MANTISSA_2 = 1.5;          // this, else 1

// Where the notes and the scale bar stand: both above the title block,
// both in the lower left corner, or the notes there and the bar above the
// title block.
enum class notes_place {
    over_title,
    lower_left,
    apart,
    NPLACES,
};

// One way of laying out the sheet: the table's columns, the notes, the bar
// and the room they leave the part.
struct arrangement {
    bool ok;                        // the table fits
    std::vector<box> columns;       // left to right
    std::vector<int> first, count;  // the rows of each
    box notes, bar;
    box room;                       // where the part may stand
};

box frame_of(paper_size p)
{
    return {MARGIN_MM, MARGIN_MM, p.w - MARGIN_MM, p.h - MARGIN_MM};
}

double area(const box* b)
{
    return (b->x1 - b->x0) * (b->y1 - b->y0);
}

double longest_side(const box* b)
{
    return std::max(b->x1 - b->x0, b->y1 - b->y0);
}

// Returns the rows a column from top to the first block below it holds.
int rows_in(const table_plan* t, double x, double top, double bottom, const box* blocks, int nblocks)
{
    for (int k = 0; k < nblocks; k++)
        if (x < blocks[k].x1 && x + t->w > blocks[k].x0)
            bottom = std::min(bottom, blocks[k].y0 - BLOCK_GAP_MM);
    const int n = static_cast<int>(std::floor((bottom - top - column_height(t, 0)) / t->type.pitch));
    return std::max(n, 0);
}

// Sets the notes' and the bar's boxes of *a for np on the frame f with
// the title block title. Returns false when they do not fit the frame.
bool place_notes(const notes_plan* n, notes_place np, const box* f, const box* title, arrangement* a)
{
    const double bottom_right = title->y0 - BLOCK_GAP_MM;         // above the title block, right-aligned
    const double bottom_left = f->y1 - FRAME_PAD_MM;              // in the lower left corner
    const bool bar_right = np != notes_place::lower_left;
    a->bar = bar_right ? box{f->x1 - FRAME_PAD_MM - n->bar_w, bottom_right - n->bar_h, f->x1 - FRAME_PAD_MM, bottom_right}
                       : box{f->x0 + FRAME_PAD_MM, bottom_left - n->bar_h, f->x0 + FRAME_PAD_MM + n->bar_w, bottom_left};
    if (np == notes_place::over_title)
        a->notes = {f->x1 - FRAME_PAD_MM - n->w, a->bar.y0 - BLOCK_GAP_MM - n->h, f->x1 - FRAME_PAD_MM, a->bar.y0 - BLOCK_GAP_MM};
    else if (np == notes_place::lower_left)
        a->notes = {f->x0 + FRAME_PAD_MM, a->bar.y0 - BLOCK_GAP_MM - n->h, f->x0 + FRAME_PAD_MM + n->w, a->bar.y0 - BLOCK_GAP_MM};
    else
        a->notes = {f->x0 + FRAME_PAD_MM, bottom_left - n->h, f->x0 + FRAME_PAD_MM + n->w, bottom_left};
    for (const box* b : {&a->bar, &a->notes})
        if (b->x0 < f->x0 + FRAME_PAD_MM || b->x1 > f->x1 - FRAME_PAD_MM || b->y0 < f->y0 + FRAME_PAD_MM)
            return false;
    return true;
}

// Returns the room left of the table's first column and clear of the
// blocks: cut short or narrowed at each block in its way, whichever leaves
// more.
box room_of(const box* f, double right, const box* blocks, int nblocks)
{
    box room = {f->x0 + FRAME_PAD_MM, f->y0 + FRAME_PAD_MM, right - BLOCK_GAP_MM, f->y1 - FRAME_PAD_MM};
    for (int k = 0; k < nblocks; k++) {
        const box& b = blocks[k];
        if (b.x0 >= room.x1 || b.x1 <= room.x0 || b.y0 >= room.y1 || b.y1 <= room.y0)
            continue;
        box shorter = room;
        shorter.y1 = b.y0 - BLOCK_GAP_MM;
        box narrower = room;
        narrower.x1 = b.x0 - BLOCK_GAP_MM;
        room = area(&shorter) >= area(&narrower) || b.x0 <= room.x0 ? shorter : narrower;
    }
    return room;
}

// Lays out the table t and the notes n of a sheet on p with the notes at
// np: the table's columns over the title block first, then leftward, each
// down to the first block below it.
arrangement arrange(paper_size p, const table_plan* t, const notes_plan* n, notes_place np)
{
    const box f = frame_of(p);
    const box title = {f.x1 - TITLE_BLOCK_W, f.y1 - TITLE_BLOCK_H, f.x1, f.y1};
    arrangement a = {false, {}, {}, {}, {}, {}, {}};
    if (!place_notes(n, np, &f, &title, &a))
        return a;
    const box blocks[] = {title, a.notes, a.bar};
    const int nblocks = static_cast<int>(std::size(blocks));
    const double top = f.y0 + FRAME_PAD_MM;
    std::vector<box> cols;
    std::vector<int> caps;
    int held = 0;
    const int rows = static_cast<int>(t->rows.size());
    for (double x = title.x0 + FRAME_PAD_MM; held < rows && x + t->w <= f.x1 - FRAME_PAD_MM; x += t->w + BLOCK_GAP_MM) {
        caps.push_back(rows_in(t, x, top, f.y1 - FRAME_PAD_MM, blocks, nblocks));
        cols.push_back({x, top, x + t->w, top});
        held += caps.back();
    }
    for (double x = title.x0 - BLOCK_GAP_MM - t->w; held < rows && x >= f.x0 + FRAME_PAD_MM; x -= t->w + BLOCK_GAP_MM) {
        caps.push_back(rows_in(t, x, top, f.y1 - FRAME_PAD_MM, blocks, nblocks));
        cols.push_back({x, top, x + t->w, top});
        held += caps.back();
    }
    if (held < rows)
        return a;
    // the rows from left to right
    std::vector<std::size_t> order(cols.size());
    for (std::size_t k = 0; k < order.size(); k++)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&cols](std::size_t i, std::size_t j) { return cols[i].x0 < cols[j].x0; });
    int next = 0;
    for (std::size_t k : order) {
        const int n_rows = std::min(caps[k], rows - next);
        if (n_rows == 0)
            continue;
        a.columns.push_back(cols[k]);
        a.first.push_back(next);
        a.count.push_back(n_rows);
        next += n_rows;
    }
    a.room = room_of(&f, a.columns.front().x0, blocks, nblocks);
    a.ok = a.room.x1 > a.room.x0 && a.room.y1 > a.room.y0;
    return a;
}

// Returns the 1-2-5 value below v: 10 to 5, 5 to 2, 2 to 1, as q's up or,
// below 1:1, its down.
ratio next_down(ratio q)
{
    double m = q.up > 1.0 ? q.up : q.down;
    while (m >= 10.0)
        m /= 10.0;
    if (q.up > 1.0)
        return {m > MANTISSA_5 ? q.up / 5.0 * 2.0 : q.up / 2.0, 1.0};
    return {1.0, m > MANTISSA_2 && m < MANTISSA_5 ? q.down * 2.5 : q.down * 2.0};
}

// Moves everything of p by (dx, dy) onto *out.
void place_part(const part_plan* p, double dx, double dy, sheet* out)
{
    for (sheet_circle c : p->circles) {
        c.x += dx, c.y += dy;
        out->circles.push_back(c);
    }
    for (sheet_line l : p->lines) {
        l.x0 += dx, l.y0 += dy, l.x1 += dx, l.y1 += dy;
        out->lines.push_back(l);
    }
    for (sheet_fill f : p->fills) {
        for (int k = 0; k < f.n; k++)
            f.x[k] += dx, f.y[k] += dy;
        out->fills.push_back(f);
    }
    for (sheet_text t : p->texts) {
        t.x += dx, t.y += dy;
        out->texts.push_back(t);
    }
}

// What a sheet is made of, once its scale and arrangement are chosen.
struct chosen {
    ratio scale;
    double s;
    const table_plan* table;
    const notes_plan* notes;
    const arrangement* a;
    const part_plan* part;
    int pages;
};

// Adds the frame f to *out.
void add_frame(const box* f, sheet* out)
{
    // clang-format off
    const sheet_line frame[] = {
        {layer::frame, pen::thick, f->x0, f->y0, f->x1, f->y0}, {layer::frame, pen::thick, f->x1, f->y0, f->x1, f->y1},
        {layer::frame, pen::thick, f->x1, f->y1, f->x0, f->y1}, {layer::frame, pen::thick, f->x0, f->y1, f->x0, f->y0},
    };
    // clang-format on
    out->lines.insert(out->lines.end(), std::begin(frame), std::end(frame));
}

// Fills *out with the sheet of d that c describes: the frame, the part
// in the middle of its room, the table, the title block and the notes.
void build(const drawing* d, const options* o, paper_size p, const chosen* c, sheet* out)
{
    *out = sheet{p, d->title, c->s, 0.0, 0.0, c->scale, {}, {}, {}, {}, c->pages};
    const box f = frame_of(p);
    add_frame(&f, out);
    const box& room = c->a->room;
    const box& b = c->part->bounds;
    out->cx = (room.x0 + room.x1 - b.x0 - b.x1) * geometry::HALF;
    out->cy = (room.y0 + room.y1 - b.y0 - b.y1) * geometry::HALF;
    place_part(c->part, out->cx, out->cy, out);
    for (std::size_t k = 0; k < c->a->columns.size(); k++)
        table_column(c->table, d, c->a->first[k], c->a->count[k], c->a->columns[k].x0, c->a->columns[k].y0, out);
    title_block(d, o->units, f.x1 - TITLE_BLOCK_W, f.y1 - TITLE_BLOCK_H, 1, out);
    notes_at(c->notes, c->a->notes.x0, c->a->notes.y0, c->a->bar.x0, c->a->bar.y0, out);
}

// Returns the outcome of a part that needs w by h millimetres at a fixed
// scale, against the room the roomiest way leaves it, if any.
plan_outcome refused(double w, double h, const arrangement* best)
{
    if (best == nullptr)
        return {planned::no_room, w, h, 0.0, 0.0};
    return {planned::too_large, w, h, best->room.x1 - best->room.x0, best->room.y1 - best->room.y0};
}

// The sheet's parts in both types, and the roomiest way to arrange them.
struct ways {
    table_plan tables[2];
    notes_plan notes[2];
    arrangement arr[2][static_cast<int>(notes_place::NPLACES)];     // by type, by notes_place
    const arrangement* roomiest;    // null when the table fits no way
};
constexpr type_size TYPES[] = {NORMAL_TYPE, SMALL_TYPE};

void arrange_all(const drawing* d, const options* o, paper_size p, ways* w)
{
    w->roomiest = nullptr;
    for (int k = 0; k < 2; k++) {
        w->tables[k] = measure_table(d, TYPES[k]);
        w->notes[k] = measure_notes(d, o, p, TYPES[k]);
        for (int j = 0; j < static_cast<int>(notes_place::NPLACES); j++) {
            arrangement* a = &w->arr[k][j];
            *a = arrange(p, &w->tables[k], &w->notes[k], static_cast<notes_place>(j));
            if (a->ok && (w->roomiest == nullptr || area(&a->room) > area(&w->roomiest->room)))
                w->roomiest = a;
        }
    }
}

// Lays out the part at q, s paper millimetres per unit, in each type, and
// builds the sheet in *out in the first way its part fits. Returns false
// when it fits none, the part as last laid out in *last.
bool try_scale(const drawing* d, const options* o, paper_size p, const ways* w, ratio q, double s,
               part_plan* last, sheet* out)
{
    for (int k = 0; k < 2; k++) {
        *last = lay_out_part(d, s, TYPES[k].text, o->as_template);
        const box& b = last->bounds;
        for (const arrangement& a : w->arr[k]) {
            if (!a.ok || b.x1 - b.x0 > a.room.x1 - a.room.x0 || b.y1 - b.y0 > a.room.y1 - a.room.y0)
                continue;
            const chosen c = {q, s, &w->tables[k], &w->notes[k], &a, last, 1};
            build(d, o, p, &c, out);
            return true;
        }
    }
    return false;
}

// Returns the columns of the table t from the top left of the frame f
// down, each down to the block below it, in *a; false when the frame
// does not hold them all.
bool columns_below(const table_plan* t, const box* f, const box* blocks, int nblocks, arrangement* a)
{
    const int rows = static_cast<int>(t->rows.size());
    const double top = f->y0 + FRAME_PAD_MM;
    int next = 0;
    for (double x = f->x0 + FRAME_PAD_MM; next < rows && x + t->w <= f->x1 - FRAME_PAD_MM; x += t->w + BLOCK_GAP_MM) {
        const int n = std::min(rows_in(t, x, top, f->y1 - FRAME_PAD_MM, blocks, nblocks), rows - next);
        if (n == 0)
            continue;
        a->columns.push_back({x, top, x + t->w, top});
        a->first.push_back(next);
        a->count.push_back(n);
        next += n;
    }
    return next == rows;
}

// Returns true when b, grown by BLOCK_GAP_MM, meets nothing of p moved by
// (dx, dy): no circle (taken whole, as a disc), line, fill or text.
bool part_meets(const part_plan* p, double dx, double dy, const box* b)
{
    const box g = {b->x0 - BLOCK_GAP_MM - dx, b->y0 - BLOCK_GAP_MM - dy, b->x1 + BLOCK_GAP_MM - dx,
                   b->y1 + BLOCK_GAP_MM - dy};
    const auto overlaps = [&g](const box& t) { return t.x0 < g.x1 && g.x0 < t.x1 && t.y0 < g.y1 && g.y0 < t.y1; };
    for (const sheet_circle& c : p->circles)
        if (length_of(std::max({g.x0 - c.x, 0.0, c.x - g.x1}), std::max({g.y0 - c.y, 0.0, c.y - g.y1})) < c.r)
            return true;
    for (const sheet_line& l : p->lines) {
        const seg line = {l.x0, l.y0, l.x1, l.y1};
        if (segment_meets_box(&line, &g, 0.0))
            return true;
    }
    for (const sheet_fill& f : p->fills)
        for (int k = 0; k < f.n; k++)
            if (overlaps({f.x[k], f.y[k], f.x[k], f.y[k]}))
                return true;
    for (const sheet_text& t : p->texts)
        if (overlaps(text_box(&t)))
            return true;
    return false;
}

// Returns in *at the part p's box at the top of the frame's inside f, in
// its middle, at its left or at its right, the first where p keeps clear
// of the blocks in the corners below it; false when none does.
bool room_about_blocks(const part_plan* p, const box* f, const box* blocks, int nblocks, box* at)
{
    const box& b = p->bounds;
    const double w = b.x1 - b.x0;
    const double h = b.y1 - b.y0;
    if (w > f->x1 - f->x0 || h > f->y1 - f->y0)
        return false;
    for (const double x0 : {(f->x0 + f->x1 - w) * geometry::HALF, f->x0, f->x1 - w}) {
        const box tried = {x0, f->y0, x0 + w, f->y0 + h};
        const double dx = tried.x0 - b.x0;
        const double dy = tried.y0 - b.y0;
        bool clear = true;
        for (int k = 0; clear && k < nblocks; k++)
            clear = !part_meets(p, dx, dy, &blocks[k]);
        if (clear) {
            *at = tried;
            return true;
        }
    }
    return false;
}

// Lays out the part at q, s paper millimetres per unit, on the first page
// with the scale bar in its lower left corner, and the hole table and the
// notes on a second page below it, each page with its frame and title
// block; builds the sheet in *out in the first type the part and the table
// fit. Returns false when neither does, the part as last laid out in *last.
bool try_two_pages(const drawing* d, const options* o, paper_size p, const ways* w, ratio q, double s,
                   part_plan* last, sheet* out)
{
    const box f = frame_of(p);
    const box title = {f.x1 - TITLE_BLOCK_W, f.y1 - TITLE_BLOCK_H, f.x1, f.y1};
    const box f2 = {f.x0, f.y0 + p.h, f.x1, f.y1 + p.h};
    const box title2 = {title.x0, title.y0 + p.h, title.x1, title.y1 + p.h};
    for (int k = 0; k < 2; k++) {
        const notes_plan* n = &w->notes[k];
        arrangement a = {true, {}, {}, {}, {}, {}, {}};
        a.bar = {f.x0 + FRAME_PAD_MM, f.y1 - FRAME_PAD_MM - n->bar_h, f.x0 + FRAME_PAD_MM + n->bar_w, f.y1 - FRAME_PAD_MM};
        a.notes = {f2.x0 + FRAME_PAD_MM, f2.y1 - FRAME_PAD_MM - n->h, f2.x0 + FRAME_PAD_MM + n->w, f2.y1 - FRAME_PAD_MM};
        if (a.bar.x1 > title.x0 - BLOCK_GAP_MM || a.notes.x1 > title2.x0 - BLOCK_GAP_MM || a.notes.y0 < f2.y0 + FRAME_PAD_MM)
            continue;
        // the part left of the title block and above the bar, or across above both
        const box rooms[] = {
            {f.x0 + FRAME_PAD_MM, f.y0 + FRAME_PAD_MM, title.x0 - BLOCK_GAP_MM, a.bar.y0 - BLOCK_GAP_MM},
            {f.x0 + FRAME_PAD_MM, f.y0 + FRAME_PAD_MM, f.x1 - FRAME_PAD_MM, std::min(a.bar.y0, title.y0) - BLOCK_GAP_MM},
        };
        *last = lay_out_part(d, s, TYPES[k].text, o->as_template);
        const box& b = last->bounds;
        const box blocks[] = {title2, a.notes};
        // or, a round part being clear of the corners, about the title block and the bar
        const box inside = {f.x0 + FRAME_PAD_MM, f.y0 + FRAME_PAD_MM, f.x1 - FRAME_PAD_MM, f.y1 - FRAME_PAD_MM};
        const box corners[] = {title, a.bar};
        std::vector<box> tried(std::begin(rooms), std::end(rooms));
        box about = {};
        if (room_about_blocks(last, &inside, corners, static_cast<int>(std::size(corners)), &about))
            tried.push_back(about);
        for (std::size_t r = 0; r < tried.size(); r++) {
            const box& room = tried[r];
            if (r < std::size(rooms) && (b.x1 - b.x0 > room.x1 - room.x0 || b.y1 - b.y0 > room.y1 - room.y0))
                continue;
            if (!columns_below(&w->tables[k], &f2, blocks, static_cast<int>(std::size(blocks)), &a))
                break;
            a.room = room;
            const chosen c = {q, s, &w->tables[k], n, &a, last, 2};
            build(d, o, p, &c, out);
            // the second page's frame and title block
            add_frame(&f2, out);
            title_block(d, o->units, title2.x0, title2.y0, 2, out);
            return true;
        }
    }
    return false;
}

}  // namespace

plan_outcome plan_sheet(const drawing* d, const options* o, bool second_page, sheet* out)
{
    const paper_size p = paper_dims(o->sheet);
    ways w;
    arrange_all(d, o, p, &w);
    const double per_unit = o->units == unit::in ? MM_PER_IN : 1.0;
    part_plan last;
    const double e = sheet_extent(d);
    if (o->scale.up > 0.0) {
        // a part whose circles alone overfill every room is not even laid out
        const double s = per_unit * o->scale.up / o->scale.down;
        const double bare = 2.0 * e * s;
        const box f = frame_of(p);
        if (bare > std::max(f.x1 - f.x0, f.y1 - f.y0))
            return refused(bare, bare, w.roomiest);
        if (try_scale(d, o, p, &w, o->scale, s, &last, out))
            return {planned::ok, 0.0, 0.0, 0.0, 0.0};
        // the part that the table beside it crowds out: the table on a page of its own
        if (try_two_pages(d, o, p, &w, o->scale, s, &last, out))
            return {planned::ok, 0.0, 0.0, 0.0, 0.0};
        return refused(last.bounds.x1 - last.bounds.x0, last.bounds.y1 - last.bounds.y0, w.roomiest);
    }
    if (w.roomiest == nullptr)
        return {planned::table_too_wide, w.tables[1].w, 0.0, 0.0, 0.0};
    // the largest scale first; one at which the bare part overfills the
    // roomiest way (or on a page of its own, the frame) is not even laid out
    const box f = frame_of(p);
    const double longest = second_page ? longest_side(&f) : longest_side(&w.roomiest->room);
    double was_w = 0.0;
    double was_h = 0.0;
    for (ratio q = o->units == unit::none ? FACTOR_TOP : UNIT_TOP;; q = next_down(q)) {
        const double s = per_unit * q.up / q.down;
        if (2.0 * e * s > longest)
            continue;
        if (second_page ? try_two_pages(d, o, p, &w, q, s, &last, out) : try_scale(d, o, p, &w, q, s, &last, out))
            return {planned::ok, 0.0, 0.0, 0.0, 0.0};
        // its numbers and notes now make the drawing as large as it is
        const double now_w = last.bounds.x1 - last.bounds.x0;
        const double now_h = last.bounds.y1 - last.bounds.y0;
        if (e * s < STOP_MM || (was_w > 0.0 && now_w > SHRINK * was_w && now_h > SHRINK * was_h))
            break;
        was_w = now_w;
        was_h = now_h;
    }
    return {planned::no_scale, last.bounds.x1 - last.bounds.x0, last.bounds.y1 - last.bounds.y0, 0.0, 0.0};
}

}  // namespace draw
