/*
 * Builds report texts and runs programs for the tests. A text is edited as a list of lines: split,
 * changed at one place and joined with a line feed after each. A program runs through the shell,
 * its output sent to files that are read back and removed.
 */
#include "report_fixture.h"

#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/wait.h>

namespace reporttest {

namespace {

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace

std::string with_line(const std::string& text, int n, const char* line)
{
    // n must name a line that exists. Without a line to put there, the later ones move up by one.
    std::vector<std::string> lines = support::lines_of(text);
    if (line == nullptr)
        lines.erase(lines.begin() + (n - 1));
    else
        lines[static_cast<std::size_t>(n - 1)] = line;
    return joined(lines);
}

std::string with_line_before(const std::string& text, int n, const char* line)
{
    std::vector<std::string> lines = support::lines_of(text);
    // n may also be one past the last line, which appends.
    lines.insert(lines.begin() + (n - 1), line);
    return joined(lines);
}

std::string report_of(int n)
{
    std::string text = "Bolt circle diameter = 100.0000\n"
                       "Hole-to-hole spacing = 1.0000\n"
                       "\n"
                       "N, hole diameter, x, y, angle(deg))\n"
                       "\n";
    char line[100];
    for (int i = 0; i < n; i++) {
        // i = 99 gives "99, 5.0000, +49.0000, -8.0000, 356.4000", well within the 100 characters.
        std::snprintf(line, sizeof line, "%2d, %.4f, %+.4f, %+.4f, %.4f\n",
                      i, 1.0 + i % 5, i - 50.0, (7 * i) % 23 - 11.0, 3.6 * i);
        text += line;
    }
    return text + "\n"
                  "Theoretical minimum stock diameter = 105.0000\n"
                  "Recommended stock diameter = 200.0000\n";
}

std::string slurp(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

run_result run_program(const char* bin, const std::vector<std::string>& args)
{
    std::string cmd = std::string("'") + bin + "'";
    for (const std::string& a : args)
        cmd += " '" + a + "'";
    // With no input to read, a program that asks for some meets the end of file and does not wait.
    cmd += " >run.stdout 2>run.stderr </dev/null";
    const int w = std::system(cmd.c_str());
    run_result r;
    // -1 is no exit status, so it marks a run that gave none.
    r.status = w != -1 && WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    r.out = slurp("run.stdout");
    r.err = slurp("run.stderr");
    std::remove("run.stdout");
    std::remove("run.stderr");
    return r;
}

}  // namespace reporttest
