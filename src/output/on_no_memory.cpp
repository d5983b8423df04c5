#include <cstdio>
#include <cstdlib>
#include <new>

#include <unistd.h>

#include "output/output.h"
#include "output/scratch.h"

namespace output {

namespace {

// What the handler must say, and where: set once, before any allocation
// can fail.
std::FILE* no_memory_stream;
const char* no_memory_line;
const char* no_memory_tail;

// Called by new when it finds no memory: says so, leaves the earlier
// output as it was and ends the run. Allocates nothing (a stream's buffer
// that cannot be had leaves it unbuffered).
void out_of_memory()
{
    std::fflush(stdout);    // the dialogue so far, ahead of the line
    for (const char* text : {no_memory_line, no_memory_tail})
        if (text != nullptr)
            std::fputs(text, no_memory_stream);
    std::fflush(no_memory_stream);
    const sigset_t held = hold_signals();
    drop_scratch();
    release_signals(&held);
    _exit(EXIT_FAILURE);
}

}  // namespace

void on_no_memory(std::FILE* stream, const char* line, const char* tail)
{
    no_memory_stream = stream;
    no_memory_line = line;
    no_memory_tail = tail;
    std::set_new_handler(out_of_memory);
}

}  // namespace output
