/* The programs never leave rounding to nearest, nor read the exception
   flags: the library's switches of the rounding mode have nothing to do. */
#ifndef ZOLT_GLIBC_FENV_PRIVATE_H
#define ZOLT_GLIBC_FENV_PRIVATE_H
#include <fenv.h>
#define SET_RESTORE_ROUND(mode)
#define SET_RESTORE_ROUND_NOEX(mode)
#define SET_RESTORE_ROUND_53BIT(mode)
#endif
