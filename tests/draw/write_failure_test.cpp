#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "draw/draw.h"
#include "draw_fixture.h"
#include "support.h"

namespace {

constexpr unsigned MEM_MAJOR = 1;   // Linux's memory devices
constexpr unsigned FULL_MINOR = 7;  // a device that takes no byte

class WriteFailure : public support::TempDirTest {};

// A full device, made here, takes no byte: with no buffer every write fails
// at once, so only a writer that checks each of them reports the failure.
TEST_F(WriteFailure, EveryWriteIsChecked)
{
    if (mknod("full", S_IFCHR | 0666, makedev(MEM_MAJOR, FULL_MINOR)) != 0)
        GTEST_SKIP() << "no device node can be made here";
    write_file("ZOLT.OUT", drawtest::EXAMPLE);
    static geometry::layout r;
    r = {};
    ASSERT_TRUE(report::read_report("zolt-test", "ZOLT.OUT", &r));
    const std::vector<geometry::hole_pair> pairs = part::overlaps(&r);
    const struct {
        bool (*write)(std::FILE*, const geometry::layout*, const part::frame*, const std::vector<geometry::hole_pair>&);
        const char* why;
    } rows[] = {
        {draw::write_svg, "SVG"},
        {draw::write_dxf, "DXF"},
    };
    for (const auto& row : rows) {
        std::FILE* f = std::fopen("full", "w");
        ASSERT_NE(f, nullptr);
        std::setvbuf(f, nullptr, _IONBF, 0);
        EXPECT_FALSE(row.write(f, &r, &part::REPORT_FRAME, pairs)) << row.why;
        std::fclose(f);
    }
}

}  // namespace
