// The form plot of a measured section, drawn on a recording context over NACA and slot
// sections whose deviations are made by hand: fit points placed a chosen distance off the
// nominal profile along its normal, so every deviation, pen and label is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include "airfoil/MclStock.h"
#include "airfoil/Sorvi.h"
#include "geometry/BestFit.h"
#include "geometry/Settings.h"
#include "report/FormPlotPass.h"
#include "report/PlotTransform.h"
#include "report/QtDrawContext.h"
#include "tests/airfoil/MeasuredFixtures.h"
#include "tests/report/ComponentFixtures.h"
#include "tests/report/RecordingDrawContext.h"

namespace form_plot_test {

namespace {

// Colours told apart by the tests (the defaults share green and red between plus and minus).
constexpr DrawColor kPlusIn = 0x00A000;
constexpr DrawColor kMinusIn = 0x00C000;
constexpr DrawColor kPlusOut = 0x0000A0;
constexpr DrawColor kMinusOut = 0x0000C0;
constexpr DrawColor kPlusTol = 0xA00000;
constexpr DrawColor kMinusTol = 0xC00000;
constexpr DrawColor kGrey = 5592405;

// Distinct colours, and only what a test asks for drawn: no nominal curves, no band, no
// sampled measured curve.
fixture::ScopedSettings QuietSettings(std::vector<fixture::ScopedSettings::Entry> more = {})
{
    std::vector<fixture::ScopedSettings::Entry> e = {
        {"PlusInTolColor", static_cast<int>(kPlusIn), 65280},
        {"MinusInTolColor", static_cast<int>(kMinusIn), 65280},
        {"PlusOutTolColor", static_cast<int>(kPlusOut), 255},
        {"MinusOutTolColor", static_cast<int>(kMinusOut), 255},
        {"PlusTolColor", static_cast<int>(kPlusTol), 16711680},
        {"MinusTolColor", static_cast<int>(kMinusTol), 16711680},
        {"NominalCurves", 0, 1},
        {"ToleranceCurves", 0, 1},
        {"MeasuredCurve", 0, 1},
    };
    for (auto& m : more) {
        auto it = std::find_if(e.begin(), e.end(), [&](auto& x) { return x.key == m.key; });
        if (it != e.end())
            *it = m;
        else
            e.push_back(m);
    }
    return fixture::ScopedSettings(std::move(e));
}

CSection& Naca()
{
    static std::unique_ptr<CSorvi> model = std::make_unique<CSorvi>(NacaMath("FPNACA", 0.04, 0.12));
    return *model->GetSection(0);
}

// The unit normal (dy, -dx) of nominal curve `curve` at fraction u of its range, and the point.
void CurvePoint(const CSection& s, int curve, double u, double* p, double* m)
{
    const CCurve* c = s.GetCurve(curve);
    const double t = c->GetStartParam() + u * (c->GetEndParam() - c->GetStartParam());
    double d[2];
    c->Evaluate(p, t, d, nullptr);
    const double len = std::hypot(d[0], d[1]);
    m[0] = d[1] / len;
    m[1] = -d[0] / len;
}

// A fit point on nominal curve `curve` at fraction u, measured `dev` off along the normal.
struct FitPoint {
    int curve;
    double u;
    double dev;
};

std::unique_ptr<CBestFit> MakeFit(const CSection& s, const std::vector<FitPoint>& points)
{
    auto fit = std::make_unique<CBestFit>(static_cast<int>(points.size()));
    for (size_t j = 0; j < points.size(); ++j) {
        double p[2], m[2];
        CurvePoint(s, points[j].curve, points[j].u, p, m);
        const int i = static_cast<int>(j);
        fit->SetNominalPoint(i, p[0], p[1]);
        fit->SetFittedPoint(i, p[0] + points[j].dev * m[0], p[1] + points[j].dev * m[1]);
        fit->m_region[j] = points[j].curve;
    }
    return fit;
}

// Every input of a drawing, with the plain defaults.
struct Args {
    double plus = 0.002, minus = -0.002, widening = 0.0, sideMag = 1.0, edgeMag = 1.0;
    const CBestFit* fit = nullptr;
    std::array<int, 4> sides{1, 1, 1, 1};
    int whiskerMode = 0;
    std::vector<double> whiskers;
    int markers = 0;
    std::vector<double> mx, my, mdx, mdy;
    bool zoneForm = false;
    int thickness = 0;
    int stockMinMax = 0;
    int stockPlot = 0;
};

struct Plot {
    explicit Plot(const CSection& s, DrawRect rect = {0, 0, 1000, 700})
    {
        double lo[2], hi[2];
        s.GetNominalBounds(-1, lo, hi);
        ok = map.Init(&s, rect, lo, hi, dc, 0.0);
        dc.calls.clear();
    }
    // Draws; the out-of-tolerance flag.
    bool Draw(const CSection& s, const Args& a)
    {
        bool out = true;
        s.DrawFormPlot(dc, map, a.plus, a.minus, a.widening, a.sideMag, a.edgeMag, a.fit, a.sides.data(), out,
                       a.whiskerMode, a.whiskers, a.markers, a.mx, a.my, a.mdx, a.mdy, a.zoneForm, a.thickness,
                       a.stockMinMax, a.stockPlot);
        return out;
    }
    DrawPoint Device(const double* p) const
    {
        DrawPoint d{-1, -1};
        map.WorldToDevice(p, d, true);
        return d;
    }
    std::vector<DrawCall> Lines() const { return dc.Of(DrawCall::Line); }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const DrawCall& c : dc.Of(DrawCall::Text))
            out.push_back(c.text);
        return out;
    }
    CRecordingDrawContext dc;
    CPlotTransform map;
    bool ok = false;
};

