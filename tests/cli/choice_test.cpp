// A word among an option's choices, a format chosen by an output's ending,
// and a help that prints each option's default from its row.
#include <string>

#include <gtest/gtest.h>

#include "cli/cli.h"
#include "support.h"

namespace {

// The value none stands in neither table below, so a variable that starts as none shows whether a
// lookup wrote to it.
enum class colour { none,
                    red,
                    green };
constexpr cli::named<colour> COLOURS[] = {{"red", colour::red}, {"green", colour::green}};

TEST(Choice, TheWordExactlyOrNothing)
{
    // clang-format off
    const struct { const char* word; bool found; colour got; const char* why; } rows[] = {
        {"red", true, colour::red, "the first"},
        {"green", true, colour::green, "the last"},
        {"Red", false, colour::none, "case counts"},
        {"re", false, colour::none, "a prefix is not the word"},
        {"redd", false, colour::none, "nor a longer word"},
        {"", false, colour::none, "nothing names nothing"},
    };
    // clang-format on
    for (const auto& row : rows) {
        // Set afresh for each row, so a match in one row cannot hide a missing write in the next.
        colour c = colour::none;
        EXPECT_EQ(cli::choice(row.word, COLOURS, &c), row.found) << row.why;
        EXPECT_EQ(c, row.got) << row.why << ": left alone when not found";
    }
}

// The endings differ in length, 4 and 3 characters, so a comparison of a fixed number of
// characters would fail one of them.
constexpr cli::named<colour> ENDINGS[] = {{".red", colour::red}, {".gr", colour::green}};

// The two rules part on "dir/.red". By file_name only ".red" is looked at, nothing stands before
// the ending, and the answer is none. By any the whole name counts, "dir/" stands before the
// ending, and the answer is red.
TEST(FormatOf, EndingInAnyCaseAfterAName)
{
    using cli::ending_after;
    // clang-format off
    const struct { const char* name; ending_after after; colour got; const char* why; } rows[] = {
        {"a.red", ending_after::file_name, colour::red, "an ending"},
        {"a.RED", ending_after::file_name, colour::red, "in any case"},
        {"a.Gr", ending_after::any, colour::green, "in any case, either rule"},
        {"a.red.txt", ending_after::any, colour::none, "only the last ending counts"},
        {".red", ending_after::any, colour::none, "an ending alone names nothing"},
        {".red", ending_after::file_name, colour::none, "nor by the other rule"},
        {"dir/.red", ending_after::file_name, colour::none, "the file's own name is the ending alone"},
        {"dir/.red", ending_after::any, colour::red, "the whole name has more before it"},
        {"d.red/a", ending_after::file_name, colour::none, "a folder's ending is not the file's"},
        {"", ending_after::any, colour::none, "no name"},
    };
    // clang-format on
    for (const auto& row : rows) {
        colour c = colour::none;
        // A row has no flag of its own for success: an expected colour of none also means that
        // format_of must return false.
        EXPECT_EQ(cli::format_of(row.name, ENDINGS, row.after, &c), row.got != colour::none) << row.name;
        EXPECT_EQ(c, row.got) << row.name << ": " << row.why;
    }
}

TEST(Help, PrintsEachDefaultFromItsRow)
{
    // The table is static because the constexpr tool below holds its address, and only an object
    // with static storage has an address that is a constant.
    static constexpr cli::option opts[] = {
        {"--depth", "a length", "a length", false, "2.5"},
        {"--mode", "a mode", "a mode", false, "fast"},
    };
    // {operand} and {-o} take the tool's own defaults, IN.TXT and OUT.TXT, while {--depth} and
    // {--mode} take the last field of their option's row. The doubled {--mode} checks that a
    // placeholder may repeat and that reading goes on right after the closing brace, which gives
    // "fastfast".
    static constexpr cli::tool t = {"zolt-try", "1", "IN (default {operand}), -o (default {-o})\n"
                                                     "--depth (default {--depth}) --mode {--mode}{--mode}\n",
                                    opts, 2, "IN.TXT", "the input", "OUT.TXT"};
    // argv is an array of pointers to writable characters, so the words are arrays and not
    // literals. The count passed below is 2, without the closing null.
    char prog[] = "zolt-try";
    char help[] = "--help";
    char* argv[] = {prog, help, nullptr};
    cli::command c;
    const std::string out = support::capture_stdout([&] { EXPECT_EQ(cli::parse(&t, 2, argv, &c), cli::args::done); });
    EXPECT_EQ(out, "IN (default IN.TXT), -o (default OUT.TXT)\n--depth (default 2.5) --mode fastfast\n");
}

}  // namespace
