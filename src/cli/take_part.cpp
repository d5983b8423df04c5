/*
 * Turns three option values into part sizes, stopping at the first bad one.
 */
#include <iterator>

#include "cli/cli.h"

namespace cli {

bool part_length(const char* text, double* v)
{
    double x;
    // Both limits are themselves accepted; on failure *v keeps its old value.
    if (!option_number(text, &x) || x < PART_LEAST || x > PART_MOST)
        return false;
    *v = x;
    return true;
}

bool take_part(const tool* t, const command* c, int stock, int bore, int thickness, part_size* p)
{
    const int k[] = {stock, bore, thickness};
    double* into[] = {&p->stock, &p->bore, &p->thickness};
    for (std::size_t i = 0; i < std::size(k); i++) {
        *into[i] = 0.0;
        const char* word = c->value[k[i]];
        if (word != nullptr && !part_length(word, into[i]))
            return bad_value(t, k[i], word);
    }
    return true;
}

}  // namespace cli