bool Near(DrawPoint a, DrawPoint b, int tolerance = 1)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

} // namespace

// --- Measured points: classification, legs, labels ----------------------------------------------

TEST(FormPlotPoints, DeviationsAreJudgedAgainstTheWidenedBandAndLabelledByTheirExcess)
{
    const CSection& s = Naca();
    auto quiet = QuietSettings();
    struct Case {
        double dev, plus, minus, widening;
        DrawColor pen;
        bool out;
        const char* label; // whisker mode 1: the excess over the tolerance, not over the widened limit
        const char* why;
    } cases[] = {
        {0.003, 0.002, -0.002, 0.0005, kPlusOut, true, " 0.0010 ", "above the widened limit"},
        {0.0024, 0.002, -0.002, 0.0005, kPlusIn, false, nullptr, "above the tolerance, inside the widening"},
        {0.0015, 0.002, -0.002, 0.0, kPlusIn, false, nullptr, "inside, positive"},
        {-0.0001, 0.002, -0.002, 0.0, kMinusIn, false, nullptr, "inside, negative"},
        {-0.0024, 0.002, -0.002, 0.0005, kMinusIn, false, nullptr, "below the tolerance, inside the widening"},
        {-0.003, 0.002, -0.002, 0.0005, kMinusOut, true, " -0.0010 ", "below the widened limit"},
        {0.01, 0.001, 0.001, 0.0, kGrey, false, nullptr, "equal tolerances: no tolerance at all"},
        {-0.01, 0.0, 0.0, 0.0, kGrey, false, nullptr, "both tolerances 0"},
    };
    for (const Case& c : cases) {
        Plot plot(s);
        ASSERT_TRUE(plot.ok);
        auto fit = MakeFit(s, {{CSection::kSideA, 0.5, c.dev}});
        Args a;
        a.plus = c.plus;
        a.minus = c.minus;
        a.widening = c.widening;
        a.sideMag = 50;
        a.fit = fit.get();
        a.whiskerMode = 1;
        EXPECT_EQ(plot.Draw(s, a), c.out) << c.why;
        const std::vector<DrawCall> legs = plot.Lines();
        ASSERT_EQ(legs.size(), 1u) << c.why;
        EXPECT_EQ(legs[0].state.pen.color, c.pen) << c.why;
        // The leg runs from the magnified point to the nominal point.
        double n[2], f[2], w[2];
        fit->GetNominalPoint(0, n);
        fit->GetFittedPoint(0, f);
        w[0] = n[0] + 50 * (f[0] - n[0]);
        w[1] = n[1] + 50 * (f[1] - n[1]);
        EXPECT_TRUE(Near(legs[0].from, plot.Device(w))) << c.why;
        EXPECT_TRUE(Near(legs[0].to, plot.Device(n))) << c.why;
        const std::vector<DrawCall> texts = plot.dc.Of(DrawCall::Text);
        if (!c.label) {
            EXPECT_TRUE(texts.empty()) << c.why;
            continue;
        }
        ASSERT_EQ(texts.size(), 1u) << c.why;
        EXPECT_EQ(texts[0].text, c.label) << c.why;
        EXPECT_EQ(texts[0].state.textColor, MakeDrawColor(0, 0, 0));
        // A shortfall is written at the nominal point, an excess at the drawn point.
        EXPECT_TRUE(Near(texts[0].from, plot.Device(c.dev < 0 ? n : w))) << c.why;
    }
}

TEST(FormPlotPoints, LabelsNeverReadUpsideDown)
{
    // The unstaggered NACA section: its nose faces -x, its tail +x.
    const CSection& s = Naca();
    auto quiet = QuietSettings();
    const CCurve* le = s.GetCurve(CSection::kLeadingEdge);
    const CCurve* te = s.GetCurve(CSection::kTrailingEdge);
    const double leU = (le->GetRefParam() - le->GetStartParam()) / (le->GetEndParam() - le->GetStartParam());
    const double teU = (te->GetRefParam() - te->GetStartParam()) / (te->GetEndParam() - te->GetStartParam());
    auto fit = MakeFit(s, {{CSection::kLeadingEdge, leU, 0.01}, {CSection::kTrailingEdge, teU, 0.01}});
    Plot plot(s);
    // The frame leaves room around the curves for the labels, as the form-plot
    // component's does with whiskers on (a label that would cross it is left out).
    plot.map.SetDeviceRect({-500, -500, 1500, 1200});
    Args a;
    a.fit = fit.get();
    a.whiskerMode = 1;
    EXPECT_TRUE(plot.Draw(s, a));
    const std::vector<DrawCall> texts = plot.dc.Of(DrawCall::Text);
    ASSERT_EQ(texts.size(), 2u);
    // Normal pointing left (about 180 degrees): right-aligned, turned upright.
    EXPECT_EQ(texts[0].state.textAlign, TA_RIGHT | TA_BASELINE);
    const int e0 = texts[0].state.font.escapement;
    EXPECT_TRUE(e0 < 900 || e0 > 2700) << e0;
    // Pointing right: left-aligned, as it stands.
    EXPECT_EQ(texts[1].state.textAlign, TA_LEFT | TA_BASELINE);
    const int e = texts[1].state.font.escapement;
    EXPECT_TRUE(e < 900 || e > 2700) << e;
    EXPECT_EQ(texts[0].state.font.face, "Courier New");
}

