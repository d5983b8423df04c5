// Whole runs from tests/golden/<case>/: before/ is the folder zolt starts in,
// answers.txt its standard input, args its command line (one a line);
// console.txt, status and after/ are what it must leave, byte for byte.
// ZOLT_UPDATE_GOLDEN=1 rewrites the expected files from what the runs do.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> golden_cases()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(ZOLT_GOLDEN_DIR))
        if (e.is_directory())
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, WholeRun)
{
    const fs::path c = fs::path(ZOLT_GOLDEN_DIR) / GetParam();
    const fs::path work = support::make_temp_dir();
    support::copy_tree(c / "before", work);
    const support::run_result r = support::run_zolt(work, support::read_file(c / "answers.txt"),
                                                    support::lines_of(support::read_file(c / "args")));
    const std::string status = std::to_string(r.status) + "\n";

    if (std::getenv("ZOLT_UPDATE_GOLDEN") != nullptr) {
        support::write_file(c / "console.txt", r.out);
        support::write_file(c / "status", status);
        fs::remove_all(c / "after");
        fs::create_directory(c / "after");
        support::copy_tree(work, c / "after");
    } else {
        EXPECT_EQ(r.out, support::read_file(c / "console.txt"));
        EXPECT_EQ(status, support::read_file(c / "status"));
        EXPECT_EQ(support::describe_tree(work), support::describe_tree(c / "after"));
    }
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find('\033'), std::string::npos) << "no terminal controls into a pipe";
    fs::permissions(work, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(work);
}

std::string case_name(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(golden_cases()), case_name);

}  // namespace
