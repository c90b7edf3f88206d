// Section preparation: probe centres measured on analytic sections come back
// as their nominal shape (compensated points, raw points behind them, edge
// points, windows, camber line, edge thicknesses); the window rules of the
// change values; the failures and the section point file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "geometry/Circle.h"
#include "geometry/NurbCurve.h"
#include "platform/Messages.h"
#include "tests/analysis/PrepareFixtures.h"
#include "tests/datafiles/CaptureSink.h"

namespace prepare_test {

namespace {

using prepfix::At;
using prepfix::CurveDistance;
using prepfix::Gap;
using prepfix::kFitTolerance;
using prepfix::kRadius;

// The four windows of a curve set as points: start and end of side A, side B, LE, TE.
std::vector<std::array<double, 2>> WindowEnds(const CSection& s, bool measured)
{
    std::vector<std::array<double, 2>> ends;
    for (int i = 0; i < 4; ++i) {
        const CCurve* w = measured ? s.GetMeasuredCurve(i) : s.GetCurve(i);
        const CCurve& base = measured ? *s.GetMeasuredProfile() : *s.GetProfile();
        ends.push_back(At(base, w->GetStartParam()));
        ends.push_back(At(base, w->GetEndParam()));
    }
    return ends;
}

// Whether profile parameter t lies in window w of a closed curve of period P.
bool InWindow(const CCurve& w, double t, double P)
{
    return compfix::Wrap(t - w.GetStartParam(), 0.0, P) <= w.GetEndParam() - w.GetStartParam();
}

// Every shape measured all round (a PARTIAL nose over its run only) comes back
// as its nominal: the compensated points on the nominal profile with their raw
// points a probe radius away, measured windows where the re-cut nominal windows
// are, the camber line along the nominal one, the edge points and thicknesses
// where the nominal puts them.
TEST(PrepareTest, AnalyticSectionsComeBackAsTheirNominal)
{
    struct Case {
        const char* name;
        std::string text;
        int nose, tail;  // end types
    } const cases[] = {
        {"ELLIPSE", prepfix::EllipseText("ELLIPSE"), 0, 0},
        {"ROUND", prepfix::NacaText("ROUND", 0), 0, 0},
        {"SQUARE", prepfix::NacaText("SQUARE", 1), 0, 1},
        {"PNOSE", prepfix::PartialNoseText("PNOSE"), 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = prepfix::MakeAnalysis(c.name, c.text);
        CSection& s = prepfix::Section(*a);
        ASSERT_EQ(s.GetNoseType(), c.nose);
        ASSERT_EQ(s.GetTailType(), c.tail);
        // The same section untouched by the preparation, for the nominal truths.
        auto pristineModel = compfix::Model(std::string(c.name) + "N", c.text);
        CSection& nominal = *pristineModel->GetSection(0);

        compfix::Cut cut{c.nose == 2 ? CSection::kLeadingEdge : -1};
        const compfix::Measurement m = prepfix::Centres(s, 600, &cut);
        // Scanned from somewhere else; the reader's alignment puts it in order.
        // A PARTIAL nose is scanned from one side of its cut to the other.
        const int first = c.nose == 2 ? cut.breakIndex + 1 : m.Count() / 3;
        prepfix::AddAligned(*a, prepfix::RecordOf(m, c.name, first));
        ASSERT_TRUE(c.nose != 2 || a->m_measRecords[0].m_leBreakIndex == cut.breakIndex);

        int failed = -1;
        ASSERT_TRUE(a->PrepareSections(failed)) << a->GetErrorText();
        EXPECT_EQ(failed, 0);
        const MeasRecord& r = a->m_measRecords[0];
        // Nothing is removed with the defaults; only where the probe rolled round a
        // square corner do its contacts meet in the corner, and the fit keeps one.
        if (c.tail == 1) {
            ASSERT_LE(r.m_pointCount, m.Count());
            ASSERT_GE(r.m_pointCount, m.Count() - 4);
        } else {
            ASSERT_EQ(r.m_pointCount, m.Count());
        }

        // Compensated points on the nominal, each with its own raw point behind it.
        const CCurve& N = *nominal.GetProfile();
        double worst = 0.0;
        for (int k = 0; k < r.m_pointCount; ++k) {
            const double p[2] = {r.m_x[k], r.m_y[k]}, raw[2] = {r.m_rawX[k], r.m_rawY[k]};
            ASSERT_NEAR(Distance(p, raw, 2), kRadius, 1e-9) << k;
            ASSERT_NEAR(r.m_rawZ[k], prepfix::kZ, 1e-9);
            double foot[2], t = 0.0;
            const double d = N.ClosestPoint(p, foot, &t, nullptr, 0.0, 0.0, 1000);
            worst = std::max(worst, d);
        }
        EXPECT_LT(worst, kFitTolerance);

        // The measured curves exist and the measured profile is the compensated one.
        const CCurve* M = s.GetMeasuredProfile();
        ASSERT_NE(M, nullptr);
        for (int i = 0; i < 5; ++i)
            ASSERT_NE(s.GetMeasuredCurve(i), nullptr) << i;
        const CCurve& meaLe = *s.GetMeasuredCurve(CSection::kLeadingEdge);
        const double span = M->GetEndParam() - M->GetStartParam();
        double worstProfile = 0.0;
        for (int i = 0; i < 1000; ++i) {
            const double tm = M->GetStartParam() + span * i / 1000;
            // Over a PARTIAL cut the profile bridges the gap where nothing was measured.
            if (c.nose == 2 && InWindow(meaLe, tm, span))
                continue;
            const auto p = At(*M, tm);
            double foot[2], t = 0.0;
            const double d = N.ClosestPoint(p.data(), foot, &t, nullptr, 0.0, 0.0, 1000);
            // The closed fit through a face measured point by point turns its sharp
            // corners with an overshoot of the point spacing's order; the points
            // themselves are checked above, there too.
            if (c.tail == 1 && InWindow(*nominal.GetCurve(CSection::kTrailingEdge), t, N.GetPeriod()))
                continue;
            worstProfile = std::max(worstProfile, d);
        }
        EXPECT_LT(worstProfile, kFitTolerance);

        // Measured and re-cut nominal windows end at the same places (at a
        // PARTIAL cut, at the points either side of it: within a point spacing).
        const auto mea = WindowEnds(s, true), nom = WindowEnds(s, false);
        for (size_t e = 0; e < mea.size(); ++e)
            EXPECT_LT(Gap(mea[e], nom[e]), c.nose == 2 ? 0.15 : 0.05) << "window end " << e;
        if (c.nose == 2) {
            // The LE window spans the cut: from the compensated point before it
            // to the one after it; the nominal LE window is the whole LE curve.
            const int k = r.m_leBreakIndex;
            const double before[2] = {r.m_x[k], r.m_y[k]}, after[2] = {r.m_x[k + 1], r.m_y[k + 1]};
            EXPECT_LT(Gap(At(*M, meaLe.GetStartParam()), {before[0], before[1]}), 1e-3);
            EXPECT_LT(Gap(At(*M, meaLe.GetEndParam()), {after[0], after[1]}), 1e-3);
            const CCurve& pristineLe = *nominal.GetCurve(CSection::kLeadingEdge);
            EXPECT_LT(Gap(nom[4], At(N, pristineLe.GetStartParam())), 1e-9);
            EXPECT_LT(Gap(nom[5], At(N, pristineLe.GetEndParam())), 1e-9);
        } else {
            // Without change values the windows keep the nominal edge sizes.
            for (int curve : {CSection::kLeadingEdge, CSection::kTrailingEdge}) {
                const CCurve& w = *nominal.GetCurve(curve);
                EXPECT_LT(Gap(nom[2 * curve], At(N, w.GetStartParam())), 1e-3) << curve;
            }
        }

        // Edge points: on the measured edge windows, where the nominal camber
        // line's end rays put the nominal ones.
        double nomLe[2], nomTe[2];
        ASSERT_EQ(nominal.FindEdgePoints(0, nomLe, nomTe, nullptr, nullptr, nullptr, nullptr), 1);
        if (c.nose != 2) {
            EXPECT_LT(Gap({r.m_lePoint[0], r.m_lePoint[1]}, {nomLe[0], nomLe[1]}), 0.03);
            EXPECT_LT(Gap(At(*M, meaLe.GetRefParam()), {r.m_lePoint[0], r.m_lePoint[1]}), 1e-6);
        }
        if (c.tail != 1) {
            EXPECT_LT(Gap({r.m_tePoint[0], r.m_tePoint[1]}, {nomTe[0], nomTe[1]}), 0.03);
            const CCurve& meaTe = *s.GetMeasuredCurve(CSection::kTrailingEdge);
            EXPECT_LT(Gap(At(*M, meaTe.GetRefParam()), {r.m_tePoint[0], r.m_tePoint[1]}), 1e-6);
        }

        // The camber line follows the nominal one.
        EXPECT_LT(prepfix::LargestDistance(*s.GetMeasuredCurve(CSection::kMeanCamber),
                                           *nominal.GetCurve(CSection::kMeanCamber), 0.1, 0.9),
                  0.05);

        // Every measured point evaluated, both sides found.
        ASSERT_EQ(s.GetMeasuredPointCount(), r.m_pointCount);
        int regions[5] = {0, 0, 0, 0, 0};
        for (int k = 0; k < r.m_pointCount; ++k)
            ++regions[s.GetMeasuredRegion(k)];
        EXPECT_GT(regions[CSection::kRegionCV], 20);
        EXPECT_GT(regions[CSection::kRegionCC], 20);
        EXPECT_GT(regions[CSection::kRegionLE], 0);
        EXPECT_GT(regions[CSection::kRegionTE], 0);

        // Edge thickness records: a round end by its camber-line circle, as the
        // nominal one; a SQUARE or PARTIAL end none.
        const struct {
            int edge, type;
            const double* record;
        } edges[2] = {{CSection::kLeadingEdge, c.nose, s.GetLeEdgeThickness()},
                      {CSection::kTrailingEdge, c.tail, s.GetTeEdgeThickness()}};
        for (const auto& e : edges) {
            SCOPED_TRACE(e.edge);
            if (e.type != 0) {
                EXPECT_EQ(e.record[0], 0.0);
                EXPECT_EQ(e.record[1], 0.0);
                EXPECT_EQ(e.record[2], -1.0);
                continue;
            }
            double mc[2], md = 0, nc[2], nd = 0;
            ASSERT_EQ(nominal.GetEdgeThickness(e.edge, 0, mc, &md, nc, &nd, nullptr, 1.0, nullptr), 0)
                << "the untouched section has no measured curves";
            ASSERT_EQ(s.GetEdgeThickness(e.edge, 0, mc, &md, nc, &nd, nullptr, 1.0, nullptr), 1);
            EXPECT_EQ(e.record[0], mc[0]);
            EXPECT_EQ(e.record[1], mc[1]);
            EXPECT_EQ(e.record[2], md);
            // The measured camber line ends further in (its backoff is larger).
            EXPECT_NEAR(md, nd, 0.1);
        }
    }
}

// The sample blade, prepared as the run command prepares it: every section
// comes back onto its nominal through the motion it was measured with.
TEST(PrepareTest, SampleBladeComesBackThroughItsKnownMotions)
{
    const std::string samples = std::string(SORVI_SOURCE_DIR) + "/samples/";
    std::filesystem::create_directories(TestPath("prepsample"));
    for (const char* f : {"BLADE.RPT", "BLADE.FLV", "BLADE.TOL"})
        std::filesystem::copy_file(samples + f, TestPath(std::string("prepsample/") + f),
                                   std::filesystem::copy_options::overwrite_existing);
    std::string math = TestPath("prepsample/BLADE.MTH");
    CNominalFile nominalFile(samples + "BLADE.NOM", nullptr, "", math);
    ASSERT_TRUE(nominalFile.IsOK()) << nominalFile.GetErrorText();
    CSorvi pristine(math);

    // name -> dx, dy, turn (degrees, about the origin of the plane)
    std::map<std::string, std::array<double, 3>> motions;
    std::ifstream in(samples + "BLADE_MOTIONS.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '!')
            continue;
        std::istringstream words(line);
        std::string name;
        std::array<double, 3> v{};
        words >> name >> v[0] >> v[1] >> v[2];
        motions[name] = v;
    }
    ASSERT_EQ(motions.size(), 6u);

    CAnalysisFile a(TestPath("prepsample/BLADE.RPT"), 1);
    ASSERT_TRUE(a.Read()) << a.GetErrorText();
    int failed = -1;
    ASSERT_TRUE(a.PrepareSections(failed)) << a.GetErrorText();
    EXPECT_EQ(failed, 0);
    ASSERT_EQ(a.m_sectionCount, 6);
    for (int i = 0; i < a.m_sectionCount; ++i) {
        const MeasRecord& r = a.m_measRecords[static_cast<size_t>(i)];
        SCOPED_TRACE(r.m_name);
        ASSERT_EQ(motions.count(r.m_name), 1u);
        const auto& [dx, dy, turn] = motions[r.m_name];
        const double angle = -turn * std::acos(-1.0) / 180, cs = std::cos(angle), sn = std::sin(angle);
        const auto back = [&](double x, double y) {
            x -= dx;
            y -= dy;
            return std::array<double, 2>{cs * x - sn * y, sn * x + cs * y};
        };
        const CSection* nominal = nullptr;
        for (int k = 0; k < pristine.GetSectionCount(); ++k)
            if (pristine.GetSection(k)->GetName() == r.m_name)
                nominal = pristine.GetSection(k);
        ASSERT_NE(nominal, nullptr);
        const CCurve& N = *nominal->GetProfile();
        double worst = 0.0;
        for (int k = 0; k < r.m_pointCount; ++k) {
            const auto p = back(r.m_x[k], r.m_y[k]);
            double foot[2], t = 0.0;
            const double d = N.ClosestPoint(p.data(), foot, &t, nullptr, 0.0, 0.0, 1000);
            worst = std::max(worst, d);
        }
        EXPECT_LT(worst, 2 * kFitTolerance);
        double nomLe[2], nomTe[2];
        ASSERT_EQ(nominal->FindEdgePoints(0, nomLe, nomTe, nullptr, nullptr, nullptr, nullptr), 1);
        EXPECT_LT(Gap(back(r.m_lePoint[0], r.m_lePoint[1]), {nomLe[0], nomLe[1]}), 0.05);
        // A square tail's TE point too: where the nominal puts it, on the face.
        EXPECT_LT(Gap(back(r.m_tePoint[0], r.m_tePoint[1]), {nomTe[0], nomTe[1]}), 0.05);
    }
}

// What stops a preparation, and what it passes over. The section is spoiled
// after the record was read, as a model could arrive.
TEST(PrepareTest, SectionsThatCannotBePreparedStopItNamingThemselves)
{
    struct Case {
        const char* why;
        void (*spoil)(CAnalysisFile&, CSection&);
        int message;  // 0: prepares
    } const cases[] = {
        {"record named after no model section",
         [](CAnalysisFile& a, CSection&) { a.m_measRecords[0].m_name = "NOPE"; }, 10131},
        {"nominal LE curve a point circle",
         [](CAnalysisFile&, CSection& s) {
             const double c[3] = {0, 0, 0};
             s.SetCurve(CSection::kLeadingEdge, new CCircle(c, c, c, 0.0));
         },
         10185},
        {"nominal TE curve without its edge point",
         [](CAnalysisFile&, CSection& s) { s.GetCurve(CSection::kTrailingEdge)->SetRefParam(-1.0); }, 10185},
        {"nominal camber line missing",
         [](CAnalysisFile&, CSection& s) { s.SetCurve(CSection::kMeanCamber, nullptr); }, 10185},
        {"nominal side A missing",
         [](CAnalysisFile&, CSection& s) { s.SetCurve(CSection::kSideA, nullptr); }, 10125},
        {"record of fewer than 10 points passed over",
         [](CAnalysisFile& a, CSection&) { a.m_measRecords[0].m_pointCount = 9; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto a = prepfix::MakeAnalysis("FAIL", prepfix::NacaText("S1", 0));
        CSection& s = prepfix::Section(*a);
        const compfix::Measurement m = prepfix::Centres(s, 200);
        prepfix::AddAligned(*a, prepfix::RecordOf(m, "S1"));
        prepfix::AddAligned(*a, prepfix::RecordOf(m, "S1", 50));
        c.spoil(*a, s);
        const MeasRecord before = a->m_measRecords[1];

        int failed = -1;
        const bool ok = a->PrepareSections(failed);
        EXPECT_EQ(failed, 0);
        const MeasRecord& r = a->m_measRecords[0];
        if (c.message == 0) {
            EXPECT_TRUE(ok) << a->GetErrorText();
            EXPECT_EQ(r.m_pointCount, 9);
            EXPECT_NE(a->m_measRecords[1].m_x, before.m_x);  // the next record was prepared
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(a->GetErrorText(), FormatMessage(c.message, {r.m_name, a->GetPathName()}));
        EXPECT_EQ(a->GetErrorMessage(), c.message);
        EXPECT_NE(a->GetErrorText().find(r.m_name), std::string::npos);
        // The preparation stopped there: the next record keeps its points as read.
        EXPECT_EQ(a->m_measRecords[1].m_pointCount, before.m_pointCount);
        EXPECT_EQ(a->m_measRecords[1].m_x, before.m_x);
        EXPECT_EQ(a->m_measRecords[1].m_lePoint, before.m_lePoint);
    }
}

// A PARTIAL nose whose run is open after its last point pairs that point with
// point 0; one open after point 0 has no nose-end index (0 means none), so its
// LE window is cut at the search distance instead of at the cut's points.
TEST(PrepareTest, PartialNoseOpenAtTheEndsOfTheRun)
{
    for (const bool afterLast : {true, false}) {
        SCOPED_TRACE(afterLast ? "open after the last point" : "open after point 0");
        auto a = prepfix::MakeAnalysis("PEND", prepfix::PartialNoseText("S1"));
        CSection& s = prepfix::Section(*a);
        compfix::Cut cut{CSection::kLeadingEdge};
        const compfix::Measurement m = prepfix::Centres(s, 600, &cut);
        const int n = m.Count();
        // Laid out so that the cut falls after point n - 1 (or after point 0).
        const int first = afterLast ? cut.breakIndex + 1 : cut.breakIndex;
        const int breakIndex = afterLast ? n - 1 : 0;
        prepfix::AddLaidOut(*a, prepfix::RecordOf(m, "S1", first), breakIndex, -1);

        int failed = -1;
        ASSERT_TRUE(a->PrepareSections(failed)) << a->GetErrorText();
        const MeasRecord& r = a->m_measRecords[0];
        ASSERT_EQ(r.m_pointCount, n);
        const CCurve& M = *s.GetMeasuredProfile();
        const CCurve& le = *s.GetMeasuredCurve(CSection::kLeadingEdge);
        const auto start = At(M, le.GetStartParam()), end = At(M, le.GetEndParam());
        const int k = breakIndex, next = (breakIndex + 1) % n;
        const double gapStart = Gap(start, {r.m_x[k], r.m_y[k]}), gapEnd = Gap(end, {r.m_x[next], r.m_y[next]});
        if (afterLast) {
            EXPECT_LT(gapStart, 1e-3);
            EXPECT_LT(gapEnd, 1e-3);
        } else {
            EXPECT_GT(std::max(gapStart, gapEnd), 0.1);
        }
        // The compensated points still lie on the nominal away from the cut.
        const CCurve& N = *s.GetProfile();
        for (int j = 0; j < n; j += 10) {
            const double p[2] = {r.m_x[j], r.m_y[j]};
            EXPECT_LT(CurveDistance(N, p), kFitTolerance) << j;
        }
    }
}

// The LE windows by the change values: the nominal LE window (and the measured
// one with it) is cut at the search distance, by the camber-line rule of the
// recipe or of the change value's method code, or at the stack distance.
TEST(PrepareTest, LeWindowsFollowTheChangeValues)
{
    const std::string text = prepfix::NacaText("S1", 0);
    auto pristineModel = compfix::Model("WINN", text);
    CSection& nominal = *pristineModel->GetSection(0);
    CCurve& N = *nominal.GetProfile();
    const auto nomCurve = [&](int i) { return nominal.GetCurve(i); };
    // The nominal LE window ends by the camber-line rule on the untouched section.
    const auto byMcl = [&](int mode, int side, double value) {
        double t1 = 0, t2 = 0;
        EXPECT_TRUE(nominal.CalcMclEdge(CSection::kLeadingEdge, 0, mode, side, value, &N, nomCurve(4), nomCurve(2),
                                        nomCurve(3), nomCurve(0), nomCurve(1), &t1, &t2));
        return std::vector<std::array<double, 2>>{At(N, t1), At(N, t2)};
    };
    double L[2];
    N.Evaluate(L, nomCurve(CSection::kLeadingEdge)->GetRefParam(), nullptr, nullptr);
    const double stack = std::hypot(L[0], L[1]) - 1.0;  // cuts the profile either side of the LE

    // Prepares the section with the given set-up; the nominal LE window's end points.
    const auto prepare = [&](const char* why, bool withTolerance, double change, int code, int mclPoint,
                             int fromStack) {
        SCOPED_TRACE(why);
        auto a = prepfix::MakeAnalysis("WIN", text);
        CSection& s = prepfix::Section(*a);
        if (withTolerance)
            prepfix::AddTolerance(*a, "S1", change, code);
        a->m_flavor->m_options[CFlavorFile::OPT_MCLPOINTLE] = mclPoint;
        a->m_flavor->m_fromStack = fromStack;
        prepfix::AddAligned(*a, prepfix::RecordOf(prepfix::Centres(s, 300), "S1"));
        int failed = -1;
        EXPECT_TRUE(a->PrepareSections(failed)) << a->GetErrorText();
        const auto nom = WindowEnds(s, false), mea = WindowEnds(s, true);
        // The measured LE window is cut the same way on the compensated profile.
        EXPECT_LT(Gap(mea[4], nom[4]), 0.02);
        EXPECT_LT(Gap(mea[5], nom[5]), 0.02);
        return std::vector<std::array<double, 2>>{nom[4], nom[5]};
    };
    const auto expectSame = [](const std::vector<std::array<double, 2>>& got,
                               const std::vector<std::array<double, 2>>& want, double within) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t e = 0; e < got.size(); ++e)
            EXPECT_LT(Gap(got[e], want[e]), within) << "end " << e;
    };

    // Not given (no tolerance section, or one without the value): the nominal LE curve as it was.
    const CCurve& le = *nomCurve(CSection::kLeadingEdge);
    // It starts where the LE curve starts and ends as far from the LE point on the other side.
    const auto leStart = At(N, le.GetStartParam());
    const double size = Gap(leStart, {L[0], L[1]});
    for (const bool withTolerance : {false, true}) {
        const auto ends = prepare(withTolerance ? "LE_CHANGE not given" : "no tolerance section", withTolerance,
                                  -1e20, -1, 0, 0);
        EXPECT_LT(Gap(ends[0], leStart), 1e-4);
        EXPECT_NEAR(Gap(ends[1], {L[0], L[1]}), size, 1e-4);
    }

    // Given: the camber-line rule of the recipe, or of the method code (31: mode 3, side 1).
    expectSame(prepare("LE_CHANGE 2", true, 2.0, -1, 0, 0), byMcl(0, 0, 2.0), 1e-6);
    const auto coded = prepare("LE_CHANGE 1 code 31 over MCLPOINTLE 2", true, 1.0, 31, 2, 0);
    expectSame(coded, byMcl(3, 1, 1.0), 1e-6);
    // Stack y with the x pickup: a horizontal cut through the camber line at y = 1.
    EXPECT_NEAR(coded[0][1], coded[1][1], 1e-5);

    // FROMSTACK: a positive value is a distance from the stack origin.
    const auto fromStack = prepare("FROMSTACK with LE_CHANGE past the LE", true, stack, -1, 0, 1);
    for (const auto& p : fromStack)
        EXPECT_NEAR(std::hypot(p[0], p[1]), stack, 1e-4);
    // LE_CHANGE 0 is no stack distance: the LE is cut as without FROMSTACK.
    expectSame(prepare("FROMSTACK with LE_CHANGE 0", true, 0.0, -1, 0, 1),
               prepare("LE_CHANGE 0", true, 0.0, -1, 0, 0), 1e-9);
}

// The raw point behind a compensated point is the first MapRecord within
// 1e-5 of it, whichever way it is searched.
TEST(PrepareTest, RawPointSearchFindsTheFirstMatch)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<MapRecord> maps;
    const auto add = [&](double x, double y) {
        MapRecord m;
        m.x = x;
        m.y = y;
        maps.push_back(m);
    };
    add(1.0, 2.0);         // 0
    add(1.0 + 4e-6, 2.0);  // 1: within the distance of 0, after it
    add(5.0, 5.0);         // 2
    add(nan, 1.0);         // 3
    add(inf, 0.0);         // 4
    add(5.0, 5.0);         // 5: the same as 2, after it
    add(-3.0, 7.0);        // 6
    add(-3.0 + 9.9e-6, 7.0);  // 7
    add(0.999995, 2.0);       // 8: within the distance of (1, 2)
    const struct {
        double x, y;
        int want;
    } queries[] = {
        {1.0, 2.0, 0},          {1.0 + 4e-6, 2.0, 0}, {1.0 + 1.2e-5, 2.0, 1}, {5.0, 5.0, 2},
        {5.0, 5.0 + 1.1e-5, -1},  {-3.0 + 0.5e-5, 7.0, 6}, {-3.0 + 1.5e-5, 7.0, 7}, {0.999988, 2.0, 8},
        {nan, 1.0, -1},         {inf, 0.0, -1},        {100.0, 100.0, -1},
    };
    const CMapRecordIndex index(maps);
    for (const auto& q : queries) {
        SCOPED_TRACE(testing::Message() << q.x << " " << q.y);
        EXPECT_EQ(CMapRecordIndex::FindLinear(maps, q.x, q.y), q.want);
        EXPECT_EQ(index.Find(q.x, q.y), q.want);
    }
    // Many records close together: the same answer as the search of all.
    std::vector<MapRecord> dense;
    for (int k = 0; k < 2000; ++k) {
        MapRecord m;
        m.x = std::sin(k * 0.37) * 1e-4;
        m.y = std::cos(k * 0.11) * 1e-4;
        dense.push_back(m);
    }
    const CMapRecordIndex denseIndex(dense);
    for (int k = 0; k < 500; ++k) {
        const double x = std::sin(k * 1.3) * 1.2e-4, y = std::cos(k * 0.7) * 1.2e-4;
        ASSERT_EQ(denseIndex.Find(x, y), CMapRecordIndex::FindLinear(dense, x, y)) << k;
    }
}

// With SAVEBCD the section point file gets the points as read, before
// compensation; a file that cannot be written is said with its path, and the
// preparation goes on. The status bar names the section.
TEST(PrepareTest, SectionPointFileTakesThePointsAsRead)
{
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "not writable");
        auto a = prepfix::MakeAnalysis("BCSPREP", prepfix::NacaText("S1", 0));
        if (!writable)
            a = std::make_unique<CAnalysisFile>(TestPath("no-such-folder/BCSPREP.RPT"), 0);
        if (!writable) {
            a->m_model = compfix::Model("BCSPREPX", prepfix::NacaText("S1", 0));
            a->m_flavor = std::make_unique<CFlavorFile>(std::string(), std::string());
            a->m_probeRadius = kRadius;
        }
        a->m_flavor->m_options[CFlavorFile::OPT_SAVEBCD] = 1;
        CSection& s = prepfix::Section(*a);
        prepfix::AddAligned(*a, prepfix::RecordOf(prepfix::Centres(s, 200), "S1"));
        const MeasRecord asRead = a->m_measRecords[0];
        CaptureSink sink;
        int failed = -1;
        ASSERT_TRUE(a->PrepareSections(failed)) << a->GetErrorText();
        EXPECT_EQ(sink.status, std::vector<std::string>{FormatMessage(10159) + " S1 - " + FormatMessage(10232)});
        const std::string path = a->GetResultPath(".BCS");
        if (!writable) {
            EXPECT_EQ(sink.Ids(), std::vector<int>{10940});
            ASSERT_FALSE(sink.shown.empty());
            EXPECT_NE(sink.shown[0].text.find(path), std::string::npos);
            EXPECT_NE(a->m_measRecords[0].m_x, asRead.m_x);  // prepared all the same
            continue;
        }
        EXPECT_TRUE(sink.shown.empty());
        const std::string bcs = ReadTestFile(path);
        // The LE point as read opens the block; the compensated one is elsewhere.
        const auto k = static_cast<size_t>(asRead.m_leIndex);
        const std::string first = FormatText("%10.5f %10.5f", asRead.m_x[k], asRead.m_y[k]);
        EXPECT_NE(bcs.find("S1\r\n" + first), std::string::npos);
        EXPECT_EQ(std::count(bcs.begin(), bcs.end(), '\n'), 3 + 1 + asRead.m_pointCount + 1);
    }
}

}  // namespace

}  // namespace prepare_test
