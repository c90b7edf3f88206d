// The point lists: measured points as they stand, under the first fit, turned onto
// the edge chord and taken back out of a skew frame; QOR's plain list and the input
// it must not replace; the deviation table at the nominal points; the side table's
// set-ups and the start of its side lines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "airfoil/Section.h"
#include "geometry/BestFit.h"
#include "geometry/Settings.h"
#include "tests/datafiles/CaptureSink.h"
#include "tests/output/PointListFixtures.h"

namespace point_lists_test {

namespace {

using listfix::Lines;
using listfix::MeasuredBlade;
using listfix::Numbers;

// Named on use: the test folder is made when the program starts.
std::string XyzPath() { return TestPath("FITGROUPS.XYZ"); }

std::string WriteXyz(CAnalysisFile& a)
{
    std::remove(XyzPath().c_str());
    a.WriteXyzFile();
    EXPECT_TRUE(a.m_outputFailures.empty());
    return ReadTestFile(XyzPath());
}

class SpecialXyzScope {
public:
    SpecialXyzScope() { SetSettingInt("Sorvi", "SpecialXYZ", 1); }
    ~SpecialXyzScope() { SetSettingInt("Sorvi", "SpecialXYZ", 0); }
};

TEST(PointLists, MeasuredPointsWithNormalsAsMeasuredOrUnderTheFirstFit)
{
    for (const bool bestFit : {false, true}) {
        SCOPED_TRACE(bestFit ? "XYZBESTFIT" : "as measured");
        auto a = MeasuredBlade({{0.4, -0.3, 1.5}, {0.0, 0.0, 0.0}});
        listfix::FitRows(*a);
        a->m_flavor->m_xyzBestFit = bestFit ? 1 : 0;
        const std::string text = WriteXyz(*a);
        outfix::ExpectGolden(text, bestFit ? "xyz-bestfit.XYZ" : "xyz-measured.XYZ");
        const std::vector<std::string> lines = Lines(text);
        ASSERT_EQ(lines.size(), 13u);
        EXPECT_EQ(lines[0], "XYZIJK");
        // The moved section lies back on its nominal profile only under the fit.
        double worst = 0.0;
        for (size_t i = 1; i <= 6; ++i) {
            const std::vector<double> v = Numbers(lines[i]);
            ASSERT_EQ(v.size(), 6u) << lines[i];
            EXPECT_NEAR(std::hypot(v[3], v[4]), 1.0, 1e-5);
            const double p[2] = {v[0], v[1]};
            worst = std::max(worst, a->m_model->GetSection(0)->GetProfile()->ClosestPoint(p, nullptr, nullptr, nullptr,
                                                                                            0.0, 0.0, 600));
        }
        if (bestFit)
            EXPECT_LT(worst, 1e-3);
        else
            EXPECT_GT(worst, 0.2);
    }
}

TEST(PointLists, SpecialXyzPutsTheEdgeChordOnXWhateverTheMotion)
{
    SpecialXyzScope special;
    auto still = MeasuredBlade({{0.0, 0.0, 0.0}}, 12);
    auto moved = MeasuredBlade({{3.0, -2.0, 4.0}}, 12);
    const std::vector<std::string> a = Lines(WriteXyz(*still)), b = Lines(WriteXyz(*moved));
    ASSERT_EQ(a.size(), 13u);
    ASSERT_EQ(a.size(), b.size());
    double maxX = 0.0;
    for (size_t i = 1; i < a.size(); ++i) {
        const std::vector<double> u = Numbers(a[i]), v = Numbers(b[i]);
        ASSERT_EQ(u.size(), 6u);
        ASSERT_EQ(v.size(), 6u);
        for (size_t k = 0; k < 6; ++k)
            EXPECT_NEAR(u[k], v[k], 1e-3) << "line " << i << " field " << k;
        maxX = std::max(maxX, u[0]);
        EXPECT_GT(u[0], -0.5) << "the LE point is the origin";
    }
    EXPECT_GT(maxX, 45.0) << "the chord of 50 runs along +x";
}

TEST(PointLists, SkewedSectionPointsAndNormalsInTheMachineFrame)
{
    // Four sections whose planes are tilted 6, 12, 18 and 24 degrees about an axis
    // in the machine's xy plane at 30 degrees to x, through a point off the z axis,
    // framed as a skewed nominal section is. The plane's normal is known exactly:
    // every line's point lies in its plane and its normal lies in it too, unit long,
    // turned with its point. The file's six decimals bound what it can show:
    // 5e-7 on each component, under 1e-6 on a dot product with a unit vector.
    const double tilts[] = {6.0, 12.0, 18.0, 24.0};
    const double d2r = std::acos(-1.0) / 180.0, phi = 30.0 * d2r;
    auto a = MeasuredBlade({{0.1, 0.2, 0.5}, {-0.2, 0.1, 0.3}, {0.3, -0.4, 0.0}, {0.0, 0.3, -0.2}});
    std::vector<std::array<double, 3>> normals, origins;
    for (int s = 0; s < 4; ++s) {
        const double theta = tilts[s] * d2r;
        const std::array<double, 3> N = {std::sin(theta) * std::sin(phi), -std::sin(theta) * std::cos(phi),
                                         std::cos(theta)};
        CSection& section = *a->m_model->GetSection(s);
        const std::array<double, 3> O = {3.0, -7.0, section.GetZ()};
        auto* frame = new CTransform(3);
        double n[3] = {N[0], N[1], N[2]};
        frame->SetFromNormal(n);
        for (int k = 0; k < 3; ++k)
            frame->m_origin[k] = frame->m_offset[k] = O[static_cast<size_t>(k)];
        section.SetFrame(frame);
        normals.push_back(N);
        origins.push_back(O);
    }
    const std::vector<std::string> lines = Lines(WriteXyz(*a));
    ASSERT_EQ(lines.size(), 25u);
    for (size_t s = 0; s < 4; ++s) {
        const CSection& section = *a->m_model->GetSection(static_cast<int>(s));
        const std::array<double, 3>& N = normals[s];
        const std::array<double, 3>& O = origins[s];
        double worstNormal = 0.0;
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE("tilt " + std::to_string(tilts[s]) + " point " + std::to_string(i));
            const std::vector<double> v = Numbers(lines[1 + 6 * s + static_cast<size_t>(i)]);
            ASSERT_EQ(v.size(), 6u);
            const double* p = v.data();
            const double* n = v.data() + 3;
            EXPECT_NEAR((p[0] - O[0]) * N[0] + (p[1] - O[1]) * N[1] + (p[2] - O[2]) * N[2], 0.0, 1e-6)
                << "the point lies in its section's plane";
            const double along = n[0] * N[0] + n[1] * N[1] + n[2] * N[2];
            worstNormal = std::max(worstNormal, std::abs(along));
            EXPECT_NEAR(along, 0.0, 1e-6) << "the normal lies in its section's plane";
            EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-6);
            // Turned back into the section's frame, point and normal are the measured ones.
            double q[3], m[3], back[3], turned[3];
            ASSERT_TRUE(section.GetMeasuredPoint(i, q, m));
            section.GetFrame()->Transform(p, 1, back);
            section.GetFrame()->Transform(n, 0, turned);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(back[k], q[k], 2e-6) << "point " << k;
                EXPECT_NEAR(turned[k], m[k], 2e-6) << "normal " << k;
            }
        }
        // A normal left in the section's frame would reach sin(tilt) along the plane's normal.
        EXPECT_LT(worstNormal, 1e-6);
    }
}

