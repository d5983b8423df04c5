// The hole table and its reader. The table is program-wide: read_data fills
// it once, everything after only reads it.
#pragma once

#include <cstdint>
#include <cstdio>

namespace data {

constexpr int MAX_HOLES = 100;                  // capacity of the hole table
constexpr const char* DATA_NAME = "ZOLT.DAT";   // read from the current folder

constexpr std::int8_t READ_OK = 0;
constexpr std::int8_t READ_FAIL = 1;

// Hole diameters in their order around the circle, in the data file's unit;
// the first nholes entries are set, the rest stay zero.
extern double holedia[MAX_HOLES];
extern std::int16_t nholes;

// The data file while it is open; null otherwise. read_data closes it except
// after the too-many-values failure, which leaves it to the run's close.
extern std::FILE* datafile;

// Reads ZOLT.DAT into holedia and nholes. Returns READ_OK (also when no value
// was found) or READ_FAIL after printing one line: the file cannot be opened
// or read, holds a value beyond the range of a double, or holds more than
// MAX_HOLES values.
std::int8_t read_data();

// Removes leading and trailing white space (space, \t, \n, \v, \f, \r) in
// place and returns s.
char* trim(char* s);

}  // namespace data
