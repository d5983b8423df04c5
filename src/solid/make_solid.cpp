// The solid through OpenCASCADE: the disc, one boolean cut of the bore and
// every hole together (the cost of the run is in the boolean, and one cut
// of all tools is far cheaper than one cut a hole), and its writers. The
// library's translators write to a named file only, so each writes to a
// scratch folder of its own and the file is copied to the output.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Writer.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_StepModel.hxx>
#include <StlAPI_Writer.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>

#include "solid/solid.h"

// OpenCASCADE keeps tables of its translators and its memory manager's
// blocks for the life of the process: a leak checker is told not to count
// what its libraries hold.
#define ZOLT_LEAK_SUPPRESSIONS "leak:libTK\n"
#include "zolt_leak_check.h"

namespace solid {

struct shape {
    TopoDS_Shape s;
};

void shape_free::operator()(shape* s) const
{
    delete s;
}

namespace {

constexpr double TOOL_MARGIN = 1.0;         // thicknesses a hole's cylinder reaches beyond each face,
                                            // so that no face of a tool lies on one of the disc
constexpr double ANGLE_DEFLECTION = 0.5;    // radians: the mesher's own default; the chord rules
constexpr std::size_t NAME_CAP = 200;       // bytes of the product's name
constexpr const char* SCHEMA = "AP214IS";
constexpr const char* STEP_NAME = "part.step";
constexpr const char* STL_NAME = "part.stl";
constexpr const char* SCRATCH_TEMPLATE = "zolt-solid-XXXXXX";
constexpr std::size_t COPY_BUF = 65536;
constexpr double TOOL_ENDS = 2.0;           // a tool reaches out of the disc at both faces
constexpr unsigned char ASCII_END = 0x80;   // from here on, a byte of a UTF-8 character
constexpr unsigned char LEAD_FIRST = 0xc0;  // below it, one that goes on a character already begun
constexpr unsigned char DEL = 0x7f;

// The library's messages go nowhere: the run says what went wrong.
void quiet()
{
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
}

// Returns a cylinder of diameter d about the vertical through (x, y),
// from z0 up by h.
TopoDS_Shape cylinder(double x, double y, double d, double z0, double h)
{
    const gp_Ax2 axis(gp_Pnt(x, y, z0), gp_Dir(0.0, 0.0, 1.0));
    return BRepPrimAPI_MakeCylinder(axis, d * geometry::HALF, h).Shape();
}

// Returns title as a STEP file holds a name without escapes: ASCII, each
// control character a blank, any other character a '?', at most NAME_CAP
// bytes.
std::string step_name(const std::string& title)
{
    std::string out;
    for (const char c : title) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (out.size() == NAME_CAP)
            break;
        if (b >= ASCII_END && b < LEAD_FIRST)
            continue;                   // the rest of a character already shown as '?'
        if (b >= ASCII_END)
            out += '?';
        else
            out += b < ' ' || b == DEL ? ' ' : c;
    }
    return out;
}

// Writes the file that write(path) makes in a scratch folder to f, then
// removes the folder. Returns false when any of it failed.
template <typename Write>
bool through_file(std::FILE* f, const char* name, Write write)
{
    std::error_code ec;
    std::string dir = (std::filesystem::temp_directory_path(ec) / SCRATCH_TEMPLATE).string();
    if (ec || mkdtemp(dir.data()) == nullptr)
        return false;
    const std::string path = dir + "/" + name;
    bool ok = write(path.c_str());
    std::FILE* in = ok ? std::fopen(path.c_str(), "rb") : nullptr;
    ok = in != nullptr;
    char buf[COPY_BUF];
    for (std::size_t n; ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0;)
        ok = std::fwrite(buf, 1, n, f) == n;
    if (in != nullptr) {
        ok = ok && !std::ferror(in);
        std::fclose(in);
    }
    std::filesystem::remove_all(dir, ec);
    return ok;
}

}  // namespace

made make_solid(const solid_part* p, shape_ptr* out)
{
    quiet();
    const double t = p->thickness;
    TopTools_ListOfShape disc;
    disc.Append(cylinder(p->cx, p->cy, p->stock, 0.0, t));
    // the tools, each through the disc and beyond both faces
    TopTools_ListOfShape tools;
    if (p->bore > 0.0)
        tools.Append(cylinder(p->cx, p->cy, p->bore, -TOOL_MARGIN * t, (1.0 + TOOL_ENDS * TOOL_MARGIN) * t));
    for (int i = 0; i < p->nholes; i++)
        if (p->d[i] > 0.0)
            tools.Append(cylinder(p->x[i], p->y[i], p->d[i], -TOOL_MARGIN * t, (1.0 + TOOL_ENDS * TOOL_MARGIN) * t));
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(disc);
    cut.SetTools(tools);
    cut.Build();
    if (!cut.IsDone() || cut.HasErrors())
        return {false, 0};
    // one solid is written as itself, not in the compound the cut returns
    int solids = 0;
    TopoDS_Shape one;
    for (TopExp_Explorer e(cut.Shape(), TopAbs_SOLID); e.More(); e.Next()) {
        one = e.Current();
        solids++;
    }
    if (solids == 0 || !BRepCheck_Analyzer(cut.Shape()).IsValid())
        return {false, solids};
    out->reset(new shape{solids == 1 ? one : cut.Shape()});
    return {true, solids};
}

bool write_step(std::FILE* f, const shape* s, unit u, const std::string& title)
{
    quiet();
    STEPControl_Writer w;           // makes the translator's parameters, which are set after it
    Interface_Static::SetCVal("write.step.schema", SCHEMA);
    Interface_Static::SetCVal("write.step.unit", u == unit::in ? "INCH" : "MM");
    if (w.Transfer(s->s, STEPControl_AsIs) != IFSelect_RetDone)
        return false;
    // the product's name and id, which the translator numbers, as the part's title
    const Handle(StepData_StepModel) m = w.Model();
    const Handle(TCollection_HAsciiString) name = new TCollection_HAsciiString(step_name(title).c_str());
    for (Standard_Integer i = 1; i <= m->NbEntities(); i++) {
        const Handle(StepBasic_Product) product = Handle(StepBasic_Product)::DownCast(m->Value(i));
        if (!product.IsNull()) {
            product->SetName(name);
            product->SetId(name);
        }
    }
    return through_file(f, STEP_NAME, [&](const char* path) { return w.Write(path) == IFSelect_RetDone; });
}

bool write_stl(std::FILE* f, const shape* s, unit u)
{
    quiet();
    const double chord = u == unit::in ? CHORD_IN : CHORD_MM;
    BRepMesh_IncrementalMesh mesh(s->s, chord, Standard_False, ANGLE_DEFLECTION, Standard_False);
    if (!mesh.IsDone())
        return false;
    StlAPI_Writer w;
    w.ASCIIMode() = Standard_False;
    return through_file(f, STL_NAME, [&](const char* path) { return w.Write(s->s, path) == Standard_True; });
}

}  // namespace solid
