// A link in a sticky folder that every user may write (/tmp), planted by
// another user, is not followed: root's output would otherwise go wherever
// that user chose. Run as root, with the folder, the link and its target
// made in the test's own folder.
#include <cerrno>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "output_fixture.h"

namespace {

namespace fs = std::filesystem;

using support::read_file;
using support::write_file;

using outputtest::exited;
using outputtest::is_zolt;
using outputtest::ProgramTest;
using outputtest::reference;
using outputtest::run;
using outputtest::status_text;

const std::string PRECIOUS = "root's own file, which another user would have replaced\n";

struct SharedCase {
    mode_t folder_mode;
    bool folder_by_nobody;  // the folder's owner is nobody, not root
    bool link_by_nobody;    // the link's owner
    bool among_folders;     // the link is a folder of the output's path: shared/d/NAME, d a link to private
    bool refused;
    const char* why;
};
// clang-format off
const SharedCase SHARED_CASES[] = {
    {01777, false, true, false, true, "another user's link in a sticky folder open to all: refused"},
    {01777, false, false, false, false, "root's own link there: followed"},
    {01777, true, true, false, false, "the folder's owner's link: followed, as the kernel would"},
    {00777, false, true, false, false, "no sticky bit: the folder guards nothing, the link is followed"},
    {01775, false, true, false, false, "sticky but not open to all: followed"},
    {01777, false, true, true, true, "another user's link to a folder, on the output's way: refused as well"},
    {01777, false, false, true, false, "root's own link to a folder there: followed"},
};
// clang-format on

using SharedFolder = ProgramTest;

TEST_P(SharedFolder, AnotherUsersLinkIsNotFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    uid_t nobody = 0;
    gid_t nogroup = 0;
    if (!outputtest::nobody_ids(&nobody, &nogroup))
        GTEST_SKIP() << "no user nobody here";
    for (const SharedCase& c : SHARED_CASES) {
        SCOPED_TRACE(c.why);
        if (c.among_folders && is_zolt(p()))
            continue;       // zolt's ZOLT.OUT has no folder in its name
        fresh();
        fs::create_directory("private");
        ASSERT_EQ(chmod("private", 0700), 0);
        const std::string target = c.among_folders ? "private/" + std::string(p().output) : "private/precious";
        write_file(target, PRECIOUS);
        fs::create_directory("shared");
        ASSERT_EQ(chmod("shared", c.folder_mode), 0);
        if (c.folder_by_nobody) {
            ASSERT_EQ(chown("shared", nobody, nogroup), 0);
        }
        // zolt writes ZOLT.OUT where it runs: it runs in the shared folder
        const std::string link = c.among_folders ? "shared/d" : "shared/" + std::string(p().output);
        const std::string name = is_zolt(p()) ? "ZOLT.OUT" : c.among_folders ? link + "/" + p().output
                                                                             : link;
        if (c.among_folders)
            fs::create_symlink(dir / "private", link);
        else
            fs::create_symlink(dir / "private" / "precious", link);
        if (c.link_by_nobody) {
            ASSERT_EQ(lchown(link.c_str(), nobody, nogroup), 0);
        }
        if (is_zolt(p())) {
            fs::copy_file("ZOLT.DAT", "shared/ZOLT.DAT");
            fs::current_path("shared");
        }
        const outputtest::outcome r = run(p(), name);
        fs::current_path(dir);
        if (c.refused) {
            EXPECT_TRUE(exited(r, 1)) << status_text(r.status);
            if (is_zolt(p())) {
                EXPECT_EQ(r.out, "FAILED TO OPEN OUTPUT FILE: ZOLT.OUT\n\a") << "before the first question";
            } else {
                EXPECT_EQ(r.err, std::string(p().progname) + ": cannot write " + name + ": a link in a shared folder that this user does not own\n");
            }
            EXPECT_EQ(read_file(target), PRECIOUS);
        } else {
            EXPECT_TRUE(exited(r, 0)) << status_text(r.status) << ": " << r.err;
            EXPECT_EQ(read_file(target), reference(p()));
        }
        EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
        for (const char* folder : {"shared", "private"})
            for (const fs::directory_entry& e : fs::directory_iterator(folder))
                EXPECT_NE(e.path().filename().string()[0], '.') << "a scratch file is left: " << e.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, SharedFolder, ::testing::ValuesIn(outputtest::programs()),
                         outputtest::label_of);

}  // namespace
