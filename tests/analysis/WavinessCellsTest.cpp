// Waviness: a measured section whose convex side carries a sine ripple of known
// amplitude, the other zones smooth; the window of each code and the stretch length.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "tests/analysis/FitGroupFixtures.h"

namespace waviness_cells_test {

namespace {

using namespace fitfix;

constexpr double kAmplitude = 0.02;
constexpr double kWavelength = 4.0;

// The section measured on its own nominal curves (the measured profile has no arc
// length of its own, so the ripple follows the nominal one's) with `count` points, side A moved
// along its outward normal by a sin(2 pi s / wavelength), s the arc length along the
// side; points on the TE window are left out when noTe is set.
std::unique_ptr<CAnalysisFile> RippledAnalysis(bool noTe)
{
    auto a = MakeAnalysis();
    CSection& s = *a->m_model->GetSection(0);
    MakeMeasuredSet(s, Motion(0, 0, 0), 0.0);
    const CCurve* profile = s.GetMeasuredProfile();
    const CCurve* sideA = s.GetCurve(CSection::kSideA);
    const CCurve* te = s.GetCurve(CSection::kTrailingEdge);
    const double period = profile->GetPeriod();
    auto inWindow = [&](const CCurve* w, double t) {
        double a0 = w->GetStartParam(), a1 = w->GetEndParam();
        while (t < a0)
            t += period;
        return t <= a1;
    };
    MeasuredPoints m = SampleMeasured(s, 2400);
    std::vector<double> x, y;
    for (size_t i = 0; i < m.t.size(); ++i) {
        const double t = m.t[i];
        if (noTe && inWindow(te, t))
            continue;
        double p[2], d[2];
        profile->Evaluate(p, t, d, nullptr);
        if (inWindow(sideA, t)) {
            double u = t;
            while (u < sideA->GetStartParam())
                u += period;
            const double arc = s.GetProfile()->GetArcLength(sideA->GetStartParam(), u);
            const double off = kAmplitude * std::sin(2.0 * std::numbers::pi * arc / kWavelength);
            const double len = std::hypot(d[0], d[1]);
            p[0] += off * d[1] / len;
            p[1] -= off * d[0] / len;
        }
        x.push_back(p[0]);
        y.push_back(p[1]);
    }
    EXPECT_TRUE(s.EvaluateMeasuredPoints(x.data(), y.data(), static_cast<int>(x.size())));
    a->m_flavor->m_bestFits[0].algorithm = CFlavorFile::ALG_LSQ;
    a->m_cells.assign(1, std::vector<CAnalysisCell>(1));
    double shift[2];
    EXPECT_TRUE(a->FitGroups(0, shift, 0));
    return a;
}

// The code's cell with WAVEWIDTH w.
const CAnalysisCell& Waviness(CAnalysisFile& a, int code, double w, bool& valid)
{
    SetCalcs(a, {{code, 0}});
    a.m_cells.assign(1, std::vector<CAnalysisCell>(1));
    SetTolerance(a, 0, code, 0, 0.0, 0.05);
    a.m_tolerances->m_sections[0].m_waveWidth = w;
    valid = a.CalculateCell(0, 0, 0, 0);
    return a.m_cells[0][0];
}

TEST(WavinessCellsTest, WindowsAndStretchLengths)
{
    struct Case {
        const char* why;
        int code;
        double w;
        double low, high;  // the actual lies in [low, high]
    };
    const double twoA = 2.0 * kAmplitude;
    const Case cases[] = {
        {"CV ripple over half a wavelength", 87, 0.55 * kWavelength, 0.97 * twoA, 1.03 * twoA},
        {"CV ripple over three wavelengths", 87, 3.0 * kWavelength, 0.97 * twoA, 1.03 * twoA},
        {"CV over a tenth of a wavelength sees a part", 87, 0.1 * kWavelength, 0.2 * twoA, 0.7 * twoA},
        {"the smooth concave side", 88, 3.0 * kWavelength, 0.0, 0.1 * twoA},
        {"the smooth LE window", 89, 1.0, 0.0, 0.1 * twoA},
        {"WAVINESS takes the whole profile", 91, 0.55 * kWavelength, 0.97 * twoA, 1.1 * twoA},
        {"WAVEWIDTH not given", 87, -1e20, 0.0, 0.0},
        {"WAVEWIDTH 0 with points apart", 91, 0.0, 0.0, 0.0},
    };
    auto a = RippledAnalysis(false);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        bool valid = false;
        const CAnalysisCell& cell = Waviness(*a, k.code, k.w, valid);
        ASSERT_TRUE(valid);
        EXPECT_EQ(cell.m_nominal, 0.0);
        EXPECT_GE(cell.m_actual, k.low);
        EXPECT_LE(cell.m_actual, k.high);
    }
}

TEST(WavinessCellsTest, AWindowWithoutFitPointsOrWithoutAFit)
{
    auto a = RippledAnalysis(true);
    bool valid = false;
    EXPECT_EQ(Waviness(*a, 90, 5.0, valid).m_actual, 0.0);
    EXPECT_TRUE(valid) << "an empty window is a valid 0";
    EXPECT_GT(Waviness(*a, 87, 5.0, valid).m_actual, 0.03);

    // A column in a group the row has no fit for: no value at all.
    SetCalcs(*a, {{87, 3}});
    SetTolerance(*a, 0, 87, 0, 0.0, 0.05);
    a->m_tolerances->m_sections[0].m_waveWidth = 5.0;
    EXPECT_FALSE(a->CalculateCell(0, 0, 0, 0));
}

}  // namespace

}  // namespace waviness_cells_test
