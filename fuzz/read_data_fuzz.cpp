// The data file reader on arbitrary bytes: whatever ZOLT.DAT holds, the
// reader answers 0 or 1, keeps the table within its bounds and stores only
// finite values.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/data.h"
#include "fuzz_support.h"

// Works in a folder of its own; the reader's messages go nowhere.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::abort();
    std::filesystem::current_path(scratch_dir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    std::FILE* f = std::fopen(data::DATA_NAME, "wb");
    if (f == nullptr || std::fwrite(bytes, 1, size, f) != size || std::fclose(f) != 0)
        std::abort();

    const std::int8_t status = data::read_data();
    if (status != data::READ_OK && status != data::READ_FAIL)
        std::abort();
    if (data::nholes < 0 || data::nholes > data::MAX_HOLES)
        std::abort();
    for (int i = 0; i < data::nholes; i++)
        if (!std::isfinite(data::holedia[i]))
            std::abort();
    // success closes the file; only the too-many failure leaves it open
    if (status == data::READ_OK && data::datafile != nullptr)
        std::abort();
    if (data::datafile != nullptr) {
        if (data::nholes != data::MAX_HOLES)
            std::abort();
        std::fclose(data::datafile);
        data::datafile = nullptr;
    }
    return 0;
}