TEST(PointLists, QorGetsAPlainDatListThatNeverReplacesTheAnalysis)
{
    outfix::CustomerScope qor("QOR");
    auto a = MeasuredBlade({{0.0, 0.0, 0.0}});
    const std::string dat = TestPath("FITGROUPS.DAT");
    std::remove(dat.c_str());
    std::remove(XyzPath().c_str());
    a->WriteXyzFile();
    EXPECT_FALSE(FileExists(XyzPath()));
    const std::vector<std::string> lines = Lines(ReadTestFile(dat));
    ASSERT_EQ(lines.size(), 6u) << "no header";
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(','), std::string::npos) << line;
        EXPECT_EQ(Numbers(line).size(), 3u) << line;
    }

    CaptureSink sink;
    auto named = outfix::MakeAnalysis({"S1"}, {}, "PART.DAT");
    WriteTestFile("PART.DAT", "the analysis\n");
    named->WriteXyzFile();
    EXPECT_EQ(ReadTestFile(TestPath("PART.DAT")), "the analysis\n");
    ASSERT_EQ(named->m_outputFailures.size(), 1u);
    EXPECT_TRUE(sink.Has(10981));
}

// Row 0's nominal points: every point without a band but the listed ones, each moved
// off its nominal point by `off` along the outward normal (taken from its neighbours).
struct TablePoint {
    int index;
    double a, b, off;
};

