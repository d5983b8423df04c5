#include "cli/cli.h"

namespace cli {

bool bad_value(const tool* t, int k, const char* text)
{
    const option* o = &t->options[k];
    return fail(t->progname, "option '%s' takes %s, not '%s'", o->name, o->takes, shown(text).c_str());
}

}  // namespace cli
