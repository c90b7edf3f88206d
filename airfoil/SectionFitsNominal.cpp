// The best fit over the nominal points: each nominal point is paired with the
// point of the measured profile that faces it along the nominal normal, and only
// nominal points with a tolerance band weigh. The passes re-match the pairs under
// the fit (the zone deviations), so the measured partners follow the fit.
#include <memory>
#include <optional>

#include "airfoil/Section.h"
#include "airfoil/SectionFitSteps.h"
#include "geometry/BestFit.h"
#include "geometry/Matrix.h"
#include "geometry/PlaneGeometry.h"
#include "platform/Messages.h"

using namespace sectionfit;

namespace {

// Only the first nominal point, and any point after a failed facing search, searches its closest
// point with this many samples; the other calls pass -1.
constexpr int kStartSamples = 600;
// A facing search that returns a distance above this counts as failed, and the point takes the
// plain closest point instead.
constexpr double kFacingFailed = 1000.0;
// Points per side of the custom fit's line start.
constexpr int kLinePoints = 25;
// Message shown when no nominal point has a tolerance band.
constexpr int kMsgNoToleranceBand = 10287;

// Region of a nominal-profile parameter over the nominal windows 0 .. 3; 4 when none holds it.
int NominalZone(const CSection& section, double t, double period)
{
    // Windows are tried in order 0 to 3 and the first one that holds t wins. For example, with
    // period 10 and window [8, 11], t = 0.5 matches because 0.5 + 10 = 10.5 lies inside.
    for (int z = 0; z < 4; ++z) {
        const CCurve* c = section.GetCurve(z);
        if (!c)
            continue;
        const double a = c->GetStartParam(), b = c->GetEndParam();
        if ((a <= t && t <= b) || (period > 0.0 && a <= t + period && t + period <= b))
            return z;
    }
    return CSection::kRegionNone;
}

// Appends kLinePoints points of the curve, evenly in parameter, to the list from row on.
void SampleCurve(const CCurve& curve, CMatrix& list, int& row)
{
    const double a = curve.GetStartParam(), b = curve.GetEndParam();
    // There are kLinePoints - 1 intervals, so the first and last samples fall exactly on a and b.
    // For example, a = 0 and b = 24 give a step of 1. The caller must leave kLinePoints free rows
    // from row on.
    const double step = (b - a) / (kLinePoints - 1);
    for (int i = 0; i < kLinePoints; ++i, ++row)
        curve.Evaluate(list[row], a + i * step, nullptr, nullptr);
}

}  // namespace

