// Reports made to order from the sample ones: a line replaced, dropped or
// added, and a report of any number of holes.
#include <cstdio>

#include "support.h"

namespace reporttest {

namespace {

// Builds report and data texts for tests, either by editing one line of a given report or by
// printing made-up figures in a fixed layout. The edits cut the text into lines and join them
// again, so the result ends in a newline even if the input did not.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace

// Lines count from 1, and n must name an existing one; a null line drops it.
std::string with_line(const std::string& text, int n, const char* line)
{
    std::vector<std::string> lines = support::lines_of(text);
    if (line == nullptr)
        lines.erase(lines.begin() + (n - 1));
    else
        lines[static_cast<std::size_t>(n - 1)] = line;
    return joined(lines);
}

// Here n may also be one past the last line, which appends.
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
        // Hole 7 gives " 7, 3.0000, -43.0000, -8.0000, 25.2000"; the figures vary by row but lie
        // on no circle.
        std::snprintf(line, sizeof line, "%2d, %.4f, %+.4f, %+.4f, %.4f\n",
                      i, 1.0 + i % 5, i - 50.0, (7 * i) % 23 - 11.0, 3.6 * i);
        text += line;
    }
    return text + "\n"
                  "Theoretical minimum stock diameter = 105.0000\n"
                  "Recommended stock diameter = 200.0000\n";
}

std::string data_of(const std::vector<double>& d)
{
    std::string text = "STARTOFDATA\n";
    for (double v : d) {
        char line[64];
        // 17 significant digits let a double be read back exactly.
        std::snprintf(line, sizeof line, "%.17g\n", v);
        text += line;
    }
    return text;
}

}  // namespace reporttest
