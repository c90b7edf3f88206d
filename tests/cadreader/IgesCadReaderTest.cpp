// The IGES result file as a CAD program reads it: OpenCASCADE's IGES reader loads
// the file, every curve (entity 126) must transfer into an edge, and every measured
// point (entity 116) must lie on the curve of its section within 0.001 mm, the
// resolution the file declares. Skewed sections are the hard case: their points
// are written in the machine frame, so their curves must be too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "tests/airfoil/AirfoilFixtures.h"
#include "tests/output/SectionDataFixtures.h"

#if SORVI_HAVE_OCCT
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Curve.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESGeom_Point.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#endif

namespace {

// The resolution the file declares: a point is on its curve within it.
constexpr double kResolution = 0.001;

// What the reader made of one file.
struct CadRead {
    std::string fileName;   // global parameter 3
    double resolution = 0;  // global parameter 19
    int curves = 0;         // entities 126 in the file
    int transferred = 0;    // ... that became an edge
    int points = 0;
    // Per section number: the farthest point from the section's curve.
    std::map<int, double> worst;
};

#if SORVI_HAVE_OCCT
std::string Trimmed(const Handle(TCollection_HAsciiString) & text)
{
    std::string s = text.IsNull() ? std::string() : std::string(text->ToCString());
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

CadRead ReadWithOcct(const std::string& path)
{
    CadRead r;
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
        ADD_FAILURE() << "the IGES reader cannot load " << path;
        return r;
    }
    const Handle(IGESData_IGESModel) model = reader.IGESModel();
    r.fileName = Trimmed(model->GlobalSection().FileName());
    r.resolution = model->GlobalSection().Resolution();

    // Labels "C<section>" for curves, "P<section>_<point>" for points.
    std::map<int, std::pair<Handle(Geom_Curve), std::pair<double, double>>> curves;
    std::multimap<int, gp_Pnt> points;
    for (Standard_Integer i = 1; i <= model->NbEntities(); ++i) {
        const Handle(IGESData_IGESEntity) entity = model->Entity(i);
        const std::string label = entity->HasShortLabel() ? Trimmed(entity->ShortLabel()) : std::string();
        if (label.size() < 2)
            continue;
        const int section = std::atoi(label.c_str() + 1);
        if (entity->TypeNumber() == 116) {
            points.emplace(section, Handle(IGESGeom_Point)::DownCast(entity)->Value());
            ++r.points;
        } else if (entity->TypeNumber() == 126) {
            ++r.curves;
            if (!reader.TransferEntity(entity))
                continue;
            TopExp_Explorer edges(reader.Shape(reader.NbShapes()), TopAbs_EDGE);
            if (!edges.More())
                continue;
            double first = 0, last = 0;
            Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(edges.Current()), first, last);
            if (curve.IsNull())
                continue;
            ++r.transferred;
            curves[section] = {curve, {first, last}};
        }
    }
    for (const auto& [section, p] : points) {
        const auto curve = curves.find(section);
        double distance = 1e9;
        if (curve != curves.end()) {
            const auto& [c, range] = curve->second;
            // The projection finds the feet of perpendiculars only: a point nearest to
            // an end of the range (a closed profile's seam) is measured to the end.
            distance = std::min(p.Distance(c->Value(range.first)), p.Distance(c->Value(range.second)));
            GeomAPI_ProjectPointOnCurve projection(p, c, range.first, range.second);
            if (projection.NbPoints() > 0)
                distance = std::min(distance, projection.LowerDistance());
        }
        r.worst[section] = std::max(r.worst[section], distance);
    }
    return r;
}
#endif

// The checks of one file: all curves in, every point on its curve.
void ExpectReadable(const std::string& path, int sections)
{
#if SORVI_HAVE_OCCT
    const CadRead r = ReadWithOcct(path);
    EXPECT_EQ(r.fileName, std::filesystem::path(path).filename().string());
    EXPECT_DOUBLE_EQ(r.resolution, kResolution);
    EXPECT_EQ(r.curves, sections);
    EXPECT_EQ(r.transferred, r.curves) << "curves the reader rejected";
    EXPECT_GT(r.points, 10 * sections);
    ASSERT_EQ(static_cast<int>(r.worst.size()), sections);
    for (const auto& [section, worst] : r.worst)
        EXPECT_LT(worst, kResolution) << "a point of section " << section << " is off its curve by " << worst;
#else
    (void)path;
    (void)sections;
    GTEST_SKIP() << "OpenCASCADE's IGES reader (Debian libocct-data-exchange-dev) is not installed; "
                    "run scripts/setup.sh and configure again";
#endif
}

// The sample blade as the README runs it: six sections, S70 and S90 skewed.
TEST(IgesCadReader, SampleBladeLoadsWithEveryCurveAndPointOnIt)
{
    const std::string folder = CopySampleAnalysis("cad-sample");
    ASSERT_FALSE(folder.empty());
    CAnalysisFile a(folder + "BLADE.RPT", 0);
    ASSERT_TRUE(a.Read()) << a.GetErrorText();
    int failed = 0;
    ASSERT_TRUE(a.PrepareSections(failed)) << a.GetErrorText();
    a.Calculate();
    a.WriteIgesFile();
    ASSERT_TRUE(a.m_outputFailures.empty());
    ExpectReadable(folder + "BLADE.IGES", 6);
}

// A part of five sections in planes tilted by up to 24 degrees; a long name, so
// that the global section takes more than one record.
TEST(IgesCadReader, SkewedPartLoadsWithEveryCurveAndPointOnIt)
{
    std::vector<sdfix::Section> sections;
    for (int k = 0; k < 5; ++k)
        sections.push_back({"T" + std::to_string(k + 1), 112, 112, 6.0 * k});
    const std::string path = sdfix::WriteInputs("cad-skewed", "SKEWED_TURBINE_BLADE", sections);
    auto a = sdfix::Prepared(path);
    a->WriteIgesFile();
    ASSERT_TRUE(a->m_outputFailures.empty());
    ExpectReadable(TestPath("cad-skewed/SKEWED_TURBINE_BLADE.IGES"), 5);
}

}  // namespace
