// Signals that end a run while its output lives: at zolt's prompts, and
// during the write of each program (held in its fsync, the bytes in the
// scratch file). Each removes the scratch file, leaves the old output whole
// and ends the process by that very signal; one ignored when the run began
// stays ignored.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "output_fixture.h"

namespace {

using support::read_file;
using support::write_file;

namespace fs = std::filesystem;

using outputtest::child;
using outputtest::exited;
using outputtest::killed_by;
using outputtest::ProgramTest;
using outputtest::reference;
using outputtest::run_options;
using outputtest::scratch_files;
using outputtest::status_text;

const std::string OLD = "the output of yesterday, which a broken run must leave\n";

// Every signal whose default ends the process and that may be caught.
struct SignalCase {
    int sig;
    const char* why;
};
const SignalCase SIGNALS[] = {
    {SIGHUP, "the terminal closed"},
    {SIGINT, "Ctrl-C"},
    {SIGQUIT, "Ctrl-\\"},
    {SIGTERM, "kill"},
    {SIGPIPE, "a pipe closed"},
    {SIGALRM, "an alarm"},
    {SIGUSR1, "a user's signal"},
    {SIGUSR2, "the other user's signal"},
    {SIGVTALRM, "a virtual timer"},
    {SIGPROF, "a profiling timer"},
    {SIGXCPU, "the CPU time limit"},
    {SIGPOLL, "a poll event"},
};

const std::string SPACING_PROMPT = "Desired hole-to-hole spacing [0.1] ? ";
const std::string BCD_PROMPT = "Desired bolt circle diameter [1.54498075] ? ";

class ZoltPrompt : public ProgramTest {};

TEST_P(ZoltPrompt, SignalAtAPromptLeavesTheEarlierReport)
{
    int row = 0;
    for (const SignalCase& c : SIGNALS) {
        SCOPED_TRACE(c.why);
        fresh();
        // rows take turns: the first prompt or the second, an earlier
        // report or none
        const bool second = row % 2 == 1;
        const bool old_report = row % 3 != 2;
        row++;
        if (old_report)
            write_file("ZOLT.OUT", OLD);
        run_options o;
        o.input = second ? "\n" : "";
        const child z = outputtest::start(p(), p().output, o);
        std::string shown;
        ASSERT_TRUE(outputtest::read_until(z, second ? BCD_PROMPT : SPACING_PROMPT, &shown)) << shown;
        EXPECT_EQ(scratch_files(dir, "ZOLT.OUT").size(), 1u) << "the report is being made beside ZOLT.OUT";

        kill(z.pid, c.sig);
        const outputtest::outcome r = outputtest::finish(z, shown);
        EXPECT_TRUE(killed_by(r, c.sig)) << status_text(r.status) << ": the shell sees 128 + the signal";
        EXPECT_EQ(fs::exists("ZOLT.OUT"), old_report);
        EXPECT_EQ(read_file("ZOLT.OUT"), old_report ? OLD : "");
        EXPECT_TRUE(scratch_files(dir, "ZOLT.OUT").empty());
    }
}

bool ignore_hangup()
{
    return std::signal(SIGHUP, SIG_IGN) != SIG_ERR;
}

TEST_P(ZoltPrompt, HangupIgnoredWhenTheRunBeganStaysIgnored)
{
    // as under nohup: the run goes on and writes its report
    write_file("ZOLT.OUT", OLD);
    run_options o;
    o.input = "";
    o.prepare = ignore_hangup;
    const child z = outputtest::start(p(), p().output, o);
    std::string shown;
    ASSERT_TRUE(outputtest::read_until(z, SPACING_PROMPT, &shown)) << shown;
    kill(z.pid, SIGHUP);
    ASSERT_EQ(write(z.to, "\n\n", 2), 2);
    const outputtest::outcome r = outputtest::finish(z, shown);
    EXPECT_TRUE(exited(r, 0)) << status_text(r.status);
    EXPECT_EQ(r.out, outputtest::success(p()).out);
    EXPECT_EQ(read_file("ZOLT.OUT"), reference(p()));
    EXPECT_TRUE(scratch_files(dir, "ZOLT.OUT").empty());
}

TEST_P(ZoltPrompt, ClosedPipeAtAPromptLeavesNoScratchFile)
{
    // the reader goes after the first lines, as `zolt | head -1` does, and
    // the next prompt finds no one
    write_file("ZOLT.OUT", OLD);
    run_options o;
    o.input = "";
    const child z = outputtest::start(p(), p().output, o);
    std::string shown;
    ASSERT_TRUE(outputtest::read_until(z, SPACING_PROMPT, &shown)) << shown;
    close(z.from);
    ASSERT_EQ(write(z.to, "\n", 1), 1);
    child gone = z;
    gone.from = -1;             // read no more
    const outputtest::outcome r = outputtest::finish(gone, shown);
    EXPECT_TRUE(killed_by(r, SIGPIPE)) << status_text(r.status);
    EXPECT_EQ(read_file("ZOLT.OUT"), OLD);
    EXPECT_TRUE(scratch_files(dir, "ZOLT.OUT").empty());
}

TEST_P(ZoltPrompt, PipedIntoHeadLeavesNoScratchFile)
{
    // the shell's own pipeline, a few times over: however the race between
    // zolt and head goes, no scratch file is left, and ZOLT.OUT is the old
    // report or the new one, whole
    constexpr int RUNS = 10;
    const std::string line = "printf '\\n\\n' | '" + std::string(p().bin) + "' | head -1 >first.txt";
    for (int i = 0; i < RUNS; i++) {
        SCOPED_TRACE("run " + std::to_string(i));
        write_file("ZOLT.OUT", OLD);
        // as a shell leaves it, not as the test runner keeps it
        const auto keep = std::signal(SIGPIPE, SIG_DFL);
        const int status = std::system(line.c_str());
        std::signal(SIGPIPE, keep);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(read_file("first.txt"), "8 hole diameters read from data file\n");
        const std::string report = read_file("ZOLT.OUT");
        EXPECT_TRUE(report == OLD || report == reference(p())) << report;
        EXPECT_TRUE(scratch_files(dir, "ZOLT.OUT").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Zolt, ZoltPrompt, ::testing::Values(outputtest::zolt()), outputtest::label_of);

// The program stops in its fsync, all of its output in the scratch file;
// the signal waits for it to go on.
run_options held_in_fsync()
{
    run_options o;
    o.env = outputtest::shim("ZOLT_SHIM_FSYNC_SIGNAL=" + std::to_string(SIGSTOP));
    return o;
}

using DuringTheWrite = ProgramTest;

TEST_P(DuringTheWrite, SignalLeavesTheOldFileAndNoScratchFile)
{
    for (const SignalCase& c : SIGNALS) {
        SCOPED_TRACE(c.why);
        fresh();
        write_file(p().output, OLD);
        const child k = outputtest::start(p(), p().output, held_in_fsync());
        ASSERT_TRUE(outputtest::wait_stopped(k)) << "the program syncs its output";
        ASSERT_EQ(scratch_files(dir, p().output).size(), 1u);
        kill(k.pid, c.sig);
        kill(k.pid, SIGCONT);
        const outputtest::outcome r = outputtest::finish(k, "");
        EXPECT_TRUE(killed_by(r, c.sig)) << status_text(r.status);
        EXPECT_EQ(read_file(p().output), OLD);
        EXPECT_TRUE(scratch_files(dir, p().output).empty());
    }
}

TEST_P(DuringTheWrite, SignalIgnoredWhenTheRunBeganStaysIgnored)
{
    for (const int sig : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        fresh();
        write_file(p().output, OLD);
        run_options o = held_in_fsync();
        o.prepare = [sig] { return std::signal(sig, SIG_IGN) != SIG_ERR; };
        const child k = outputtest::start(p(), p().output, o);
        ASSERT_TRUE(outputtest::wait_stopped(k));
        kill(k.pid, sig);
        kill(k.pid, SIGCONT);
        const outputtest::outcome r = outputtest::finish(k, "");
        EXPECT_TRUE(exited(r, 0)) << status_text(r.status);
        EXPECT_EQ(read_file(p().output), reference(p()));
        EXPECT_TRUE(scratch_files(dir, p().output).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, DuringTheWrite, ::testing::ValuesIn(outputtest::programs()),
                         outputtest::label_of);

}  // namespace
