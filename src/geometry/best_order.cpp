// The order of the holes whose true-web circle is least: a local search
// for a good order first, then a branch and bound that proves the least.
//
// The bound rests on two facts. On the least circle of any order the gaps
// fit in a turn, and the angle a gap needs, 2 asin(c / 2R) for its chord c,
// is convex in c; the chords of the gaps not yet placed sum to a known
// length whatever their order, so those gaps need at least as many times
// the angle of their mean chord. And a pair already placed whose angle,
// given the largest share of spare angle the rest leaves, is still short of
// its web's angle cannot be mended by the rest. Both are tested on the
// circle a part ORDER_TOL below the best found: a subtree that cannot hold
// there holds on no smaller circle, the holding being taken as lasting once
// reached, as web_minimum takes it.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/web.h"

namespace geometry {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double BOUND_MARGIN = 1e-12;  // the lower bound given up for rounding, relative
constexpr int MAX_ROUNDS = 8;           // local searches, each on the circle of the one before
constexpr int SMALLEST_CHOICE = 4;      // from 4 holes on the orders differ

using table = double[data::MAX_HOLES][data::MAX_HOLES];

// Returns the angle that a gap of chord c needs on a circle of radius r.
double gap_angle(double c, double r)
{
    return 2.0 * std::asin(std::min(1.0, (c * HALF) / r));
}

double chord_of(double a, double b, double s)
{
    return (a * HALF + b * HALF) + s;
}

// Returns the ring in the order given, order[k] the index of the k-th hole.
data::ring ordered(const data::ring* holes, const int* order)
{
    data::ring r = {};
    r.n = holes->n;
    for (int k = 0; k < r.n; k++)
        r.d[k] = holes->d[order[k]];
    return r;
}

web_fit minimum_in(const data::ring* holes, const int* order, double s)
{
    const data::ring r = ordered(holes, order);
    return web_minimum(&r, s);
}

// Reverses segments of the cycle order while that lowers the sum of the
// gaps' angles on the circle of radius r: the closing of the ring.
void two_opt(const data::ring* holes, double s, double r, int* order)
{
    const int n = holes->n;
    table f;
    for (int a = 0; a < n; a++)
        for (int b = 0; b < n; b++)
            f[a][b] = gap_angle(chord_of(holes->d[a], holes->d[b], s), r);
    bool better = true;
    for (int pass = 0; better && pass < n; pass++) {
        better = false;
        for (int i = 1; i < n - 1; i++)
            for (int j = i + 1; j < n; j++) {
                const int p = order[i - 1], a = order[i], b = order[j], q = order[(j + 1) % n];
                const double change = (f[p][b] + f[a][q]) - (f[p][a] + f[b][q]);
                if (change < -ORDER_TOL * TWO_PI) {
                    std::reverse(order + i, order + j + 1);
                    better = true;
                }
            }
    }
}

// Improves order by local searches, each on the circle the last one gave;
// returns its web minimum.
web_fit improve(const data::ring* holes, double s, int* order)
{
    const int n = holes->n;
    web_fit best = minimum_in(holes, order, s);
    int trial[data::MAX_HOLES];
    for (int round = 0; round < MAX_ROUNDS && std::isfinite(best.bcd) && best.bcd > 0.0; round++) {
        std::copy(order, order + n, trial);
        two_opt(holes, s, best.bcd * HALF, trial);
        const web_fit got = minimum_in(holes, trial, s);
        if (!(got.bcd < best.bcd * (1.0 - ORDER_TOL)))
            break;
        best = got;
        std::copy(trial, trial + n, order);
    }
    return best;
}

// Sets order to the largest hole, the smallest, the next largest, the next
// smallest and so on: large holes between small ones.
void zigzag(const data::ring* holes, int* order)
{
    const int n = holes->n;
    int by_size[data::MAX_HOLES];
    for (int i = 0; i < n; i++)
        by_size[i] = i;
    std::stable_sort(by_size, by_size + n, [&](int a, int b) { return holes->d[a] < holes->d[b]; });
    for (int k = 0, lo = 0, hi = n - 1; k < n; k++)
        order[k] = k % 2 == 0 ? by_size[hi--] : by_size[lo++];
}

// Returns a lower bound on the web minimum of every order of the ring.
double lower_bound(const data::ring* holes, double s)
{
    const int n = holes->n;
    if (n < 2)
        return 0.0;
    double sum = 0.0, first = 0.0, second = 0.0;
    for (int i = 0; i < n; i++) {
        sum += holes->d[i];
        if (holes->d[i] > first) {
            second = first;
            first = holes->d[i];
        } else if (holes->d[i] > second) {
            second = holes->d[i];
        }
    }
    const double mean_chord = sum / n + s;
    const double equal_gaps = mean_chord / std::sin(PI / n);
    return std::max(equal_gaps, chord_of(first, second, s)) * (1.0 - BOUND_MARGIN);
}

// The branch and bound over orders of kinds of hole (one diameter, one
// kind), placed at positions 0, 1, then n-1, then 2 to n-2: the chain runs
// from position n-1 through 0 and 1 onwards.
struct search {
    const data::ring* holes;
    double s;
    int n;
    int kinds;
    double dia[data::MAX_HOLES];    // each kind's diameter, ascending
    int left[data::MAX_HOLES];      // holes of each kind not yet placed
    double r;                       // the radius tried: the best less ORDER_TOL
    table f;                        // gap angle between kinds at r
    int chain[data::MAX_HOLES];     // kinds placed, in chain order
    double pre[data::MAX_HOLES];    // angle of the gaps along the chain to each
    double rest_radii;              // radii of the holes not placed
    int best[data::MAX_HOLES];      // kinds by position of the best order
    double best_bcd;
    long work, max_work;            // pairs of chains tried, and how many may be
};

void aim(search* st, double bcd)
{
    st->best_bcd = bcd;
    st->r = bcd * HALF * (1.0 - ORDER_TOL);
    for (int a = 0; a < st->kinds; a++)
        for (int b = 0; b < st->kinds; b++)
            st->f[a][b] = gap_angle(chord_of(st->dia[a], st->dia[b], st->s), st->r);
}

// Returns false when the chain of len kinds, the rest not placed, cannot
// hold on the circle tried.
bool may_hold(const search* st, int len)
{
    const int rest = st->n - len;
    const int last = st->chain[len - 1];
    const int end = st->chain[0];
    const double chords = (st->dia[last] * HALF + st->dia[end] * HALF) + 2.0 * st->rest_radii + (rest + 1) * st->s;
    const double need = st->pre[len - 1] + (rest + 1) * gap_angle(chords / (rest + 1), st->r);
    if (need > TWO_PI)
        return false;
    const double share = (TWO_PI - need) / st->n;       // the most the rest can leave
    for (int a = len - 3; a >= 0; a--) {
        const double along = st->pre[len - 1] - st->pre[a];
        const double most = along + (len - 1 - a) * share;
        const double web = st->f[st->chain[a]][last];
        if ((most <= PI && most < web) || TWO_PI - along < web)
            return false;
    }
    return true;
}

// Tries the whole order of the chain; takes it when it is better.
void leaf(search* st)
{
    const int n = st->n;
    data::ring r = {};
    r.n = n;
    int kinds[data::MAX_HOLES];
    for (int k = 0; k < n; k++)
        kinds[k] = st->chain[k == n - 1 ? 0 : k + 1];
    for (int k = 0; k < n; k++)
        r.d[k] = st->dia[kinds[k]];
    if (!web_holds(&r, 2.0 * st->r, st->s))
        return;
    const web_fit got = web_minimum(&r, st->s);
    if (!(got.bcd < st->best_bcd))
        return;
    std::copy(kinds, kinds + n, st->best);
    aim(st, got.bcd);
    // the chain is every open node's: its angles again, on the new circle
    for (int k = 1; k < n; k++)
        st->pre[k] = st->pre[k - 1] + st->f[st->chain[k - 1]][st->chain[k]];
}

void place(search* st, int len, int kind)
{
    st->chain[len] = kind;
    st->pre[len] = len > 0 ? st->pre[len - 1] + st->f[st->chain[len - 1]][kind] : 0.0;
    st->left[kind]--;
    st->rest_radii -= st->dia[kind] * HALF;
}

void lift(search* st, int kind)
{
    st->left[kind]++;
    st->rest_radii += st->dia[kind] * HALF;
}

// Places every kind that is left after a chain of len kinds.
void descend(search* st, int len)
{
    st->work += len;                    // a node costs its chain's pairs
    if (st->work > st->max_work)
        return;
    if (len == st->n) {
        leaf(st);
        return;
    }
    for (int k = 0; k < st->kinds && st->work <= st->max_work; k++) {
        if (st->left[k] == 0)
            continue;
        place(st, len, k);
        if (may_hold(st, len + 1))
            descend(st, len + 1);
        lift(st, k);
    }
}

// Runs the branch and bound from the best order known, kinds by position in
// start. Returns true when it ended within its work.
bool prove(search* st, const int* start, double start_bcd)
{
    const int n = st->n;
    std::copy(start, start + n, st->best);
    aim(st, start_bcd);
    // the first position takes a kind of the fewest holes, the largest of
    // them: fewer turns of one ring tried again
    int first = 0;
    for (int k = 1; k < st->kinds; k++)
        if (st->left[k] <= st->left[first])
            first = k;
    // the chain: position n-1, 0, 1; position n-1 of a kind not below
    // position 1's, which leaves out mirror images
    for (int one = 0; one < st->kinds; one++)
        for (int end = one; end < st->kinds; end++) {
            st->rest_radii = 0.0;
            for (int k = 0; k < st->kinds; k++)
                st->rest_radii += st->left[k] * (st->dia[k] * HALF);
            bool enough = true;
            int take[] = {end, first, one};
            int placed = 0;
            for (; placed < 3 && enough; placed++) {
                enough = st->left[take[placed]] > 0;
                if (enough)
                    place(st, placed, take[placed]);
            }
            if (enough && may_hold(st, 3))
                descend(st, 3);
            for (int k = 0; k < placed - (enough ? 0 : 1); k++)
                lift(st, take[k]);
        }
    return st->work <= st->max_work;
}

// Sorts the ring's diameters into kinds; sets kind_of[i] for each hole.
void sort_kinds(const data::ring* holes, search* st, int* kind_of)
{
    int by_size[data::MAX_HOLES];
    for (int i = 0; i < holes->n; i++)
        by_size[i] = i;
    std::stable_sort(by_size, by_size + holes->n, [&](int a, int b) { return holes->d[a] < holes->d[b]; });
    st->kinds = 0;
    for (int k = 0; k < holes->n; k++) {
        const double d = holes->d[by_size[k]];
        if (st->kinds == 0 || st->dia[st->kinds - 1] != d) {
            st->dia[st->kinds] = d;
            st->left[st->kinds++] = 0;
        }
        st->left[st->kinds - 1]++;
        kind_of[by_size[k]] = st->kinds - 1;
    }
}

// Turns kinds by position back into the ring's indices, each kind's holes
// in the order of the ring.
void indices_of(const data::ring* holes, const int* kind_of, const int* kinds, int* order)
{
    bool used[data::MAX_HOLES] = {};
    for (int k = 0; k < holes->n; k++) {
        int i = 0;
        while (used[i] || kind_of[i] != kinds[k])
            i++;
        used[i] = true;
        order[k] = i;
    }
}

// Turns order round so that it starts with the ring's hole 0.
void from_hole_0(int n, int* order)
{
    std::rotate(order, std::find(order, order + n, 0), order + n);
}

}  // namespace

