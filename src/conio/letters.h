// What the console routines share; for this folder only.
#pragma once

namespace conio {

constexpr const char* REAL_LETTERS = "eEfFgG";  // the conversions of a real

}  // namespace conio
