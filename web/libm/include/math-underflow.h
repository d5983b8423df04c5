/* Underflow is raised as a flag only, which nothing here reads. */
#ifndef ZOLT_GLIBC_MATH_UNDERFLOW_H
#define ZOLT_GLIBC_MATH_UNDERFLOW_H
#define math_check_force_underflow(x) ((void)(x))
#define math_check_force_underflow_nonneg(x) ((void)(x))
#endif
