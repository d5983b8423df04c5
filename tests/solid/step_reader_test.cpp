// zolt-solid's files as OpenCASCADE's own readers see them: the STEP read
// back by STEPControl_Reader is one valid solid of the volume the report's
// figures give, with a cylinder for the outside, the bore and every hole at
// its centre; the STL is closed, every edge shared by two triangles, and
// holds the solid's volume within what its chord allows.
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <OSD_Path.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>
#include <STEPControl_Reader.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_StepModel.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include "solid_reports.h"
#include "support.h"

// OpenCASCADE keeps tables of its translators and its memory manager's
// blocks for the life of the process: a leak checker is told not to count
// what its libraries hold.
#define ZOLT_LEAK_SUPPRESSIONS "leak:libTK\n"
#include "zolt_leak_check.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double MM_PER_IN = 25.4;      // the reader gives millimetres
constexpr double VOLUME_REL = 1e-9;
constexpr double AXIS_TOL = 1e-9;       // of the file's unit
constexpr double FLOAT_REL = 1e-6;      // an STL's coordinates are floats

class StepReader : public support::TempDirTest {};

// A cylinder as the reader found it, in the report's unit.
struct cylinder {
    double r, x, y;
};

// What the reader made of a STEP file.
struct read_back {
    int solids;
    bool valid;
    double volume;                  // in the report's unit, cubed
    std::vector<cylinder> cylinders;
    std::string product;
};

read_back read_step(const char* name, double per_unit)
{
    read_back got = {0, false, 0.0, {}, ""};
    STEPControl_Reader reader;
    if (reader.ReadFile(name) != IFSelect_RetDone || reader.TransferRoots() == 0)
        return got;
    const TopoDS_Shape shape = reader.OneShape();
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next())
        got.solids++;
    got.valid = BRepCheck_Analyzer(shape).IsValid();
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    got.volume = props.Mass() / (per_unit * per_unit * per_unit);
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
        const BRepAdaptor_Surface s(TopoDS::Face(e.Current()));
        if (s.GetType() != GeomAbs_Cylinder)
            continue;
        const gp_Cylinder c = s.Cylinder();
        const gp_Pnt at = c.Location();
        if (std::fabs(c.Axis().Direction().Z()) != 1.0)
            continue;               // not upright: found, and then missed below
        got.cylinders.push_back({c.Radius() / per_unit, at.X() / per_unit, at.Y() / per_unit});
    }
    const Handle(StepData_StepModel) model = reader.StepModel();
    for (Standard_Integer i = 1; i <= model->NbEntities(); i++) {
        const Handle(StepBasic_Product) p = Handle(StepBasic_Product)::DownCast(model->Value(i));
        if (!p.IsNull())
            got.product = p->Name()->ToCString();
    }
    return got;
}

// Returns true when got has an upright cylinder of radius r about (x, y).
bool has_cylinder(const read_back& got, double r, double x, double y)
{
    for (const cylinder& c : got.cylinders)
        if (std::fabs(c.r - r) <= AXIS_TOL && std::fabs(c.x - x) <= AXIS_TOL && std::fabs(c.y - y) <= AXIS_TOL)
            return true;
    return false;
}

struct StepCase {
    const char* name;
    std::string report;
    std::vector<std::string> args;      // besides -o part.step
    double per_unit;                    // millimetres in the report's unit
    double stock, bore, thickness;      // as the args give them; stock 0 for the recommended
    bool quarter_turn;                  // --centre 10,20 --start-angle 90: (x, y) at (10 - y, 20 + x)
};