TEST(FormPlotPoints, MeasuredCurveTwoChangesColourHalfwayAndHiddenSidesBreakTheChain)
{
    const CSection& s = Naca();
    auto quiet = QuietSettings({{"MeasuredCurve", 2, 1}, {"DeviationLegs", 0, 1}});
    auto fit = MakeFit(s, {{CSection::kSideA, 0.4, 0.001},
                           {CSection::kSideA, 0.6, 0.004},
                           {CSection::kSideB, 0.5, 0.0},
                           {CSection::kSideA, 0.7, 0.0}});
    Plot plot(s);
    Args a;
    a.fit = fit.get();
    a.sides = {1, 0, 1, 1};
    plot.Draw(s, a);
    // Only the first two points are chained: side B is hidden and breaks the chain.
    const std::vector<DrawCall> lines = plot.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].state.pen.color, kPlusIn);
    EXPECT_EQ(lines[1].state.pen.color, kPlusOut);
    EXPECT_EQ(lines[0].to, lines[1].from);
    double n0[2], f0[2], n1[2], f1[2];
    fit->GetNominalPoint(0, n0);
    fit->GetFittedPoint(0, f0);
    fit->GetNominalPoint(1, n1);
    fit->GetFittedPoint(1, f1);
    const double mid[2] = {(f0[0] + f1[0]) / 2, (f0[1] + f1[1]) / 2};
    EXPECT_TRUE(Near(lines[0].to, plot.Device(mid)));
}

TEST(FormPlotPoints, PointBoxesGrowOutsideTheBandAndNominalBoxesUseTheNominalPen)
{
    const CSection& s = Naca();
    auto quiet = QuietSettings({{"MeasuredPoints", 1, 0}, {"NominalPoints", 1, 0}, {"DeviationLegs", 0, 1}});
    auto fit = MakeFit(s, {{CSection::kSideA, 0.5, 0.001}, {CSection::kSideB, 0.5, 0.005}});
    Plot plot(s); // 1000 wide: r = 2
    Args a;
    a.fit = fit.get();
    plot.Draw(s, a);
    const std::vector<DrawCall> boxes = plot.dc.Of(DrawCall::Rectangle);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].rect.Width(), 4);     // inside: half size r
    EXPECT_EQ(boxes[0].state.pen.color, kPlusIn);
    EXPECT_EQ(boxes[1].state.pen.color, 0u); // the nominal point
    EXPECT_EQ(boxes[2].rect.Width(), 8);     // outside: half size 2r
    EXPECT_EQ(boxes[2].state.pen.color, kPlusOut);
}

// --- Per-point tolerances, customer rule, zone markers ------------------------------------------

namespace {

// The NACA section with every nominal point's pair cleared but those given.
struct PairSection {
    explicit PairSection(const std::vector<std::pair<int, std::pair<double, double>>>& pairs)
        : model(std::make_unique<CSorvi>(NacaMath("FPPAIRS", 0.04, 0.12)))
    {
        CSection& s = *model->GetSection(0);
        for (int k = 0; k < s.GetNominalPointCount(); ++k)
            s.SetNominalTolerance(k, 0.0, 0.0);
        for (const auto& [k, ab] : pairs)
            s.SetNominalTolerance(k, ab.first, ab.second);
    }
    const CSection& Section() const { return *model->GetSection(0); }
    std::unique_ptr<CSorvi> model;
};

} // namespace

TEST(FormPlotZones, ABandOffTheNominalPointIsDrawnAboutItsMiddle)
{
    const int k = 40; // a point of side A
    PairSection ps({{k, {0.01, 0.03}}});
    const CSection& s = ps.Section();
    auto quiet = QuietSettings();
    Plot plot(s);
    Args a;
    a.zoneForm = true;
    a.sideMag = 50;
    plot.Draw(s, a);
    const std::vector<DrawCall> lines = plot.Lines();
    ASSERT_EQ(lines.size(), 2u);
    double p[3];
    s.GetNominalPoint(k, p[0], p[1], p[2]);
    double q[2], d[2], t = 0;
    s.GetProfile()->ClosestPoint(p, q, &t, d, 0, 0, 600);
    const double len = std::hypot(d[0], d[1]);
    const double m[2] = {d[1] / len, -d[0] / len};
    auto at = [&](double off) {
        const double w[2] = {q[0] + off * m[0], q[1] + off * m[1]};
        return plot.Device(w);
    };
    EXPECT_TRUE(Near(lines[0].from, at(0.02)));
    EXPECT_TRUE(Near(lines[0].to, at(0.02 - 50 * 0.01)));
    EXPECT_EQ(lines[0].state.pen.color, kMinusTol);
    EXPECT_TRUE(Near(lines[1].from, at(0.02)));
    EXPECT_TRUE(Near(lines[1].to, at(0.02 + 50 * 0.01)));
    EXPECT_EQ(lines[1].state.pen.color, kPlusTol);
}

