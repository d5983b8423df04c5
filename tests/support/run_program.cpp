// A run of a built program the way the companion tools' tests run them:
// through the shell, in the current folder, its streams kept in files.
#include <cstdio>
#include <cstdlib>

#include <sys/wait.h>

#include "support.h"

namespace reporttest {

run_result run_program(const char* bin, const std::vector<std::string>& args)
{
    std::string cmd = std::string("'") + bin + "'";
    for (const std::string& a : args)
        cmd += " '" + a + "'";
    cmd += " >run.stdout 2>run.stderr </dev/null";
    const int w = std::system(cmd.c_str());
    run_result r;
    r.status = w != -1 && WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    r.out = slurp("run.stdout");
    r.err = slurp("run.stderr");
    std::remove("run.stdout");
    std::remove("run.stderr");
    return r;
}

}  // namespace reporttest
