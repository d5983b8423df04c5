/* The byte order the math sources ask by name: the page's WebAssembly,
   like the machines the programs are built for, is little-endian, so the
   high word of a double is its second. */
#ifndef ZOLT_GLIBC_ENDIAN_H
#define ZOLT_GLIBC_ENDIAN_H
#include_next <endian.h>
#define LITTLE_ENDI 1
#define HIGH_HALF 1
#define LOW_HALF 0
#endif
