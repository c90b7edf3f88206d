// Chord angles of a section, nominal and measured, in degrees within [-90, 90]:
// by the edge points, by the chord-line methods of the section, or by the tangent
// chord from the profile's tip to the gauge point on side B (VORST).
#include <cmath>
#include <cstddef>
#include <numbers>

#include "analysis/AnalysisFile.h"
#include "geometry/Curve.h"

namespace {

// The method number of the tangent chord, compared against the low three bits of the method word.
constexpr int kVorst = 5;
constexpr double kDegrees = 180.0 / std::numbers::pi;

// Folds an angle by 180 degrees into [-90, 90], so a chord and its reverse read as one line: 135
// becomes -45 and -100 becomes 80. A single step folds any input within [-270, 270].
double Fold(double a)
{
    if (a < -90.0)
        a += 180.0;
    if (a > 90.0)
        a -= 180.0;
    return a;
}

double AngleOf(const double* d) { return std::atan2(d[1], d[0]) * kDegrees; }

// The tangent chord of one curve set: the tip point of profile p towards -x, refined
// twice along the normal of the chord to the fixed gauge point on side b (or on the
// edge curve e when side b misses the gauge line and the tail is not PARTIAL).
bool TangentChordAngle(CCurve* p, const CCurve* b, const CCurve* e, double gauge, bool partialTail,
                       double& angle)
{
    if (!p || !b)
        return false;
    const double tipDir[2] = {-1.0, 0.0};
    double u = 0.0, tip[3] = {};
    if (!p->SearchExtremePoint(tipDir, &u, tip, 0.0, 0.0, false))
        return false;
    // The refining searches look within a tenth of the profile's period on each side of the
    // current tip parameter.
    const double w = 0.1 * p->GetPeriod();
    // The gauge line is vertical, gauge units in +x from the tip; its crossing with side B is the
    // gauge point.
    const double base[2] = {tip[0] + gauge, tip[1]};
    const double up[2] = {0.0, 1.0};
    double g[3] = {}, t = 0.0, distance = 0.0;
    if (!b->IntersectLine(base, up, g, 0.0, 0.0, &t, &distance, false, false)) {
        if (partialTail || !e)
            return false;
        if (!e->IntersectLine(base, up, g, e->GetStartParam(), e->GetRefParam(), &t, &distance, false, false))
            return false;
    }
    // Each pass takes the normal of the chord from the tip to the gauge point, turned so that its
    // y is not positive, and searches the profile for its extreme along that normal around u. The
    // gauge point itself never moves.
    for (int pass = 0; pass < 2; ++pass) {
        double n[2] = {tip[1] - g[1], g[0] - tip[0]};
        const double len = std::hypot(n[0], n[1]);
        if (len <= 0.0)
            return false;
        n[0] /= len;
        n[1] /= len;
        if (n[1] > 0.0) {
            n[0] = -n[0];
            n[1] = -n[1];
        }
        double a = u - w, bEnd = u + w;
        // A window that starts before parameter 0 is shifted by one period: a period of 10 and u
        // of 0.5 give 9.5 to 11.5 instead of -0.5 to 1.5.
        if (a < 0.0) {
            a += p->GetPeriod();
            bEnd += p->GetPeriod();
        }
        if (!p->SearchExtremePoint(n, &u, tip, a, bEnd, false))
            return false;
    }
    angle = Fold(std::atan2(g[1] - tip[1], g[0] - tip[0]) * kDegrees);
    return true;
}

}  // namespace

bool CAnalysisFile::GetChordDirection(const CSection& section, const CToleranceSection& tolerance, int set,
                                      int method, double* direction) const
{
    // Method 0 takes the chord from the LE edge point to the TE edge point. Any other method goes
    // to the section's edge-region analysis with the two gauge offsets.
    if ((method & 7) == 0) {
        double le[3] = {}, te[3] = {};
        if (!section.FindEdgePoints(set, le, te, nullptr, nullptr, nullptr, nullptr))
            return false;
        direction[0] = te[0] - le[0];
        direction[1] = te[1] - le[1];
        return true;
    }
    return section.AnalyzeEdgeRegion(set, method, tolerance.m_gageOffsets[0], tolerance.m_gageOffsets[1],
                                     direction, nullptr);
}

bool CAnalysisFile::GetChordAngles(int modelSection, int column, double& nominal, double& measured)
{
    const CSection* s = m_model ? m_model->GetSection(modelSection) : nullptr;
    const int ts = FindToleranceSection(modelSection);
    if (!s || ts < 0 || column < 0 || column >= static_cast<int>(m_calcCodes.size()))
        return false;
    const CToleranceSection& t = m_tolerances->m_sections[static_cast<size_t>(ts)];
    const int m = GetFitType(column, ts);
    const int code = m_calcCodes[static_cast<size_t>(column)];
    if (m < 0 || code >= kCharacteristicCount)
        return false;
    const ToleranceRecord& record = t.m_tolerances[static_cast<size_t>(code)];
    if ((m & 7) == kVorst)
        return GetTangentChordAngles(modelSection, column, nominal, measured);
    if (s->GetNoseType() == CSection::kPartialEnd || s->GetTailType() == CSection::kPartialEnd)
        return false;

    // A named root section replaces the file's root angle with the negated chord angle of its
    // nominal, so that section's nominal chord reads 0. Only the first model section of that name
    // is tried, and when its direction fails the file's root angle stays.
    double root = m_tolerances->m_rootAngle;
    if (!m_tolerances->m_rootAngSectName.empty()) {
        for (int i = 0; i < m_model->GetSectionCount(); ++i) {
            const CSection* r = m_model->GetSection(i);
            if (!r || r->GetName() != m_tolerances->m_rootAngSectName)
                continue;
            const int rts = FindToleranceSection(i);
            double d[2];
            if (rts >= 0 && GetChordDirection(*r, m_tolerances->m_sections[static_cast<size_t>(rts)], 0, m, d))
                root = Fold(-AngleOf(d));
            break;
        }
    }
    double d[2];
    if (!GetChordDirection(*s, t, 0, m, d))
        return false;
    nominal = Fold(AngleOf(d) + root);
    if (!GetChordDirection(*s, t, 1, m, d))
        return false;
    measured = Fold(AngleOf(d) + root);
    // Limits without a nominal choose the sign convention of the angle.
    if (record.m_type == 1 && -nominal > record.m_lowerLimit && -nominal < record.m_upperLimit) {
        nominal = -nominal;
        measured = -measured;
    }
    return true;
}

bool CAnalysisFile::GetTangentChordAngles(int modelSection, int /*column*/, double& nominal, double& measured)
{
    CSection* s = m_model ? m_model->GetSection(modelSection) : nullptr;
    const int ts = FindToleranceSection(modelSection);
    if (!s || ts < 0 || s->GetNoseType() == CSection::kPartialEnd)
        return false;
    const double gauge = m_tolerances->m_sections[static_cast<size_t>(ts)].m_gageOffsets[1];
    const bool partialTail = s->GetTailType() == CSection::kPartialEnd;
    if (!TangentChordAngle(s->GetProfile(), s->GetCurve(CSection::kSideB), s->GetCurve(CSection::kTrailingEdge),
                           gauge, partialTail, nominal))
        return false;
    // The nominal angle is written before the measured one is tried, so a false result may still
    // leave nominal set.
    return TangentChordAngle(s->GetMeasuredProfile(), s->GetMeasuredCurve(CSection::kSideB),
                             s->GetMeasuredCurve(CSection::kTrailingEdge), gauge, partialTail, measured);
}
