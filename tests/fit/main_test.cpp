// Whole runs of zolt-fit, against zolt itself for the arc model and against
// closed forms and zolt-draw for the true web.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;
using support::read_file;
using support::run;
using support::write_file;

class ZoltFit : public support::TempDirTest {};

// Returns the text of v that reads back as v, for both programs alike.
std::string exact(double v)
{
    char t[32];
    std::snprintf(t, sizeof t, "%.17g", v);
    return t;
}

// Returns true when line is empty or all of it is a plain decimal number:
// an answer that zolt and zolt-fit both take the same way.
bool plain_number(const std::string& line)
{
    if (line.empty())
        return true;
    if (line.find_first_not_of("0123456789.-+eE") != std::string::npos)
        return false;
    char* end = nullptr;
    std::strtod(line.c_str(), &end);
    return end == line.c_str() + line.size();
}

TEST_F(ZoltFit, ArcModelWritesZoltsReportForEveryGoldenRun)
{
    int compared = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(ZOLT_GOLDEN_DIR)) {
        const fs::path c = e.path();
        const std::vector<std::string> answers = support::lines_of(support::read_file(c / "answers.txt"));
        if (support::read_file(c / "status") != "0\n" || answers.size() != 2 || !plain_number(answers[0])
            || !plain_number(answers[1]) || !fs::is_regular_file(c / "after" / "ZOLT.OUT"))
            continue;           // a case of refusals, odd answers or no report
        fs::copy_file(c / "before" / "ZOLT.DAT", dir / "ZOLT.DAT", fs::copy_options::overwrite_existing);
        std::vector<std::string> args = {"--spacing", answers[0].empty() ? "0.1" : answers[0], "-o", "fit.out"};
        if (!answers[1].empty()) {
            args.push_back("--bcd");
            args.push_back(answers[1]);
        }
        const support::run_result r = run(ZOLT_FIT_BIN, args);
        EXPECT_EQ(r.status, 0) << c << r.err;
        EXPECT_EQ(read_file("fit.out"), support::read_file(c / "after" / "ZOLT.OUT")) << c;
        compared++;
    }
    EXPECT_GT(compared, 10);
}

TEST_F(ZoltFit, ArcModelWritesZoltsReportForGeneratedRings)
{
    std::mt19937_64 gen(7);
    std::uniform_int_distribution<int> count(1, 12);
    std::uniform_real_distribution<double> size(0.05, 5.0);
    std::uniform_real_distribution<double> spacing(0.0, 2.0);
    std::uniform_real_distribution<double> bcd(0.0, 40.0);
    for (int k = 0; k < 200; k++) {
        std::string dat = "generated ring\nSTARTOFDATA\n";
        for (int i = count(gen); i > 0; i--)
            dat += exact(size(gen)) + "\n";
        const std::string s = exact(spacing(gen));
        const std::string b = exact(bcd(gen));
        const fs::path work = dir / std::to_string(k);
        fs::create_directory(work);
        support::write_file(work / "ZOLT.DAT", dat);
        const support::run_result z = support::run_zolt(work, s + "\n" + b + "\n");
        ASSERT_EQ(z.status, 0) << "ring " << k << z.out;
        fs::current_path(work);
        // a diameter zolt refused gives way to its default, the least one
        support::run_result f = run(ZOLT_FIT_BIN, {"--spacing", s, "--bcd", b, "-o", "fit.out"});
        if (z.out.find("Try again") != std::string::npos) {
            EXPECT_EQ(f.status, 1) << "ring " << k;
            EXPECT_NE(f.err.find("is below the least"), std::string::npos) << f.err;
            f = run(ZOLT_FIT_BIN, {"--spacing", s, "-o", "fit.out"});
        }
        EXPECT_EQ(f.status, 0) << "ring " << k << f.err;
        EXPECT_EQ(read_file("fit.out"), read_file("ZOLT.OUT")) << "ring " << k;
        fs::current_path(dir);
    }
}

