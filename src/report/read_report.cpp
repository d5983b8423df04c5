#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <string>

#include "report/labels.h"
#include "report/report.h"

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
    const char* progname;   // the program reading it, for messages
    std::FILE* f;
    const char* name;
    long line;              // number of the line in buf, from 1
    char buf[LINE_CAP];     // the line without its line end; not terminated
    std::size_t len;
};

[[gnu::format(printf, 2, 3)]]
void complain(const source* src, const char* fmt, ...)
{
    std::fprintf(stderr, "%s: %s:%ld: ", src->progname, src->name, src->line);
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fputc('\n', stderr);
}

void cannot_read(const source* src, int err)
{
    std::fprintf(stderr, "%s: cannot read %s: %s\n", src->progname, src->name, std::strerror(err));
}

// Reads the next line into src->buf, without its "\n" or "\r\n". Returns
// false after saying why not: the file has ended, the line has no line end,
// is too long, or cannot be read.
bool next_line(source* src)
{
    src->line++;
    src->len = 0;
    int c;
    while ((c = std::getc(src->f)) != EOF && c != '\n') {
        if (src->len == sizeof src->buf) {
            complain(src, "line too long");
            return false;
        }
        src->buf[src->len++] = static_cast<char>(c);
    }
    if (std::ferror(src->f)) {
        cannot_read(src, errno);
        return false;
    }
    if (c == EOF) {
        complain(src, "%s", src->len == 0 ? "unexpected end of file" : "missing line end");
        return false;
    }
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
    if (got == scan::infinite) {
        complain(src, "expected a finite number for %s", what);
        return false;
    }
    if (got != scan::ok) {
        complain(src, "expected a number with 4 decimals for %s", what);
        return false;
    }
    if (stop != end) {
        complain(src, "unexpected text after %s", what);
        return false;
    }
    if (diameter && *v < 0.0) {
        complain(src, "%s is negative", what);
        return false;
    }
    return true;
}

// Reads a line that holds exactly text; expected says what it should be.
bool fixed_line(source* src, const char* text, const char* expected)
{
    if (!next_line(src))
        return false;
    const std::size_t n = std::strlen(text);
    if (src->len != n || std::memcmp(src->buf, text, n) != 0) {
        complain(src, "expected %s", expected);
        return false;
    }
    return true;
}

// Reads a line made of label and a number, into *v.
bool labelled_line(source* src, const char* label, const char* what, bool diameter, double* v)
{
    if (!next_line(src))
        return false;
    const std::size_t n = std::strlen(label);
    if (src->len < n || std::memcmp(src->buf, label, n) != 0) {
        complain(src, "expected \"%s\"", label);
        return false;
    }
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
    if (n + 1 != HOLE_FIELDS) {
        complain(src, "expected %d numbers", HOLE_FIELDS);
        return false;
    }
    // the index exactly as "%2d" writes it
    char index[INDEX_CAP];
    std::snprintf(index, sizeof index, "%2d", i);
    const std::size_t len = std::strlen(index);
    if (static_cast<std::size_t>(to[0] - from[0]) != len || std::memcmp(from[0], index, len) != 0) {
        complain(src, "expected hole index \"%s\"", index);
        return false;
    }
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
        if (r->nholes == MAX_HOLES) {
            complain(src, "more than %d holes", MAX_HOLES);
            return false;
        }
        if (!hole_line(src, r->nholes, r))
            return false;
        r->nholes++;
    }
    if (r->nholes == 0) {
        complain(src, "expected at least one hole");
        return false;
    }
    return true;
}

// Returns true when nothing follows the last line.
bool at_end(source* src)
{
    const int c = std::getc(src->f);
    if (std::ferror(src->f)) {
        cannot_read(src, errno);
        return false;
    }
    if (c != EOF) {
        src->line++;
        complain(src, "unexpected text after the report");
        return false;
    }
    return true;
}

}  // namespace

bool read_report(const char* progname, const char* name, geometry::layout* r)
{
    std::FILE* f = std::fopen(name, "r");
    if (f == nullptr) {
        std::fprintf(stderr, "%s: cannot open %s: %s\n", progname, name, std::strerror(errno));
        return false;
    }
    source src;
    src.progname = progname;
    src.f = f;
    src.name = name;
    src.line = 0;
    src.len = 0;
    const bool ok =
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
    return ok;
}

}  // namespace report
