// Whole runs of each program started with some of descriptors 0, 1 and 2
// closed: the output still gets a descriptor of its own and only its own
// bytes. `printf ... | zolt >&-` writes the sample report, never the
// dialogue.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "output_fixture.h"

namespace {

using support::read_file;

using outputtest::exited;
using outputtest::ProgramTest;
using outputtest::reference;
using outputtest::run_options;
using outputtest::status_text;

struct ClosedCase {
    std::vector<int> fds;   // closed when the program starts
    bool zolt_too;          // zolt takes its answers on 0 and cannot do without
    const char* why;
};
const ClosedCase CLOSED_CASES[] = {
    {{STDOUT_FILENO}, true, "standard output closed: the dialogue goes nowhere"},
    {{STDERR_FILENO}, true, "standard error closed"},
    {{STDOUT_FILENO, STDERR_FILENO}, true, "both outputs closed"},
    {{STDIN_FILENO}, false, "standard input closed"},
    {{STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}, false, "all three closed"},
};

using StdFds = ProgramTest;

TEST_P(StdFds, ClosedDescriptorsAreNotTheOutputs)
{
    const bool zolt = outputtest::is_zolt(p());
    for (const ClosedCase& c : CLOSED_CASES) {
        if (zolt && !c.zolt_too)
            continue;
        SCOPED_TRACE(c.why);
        fresh();
        run_options o;
        const std::vector<int> fds = c.fds;
        o.prepare = [fds] {
            for (const int fd : fds)
                close(fd);
            return true;
        };
        const outputtest::outcome r = outputtest::run(p(), p().output, o);
        EXPECT_TRUE(exited(r, 0)) << status_text(r.status);
        EXPECT_EQ(read_file(p().output), reference(p()));
        EXPECT_TRUE(outputtest::scratch_files(dir, p().output).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, StdFds, ::testing::ValuesIn(outputtest::programs()), outputtest::label_of);

}  // namespace
