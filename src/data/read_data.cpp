#include "data/chars.h"
#include "data/data.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace data {

namespace {

constexpr std::size_t BLOCK = 65536;            // bytes fetched from the file at a time
constexpr const char* END_MARK = "ENDOFDATA";
constexpr const char* FIELD_SEPS = ",\t;";
constexpr char COMMENT = ';';

// Where the reading stands in the data file.
struct source {
    std::FILE* f;
    long line;              // 1-based number of the physical line being read
    long taken;             // bytes handed out so far
    bool ended;             // end of file or a byte 26 seen
    bool failed;            // a read error
    bool too_large;         // MAX_BYTES taken and more wanted
    std::vector<char> buf;  // a block of the file
    std::size_t pos, len;   // what of buf is still to hand out
};

// Returns the next byte of the file, or EOF once it has ended, failed or
// grown too large.
int next_byte(source* src)
{
    if (src->ended || src->failed || src->too_large)
        return EOF;
    if (src->pos == src->len) {
        src->pos = 0;
        src->len = std::fread(src->buf.data(), 1, src->buf.size(), src->f);
        if (src->len == 0) {
            if (std::ferror(src->f))
                src->failed = true;
            else
                src->ended = true;
            return EOF;
        }
    }
    if (src->taken == MAX_BYTES) {
        src->too_large = true;
        return EOF;
    }
    src->taken++;
    return static_cast<unsigned char>(src->buf[src->pos++]);
}

// Returns the next character of the file read as text: a carriage return
// right ahead of a line feed is dropped and a byte 26 ends the file.
int next_char(source* src)
{
    const int c = next_byte(src);
    if (c == CTRL_Z) {
        src->ended = true;
        return EOF;
    }
    if (c == '\r' && !src->ended && !src->failed && !src->too_large) {
        const int d = next_byte(src);
        if (d == '\n')
            return '\n';
        if (d != EOF) {
            src->pos--;                 // read again next time
            src->taken--;
        }
    }
    return c;
}

enum class line_end {
    line,
    end,
    too_long,
};

// Reads the next line into *line, without its line end, counting the lines.
// Returns end when the file has no more (a last line without a line end is
// still a line), too_long when a line goes beyond MAX_LINE.
line_end next_line(source* src, std::string* line)
{
    line->clear();
    for (;;) {
        const int c = next_char(src);
        if (c == EOF)
            return line->empty() ? line_end::end : line_end::line;
        if (c == '\n') {
            src->line++;
            return line_end::line;
        }
        if (line->size() == MAX_LINE)
            return line_end::too_long;
        *line += static_cast<char>(c);
    }
}

// Returns the length of the longest run of digits at p.
std::size_t digits_at(const char* p, const char* end)
{
    std::size_t n = 0;
    while (p + n < end && is_digit(p[n]))
        n++;
    return n;
}

// Converts the decimal real at [p, end): white space, a sign, digits with an
// optional point, an optional exponent after e, E, d or D. Anything else
// stops the reading; no number at all gives 0. Returns false when the value
// lies beyond the range of a double.
bool decimal_value(const char* p, const char* end, double* value)
{
    *value = 0.0;
    while (p < end && is_white(*p))
        p++;
    std::string text;
    if (p < end && (*p == '+' || *p == '-'))
        text += *p++;
    // the mantissa: digits, a point, digits; one digit at least
    const std::size_t whole = digits_at(p, end);
    text.append(p, whole);
    p += whole;
    std::size_t frac = 0;
    if (p < end && *p == '.') {
        frac = digits_at(p + 1, end);
        if (whole + frac > 0) {
            text += '.';
            text.append(p + 1, frac);
            p += 1 + frac;
        }
    }
    if (whole + frac == 0)
        return true;
    // the exponent, taken only when it has digits
    if (p < end && std::strchr("eEdD", *p) != nullptr) {
        const char* q = p + 1;
        const bool sign = q < end && (*q == '+' || *q == '-');
        const std::size_t n = digits_at(q + (sign ? 1 : 0), end);
        if (n > 0) {
            text += 'e';
            text.append(q, n + (sign ? 1 : 0));
        }
    }
    *value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(*value);
}

// Converts the first field of a data line; separators ahead of it are skipped.
bool field_value(const char* line, double* value)
{
    const char* p = line + std::strspn(line, FIELD_SEPS);
    const char* end = p + std::strcspn(p, FIELD_SEPS);
    return decimal_value(p, end, value);
}

// Reads the data section of src into *holes, and *text when it is not null.
read_result read_holes(source* src, ring* holes, file_text* text)
{
    holes->n = 0;
    bool in_data = false;
    bool ended = false;         // the end marker seen: lines read only to be kept
    std::string line;
    for (;;) {
        const long number = src->line;
        const line_end got = next_line(src, &line);
        if (src->failed)
            return {read::cannot_read, 0};
        if (src->too_large)
            return {read::too_large, 0};
        if (got == line_end::too_long)
            return {read::line_too_long, number};
        if (got == line_end::end)
            return {read::ok, 0};
        const bool keep = text != nullptr && text->keep_lines;
        if (keep)
            text->lines.push_back(line);
        if (ended)
            continue;
        // the text of a line ends at a NUL, if it holds one
        const char* s = trim(line.data());
        if (std::strstr(s, START_MARK) != nullptr) {
            in_data = true;
            continue;
        }
        if (!in_data)
            continue;
        if (std::strstr(s, END_MARK) != nullptr) {
            if (!keep)
                return {read::ok, 0};
            ended = true;
            continue;
        }
        if (s[0] == '\0' || s[0] == COMMENT)
            continue;
        if (holes->n >= MAX_HOLES)
            return {read::too_many, 0};
        double value;
        if (!field_value(s, &value))
            return {read::out_of_range, number};
        if (text != nullptr)
            text->value_line[holes->n] = number;
        holes->d[holes->n++] = value;
    }
}

}  // namespace

read_result read_data(const char* name, ring* holes, file_text* text)
{
    std::FILE* f = std::fopen(name, "r");
    if (f == nullptr)
        return {read::cannot_open, 0};
    if (text != nullptr)
        text->lines.clear();
    source src = {f, 1, 0, false, false, false, std::vector<char>(BLOCK), 0, 0};
    const read_result result = read_holes(&src, holes, text);
    std::fclose(f);
    return result;
}

}  // namespace data
