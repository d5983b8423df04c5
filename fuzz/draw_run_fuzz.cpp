// zolt-draw's whole run on arbitrary words and an arbitrary report: the
// input up to its first NUL NUL is the command line (words cut at each NUL;
// none when the input starts with NUL NUL), the rest is ZOLT.OUT. A run
// ends 0, 1 or 2. Standard error holds whole lines that begin with the
// program's name: a warning for each overlap, and on a refusal (1 or 2) one
// last line that says why, and is no warning. A run that ends 0 leaves only
// warnings there, and an SVG or DXF it draws holds no figure that is not a
// number.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t MAX_WORDS = 32;     // the workshop's options with the sheet's

// Returns true when the drawing holds a figure that printf wrote for a nan
// or an infinity: an SVG attribute's value, a DXF group's.
bool not_a_number(const std::string& drawn, draw::file_format format)
{
    const char* svg[] = {"\"nan", "\"-nan", "\"inf", "\"-inf"};
    const char* dxf[] = {"\nnan\n", "\n-nan\n", "\ninf\n", "\n-inf\n"};
    for (const char* bad : format == draw::file_format::svg ? svg : dxf)
        if (drawn.find(bad) != std::string::npos)
            return true;
    return false;
}

// What a run that ended 0 drew: the output named on the command line, in
// its format, read back; nothing for help, version, PDF or CSV.
void check_drawing(int argc, char** argv, const scratch_run* in_scratch)
{
    draw::options o;
    if (draw::parse_args(argc, argv, &o) != cli::args::run)
        return;
    if (o.format != draw::file_format::svg && o.format != draw::file_format::dxf)
        return;
    std::string drawn;
    if (std::strcmp(o.output, output::STDOUT_NAME) == 0) {
        drawn = in_scratch->out();
    } else {
        std::FILE* f = std::fopen(o.output, "rb");
        if (f == nullptr)
            std::abort();           // drawn, it said, and nothing is there
        drawn = rest_of(f);
        std::fclose(f);
    }
    if (drawn.empty() || not_a_number(drawn, o.format))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    // the words up to a NUL NUL, then the report
    std::vector<std::string> words;
    const std::size_t i = command_line(bytes, size, &words);
    if (words.size() == 1 && words[0].empty())
        words.clear();
    if (words.size() > MAX_WORDS)
        return -1;
    for (const std::string& w : words)
        if (w.find('/') != std::string::npos)
            return -1;              // every file stays in the scratch folder
    const scratch_run in_scratch;
    write_whole(report::REPORT_DEFAULT, bytes + i, size - i);
    std::vector<char*> argv = argv_of(draw::PROGNAME, &words);
    const int argc = static_cast<int>(argv.size()) - 1;

    const int status = draw::run(argc, argv.data());
    const std::string err = in_scratch.err();
    if (status != 0 && status != 1 && status != 2)
        std::abort();
    if (!well_said(err, draw::PROGNAME, status != 0))
        std::abort();
    if (status == 0)
        check_drawing(argc, argv.data(), &in_scratch);
    return 0;
}
