/*
 * Runs the built program through the shell, catching its output in two files of the current
 * folder, read back and then removed.
 */
#include "gcode_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/wait.h>

namespace gcodetest {

// A file that cannot be opened gives an empty string.
std::string slurp(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

run_result run_gcode(const std::vector<std::string>& args)
{
    std::string cmd = "'" ZOLT_GCODE_BIN "'";
    for (const std::string& a : args)
        cmd += " '" + a + "'";
    // With no input to wait for, a read of stdin ends at once.
    cmd += " >run.stdout 2>run.stderr </dev/null";
    const int w = std::system(cmd.c_str());
    run_result r;
    // -1 means system() failed or the shell did not exit normally.
    r.status = w != -1 && WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    r.out = slurp("run.stdout");
    r.err = slurp("run.stderr");
    std::remove("run.stdout");
    std::remove("run.stderr");
    return r;
}

}  // namespace gcodetest
