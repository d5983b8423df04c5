// zolt-fit: the least bolt circle for a data file, from the command line,
// along the circle as zolt measures it or with a true web between every two
// holes; the layout as zolt's report, as JSON or as CSV.
#include <cstdio>

#include "cli/cli.h"
#include "fit/fit.h"
#include "output/output.h"

int main(int argc, char** argv)
{
    output::on_no_memory(stderr, fit::PROGNAME, ": out of memory\n");
    return cli::finish(fit::PROGNAME, fit::run(argc, argv));
}
