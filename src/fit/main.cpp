// zolt-fit: the least bolt circle for a data file, from the command line,
// along the circle as zolt measures it or with a true web between every two
// holes; the layout as zolt's report, as JSON or as CSV.
#include "fit/fit.h"

int main(int argc, char** argv)
{
    return fit::run(argc, argv);
}
