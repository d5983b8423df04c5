#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "support.h"

namespace {

using support::write_file;

class WriteFailure : public support::TempDirTest {};

// A full device, made here (c 1 7, as /dev/full), takes no byte: with no
// buffer every write fails at once, so only a writer that checks each of
// them reports the failure.
TEST_F(WriteFailure, EveryWriteIsChecked)
{
    if (mknod("full", S_IFCHR | 0600, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make a device node here (not root?)";
    write_file("ZOLT.OUT", drawtest::SAMPLE);
    const std::unique_ptr<drawtest::made> m = std::make_unique<drawtest::made>();
    drawtest::make("ZOLT.OUT", {"--units", "in"}, m.get());
    ASSERT_TRUE(m->planned);
    const struct {
        bool (*write)(std::FILE*, const drawtest::made*);
        const char* why;
    } rows[] = {
        {[](std::FILE* f, const drawtest::made* d) { return draw::write_svg(f, &d->s); }, "SVG"},
        {[](std::FILE* f, const drawtest::made* d) { return draw::write_pdf(f, &d->s); }, "PDF"},
        {[](std::FILE* f, const drawtest::made* d) {
             const draw::dxf_plan x = draw::plan_dxf(&d->d);
             return draw::write_dxf(f, &x);
         },
         "DXF"},
        {[](std::FILE* f, const drawtest::made* d) { return draw::write_csv(f, &d->d); }, "CSV"},
    };
    for (const auto& row : rows) {
        std::FILE* f = std::fopen("full", "w");
        ASSERT_NE(f, nullptr);
        std::setvbuf(f, nullptr, _IONBF, 0);
        EXPECT_FALSE(row.write(f, m.get())) << row.why;
        std::fclose(f);
    }
}

}  // namespace
