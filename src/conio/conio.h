// Console value library: ask for a typed value with a default, print a value
// in a display form derived from a conversion text ("lf", "%8.3lf", "hu",
// "s", ...). Depends on nothing else of the program and keeps no state.
#pragma once

#include <cstdint>

namespace conio {

// Type codes returned by cf(); the width of the value behind an address.
// clang-format off
constexpr std::int8_t CF_CHAR   = 0;  // one 8-bit character
constexpr std::int8_t CF_STRING = 1;  // NUL-terminated text, the address is the text
constexpr std::int8_t CF_BYTE   = 2;  // std::int8_t
constexpr std::int8_t CF_UBYTE  = 3;  // std::uint8_t
constexpr std::int8_t CF_INT    = 4;  // std::int16_t
constexpr std::int8_t CF_UINT   = 5;  // std::uint16_t
constexpr std::int8_t CF_LONG   = 6;  // std::int32_t
constexpr std::int8_t CF_ULONG  = 7;  // std::uint32_t
constexpr std::int8_t CF_FLOAT  = 8;  // float
constexpr std::int8_t CF_DOUBLE = 9;  // double
// clang-format on

// Classifies a conversion text by which letters it holds anywhere, the text
// after the conversion letter included. Returns a type code, or a negative
// code after writing the line "cf ERROR" when it names no type.
std::int8_t cf(const char* conv);

// Returns the fewest decimals (0 to 10) with which the real at value prints
// and reads back to within 1e-9; value is a float when conv classifies as
// CF_FLOAT, a double otherwise. Prints nothing for a conv that names a real.
int ndec(const void* value, const char* conv);

// Prints the value at value on standard output in the form conv derives,
// after "label = " when label is not empty: digit groups of integers and
// reals separated by commas, a real whose text shows an 'e' or 'E' in
// engineering form ("12.345 E3"). Nothing else, not even a newline, unless
// conv holds one. Writes only the line "vpr ERROR" when conv names no type,
// or when the format it derives would ask printf for anything but the one
// value of that type ("lf cm" names a character, "%d%d" two values).
void vpr(const char* label, const void* value, const char* conv);

// Prompts "label [default units] ? ", reads exactly one line from standard
// input and stores at var the value the line begins with, or the default
// converted to the type conv names when it holds none. The answer is the
// line's first 39 characters, CR LF or LF not counted. Typed integers are
// read at 64 bits and their low bits stored, as for the default; a real
// answer that is not finite counts as none. End of input is an empty
// answer. Writes "VIN ERROR", stores nothing and reads nothing when conv
// names no type. A CF_STRING variable holds at least 40 characters and is
// its own default.
void vin(const char* label, void* var, const char* conv, double def,
         const char* units);

}  // namespace conio
