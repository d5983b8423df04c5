#include <cmath>
#include <cstdlib>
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

// Sets t's depth, speed and feed from o. Returns false after saying why
// when one is beyond what the program can write.
bool cutting_data(const options* o, tool* t, notes* said)
{
    // the depth: given, or through the part with the point and a breakthrough
    double depth = o->depth;
    if (t->spot) {
        depth = o->spot_depth;
    } else if (o->through > 0.0) {
        const double point = t->d * geometry::HALF / std::tan(o->point_deg * geometry::HALF * geometry::TRUE_RAD_PER_DEG);
        depth = o->through + point + (o->units == unit::mm ? BREAKTHROUGH_MM : BREAKTHROUGH_IN);
    }
    t->depth = written(depth);
    if (!(t->depth <= MAX_NUMBER))
        return refuse(said, text::format("T%ld's depth %.4f is beyond the program's range, up to %.4f", t->number, depth, MAX_NUMBER));
    // the speed: given, by hand, or the surface speed at the drill's edge
    t->s = o->spindle == speed::rpm ? o->rpm : 0;
    if (o->spindle == speed::surface) {
        const double per_length = o->units == unit::mm ? MM_PER_M : IN_PER_FT;
        const double s = std::round(o->surface_speed * per_length / (std::numbers::pi * t->d));
        if (!(s >= 1.0))
            return refuse(said, text::format("T%ld of %.4f at surface speed %.4f turns at less than 1 revolution per minute", t->number, t->d, o->surface_speed));
        t->s = s > static_cast<double>(o->max_rpm) ? o->max_rpm : static_cast<long>(s);
        if (s > static_cast<double>(o->max_rpm))
            said->warnings.push_back(text::format("T%ld's speed of %.0f for surface speed %.4f is held to S%ld", t->number, s,
                                                  o->surface_speed, o->max_rpm));
    }
    // the feed: given per minute, or per revolution at the tool's speed
    const double f = o->feed_per_rev > 0.0 ? o->feed_per_rev * static_cast<double>(t->s) : o->feed;
    t->f = written(f);
    if (!(t->f >= LEAST_NUMBER && t->f <= MAX_NUMBER))
        return refuse(said, text::format("T%ld's feed %.4f is beyond the program's range, 0.0001 to %.4f", t->number, f, MAX_NUMBER));
    // grbl's pecks are written out one by one, from the R plane down
    const double pecks = std::ceil((o->retract + t->depth) / o->peck);
    if (o->ctl == control::grbl && !t->spot && o->peck > 0.0 && pecks > MAX_PECKS)
        return refuse(said, text::format("T%ld would take %.0f pecks a hole, more than the %.0f written out for grbl", t->number, pecks, MAX_PECKS));
    if (!t->spot && o->peck == 0.0 && t->depth > DEEP_PER_D * t->d)
        said->warnings.push_back(text::format("T%ld drills %.4f deep, more than 3 times its diameter %.4f, without --peck",
                                              t->number, t->depth, t->d));
    return true;
}

// Adds the spot drill, which spots the n holes of p in report order.
bool add_spot(const options* o, plan* p, int n, notes* said)
{
    const long after = p->tools[p->ntools - 1].number + 1;
    const long number = o->spot_tool > 0 ? o->spot_tool : after;
    if (number > MAX_TOOL)
        return refuse(said, text::format("the spot drill, T%ld, goes beyond T%ld", number, MAX_TOOL));
    if (number >= o->first_tool && number < after)
        return refuse(said, text::format("the spot drill, T%ld, has the number of a drill, T%ld to T%ld", number, o->first_tool, after - 1));
    tool* t = &p->tools[p->ntools++];
    *t = {number, o->spot_depth * SPOT_WIDTH_PER_DEPTH, true, 0.0, 0, 0.0, n, n};
    // its holes in report order, after the drills'
    int k = n;
    for (int i = 0; i < report::MAX_HOLES; i++)
        for (int j = 0; j < n; j++)
            if (p->hole[j] == i)
                p->hole[k++] = i;
    p->has_spot = true;
    return cutting_data(o, t, said);
}

}  // namespace

bool plan_holes(const geometry::layout* r, const options* o, plan* p, notes* said)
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
            *tl = {o->first_tool + p->ntools - 1, r->d[p->hole[k]], false, 0.0, 0, 0.0, k, 0};
        }
        p->tools[p->ntools - 1].count++;
    }
    const long last = p->tools[p->ntools - 1].number;
    if (last > MAX_TOOL)
        return refuse(said, text::format("the %d tools, T%ld to T%ld, go beyond T%ld", p->ntools, o->first_tool, last, MAX_TOOL));
    for (int k = 0; k < p->ntools; k++)
        if (!cutting_data(o, &p->tools[k], said))
            return false;
    return o->spot_depth == 0.0 || add_spot(o, p, n, said);
}

}  // namespace gcode
