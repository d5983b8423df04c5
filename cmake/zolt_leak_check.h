// The leak checker's hooks, for the one file of a program that links a
// library keeping memory for the life of the process (fontconfig under
// cairo, OpenCASCADE's tables): define ZOLT_LEAK_SUPPRESSIONS as the leak
// checker's suppressions ("leak:libTK\n"), then include this at file scope,
// outside any namespace, once in the program. The leak checker then does
// not count what that library holds, and keeps quiet about it: standard
// error is the program's. Without a sanitizer it defines nothing.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZOLT_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOLT_LEAK_CHECKED 1
#endif
#endif

#ifdef ZOLT_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_suppressions()
{
    return ZOLT_LEAK_SUPPRESSIONS;
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
#endif
