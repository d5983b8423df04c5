# The page's programs compute sin, cos, tan, asin, atan2, pow, log10 and
# hypot with the routines the native programs get from the machine's C
# library, compiled from that library's sources (Debian's glibc-source), in
# place of those of Emscripten's own C library, whose last bits differ. Only
# the page's build takes them: the native programs keep the system's library.
#
# On x86-64 the library picks, at run time, a build of most of these
# routines for processors with fused multiply-add (FMA and AVX2), which GCC
# makes by fusing each multiply whose every use is an add or a subtract in
# its block; the generic build differs from it in the last bit now and then.
# The page's WebAssembly has no such instruction: each of those sources is
# compiled to LLVM's IR, fuse.mjs fuses the multiplies as GCC does, into
# llvm.fma, which WebAssembly computes exactly (rounded once) by the C
# library's fma, and the IR is compiled on. The library's generic sources
# (the huge-argument reduction, hypot, log10's own part, the tables) are
# compiled as they are, without fusing, as the native library is.
# ZOLT_WEB_FMA=OFF gives the generic build throughout, as the native
# programs of a processor without FMA or AVX2 compute.
#
# Included by web/CMakeLists.txt in the Emscripten tree. Defines the target
# zolt_glibc_math, which each of the page's programs links.

file(GLOB glibc_tarballs /usr/src/glibc/glibc-*.tar.xz)
list(SORT glibc_tarballs)
list(POP_BACK glibc_tarballs glibc_default)
set(ZOLT_GLIBC_SOURCE "${glibc_default}" CACHE FILEPATH
    "The C library's source tarball (Debian's glibc-source) whose math routines the page's programs take")
# By default the page computes as the native programs of the machine that
# builds it: the fused build where its processor has FMA and AVX2.
set(fma_default OFF)
if(EXISTS /proc/cpuinfo)
  file(STRINGS /proc/cpuinfo cpu_flags REGEX "^flags" LIMIT_COUNT 1)
  if(cpu_flags MATCHES " fma( |$)" AND cpu_flags MATCHES " avx2( |$)")
    set(fma_default ON)
  endif()
endif()
option(ZOLT_WEB_FMA "Compute as the C library's build for processors with FMA and AVX2" ${fma_default})
if(NOT EXISTS "${ZOLT_GLIBC_SOURCE}")
  message(FATAL_ERROR "The page's programs need the C library's sources: install glibc-source "
                      "(scripts/packages) or set ZOLT_GLIBC_SOURCE to its tarball")
endif()

# The sources that give the routines, and those of them that the library
# builds for FMA processors; the rest are built generic there too.
set(glibc_fused s_sin s_sincos s_tan e_asin e_atan2 e_pow e_log)
set(glibc_plain branred sincostab e_hypot e_log10 e_log_data e_pow_log_data e_exp_data math_err)

get_filename_component(glibc_top "${ZOLT_GLIBC_SOURCE}" NAME)
string(REGEX REPLACE "\\.tar\\.xz$" "" glibc_top "${glibc_top}")
set(glibc_root ${CMAKE_BINARY_DIR}/glibc)
set(glibc_dir ${glibc_root}/${glibc_top}/sysdeps/ieee754/dbl-64)
if(NOT EXISTS ${glibc_dir}/s_sin.c OR "${ZOLT_GLIBC_SOURCE}" IS_NEWER_THAN ${glibc_dir}/s_sin.c)
  file(MAKE_DIRECTORY ${glibc_root})
  execute_process(COMMAND tar -xJf "${ZOLT_GLIBC_SOURCE}" -C ${glibc_root} --wildcards
                          "${glibc_top}/sysdeps/ieee754/dbl-64/*.[ch]"
                          "${glibc_top}/sysdeps/ieee754/dbl-64/*.tbl"
                  RESULT_VARIABLE untarred)
  if(NOT untarred EQUAL 0)
    message(FATAL_ERROR "Cannot unpack the math sources of ${ZOLT_GLIBC_SOURCE}")
  endif()
  file(TOUCH ${glibc_dir}/s_sin.c)
endif()