void SetDeviations(CAnalysisFile& a, const std::vector<TablePoint>& points)
{
    CSection& s = *a.m_model->GetSection(0);
    const int n = s.GetNominalPointCount();
    a.m_nomPointDev.assign(1, std::vector<double>(static_cast<size_t>(n), 0.0));
    a.m_nomPointActX.assign(1, std::vector<double>(static_cast<size_t>(n), 0.0));
    a.m_nomPointActY.assign(1, std::vector<double>(static_cast<size_t>(n), 0.0));
    for (int i = 0; i < n; ++i)
        s.SetNominalTolerance(i, 0.0, 0.0);
    for (const TablePoint& p : points) {
        double prev[3], here[3], next[3];
        s.GetNominalPoint((p.index + n - 1) % n, prev[0], prev[1], prev[2]);
        s.GetNominalPoint(p.index, here[0], here[1], here[2]);
        s.GetNominalPoint((p.index + 1) % n, next[0], next[1], next[2]);
        double normal[2] = {next[1] - prev[1], prev[0] - next[0]};
        const double length = std::hypot(normal[0], normal[1]);
        const auto i = static_cast<size_t>(p.index);
        s.SetNominalTolerance(p.index, p.a, p.b);
        a.m_nomPointActX[0][i] = here[0] + p.off * normal[0] / length;
        a.m_nomPointActY[0][i] = here[1] + p.off * normal[1] / length;
        a.m_nomPointDev[0][i] = 0.5;  // what the zone-form evaluation stored
    }
}

TEST(PointLists, DeviationTableAtTheNominalPointsWithABand)
{
    const std::vector<TablePoint> points = {{20, -0.05, 0.05, 0.04}, {45, -1.0, 1.0, -0.02}, {60, 0.1, 0.1, 0.3},
                                            {100, -0.1, 0.2, 0.0}};
    for (const bool zav : {false, true})
        for (const bool stored : {false, true}) {
            SCOPED_TRACE(std::string(zav ? "ZAV" : "") + (stored ? " stored" : " computed"));
            outfix::CustomerScope customer(zav ? "ZAV" : "");
            auto a = MeasuredBlade({{0.0, 0.0, 0.0}});
            listfix::FitRows(*a);
            a->m_flavor->m_xyzFormat = 1;
            a->m_flavor->m_xyzBestFit = stored ? 1 : 0;
            SetDeviations(*a, points);
            const std::string text = WriteXyz(*a);
            if (!zav && !stored)
                outfix::ExpectGolden(text, "xyz-deviations.XYZ");
            const std::vector<std::string> lines = Lines(text);
            ASSERT_EQ(lines.size(), 6u) << "header, empty line, three banded points, end of row\n" << text;
            EXPECT_EQ(lines[0], "Sect, Num, NomX, NomY, NomZ, ActX, ActY, ActZ, Dev, -Tol, +Tol");
            EXPECT_EQ(lines[5], "");
            const int expectedNum[3] = {21, 46, 101};
            const double off[3] = {0.04, -0.02, 0.0};
            for (int k = 0; k < 3; ++k) {
                const std::vector<double> v = Numbers(lines[static_cast<size_t>(k) + 2]);
                ASSERT_EQ(v.size(), 10u);
                EXPECT_EQ(lines[static_cast<size_t>(k) + 2].rfind("S1, ", 0), 0u);
                EXPECT_EQ(v[0], expectedNum[k]);
                EXPECT_NEAR(v[7], stored ? 0.5 : off[k], stored ? 0.0 : 2e-4);
            }
            // The (-1, 1) band of customer ZAV is written as 0, 0.
            const std::vector<double> wide = Numbers(lines[3]);
            EXPECT_EQ(wide[8], zav ? 0.0 : -1.0);
            EXPECT_EQ(wide[9], zav ? 0.0 : 1.0);
        }
}

TEST(PointLists, DeviationTableWithoutTheZoneFormEvaluationHasOnlyItsHeader)
{
    CaptureSink sink;
    auto a = MeasuredBlade({{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}});
    a->m_flavor->m_xyzFormat = 1;
    EXPECT_EQ(WriteXyz(*a), "Sect, Num, NomX, NomY, NomZ, ActX, ActY, ActZ, Dev, -Tol, +Tol\n\n");
    EXPECT_TRUE(sink.Has(10987));
}

