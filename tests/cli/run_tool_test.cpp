// The companions' one skeleton: what each answer of the parse and of the
// body ends the run with, and that the body runs only on a command line it
// can take.
#include <gtest/gtest.h>

#include "cli/cli.h"
#include "support.h"

namespace {

constexpr const char* PROG = "zolt-try";

struct try_options {
    int parsed;     // set by the parse, seen by the body
};

cli::args parse_usage(int, char**, try_options*)
{
    return cli::args::usage;
}

cli::args parse_done(int, char**, try_options*)
{
    return cli::args::done;
}

cli::args parse_run(int, char**, try_options* o)
{
    o->parsed = 1;
    return cli::args::run;
}

TEST(RunTool, StatusOfEachEnd)
{
    // clang-format off
    const struct {
        cli::args (*parse)(int, char**, try_options*);
        bool body_says;
        int status;
        bool body_runs;
        const char* why;
    } rows[] = {
        {parse_usage, true, cli::EXIT_USAGE, false, "a usage error: 2, nothing run"},
        {parse_done, false, 0, false, "help or version: 0 once standard output is flushed, nothing run"},
        {parse_run, true, 0, true, "the body did it"},
        {parse_run, false, 1, true, "the body refused or failed"},
    };
    // clang-format on
    for (const auto& row : rows) {
        char prog[] = "zolt-try";
        char* argv[] = {prog, nullptr};
        bool ran = false;
        int status = -1;
        support::capture_stdout([&] {
            status = cli::run_tool(PROG, 1, argv, row.parse, [&](const try_options* o) {
                ran = true;
                EXPECT_EQ(o->parsed, 1) << row.why << ": the body sees what the parse set";
                return row.body_says;
            });
        });
        EXPECT_EQ(status, row.status) << row.why;
        EXPECT_EQ(ran, row.body_runs) << row.why;
    }
}

}  // namespace