const StepCase STEP_CASES[] = {
    {"the sample, in inches, its recommended stock", reporttest::SAMPLE, {"--units", "in", "--thickness", "0.5"}, MM_PER_IN, 0.0, 0.0, 0.5, false},
    {"the sample with the bore that leaves the spacing exactly", reporttest::SAMPLE, {"--units", "in", "--thickness", "0.375", "--bore", "0.6575", "--stock", "3"}, MM_PER_IN, 3.0, 0.6575, 0.375, false},
    {"12 equal holes, moved and turned a quarter", solidtest::ring_report(12, {11.0}, 8.0), {"--units", "mm", "--thickness", "10", "--bore", "40", "--centre", "10,20", "--start-angle", "90"}, 1.0, 0.0, 40.0, 10.0, true},
    {"mixed mm sizes, no room for a bore", reporttest::THREE_SIZES, {"--units", "mm", "--thickness", "12"}, 1.0, 0.0, 0.0, 12.0, false},
    {"mixed mm sizes and a bore", solidtest::ring_report(7, {11.0, 6.6, 9.0}, 6.0), {"--units", "mm", "--thickness", "12", "--bore", "10"}, 1.0, 0.0, 10.0, 12.0, false},
    {"100 holes", solidtest::ring_report(100, {6.6, 8.4, 11.0, 5.5}, 3.0), {"--units", "mm", "--thickness", "8", "--stock", "400", "--bore", "300"}, 1.0, 400.0, 300.0, 8.0, false},
};

