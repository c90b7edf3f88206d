// The steps of the section's fits that put two points onto two points: the edge
// points of a curve set, the pairs of the start alignment, the stations of the
// two-point fits and the forge-line fit.
#include <algorithm>
#include <cmath>

#include "airfoil/SectionFitSteps.h"
#include "geometry/BestFit.h"
#include "geometry/PlaneGeometry.h"

namespace sectionfit {

namespace {

constexpr double kPi = 3.14159265358979323846;

void Copy(const double* from, double* to)
{
    to[0] = from[0];
    to[1] = from[1];
}

}  // namespace

int ClampPasses(int iterations) { return std::clamp(iterations, 1, 30); }

bool OnlyZone(const BestFitRecord& record, int zone)
{
    for (int z = 0; z < 4; ++z)
        if ((record.m_zoneOn[z] != 0) != (z == zone))
            return false;
    return true;
}

bool FindEdges(const CSection& section, int measured, EdgeSet& edges)
{
    double leDir[2], teDir[2];
    if (!section.FindEdgePoints(measured, edges.le, edges.te, edges.leMcl, edges.teMcl, leDir,
                                teDir))
        return false;
    edges.chord = Distance(edges.le, edges.te, 2);
    return true;
}

void StationPoint(const CCurve* mcl, const double* from, double r, const double* q,
                  const double* toward, double* out)
{
    double t = 0.0, d1[2];
    if (mcl && mcl->PointAtDistance(from, r, out, 0.0, 0.0, &t, d1))
        return;
    PointAtDistanceOnLine(from, r, q, toward, out);
}

bool MakePairs(const CSection& section, PairKind kind, const EdgeSet& nominal,
               const EdgeSet& measured, double s, PointPairs& pairs)
{
    const CCurve* nomMcl = section.GetCurve(CSection::kMeanCamber);
    const CCurve* meaMcl = section.GetMeasuredCurve(CSection::kMeanCamber);
    // The camber-line point at s from an edge point; the edge point's own camber-line
    // end gives the line to fall back on.
    auto far = [s](const CCurve* mcl, const double* edge, const double* mclEnd, double* out) {
        StationPoint(mcl, edge, s, edge, mclEnd, out);
    };
    switch (kind) {
    case PairKind::LeMclEnd:
        Copy(nominal.leMcl, pairs.nom1);
        Copy(measured.leMcl, pairs.mea1);
        far(nomMcl, nominal.le, nominal.leMcl, pairs.nom2);
        far(meaMcl, measured.le, measured.leMcl, pairs.mea2);
        return true;
    case PairKind::LePoint:
        Copy(nominal.le, pairs.nom1);
        Copy(measured.le, pairs.mea1);
        far(nomMcl, nominal.le, nominal.leMcl, pairs.nom2);
        far(meaMcl, measured.le, measured.leMcl, pairs.mea2);
        return true;
    case PairKind::TeMclEnd:
        Copy(nominal.teMcl, pairs.nom1);
        Copy(measured.teMcl, pairs.mea1);
        far(nomMcl, nominal.te, nominal.teMcl, pairs.nom2);
        far(meaMcl, measured.te, measured.teMcl, pairs.mea2);
        return true;
    case PairKind::TePoint:
        Copy(nominal.te, pairs.nom1);
        Copy(measured.te, pairs.mea1);
        far(nomMcl, nominal.te, nominal.teMcl, pairs.nom2);
        far(meaMcl, measured.te, measured.teMcl, pairs.mea2);
        return true;
    case PairKind::LeCurveEnds:
    case PairKind::TeCurveEnds: {
        const int edge = kind == PairKind::LeCurveEnds ? CSection::kLeadingEdge : CSection::kTrailingEdge;
        const CCurve* nom = section.GetCurve(edge);
        const CCurve* mea = section.GetMeasuredCurve(edge);
        if (!nom || !mea)
            return false;
        nom->Evaluate(pairs.nom1, nom->GetStartParam(), nullptr, nullptr);
        nom->Evaluate(pairs.nom2, nom->GetEndParam(), nullptr, nullptr);
        mea->Evaluate(pairs.mea1, mea->GetStartParam(), nullptr, nullptr);
        mea->Evaluate(pairs.mea2, mea->GetEndParam(), nullptr, nullptr);
        return true;
    }
    }
    return false;
}

// Station 1 is scaled by the nominal LE-TE distance and station 2 by the measured one,
// the same distances on both camber lines.
bool FitStations(const CSection& section, const BestFitRecord& record, const EdgeSet& nominal,
                 const EdgeSet& measured, CBestFit& fit)
{
    const CCurve* nomMcl = section.GetCurve(CSection::kMeanCamber);
    const CCurve* meaMcl = section.GetMeasuredCurve(CSection::kMeanCamber);
    const bool fromTe = record.m_algorithm == 4;
    const double p1 = fromTe ? record.m_stationPercent[1] : record.m_stationPercent[0];
    const double p2 = fromTe ? record.m_stationPercent[0] : record.m_stationPercent[1];
    const double s1 = 0.01 * p1 * nominal.chord;
    const double s2 = 0.01 * p2 * measured.chord;

    // From the LE: station 1 falls back on the ray from the LE point through the
    // camber-line end at the LE, station 2 on the ray from the camber-line end at the TE
    // through the TE point; from the TE the mirror.
    auto stations = [&](const CCurve* mcl, const EdgeSet& e, double* st1, double* st2) {
        const double* edge = fromTe ? e.te : e.le;
        const double* nearEnd = fromTe ? e.teMcl : e.leMcl;
        const double* farEnd = fromTe ? e.leMcl : e.teMcl;
        const double* farEdge = fromTe ? e.le : e.te;
        StationPoint(mcl, edge, s1, edge, nearEnd, st1);
        StationPoint(mcl, edge, s2, farEnd, farEdge, st2);
    };
    double n1[2], n2[2], m1[2], m2[2];
    stations(nomMcl, nominal, n1, n2);
    stations(meaMcl, measured, m1, m2);
    return fit.FitTwoPoints(n1, n2, m1, m2);
}

bool FitForge(const CSection& section, const BestFitRecord& record, const EdgeSet& nominal,
              const EdgeSet& measured, CBestFit& fit)
{
    const CCurve* nomMcl = section.GetCurve(CSection::kMeanCamber);
    const CCurve* meaMcl = section.GetMeasuredCurve(CSection::kMeanCamber);
    if (!meaMcl)
        return false;
    const double a = record.m_forgeAngle * kPi / 180.0;
    const double origin[2] = {0.0, 0.0};
    const double forge[2] = {std::sin(a), -std::cos(a)};

    // Nominal stations from the LE point, both scaled by the nominal LE-TE distance.
    double A1[2], A2[2];
    StationPoint(nomMcl, nominal.le, 0.01 * record.m_stationPercent[0] * nominal.chord, nominal.le,
                 nominal.leMcl, A1);
    StationPoint(nomMcl, nominal.le, 0.01 * record.m_stationPercent[1] * nominal.chord,
                 nominal.teMcl, nominal.te, A2);
    const double r1 = Distance(A1, origin, 2), r2 = Distance(A2, origin, 2);
    double u[2] = {A2[0] - A1[0], A2[1] - A1[1]};
    Normalize(u, u, 2);
    double X[2];
    if (!IntersectLines(origin, forge, A1, u, X))
        return false;
    const double e1 = Distance(X, A1, 2), e2 = Distance(X, A2, 2);

    // The measured stations at the same distances from the origin, B1 on the camber
    // line's part before its point nearest the origin, B2 after it.
    double foot[2], t = 0.0;
    meaMcl->ClosestPoint(origin, foot, &t, nullptr, 0.0, 0.0, 10);
    const double start = meaMcl->GetStartParam(), end = meaMcl->GetEndParam();
    double B1[2], B2[2], tb = 0.0, d1[2];
    if (!meaMcl->PointAtDistance(origin, r1, B1, start, t, &tb, d1))
        PointAtDistanceOnLine(origin, r1, measured.leMcl, measured.le, B1);
    if (!meaMcl->PointAtDistance(origin, r2, B2, t, end, &tb, d1))
        PointAtDistanceOnLine(origin, r2, measured.teMcl, measured.te, B2);
    double v[2] = {B2[0] - B1[0], B2[1] - B1[1]};
    Normalize(v, v, 2);
    double Y[2];
    if (!IntersectLines(origin, forge, B1, v, Y))
        return false;

    double nominal2[2], measured2[2];
    if (e2 < e1) {
        Copy(A1, nominal2);
        measured2[0] = Y[0] - e1 * v[0];
        measured2[1] = Y[1] - e1 * v[1];
    } else {
        Copy(A2, nominal2);
        measured2[0] = Y[0] + e2 * v[0];
        measured2[1] = Y[1] + e2 * v[1];
    }
    return fit.FitTwoPoints(X, nominal2, Y, measured2);
}

}  // namespace sectionfit
