// Stack, twist, centroid and area characteristics. Stack and twist come from the
// section fit's result (the fit carries the measured section onto the nominal, in
// the fit's result mode), alone, against the REFSECT row (REL) or against the
// previous section of the fit chain (ADJ); centroids and areas from the closed
// nominal and measured profiles.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "analysis/AnalysisFile.h"
#include "geometry/BestFit.h"
#include "geometry/Curve.h"
#include "geometry/SettingDefaults.h"
#include "geometry/Settings.h"
#include "platform/ParallelRun.h"

namespace {

enum Code : int {
    kStackX = 38,
    kStackY = 39,
    kStackT = 40,
    kStackU = 41,
    kStackV = 42,
    kTwist = 43,
    kRelStackX = 44,
    kRelStackY = 45,
    kRelStackT = 46,
    kRelTwist = 47,
    kRelTwist2 = 48,
    kAdjStackX = 67,
    kAdjStackY = 68,
    kAdjStackT = 69,
    kAdjTwist = 70,
    kCentroidX = 77,
    kCentroidY = 78,
    kCentroidT = 79,
    kRelCentroidX = 80,
    kRelCentroidY = 81,
    kRelCentroidT = 82,
    kAdjCentroidX = 83,
    kAdjCentroidY = 84,
    kAdjCentroidT = 85,
    kArea = 86,
};

// REFDATUM and BASEDATUM: the reference section itself shows its own value.
constexpr int kDatumBit = 1;
// An angle cell not yet computed.
constexpr int kAngleNotComputed = -2;
constexpr int kAngleValid = 2;

bool IsSet(double v) { return v > -1e19; }

struct FitResult {
    double s[2] = {0.0, 0.0};
    double r = 0.0;
};

// The fit's shift and rotation in its own result mode; false without a fit.
bool GetFitResult(const CBestFit* fit, FitResult& out)
{
    return fit && fit->GetResult(out.s[0], out.s[1], out.r, -1);
}

// X, Y or T (twice the length) of a plane vector by the axis index 0, 1, 2.
double Component(const double* v, int axis) { return axis < 2 ? v[axis] : 2.0 * std::hypot(v[0], v[1]); }

// The centroid of a closed profile over its whole range; false without the profile.
// The station at distance d from edge point P along the camber line m within [a, b];
// when the camber line never reaches that distance, P + d x the unit tangent of m at
// `at` (reversed for the trailing edge).
bool MclStation(const CCurve& m, const double* P, double d, double a, double b, double at, bool reverse,
                double* out)
{
    double t = 0.0, d1[2] = {};
    if (m.PointAtDistance(P, d, out, a, b, &t, d1) == 1)
        return true;
    double point[2] = {}, tangent[2] = {};
    if (!m.Evaluate(point, at, tangent, nullptr))
        return false;
    const double len = std::hypot(tangent[0], tangent[1]);
    if (!(len > 0.0))
        return false;
    const double sign = reverse ? -1.0 : 1.0;
    out[0] = P[0] + d * sign * tangent[0] / len;
    out[1] = P[1] + d * sign * tangent[1] / len;
    return true;
}

}  // namespace

