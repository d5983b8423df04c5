/* The C library's access to the words of a double, as its math sources use
   it. Little-endian: the high word is the second. */
#ifndef ZOLT_GLIBC_MATH_PRIVATE_H
#define ZOLT_GLIBC_MATH_PRIVATE_H

#include <endian.h>
#include <errno.h>
#include <math.h>
#include <stdint.h>

/* One double seen as a number, as two 32-bit halves or as one 64-bit word: store through one
   member, read through another. For 1.0 the word is 0x3ff0000000000000, so msw is 0x3ff00000 and
   lsw is 0. */
typedef union {
    double value;
    struct {
        uint32_t lsw;
        uint32_t msw;
    } parts;
    uint64_t word;
} ieee_double_shape_type;

/* The do/while (0) makes the macro a single statement, usable in an unbraced if. The argument d is
   evaluated once, into the local union. */
#define EXTRACT_WORDS(ix0, ix1, d)       \
    do {                                 \
        ieee_double_shape_type ew_u;     \
        ew_u.value = (d);                \
        (ix0) = ew_u.parts.msw;          \
        (ix1) = ew_u.parts.lsw;          \
    } while (0)
/* The high word holds the sign, the exponent and the top 20 fraction bits; read into a signed
   32-bit variable, it is negative when the sign bit is set. */
#define GET_HIGH_WORD(i, d)              \
    do {                                 \
        ieee_double_shape_type gh_u;     \
        gh_u.value = (d);                \
        (i) = gh_u.parts.msw;            \
    } while (0)
#define GET_LOW_WORD(i, d)               \
    do {                                 \
        ieee_double_shape_type gl_u;     \
        gl_u.value = (d);                \
        (i) = gl_u.parts.lsw;            \
    } while (0)
#define EXTRACT_WORDS64(i, d)            \
    do {                                 \
        ieee_double_shape_type gh_u;     \
        gh_u.value = (d);                \
        (i) = gh_u.word;                 \
    } while (0)
/* Builds d from both halves, so its earlier value doesn't matter. */
#define INSERT_WORDS(d, ix0, ix1)        \
    do {                                 \
        ieee_double_shape_type iw_u;     \
        iw_u.parts.msw = (ix0);          \
        iw_u.parts.lsw = (ix1);          \
        (d) = iw_u.value;                \
    } while (0)
#define INSERT_WORDS64(d, i)             \
    do {                                 \
        ieee_double_shape_type iw_u;     \
        iw_u.word = (i);                 \
        (d) = iw_u.value;                \
    } while (0)
/* Reads d and writes it back, so d must be an initialized variable; the low word stays. Putting
   0x40080000 into 1.5 (high word 0x3ff80000) gives 3.0. */
#define SET_HIGH_WORD(d, v)              \
    do {                                 \
        ieee_double_shape_type sh_u;     \
        sh_u.value = (d);                \
        sh_u.parts.msw = (v);            \
        (d) = sh_u.value;                \
    } while (0)
/* Setting 0 here clears the lower 32 fraction bits and leaves the rest of d alone. */
#define SET_LOW_WORD(d, v)               \
    do {                                 \
        ieee_double_shape_type sl_u;     \
        sl_u.value = (d);                \
        sl_u.parts.lsw = (v);            \
        (d) = sl_u.value;                \
    } while (0)

/* what one routine takes of another */
extern double __ieee754_log(double);

/* An expression, so it can stand inside a larger one. */
#define __set_errno(e) (errno = (e))
#define __ieee754_sqrt __builtin_sqrt
#define __fabs __builtin_fabs
#define __copysign __builtin_copysign

#endif
