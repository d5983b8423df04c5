#include <cerrno>
#include <cstring>

#include "cli/write_output.h"
#include "data/data.h"
#include "gcode/writer.h"
#include "text/text.h"

namespace gcode {

namespace {

constexpr const char* TOOL_MARK = "-T";     // part.nc's program for T7 is part-T7.nc

// Returns true when name overwrites none of the files the run reads: the
// report, the data file beside it, whose title fanuc reads, and the tools
// file. Otherwise says so and returns false.
bool apart_from_inputs(const char* name, const options* o)
{
    const std::string data = data::data_beside(o->report);
    if (output::same_file(name, o->report))
        return text::fail(PROGNAME, "output '%s' would overwrite the report", text::shown(name).c_str());
    if (output::same_file(name, data.c_str()))
        return text::fail(PROGNAME, "output '%s' would overwrite the data file",
                          text::shown(name).c_str());
    if (o->tools_file != nullptr && output::same_file(name, o->tools_file))
        return text::fail(PROGNAME, "output '%s' would overwrite the tools file", text::shown(name).c_str());
    return true;
}

}  // namespace

std::string program_name(const options* o, const plan* p, int k)
{
    const std::string s = o->output;
    if (!per_tool(o))
        return s;
    // the ending: from the last '.' of the file's own name, not its first character
    const std::size_t slash = s.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = s.rfind('.');
    if (dot == std::string::npos || dot <= base)
        dot = s.size();
    return s.substr(0, dot) + TOOL_MARK + std::to_string(nth_tool(p, k)->number) + s.substr(dot);
}

bool save_program(const geometry::layout* r, const options* o, const plan* p)
{
    const int n = program_count(o, p);
    const bool to_stdout = std::strcmp(o->output, output::STDOUT_NAME) == 0;
    if (!to_stdout && !per_tool(o) && !apart_from_inputs(o->output, o))
        return false;
    if (!per_tool(o) || to_stdout) {
        // one file, or every program one after another on standard output
        return cli::write_output(PROGNAME, o->output, [&](std::FILE* out) {
            bool ok = true;
            for (int k = 0; k < n && ok; k++)
                ok = write_program(out, r, o, p, k);
            return ok;
        });
    }
    for (int k = 0; k < n; k++)
        if (!apart_from_inputs(program_name(o, p, k).c_str(), o))
            return false;
    // each program whole before the next: a failure leaves the rest as they were
    for (int k = 0; k < n; k++) {
        const std::string name = program_name(o, p, k);
        if (!cli::write_output(PROGNAME, name.c_str(), [&](std::FILE* out) { return write_program(out, r, o, p, k); }))
            return false;
        std::printf("%s\n", name.c_str());
    }
    return std::fflush(stdout) == 0 || text::fail(PROGNAME, "cannot write standard output: %s", std::strerror(errno));
}

}  // namespace gcode