bool CAnalysisFile::CalcStackCell(CellContext& c)
{
    CAnalysisCell& cell = *c.cell;
    FitResult f;
    const bool hasFit = GetFitResult(c.fit, f);
    const int method = c.method < 0 ? 0 : c.method;
    cell.m_nominal = 0.0;

    switch (c.code) {
    case kStackX:
    case kStackY:
    case kStackT:
        if (!hasFit)
            return false;
        cell.m_actual = Component(f.s, c.code - kStackX);
        cell.m_valid = 1;
        return true;

    case kStackU:
    case kStackV: {
        if (!hasFit)
            return false;
        // The stack chord runs between the camber-line stations at LE_CHANGE and
        // TE_CHANGE from the edge points; without both distances there is none.
        const CToleranceSection& t = *c.tolerance;
        const CCurve* m = c.section->GetCurve(CSection::kMeanCamber);
        const CCurve* le = c.section->GetCurve(CSection::kLeadingEdge);
        const CCurve* te = c.section->GetCurve(CSection::kTrailingEdge);
        if (!m || !le || !te || t.m_leChange < -1e10 || t.m_teChange < -1e10)
            return false;
        const double t0 = m->GetStartParam(), t1 = m->GetEndParam();
        const double eLe = (t1 - t0) * GetSettingDouble("Sorvi", "NomMclLEBackoff", kNomMclBackoffDefault);
        const double eTe = (t1 - t0) * GetSettingDouble("Sorvi", "NomMclTEBackoff", kNomMclBackoffDefault);
        double lePoint[2] = {}, tePoint[2] = {}, leStation[2] = {}, teStation[2] = {};
        if (!le->Evaluate(lePoint, le->GetRefParam(), nullptr, nullptr) ||
            !te->Evaluate(tePoint, te->GetRefParam(), nullptr, nullptr))
            return false;
        if (!MclStation(*m, lePoint, t.m_leChange, t0 + eLe, t1 - eLe, t0 + eLe, false, leStation) ||
            !MclStation(*m, tePoint, t.m_teChange, t0 + eTe, t1 - eTe, t1 - eTe, true, teStation))
            return false;
        double u[2] = {teStation[0] - leStation[0], teStation[1] - leStation[1]};
        const double len = std::hypot(u[0], u[1]);
        if (!(len > 0.0))
            return false;
        u[0] /= len;
        u[1] /= len;
        const double v[2] = {-u[1], u[0]};
        const double* axis = c.code == kStackU ? u : v;
        cell.m_actual = f.s[0] * axis[0] + f.s[1] * axis[1];
        cell.m_valid = 1;
        return true;
    }

    case kTwist:
        cell.m_decimals = m_angleDecimals;
        if (c.row == 0)
            cell.m_valid = kAngleNotComputed;
        if (!hasFit)
            return false;
        cell.m_actual = f.r;
        cell.m_valid = kAngleValid;
        if (c.toleranceType == 2 || c.toleranceType == 3) {
            cell.m_nominal = c.record->m_nominal;
            cell.m_actual += c.record->m_nominal;
        }
        return true;

    default:
        break;
    }

    // REL codes: against the REFSECT row's fit of the same group.
    const bool twist = c.code == kRelTwist || c.code == kRelTwist2;
    if (!twist && (c.code < kRelStackX || c.code > kRelStackT))
        return false;
    if (twist) {
        cell.m_decimals = m_angleDecimals;
        if (c.row == 0)
            cell.m_valid = kAngleNotComputed;
    }
    const bool datum = (method & kDatumBit) != 0;
    const int axis = twist ? 0 : c.code - kRelStackX;
    if (m_refRow >= 0 && c.row == m_refRow) {
        if (!datum || !hasFit)
            return false;
        cell.m_actual = twist ? f.r : Component(f.s, axis);
    } else {
        if (!hasFit || m_refRow < 0 || !m_hasRefRow || m_refRow >= static_cast<int>(m_rowFitIndex.size()) ||
            m_refRow >= static_cast<int>(m_rowModelIndex.size()) || c.fitGroup < 0 || c.fitGroup >= kFitGroupCount)
            return false;
        const size_t ref = static_cast<size_t>(m_refRow);
        const CSection* refSection = m_model->GetSection(m_rowModelIndex[ref]);
        FitResult rf;
        if (!refSection ||
            !GetFitResult(refSection->GetBestFit(m_rowFitIndex[ref][static_cast<size_t>(c.fitGroup)]), rf))
            return false;
        if (twist) {
            cell.m_actual = f.r - rf.r;
        } else {
            if (!IsSet(m_refBowPoint[0]) || !IsSet(m_refBowPoint[1]))
                return false;
            const double d[2] = {f.s[0] - m_refBowPoint[0], f.s[1] - m_refBowPoint[1]};
            cell.m_actual = Component(d, axis);
        }
    }
    if (!twist) {
        cell.m_valid = 1;
        return true;
    }
    cell.m_valid = kAngleValid;
    if (c.toleranceType == 2 || c.toleranceType == 3) {
        cell.m_nominal = c.record->m_nominal;
        cell.m_actual += c.record->m_nominal;
    }
    return true;
}

