#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "report/labels.h"
#include "report/report.h"
#include "text/text.h"

namespace report {

namespace {

// The longest line zolt writes is a hole line of five numbers at the widest
// that "%.4lf" prints a double (about 316 characters each).
constexpr std::size_t LINE_CAP = 2048;
constexpr const char* EMPTY = "";
constexpr int HOLE_FIELDS = 5;                  // index, diameter, x, y, angle
constexpr std::size_t INDEX_CAP = 3;            // "%2d" of 0 to 99, and its NUL

// Where the reading stands in the report.
struct source {
    std::FILE* f;
    long line;              // number of the line in buf, from 1
    char buf[LINE_CAP];     // the line without its line end; not terminated
    std::size_t len;
    read_result* got;       // what is wrong, once something is
};

// Notes that the text is not a report at the current line: note says why.
// Returns false.
bool complain(const source* src, const std::string& note)
{
    *src->got = {read::bad_text, 0, src->line, note};
    return false;
}

// Notes that reading failed with err. Returns false.
bool cannot_read(const source* src, int err)
{
    *src->got = {read::cannot_read, err, src->line, ""};
    return false;
}

// Reads the next line into src->buf, without its "\n" or "\r\n". Returns
// false after noting why not: the file has ended, the line has no line end,
// is too long, or cannot be read.
bool next_line(source* src)
{
    src->line++;
    src->len = 0;
    int c;
    while ((c = std::getc(src->f)) != EOF && c != '\n') {
        if (src->len == sizeof src->buf)
            return complain(src, "line too long");
        src->buf[src->len++] = static_cast<char>(c);
    }
    if (std::ferror(src->f))
        return cannot_read(src, errno);
    if (c == EOF)
        return complain(src, src->len == 0 ? "unexpected end of file" : "missing line end");
    if (src->len > 0 && src->buf[src->len - 1] == '\r')
        src->len--;
    return true;
}

// Reads the number that fills [p, end) into *v; what names it in messages.
// A diameter may not be negative.
bool number_field(const source* src, const char* p, const char* end,
                  const char* what, bool diameter, double* v)
{
    const char* stop;
    const scan got = scan_number(p, end, &stop, v);
    if (got == scan::infinite)
        return complain(src, text::format("expected a finite number for %s", what));
    if (got != scan::ok)
        return complain(src, text::format("expected a number with 4 decimals for %s", what));
    if (stop != end)
        return complain(src, text::format("unexpected text after %s", what));
    if (diameter && *v < 0.0)
        return complain(src, text::format("%s is negative", what));
    return true;
}

// Reads a line that holds exactly want; expected says what it should be.
bool fixed_line(source* src, const char* want, const char* expected)
{
    if (!next_line(src))
        return false;
    const std::size_t n = std::strlen(want);
    if (src->len != n || std::memcmp(src->buf, want, n) != 0)
        return complain(src, text::format("expected %s", expected));
    return true;
}

// Reads a line made of label and a number, into *v.
bool labelled_line(source* src, const char* label, const char* what, bool diameter, double* v)
{
    if (!next_line(src))
        return false;
    const std::size_t n = std::strlen(label);
    if (src->len < n || std::memcmp(src->buf, label, n) != 0)
        return complain(src, text::format("expected \"%s\"", label));
    return number_field(src, src->buf + n, src->buf + src->len, what, diameter, v);
}

// Returns the first FIELD_SEP in [p, end), or end.
const char* next_sep(const char* p, const char* end)
{
    for (; end - p >= static_cast<std::ptrdiff_t>(std::strlen(FIELD_SEP)); p++)
        if (std::memcmp(p, FIELD_SEP, std::strlen(FIELD_SEP)) == 0)
            return p;
    return end;
}

// Reads the line in src as the hole with index i into *h.
bool hole_line(const source* src, int i, geometry::layout* r)
{
    // cut the line at each ", "
    const char* from[HOLE_FIELDS];
    const char* to[HOLE_FIELDS];
    const char* end = src->buf + src->len;
    int n = 0;
    for (const char* p = src->buf;; n++) {
        const char* sep = next_sep(p, end);
        if (n < HOLE_FIELDS) {
            from[n] = p;
            to[n] = sep;
        }
        if (sep == end)
            break;
        p = sep + std::strlen(FIELD_SEP);
    }
    if (n + 1 != HOLE_FIELDS)
        return complain(src, text::format("expected %d numbers", HOLE_FIELDS));
    // the index exactly as "%2d" writes it
    char index[INDEX_CAP];
    std::snprintf(index, sizeof index, "%2d", i);
    const std::size_t len = std::strlen(index);
    if (static_cast<std::size_t>(to[0] - from[0]) != len || std::memcmp(from[0], index, len) != 0)
        return complain(src, text::format("expected hole index \"%s\"", index));
    return number_field(src, from[1], to[1], "the hole diameter", true, &r->d[i])
        && number_field(src, from[2], to[2], "x", false, &r->x[i])
        && number_field(src, from[3], to[3], "y", false, &r->y[i])
        && number_field(src, from[4], to[4], "the angle", false, &r->angle_deg[i]);
}

// Reads the hole lines and the empty line after them into r.
bool hole_lines(source* src, geometry::layout* r)
{
    r->nholes = 0;
    for (;;) {
        if (!next_line(src))
            return false;
        if (src->len == 0)
            break;
        if (r->nholes == MAX_HOLES)
            return complain(src, text::format("more than %d holes", MAX_HOLES));
        if (!hole_line(src, r->nholes, r))
            return false;
        r->nholes++;
    }
    if (r->nholes == 0)
        return complain(src, "expected at least one hole");
    return true;
}

// Returns true when nothing follows the last line.
bool at_end(source* src)
{
    const int c = std::getc(src->f);
    if (std::ferror(src->f))
        return cannot_read(src, errno);
    if (c != EOF) {
        src->line++;
        return complain(src, "unexpected text after the report");
    }
    return true;
}

}  // namespace

read_result read_report(const char* name, geometry::layout* r)
{
    std::FILE* f = std::fopen(name, "r");
    if (f == nullptr)
        return {read::cannot_open, errno, 0, ""};
    read_result got = {read::ok, 0, 0, ""};
    source src;
    src.f = f;
    src.line = 0;
    src.len = 0;
    src.got = &got;
    labelled_line(&src, BCD_LABEL, "the bolt circle diameter", true, &r->bcd)
        && labelled_line(&src, SPACING_LABEL, "the spacing", false, &r->spacing)
        && fixed_line(&src, EMPTY, "an empty line")
        && fixed_line(&src, HEADER, ("\"" + std::string(HEADER) + "\"").c_str())
        && fixed_line(&src, EMPTY, "an empty line")
        && hole_lines(&src, r)
        && labelled_line(&src, MIN_STOCK_LABEL, "the theoretical minimum stock diameter", true, &r->min_stock)
        && labelled_line(&src, REC_STOCK_LABEL, "the recommended stock diameter", true, &r->rec_stock)
        && at_end(&src);
    std::fclose(f);
    return got;
}

std::string read_message(const char* name, const read_result* got)
{
    switch (got->status) {
    case read::ok:
        break;
    case read::cannot_open:
        return text::format("cannot open %s: %s", text::shown(name).c_str(), std::strerror(got->err));
    case read::cannot_read:
        return text::format("cannot read %s: %s", text::shown(name).c_str(), std::strerror(got->err));
    case read::bad_text:
        return text::format("%s: %s", text::at(name, got->line).c_str(), got->note.c_str());
    }
    return "";
}

}  // namespace report
