// The data file reader on arbitrary bytes: whatever ZOLT.DAT holds, the
// reader says how it ended, keeps the table within its bounds, stores only
// finite values and names a line for a value out of range.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/data.h"
#include "fuzz_support.h"

// Works in a folder of its own.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const scratch_run in_scratch;
    std::FILE* f = std::fopen(data::DATA_NAME, "wb");
    if (f == nullptr || std::fwrite(bytes, 1, size, f) != size || std::fclose(f) != 0)
        std::abort();

    data::ring holes;
    const data::read_result got = data::read_data(data::DATA_NAME, &holes);
    switch (got.status) {
    case data::read::ok:
    case data::read::too_many:
        if (holes.n < 0 || holes.n > data::MAX_HOLES)
            std::abort();
        if (got.status == data::read::too_many && holes.n != data::MAX_HOLES)
            std::abort();
        for (int i = 0; i < holes.n; i++)
            if (!std::isfinite(holes.d[i]))
                std::abort();
        break;
    case data::read::out_of_range:
    case data::read::line_too_long:
        if (got.line < 1)
            std::abort();
        break;
    case data::read::too_large:
        std::abort();               // the fuzzer's inputs are far below 64 MiB
    case data::read::cannot_open:
    case data::read::cannot_read:
        std::abort();               // a file just written can be read
    }
    return 0;
}
