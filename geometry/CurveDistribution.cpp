#include "geometry/CurveDistribution.h"

#include <algorithm>
#include <string>

#include "geometry/Curve.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace {

// Stations of the built-in pattern: 56 fractions of a side, closer together
// towards both edges.
constexpr double kBuiltIn[56] = {
    0.0,   0.001, 0.002, 0.004, 0.006, 0.009, 0.013, 0.018, 0.025, 0.034, 0.045, 0.058,
    0.073, 0.09,  0.109, 0.13,  0.153, 0.178, 0.204, 0.232, 0.261, 0.29,  0.32,  0.35,
    0.38,  0.41,  0.44,  0.47,  0.5,   0.53,  0.56,  0.59,  0.62,  0.65,  0.68,  0.71,
    0.739, 0.768, 0.796, 0.822, 0.847, 0.87,  0.891, 0.91,  0.927, 0.942, 0.955, 0.966,
    0.975, 0.982, 0.987, 0.991, 0.994, 0.996, 0.998, 0.999};

constexpr int kMessageCannotOpen = 10307;
constexpr int kMessageUtf16Text = 10887;
constexpr int kMessageBadContent = 10308;

// The smallest count a distribution file may give.
constexpr int kMinFileCount = 10;

// Samples of the polyline walk along the second side.
constexpr int kWalkSamples = 5000;

}  // namespace

CCurveDistribution::CCurveDistribution(CCurve* curve) : m_curve(curve) {}

CCurveDistribution::~CCurveDistribution() = default;

void CCurveDistribution::Release()
{
    m_count = 0;
    m_fractions.clear();
    m_points.reset();
}

bool CCurveDistribution::ReadFile(const std::string& path)
{
    Release();
    CTextFile file;
    if (!file.Open(path, CTextFile::Mode::Read)) {
        // A file saved as UTF-16 is there and opens: it is said for what it is, as every
        // other reader says it.
        ShowMessage(file.IsUtf16() ? kMessageUtf16Text : kMessageCannotOpen, {path});
        return false;
    }
    std::string line;
    int lineNumber = 1;
    // Line 1 is a title; line 2 the count of fractions.
    file.ReadString(line);
    ++lineNumber;
    // The file is written by a person (the program writes none): each number is taken
    // only when written whole, never by its leading digits ("20,5", "3.5 0.25").
    int count = 0;
    if (!file.ReadString(line) || ScanWholeInt(line, count) != NumberScan::kWhole || count < kMinFileCount) {
        ShowMessage(kMessageBadContent, {path, std::to_string(lineNumber)});
        return false;
    }

    // One "number fraction" line per fraction; a comma counts as a blank. The
    // reading stops at the first line that is not one.
    std::vector<double> fractions;
    int badLine = 0;
    while (static_cast<int>(fractions.size()) < count) {
        ++lineNumber;
        if (!file.ReadString(line)) {
            badLine = lineNumber;  // the file ends before the last fraction
            break;
        }
        std::replace(line.begin(), line.end(), ',', ' ');
        CTextScanner scan(line);
        int number = 0;
        double fraction = 0.0;
        if (scan.NextWholeInt(number) != NumberScan::kWhole || scan.NextWholeDouble(fraction) != NumberScan::kWhole ||
            fraction < 0.0 || fraction > 1.0) {
            badLine = lineNumber;
            break;
        }
        fractions.push_back(fraction);
    }
    file.Close();
    if (badLine != 0) {
        ShowMessage(kMessageBadContent, {path, std::to_string(badLine)});
        return false;
    }

    // A closed pattern from 0 to 1: the end of one side is the start of the other.
    if (fractions.front() == 0.0 && fractions.back() == 1.0)
        fractions.pop_back();
    m_fractions = std::move(fractions);
    m_count = static_cast<int>(m_fractions.size());
    m_points = std::make_unique<CMatrix>(2 * m_count, 3);
    return true;
}

void CCurveDistribution::UseBuiltIn(int pointCount)
{
    Release();
    if (pointCount != 112)
        return;
    m_fractions.assign(std::begin(kBuiltIn), std::end(kBuiltIn));
    m_count = static_cast<int>(m_fractions.size());
    m_points = std::make_unique<CMatrix>(2 * m_count, 3);
}

bool CCurveDistribution::Distribute(double a, double b)
{
    if (!m_curve || m_count < 1 || !m_points || !m_points->IsValid())
        return false;
    CMatrix& rows = *m_points;
    const std::vector<double>& f = m_fractions;
    const double period = m_curve->GetPeriod();
    double p[2];

    // First side, a to b, by the exact arc length: each station is found from the
    // one before it.
    double e = b < a ? b + period : b;
    const double L1 = m_curve->GetArcLength(a, e);
    double t = a;
    m_curve->Evaluate(p, t, nullptr, nullptr);
    rows[0][0] = p[0];
    rows[0][1] = p[1];
    for (int i = 1; i < m_count; ++i) {
        int span = 0;
        t = m_curve->GetParamAtLength((f[static_cast<size_t>(i)] - f[static_cast<size_t>(i) - 1]) * L1,
                                      t, &span);
        m_curve->Evaluate(p, t, nullptr, nullptr);
        rows[i][0] = p[0];
        rows[i][1] = p[1];
    }

    // Second side, b back round to a, by the sampled length, mirroring the first:
    // row count + i lies at 1 - f[count - i] of the way from b.
    e = a < b ? a + period : a;
    const double L2 = m_curve->GetSampledLength(kWalkSamples, b, e);
    t = b;
    m_curve->Evaluate(p, t, nullptr, nullptr);
    rows[m_count][0] = p[0];
    rows[m_count][1] = p[1];
    for (int i = 1; i < m_count; ++i) {
        const size_t k = static_cast<size_t>(m_count - i);
        const double step = i == 1 ? 1.0 - f[static_cast<size_t>(m_count) - 1] : f[k + 1] - f[k];
        m_curve->GetPointAtLength(&t, step * L2, p, kWalkSamples);
        rows[m_count + i][0] = p[0];
        rows[m_count + i][1] = p[1];
    }
    return true;
}
