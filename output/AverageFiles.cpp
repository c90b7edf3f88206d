// The averaging files (base ".AVG"): the measured profile of every section
// re-sampled at fixed places, either along the normals of the nominal points
// (NOM) or at the stations of a distribution file (DIST), so that the files of
// several parts can be averaged point by point into a new analysis file.
#include <cmath>
#include <optional>
#include <string>

#include "analysis/AnalysisFile.h"
#include "datafiles/Keyword.h"
#include "datafiles/ParserFile.h"
#include "geometry/Curve.h"
#include "geometry/CurveDistribution.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/SettingDefaults.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"
#include "output/OutputFiles.h"
#include "platform/Messages.h"

namespace {

constexpr int kNoFitZero = 10998;
constexpr int kCoarseSamples = 800;
// A carried closest-point search that ends farther away than this is repeated in full.
constexpr double kCarriedLimit = 0.01;
// Distance of a crossing that was not found.
constexpr double kNoCrossing = 1000.0;

// Evaluates a curve through a transform for one scope, then puts the old one back.
class CurveTransformScope {
public:
    CurveTransformScope(CCurve* curve, const CTransform* transform)
        : m_curve(curve), m_previous(curve ? curve->GetTransform() : nullptr)
    {
        if (m_curve)
            m_curve->SetTransform(transform);
    }
    ~CurveTransformScope()
    {
        if (m_curve)
            m_curve->SetTransform(m_previous);
    }
    CurveTransformScope(const CurveTransformScope&) = delete;
    CurveTransformScope& operator=(const CurveTransformScope&) = delete;

private:
    CCurve* m_curve;
    const CTransform* m_previous;
};

// The header shared by both methods, up to the NUM_SECT line.
void WriteAverageHeader(CTextFile& file, const CAnalysisFile& a, const char* method)
{
    FilePrintf(file, "FLAVOR %s\n", a.m_flavor ? a.m_flavor->GetPathName().c_str() : "");
    FilePrintf(file, "PART %s_AVG\n", a.m_partName.c_str());
    FilePrintf(file, "NOMINAL %s\n", a.m_nominalFile.c_str());
    FilePrintf(file, "TOLERANCE %s\n", a.m_toleranceFile.c_str());
    FilePrintf(file, "RADIUS 0.0\n");
    FilePrintf(file, "TEXT AVG_METHOD=%s\n", method);
    FilePrintf(file, "CALCS %d\n", a.m_calcCount);
    for (int c = 0; c < a.m_calcCount && c < static_cast<int>(a.m_calcCodes.size()); ++c)
        FilePrintf(file, "%s\n", GetKeywordName(a.m_calcCodes[static_cast<size_t>(c)], 1).c_str());
    FilePrintf(file, "PLATFORM 0\n");
    FilePrintf(file, "NUM_SECT %d\n", a.m_sectionCount);
}

// One point line: z is the section's height, and a skewed section's point goes
// back into the part's frame.
void WritePoint(CTextFile& file, const CSection& section, const double* xy)
{
    double p[3] = {xy[0], xy[1], section.GetZ()};
    if (const CTransform* frame = section.GetFrame()) {
        double part[3] = {p[0], p[1], p[2]};
        frame->InverseTransform(p, 1, part);
        p[0] = part[0];
        p[1] = part[1];
        p[2] = part[2];
    }
    FilePrintf(file, "%f %f %f\n", p[0], p[1], p[2]);
}

// Fit 0 of the section, when the frame of the points needs it. A section without
// it (its row had no tolerance section, so it was never fitted) is left out and
// the log names it: its points cannot be put into the fitted frame.
bool FitFrameReady(const CSection& section, bool needed, const std::string& path, const CTransform*& fit)
{
    fit = section.GetBestFitTransform(0);
    if (!needed || fit)
        return true;
    const std::string text = FormatMessage(kNoFitZero, {section.GetName(), path});
    DebugPrint(0, "%s", text.c_str());
    return false;
}

// The point of the measured profile M that belongs to nominal point v with unit
// normal n (already turned towards the closest point m at distance dm): the crossing
// of the normal line with M that lies within twice dm, else the foot of m on the line.
void FindAlongNormal(const CCurve& M, const double* v, double* n, const double* m, double dm, double* out)
{
    double A[2] = {0.0, 0.0}, B[2] = {0.0, 0.0};
    double tA = 0.0, tB = 0.0, dA = kNoCrossing, dB = kNoCrossing, dist = 0.0;
    if (M.IntersectLine(v, n, A, 0.0, 0.0, &tA, &dist, true, false) != 0) {
        dA = std::hypot(A[0] - v[0], A[1] - v[1]);
        if ((A[0] - v[0]) * n[0] + (A[1] - v[1]) * n[1] < 0.0) {
            n[0] = -n[0];
            n[1] = -n[1];
            if (M.IntersectLine(v, n, B, 0.0, 0.0, &tB, &dist, true, false) != 0)
                dB = std::hypot(B[0] - v[0], B[1] - v[1]);
        }
    }
    if (dB > dA && dA < 2.0 * dm) {
        out[0] = A[0];
        out[1] = A[1];
    } else if (dA > dB && dB < 2.0 * dm) {
        out[0] = B[0];
        out[1] = B[1];
    } else {
        ProjectOnLine(v, n, m, out);
    }
}

// The parameter of an edge window where the ray from the camber line's end along
// its end tangent (outwards) crosses it; the window's reference parameter when the
// ray crosses nothing.
double EdgeParameter(const CCurve& mcl, const CCurve& window, bool leading, double backoff)
{
    const double start = mcl.GetStartParam(), end = mcl.GetEndParam();
    const double L = end - start;
    double P[2], at[2], tangent[2], Q[2];
    mcl.Evaluate(at, leading ? start + L * backoff : end - L * backoff, tangent, nullptr);
    mcl.Evaluate(P, leading ? start : end, nullptr, nullptr);
    const double length = std::hypot(tangent[0], tangent[1]);
    if (length <= 0.0)
        return window.GetRefParam();
    const double sense = leading ? -1.0 : 1.0;
    const double D[2] = {sense * tangent[0] / length, sense * tangent[1] / length};
    double t = 0.0, dist = 0.0;
    if (window.IntersectLine(P, D, Q, 0.0, 0.0, &t, &dist, true, false) == 0)
        return window.GetRefParam();
    return t;
}

}  // namespace

