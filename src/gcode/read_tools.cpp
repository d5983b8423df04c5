/*
 * Reads a comma-separated table of tools into rows, one tool_row for each line of data, and stops
 * at the first line it cannot accept. The first line that is neither blank nor a comment is the
 * header; it fixes the column of each later field, so fields are matched by position. A row is
 * checked field by field, then as a whole, then against the rows before it. A refusal travels back
 * as false, with its reason in said's failure.
 */
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "gcode/gcode.h"
#include "text/text.h"

namespace gcode {

namespace {

constexpr std::size_t LINE_CAP = 1024;          // a row's bytes, its line end included
constexpr int MAX_COLUMNS = 16;
constexpr char COMMENT_MARK = '#';
// The carriage return counts as a blank, so files with CR LF line ends read the same.
constexpr const char* BLANKS = " \t\r";

enum class column {
    diameter,
    tool,
    h,
    rpm,
    surface_speed,
    feed,
    feed_per_rev,
    peck,
    point_angle,
};
struct named_column {
    const char* name;
    column c;
    const char* takes;      // what its value may be, for a message
};
// In the order of the enum: read_row uses a column's value as its index here, so a new column goes
// in the same place in both.
constexpr named_column COLUMNS[] = {
    {"diameter", column::diameter, "a diameter from 0.0001 to 9999.9999"},
    {"tool", column::tool, "a tool number from 1 to 9999"},
    {"h", column::h, "a register from 1 to 9999"},
    {"rpm", column::rpm, "a speed from 1 to 99999"},
    {"surface_speed", column::surface_speed, "a speed from 0.0001 to 9999.9999"},
    {"feed", column::feed, "a feed from 0.0001 to 9999.9999"},
    {"feed_per_rev", column::feed_per_rev, "a feed from 0.0001 to 9999.9999"},
    {"peck", column::peck, "a length from 0.0001 to 9999.9999"},
    {"point_angle", column::point_angle, "an angle above 0, up to 180"},
};

// Notes why the file is refused at its line. Returns false.
bool refuse(notes* said, const char* name, long line, const std::string& why)
{
    said->failure = text::at(name, line) + ": " + why;
    return false;
}

// Splits line at its commas into fields without their blanks around.
std::vector<std::string> fields_of(const char* line)
{
    // Starts with one field, so n commas give n + 1 fields: "6,,2" gives three, the middle one
    // empty, and a comma at the end adds an empty last one.
    std::vector<std::string> v(1);
    for (const char* c = line; *c != '\0' && *c != '\n'; c++) {
        if (*c == ',')
            v.emplace_back();
        else
            v.back() += *c;
    }
    for (std::string& f : v) {
        const std::size_t a = f.find_first_not_of(BLANKS);
        // For " 6.5 \r", a is 1 and the last character kept is at 3, so 3 characters are taken. A
        // field of blanks alone becomes empty.
        f = a == std::string::npos ? std::string() : f.substr(a, f.find_last_not_of(BLANKS) + 1 - a);
    }
    return v;
}

// Reads text as the value of column c into *row. Returns false when it is
// not one the column takes.
bool take_value(column c, const std::string& text, tool_row* row)
{
    double x;
    char t[NUMBER_CAP];
    if (!cli::option_number(text.c_str(), &x))
        return false;
    // A number with a zero fraction counts as whole: 6.0 is taken as tool 6, 6.5 is not.
    const bool whole = x == std::floor(x) && x >= 1.0;
    // A length is judged and stored as number_text writes it, read back from that text, so one
    // that rounds below LEAST_NUMBER is refused.
    const bool length = number_text(x, t) && std::strtod(t, nullptr) >= LEAST_NUMBER;
    const double written = length ? std::strtod(t, nullptr) : 0.0;
    switch (c) {
    case column::diameter:
        row->d = written;
        return length;
    case column::tool:
        row->number = static_cast<long>(x);
        return whole && x <= static_cast<double>(MAX_TOOL);
    case column::h:
        row->h = static_cast<long>(x);
        return whole && x <= static_cast<double>(MAX_TOOL);
    case column::rpm:
        row->rpm = static_cast<long>(x);
        return whole && x <= static_cast<double>(MAX_SPINDLE);
    case column::surface_speed:
        row->surface_speed = written;
        return length;
    case column::feed:
        row->feed = written;
        return length;
    case column::feed_per_rev:
        row->feed_per_rev = written;
        return length;
    case column::peck:
        row->peck = written;
        return length;
    case column::point_angle:
        // The angle is kept as read, without the rounding that the lengths get.
        row->point_deg = x;
        return x > 0.0 && x <= FLAT_POINT_DEG;
    }
    return false;
}

// Reads the header row into cols. Returns false with said's failure.
bool read_header(const char* name, long line, const char* text, std::vector<column>* cols, notes* said)
{
    bool has_diameter = false;
    for (const std::string& f : fields_of(text)) {
        const named_column* found = nullptr;
        for (const named_column& n : COLUMNS)
            if (f == n.name)
                found = &n;
        // An empty heading, as a stray comma leaves, matches no name and is refused here too.
        if (found == nullptr)
            return refuse(said, name, line, "unknown column '" + text::shown(f.c_str()) + "'");
        for (column c : *cols)
            if (c == found->c)
                return refuse(said, name, line, "column '" + f + "' given twice");
        has_diameter = has_diameter || found->c == column::diameter;
        cols->push_back(found->c);
    }
    if (cols->size() > MAX_COLUMNS || !has_diameter)
        return refuse(said, name, line, "the header row names no 'diameter' column");
    return true;
}

// Reads one row of the file into *row. Returns false with said's failure.
bool read_row(const char* name, long line, const char* text, const std::vector<column>& cols, tool_row* row,
              notes* said)
{
    const std::vector<std::string> f = fields_of(text);
    // Optional values still need their commas: with three columns, a row that gives only the first
    // is "6,,".
    if (f.size() != cols.size())
        return refuse(said, name, line, text::format("%zu fields, the header row names %zu", f.size(), cols.size()));
    *row = {};
    row->line = line;
    for (std::size_t k = 0; k < f.size(); k++) {
        // An empty field leaves its member at zero, which the checks below take as not given.
        if (f[k].empty())
            continue;
        if (!take_value(cols[k], f[k], row)) {
            const named_column* n = &COLUMNS[static_cast<int>(cols[k])];
            return refuse(said, name, line,
                          text::format("%s takes %s, not '%s'", n->name, n->takes, text::shown(f[k].c_str()).c_str()));
        }
    }
    if (row->d == 0.0)
        return refuse(said, name, line, "a row without its diameter");
    // Checked after the whole row is read, since the columns may come in any order.
    if (row->rpm > 0 && row->surface_speed > 0.0)
        return refuse(said, name, line, "rpm and surface_speed exclude each other");
    if (row->feed > 0.0 && row->feed_per_rev > 0.0)
        return refuse(said, name, line, "feed and feed_per_rev exclude each other");
    return true;
}

}  // namespace

bool read_tools(const char* name, std::vector<tool_row>* rows, notes* said)
{
    // Emptied first, so nothing of an earlier call remains; after a failure it holds the rows
    // accepted before the refused line.
    rows->clear();
    std::FILE* f = std::fopen(name, "r");
    if (f == nullptr) {
        said->failure = text::format("cannot open %s: %s", text::shown(name).c_str(), std::strerror(errno));
        return false;
    }
    std::vector<column> cols;
    char text[LINE_CAP];
    bool ok = true;
    long line = 0;
    while (ok && std::fgets(text, sizeof text, f) != nullptr) {
        line++;
        const std::size_t n = std::strlen(text);
        // fgets stores at most 1023 characters here; a full buffer without a line end would leave
        // the rest of the line to be read as another row.
        if (n == sizeof text - 1 && text[n - 1] != '\n') {
            ok = refuse(said, name, line, text::format("a line longer than %zu characters", sizeof text - 2));
            break;
        }
        const std::size_t first = std::strspn(text, BLANKS);
        // The mark opens a comment only as the first character after the blanks; further on it is
        // part of a field.
        if (text[first] == '\n' || text[first] == '\0' || text[first] == COMMENT_MARK)
            continue;
        // Empty cols means that no header has been read yet; an accepted header names at least the
        // diameter, so this branch runs once.
        if (cols.empty()) {
            ok = read_header(name, line, text, &cols, said);
            continue;
        }
        tool_row row;
        ok = read_row(name, line, text, cols, &row, said);
        char a[NUMBER_CAP], b[NUMBER_CAP];
        // Diameters are compared as written text, so two that differ only beyond the written
        // decimals count as the same tool size. Testing ok keeps an earlier refusal from being
        // replaced.
        for (const tool_row& before : *rows) {
            number_text(before.d, a);
            number_text(row.d, b);
            if (ok && std::strcmp(a, b) == 0)
                ok = refuse(said, name, line, text::format("diameter %s again, after line %ld", b, before.line));
        }
        if (ok && rows->size() == MAX_TOOL_ROWS)
            ok = refuse(said, name, line, text::format("more than %d tools", MAX_TOOL_ROWS));
        if (ok)
            rows->push_back(row);
    }
    // fgets returns null both at the end of the file and on a read error; the error belongs to the
    // line after the last one read.
    if (ok && std::ferror(f))
        ok = refuse(said, name, line + 1, std::strerror(errno != 0 ? errno : EIO));
    std::fclose(f);
    if (ok && rows->empty())
        ok = refuse(said, name, line > 0 ? line : 1, "no tool in the file");
    return ok;
}

}  // namespace gcode
