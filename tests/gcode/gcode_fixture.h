// What the zolt-gcode tests share: reports to drill and a run of the built
// program.
#pragma once

#include <string>
#include <vector>

#include "support.h"

namespace gcodetest {

using reporttest::EXAMPLE;

using reporttest::BIG_HOLE;
using reporttest::EQUAL;
using reporttest::SAMPLE;
using reporttest::THREE_SIZES;

// Runs the built zolt-gcode in the current directory with args.
inline support::run_result run_gcode(const std::vector<std::string>& args)
{
    return support::run(ZOLT_GCODE_BIN, args);
}

}  // namespace gcodetest