void CAnalysisFile::WriteAverageFile()
{
    const std::string path = GetResultFilePath(*this, ".AVG");
    CTextFile file;
    if (!m_model || !OpenResultFile(*this, path, CTextFile::Mode::Write, file))
        return;
    WriteAverageHeader(file, *this, "NOM");
    const bool find = m_flavor && m_flavor->m_bestFitAvgFind != 0;
    const bool out = m_flavor && m_flavor->m_bestFitAvgOut != 0;
    for (int s = 0; s < m_model->GetSectionCount(); ++s) {
        CSection* section = m_model->GetSection(s);
        CCurve* M = section ? section->GetMeasuredProfile() : nullptr;
        CCurve* nominal = section ? section->GetProfile() : nullptr;
        const CTransform* fit = nullptr;
        if (!M || !nominal || !FitFrameReady(*section, find || out, path, fit))
            continue;
        // With FIND the search runs on the measured profile carried onto the nominal.
        CurveTransformScope scope(M, find ? fit : M->GetTransform());
        const int count = section->GetNominalPointCount();
        FilePrintf(file, "%s %d\n", section->GetName().c_str(), count);
        double tn = 0.0;
        bool fullSearch = true;
        for (int i = 0; i < count; ++i) {
            double v[2], k = 0.0;
            if (!section->GetNominalPoint(i, v[0], v[1], k))
                continue;
            double F[2], tangent[2] = {0.0, 0.0};
            if (fullSearch) {
                nominal->ClosestPoint(v, F, &tn, tangent, 0.0, 0.0, kCoarseSamples);
                fullSearch = false;
            } else if (nominal->ClosestPoint(v, F, &tn, tangent, 0.0, 0.0, -1) > kCarriedLimit) {
                nominal->ClosestPoint(v, F, &tn, tangent, 0.0, 0.0, kCoarseSamples);
                fullSearch = true;
            }
            double n[2] = {tangent[1], -tangent[0]};
            const double length = std::hypot(n[0], n[1]);
            if (length > 0.0) {
                n[0] /= length;
                n[1] /= length;
            }
            double m[2];
            const double dm = M->ClosestPoint(v, m, nullptr, nullptr, 0.0, 0.0, kCoarseSamples);
            if ((m[0] - v[0]) * n[0] + (m[1] - v[1]) * n[1] < 0.0) {
                n[0] = -n[0];
                n[1] = -n[1];
            }
            double point[3] = {0.0, 0.0, 0.0};
            FindAlongNormal(*M, v, n, m, dm, point);
            if (find != out) {
                double carried[3] = {0.0, 0.0, 0.0};
                if (out)
                    fit->Transform(point, 1, carried);
                else
                    fit->InverseTransform(point, 1, carried);
                point[0] = carried[0];
                point[1] = carried[1];
            }
            WritePoint(file, *section, point);
        }
    }
    CloseResultFile(*this, file);
}

