// Thickness across the mean camber line at a picked place, and the waviness span
// of a fit's deviations along the nominal profile.
#include <algorithm>
#include <vector>

#include "airfoil/Section.h"
#include "geometry/BestFit.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Transform.h"

namespace {

// Every closest-point search here starts from 10 samples.
constexpr int kSamples = 10;

double Dist(const double* a, const double* b) { return Distance(a, b, 2); }

// Closest point of c to P over [a, b] (0, 0: the whole curve); its parameter in t.
double Closest(const CCurve* c, const double* P, double* Q, double* t = nullptr, double a = 0.0,
               double b = 0.0)
{
    return c->ClosestPoint(P, Q, t, nullptr, a, b, kSamples);
}

// When N, the side-A point nearest the camber point M, is an end of side A, the
// thickness may be closer to the half of an edge curve that joins side A there:
// r and N are then taken from that half.
void EdgeCorrection(const double* M, const CCurve* sideA, double tN, const CCurve* le,
                    const CCurve* te, double& r, double* N)
{
    if (tN != sideA->GetStartParam() && tN != sideA->GetEndParam())
        return;
    const CCurve* E = nullptr;
    if (le && te) {
        double leStart[2], teStart[2];
        le->Evaluate(leStart, le->GetStartParam(), nullptr, nullptr);
        te->Evaluate(teStart, te->GetStartParam(), nullptr, nullptr);
        E = Dist(teStart, M) > Dist(leStart, M) ? le : te;
    } else {
        E = le ? le : te;
    }
    if (!E)
        return;
    const double e0 = E->GetStartParam(), e1 = E->GetEndParam(), h = (e0 + e1) / 2.0;
    double C1[2], C2[2];
    const double d1 = Closest(E, M, C1, nullptr, e0, h);
    const double d2 = Closest(E, M, C2, nullptr, h, e1);
    const double n1 = Dist(C1, N), n2 = Dist(C2, N);
    if (r > 2.0 * d1 && n1 < n2) {
        r = 2.0 * d1;
        N[0] = C1[0];
        N[1] = C1[1];
    } else if (r > 2.0 * d2 && n2 < n1) {
        r = 2.0 * d2;
        N[0] = C2[0];
        N[1] = C2[1];
    }
}

void Put(double* out, const double* p, const CTransform* transform = nullptr)
{
    if (!out)
        return;
    if (transform) {
        transform->Transform(p, 1, out);
    } else {
        out[0] = p[0];
        out[1] = p[1];
    }
}

}  // namespace

bool CSection::FindPointNearMcl(const double* click, double* meaMclPoint, double& nomThickness,
                                double& meaThickness, double* nomSideA, double* nomSideB,
                                double* meaSideA, double* meaSideB, const CTransform* transform) const
{
    const CCurve* sideA = GetCurve(kSideA);
    const CCurve* sideB = GetCurve(kSideB);
    const CCurve* mcl = GetCurve(kMeanCamber);
    const CCurve* meaA = GetMeasuredCurve(kSideA);
    const CCurve* meaB = GetMeasuredCurve(kSideB);
    const CCurve* meaMcl = GetMeasuredCurve(kMeanCamber);
    if (!sideA || !sideB || !mcl || !meaA || !meaB || !meaMcl)
        return false;

    double M[2], N[2], tN = 0.0;
    Closest(mcl, click, M);
    Closest(sideA, M, N, &tN);
    double r = 2.0 * Dist(M, N);
    EdgeCorrection(M, sideA, tN, GetCurve(kLeadingEdge), GetCurve(kTrailingEdge), r, N);

    // The measured thickness is taken at the measured camber point matching M,
    // while any edge correction still looks from M itself.
    double q[2], Nm[2], tNm = 0.0;
    Closest(meaMcl, M, q);
    Closest(meaA, q, Nm, &tNm);
    double s = 2.0 * Dist(q, Nm);
    EdgeCorrection(M, meaA, tNm, GetMeasuredCurve(kLeadingEdge), GetMeasuredCurve(kTrailingEdge), s,
                   Nm);

    meaMclPoint[0] = q[0];
    meaMclPoint[1] = q[1];
    nomThickness = r;
    meaThickness = s;
    Put(nomSideA, N);
    Put(meaSideA, Nm, transform);
    if (meaSideB) {
        double B[2];
        Closest(meaB, M, B);
        Put(meaSideB, B, transform);
    }
    if (nomSideB) {
        double B[2];
        Closest(sideB, M, B);
        Put(nomSideB, B);
    }
    return true;
}

double CSection::GetZoneSpan(double a, double b, double w, const CBestFit* fit) const
{
    if (!fit || !m_profile)
        return 0.0;
    const int n = fit->GetPointCount();
    if (n < 1)
        return 0.0;
    const double period = m_profile->GetPeriod();
    const bool closed = period > 0.0;
    if (a > b && closed)
        b += period;

    // Parameters from the window start on; the point nearest after it starts the walk.
    std::vector<double> t(static_cast<size_t>(n), 0.0);
    int start = 0;
    for (int i = 0; i < n; ++i) {
        double ti = 0.0;
        fit->GetNominalParam(i, ti);
        if (closed && ti < a)
            ti += period;
        t[static_cast<size_t>(i)] = ti;
        if (ti - a < t[static_cast<size_t>(start)] - a)
            start = i;
    }

    std::vector<double> dev, param;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        const double ti = t[static_cast<size_t>(i)];
        if (ti > b)
            continue;
        double nominal[2] = {0.0, 0.0}, normal[2] = {0.0, 0.0}, fitted[2] = {0.0, 0.0};
        fit->GetNominalPoint(i, nominal);
        fit->GetNormal(i, normal);
        fit->GetFittedPoint(i, fitted);
        dev.push_back(ProjectOnLine(nominal, normal, fitted));
        param.push_back(ti);
    }

    // Arc positions from a: the lengths between parameters taken in ascending
    // order add up, so the profile is integrated once rather than once per point.
    const size_t m = dev.size();
    std::vector<double> pos(m, 0.0);
    std::vector<size_t> byParam(m);
    for (size_t k = 0; k < m; ++k)
        byParam[k] = k;
    std::stable_sort(byParam.begin(), byParam.end(),
                     [&](size_t x, size_t y) { return param[x] < param[y]; });
    double reached = a, length = 0.0;
    for (size_t k : byParam) {
        if (param[k] < a) {
            pos[k] = m_profile->GetArcLength(a, param[k]);  // only on an open profile
            continue;
        }
        if (param[k] > reached) {
            length += m_profile->GetArcLength(reached, param[k]);
            reached = param[k];
        }
        pos[k] = length;
    }

    // Each stretch runs from contribution k while the arc position stays within w
    // of k's; once one reaches the last contribution, later ones lie inside it.
    double span = 0.0;
    for (size_t k = 0; k < m; ++k) {
        double lo = 0.0, hi = 0.0;
        size_t j = k;
        for (; j < m && pos[j] - pos[k] <= w; ++j) {
            lo = (j == k) ? dev[j] : std::min(lo, dev[j]);
            hi = (j == k) ? dev[j] : std::max(hi, dev[j]);
        }
        if (j > k)
            span = std::max(span, hi - lo);
        if (j == m)
            break;
    }
    return span;
}