TEST(FormPlotZones, PointPairsReplaceTheToleranceAndCustomerZavTakesWidePairsForNone)
{
    const int k = 40;
    PairSection ps({{k, {-1.0, 1.0}}});
    const CSection& s = ps.Section();
    double p[3];
    s.GetNominalPoint(k, p[0], p[1], p[2]);
    auto quiet = QuietSettings();
    // A fit point right on nominal point k, 0.5 off: inside the pair, far outside the contour band.
    auto fit = std::make_unique<CBestFit>(1);
    double q[2], d[2], t = 0;
    s.GetProfile()->ClosestPoint(p, q, &t, d, 0, 0, 600);
    const double len = std::hypot(d[0], d[1]);
    fit->SetNominalPoint(0, p[0], p[1]);
    fit->SetFittedPoint(0, p[0] + 0.5 * d[1] / len, p[1] - 0.5 * d[0] / len);
    fit->m_region[0] = CSection::kSideA;

    struct Case {
        const char* customer;
        DrawColor pen;
        size_t lines; // the two halves of the bar when the pair counts, then the leg over them
    } cases[] = {{"", kPlusIn, 3}, {"ZAV", kGrey, 1}};
    const std::string saved = CustomerID;
    for (const Case& c : cases) {
        CustomerID = c.customer;
        Plot plot(s);
        Args a;
        a.fit = fit.get();
        a.zoneForm = true;
        a.whiskerMode = 1;
        EXPECT_FALSE(plot.Draw(s, a)) << c.customer;
        const std::vector<DrawCall> lines = plot.Lines();
        ASSERT_EQ(lines.size(), c.lines) << c.customer;
        EXPECT_EQ(lines.back().state.pen.color, c.pen) << c.customer;
        EXPECT_TRUE(plot.Texts().empty());
    }
    CustomerID = saved;
}

TEST(FormPlotZones, MarkersAreNumberedInEachHalfOfTheList)
{
    const CSection& s = Naca();
    auto quiet = QuietSettings();
    Args a;
    a.mx = {10, 20, 10, 20};
    a.my = {1, 1, -1, -1};
    a.mdx = {0, 0, 0, 0};
    a.mdy = {1, 1, -1, -1};
    struct Case {
        int count;
        std::vector<std::string> texts;
    } cases[] = {{4, {"01", "02", "01", "02"}},
                 {3, {"01", "01", "01"}}, // odd: half rounds down
                 {1, {}},                 // one marker draws none
                 {9, {"01", "02", "03", "04"}}}; // never past the arrays given
    for (const Case& c : cases) {
        Plot plot(s);
        a.markers = c.count;
        a.zoneForm = true; // markers win over tolerance bars
        plot.Draw(s, a);
        EXPECT_EQ(plot.Texts(), c.texts) << c.count;
    }
    // The first marker: a leader upward five label heights, its number framed above the end.
    Plot plot(s);
    a.markers = 4;
    plot.Draw(s, a);
    const std::vector<DrawCall> lines = plot.Lines();
    ASSERT_EQ(lines.size(), 4u * 5u);
    const double p[2] = {10, 1};
    const DrawPoint dp = plot.Device(p);
    const int h = plot.dc.Of(DrawCall::Measure)[0].extent.cy;
    EXPECT_EQ(lines[0].from, dp);
    EXPECT_TRUE(Near(lines[0].to, {dp.x, dp.y - 5 * h}));
    const DrawCall text = plot.dc.Of(DrawCall::Text)[0];
    EXPECT_EQ(text.state.textAlign, TA_LEFT | TA_TOP);
    EXPECT_EQ(text.from.y, lines[0].to.y - h);
    EXPECT_EQ(lines[1].from, text.from);
}

TEST(FormPlotZones, APlotOfOneSideShowsThatSidesMarkersOnly)
{
    // The first half of the list stands on side A, the second on side B.
    const CSection& s = Naca();
    auto quiet = QuietSettings();
    Args a;
    a.markers = 4;
    a.mx = {10, 20, 12, 22};
    a.my = {1, 1, -1, -1};
    a.mdx = {0, 0, 0, 0};
    a.mdy = {1, 1, -1, -1};
    const struct {
        std::array<int, 4> sides;
        std::vector<size_t> markers;  // drawn, in order
    } cases[] = {
        {{1, 1, 0, 0}, {0, 1, 2, 3}},
        {{1, 0, 0, 0}, {0, 1}},
        {{0, 1, 0, 0}, {2, 3}},
        {{0, 0, 1, 1}, {}},  // the edges alone: none
    };
    for (const auto& c : cases) {
        Plot plot(s);
        a.sides = c.sides;
        plot.Draw(s, a);
        // Each marker is its leader from the point and four frame lines.
        const std::vector<DrawCall> lines = plot.Lines();
        ASSERT_EQ(lines.size(), 5 * c.markers.size()) << c.sides[0] << c.sides[1];
        for (size_t i = 0; i < c.markers.size(); ++i) {
            const double p[2] = {a.mx[c.markers[i]], a.my[c.markers[i]]};
            EXPECT_EQ(lines[5 * i].from, plot.Device(p)) << c.sides[0] << c.sides[1] << " marker " << i;
        }
    }
}

