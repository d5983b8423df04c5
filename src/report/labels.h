// The report's words and number form, for its writer and its reader alike.
#pragma once

namespace report {

constexpr const char* BCD_LABEL = "Bolt circle diameter = ";
constexpr const char* SPACING_LABEL = "Hole-to-hole spacing = ";
constexpr const char* HEADER = "N, hole diameter, x, y, angle(deg))";
constexpr const char* MIN_STOCK_LABEL = "Theoretical minimum stock diameter = ";
constexpr const char* REC_STOCK_LABEL = "Recommended stock diameter = ";
constexpr const char* FIELD_SEP = ", ";         // between the numbers of a hole line
constexpr int DECIMALS = 4;                     // every figure, as "%.4f" writes it

}  // namespace report