# Each routine under its public name; what the routines share under names of
# the page's own, apart from those of Emscripten's C library.
set(glibc_names
  __sin=sin __cos=cos __sincos=sincos __tan=tan __ieee754_asin=asin __ieee754_atan2=atan2
  __pow=pow __ieee754_log10=log10 __hypot=hypot
  __ieee754_acos=zolt_glibc_acos __ieee754_log=zolt_glibc_log __log=zolt_glibc_log
  __branred=zolt_glibc_branred __sincostab=zolt_glibc_sincostab __exp_data=zolt_glibc_exp_data
  __pow_log_data=zolt_glibc_pow_log_data __log_data=zolt_glibc_log_data
  __math_oflow=zolt_glibc_math_oflow __math_uflow=zolt_glibc_math_uflow
  __math_may_uflow=zolt_glibc_math_may_uflow __math_divzero=zolt_glibc_math_divzero
  __math_invalid=zolt_glibc_math_invalid __math_check_oflow=zolt_glibc_math_check_oflow
  __math_check_uflow=zolt_glibc_math_check_uflow)
list(TRANSFORM glibc_names PREPEND -D)
set(glibc_include ${CMAKE_CURRENT_SOURCE_DIR}/libm/include)
file(GLOB glibc_shims ${glibc_include}/*.h)
# as the library is built: C with GNU extensions, no built-in math, no
# contraction but the fusing below; no vectors, whose lanes GCC would fuse
# alike but which WebAssembly's fma does not take
set(glibc_flags -O2 -std=gnu11 -w -fno-builtin -fno-math-errno -ffp-contract=off
                -fno-vectorize -fno-slp-vectorize
                -include ${glibc_include}/glibc-build.h -I${glibc_include} -I${glibc_dir} ${glibc_names})
set(fma_flags "")
if(ZOLT_WEB_FMA)
  set(fma_flags -D__FP_FAST_FMA=1)       # the library's FMA paths (exact products)
else()
  list(APPEND glibc_plain ${glibc_fused})
  set(glibc_fused "")
endif()

find_program(ZOLT_WEB_NODE node REQUIRED)
set(glibc_objects "")
set(glibc_out ${CMAKE_CURRENT_BINARY_DIR}/glibc-math)
file(MAKE_DIRECTORY ${glibc_out})
foreach(f IN LISTS glibc_fused)
  add_custom_command(OUTPUT ${glibc_out}/${f}.o
    COMMAND ${CMAKE_CXX_COMPILER} -x c -S -emit-llvm ${glibc_flags} ${fma_flags}
            ${glibc_dir}/${f}.c -o ${glibc_out}/${f}.ll
    COMMAND ${ZOLT_WEB_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/libm/fuse.mjs ${glibc_out}/${f}.ll ${glibc_out}/${f}.fused.ll
    COMMAND ${CMAKE_CXX_COMPILER} -c -O2 -ffp-contract=off ${glibc_out}/${f}.fused.ll -o ${glibc_out}/${f}.o
    DEPENDS ${glibc_dir}/${f}.c ${CMAKE_CURRENT_SOURCE_DIR}/libm/fuse.mjs ${glibc_shims} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "The C library's ${f}, fused as for FMA processors"
    VERBATIM)
  list(APPEND glibc_objects ${glibc_out}/${f}.o)
endforeach()
foreach(f IN LISTS glibc_plain)
  add_custom_command(OUTPUT ${glibc_out}/${f}.o
    COMMAND ${CMAKE_CXX_COMPILER} -x c -c ${glibc_flags} ${glibc_dir}/${f}.c -o ${glibc_out}/${f}.o
    DEPENDS ${glibc_dir}/${f}.c ${glibc_shims} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "The C library's ${f}"
    VERBATIM)
  list(APPEND glibc_objects ${glibc_out}/${f}.o)
endforeach()
# objects of the library's own flags (above), not the programs'
add_library(zolt_glibc_math STATIC ${glibc_objects})
set_target_properties(zolt_glibc_math PROPERTIES LINKER_LANGUAGE CXX ZOLT_OWN_FLAGS ON)