TEST_F(StepReader, OneValidSolidOfTheReportsVolumeAndCylinders)
{
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    for (const StepCase& row : STEP_CASES) {
        support::write_file("ZOLT.OUT", row.report);
        geometry::layout r = {};
        ASSERT_EQ(report::read_report("ZOLT.OUT", &r).status, report::read::ok) << row.name;
        std::vector<std::string> args = {"-o", "part.step", "--title", "FLANGE A-1"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const support::run_result ran = solidtest::run_solid(args);
        ASSERT_EQ(ran.status, 0) << row.name << ": " << ran.err;
        const read_back got = read_step("part.step", row.per_unit);
        EXPECT_EQ(got.solids, 1) << row.name;
        EXPECT_TRUE(got.valid) << row.name;
        EXPECT_EQ(got.product, "FLANGE A-1") << row.name;
        // the volume: pi/4 (D^2 - B^2 - sum of d^2) T
        const double stock = row.stock > 0.0 ? row.stock : r.rec_stock;
        double area = stock * stock - row.bore * row.bore;
        for (int i = 0; i < r.nholes; i++)
            area -= r.d[i] * r.d[i];
        const double want = PI / 4.0 * area * row.thickness;
        EXPECT_LE(std::fabs(got.volume - want), VOLUME_REL * want) << row.name << ": " << got.volume << " for " << want;
        // the cylinders
        const double cx = row.quarter_turn ? 10.0 : 0.0;
        const double cy = row.quarter_turn ? 20.0 : 0.0;
        EXPECT_TRUE(has_cylinder(got, stock / 2.0, cx, cy)) << row.name << ": the outside";
        if (row.bore > 0.0) {
            EXPECT_TRUE(has_cylinder(got, row.bore / 2.0, cx, cy)) << row.name << ": the bore";
        }
        for (int i = 0; i < r.nholes; i++) {
            const double x = row.quarter_turn ? cx - r.y[i] : r.x[i];
            const double y = row.quarter_turn ? cy + r.x[i] : r.y[i];
            EXPECT_TRUE(has_cylinder(got, r.d[i] / 2.0, x, y)) << row.name << ": hole " << i;
        }
    }
}

TEST_F(StepReader, TheProductIsNamedAfterThePart)
{
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    support::write_file("ZOLT.OUT", reporttest::SAMPLE);
    // clang-format off
    const struct { std::vector<std::string> args; const char* name; const char* why; } rows[] = {
        {{"--title", "Flansch \xc3\x98" "80\tB"}, "Flansch ?80 B", "beyond ASCII a '?', a tab a blank"},
        {{"--title", "it's 'quoted'"}, "it's 'quoted'", "quotes kept, as STEP doubles them"},
        {{}, "BOLT CIRCLE LAYOUT", "no title and no data file"},
    };
    // clang-format on
    for (const auto& row : rows) {
        std::vector<std::string> args = {"-o", "part.step", "--units", "in", "--thickness", "0.5"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const support::run_result ran = solidtest::run_solid(args);
        ASSERT_EQ(ran.status, 0) << row.why << ": " << ran.err;
        EXPECT_EQ(read_step("part.step", MM_PER_IN).product, row.name) << row.why;
    }
}

// The signed volume of a closed mesh, and whether every edge is shared by
// exactly two triangles, one each way.
struct mesh_check {
    double volume;
    int open_edges;
    int triangles;
};

mesh_check check_mesh(const Handle(Poly_Triangulation) & t)
{
    mesh_check m = {0.0, 0, t->NbTriangles()};
    std::map<std::pair<int, int>, int> edges;       // i < j: 1 for each way from i to j, 100 for each from j to i
    for (Standard_Integer k = 1; k <= t->NbTriangles(); k++) {
        int n[3];
        t->Triangle(k).Get(n[0], n[1], n[2]);
        const gp_Pnt a = t->Node(n[0]), b = t->Node(n[1]), c = t->Node(n[2]);
        m.volume += (a.X() * (b.Y() * c.Z() - b.Z() * c.Y()) - a.Y() * (b.X() * c.Z() - b.Z() * c.X())
                     + a.Z() * (b.X() * c.Y() - b.Y() * c.X()))
            / 6.0;
        for (int e = 0; e < 3; e++) {
            const int i = n[e], j = n[(e + 1) % 3];
            int& count = edges[{std::min(i, j), std::max(i, j)}];
            count += i < j ? 1 : 100;
        }
    }
    for (const auto& [edge, count] : edges)
        m.open_edges += count != 101;
    return m;
}

struct StlCase {
    const char* name;
    std::string report;
    std::vector<std::string> args;
    double chord;                       // the unit's
    double stock, bore, thickness;
};

const StlCase STL_CASES[] = {
    {"the sample in inches, a bore", reporttest::SAMPLE, {"--units", "in", "--thickness", "0.25", "--bore", "0.5"}, 0.0005, 0.0, 0.5, 0.25},
    {"mixed mm sizes", reporttest::THREE_SIZES, {"--units", "mm", "--thickness", "6", "--stock", "120"}, 0.01, 120.0, 0.0, 6.0},
};

TEST_F(StepReader, StlClosedWithinItsChord)
{
    for (const StlCase& row : STL_CASES) {
        support::write_file("ZOLT.OUT", row.report);
        geometry::layout r = {};
        ASSERT_EQ(report::read_report("ZOLT.OUT", &r).status, report::read::ok) << row.name;
        std::vector<std::string> args = {"-o", "jig.stl"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const support::run_result ran = solidtest::run_solid(args);
        ASSERT_EQ(ran.status, 0) << row.name << ": " << ran.err;
        const Handle(Poly_Triangulation) t = RWStl::ReadFile(OSD_Path("jig.stl"));
        ASSERT_FALSE(t.IsNull()) << row.name;
        const mesh_check m = check_mesh(t);
        EXPECT_GT(m.triangles, 0) << row.name;
        EXPECT_EQ(m.open_edges, 0) << row.name << ": edges not shared by exactly two triangles";
        // each circle is a polygon within the chord of it: the area between
        // them is at most the chord times the circle's length
        const double stock = row.stock > 0.0 ? row.stock : r.rec_stock;
        double area = stock * stock - row.bore * row.bore;
        double round = stock + row.bore;
        for (int i = 0; i < r.nholes; i++) {
            area -= r.d[i] * r.d[i];
            round += r.d[i];
        }
        const double want = PI / 4.0 * area * row.thickness;
        const double bound = row.chord * PI * round * row.thickness + FLOAT_REL * want;
        EXPECT_LE(std::fabs(m.volume - want), bound) << row.name << ": " << m.volume << " for " << want;
    }
}

}  // namespace