TEST(FormPlotZones, TheMeasuredDeviationsAreDrawnOverThePointToleranceBars)
{
    // Every point with a pair: at magnification 200 the bars cover the whole section.
    std::vector<std::pair<int, std::pair<double, double>>> pairs;
    for (int k = 0; k < Naca().GetNominalPointCount(); ++k)
        pairs.push_back({k, {-0.05, 0.05}});
    PairSection ps(pairs);
    const CSection& s = ps.Section();
    auto fit = MakeFit(s, {{CSection::kSideA, 0.3, 0.01}, {CSection::kSideA, 0.6, -0.01},
                           {CSection::kSideB, 0.5, 0.02}});
    auto quiet = QuietSettings();
    Plot plot(s);
    Args a;
    a.fit = fit.get();
    a.zoneForm = true;
    a.sideMag = 200;
    plot.Draw(s, a);
    size_t lastBar = 0, firstMeasured = plot.dc.calls.size();
    for (size_t i = 0; i < plot.dc.calls.size(); ++i) {
        const DrawCall& c = plot.dc.calls[i];
        if (c.kind != DrawCall::Line)
            continue;
        if (c.state.pen.color == kPlusTol || c.state.pen.color == kMinusTol)
            lastBar = i;
        else if (c.state.pen.color == kPlusIn || c.state.pen.color == kMinusIn)
            firstMeasured = std::min(firstMeasured, i);
    }
    ASSERT_GT(lastBar, 0u);
    ASSERT_LT(firstMeasured, plot.dc.calls.size());
    EXPECT_LT(lastBar, firstMeasured) << "a bar drawn over the measured deviations";
}

TEST(FormPlot, WhiskerValueLabelsShowTheDecimalsOfTheSectionsUnit)
{
    const CSection& mm = Naca();
    std::unique_ptr<CSorvi> inchModel = std::make_unique<CSorvi>(NacaMath("FPINCH", 0.04, 0.12, 0.0, true));
    const CSection& inch = *inchModel->GetSection(0);
    ASSERT_NE(inch.GetProfile()->GetUnits(), 0);
    const struct {
        const CSection* section;
        int decimalsMM, decimalsInch;
        const char* label;
    } cases[] = {
        {&mm, 3, 4, " 0.123 "},
        {&mm, 6, 4, " 0.123457 "},
        {&mm, 0, 5, " 0 "},
        {&inch, 3, 4, " 0.1235 "},
        {&inch, 6, 2, " 0.12 "},
    };
    for (const auto& c : cases) {
        const CSection& s = *c.section;
        auto fit = MakeFit(s, {{CSection::kSideA, 0.5, 0.01}});
        auto quiet = QuietSettings({{"DecimalsMM", c.decimalsMM, 3}, {"DecimalsInch", c.decimalsInch, 4}});
        Plot plot(s);
        plot.map.SetDeviceRect({-5000, -5000, 6000, 6000});  // room for every label
        Args a;
        a.fit = fit.get();
        a.whiskerMode = 2;
        a.whiskers = {0.1234567};
        plot.Draw(s, a);
        const std::vector<std::string> texts = plot.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(c.label)), 1) << c.label;
    }
}

// --- Thickness lines -----------------------------------------------------------------------------

TEST(FormPlotThickness, AllStationsShowTheLeadingEdgeAndOneStationBothEdges)
{
    std::unique_ptr<CSorvi> model = std::make_unique<CSorvi>(NacaMath("FPTHICK", 0.04, 0.12));
    CSection& s = *model->GetSection(0);
    // Station 3 has all four lines, station 5 only its LE pair, station 7 a nominal LE line alone.
    // Measured lines lie half a unit beside their nominal ones.
    s.SetZonePoints(2, 1, 1, 1, -1);
    s.SetZonePoints2(2, 1.5, 1, 1.5, -1);
    s.SetZonePoints3(2, 45, 1, 45, -1);
    s.SetZonePoints4(2, 45.5, 1, 45.5, -1);
    s.SetZonePoints(4, 3, 1, 3, -1);
    s.SetZonePoints2(4, 3.5, 1, 3.5, -1);
    s.SetZonePoints(6, 5, 1, 5, -1);
    auto quiet = QuietSettings();
    CBestFit fit(0);
    struct Case {
        int index;
        std::set<double> xs; // the lines drawn, by their x
    } cases[] = {{-2, {1, 1.5, 3, 3.5}}, {3, {1, 1.5, 45, 45.5}}, {7, {}}, {0, {}}, {11, {}}};
    for (const Case& c : cases) {
        Plot plot(s);
        Args a;
        a.fit = &fit;
        a.thickness = c.index;
        plot.Draw(s, a);
        std::set<double> xs;
        for (const DrawCall& l : plot.Lines()) {
            double w[2];
            plot.map.DeviceToWorld(l.from.x, l.from.y, w);
            const double x = std::round(w[0] * 2) / 2;
            xs.insert(x);
            const bool measured = x != std::floor(x);
            EXPECT_EQ(l.state.pen.color, measured ? kGrey : 0u) << x;
        }
        EXPECT_EQ(xs, c.xs) << c.index;
        EXPECT_EQ(plot.dc.Of(DrawCall::Rectangle).size(), 2 * c.xs.size()) << c.index;
    }
}

// --- The band -------------------------------------------------------------------------------------

