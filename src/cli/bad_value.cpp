/*
 * Builds the wrong-value message from the option's table row, so k must be below t->noptions.
 */
#include "cli/cli.h"
#include "text/text.h"

namespace cli {

bool bad_value(const tool* t, int k, const char* word)
{
    const option* o = &t->options[k];
    return text::fail(t->progname, "option '%s' takes %s, not '%s'", o->name, o->takes, text::shown(word).c_str());
}

}  // namespace cli