TEST_F(ZoltFit, TrueWebOfABigHoleAmongSmallOnes)
{
    // zolt's circle for 20/5/5/5 at spacing 1 lets hole 0 cut into its
    // neighbours by 1.62; with the web, zolt-draw finds none overlapping and a
    // least web of 1.0000, on a larger circle
    write_file("ZOLT.DAT", "STARTOFDATA\n20\n5\n5\n5\n");
    support::run_result r = run(ZOLT_FIT_BIN, {"--spacing", "1", "--web"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = read_file("ZOLT.OUT");
    EXPECT_EQ(report.substr(0, report.find('\n', report.find('\n') + 1) + 1).substr(report.find('\n') + 1),
              "Hole-to-hole spacing = 1.0000\n");
    r = run(ZOLT_DRAW_BIN, {"ZOLT.OUT", "-o", "part.svg", "--units", "mm"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "") << "no overlap";
    // the sheet names the least web of the ring, as the report's rounded
    // figures give it: the circle rounded up keeps it
    const std::string svg = read_file("part.svg");
    const std::size_t at = svg.find("LEAST WEB ");
    ASSERT_NE(at, std::string::npos);
    const double least = std::strtod(svg.c_str() + at + std::strlen("LEAST WEB "), nullptr);
    EXPECT_GE(least, 1.0);
    EXPECT_LE(least, 1.0001);
    // larger than the arc model's 12.3767
    EXPECT_GT(std::strtod(report.c_str() + report.find('=') + 1, nullptr), 12.3767);
}

struct AskedCircleCase {
    bool web;
    const char* why;
};

// clang-format off
const AskedCircleCase ASKED_CIRCLES[] = {
    {false, "along the circle, as zolt measures it"},
    {true, "the true web, on near twice its least circle of 1.5602"},
};
// clang-format on

TEST_F(ZoltFit, BoltCircleAskedForWellAboveTheLeast)
{
    // the sample at spacing 0.1 on a circle of 3: hole 0 at (1.5, 0), every
    // centre 1.5 from the origin; the least stock the circle and the largest
    // hole, 3 + 0.6875, the recommended one 2 spacings more
    fs::copy_file(fs::path(ZOLT_GOLDEN_DIR) / "sample_defaults" / "before" / "ZOLT.DAT", dir / "ZOLT.DAT");
    const std::vector<double> sizes = {0.5312, 0.5312, 0.25, 0.5312, 0.5312, 0.375, 0.5312, 0.6875};
    for (const AskedCircleCase& c : ASKED_CIRCLES) {
        std::vector<std::string> args = {"--spacing", "0.1", "--bcd", "3", "-o", "fit.out"};
        if (c.web)
            args.push_back("--web");
        const support::run_result r = run(ZOLT_FIT_BIN, args);
        ASSERT_EQ(r.status, 0) << c.why << r.err;
        const std::vector<std::string> lines = support::lines_of(read_file("fit.out"));
        ASSERT_EQ(lines.size(), 16u) << c.why;
        EXPECT_EQ(lines[0], "Bolt circle diameter = 3.0000") << c.why;
        EXPECT_EQ(lines[5], " 0, 0.5312, +1.5000, +0.0000, 0.0000") << c.why;
        double spacing = 0;
        ASSERT_EQ(std::sscanf(lines[1].c_str(), "Hole-to-hole spacing = %lf", &spacing), 1) << c.why;
        std::vector<double> d, x, y;
        for (std::size_t i = 0; i < sizes.size(); i++) {
            int n = 0;
            double di, xi, yi, a;
            ASSERT_EQ(std::sscanf(lines[5 + i].c_str(), "%d, %lf, %lf, %lf, %lf", &n, &di, &xi, &yi, &a), 5) << c.why;
            EXPECT_EQ(n, static_cast<int>(i)) << c.why;
            EXPECT_EQ(di, sizes[i]) << c.why << ": hole " << i;
            // the four decimals of x and y put a centre within 0.00007 of where it is
            EXPECT_NEAR(std::hypot(xi, yi), 1.5, 1e-4) << c.why << ": hole " << i << " on the circle";
            d.push_back(di), x.push_back(xi), y.push_back(yi);
        }
        EXPECT_EQ(lines[14], "Theoretical minimum stock diameter = 3.6875") << c.why;
        if (c.web) {
            // the spacing line is the least web of any two holes, from the figures
            double least = 1e300;
            for (std::size_t i = 0; i < d.size(); i++)
                for (std::size_t j = i + 1; j < d.size(); j++)
                    least = std::min(least, std::hypot(x[i] - x[j], y[i] - y[j]) - (d[i] + d[j]) / 2);
            EXPECT_NEAR(spacing, least, 3e-4) << c.why;
            EXPECT_GT(least, 0.1) << c.why << ": the web asked for, and more";
            EXPECT_EQ(lines[15], "Recommended stock diameter = 3.8875") << c.why << ": 3.6875 + 2 x 0.1";
        } else {
            // zolt's own report for the same answers
            const support::run_result z = support::run_zolt(dir, "0.1\n3\n");
            ASSERT_EQ(z.status, 0) << z.out;
            EXPECT_EQ(read_file("fit.out"), read_file("ZOLT.OUT")) << c.why;
            double rec = 0;
            ASSERT_EQ(std::sscanf(lines[15].c_str(), "Recommended stock diameter = %lf", &rec), 1) << c.why;
            EXPECT_NEAR(rec, 3.6875 + 2 * spacing, 2e-4) << c.why;
        }
    }
}

struct RefusalCase {
    std::vector<std::string> args;
    const char* data;       // ZOLT.DAT's bytes; null for none
    int status;
    const char* err;        // the one line on standard error
    bool written = false;   // a warning: the report is written all the same
};

// clang-format off
const RefusalCase REFUSALS[] = {
    {{}, "STARTOFDATA\n1\n1\n", 2, "zolt-fit: option '--spacing' is required\n"},
    {{"--spacing", "-1", "--web"}, "STARTOFDATA\n1\n1\n", 2,
     "zolt-fit: option '--spacing' takes a web of 0 or more with '--web', not '-1'\n"},
    {{"--spacing", "0.5", "--web"}, "STARTOFDATA\n1\n-1\n", 1,
     "zolt-fit: ZOLT.DAT:3: a negative hole diameter has no web\n"},
    {{"--spacing", "0.5", "--web", "--bcd", "1.4999"}, "STARTOFDATA\n1\n1\n", 1,
     "zolt-fit: ZOLT.DAT: bolt circle diameter 1.4999 is below the least, 1.5\n"},
    {{"--spacing", "0.1"}, nullptr, 1, "zolt-fit: cannot open ZOLT.DAT: No such file or directory\n"},
    {{"--spacing", "0.1", "."}, nullptr, 1, "zolt-fit: cannot read .: Is a directory\n"},
    {{"--spacing", "0.1"}, "STARTOFDATA\n1e999\n", 1, "zolt-fit: ZOLT.DAT:2: value beyond the range of a double\n"},
    {{"--spacing", "0.1"}, "no data here\n", 1, "zolt-fit: ZOLT.DAT: no hole diameters\n"},
    {{"--spacing", "0.1", "--format", "pdf"}, "STARTOFDATA\n1\n", 2,
     "zolt-fit: option '--format' takes report, json or csv, not 'pdf'\n"},
    {{"--spacing", "0.1", "-o", "ZOLT.DAT"}, "STARTOFDATA\n1\n", 2,
     "zolt-fit: output 'ZOLT.DAT' would overwrite the data file\n"},
    {{"--spacing", "0.5", "--web"}, "title\nSTARTOFDATA\n1\n; a comment\n\n2\n-1\n", 1,
     "zolt-fit: ZOLT.DAT:7: a negative hole diameter has no web\n"},
    {{"--spacing", "0.5", "--web", "--web"}, "STARTOFDATA\n1\n1\n", 2, "zolt-fit: option '--web' given twice\n"},
    {{"--spacing", "0.5", "--web", "--best-order", "--best-order"}, "STARTOFDATA\n1\n1\n", 2,
     "zolt-fit: option '--best-order' given twice\n"},
    {{"--spacing", "--web", "--web"}, "STARTOFDATA\n1\n1\n", 2,
     "zolt-fit: option '--spacing' takes a number, not '--web'\n"},
    {{"--spacing", "0.5", "--best-order"}, "STARTOFDATA\n1\n1\n", 2,
     "zolt-fit: option '--best-order' needs '--web': along the circle the spacing does not depend on the order\n"},
    {{"--spacing", "0.5", "--web", "--write-data", "new.dat"}, "STARTOFDATA\n1\n1\n", 2,
     "zolt-fit: option '--write-data' needs '--best-order'\n"},
    {{"--spacing", "0.5", "--web", "--best-order", "--write-data", "ZOLT.DAT"}, "STARTOFDATA\n1\n1\n", 2,
     "zolt-fit: output 'ZOLT.DAT' would overwrite the data file\n"},
    {{"--spacing", "0.5", "--web", "--best-order", "--write-data", "ZOLT.OUT"}, "STARTOFDATA\n1\n1\n", 2,
     "zolt-fit: options '-o' and '--write-data' name one file, 'ZOLT.OUT'\n"},
    {{"--spacing", "0.5", "--web", "--best-order", "--write-data", "-", "-o", "-"}, "STARTOFDATA\n1\n1\n", 2,
     "zolt-fit: options '-o' and '--write-data' name one file, '-'\n"},
    {{"--spacing", "0.5", "--web", "--best-order", "--bcd", "1.4999"}, "STARTOFDATA\n1\n1\n", 1,
     "zolt-fit: ZOLT.DAT: bolt circle diameter 1.4999 is below the least, 1.5\n"},
    {{"--spacing", "-0.5"}, "STARTOFDATA\n1\n1\n1\n", 0,
     "zolt-fit: warning: holes 0 and 2 overlap by 0.1730 at this diameter\n", true},
};
// clang-format on

TEST_F(ZoltFit, Refusals)
{
    for (const RefusalCase& c : REFUSALS) {
        std::filesystem::remove("ZOLT.DAT");
        std::filesystem::remove("ZOLT.OUT");
        if (c.data != nullptr)
            write_file("ZOLT.DAT", c.data);
        const support::run_result r = run(ZOLT_FIT_BIN, c.args);
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(std::filesystem::exists("ZOLT.OUT"), c.written) << c.err;
        EXPECT_FALSE(std::filesystem::exists("new.dat")) << c.err;
    }
}

}  // namespace

namespace {

// Returns the warning zolt gives on its console, as zolt-fit words it.
std::string zolt_warning(const std::string& console)
{
    const std::size_t at = console.find("WARNING: HOLES ");
    if (at == std::string::npos)
        return "";
    int i = 0, j = 0;
    char by[64] = "";
    if (std::sscanf(console.c_str() + at, "WARNING: HOLES %d AND %d OVERLAP BY %63s", &i, &j, by) != 3)
        return "?";
    return "zolt-fit: warning: holes " + std::to_string(i) + " and " + std::to_string(j) + " overlap by " + by
        + " at this diameter\n";
}

TEST_F(ZoltFit, ArcModelWarnsOfOverlapsAsZoltDoes)
{
    // zolt's own runs that warn, and rings that do not
    int warned = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(ZOLT_GOLDEN_DIR)) {
        const fs::path c = e.path();
        const std::vector<std::string> answers = support::lines_of(support::read_file(c / "answers.txt"));
        if (support::read_file(c / "status") != "0\n" || answers.size() != 2 || !plain_number(answers[0])
            || !plain_number(answers[1]) || !fs::is_regular_file(c / "after" / "ZOLT.OUT"))
            continue;
        fs::copy_file(c / "before" / "ZOLT.DAT", dir / "ZOLT.DAT", fs::copy_options::overwrite_existing);
        std::vector<std::string> args = {"--spacing", answers[0].empty() ? "0.1" : answers[0], "-o", "fit.out"};
        if (!answers[1].empty()) {
            args.push_back("--bcd");
            args.push_back(answers[1]);
        }
        const support::run_result r = run(ZOLT_FIT_BIN, args);
        const std::string zolt = zolt_warning(support::read_file(c / "console.txt"));
        EXPECT_EQ(r.status, 0) << c;
        if (r.err.find("did not converge") == std::string::npos) {
            EXPECT_EQ(r.err, zolt) << c;
        }
        warned += zolt.empty() ? 0 : 1;
    }
    EXPECT_GT(warned, 3);
}

TEST_F(ZoltFit, BestOrderNumbersTheReportInItsOrder)
{
    // two large ports side by side cut in; apart, across the centre, they
    // need exactly 0.5 + 0.5 + 0.02
    write_file("ZOLT.DAT", "Cover\nSTARTOFDATA\n1 ; port A\n1 ; port B\n0.05 ; vent\n0.05\nENDOFDATA\nnotes\n");
    const support::run_result r = run(
        ZOLT_FIT_BIN, {"--spacing", "0.02", "--web", "--best-order", "--write-data", "new.dat", "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(0, r.out.find("\n\n")), "Bolt circle diameter = 1.0200\nHole-to-hole spacing = 0.0200");
    EXPECT_NE(r.out.find(" 0, 1.0000, +0.5100, +0.0000, 0.0000\n 1, 0.0500,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" 2, 1.0000, -0.5100, +0.0000, 180.0000\n 3, 0.0500,"), std::string::npos) << r.out;
    // the data file: each value's line moved whole, the free text kept
    EXPECT_EQ(read_file("new.dat"), "Cover\nSTARTOFDATA\n1 ; port A\n0.05 ; vent\n1 ; port B\n0.05\nENDOFDATA\nnotes\n");
    data::ring back = {};
    ASSERT_EQ(data::read_data("new.dat", &back).status, data::read::ok);
    EXPECT_EQ(back.n, 4);
    const double order[] = {1.0, 0.05, 1.0, 0.05};
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(back.d[k], order[k]) << "hole " << k;
    // zolt reads it as its own
    fs::create_directory("zolt");
    fs::copy_file("new.dat", "zolt/ZOLT.DAT");
    const support::run_result z = support::run_zolt(dir / "zolt", "0.01\n\n");
    EXPECT_EQ(z.status, 0);
    EXPECT_NE(z.out.find("4 hole diameters read"), std::string::npos) << z.out;
}

}  // namespace