TEST(FormPlotBand, OffsetCurvesOnlyForTolerancesThatAreSetAndEdgesWithAnEdgePoint)
{
    auto colours = [](const Plot& plot) {
        std::set<DrawColor> out;
        for (const DrawCall& l : plot.Lines())
            out.insert(l.state.pen.color);
        return out;
    };
    auto quiet = QuietSettings({{"ToleranceCurves", 1, 1}, {"SegmentsPerCurve", 100, 2000}});
    const CSection& s = Naca();
    {
        // No plus tolerance: a band with only its minus curve.
        Plot plot(s);
        Args a;
        a.plus = 0.0;
        plot.Draw(s, a);
        EXPECT_EQ(colours(plot), (std::set<DrawColor>{kMinusTol}));
    }
    {
        // Only the LE shown: with an edge point it gets both curves, without one none.
        std::unique_ptr<CSorvi> model = std::make_unique<CSorvi>(NacaMath("FPNOREF", 0.04, 0.12));
        CSection& edge = *model->GetSection(0);
        Args a;
        a.sides = {0, 0, 1, 0};
        Plot with(edge);
        with.Draw(edge, a);
        EXPECT_EQ(colours(with), (std::set<DrawColor>{kPlusTol, kMinusTol}));
        edge.GetCurve(CSection::kLeadingEdge)->SetRefParam(-1.0);
        Plot without(edge);
        without.Draw(edge, a);
        EXPECT_TRUE(without.Lines().empty());
    }
}

TEST(FormPlotBand, NominalCurvesAndBandOffLeaveOnlyTheMeasuredItems)
{
    std::unique_ptr<CSorvi> model = std::make_unique<CSorvi>(NacaMath("FPMEAS", 0.04, 0.12));
    CSection& s = *model->GetSection(0);
    MakeMeasuredSet(s, Motion(0, 0, 0), 0.001);
    auto fit = MakeFit(s, {{CSection::kSideA, 0.5, 0.001}, {CSection::kSideB, 0.5, -0.003}});
    Args a;
    a.fit = fit.get();
    a.sideMag = a.edgeMag = 50;
    struct Case {
        int nominal, band;
        bool onlyMeasured;
    } cases[] = {{0, 0, true}, {1, 1, false}};
    for (const Case& c : cases) {
        auto quiet = QuietSettings({{"NominalCurves", c.nominal, 1},
                                    {"ToleranceCurves", c.band, 1},
                                    {"MeasuredCurve", 1, 1},
                                    {"SegmentsPerCurve", 200, 2000}});
        Plot plot(s);
        EXPECT_TRUE(plot.Draw(s, a));
        std::set<DrawColor> colours;
        for (const DrawCall& l : plot.Lines())
            colours.insert(l.state.pen.color);
        const bool any = colours.count(0u) || colours.count(kPlusTol) || colours.count(kMinusTol);
        EXPECT_EQ(any, !c.onlyMeasured);
        // The sampled measured curve, 0.001 off: inside positive, magnified.
        EXPECT_TRUE(colours.count(kPlusIn));
        EXPECT_TRUE(colours.count(kMinusOut)); // the leg of the point below the band
        // The measured sides' end circles, in the nominal pen.
        EXPECT_EQ(plot.dc.Of(DrawCall::Circle).size(), c.nominal ? 8u : 4u);
    }
}

// --- Stock ------------------------------------------------------------------------------------------

namespace {

// A slot offset by 0.001: the stock is 0.002 along the straight middle. The LE and TE zones
// are out of their limits, the middle is inside, so there are two runs out of tolerance.
struct StockSection {
    StockSection() : model(std::make_unique<CSorvi>(SlotMath("FPSLOT", 30.0, 3.0)))
    {
        CSection& s = *model->GetSection(0);
        MakeMeasuredSet(s, Motion(0, 0, 0), 0.001);
        auto stock = std::make_unique<CMclStock>();
        stock->SetCurves(s.GetProfile(), s.GetMeasuredProfile(), s.GetCurve(4), s.GetMeasuredCurve(4),
                         s.GetCurve(2)->GetRefParam(), s.GetCurve(3)->GetRefParam(),
                         s.GetMeasuredCurve(2)->GetRefParam(), s.GetMeasuredCurve(3)->GetRefParam(), 4, 4);
        ok = stock->Setup(1, 2, 1);
        stock->Calculate(0, nullptr, 0, 0);
        stock->SetPlusTolerance(0, 0.005);
        stock->SetMinusTolerance(0, -0.005);
        for (int zone : {2, 3}) {
            stock->SetPlusTolerance(zone, 0.0);
            stock->SetMinusTolerance(zone, -0.005);
        }
        s.SetMclStock(std::move(stock));
    }
    CSection& Section() { return *model->GetSection(0); }
    std::unique_ptr<CSorvi> model;
    bool ok = false;
};

} // namespace

