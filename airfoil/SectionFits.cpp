// The best fit of a section's measured points onto its nominal profile, by the
// fit code of its record. The fit is built from the evaluated measured points,
// started by the code's own step (a two-point alignment, a curve fit, a line fit
// or nothing) and refined by passes, each followed by the deviation evaluation
// that re-matches the fitted points for the next pass. A finished fit is appended
// to the section; a fit whose start fails is dropped and nothing is appended.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "airfoil/Section.h"
#include "airfoil/SectionFitSteps.h"
#include "geometry/BestFit.h"
#include "geometry/MinMaxFit.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Solvers.h"
#include "geometry/Transform.h"

using namespace sectionfit;

namespace {

// Fit codes of BestFitRecord::m_algorithm.
enum FitCode {
    kNoFit = 0,
    kLeastSquares = 1,
    kCurveFit = 2,
    kStationsFromLe = 3,
    kStationsFromTe = 4,
    kVectorFit = 5,
    kMinMax = 6,
    kForge = 7,
    kCustom = 99
};

// Closeness of a side's end to the LE curve's start that tells which half of the LE
// curve joins the side.
constexpr double kJoinDistance = 0.001;

// Minimax passes: the record's count is the least; they end when no fitted point moves
// farther than kStandingMotion in a pass, at the latest after kMaxMinMaxPasses.
constexpr int kMaxMinMaxPasses = 50;
constexpr double kStandingMotion = 1e-9;

// A parameter inside [lo, hi], also one period on.
bool InWindow(double t, double lo, double hi, double period)
{
    return (lo <= t && t <= hi) || (period > 0.0 && lo <= t + period && t + period <= hi);
}

// Bit for bit the same motion: the same matrix, origin and offset.
bool SameMotion(const CTransform& a, const CTransform& b)
{
    return a.m_dimension == b.m_dimension && std::memcmp(a.m_rotation, b.m_rotation, sizeof a.m_rotation) == 0 &&
           std::memcmp(a.m_origin, b.m_origin, sizeof a.m_origin) == 0 &&
           std::memcmp(a.m_offset, b.m_offset, sizeof a.m_offset) == 0;
}

}  // namespace

bool sectionfit::StartFromLines(const CMatrix& fitted, const CMatrix& nominal, CBestFit& fit)
{
    double cf[2], cn[2], af = 0.0, an = 0.0;
    if (!FitLineAngle(fitted, cf, af) || !FitLineAngle(nominal, cn, an))
        return false;
    CTransform* t = fit.GetTransformObject();
    const double a = an - af;
    t->m_origin[0] = cf[0];
    t->m_origin[1] = cf[1];
    t->m_offset[0] = cn[0];
    t->m_offset[1] = cn[1];
    t->m_rotation[0][0] = std::cos(a);
    t->m_rotation[0][1] = -std::sin(a);
    t->m_rotation[1][0] = std::sin(a);
    t->m_rotation[1][1] = std::cos(a);
    return true;
}

