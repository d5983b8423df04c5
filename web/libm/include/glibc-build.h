/* Force-included before each of the C library's math sources that the
   page's programs are given (web/libm/CMakeLists.txt): what those sources
   take from the library's own build and the compiler it is built with. */
#ifndef ZOLT_GLIBC_BUILD_H
#define ZOLT_GLIBC_BUILD_H

#define attribute_hidden
#define attribute_tls_model_ie
#ifndef __always_inline
#define __always_inline __inline __attribute__((__always_inline__))
#endif
#define __glibc_likely(cond) __builtin_expect((cond), 1)
#define __glibc_unlikely(cond) __builtin_expect((cond), 0)
#define strong_alias(name, aliasname)
#define weak_alias(name, aliasname)
#define libm_hidden_def(name)
#define hidden_def(name)
#define versioned_symbol(lib, local, symbol, version)
#define declare_mgen_alias(from, to)

#endif
