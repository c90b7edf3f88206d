// Step 1 of the probe compensation: the probe-centre curve (the nominal profile
// offset outward by the probe radius, tilted by the nominal normals' z part),
// the nominal points' parameters and k values on it, and the camber line's end
// rays with the edge points they give on it; and the k interpolation that the
// later steps read.
#include <cmath>
#include <string>

#include "airfoil/Compensate3D.h"
#include "airfoil/Section.h"
#include "geometry/Curve.h"
#include "geometry/NurbCurve.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/SettingDefaults.h"
#include "geometry/Settings.h"

namespace {

// Coarse samples of a closest-point search that does not start from a carried
// parameter.
constexpr int kCoarseSamples = 800;

// The step of each stretch of the sample pattern and the sample it starts at.
struct Stretch {
    int first;
    double step;
};

}  // namespace

bool CCompensate3D::CentreSampleParams(double leParam, double teParam, double period,
                                       std::vector<double>& t)
{
    t.clear();
    const double P = period;
    // Each stretch must run forwards; otherwise the samples fold back over the
    // profile and the fitted curve crosses itself.
    if (!(P > 0.0) || !(P / 24 < leParam) || !(leParam + P / 12 < teParam) || !(teParam + P / 24 < P))
        return false;
    const Stretch stretches[5] = {
        {0, (leParam - P / 24) / 16},                   // up to the LE window
        {15, P / 12 / 90},                              // LE +- P/24
        {105, (teParam - leParam - P / 12) / 30},       // between the edge windows
        {135, P / 12 / 90},                             // TE +- P/24
        {225, (P - teParam - P / 24) / 16},             // after the TE window
    };
    t.reserve(kCentreSamples);
    double step = stretches[0].step;
    double u = step;  // one step in: the seam itself is never sampled
    int next = 1;
    for (int i = 0; i < kCentreSamples; ++i) {
        if (next < 5 && i == stretches[next].first)
            step = stretches[next++].step;
        t.push_back(u);
        u += step;
    }
    return true;
}

