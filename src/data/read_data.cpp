#include "data/data.h"

#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace data {

namespace {

constexpr int PIECE_MAX = 80;                   // characters per read, line feed included
constexpr int CTRL_Z = 26;                      // end-of-file mark of text files
constexpr const char* START_MARK = "STARTOFDATA";
constexpr const char* END_MARK = "ENDOFDATA";
constexpr const char* FIELD_SEPS = ",\t;";
constexpr char COMMENT = ';';

// Where the reading stands in the data file.
struct source {
    std::FILE* f;
    long line;      // 1-based number of the physical line being read
    bool ended;     // end of file, a byte 26 or a read error seen
};

// Returns the next character of the file read as text: a carriage return
// right ahead of a line feed is dropped and a byte 26 ends the file.
int next_char(source* src)
{
    if (src->ended)
        return EOF;
    const int c = std::getc(src->f);
    if (c == EOF || c == CTRL_Z) {
        src->ended = true;
        return EOF;
    }
    if (c == '\r') {
        const int d = std::getc(src->f);
        if (d == '\n')
            return '\n';
        if (d != EOF)
            std::ungetc(d, src->f);
    }
    return c;
}

// Reads the next piece of a line into buf (PIECE_MAX + 1 bytes): at most
// PIECE_MAX characters, stopping after a line feed, which stays in the piece.
// Returns the number of characters read; 0 at the end of the file.
int next_piece(source* src, char* buf)
{
    int n = 0;
    while (n < PIECE_MAX) {
        const int c = next_char(src);
        if (c == EOF)
            break;
        buf[n++] = static_cast<char>(c);
        if (c == '\n') {
            src->line++;
            break;
        }
    }
    buf[n] = '\0';
    return n;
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

// Reads the data section of src into *holes.
read_result read_holes(source* src, ring* holes)
{
    holes->n = 0;
    bool in_data = false;
    char piece[PIECE_MAX + 1];
    for (;;) {
        const long line = src->line;
        const int n = next_piece(src, piece);
        if (std::ferror(src->f))
            return {read::cannot_read, 0};
        if (n == 0)
            return {read::ok, 0};
        trim(piece);
        if (std::strstr(piece, START_MARK) != nullptr) {
            in_data = true;
            continue;
        }
        if (!in_data)
            continue;
        if (std::strstr(piece, END_MARK) != nullptr)
            return {read::ok, 0};
        if (piece[0] == '\0' || piece[0] == COMMENT)
            continue;
        if (holes->n >= MAX_HOLES)
            return {read::too_many, 0};
        double value;
        if (!field_value(piece, &value))
            return {read::out_of_range, line};
        holes->d[holes->n++] = value;
    }
}

}  // namespace

read_result read_data(const char* name, ring* holes)
{
    std::FILE* f = std::fopen(name, "r");
    if (f == nullptr)
        return {read::cannot_open, 0};
    source src = {f, 1, false};
    const read_result result = read_holes(&src, holes);
    std::fclose(f);
    return result;
}

}  // namespace data
