// A fresh folder for each test, and the fixture that works in one.
#include <cstdlib>
#include <stdexcept>

#include "support.h"

namespace support {

std::filesystem::path make_temp_dir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "zolt-test-XXXXXX").string();
    // The X's are replaced in place, so tmpl then holds the real folder's path.
    if (mkdtemp(tmpl.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

void TempDirTest::SetUp()
{
    // Saved before the move, since TearDown() returns there.
    old_cwd = std::filesystem::current_path();
    dir = make_temp_dir();
    std::filesystem::current_path(dir);
}

void TempDirTest::TearDown()
{
    std::filesystem::current_path(old_cwd);
    std::error_code ec;
    // Restores the owner's access to the folder itself, in case a test removed it; errors go to ec
    // rather than being thrown.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir, ec);
}

}  // namespace support