bool CSection::FitMeasured(BestFitRecord& record, int& fitIndex, const double* lower,
                           const double* upper)
{
    const int n = m_measCount;
    auto fit = std::make_unique<CBestFit>(n);
    std::vector<double> measuredFeet;
    auto evaluate = [&](bool withLimits) {
        CalcSideDeviations(fit.get(), record, 0, nullptr, withLimits ? lower : nullptr,
                           withLimits ? upper : nullptr, &measuredFeet);
    };

    // LE distance window around the nominal LE point.
    const CCurve* leCurve = m_curves[kLeadingEdge].get();
    const bool distanceWindow = record.m_leDistanceWindow[0] < record.m_leDistanceWindow[1] &&
                                leCurve && leCurve->GetRefParam() != -1.0;
    double lePoint[2] = {0.0, 0.0};
    if (distanceWindow)
        leCurve->Evaluate(lePoint, leCurve->GetRefParam(), nullptr, nullptr);

    // With one side only, only the half of the LE curve that joins that side counts.
    bool paramWindow = false;
    double paramLo = 0.0, paramHi = 0.0;
    const bool cv = record.m_zoneOn[kRegionCV] != 0, cc = record.m_zoneOn[kRegionCC] != 0;
    if (distanceWindow && cv != cc) {
        const CCurve* side = m_curves[cv ? kSideA : kSideB].get();
        if (side) {
            double s0[2], s1[2], l0[2];
            side->Evaluate(s0, side->GetStartParam(), nullptr, nullptr);
            side->Evaluate(s1, side->GetEndParam(), nullptr, nullptr);
            leCurve->Evaluate(l0, leCurve->GetStartParam(), nullptr, nullptr);
            paramWindow = true;
            if (Distance(s0, l0, 2) < kJoinDistance || Distance(s1, l0, 2) < kJoinDistance) {
                paramLo = leCurve->GetStartParam();
                paramHi = leCurve->GetRefParam();
            } else {
                paramLo = leCurve->GetRefParam();
                paramHi = leCurve->GetEndParam();
            }
        }
    }
    const double period = m_profile ? m_profile->GetPeriod() : -1.0;

    for (int i = 0; i < n; ++i) {
        const auto u = static_cast<size_t>(i);
        const int r = m_measRegion[u];
        fit->m_region[u] = r;
        fit->SetMeasuredPoint(i, m_measX[u], m_measY[u]);
        fit->SetNominalPoint(i, m_measNomX[u], m_measNomY[u]);
        fit->SetNominalParam(i, m_measNomParam[u]);
        fit->SetWeight(i, 0.0);
        if (r < 0 || r > 3 || !record.m_zoneOn[r] || !m_curves[static_cast<size_t>(r)])
            continue;
        if (distanceWindow) {
            const double nominal[2] = {m_measNomX[u], m_measNomY[u]};
            const double d = Distance(nominal, lePoint, 2);
            if (d < record.m_leDistanceWindow[0] || d > record.m_leDistanceWindow[1])
                continue;
        }
        if (r == kRegionLE && paramWindow && !InWindow(m_measNomParam[u], paramLo, paramHi, period))
            continue;
        fit->SetWeight(i, record.m_zoneWeight[r]);
    }

    int passes = ClampPasses(record.m_iterations);
    const int code = record.m_algorithm;
    auto takeMeasured = [&]() {
        CMatrix& fitted = fit->GetFittedMatrix();
        const CMatrix& measured = fit->GetMeasuredMatrix();
        for (int i = 0; i < n; ++i) {
            fitted[i][0] = measured[i][0];
            fitted[i][1] = measured[i][1];
        }
    };

    if (code == kNoFit) {
        takeMeasured();
        evaluate(true);
        passes = 0;
    } else if (code == kCustom) {
        if (!record.m_zoneOn[kRegionCV] && !record.m_zoneOn[kRegionCC])
            record.m_zoneOn[kRegionCV] = record.m_zoneOn[kRegionCC] = 1;
        takeMeasured();
        evaluate(true);
        int count = 0;
        auto selected = [&](int i) {
            const int r = fit->m_region[static_cast<size_t>(i)];
            return (r == kRegionCV || r == kRegionCC) && record.m_zoneOn[r];
        };
        for (int i = 0; i < n; ++i)
            count += selected(i);
        CMatrix fittedList(count, 2), nominalList(count, 2);
        for (int i = 0, row = 0; i < n; ++i) {
            if (!selected(i))
                continue;
            fit->GetFittedPoint(i, fittedList[row]);
            fit->GetNominalPoint(i, nominalList[row]);
            ++row;
        }
        if (!StartFromLines(fittedList, nominalList, *fit))
            return false;
        for (int pass = 0; pass < 5; ++pass) {
            fit->RefitMinMax(record);
            evaluate(true);
        }
        passes = 0;
    }

    EdgeSet nomEdges, meaEdges;
    if (!FindEdges(*this, 0, nomEdges) || !FindEdges(*this, 1, meaEdges))
        return false;

    // The anchor pair that the passes keep as rotation centres.
    std::optional<PointPairs> anchor;
    std::unique_ptr<CMinMaxFit> minmax;
    switch (code) {
    case kLeastSquares: {
        std::optional<PairKind> kind;
        bool keep = false;
        if (record.m_translationMode == 3 && record.m_anchor >= 0 && record.m_anchor <= 3) {
            static constexpr PairKind kAnchors[4] = {PairKind::LeMclEnd, PairKind::LePoint,
                                                     PairKind::TeMclEnd, PairKind::TePoint};
            kind = kAnchors[record.m_anchor];
            keep = true;
        } else if (OnlyZone(record, kRegionLE)) {
            kind = m_noseType == kRoundEnd ? PairKind::LePoint : PairKind::LeCurveEnds;
        } else if (OnlyZone(record, kRegionTE)) {
            kind = m_tailType == kRoundEnd ? PairKind::TePoint : PairKind::TeCurveEnds;
        }
        if (kind) {
            PointPairs pairs;
            if (!MakePairs(*this, *kind, nomEdges, meaEdges, 0.75 * nomEdges.chord, pairs) ||
                !fit->FitTwoPoints(pairs.nom1, pairs.nom2, pairs.mea1, pairs.mea2))
                return false;
            evaluate(false);
            if (keep)
                anchor = pairs;
        }
        break;
    }
    case kCurveFit: {
        record.m_zoneOn[kRegionLE] = record.m_zoneOn[kRegionTE] = 0;
        const CCurve* curve = record.m_zoneOn[kRegionCV]   ? m_curves[kSideA].get()
                              : record.m_zoneOn[kRegionCC] ? m_curves[kSideB].get()
                                                           : nullptr;
        if (!curve || !fit->FitToCurve(curve, record))
            return false;
        evaluate(true);
        passes = 0;
        break;
    }
    case kStationsFromLe:
    case kStationsFromTe:
        if (!FitStations(*this, record, nomEdges, meaEdges, *fit))
            return false;
        evaluate(true);
        passes = 0;
        break;
    case kMinMax:
        record.m_rotationMode = -1;
        record.m_translationMode = -1;
        if (!fit->Fit(record))
            return false;
        evaluate(false);
        for (int i = 0; i < n; ++i) {
            const auto u = static_cast<size_t>(i);
            fit->SetNormal(i, m_measNormalI[u], m_measNormalJ[u]);
        }
        minmax = std::make_unique<CMinMaxFit>(n);
        break;
    case kForge:
        if (!FitForge(*this, record, nomEdges, meaEdges, *fit))
            return false;
        evaluate(true);
        passes = 0;
        break;
    default:
        break;
    }

    // The minimax passes go on past their count until the motion stands: each pass
    // measures against the tangent lines at the nominal points the last evaluation
    // matched, so the passes end where no motion lowers the largest distance from the
    // nominal profile itself.
    std::vector<double> before;
    const auto keepFitted = [&]() {
        const CMatrix& fitted = fit->GetFittedMatrix();
        before.resize(2 * static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            before[2 * static_cast<size_t>(i)] = fitted[i][0];
            before[2 * static_cast<size_t>(i) + 1] = fitted[i][1];
        }
    };
    if (minmax) {
        keepFitted();
        passes = kMaxMinMaxPasses;
    }
    const int floorPasses = ClampPasses(record.m_iterations);

    // Refinement; a failing pass ends the passes and the fit keeps its last good state.
    // A fit that comes back to the very motion the last evaluation used would
    // evaluate to the same matches again, and so would every later pass: the
    // passes end there, with the state they would all have left.
    std::optional<CTransform> evaluated;
    for (int pass = 0; pass < passes; ++pass) {
        bool ok = false;
        if (minmax) {
            minmax->SetData(fit->GetNominalMatrix(), fit->GetMeasuredMatrix(), fit->GetWeightVector(),
                            *fit->GetTransformObject());
            minmax->SetNormals(fit->GetNormalMatrix());
            ok = minmax->Solve(false);
            if (ok)
                minmax->GetResult(fit->GetFittedMatrix(), *fit->GetTransformObject());
        } else if (anchor) {
            ok = fit->Fit(record, anchor->nom1, anchor->mea1);
        } else {
            ok = fit->Fit(record);
        }
        if (!ok)
            break;
        if (!minmax && evaluated && SameMotion(*evaluated, *fit->GetTransformObject()))
            break;
        evaluate(true);
        evaluated = *fit->GetTransformObject();
        if (minmax) {
            const CMatrix& fitted = fit->GetFittedMatrix();
            double moved = 0.0;
            for (int i = 0; i < n; ++i) {
                const auto u = 2 * static_cast<size_t>(i);
                moved = std::max(moved, std::hypot(fitted[i][0] - before[u], fitted[i][1] - before[u + 1]));
            }
            keepFitted();
            if (pass + 1 >= floorPasses && moved <= kStandingMotion)
                break;
        }
    }

    fitIndex = AddBestFit(std::move(fit));
    return true;
}
