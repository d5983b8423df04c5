/* Each routine is compiled under its public name (web/libm/CMakeLists.txt),
   so the library's aliases are not needed. */
#define libm_alias_double(from, to)
#define libm_alias_double_other(from, to)
#define libm_alias_finite(from, to)