web_order best_order(const data::ring* holes, double s, long max_work)
{
    const int n = holes->n;
    web_order w = {};
    for (int i = 0; i < n; i++)
        w.order[i] = i;
    const web_fit given = web_minimum(holes, s);
    w.given_bcd = w.bcd = given.bcd;
    w.converged = given.converged;
    w.lower_bound = lower_bound(holes, s);
    w.optimal = n < SMALLEST_CHOICE;                    // every order is a turn or a mirror of another
    if (w.optimal || !std::isfinite(given.bcd) || given.bcd == 0.0) {
        w.optimal = w.optimal || given.bcd == 0.0;
        w.lower_bound = w.optimal ? w.bcd : std::min(w.lower_bound, w.bcd);
        return w;
    }
    // a good order: the given one and large between small, each improved
    int order[data::MAX_HOLES];
    int other[data::MAX_HOLES];
    std::copy(w.order, w.order + n, order);
    web_fit found = improve(holes, s, order);
    zigzag(holes, other);
    const web_fit alt = improve(holes, s, other);
    if (alt.bcd < found.bcd) {
        found = alt;
        std::copy(other, other + n, order);
    }
    // the least, proven, or the best found within the work
    search st = {};
    st.holes = holes;
    st.s = s;
    st.n = n;
    st.max_work = n <= ORDER_EXACT_HOLES ? std::max(max_work, ORDER_EXACT_WORK) : max_work;
    int kind_of[data::MAX_HOLES];
    sort_kinds(holes, &st, &kind_of[0]);
    int start[data::MAX_HOLES];
    for (int k = 0; k < n; k++)
        start[k] = kind_of[order[k]];
    const bool proven = prove(&st, start, found.bcd);
    indices_of(holes, kind_of, st.best, order);
    from_hole_0(n, order);
    found = minimum_in(holes, order, s);
    if (found.bcd < given.bcd * (1.0 - ORDER_TOL)) {
        std::copy(order, order + n, w.order);
        w.bcd = found.bcd;
        w.converged = found.converged;
    }
    w.optimal = proven;
    if (proven)
        w.lower_bound = std::max(w.lower_bound, std::min(w.bcd, st.best_bcd) * (1.0 - ORDER_TOL));
    w.lower_bound = std::min(w.lower_bound, w.bcd);
    return w;
}

}  // namespace geometry
