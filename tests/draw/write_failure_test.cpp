#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "draw/draw.h"
#include "draw_fixture.h"
#include "support.h"

namespace {

class WriteFailure : public support::TempDirTest {};

// /dev/full takes no byte: with no buffer every write fails at once, so
// only a writer that checks each of them reports the failure.
TEST_F(WriteFailure, EveryWriteIsChecked)
{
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
        std::FILE* f = std::fopen("/dev/full", "w");
        ASSERT_NE(f, nullptr);
        std::setvbuf(f, nullptr, _IONBF, 0);
        EXPECT_FALSE(row.write(f, &r, &part::REPORT_FRAME, pairs)) << row.why;
        std::fclose(f);
    }
}

}  // namespace