TEST(FormPlotStock, LabelModesPickTheStationsAndValueModeShowsTheExcess)
{
    StockSection ss;
    ASSERT_TRUE(ss.ok);
    CSection& s = ss.Section();
    s.GetProfile()->SetUnits(1); // inch: four decimals
    const CMclStock& stock = *s.GetMclStock();
    const int n = stock.GetCount();
    ASSERT_GT(n, 10);
    std::vector<bool> out;
    for (int i = 0; i < n; ++i) {
        ASSERT_GT(stock.GetStock(i), 0.0) << i;
        const int z = stock.GetZone(i);
        out.push_back(stock.GetStock(i) > stock.GetPlusTolerance(z));
    }
    // Out runs: every station out, the first and last of each run, and all.
    std::set<int> allOut, runEnds, all;
    for (int i = 0; i < n; ++i) {
        all.insert(i);
        if (!out[static_cast<size_t>(i)])
            continue;
        allOut.insert(i);
        if (i == 0 || !out[static_cast<size_t>(i - 1)] || i == n - 1 || !out[static_cast<size_t>(i + 1)])
            runEnds.insert(i);
    }
    ASSERT_EQ(runEnds.size(), 4u); // two runs of two or more

    auto quiet = QuietSettings();
    // The label of a station is written where its upper measured point maps.
    auto station = [&](const Plot& plot, DrawPoint at) {
        for (int i = 0; i < n; ++i) {
            double p[2], q[2];
            stock.GetMeasuredPoint1(i, p);
            stock.GetMeasuredPoint2(i, q);
            if (plot.Device(p[1] > q[1] ? p : q) == at)
                return i;
        }
        return -1;
    };
    struct Case {
        int stockPlot;
        std::set<int> labelled;
    } cases[] = {{1, allOut}, {2, runEnds}, {3, all}};
    for (const Case& c : cases) {
        Plot plot(s);
        Args a;
        a.stockPlot = c.stockPlot;
        plot.Draw(s, a);
        std::set<int> labelled;
        for (const DrawCall& t : plot.dc.Of(DrawCall::Text)) {
            const int i = station(plot, t.from);
            EXPECT_TRUE(labelled.insert(i).second) << "station " << i << " labelled twice";
            // Reading upward along the stock line, never upside down.
            EXPECT_NEAR(t.state.font.escapement, 900, 1);
            EXPECT_EQ(t.state.textColor, out[static_cast<size_t>(i)] ? kPlusOut : kPlusIn);
        }
        EXPECT_EQ(labelled, c.labelled) << c.stockPlot;
        // One stock line per shown station (a station taken back is drawn twice).
        EXPECT_GE(plot.Lines().size(), static_cast<size_t>(n));
    }

    // Value mode 1: the excess over the broken limit, empty inside; whisker modes put
    // eight spaces in front.
    const int mid = n / 2;
    ASSERT_FALSE(out[static_cast<size_t>(mid)]);
    CMclStock& editable = *s.GetMclStock();
    editable.SetPlusTolerance(0, stock.GetStock(mid) - 0.002);
    Plot plot(s);
    Args a;
    a.stockPlot = 13;
    a.whiskerMode = 1;
    plot.Draw(s, a);
    bool seen = false;
    for (const DrawCall& t : plot.dc.Of(DrawCall::Text)) {
        const int i = station(plot, t.from);
        if (i == mid) {
            EXPECT_EQ(t.text.substr(0, 15), "         0.0020");
            seen = true;
        }
    }
    EXPECT_TRUE(seen);
    s.GetProfile()->SetUnits(0);
    Plot mm(s);
    a.whiskerMode = 0;
    a.stockPlot = 3;
    mm.Draw(s, a);
    const std::vector<std::string> texts = mm.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].substr(0, 6), " 0.002"); // three decimals for millimetres
}

