#include "draw_fixture.h"

#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/wait.h>

namespace drawtest {

const std::string EXAMPLE =
    "Bolt circle diameter = 100.0000\n"
    "Hole-to-hole spacing = 91.3300\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 10.0000, +50.0000, +0.0000, 0.0000\n"
    " 1, 20.0000, -26.4461, +42.4335, 121.9326\n"
    " 2, 10.0000, -22.0242, -44.8880, 243.8652\n"
    "\n"
    "Theoretical minimum stock diameter = 120.0000\n"
    "Recommended stock diameter = 302.6600\n";

namespace {

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

std::string slurp(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string with_line(const std::string& text, int n, const char* line)
{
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
        std::snprintf(line, sizeof line, "%2d, %.4f, %+.4f, %+.4f, %.4f\n",
                      i, 1.0 + i % 5, i - 50.0, (7 * i) % 23 - 11.0, 3.6 * i);
        text += line;
    }
    return text + "\n"
                  "Theoretical minimum stock diameter = 105.0000\n"
                  "Recommended stock diameter = 200.0000\n";
}

run_result run_draw(const std::vector<std::string>& args)
{
    std::string cmd = "'" ZOLT_DRAW_BIN "'";
    for (const std::string& a : args)
        cmd += " '" + a + "'";
    cmd += " >run.stdout 2>run.stderr </dev/null";
    const int w = std::system(cmd.c_str());
    run_result r;
    r.status = w != -1 && WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    r.out = slurp("run.stdout");
    r.err = slurp("run.stderr");
    std::remove("run.stdout");
    std::remove("run.stderr");
    return r;
}

}  // namespace drawtest