// Returns false and appends nothing when a profile, the nominal points, the edge points or a start
// step are missing or fail; once the start succeeds, the fit is always appended, even if a
// refinement pass fails.
bool CSection::FitToNominalPoints(BestFitRecord& record, int& fitIndex)
{
    const CCurve* profile = m_profile.get();
    const CCurve* measured = m_measuredProfile.get();
    // Without both profiles and the nominal points there is nothing to pair.
    if (!profile || !measured || m_nomCount <= 0)
        return false;
    const int n = m_nomCount;
    auto fit = std::make_unique<CBestFit>(n);
    const double period = profile->GetPeriod();

    int valid = 0;
    double tNom = 0.0, tMea = 0.0;
    bool fresh = true;
    for (int i = 0; i < n; ++i) {
        const auto u = static_cast<size_t>(i);
        // Only a band whose upper limit exceeds its lower one weighs; equal or reversed limits
        // give weight 0.
        const double w = m_nomTolB[u] > m_nomTolA[u] ? 1.0 : 0.0;
        if (w > 0.0)
            ++valid;
        const double N[2] = {m_nomX[u], m_nomY[u]};
        double foot[2], tangent[2] = {0.0, 0.0};
        profile->ClosestPoint(N, foot, &tNom, tangent, 0.0, 0.0, i == 0 ? kStartSamples : -1);
        // The profile tangent turned a quarter turn clockwise gives the direction along which the
        // measured partner is sought.
        double normal[2] = {tangent[1], -tangent[0]};
        Normalize(normal, normal, 2);

        double M[2];
        const double dist = measured->ClosestPointFacing(N, normal, M, &tMea, nullptr, 0.0, 0.0,
                                                         fresh ? kStartSamples : -1, 0);
        // Because fresh starts true, the first facing search runs with full sampling; after a
        // failed search, the next point also searches with full sampling.
        fresh = dist > kFacingFailed;
        if (fresh)
            measured->ClosestPoint(N, M, &tMea, nullptr, 0.0, 0.0, kStartSamples);

        const int z = NominalZone(*this, tNom, period);
        fit->m_region[u] = z;
        fit->SetMeasuredPoint(i, M[0], M[1]);
        fit->SetNominalPoint(i, N[0], N[1]);
        fit->SetNominalParam(i, tNom);
        double weight = 0.0;
        // A point outside every window (zone 4), in a zone that is switched off, or in a zone
        // without a curve keeps weight 0.
        if (z < 4 && record.m_zoneOn[z] && m_curves[static_cast<size_t>(z)])
            weight = record.m_zoneWeight[z] * w;
        fit->SetWeight(i, weight);
    }
    // A warning only: the fit goes on with every weight 0.
    if (valid < 1)
        ShowMessage(kMsgNoToleranceBand, {m_name}, MessageKind::Warning);

    int passes = ClampPasses(record.m_iterations);
    EdgeSet nomEdges, meaEdges;
    if (!FindEdges(*this, 0, nomEdges) || !FindEdges(*this, 1, meaEdges))
        return false;

    std::optional<PointPairs> anchor;
    if (record.m_algorithm == 1) {
        const bool anchored = record.m_translationMode == 3;
        std::optional<PairKind> kind;
        bool keep = true;
        // The branches are tried in order and the first that holds picks the pair. Every pick
        // except the single-zone one is kept as the anchor for the passes.
        if (anchored && record.m_anchor == 0)
            kind = PairKind::LeMclEnd;
        else if ((anchored && record.m_anchor == 1) || m_tailType != kRoundEnd)
            kind = PairKind::LePoint;
        else if (anchored && record.m_anchor == 2)
            kind = PairKind::TeMclEnd;
        else if ((anchored && record.m_anchor == 3) || m_noseType != kRoundEnd)
            kind = PairKind::TePoint;
        else if (OnlyZone(record, kRegionLE) || OnlyZone(record, kRegionTE)) {
            kind = OnlyZone(record, kRegionLE) ? PairKind::LePoint : PairKind::TePoint;
            keep = false;
        }
        if (kind) {
            PointPairs pairs;
            // The second point of each pair lies 0.75 of the nominal LE-TE distance from the
            // first.
            if (!MakePairs(*this, *kind, nomEdges, meaEdges, 0.75 * nomEdges.chord, pairs) ||
                !fit->FitTwoPoints(pairs.nom1, pairs.nom2, pairs.mea1, pairs.mea2))
                return false;
            CalcZoneDeviations(fit.get(), record, false, true, 0);
            if (keep)
                anchor = pairs;
        }
    } else if (record.m_algorithm == 99) {
        // When neither side zone is on, both are switched on in the caller's record, and this also
        // changes which points weigh in later evaluations.
        if (!record.m_zoneOn[kRegionCV] && !record.m_zoneOn[kRegionCC])
            record.m_zoneOn[kRegionCV] = record.m_zoneOn[kRegionCC] = 1;
        const bool sides[2] = {record.m_zoneOn[kRegionCV] != 0, record.m_zoneOn[kRegionCC] != 0};
        // Each side that is on adds kLinePoints rows: 25 rows for one side, 50 for both.
        const int rows = kLinePoints * (sides[0] + sides[1]);
        CMatrix measuredList(rows, 2), nominalList(rows, 2);
        int meaRow = 0, nomRow = 0;
        for (int side = 0; side < 2; ++side) {
            if (!sides[side])
                continue;
            // Curves 0 and 1 hold the nominal sides, and kMeasuredBase plus the side index holds
            // their measured counterparts.
            const CCurve* mea = m_curves[static_cast<size_t>(kMeasuredBase + side)].get();
            const CCurve* nom = m_curves[static_cast<size_t>(side)].get();
            if (!mea || !nom)
                return false;
            SampleCurve(*mea, measuredList, meaRow);
            SampleCurve(*nom, nominalList, nomRow);
        }
        // Fits a line to each sample list and turns by the difference in angle, moving the
        // measured line's centre onto the nominal one.
        if (!StartFromLines(measuredList, nominalList, *fit))
            return false;
        for (int pass = 0; pass < 5; ++pass) {
            fit->RefitMinMax(record);
            CalcZoneDeviations(fit.get(), record, pass == 2, pass == 0, 0);
        }
        // After the five fixed minimax passes, the general loop below is skipped.
        passes = 0;
    }

    for (int pass = 0; pass < passes; ++pass) {
        const bool ok = anchor ? fit->Fit(record, anchor->nom1, anchor->mea1) : fit->Fit(record);
        if (!ok)
            break;
        // Unless the translation mode is 3, the anchor steers only the first pass, and later
        // passes fit freely.
        if (record.m_translationMode != 3)
            anchor.reset();
        CalcZoneDeviations(fit.get(), record, pass == passes - 1, pass == 0, 0);
    }

    fitIndex = AddBestFit(std::move(fit));
    return true;
}