bool CAnalysisFile::CalcAdjStackCell(CellContext& c)
{
    CAnalysisCell& cell = *c.cell;
    if (!c.chained)
        return false;
    FitResult f;
    const bool hasFit = GetFitResult(c.fit, f);
    const bool datum = ((c.method < 0 ? 0 : c.method) & kDatumBit) != 0;
    cell.m_nominal = 0.0;

    if (c.code == kAdjTwist) {
        cell.m_decimals = m_angleDecimals;
        if (c.first) {
            cell.m_valid = kAngleNotComputed;
            if (datum && hasFit) {
                cell.m_actual = f.r;
                cell.m_valid = kAngleValid;
            }
        } else if (c.chainResult && hasFit && IsSet(m_prevTwist)) {
            cell.m_actual = f.r - m_prevTwist;
            cell.m_valid = kAngleValid;
        }
        // A section without a fit breaks the chain: the next one has nothing to follow.
        m_prevTwist = hasFit ? f.r : kUnset;
        return cell.m_valid >= 1;
    }

    if (c.code < kAdjStackX || c.code > kAdjStackT)
        return false;
    const int axis = c.code - kAdjStackX;
    if (c.first) {
        if (datum && hasFit) {
            cell.m_actual = Component(f.s, axis);
            cell.m_valid = 1;
        }
    } else if (c.chainResult && hasFit) {
        if (axis == 0 && IsSet(m_prevStackX)) {
            cell.m_actual = f.s[0] - m_prevStackX;
            cell.m_valid = 1;
        } else if (axis == 1 && IsSet(m_prevStackY)) {
            cell.m_actual = f.s[1] - m_prevStackY;
            cell.m_valid = 1;
        } else if (axis == 2 && IsSet(m_prevStackT[0])) {
            const double d[2] = {f.s[0] - m_prevStackT[0], f.s[1] - m_prevStackT[1]};
            cell.m_actual = Component(d, 2);
            cell.m_valid = 1;
        }
    }
    const double x = hasFit ? f.s[0] : kUnset, y = hasFit ? f.s[1] : kUnset;
    if (axis == 0)
        m_prevStackX = x;
    else if (axis == 1)
        m_prevStackY = y;
    else
        m_prevStackT = {x, y};
    return cell.m_valid >= 1;
}

bool CAnalysisFile::ProfileCentroid(const CCurve* profile, double* out)
{
    if (!profile)
        return false;
    auto [it, added] = m_profileIntegrals.try_emplace(profile);
    if (added || !it->second.haveCentroid) {
        profile->GetCentroid(it->second.centroid.data(), 0.0, 0.0);
        it->second.haveCentroid = true;
    }
    out[0] = it->second.centroid[0];
    out[1] = it->second.centroid[1];
    return std::isfinite(out[0]) && std::isfinite(out[1]);
}

double CAnalysisFile::ProfileArea(const CCurve& profile)
{
    ProfileIntegrals& kept = m_profileIntegrals[&profile];
    if (!kept.haveArea) {
        kept.area = profile.GetArea(0.0, 0.0);
        kept.haveArea = true;
    }
    return kept.area;
}

void CAnalysisFile::IntegrateProfiles()
{
    bool centroids = false, areas = false;
    for (int c = 0; c < std::min(m_calcCount, static_cast<int>(m_calcCodes.size())); ++c) {
        const int code = m_calcCodes[static_cast<size_t>(c)];
        areas = areas || code == kArea;
        centroids = centroids || (code >= kCentroidX && code <= kAdjCentroidT);
    }
    if (!m_model || (!centroids && !areas))
        return;
    // Every curve once: a curve is only ever worked on by one thread.
    std::vector<const CCurve*> curves;
    for (const int index : m_rowModelIndex)
        if (const CSection* section = m_model->GetSection(index))
            for (const CCurve* curve : {section->GetProfile(), static_cast<const CCurve*>(section->GetMeasuredProfile())})
                if (curve && std::find(curves.begin(), curves.end(), curve) == curves.end())
                    curves.push_back(curve);
    std::vector<ProfileIntegrals> found(curves.size());
    RunInOrder(
        static_cast<int>(curves.size()), GetThreadCount(),
        [&](int i) {
            const CCurve& curve = *curves[static_cast<size_t>(i)];
            ProfileIntegrals& f = found[static_cast<size_t>(i)];
            if (centroids && areas)
                f.area = curve.GetCentroidAndArea(f.centroid.data(), 0.0, 0.0);
            else if (centroids)
                curve.GetCentroid(f.centroid.data(), 0.0, 0.0);
            else
                f.area = curve.GetArea(0.0, 0.0);
            f.haveCentroid = centroids;
            f.haveArea = areas;
        },
        [&](int i) {
            m_profileIntegrals[curves[static_cast<size_t>(i)]] = found[static_cast<size_t>(i)];
            return true;
        });
}

