// What the zolt-draw tests share: the report fixtures and a run of the
// built program.
#pragma once

#include <string>
#include <vector>

#include "support.h"

namespace drawtest {

using reporttest::EXAMPLE;
using reporttest::report_of;
using reporttest::with_line;
using reporttest::with_line_before;

using reporttest::BIG_HOLE;
using reporttest::run_result;

// Runs the built zolt-draw in the current directory with args, each a word
// without a single quote.
inline run_result run_draw(const std::vector<std::string>& args)
{
    return reporttest::run_program(ZOLT_DRAW_BIN, args);
}

}  // namespace drawtest