TEST(FormPlotPoints, ALabelThatWouldCoverAnEarlierOneOrCrossTheFrameIsLeftOut)
{
    const CSection& s = Naca();
    Plot plot(s);  // frame 0, 0 .. 1000, 700
    FormPlotPass pass(plot.dc, plot.map, s);
    const struct {
        DrawPoint a, b;
        bool claimed;
        const char* why;
    } cases[] = {
        {{100, 100}, {200, 100}, true, "the first label"},
        {{150, 105}, {250, 105}, false, "five pixels below it, ten high: covers it"},
        {{150, 120}, {250, 120}, true, "twenty below: clear"},
        {{150, 50}, {150, 150}, false, "crossing the first"},
        {{950, 300}, {1010, 300}, false, "past the frame: would be cut"},
        {{300, 300}, {400, 200}, true, "a turned label clear of the others"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pass.ClaimLabel(c.a, c.b, 10), c.claimed) << c.why;
}

// --- State, whisker values, the picture ---------------------------------------------------------

TEST(FormPlot, WhiskerValuesAreReadOnlyWithinTheArrayAndTheStateIsRestored)
{
    const CSection& s = Naca();
    auto quiet = QuietSettings({{"LabelSides", 1, 0}, {"DecimalsMM", 4, 3}});
    auto fit = MakeFit(s, {{CSection::kSideA, 0.5, 0.01}, {CSection::kSideB, 0.5, -0.01}});
    Plot plot(s);
    plot.dc.SetTextAlign(TA_CENTER);
    plot.dc.SelectPen({3, 0x123456});
    plot.dc.SetTextColor(0x654321);
    const DrawState before = plot.dc.GetState();
    Args a;
    a.fit = fit.get();
    a.whiskerMode = 2;
    a.whiskers = {0.001, 0.002, 0.003}; // three values for a section of many points
    a.sideMag = 50;
    plot.map.SetDeviceRect({-500, -500, 1500, 1200});  // room for every label
    a.thickness = -2;
    plot.Draw(s, a);
    const DrawState after = plot.dc.GetState();
    EXPECT_EQ(after.pen, before.pen);
    EXPECT_EQ(after.font, before.font);
    EXPECT_EQ(after.textColor, before.textColor);
    EXPECT_EQ(after.textAlign, before.textAlign);
    EXPECT_EQ(after.bkMode, before.bkMode);
    std::vector<std::string> values;
    for (const std::string& t : plot.Texts())
        if (t.find("0.00") != std::string::npos)
            values.push_back(t);
    // Three neighbouring points: the first value is written, the two after it would
    // cover it and are left out; nothing past the three values is read.
    EXPECT_EQ(values, (std::vector<std::string>{" 0.0010 "}));
    // The side labels of the sides with points.
    const std::vector<std::string> texts = plot.Texts();
    EXPECT_TRUE(std::count(texts.begin(), texts.end(), "CV"));
    EXPECT_TRUE(std::count(texts.begin(), texts.end(), "CC"));
    EXPECT_FALSE(std::count(texts.begin(), texts.end(), "LE"));
}

namespace {

// The nominal profile offset by a wave along its normal: a measured contour with
// deviations that vary, in and out of the band.
class CWavyCurve : public CCurve {
public:
    explicit CWavyCurve(const CCurve* base) : m_base(base) { m_period = base->GetPeriod(); }
    double Offset(double t) const
    {
        const double u = (t - GetStartParam()) / (GetEndParam() - GetStartParam());
        return 0.06 * std::sin(2 * std::acos(-1.0) * 5 * u) + 0.01;
    }
    int GetType() const override { return kNurbs; }
    int Evaluate(double* point, double t, double* d1, double* d2) const override
    {
        auto at = [&](double s, double* p) {
            double d[2];
            if (!m_base->Evaluate(p, s, d, nullptr))
                return false;
            const double len = std::hypot(d[0], d[1]);
            p[0] += Offset(s) * d[1] / len;
            p[1] -= Offset(s) * d[0] / len;
            return true;
        };
        if (!at(t, point))
            return 0;
        if (d1) {
            const double h = 1e-6 * (GetEndParam() - GetStartParam());
            double a[2], b[2];
            at(t - h, a);
            at(t + h, b);
            d1[0] = (b[0] - a[0]) / (2 * h);
            d1[1] = (b[1] - a[1]) / (2 * h);
        }
        if (d2)
            d2[0] = d2[1] = 0.0;
        ApplyTransform(point, d1, nullptr);
        return 1;
    }
    int IsValid() const override { return 1; }
    int GetStoredSize() const override { return 0; }
    void Write(CBinaryWriter&) const override {}
    void GetBounds(double* min, double* max) const override { m_base->GetBounds(min, max); }
    double GetStartParam() const override { return m_base->GetStartParam(); }
    double GetEndParam() const override { return m_base->GetEndParam(); }
    void SetStartParam(double) override {}
    void SetEndParam(double) override {}

private:
    const CCurve* m_base;
};

} // namespace

TEST(FormPlot, ASampleSectionAtMagnificationFifty)
{
    std::unique_ptr<CSorvi> model = std::make_unique<CSorvi>(NacaMath("FPLOOK", 0.04, 0.12, 20.0));
    CSection& s = *model->GetSection(0);
    auto* wavy = new CWavyCurve(s.GetProfile());
    s.SetMeasuredProfile(wavy);
    const double period = s.GetProfile()->GetPeriod();
    for (int w = 0; w < 4; ++w) {
        const CCurve* nominal = s.GetCurve(w);
        s.SetMeasuredCurve(w, new CSubCurve(wavy, nominal->GetStartParam(), nominal->GetEndParam(), period));
    }
    // Fit points: 80 measured points along the wavy contour, each with its nominal foot.
    const int count = 80;
    CBestFit fit(count);
    const CCurve* profile = s.GetProfile();
    for (int j = 0; j < count; ++j) {
        const double t = profile->GetStartParam() + (profile->GetEndParam() - profile->GetStartParam()) * (j + 0.5) / count;
        double n[2], f[2];
        profile->Evaluate(n, t, nullptr, nullptr);
        wavy->Evaluate(f, t, nullptr, nullptr);
        fit.SetNominalPoint(j, n[0], n[1]);
        fit.SetFittedPoint(j, f[0], f[1]);
        int region = CSection::kTrailingEdge;
        for (int c = CSection::kSideA; c <= CSection::kTrailingEdge; ++c) {
            const CCurve* w = s.GetCurve(c);
            if ((w->GetStartParam() <= t && t < w->GetEndParam()) ||
                (w->GetStartParam() <= t + period && t + period < w->GetEndParam())) {
                region = c;
                break;
            }
        }
        fit.m_region[static_cast<size_t>(j)] = region;
    }
    fixture::ScopedSettings settings({{"LabelSides", 1, 0}, {"MeasuredPoints", 1, 0}, {"AxisDisplay", 2, 0}});

    const int width = 1400, height = 900;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    bool out = false;
    {
        QPainter painter(&image);
        CQtDrawContext qdc(painter, DeviceKind::Screen);
        CPlotTransform map;
        double lo[2], hi[2];
        s.GetNominalBounds(-1, lo, hi);
        ASSERT_TRUE(map.Init(&s, {20, 20, width - 20, height - 20}, lo, hi, qdc, 0.0));
        const int sides[4] = {1, 1, 1, 1};
        s.DrawFormPlot(qdc, map, 0.05, -0.04, 0.0, 50.0, 50.0, &fit, sides, out, 1, {}, 0, {}, {}, {}, {},
                       false, 0, 0, 0);
        s.DrawAxes(qdc, map, 0.0);
    }
    EXPECT_TRUE(out);
    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(image.save(QString::fromStdString((folder / "form-plot.png").string()), "PNG"));
}

}  // namespace form_plot_test