// Side table: set-up 1 general (every zone), 2 the LE, 3 the TE, the columns using
// groups 1 and 2 so both are fitted beside group 0.
std::unique_ptr<CAnalysisFile> SideTableBlade()
{
    auto a = MeasuredBlade({{0.05, -0.02, 0.3}}, 80);
    a->m_flavor->m_xyzFormat = 2;
    for (int k : {1, 2}) {
        FlavorBestFit& b = a->m_flavor->m_bestFits[static_cast<size_t>(k)];
        b = a->m_flavor->m_bestFits[0];
        b.zones = {0, 0, k == 1 ? 1 : 0, k == 2 ? 1 : 0};
    }
    fitfix::SetCalcs(*a, {{27, 1}, {28, 2}});
    listfix::FitRows(*a);
    return a;
}

// The first fit point of a CV or CC region of the fit, cyclically from start.
int FirstSidePoint(const CBestFit& fit, int start)
{
    const int n = fit.GetPointCount();
    for (int j = 0; j < n; ++j) {
        const int k = (start + j) % n;
        const int r = fit.m_region[static_cast<size_t>(k)];
        if (r == kRegionCV || r == kRegionCC)
            return k;
    }
    return -1;
}

TEST(PointLists, SideTableTakesTheEdgeSetUpsAndStartsTheSidesAtTheMeanTeIndex)
{
    for (const bool withTe : {true, false}) {
        SCOPED_TRACE(withTe ? "TE points" : "no TE points");
        auto a = SideTableBlade();
        CBestFit* le = fitfix::FitOf(*a, 0, 1);
        CBestFit* te = fitfix::FitOf(*a, 0, 2);
        CBestFit* general = fitfix::FitOf(*a, 0, 0);
        ASSERT_TRUE(le && te && general);
        int first = -1, last = -1, leCount = 0, teCount = 0;
        for (int k = 0; k < te->GetPointCount(); ++k) {
            if (!withTe && te->m_region[static_cast<size_t>(k)] == kRegionTE)
                te->m_region[static_cast<size_t>(k)] = kRegionNone;
            if (te->m_region[static_cast<size_t>(k)] == kRegionTE) {
                first = first < 0 ? k : first;
                last = k;
                ++teCount;
            }
        }
        for (int k = 0; k < le->GetPointCount(); ++k)
            leCount += le->m_region[static_cast<size_t>(k)] == kRegionLE;
        ASSERT_GT(leCount, 0);
        ASSERT_EQ(teCount > 0, withTe);
        const int start = withTe ? (first + last) / 2 : 0;
        if (withTe) {
            ASSERT_NE(FirstSidePoint(*general, start), FirstSidePoint(*general, 0)) << "the fixture shows the start";
        }

        const std::string text = WriteXyz(*a);
        if (withTe)
            outfix::ExpectGolden(text, "xyz-sides.XYZ");
        const std::vector<std::string> lines = Lines(text);
        ASSERT_GT(lines.size(), static_cast<size_t>(2 + leCount + teCount));
        EXPECT_EQ(lines[0], "Sect, Side, NomX, NomY, ActX, ActY, Dev");
        for (int i = 0; i < leCount; ++i)
            EXPECT_EQ(lines[static_cast<size_t>(2 + i)].rfind("S1, LE, ", 0), 0u);
        for (int i = 0; i < teCount; ++i)
            EXPECT_EQ(lines[static_cast<size_t>(2 + leCount + i)].rfind("S1, TE, ", 0), 0u);
        const std::vector<double> side = Numbers(lines[static_cast<size_t>(2 + leCount + teCount)]);
        ASSERT_EQ(side.size(), 5u);
        double nominal[2];
        general->GetNominalPoint(FirstSidePoint(*general, start), nominal);
        EXPECT_NEAR(side[0], nominal[0], 1e-6);
        EXPECT_NEAR(side[1], nominal[1], 1e-6);
    }
}

TEST(PointLists, SideTableLeavesOutARowWithoutAFitOfAChosenSetUp)
{
    CaptureSink sink;
    auto a = SideTableBlade();
    a->m_rowFitIndex[0][2] = -1;
    EXPECT_EQ(WriteXyz(*a), "Sect, Side, NomX, NomY, ActX, ActY, Dev\n\n");
    EXPECT_TRUE(sink.Has(10984));
}

}  // namespace

}  // namespace point_lists_test
