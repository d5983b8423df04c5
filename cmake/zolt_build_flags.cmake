# zolt_build_flags: what every program, library, test, fuzzer and benchmark
# of ours is compiled and linked with. A new target links it with one line,
#   target_link_libraries(NAME PRIVATE zolt_build_flags)
# (a test gets it through zolt_test_support), and the top CMakeLists.txt
# refuses to configure a target that has not. It carries no flag outside
# our own targets: GoogleTest, Google Benchmark and a project that uses the
# console library as it is keep their own.
add_library(zolt_build_flags INTERFACE)

# The search compares doubles bit for bit: every product and sum must be
# rounded as written, so no fused multiply-add and no fast-math.
target_compile_options(zolt_build_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Wmissing-declarations
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>
  -ffp-contract=off -fno-fast-math)

# A user's or packager's build warns and goes on; a new compiler's new
# warning must not stop it. The test builds make warnings errors.
if(ZOLT_WERROR)
  target_compile_options(zolt_build_flags INTERFACE -Werror)
endif()

if(ZOLT_SANITIZE OR ZOLT_FUZZ)
  target_compile_options(zolt_build_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(zolt_build_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(ZOLT_HARDEN)
  # what dpkg-buildflags gives a Debian package, with PIE and immediate
  # binding; fortification needs the optimiser, so a Debug build goes without
  target_compile_options(zolt_build_flags INTERFACE
    -fstack-protector-strong
    $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  target_link_options(zolt_build_flags INTERFACE LINKER:-z,relro,-z,now)
  set_property(TARGET zolt_build_flags PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
endif()

if(ZOLT_FUZZ)
  # every library the fuzzers drive reports its coverage to them; the
  # fuzzers themselves add libFuzzer's main (fuzz/CMakeLists.txt)
  target_compile_options(zolt_build_flags INTERFACE -fsanitize=fuzzer-no-link)
  target_link_options(zolt_build_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()

# The headers that configure writes or copies: zolt_version.h, and the
# leak checker's hooks, zolt_leak_check.h.
configure_file(${CMAKE_CURRENT_LIST_DIR}/zolt_version.h.in ${PROJECT_BINARY_DIR}/generated/zolt_version.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zolt_leak_check.h ${PROJECT_BINARY_DIR}/generated/zolt_leak_check.h COPYONLY)
target_include_directories(zolt_build_flags INTERFACE ${PROJECT_BINARY_DIR}/generated)

# zolt_check_build_flags(DIR): fails the configuration when a library or
# program defined in DIR or below it is not built with zolt_build_flags,
# directly or through a library of ours that passes them on.
function(zolt_passes_flags target result)
  set(${result} OFF PARENT_SCOPE)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(libs ${target} ${property})
    if(NOT libs)
      continue()
    endif()
    foreach(lib IN LISTS libs)
      if(lib STREQUAL "zolt_build_flags")
        set(${result} ON PARENT_SCOPE)
        return()
      endif()
      # a library of ours that links the flags PUBLIC hands them on
      if(property STREQUAL "LINK_LIBRARIES" AND TARGET ${lib} AND NOT lib STREQUAL target)
        get_target_property(imported ${lib} IMPORTED)
        if(NOT imported)
          get_target_property(passed ${lib} INTERFACE_LINK_LIBRARIES)
          if(passed AND "zolt_build_flags" IN_LIST passed)
            set(${result} ON PARENT_SCOPE)
            return()
          endif()
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# A target that must not take them (a shim preloaded ahead of a sanitizer's
# runtime) says so with the property ZOLT_OWN_FLAGS.
function(zolt_check_build_flags dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    get_target_property(own_flags ${t} ZOLT_OWN_FLAGS)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       AND NOT own_flags)
      zolt_passes_flags(${t} ok)
      if(NOT ok)
        message(FATAL_ERROR "${t} (${dir}) is not built with zolt_build_flags: "
                            "add target_link_libraries(${t} PRIVATE zolt_build_flags)")
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    zolt_check_build_flags(${sub})
  endforeach()
endfunction()