void CAnalysisFile::WriteAverageFileByDistribution()
{
    WriteAverageFileByDistribution(m_flavor ? m_flavor->m_distributionFile : std::string());
}

void CAnalysisFile::WriteAverageFileByDistribution(const std::string& distributionFile)
{
    const std::string path = GetResultFilePath(*this, ".AVG");
    CTextFile file;
    if (!m_model || !OpenResultFile(*this, path, CTextFile::Mode::Write, file))
        return;
    WriteAverageHeader(file, *this, "DIST");
    const bool out = m_flavor && m_flavor->m_bestFitAvgOut != 0;
    const double b1 = GetSettingDouble("Sorvi", "MeaMclLEBackoff", kMeaMclBackoffDefault);
    const double b2 = GetSettingDouble("Sorvi", "MeaMclTEBackoff", kMeaMclBackoffDefault);
    CCurveDistribution distribution(nullptr);
    std::optional<bool> distributionRead;
    for (int s = 0; s < m_model->GetSectionCount(); ++s) {
        CSection* section = m_model->GetSection(s);
        if (!section)
            continue;
        CCurve* M = section->GetMeasuredProfile();
        const CCurve* leWindow = section->GetMeasuredCurve(CSection::kLeadingEdge);
        const CCurve* teWindow = section->GetMeasuredCurve(CSection::kTrailingEdge);
        const CCurve* mcl = section->GetMeasuredCurve(CSection::kMeanCamber);
        const CTransform* fit = nullptr;
        if (!M || !leWindow || !teWindow || !mcl || !FitFrameReady(*section, out, path, fit))
            continue;
        // The file is read once for the run, at the first section that needs it: one
        // that cannot be read is said once, not once per section.
        if (!distributionRead)
            distributionRead = distribution.ReadFile(distributionFile);
        if (!*distributionRead)
            continue;
        distribution.SetCurve(M);
        const double tL = EdgeParameter(*mcl, *leWindow, true, b1);
        const double tT = EdgeParameter(*mcl, *teWindow, false, b2);
        if (!distribution.Distribute(tL, tT) || !distribution.GetPoints())
            continue;
        const CMatrix& points = *distribution.GetPoints();
        const int count = 2 * distribution.GetCount();
        FilePrintf(file, "%s %d\n", section->GetName().c_str(), count);
        for (int i = 0; i < count; ++i) {
            double point[3] = {points[i][0], points[i][1], 0.0};
            if (out) {
                double carried[3] = {0.0, 0.0, 0.0};
                fit->Transform(point, 1, carried);
                point[0] = carried[0];
                point[1] = carried[1];
            }
            WritePoint(file, *section, point);
        }
    }
    CloseResultFile(*this, file);
}
