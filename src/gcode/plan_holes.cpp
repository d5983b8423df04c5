#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "gcode/gcode.h"
#include "text/text.h"

namespace gcode {

namespace {

constexpr double MM_PER_M = 1000.0;             // surface speed in m/min, diameters in mm
constexpr double IN_PER_FT = 12.0;              // in ft/min, diameters in inches
constexpr double BREAKTHROUGH_MM = 0.5;         // a through drill's full diameter goes this far past the part
constexpr double BREAKTHROUGH_IN = 0.02;
constexpr double DEEP_PER_D = 3.0;              // deeper than this many diameters wants pecking
constexpr double SPOT_WIDTH_PER_DEPTH = 2.0;    // a 90 degree point cuts a spot twice as wide as deep
constexpr double MAX_PECKS = 1000.0;            // a hole's pecks written out, at most, for grbl

// Notes why the plan stops. Returns false.
bool refuse(notes* said, const std::string& why)
{
    said->failure = why;
    return false;
}

// Returns v as the program writes it, or NAN when it cannot.
double written(double v)
{
    char t[NUMBER_CAP];
    return number_text(v, t) ? std::strtod(t, nullptr) : NAN;
}

// Returns false after noting so when a figure of hole i, at its work
// coordinates in p, is more than the program can write.
bool fits(const geometry::layout* r, const plan* p, int i, notes* said)
{
    char t[NUMBER_CAP];
    if (!number_text(r->d[i], t))
        return refuse(said, text::format("hole %d of diameter %.4f is beyond the program's range, up to %.4f", i, r->d[i], MAX_NUMBER));
    if (!number_text(p->x[i], t) || !number_text(p->y[i], t))
        return refuse(said, text::format("hole %d at %.4f, %.4f is beyond the program's range, -%.4f to %.4f", i, p->x[i], p->y[i], MAX_NUMBER, MAX_NUMBER));
    return true;
}

// Sorts p->hole[0..n) by diameter, equals in report order.
void sort_by_diameter(const geometry::layout* r, plan* p, int n)
{
    for (int k = 1; k < n; k++) {
        const int h = p->hole[k];
        int j = k;
        for (; j > 0 && r->d[p->hole[j - 1]] > r->d[h]; j--)
            p->hole[j] = p->hole[j - 1];
        p->hole[j] = h;
    }
}

// Sets t's speed: its row's, the command line's, by hand (0), or the
// surface speed at the drill's edge, held to o's max_rpm. Returns false
// after saying why when it has none or turns too slowly.
bool spindle_speed(const options* o, const tool_row* w, tool* t, notes* said)
{
    const double surface = w->surface_speed > 0.0    ? w->surface_speed
        : w->rpm > 0 || o->spindle != speed::surface ? 0.0
                                                     : o->surface_speed;
    t->s = w->rpm > 0 ? w->rpm : o->spindle == speed::rpm && surface == 0.0 ? o->rpm
                                                                            : 0;
    if ((w->rpm > 0 || w->surface_speed > 0.0) && o->spindle == speed::by_hand)
        return refuse(said, text::format("T%ld's row sets a speed, but the spindle is set by hand", t->number));
    if (surface > 0.0) {
        const double per_length = o->units == unit::mm ? MM_PER_M : IN_PER_FT;
        const double s = std::round(surface * per_length / (std::numbers::pi * t->d));
        if (!(s >= 1.0))
            return refuse(said, text::format("T%ld of %.4f at surface speed %.4f turns at less than 1 revolution per minute", t->number, t->d, surface));
        t->s = s > static_cast<double>(o->max_rpm) ? o->max_rpm : static_cast<long>(s);
        if (s > static_cast<double>(o->max_rpm))
            said->warnings.push_back(text::format("T%ld's speed of %.0f for surface speed %.4f is held to S%ld", t->number, s,
                                                  surface, o->max_rpm));
    }
    if (t->s == 0 && o->spindle != speed::by_hand)
        return refuse(said, text::format("T%ld, drill %.4f, has no speed: neither its row nor the command line gives one", t->number, t->d));
    if (t->s > o->max_rpm) {
        said->warnings.push_back(text::format("T%ld's S%ld from its row is held to S%ld", t->number, t->s, o->max_rpm));
        t->s = o->max_rpm;
    }
    return true;
}

// Sets t's depth, speed, feed and peck from its row of the tools file, or
// from o for what the row does not give (row null: all from o). Returns
// false after saying why when one is missing or beyond what the program can
// write.
bool cutting_data(const options* o, const tool_row* row, tool* t, notes* said)
{
    const tool_row none = {};
    const tool_row* w = row != nullptr ? row : &none;
    // the depth: given, or through the part with the point and a breakthrough
    double depth = o->depth;
    const double point_deg = w->point_deg > 0.0 ? w->point_deg : o->point_deg;
    if (t->spot) {
        depth = o->spot_depth;
    } else if (o->through > 0.0) {
        const double point = t->d * geometry::HALF / std::tan(point_deg * geometry::HALF * geometry::TRUE_RAD_PER_DEG);
        depth = o->through + point + (o->units == unit::mm ? BREAKTHROUGH_MM : BREAKTHROUGH_IN);
    }
    t->depth = written(depth);
    if (!(t->depth <= MAX_NUMBER))
        return refuse(said, text::format("T%ld's depth %.4f is beyond the program's range, up to %.4f", t->number, depth, MAX_NUMBER));
    if (!spindle_speed(o, w, t, said))
        return false;
    // the feed: given per minute, or per revolution at the tool's speed
    const double per_rev = w->feed > 0.0 ? 0.0 : w->feed_per_rev > 0.0 ? w->feed_per_rev
                                                                       : o->feed_per_rev;
    const double f = w->feed > 0.0 ? w->feed : per_rev > 0.0 ? per_rev * static_cast<double>(t->s)
                                                             : o->feed;
    if (per_rev > 0.0 && t->s == 0)
        return refuse(said, text::format("T%ld's feed is per revolution, but the spindle is set by hand", t->number));
    if (f == 0.0)
        return refuse(said, text::format("T%ld, drill %.4f, has no feed: neither its row nor the command line gives one", t->number, t->d));
    t->f = written(f);
    if (!(t->f >= LEAST_NUMBER && t->f <= MAX_NUMBER))
        return refuse(said, text::format("T%ld's feed %.4f is beyond the program's range, 0.0001 to %.4f", t->number, f, MAX_NUMBER));
    // the peck: only where the drill goes deeper than 3 diameters, unless every drill pecks
    const double q = w->peck > 0.0 ? w->peck : o->peck;
    const bool deep = t->depth > DEEP_PER_D * t->d;
    t->q = !t->spot && q > 0.0 && (deep || o->peck_all) ? q : 0.0;
    // grbl's pecks are written out one by one, from the R plane down
    const double pecks = std::ceil((o->retract + t->depth) / t->q);
    if (o->ctl == control::grbl && t->q > 0.0 && pecks > MAX_PECKS)
        return refuse(said, text::format("T%ld would take %.0f pecks a hole, more than the %.0f written out for grbl", t->number, pecks, MAX_PECKS));
    if (!t->spot && q == 0.0 && deep)
        said->warnings.push_back(text::format("T%ld drills %.4f deep, more than 3 times its diameter %.4f, without --peck",
                                              t->number, t->depth, t->d));
    return true;
}

// Returns the row of rows for a drill of diameter d: the one that prints
// alike, or with o's match tolerance the nearest within it; null for none.
const tool_row* row_for(const options* o, const std::vector<tool_row>* rows, double d)
{
    const tool_row* best = nullptr;
    char a[NUMBER_CAP], b[NUMBER_CAP];
    number_text(d, a);
    for (const tool_row& row : *rows) {
        number_text(row.d, b);
        const double off = std::fabs(row.d - d);
        if (std::strcmp(a, b) == 0)
            return &row;
        if (off <= o->match_tolerance + LEAST_NUMBER / 2 && (best == nullptr || off < std::fabs(best->d - d)))
            best = &row;
    }
    return o->match_tolerance > 0.0 ? best : nullptr;
}

// Gives each drill of p its number, register and cutting data, from its
// row where rows has one. Returns false with said's failure.
bool fit_tools(const options* o, const std::vector<tool_row>* rows, plan* p, notes* said)
{
    std::string missing;
    for (int k = 0; k < p->ntools; k++) {
        const tool_row* row = rows != nullptr ? row_for(o, rows, p->tools[k].d) : nullptr;
        if (rows != nullptr && row == nullptr)
            missing += (missing.empty() ? "" : ", ") + text::format("%.4f", p->tools[k].d);
    }
    if (!missing.empty())
        return refuse(said, text::format("no tool in %s for diameter %s", text::shown(o->tools_file).c_str(), missing.c_str()));
    for (int k = 0; k < p->ntools; k++) {
        tool* t = &p->tools[k];
        const tool_row* row = rows != nullptr ? row_for(o, rows, t->d) : nullptr;
        t->number = row != nullptr && row->number > 0 ? row->number : o->first_tool + k;
        if (t->number > MAX_TOOL)
            return refuse(said, text::format("the %d tools, T%ld to T%ld, go beyond T%ld", p->ntools, o->first_tool, o->first_tool + p->ntools - 1, MAX_TOOL));
        t->h = row != nullptr && row->h > 0 ? row->h : t->number;
        t->row = row != nullptr ? static_cast<int>(row->line) : 0;
        for (int j = 0; j < k; j++)
            if (p->tools[j].number == t->number)
                return refuse(said, text::format("T%ld is the number of two drills, %.4f and %.4f", t->number, p->tools[j].d, t->d));
        if (!cutting_data(o, row, t, said))
            return false;
    }
    return true;
}

// Adds the spot drill, which spots the n holes of p in report order.
bool add_spot(const options* o, plan* p, int n, notes* said)
{
    long after = 0;
    for (int k = 0; k < p->ntools; k++)
        after = std::max(after, p->tools[k].number + 1);
    const long number = o->spot_tool > 0 ? o->spot_tool : after;
    if (number > MAX_TOOL)
        return refuse(said, text::format("the spot drill, T%ld, goes beyond T%ld", number, MAX_TOOL));
    for (int k = 0; k < p->ntools; k++)
        if (p->tools[k].number == number)
            return refuse(said, o->tools_file != nullptr ? text::format("the spot drill, T%ld, has the number of a drill", number) : text::format("the spot drill, T%ld, has the number of a drill, T%ld to T%ld", number, o->first_tool, after - 1));
    tool* t = &p->tools[p->ntools++];
    *t = {number, number, o->spot_depth * SPOT_WIDTH_PER_DEPTH, true, 0.0, 0, 0.0, 0.0, 0, n, n};
    // its holes in report order, after the drills'
    int k = n;
    for (int i = 0; i < report::MAX_HOLES; i++)
        for (int j = 0; j < n; j++)
            if (p->hole[j] == i)
                p->hole[k++] = i;
    p->has_spot = true;
    return cutting_data(o, nullptr, t, said);
}

}  // namespace

bool plan_holes(const geometry::layout* r, const options* o, plan* p, notes* said, const std::vector<tool_row>* rows)
{
    char t[NUMBER_CAP];
    if (!number_text(r->bcd, t))
        return refuse(said, text::format("bolt circle diameter %.4f is beyond the program's range, up to %.4f", r->bcd, MAX_NUMBER));
    // the holes to drill, at their work coordinates
    int n = 0;
    for (int i = 0; i < r->nholes; i++) {
        if (r->d[i] == 0.0) {
            said->warnings.push_back(text::format("hole %d has diameter 0 and is not drilled", i));
            continue;
        }
        part::to_work(&o->work, r->x[i], r->y[i], &p->x[i], &p->y[i]);
        if (!fits(r, p, i, said))
            return false;
        p->hole[n++] = i;
    }
    if (n == 0)
        return refuse(said, "no hole to drill");
    // one tool for each diameter: equal figures of the report print alike
    sort_by_diameter(r, p, n);
    p->ntools = 0;
    p->has_spot = false;
    for (int k = 0; k < n; k++) {
        if (k == 0 || r->d[p->hole[k]] != r->d[p->hole[k - 1]]) {
            tool* tl = &p->tools[p->ntools++];
            *tl = {0, 0, r->d[p->hole[k]], false, 0.0, 0, 0.0, 0.0, 0, k, 0};
        }
        p->tools[p->ntools - 1].count++;
    }
    if (!fit_tools(o, rows, p, said))
        return false;
    return o->spot_depth == 0.0 || add_spot(o, p, n, said);
}

}  // namespace gcode
