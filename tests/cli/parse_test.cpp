// The option skeleton on a tool of its own: what each word becomes, what is
// refused and with which line, and the messages every tool shares.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli.h"
#include "support.h"

namespace {

constexpr const char* PROG = "zolt-try";

// These numbers index both OPTIONS and a command's value array, so their order must follow the
// table's rows: DEPTH is 0 for "--depth" and COUNT is 3 for "-n". NOPTIONS must stay last, as it
// gives the size of both; an enumerator added without a row would leave an option without a name.
enum : int {
    DEPTH,
    NAME,
    QUIET,
    COUNT,
    NOPTIONS,
};
// clang-format off
constexpr cli::option OPTIONS[NOPTIONS] = {
    {"--depth", "a length", "a length from 1 to 9", true},
    {"--name", "a word", "a word of letters", false},
    {"--quiet", nullptr, nullptr, false},
    {"-n", "a count", "a count", false},       // a short option takes its value as the next word only
};
// clang-format on
constexpr cli::tool TOOL = {PROG, "9.8.7", "usage: zolt-try [IN] [-o OUT] --depth D\n", OPTIONS, NOPTIONS,
                            "IN.TXT", "the input", "OUT.TXT"};

// What a parse printed and found.
struct parsed {
    // Meaningful together with the texts below: the tests check the answer, both streams and, for
    // a run, the command.
    cli::args got;
    std::string out, err;
    // Its pointers lead to the words themselves and not to the argv array built in parse, so they
    // stay good after that array is gone. The tables' words are string literals, which last as
    // long as the program.
    cli::command c;
};

// Builds an argv from the words, with the program's name in front, and runs cli::parse inside two
// nested captures, so that text on each stream is kept apart and can be compared whole.
parsed parse(std::vector<const char*> words)
{
    // cli::parse takes writable words, and the casts only satisfy that type. The words are
    // literals, so a parse that wrote into them would have undefined behaviour.
    std::vector<char*> argv = {const_cast<char*>(PROG)};
    for (const char* w : words)
        argv.push_back(const_cast<char*>(w));
    argv.push_back(nullptr);
    parsed p;
    p.err = support::capture_stderr([&] {
        p.out = support::capture_stdout([&] {
            // The closing null is not counted: for "--depth" and "5" the vector holds 4 pointers
            // and the count is 3.
            p.got = cli::parse(&TOOL, static_cast<int>(argv.size()) - 1, argv.data(), &p.c);
        });
    });
    return p;
}

// Makes a missing value and an empty one differ in a comparison: null gives (null), while the
// empty value of "--depth=" gives two quotes with nothing between them. It also keeps a null
// pointer out of std::string, which must not be built from one.
std::string text_or_null(const char* s)
{
    return s == nullptr ? "(null)" : std::string("'") + s + "'";
}

// A command line that must be accepted, with everything the parse should find. The operand and
// output always hold a name, since the tool's defaults fill in for those not given.
struct RunCase {
    std::vector<const char*> words;
    const char* operand;
    const char* output;
    // Stands in the order of the enumerators above. A flag that was given has its own name as its
    // value, so "--quiet" appears in the third place.
    const char* value[NOPTIONS];    // null: not given
    const char* why;
};

// clang-format off
const RunCase RUN_CASES[] = {
    {{"--depth", "5"}, "IN.TXT", "OUT.TXT", {"5", nullptr, nullptr, nullptr}, "the defaults"},
    {{"--depth=5", "in", "-o", "out"}, "in", "out", {"5", nullptr, nullptr, nullptr}, "named, and the = form"},
    {{"-o", "out", "in", "--depth", "5"}, "in", "out", {"5", nullptr, nullptr, nullptr}, "in any order"},
    {{"--depth", "-5"}, "IN.TXT", "OUT.TXT", {"-5", nullptr, nullptr, nullptr},
     "the next word is the value, whatever it begins with"},
    {{"--depth", "--quiet"}, "IN.TXT", "OUT.TXT", {"--quiet", nullptr, nullptr, nullptr}, "even an option's name"},
    {{"--depth="}, "IN.TXT", "OUT.TXT", {"", nullptr, nullptr, nullptr}, "an empty value is a value"},
    {{"--depth=a=b"}, "IN.TXT", "OUT.TXT", {"a=b", nullptr, nullptr, nullptr}, "the first = ends the name"},
    {{"-o", "-", "--depth", "5"}, "IN.TXT", "-", {"5", nullptr, nullptr, nullptr}, "standard output is a name"},
    {{"-o", "--", "--depth", "5"}, "IN.TXT", "--", {"5", nullptr, nullptr, nullptr}, "-o takes the next word too"},
    {{"--depth", "5", "--quiet"}, "IN.TXT", "OUT.TXT", {"5", nullptr, "--quiet", nullptr}, "a flag"},
    {{"--quiet", "--depth", "5", "--quiet"}, "IN.TXT", "OUT.TXT", {"5", nullptr, "--quiet", nullptr},
     "a flag said twice says the same"},
    {{"--depth", "5", "-n", "3", "--name", "x"}, "IN.TXT", "OUT.TXT", {"5", "x", nullptr, "3"}, "every option"},
    {{"--depth", "5", "--", "-o"}, "-o", "OUT.TXT", {"5", nullptr, nullptr, nullptr}, "after -- every word is an operand"},
    {{"--depth", "5", "--", "--"}, "--", "OUT.TXT", {"5", nullptr, nullptr, nullptr}, "a second -- too"},
    {{"--depth", "5", "-"}, "-", "OUT.TXT", {"5", nullptr, nullptr, nullptr}, "- alone is an operand"},
};
// clang-format on

TEST(Parse, WhatEachWordBecomes)
{
    for (const RunCase& c : RUN_CASES) {
        const parsed p = parse(c.words);
        // A fatal check, because the command is worth comparing only after the answer run. It ends
        // the test at the first case that fails, and the printed error tells why the words were
        // refused.
        ASSERT_EQ(p.got, cli::args::run) << c.why << ": " << p.err;
        EXPECT_EQ(p.out, "") << c.why;
        EXPECT_EQ(p.err, "") << c.why;
        // Compares the characters. EXPECT_EQ on two char pointers would compare addresses, which
        // is what the next test wants and this one does not.
        EXPECT_STREQ(p.c.operand, c.operand) << c.why;
        EXPECT_STREQ(p.c.output, c.output) << c.why;
        for (int k = 0; k < NOPTIONS; k++)
            EXPECT_EQ(text_or_null(p.c.value[k]), text_or_null(c.value[k])) << c.why << ", " << OPTIONS[k].name;
    }
}

// Tools may keep the pointers of a command without copying only as long as argv lives, and this
// test fixes that link between the two.
TEST(Parse, TheValueIsTheWordItself)
{
    // the words stay where they are: a value points into argv
    char depth[] = "--depth=5";
    char in[] = "in";
    char* argv[] = {const_cast<char*>(PROG), depth, in, nullptr};
    cli::command c;
    ASSERT_EQ(cli::parse(&TOOL, 3, argv, &c), cli::args::run);
    // Compares addresses, not text: "--depth=" is 8 characters long, so the value must start at
    // depth + 8, the character '5'.
    EXPECT_EQ(c.value[DEPTH], depth + std::strlen("--depth="));
    EXPECT_EQ(c.operand, in);
}

// A command line that ends the run in the parse, either with text on standard output and the
// answer done, or with one message on standard error and the answer usage. In the table below a
// literal is split after \x01, because a hexadecimal escape takes every hex digit that follows and
// would swallow the "e".
struct StopCase {
    std::vector<const char*> words;
    cli::args got;
    const char* out;        // all of standard output
    // Null when standard error must stay empty.
    const char* message;    // all of standard error after "zolt-try: ", and its line feed
    const char* why;
};

// clang-format off
const StopCase STOP_CASES[] = {
    // help and version, left to right, before any value is missing
    {{"-h"}, cli::args::done, "usage: zolt-try [IN] [-o OUT] --depth D\n", nullptr, "short help"},
    {{"--help"}, cli::args::done, "usage: zolt-try [IN] [-o OUT] --depth D\n", nullptr, "long help"},
    {{"--version"}, cli::args::done, "zolt-try 9.8.7\n", nullptr, "the version"},
    {{"--version", "--help"}, cli::args::done, "zolt-try 9.8.7\n", nullptr, "the first of them"},
    {{"-h", "--bogus", "a", "b"}, cli::args::done, "usage: zolt-try [IN] [-o OUT] --depth D\n", nullptr,
     "help before any error"},
    {{"--depth", "5", "--depth", "6", "--help"}, cli::args::usage, "", "option '--depth' given twice",
     "an error before help"},
    {{"--name", "--help"}, cli::args::usage, "", "option '--depth' is required", "--help is --name's value"},
    // the words that cannot be taken
    {{"--bogus"}, cli::args::usage, "", "unknown option '--bogus'", "an unknown long option"},
    {{"-x"}, cli::args::usage, "", "unknown option '-x'", "an unknown short option"},
    {{"--help=1"}, cli::args::usage, "", "unknown option '--help=1'", "help takes no value"},
    {{"--version=1"}, cli::args::usage, "", "unknown option '--version=1'", "nor does the version"},
    {{"-oout"}, cli::args::usage, "", "unknown option '-oout'", "-o's name is a word of its own"},
    {{"-o=out"}, cli::args::usage, "", "unknown option '-o=out'", "a short option takes no ="},
    {{"-n=3"}, cli::args::usage, "", "unknown option '-n=3'", "nor does a short option of the tool's"},
    {{"--quiet=yes"}, cli::args::usage, "", "unknown option '--quiet=yes'", "a flag takes no value"},
    {{"--dept", "5"}, cli::args::usage, "", "unknown option '--dept'", "no abbreviations"},
    {{"--depthx", "5"}, cli::args::usage, "", "unknown option '--depthx'", "a longer name is another option"},
    {{"---depth", "5"}, cli::args::usage, "", "unknown option '---depth'", "nor a third dash"},
    {{"-o"}, cli::args::usage, "", "option '-o' needs a file name", "-o last"},
    {{"--depth"}, cli::args::usage, "", "option '--depth' needs a length", "a value missing"},
    {{"-o", "a", "-o", "b"}, cli::args::usage, "", "option '-o' given twice", "two outputs"},
    {{"--depth=", "--depth", "5"}, cli::args::usage, "", "option '--depth' given twice", "an empty value counts"},
    {{"--depth", "5", "a", "b"}, cli::args::usage, "", "unexpected argument 'b'", "two operands"},
    {{"--", "a", "b"}, cli::args::usage, "", "unexpected argument 'b'", "two operands after --"},
    {{}, cli::args::usage, "", "option '--depth' is required", "a required option missing"},
    {{"--", "--depth", "5"}, cli::args::usage, "", "unexpected argument '5'", "after --, --depth is the operand"},
    {{"a", "b", "--bogus"}, cli::args::usage, "", "unexpected argument 'b'", "the first error counts"},
    // a message stays one line whatever a word holds
    {{"--x\ny"}, cli::args::usage, "", "unknown option '--x\\ny'", "a line feed"},
    {{"a", "b\tc\rd\x01" "e\x7f"}, cli::args::usage, "", "unexpected argument 'b\\tc\\rd\\x01e\\x7f'",
     "other control characters"},
};
// clang-format on

TEST(Parse, StopsAtTheFirstWordThatEndsTheRun)
{
    // The command is not compared here, since after done or usage there is no run to use it. Both
    // streams are compared whole, so a second message after the first error would fail the case.
    for (const StopCase& c : STOP_CASES) {
        const parsed p = parse(c.words);
        EXPECT_EQ(p.got, c.got) << c.why;
        EXPECT_EQ(p.out, c.out) << c.why;
        // The prefix and the line feed are added here, which holds each message to one line under
        // the program's name. A control character inside a word is therefore expected as its
        // escape, such as a backslash and an n.
        EXPECT_EQ(p.err, c.message == nullptr ? "" : std::string(PROG) + ": " + c.message + "\n") << c.why;
    }
}

// With "--a=1" the second row is satisfied and the first is not, so the message must name "--b".
// One required option that is given does not excuse another.
TEST(Parse, EveryToolOptionMayBeRequired)
{
    // the required options are named in the table's order
    static constexpr cli::option two[] = {{"--b", "b", "b", true}, {"--a", "a", "a", true}};
    // The table is static so that its address can be part of this constexpr tool. The count of 2
    // must match its rows, as the tool holds only a pointer to them.
    constexpr cli::tool t = {PROG, "1", "", two, 2, "in", "the input", "out"};
    char a[] = "--a=1";
    char* argv[] = {const_cast<char*>(PROG), a, nullptr};
    cli::command c;
    std::string err = support::capture_stderr([&] { EXPECT_EQ(cli::parse(&t, 2, argv, &c), cli::args::usage); });
    EXPECT_EQ(err, "zolt-try: option '--b' is required\n");
}

class Messages : public support::TempDirTest {};

// Each row's call runs inside its own capture, so the text compared belongs to that row alone. The
// check helpers answer as well as print: false comes with a message, true with none. The second
// row needs "in.txt" and "./in.txt" to be seen as one file, though the test body creates neither.
TEST_F(Messages, UnderTheProgramsName)
{
    // clang-format off
    const struct { std::function<void()> say; const char* err; const char* why; } rows[] = {
        {[] { EXPECT_FALSE(cli::bad_value(&TOOL, NAME, "a\nb")); }, "zolt-try: option '--name' takes a word of letters, not 'a\\nb'\n",
         "a value that is wrong, shown on one line"},
        {[] { EXPECT_FALSE(cli::output_apart(&TOOL, "in.txt", "./in.txt")); },
         "zolt-try: output 'in.txt' would overwrite the input\n", "an output that is the input"},
        {[] { EXPECT_TRUE(cli::output_apart(&TOOL, "out.txt", "in.txt")); }, "", "another file"},
        {[] { EXPECT_TRUE(cli::output_apart(&TOOL, output::STDOUT_NAME, output::STDOUT_NAME)); }, "",
         "standard output overwrites no file, whatever the input's name"},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_EQ(support::capture_stderr(row.say), row.err) << row.why;
}

}  // namespace
