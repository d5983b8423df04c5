/* The library keeps the order of operations that raise flags with these;
   a volatile does the same without assembly. */
#ifndef ZOLT_GLIBC_MATH_BARRIERS_H
#define ZOLT_GLIBC_MATH_BARRIERS_H
#define math_opt_barrier(x) ({ volatile __typeof(x) zolt_x_ = (x); zolt_x_; })
#define math_force_eval(x) ({ volatile __typeof(x) zolt_x_ = (x); (void)zolt_x_; })
#endif
