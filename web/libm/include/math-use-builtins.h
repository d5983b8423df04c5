/* Which operations the library takes from the compiler's built-ins: the
   square root, as on x86-64; fmax, fmin and fma as written in C. */
#define USE_SQRT_BUILTIN 1
#define USE_FMA_BUILTIN 0
#define USE_FMAX_BUILTIN 0
#define USE_FMIN_BUILTIN 0