bool CCompensate3D::BuildCentreCurve()
{
    if (!m_profile || m_leParam == -1.0 || m_teParam == -1.0 || !m_nomMcl || !m_section)
        return false;
    const CCurve* sectionProfile = m_section->GetProfile();
    if (!sectionProfile)
        return false;
    const std::string name = m_section->GetName();
    const double r = m_probeRadius;

    // A normal whose z part is 1 or more (or not a number) has no in-plane
    // direction: nothing can be offset along it.
    for (int i = 0; i < m_nomPointCount; ++i) {
        double x, y, k;
        m_section->GetNominalPoint(i, x, y, k);
        if (!std::isfinite(k) || std::fabs(k) >= 1.0) {
            DebugPrint(0, "Probe compensation, section %s: nominal point %d has normal z part %g; "
                          "no in-plane normal to offset along",
                       name.c_str(), i + 1, k);
            return false;
        }
    }

    const double b1 = GetSettingDouble("Sorvi", "MeaMclLEBackoff", kMeaMclBackoffDefault);
    const double b2 = GetSettingDouble("Sorvi", "MeaMclTEBackoff", kMeaMclBackoffDefault);

    // The nominal profile sampled densely around both edges, each sample
    // offset outward (normal (d.y, -d.x) of the counter-clockwise profile).
    const double P = m_profile->GetEndParam() - m_profile->GetStartParam();
    std::vector<double> params;
    if (!CentreSampleParams(m_leParam, m_teParam, P, params)) {
        DebugPrint(0, "Probe compensation, section %s: edge parameters %f and %f leave no room "
                      "for the probe-centre samples over the period %f",
                   name.c_str(), m_leParam, m_teParam, P);
        return false;
    }
    std::vector<double> sx(kCentreSamples), sy(kCentreSamples), sk(kCentreSamples);
    for (int i = 0; i < kCentreSamples; ++i) {
        double p[2], d[2];
        m_profile->Evaluate(p, params[i], d, nullptr);
        const double k = m_section->InterpolateNominalK(p[0], p[1]);
        double n[2] = {d[1], -d[0]};
        Normalize(n, n, 2);
        const double offset = r * std::sqrt(1.0 - k * k);
        sx[i] = p[0] + offset * n[0];
        sy[i] = p[1] + offset * n[1];
        sk[i] = k;
    }
    m_centreCurve = std::make_unique<CNurbCurve>(kCentreSamples, sx.data(), sy.data(), sk.data(),
                                                 m_profile->GetUnits(), 1, 0, 0, 0.0, nullptr,
                                                 -1, -1, 0.0, 0);
    if (!m_centreCurve->IsValid()) {
        DebugPrint(0, "Probe compensation, section %s: the probe-centre curve could not be fitted",
                   name.c_str());
        return false;
    }

    // Every nominal point's parameter on the probe-centre curve. One carried
    // parameter runs through both searches of a point and on to the next
    // point; a search that lands too far off is repeated from a coarse scan.
    // Every coarse scan of a curve samples the same parameters: taken once.
    CurveSamples profileSamples, centreSamples;
    double t = 0.0;
    int profileCount = kCoarseSamples;
    int centreCount = kCoarseSamples;
    m_is3D = false;
    for (int i = 0; i < m_nomPointCount; ++i) {
        double q[2], k;
        m_section->GetNominalPoint(i, q[0], q[1], k);
        double foot[2], tau[2];
        double e = sectionProfile->ClosestPoint(q, foot, &t, tau, 0.0, 0.0, profileCount, &profileSamples);
        if (e <= 0.01 * r) {
            profileCount = -1;
        } else {
            if (profileCount < 0)
                sectionProfile->ClosestPoint(q, foot, &t, tau, 0.0, 0.0, kCoarseSamples, &profileSamples);
            profileCount = kCoarseSamples;
        }
        const double length = std::hypot(tau[0], tau[1]);
        double o[2] = {q[0], q[1]};
        if (length > 0.0) {
            o[0] += r * tau[1] / length;
            o[1] -= r * tau[0] / length;
        }
        e = m_centreCurve->ClosestPoint(o, foot, &t, nullptr, 0.0, 0.0, centreCount, &centreSamples);
        if (e < 0.01 * r) {
            centreCount = -1;
        } else {
            if (centreCount < 0)
                m_centreCurve->ClosestPoint(o, foot, &t, nullptr, 0.0, 0.0, kCoarseSamples, &centreSamples);
            centreCount = kCoarseSamples;
        }
        m_nomParams[i] = t;
        m_nomK[i] = k;
        if (std::fabs(k) > 0.0001)
            m_is3D = true;
    }

    // Direction: the pairs of neighbours that neither wrap nor share a
    // parameter vote. One pair alone cannot decide: at a sharp corner (the
    // corners of a squared-off end) the offset points of two neighbours can
    // land on the curve in the wrong order, and a wrong direction would make
    // every k read 0.
    const double Pc = m_centreCurve->GetPeriod();
    int forward = 0, backward = 0;
    for (int i = 0; i + 1 < m_nomPointCount; ++i) {
        const double delta = m_nomParams[i + 1] - m_nomParams[i];
        if (std::fabs(delta) > 0.5 * Pc || std::fabs(delta) < 1e-6)
            continue;
        ++(delta < 0.0 ? backward : forward);
    }
    m_reversed = backward > forward;

    m_centreCurve->ClosestPoint(m_nomLePoint, m_leCentrePoint, &m_leCentreStart, nullptr, 0.0, 0.0,
                                200);
    m_centreCurve->ClosestPoint(m_nomTePoint, m_teCentrePoint, &m_teCentreStart, nullptr, 0.0, 0.0,
                                200);

    // The camber line's end rays, pointing out of the section; where they cross
    // the probe-centre curve near the edge point found above they replace it.
    m_hasLeRay = m_hasTeRay = false;
    const double s0 = m_nomMcl->GetStartParam();
    const double s1 = m_nomMcl->GetEndParam();
    const double d1 = (s1 - s0) * b1;
    const double d2 = (s1 - s0) * b2;
    const double w = (m_centreCurve->GetEndParam() - m_centreCurve->GetStartParam()) / 8;
    double A[2], crossing[2], u;

    m_nomMcl->Evaluate(A, s0 + 22 * d1, nullptr, nullptr);
    m_nomMcl->Evaluate(m_leRayPoint, s0 + d1, nullptr, nullptr);
    const double leDir[2] = {m_leRayPoint[0] - A[0], m_leRayPoint[1] - A[1]};
    Normalize(m_leRayDir, leDir, 2);
    m_hasLeRay = true;
    if (m_centreCurve->IntersectLine(m_leRayPoint, m_leRayDir, crossing, m_leCentreStart - w,
                                     m_leCentreStart + w, &u, nullptr, true, false)) {
        m_leCentrePoint[0] = crossing[0];
        m_leCentrePoint[1] = crossing[1];
    }

    m_nomMcl->Evaluate(A, s1 - 22 * d2, nullptr, nullptr);
    m_nomMcl->Evaluate(m_teRayPoint, s1 - d2, nullptr, nullptr);
    const double teDir[2] = {m_teRayPoint[0] - A[0], m_teRayPoint[1] - A[1]};
    Normalize(m_teRayDir, teDir, 2);
    m_hasTeRay = true;
    if (m_centreCurve->IntersectLine(m_teRayPoint, m_teRayDir, crossing, m_teCentreStart - w,
                                     m_teCentreStart + w, &u, nullptr, true, false)) {
        m_teCentrePoint[0] = crossing[0];
        m_teCentrePoint[1] = crossing[1];
    }
    return true;
}

double CCompensate3D::GetKValue(double t) const
{
    const int m = m_nomPointCount;
    if (!m_centreCurve || m < 2)
        return 0.0;
    const double Pc = m_centreCurve->GetPeriod();
    if (!(Pc > 0.0))
        return 0.0;
    if (t < 0.0)
        t += Pc;
    if (t > Pc)
        t -= Pc;

    // Every pair of neighbours, the closing pair (last, first) included, taken
    // in the direction of the curve's parameter. A pair that spans the curve's
    // parameter origin covers t on both sides of it, so t is measured from the
    // pair's start modulo the period. A t on a nominal point's parameter lies
    // in two pairs, which agree there.
    for (int i = 0; i < m; ++i) {
        const int j = (i + 1) % m;
        const int a = m_reversed ? j : i;
        const int b = m_reversed ? i : j;
        const double tStart = m_nomParams[a];
        double w = m_nomParams[b] - tStart;
        if (w < -0.5 * Pc)
            w += Pc;
        else if (w > 0.5 * Pc)
            w -= Pc;
        if (!(w > 0.0))
            continue;  // a pair against the direction, or one sharing a parameter
        double d = std::fmod(t - tStart, Pc);
        if (d < 0.0)
            d += Pc;
        if (d >= Pc - 1e-12 * Pc)
            d = 0.0;  // t on tStart, one period away
        if (d <= w)
            return (m_nomK[a] * (w - d) + m_nomK[b] * d) / w;
    }
    return 0.0;
}
