#include <cmath>
#include <cstdio>
#include <vector>

#include "fit/fit.h"

namespace fit {

namespace {

constexpr const char* MODEL_NAME[] = {"arc", "web"};   // by model

// Returns v in its shortest form, as a JSON number.
struct number {
    char text[NUMBER_ROOM];
};
number num(double v)
{
    number n;
    shortest(v, n.text);
    return n;
}

void holes(std::FILE* f, const geometry::layout* p)
{
    std::fputs("  \"holes\": [\n", f);
    for (int i = 0; i < p->nholes; i++)
        std::fprintf(f, "    {\"n\": %d, \"diameter\": %s, \"x\": %s, \"y\": %s, \"angle_deg\": %s}%s\n", i,
                     num(p->d[i]).text, num(p->x[i]).text, num(p->y[i]).text, num(p->angle_deg[i]).text,
                     i + 1 < p->nholes ? "," : "");
    std::fputs("  ],\n", f);
}

// The least web of any two holes and every pair that overlaps beyond what
// the doubles cannot tell apart.
void webs(std::FILE* f, const geometry::layout* p)
{
    std::vector<geometry::hole_pair> pairs(geometry::MAX_PAIRS);
    const int all = geometry::find_overlaps(p->nholes, p->d, p->x, p->y, -INFINITY, pairs.data());
    const int w = geometry::worst_overlap(pairs.data(), all);
    if (w < 0)
        std::fputs("  \"least_web\": null,\n", f);
    else
        std::fprintf(f, "  \"least_web\": {\"web\": %s, \"i\": %d, \"j\": %d},\n",
                     num(-pairs[w].by).text, pairs[w].i, pairs[w].j);
    const int n = geometry::find_overlaps(p->nholes, p->d, p->x, p->y,
                                          geometry::OVERLAP_PER_BCD * std::fabs(p->bcd), pairs.data());
    std::fputs("  \"overlaps\": [", f);
    for (int k = 0; k < n; k++)
        std::fprintf(f, "%s{\"i\": %d, \"j\": %d, \"by\": %s}", k > 0 ? ", " : "",
                     pairs[k].i, pairs[k].j, num(pairs[k].by).text);
    std::fputs("],\n", f);
}

// Whether the order was proven the least, the lower bound on every order's
// least circle, the given order's, and the order: the data file's index of
// each hole placed.
void order(std::FILE* f, const geometry::web_order* w, int n)
{
    std::fprintf(f, "  \"optimal\": %s,\n", w->optimal ? "true" : "false");
    std::fprintf(f, "  \"lower_bound\": %s,\n", num(w->lower_bound).text);
    std::fprintf(f, "  \"given_order_bcd\": %s,\n", num(w->given_bcd).text);
    std::fputs("  \"order\": [", f);
    for (int k = 0; k < n; k++)
        std::fprintf(f, "%s%d", k > 0 ? ", " : "", w->order[k]);
    std::fputs("],\n", f);
}

}  // namespace

bool write_json(std::FILE* f, const result* r)
{
    const geometry::layout* p = &r->laid;
    std::fputs("{\n", f);
    std::fprintf(f, "  \"model\": \"%s\",\n", MODEL_NAME[static_cast<int>(r->m)]);
    std::fprintf(f, "  \"spacing\": %s,\n", num(r->spacing).text);
    std::fprintf(f, "  \"min_bcd\": %s,\n", num(r->min_bcd).text);
    std::fprintf(f, "  \"converged\": %s,\n", r->converged ? "true" : "false");
    std::fprintf(f, "  \"bcd\": %s,\n", num(p->bcd).text);
    std::fprintf(f, "  \"actual_spacing\": %s,\n", num(p->spacing).text);
    if (r->best_order)
        order(f, &r->order, p->nholes);
    holes(f, p);
    webs(f, p);
    std::fprintf(f, "  \"min_stock\": %s,\n", num(p->min_stock).text);
    std::fprintf(f, "  \"rec_stock\": %s\n", num(p->rec_stock).text);
    std::fputs("}\n", f);
    return std::ferror(f) == 0;
}

}  // namespace fit