bool CAnalysisFile::CalcCentroidCell(CellContext& c)
{
    CAnalysisCell& cell = *c.cell;
    const CCurve* nominalProfile = c.section->GetProfile();
    const CCurve* measuredProfile = c.section->GetMeasuredProfile();

    if (c.code == kArea) {
        // The curve's area integral is twice the signed area enclosed.
        if (!nominalProfile || !measuredProfile)
            return false;
        cell.m_nominal = 0.5 * std::fabs(ProfileArea(*nominalProfile));
        cell.m_actual = 0.5 * std::fabs(ProfileArea(*measuredProfile));
        cell.m_valid = 1;
        return true;
    }
    if (c.code < kCentroidX || c.code > kAdjCentroidT)
        return false;

    const bool adj = c.code >= kAdjCentroidX;
    if (adj && !c.chained)
        return false;
    double n[2] = {}, m[2] = {};
    const bool have = ProfileCentroid(nominalProfile, n) && ProfileCentroid(measuredProfile, m);
    // Values of X, Y or T: nominal and actual from nominal and measured offsets.
    auto set = [&](int axis, const double* dn, const double* dm) {
        if (axis < 2) {
            cell.m_nominal = dn[axis];
            cell.m_actual = dm[axis];
        } else {
            cell.m_nominal = 0.0;
            const double d[2] = {dm[0] - dn[0], dm[1] - dn[1]};
            cell.m_actual = Component(d, 2);
        }
        cell.m_valid = 1;
    };

    if (c.code <= kCentroidT) {
        if (!have)
            return false;
        set(c.code - kCentroidX, n, m);
        return true;
    }

    if (c.code <= kRelCentroidT) {
        if (!have || m_refSection < 0 || c.modelSection == m_refSection || !m_model)
            return false;
        if (!IsSet(m_refNomCentroid[0])) {
            const CSection* ref = m_model->GetSection(m_refSection);
            double rn[2] = {}, rm[2] = {};
            if (!ref || !ProfileCentroid(ref->GetProfile(), rn) || !ProfileCentroid(ref->GetMeasuredProfile(), rm))
                return false;
            m_refNomCentroid = {rn[0], rn[1]};
            m_refMeaCentroid = {rm[0], rm[1]};
        }
        const double dn[2] = {n[0] - m_refNomCentroid[0], n[1] - m_refNomCentroid[1]};
        const double dm[2] = {m[0] - m_refMeaCentroid[0], m[1] - m_refMeaCentroid[1]};
        set(c.code - kRelCentroidX, dn, dm);
        return true;
    }

    // ADJ: against the previous section of the chain; X, Y and T share the previous centroids.
    const int axis = c.code - kAdjCentroidX;
    if (!c.first && c.chainResult && have) {
        const bool prevSet = (axis != 1 || (IsSet(m_prevNomCentroid[1]) && IsSet(m_prevMeaCentroid[1]))) &&
                             (axis != 0 || (IsSet(m_prevNomCentroid[0]) && IsSet(m_prevMeaCentroid[0]))) &&
                             (axis != 2 || (IsSet(m_prevNomCentroid[0]) && IsSet(m_prevMeaCentroid[0]) &&
                                            IsSet(m_prevNomCentroid[1]) && IsSet(m_prevMeaCentroid[1])));
        if (prevSet) {
            const double dn[2] = {n[0] - m_prevNomCentroid[0], n[1] - m_prevNomCentroid[1]};
            const double dm[2] = {m[0] - m_prevMeaCentroid[0], m[1] - m_prevMeaCentroid[1]};
            set(axis, dn, dm);
        }
    }
    // A section without profiles breaks the chain: the next one has nothing to follow.
    for (int k = 0; k < 2; ++k) {
        if (axis != 2 && axis != k)
            continue;
        m_prevNomCentroid[static_cast<size_t>(k)] = have ? n[k] : kUnset;
        m_prevMeaCentroid[static_cast<size_t>(k)] = have ? m[k] : kUnset;
    }
    return cell.m_valid >= 1;
}
