#pragma once
// Fixtures for the section-preparation tests: one-section models of analytic
// shapes (an ellipse, a NACA profile with round ends, a SQUARE tail or a PARTIAL
// nose), measured as probe centres on their nominal profiles with the surface
// vectors, put into records as the reader leaves them (aligned, or laid out by
// hand where a test needs a run that starts at a given place), in an analysis
// object of their own.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "geometry/Curve.h"
#include "geometry/PlaneGeometry.h"
#include "platform/NumberText.h"
#include "tests/TestFiles.h"
#include "tests/airfoil/CompensateFixtures.h"

namespace prepfix {

constexpr double kRadius = 0.5;
constexpr double kZ = 10.0;
// What the compensated profile may differ from the shape it measures (the fit
// tolerance of a millimetre curve).
constexpr double kFitTolerance = 0.0125;

// An ellipse about (3, -2), semi-axes 10 along x and 4 along y: the nose at
// its left, the tail at its right. (A true circle has no mean camber line: every
// circle inscribed between its halves is the circle itself.)
inline std::string EllipseText(const std::string& name, int count = 120)
{
    const double pi = std::acos(-1.0), A = 10.0, B = 4.0;
    std::string text = "SECTION " + name + " " + std::to_string(count) + " " + sample::Format("%.4f", kZ) + "\n";
    // Counter-clockwise from the tail, so the nose is point count / 2.
    text += "NOSE " + std::to_string(count / 2 + 1) + "\nTAIL 1\nCHANGES 1.5 1.5\n";
    for (int k = 0; k < count; ++k) {
        const double a = 2 * pi * k / count, c = std::cos(a), s = std::sin(a);
        const double len = std::hypot(B * c, A * s);
        text += FormatText("%.6f %.6f %.4f %.6f %.6f 0\n", 3 + A * c, -2 + B * s, kZ, B * c / len, A * s / len);
    }
    return text;
}

// A NACA section (compfix's shape): tail 0 round, 1 SQUARE, 2 PARTIAL.
inline std::string NacaText(const std::string& name, int tail)
{
    return compfix::SectionText(name, kZ, tail, false, [](int, int) { return 0.0; });
}

// A NACA section whose nose is PARTIAL: the squared-off end of the shape is
// named the nose and its round end the tail.
inline std::string PartialNoseText(const std::string& name)
{
    std::string text = NacaText(name, 2);
    const size_t nose = text.find("\nNOSE ") + 1;
    const size_t tail = text.find("\nTAIL ") + 1;
    const size_t noseEnd = text.find('\n', nose);
    const size_t tailEnd = text.find('\n', tail);
    const std::string noseValue = text.substr(nose + 5, noseEnd - nose - 5);
    const std::string tailValue = text.substr(tail + 5, tailEnd - tail - 5);
    return text.substr(0, nose) + "NOSE " + tailValue + "\nTAIL " + noseValue + text.substr(tailEnd);
}

// An analysis object (on an empty analysis file name.RPT) over a one-section
// model, with a recipe of defaults and an empty tolerance file.
inline std::unique_ptr<CAnalysisFile> MakeAnalysis(const std::string& name, const std::string& sectionText)
{
    auto analysis = std::make_unique<CAnalysisFile>(WriteTestFile(name + ".RPT", ""), 0);
    EXPECT_TRUE(analysis->IsOK()) << analysis->GetErrorText();
    analysis->m_model = compfix::Model(name, sectionText);
    EXPECT_EQ(analysis->m_model->GetSectionCount(), 1) << analysis->m_model->GetErrorText();
    analysis->m_flavor = std::make_unique<CFlavorFile>(std::string(), std::string());
    analysis->m_tolerances = std::make_unique<CToleranceFile>(std::string(), std::string(), std::string());
    analysis->m_probeRadius = kRadius;
    return analysis;
}

inline CSection& Section(const CAnalysisFile& analysis) { return *analysis.m_model->GetSection(0); }

// A tolerance section of the given name; its change values as given (below
// -1e10: not given) and method codes (-1: none).
inline void AddTolerance(CAnalysisFile& analysis, const std::string& name, double leChange, int leCode = -1,
                         double teChange = -1e20, int teCode = -1)
{
    CToleranceSection section;
    section.m_name = name;
    section.m_leChange = leChange;
    section.m_leChangeCode = leCode;
    section.m_teChange = teChange;
    section.m_teChangeCode = teCode;
    analysis.m_tolerances->m_sections.push_back(section);
}

// The probe centres of the section with their surface vectors; cut leaves out
// the points over a PARTIAL end's window.
inline compfix::Measurement Centres(const CSection& section, int count, compfix::Cut* cut = nullptr)
{
    compfix::Measurement m = compfix::ProbeCentres(section, kRadius, count, compfix::Centre::AlongNormal, cut);
    const CCurve& profile = *section.GetProfile();
    for (int k = 0; k < m.Count(); ++k) {
        // The vector is the normal of the surface point under the centre.
        double p[2] = {m.x[k], m.y[k]}, foot[2], t = 0.0, d[2];
        profile.ClosestPoint(p, foot, &t, d, 0.0, 0.0, 400);
        const double len = std::hypot(d[0], d[1]);
        m.i[k] = d[1] / len;
        m.j[k] = -d[0] / len;
    }
    return m;
}

// A record of the measurement's points, point `first` first.
inline MeasRecord RecordOf(const compfix::Measurement& m, const std::string& name, int first = 0)
{
    MeasRecord r;
    r.m_name = name;
    const int n = m.Count();
    r.Allocate(n);
    for (int k = 0; k < n; ++k) {
        const auto to = static_cast<size_t>(k), from = static_cast<size_t>((k + first) % n);
        r.m_x[to] = r.m_rawX[to] = m.x[from];
        r.m_y[to] = r.m_rawY[to] = m.y[from];
        r.m_z[to] = r.m_rawZ[to] = m.z[from];
        r.m_i[to] = r.m_rawI[to] = m.i[from];
        r.m_j[to] = r.m_rawJ[to] = m.j[from];
    }
    return r;
}

// Reads the record into the analysis as the reader does with a one-run block:
// aligned against its model section, then kept as the next row.
inline void AddAligned(CAnalysisFile& analysis, MeasRecord record)
{
    CSection* section = analysis.m_model->GetSection(0);
    ASSERT_GT(analysis.AlignSection(record, GetAlignmentFlags(*section)), 0) << analysis.GetErrorText();
    record.m_leJoinIndex = record.m_teJoinIndex = 0;
    analysis.m_measRecords.push_back(std::move(record));
    analysis.m_sectionCount = static_cast<int>(analysis.m_measRecords.size());
}

// The same for a record already laid out as an aligned run, with the points
// nearest the probe-centre edge points as its LE and TE points and the given
// PARTIAL cuts.
inline void AddLaidOut(CAnalysisFile& analysis, MeasRecord record, int leBreak, int teBreak)
{
    const CSection& section = *analysis.m_model->GetSection(0);
    for (int e = 0; e < 2; ++e) {
        const CCurve* edge = section.GetCurve(e == 0 ? CSection::kLeadingEdge : CSection::kTrailingEdge);
        double P[2];
        edge->Evaluate(P, edge->GetRefParam(), nullptr, nullptr);
        int best = 0;
        for (int k = 1; k < record.m_pointCount; ++k)
            if (std::hypot(record.m_x[k] - P[0], record.m_y[k] - P[1]) <
                std::hypot(record.m_x[best] - P[0], record.m_y[best] - P[1]))
                best = k;
        (e == 0 ? record.m_leIndex : record.m_teIndex) = best;
        (e == 0 ? record.m_lePoint : record.m_tePoint) = {record.m_x[best], record.m_y[best]};
    }
    record.m_leBreakIndex = leBreak;
    record.m_teBreakIndex = teBreak;
    record.m_leJoinIndex = record.m_teJoinIndex = 0;
    analysis.m_measRecords.push_back(std::move(record));
    analysis.m_sectionCount = static_cast<int>(analysis.m_measRecords.size());
}

// Distance of p from the curve.
inline double CurveDistance(const CCurve& curve, const double* p, int samples = 1000)
{
    double foot[2];
    return curve.ClosestPoint(p, foot, nullptr, nullptr, 0.0, 0.0, samples);
}

// The point of the curve at t.
inline std::array<double, 2> At(const CCurve& curve, double t)
{
    std::array<double, 2> p{};
    curve.Evaluate(p.data(), t, nullptr, nullptr);
    return p;
}

inline double Gap(const std::array<double, 2>& a, const std::array<double, 2>& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

// Largest distance from samples of a over the middle of its range (fractions
// from .. to) to curve b.
inline double LargestDistance(const CCurve& a, const CCurve& b, double from = 0.0, double to = 1.0, int samples = 200)
{
    const double t0 = a.GetStartParam(), t1 = a.GetEndParam();
    double most = 0.0;
    for (int i = 0; i <= samples; ++i) {
        const auto p = At(a, t0 + (t1 - t0) * (from + (to - from) * i / samples));
        most = std::max(most, CurveDistance(b, p.data(), 400));
    }
    return most;
}

}  // namespace prepfix
