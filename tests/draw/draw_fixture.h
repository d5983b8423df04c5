// What the zolt-draw tests share: the report fixtures and a run of the
// built program.
#pragma once

#include <string>
#include <vector>

#include "report_fixture.h"

namespace drawtest {

using reporttest::EXAMPLE;
using reporttest::report_of;
using reporttest::with_line;
using reporttest::with_line_before;

struct run_result {
    int status;         // the exit status, or -1 when the program did not exit
    std::string out;    // standard output
    std::string err;    // standard error
};

// Runs the built zolt-draw in the current directory with args, each a word
// without a single quote.
run_result run_draw(const std::vector<std::string>& args);

}  // namespace drawtest
