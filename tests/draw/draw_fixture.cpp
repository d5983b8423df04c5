/*
 * Runs the built zolt-draw through the shell, with both output streams sent to files that are read
 * back and removed.
 */
#include "draw_fixture.h"

#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/wait.h>

namespace drawtest {

namespace {

std::string slurp(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

run_result run_draw(const std::vector<std::string>& args)
{
    std::string cmd = "'" ZOLT_DRAW_BIN "'";
    // Single quotes keep blanks and shell characters literal; an argument must not hold a single
    // quote itself.
    for (const std::string& a : args)
        cmd += " '" + a + "'";
    cmd += " >run.stdout 2>run.stderr </dev/null";
    const int w = std::system(cmd.c_str());
    run_result r;
    // A shell that could not be started or was ended by a signal gives -1.
    r.status = w != -1 && WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    r.out = slurp("run.stdout");
    r.err = slurp("run.stderr");
    std::remove("run.stdout");
    std::remove("run.stderr");
    return r;
}

}  // namespace drawtest
