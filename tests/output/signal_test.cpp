// Signals that end a run while its output lives: at zolt's prompts, during
// the write of each program (held in its fsync, the bytes in the scratch
// file), and at any moment of a large drawing. Each removes the scratch file, leaves the old output whole
// and ends the process by that very signal; one ignored when the run began
// stays ignored.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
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

// Every signal whose default action ends a process and that a process may
// catch, as this system has them: each number tried in a child of its own,
// which sets it to its default, raises it and sees whether it ends there.
// SIGKILL, SIGSTOP and the C library's own refuse a disposition.
std::vector<int> ending_signals()
{
    std::vector<int> found;
    for (int sig = 1; sig < NSIG; sig++) {
        const pid_t pid = fork();
        if (pid == 0) {
            const struct rlimit no_core = {0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            if (std::signal(sig, SIG_DFL) == SIG_ERR)
                _exit(EXIT_FAILURE);            // may not be caught either
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, sig);
            sigprocmask(SIG_UNBLOCK, &one, nullptr);
            std::raise(sig);
            _exit(EXIT_SUCCESS);                // ignored, or a continue
        }
        int status = 0;
        waitpid(pid, &status, WUNTRACED);
        if (WIFSTOPPED(status)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            continue;
        }
        if (WIFSIGNALED(status) && WTERMSIG(status) == sig)
            found.push_back(sig);
    }
    return found;
}

// The name of a signal, for the trace.
std::string name_of(int sig)
{
    const char* abbrev = sigabbrev_np(sig);
    return abbrev != nullptr ? std::string("SIG") + abbrev : "signal " + std::to_string(sig);
}

// SIGXFSZ ends a process by default, but the programs ignore it for the
// whole run, so that a write past the file-size limit fails and is told.
bool ignored_by_the_programs(int sig)
{
    return sig == SIGXFSZ;
}

TEST(EndingSignals, TheSystemsListHoldsTheOnesEveryoneKnows)
{
    // the probe itself: signals that stop, continue or are ignored are not
    // in it, those that end a process are
    const std::vector<int> found = ending_signals();
    for (const int sig : {SIGHUP, SIGINT, SIGTERM, SIGSEGV, SIGABRT, SIGPWR, SIGRTMIN, SIGRTMAX})
        EXPECT_NE(std::find(found.begin(), found.end(), sig), found.end()) << name_of(sig);
    for (const int sig : {SIGKILL, SIGSTOP, SIGTSTP, SIGCHLD, SIGCONT, SIGWINCH, SIGURG})
        EXPECT_EQ(std::find(found.begin(), found.end(), sig), found.end()) << name_of(sig);
}

const std::string SPACING_PROMPT = "Desired hole-to-hole spacing [0.1] ? ";
const std::string BCD_PROMPT = "Desired bolt circle diameter [1.54498075] ? ";

class ZoltPrompt : public ProgramTest {};

TEST_P(ZoltPrompt, SignalAtAPromptLeavesTheEarlierReport)
{
    int row = 0;
    for (const int sig : ending_signals()) {
        SCOPED_TRACE(name_of(sig));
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
        o.env = {outputtest::faults_to_the_program()};
        const child z = outputtest::start(p(), p().output, o);
        std::string shown;
        ASSERT_TRUE(outputtest::read_until(z, second ? BCD_PROMPT : SPACING_PROMPT, &shown)) << shown;
        EXPECT_EQ(scratch_files(dir, "ZOLT.OUT").size(), 1u) << "the report is being made beside ZOLT.OUT";

        kill(z.pid, sig);
        if (ignored_by_the_programs(sig)) {
            // the run goes on to its report
            ASSERT_EQ(write(z.to, "\n\n", 2), 2);
            const outputtest::outcome r = outputtest::finish(z, shown);
            EXPECT_TRUE(exited(r, 0)) << status_text(r.status);
            EXPECT_EQ(read_file("ZOLT.OUT"), reference(p()));
            EXPECT_TRUE(scratch_files(dir, "ZOLT.OUT").empty());
            continue;
        }
        const outputtest::outcome r = outputtest::finish(z, shown);
        EXPECT_TRUE(killed_by(r, sig)) << status_text(r.status) << ": the shell sees 128 + the signal";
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
    for (const int sig : ending_signals()) {
        SCOPED_TRACE(name_of(sig));
        fresh();
        write_file(p().output, OLD);
        const child k = outputtest::start(p(), p().output, held_in_fsync());
        ASSERT_TRUE(outputtest::wait_stopped(k)) << "the program syncs its output";
        ASSERT_EQ(scratch_files(dir, p().output).size(), 1u);
        kill(k.pid, sig);
        kill(k.pid, SIGCONT);
        const outputtest::outcome r = outputtest::finish(k, "");
        if (ignored_by_the_programs(sig)) {
            EXPECT_TRUE(exited(r, 0)) << status_text(r.status);
            EXPECT_EQ(read_file(p().output), reference(p()));
        } else {
            EXPECT_TRUE(killed_by(r, sig)) << status_text(r.status);
            EXPECT_EQ(read_file(p().output), OLD);
        }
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

// A drawing of a hundred holes: PDF where this zolt-draw has it, else SVG.
class LargeWrite : public support::TempDirTest {
protected:
    void SetUp() override
    {
        support::TempDirTest::SetUp();
        std::string data = "A HUNDRED HOLES\nSTARTOFDATA\n";
        for (int i = 0; i < HOLES; i++)
            data += std::to_string(1 + i % 5) + "\n";
        write_file("ZOLT.DAT", data);
        const outputtest::program fit = {"fit_report", ZOLT_FIT_BIN, "zolt-fit", "ZOLT.OUT", true, {"--spacing", "0.5"}};
        ASSERT_TRUE(exited(outputtest::run(fit, "ZOLT.OUT"), 0)) << "the report of a hundred holes";
    }

    static constexpr int HOLES = 100;
    const outputtest::program draw = {"draw_big", ZOLT_DRAW_BIN, "zolt-draw", ZOLT_DRAW_PDF ? "big.pdf" : "big.svg", false, {"--units", "mm"}};
};

TEST_F(LargeWrite, SignalAtAnyMomentLeavesTheOldFileOrTheNewWhole)
{
    // one plain run gives the new bytes and how long a run takes; then each
    // signal comes at a moment spread over that time: before the output
    // opens, while it is drawn and written, after it is renamed
    constexpr int MOMENTS = 4;
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_TRUE(exited(outputtest::run(draw, draw.output), 0));
    const auto took = std::chrono::steady_clock::now() - begun;
    const std::string whole = read_file(draw.output);
    std::printf("a run takes %.1f ms\n", std::chrono::duration<double, std::milli>(took).count());
    int row = 0;
    for (const int sig : ending_signals()) {
        SCOPED_TRACE(name_of(sig));
        write_file(draw.output, OLD);
        run_options o;
        o.env = {outputtest::faults_to_the_program()};
        const child k = outputtest::start(draw, draw.output, o);
        std::this_thread::sleep_for(took * (row++ % MOMENTS) / MOMENTS);
        kill(k.pid, sig);
        const outputtest::outcome r = outputtest::finish(k, "");
        const std::string now = read_file(draw.output);
        if (killed_by(r, sig)) {
            EXPECT_TRUE(now == OLD || now == whole) << "the old file, or the new one renamed just before";
        } else {
            EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
            EXPECT_EQ(now, whole);
        }
        EXPECT_TRUE(scratch_files(dir, draw.output).empty());
    }
}

}  // namespace
