#include <cstdio>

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
    ASSERT_EQ(report::read_report("ZOLT.OUT", &r), report::REPORT_OK);
    const struct {
        std::int8_t (*write)(std::FILE*, const geometry::layout*, const report::frame*);
        const char* why;
    } rows[] = {
        {draw::write_svg, "SVG"},
        {draw::write_dxf, "DXF"},
    };
    for (const auto& row : rows) {
        std::FILE* f = std::fopen("/dev/full", "w");
        ASSERT_NE(f, nullptr);
        std::setvbuf(f, nullptr, _IONBF, 0);
        EXPECT_EQ(row.write(f, &r, &report::REPORT_FRAME), draw::DRAW_FAIL) << row.why;
        std::fclose(f);
    }
}

}  // namespace
