// The fit groups of a row: the recipe's ten best-fit set-ups, each turned into a
// section fit once per row. A group's contour and form tolerances become the limit
// zones its fit counts points against; the CLSQ set-up turns the stack, twist, bow
// and reference tolerances into clamped rotation and shift bands.
#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/AnalysisFile.h"
#include "geometry/BestFit.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

// Calculation codes read here.
enum Code : int {
    kBowX = 0, kBowY = 1,
    kLeCont = 3, kTeCont = 4, kCvCont = 5, kCcCont = 6,
    kStackX = 38, kStackY = 39, kTwist = 43,
    kRelStackX = 44, kRelStackY = 45, kRelTwist = 47,
    kMinForm = 51, kMaxForm = 52,
    kCvMin = 53, kCvMax = 54, kCcMin = 55, kCcMax = 56,
    // The min and max codes come in CV, CC, LE, TE pairs, so (code - kCvMin) / 2 and (code -
    // kCvMax) / 2 give the zone index 0 to 3: kLeMin 57 gives (57 - 53) / 2 = 2, and kTeMax 60
    // gives (60 - 54) / 2 = 3.
    kLeMin = 57, kLeMax = 58, kTeMin = 59, kTeMax = 60,
};

// The CUSTOM set-up makes no fit for this customer.
constexpr int kCustomRefused = 10961;

// Marks the open end of a band; IsSet treats anything above -1e19 as a given value, so -kOpen
// reads as not set.
constexpr double kOpen = 1e20;

// A degree of freedom's allowed range; (-1e20, 1e20) is unrestricted.
struct Band {
    double low = -kOpen;
    double high = kOpen;
    // Intersects this band with b moved by shift. For example, {-1, 1} narrowed by {-0.5, 0.5} at
    // shift 0.8 becomes {0.3, 1}. If the two bands do not overlap, the result has low above high.
    void Narrow(const Band& b, double shift)
    {
        low = std::max(low, b.low + shift);
        high = std::min(high, b.high + shift);
    }
};

// The band of a tolerance record: limits for types 1 and 3, tolerances for 0 and 2.
bool BandOf(const ToleranceRecord& r, Band& band)
{
    // Fills band only for types 0 to 3 and leaves it as it was otherwise, so callers use b only
    // when this returns true.
    if (r.m_type == 1 || r.m_type == 3) {
        band = {r.m_lowerLimit, r.m_upperLimit};
        return true;
    }
    if (r.m_type == 0 || r.m_type == 2) {
        band = {r.m_minusTol, r.m_plusTol};
        return true;
    }
    return false;
}

// True for any value above -1e19, so both -kOpen and a -1e20 read from a record count as not set.
bool IsSet(double v) { return v > -1e19; }

}  // namespace

// Looks up the model section by index and then searches by its name; gives -1 when there is no
// model, no such section or no match.
int CAnalysisFile::FindToleranceSection(int modelSection) const
{
    const CSection* section = m_model ? m_model->GetSection(modelSection) : nullptr;
    return section ? FindToleranceSection(section->GetName()) : -1;
}

// Linear search that returns the first tolerance section with exactly this name, or -1 when there
// are no tolerances or no match.
int CAnalysisFile::FindToleranceSection(const std::string& name) const
{
    if (!m_tolerances)
        return -1;
    for (int i = 0; i < m_tolerances->GetSectionCount(); ++i)
        if (m_tolerances->m_sections[static_cast<size_t>(i)].m_name == name)
            return i;
    return -1;
}

// The section's own tolerance method wins unless it is -1; otherwise the flavor's default method
// for the characteristic is used. Gives -1 for a column out of range or a code past the
// characteristic table.
int CAnalysisFile::GetFitType(int column, int toleranceSection) const
{
    if (!m_flavor || column < 0 || column >= m_calcCount || column >= static_cast<int>(m_calcCodes.size()))
        return -1;
    const int code = m_calcCodes[static_cast<size_t>(column)];
    if (code >= kCharacteristicCount)
        return -1;
    if (m_tolerances && toleranceSection >= 0 && toleranceSection < m_tolerances->GetSectionCount()) {
        const int method = m_tolerances->m_sections[static_cast<size_t>(toleranceSection)]
                               .m_tolerances[static_cast<size_t>(code)]
                               .m_method;
        if (method != -1)
            return method;
    }
    return m_flavor->m_characteristics[static_cast<size_t>(code)].method;
}

// For each fit group, this gathers the limit zones from the columns whose characteristic belongs
// to that group, then runs FitSection. Group 0 is always fitted, and its failure fails the whole
// row. shift receives group 0's x and y result.
bool CAnalysisFile::FitGroups(int row, double* shift, int bowFitMode)
{
    if (!m_model || !m_flavor || row < 0 || row >= m_sectionCount ||
        row >= static_cast<int>(m_rowModelIndex.size()) || row >= static_cast<int>(m_rowFitIndex.size()))
        return false;
    const int modelIndex = m_rowModelIndex[static_cast<size_t>(row)];
    CSection* section = m_model->GetSection(modelIndex);
    if (!section)
        return false;
    const int ts = FindToleranceSection(modelIndex);
    const int columns = std::min(m_calcCount, static_cast<int>(m_calcCodes.size()));

    for (int g = 0; g < kFitGroupCount; ++g) {
        bool used = g == 0;
        // Zones are indexed CV, CC, LE, TE, and each starts at ±100 until a column of the group
        // narrows it.
        double lower[4] = {-100, -100, -100, -100};
        double upper[4] = {100, 100, 100, 100};
        for (int c = 0; c < columns; ++c) {
            const int code = m_calcCodes[static_cast<size_t>(c)];
            if (code >= kCharacteristicCount || m_flavor->m_characteristics[static_cast<size_t>(code)].bestFit != g)
                continue;
            used = true;
            // With no tolerance section the group still counts as used, so it is fitted with the
            // default ±100 zones.
            if (ts < 0)
                continue;
            const ToleranceRecord& r =
                m_tolerances->m_sections[static_cast<size_t>(ts)].m_tolerances[static_cast<size_t>(code)];
            if (r.m_type < 0)
                continue;
            const double p = r.m_plusTol, m = r.m_minusTol;
            // Later columns replace what earlier ones set.
            switch (code) {
            case kLeCont: case kTeCont: case kCvCont: case kCcCont: {
                // A contour tolerance p gives a zone centred on zero: with p = 0.2 the zone
                // becomes [-0.1, 0.1].
                static const int zoneOf[4] = {2, 3, 0, 1};  // LE, TE, CV, CC
                const int z = zoneOf[code - kLeCont];
                lower[z] = -0.5 * p;
                upper[z] = 0.5 * p;
                break;
            }
            case kMinForm:
                // The form minimum and maximum set all four zones at once. A later per-zone min or
                // max column overrides only its own zone.
                std::fill(lower, lower + 4, m);
                break;
            case kMaxForm:
                std::fill(upper, upper + 4, p);
                break;
            case kCvMin: case kCcMin: case kLeMin: case kTeMin:
                lower[(code - kCvMin) / 2] = m;
                break;
            case kCvMax: case kCcMax: case kLeMax: case kTeMax:
                upper[(code - kCvMax) / 2] = p;
                break;
            default:
                break;
            }
        }
        if (!used)
            continue;
        const FlavorBestFit& setup = m_flavor->m_bestFits[static_cast<size_t>(g)];
        // FitSection returns true at once when the row's slot for this group is already filled, so
        // calling it again does not refit.
        if (!FitSection(row, setup.algorithm, bowFitMode, g, lower, upper)) {
            if (g == 0)
                return false;
            continue;
        }
        // The slot index was stored by FitSection; the fit's result mode is applied after the fit,
        // each time this runs.
        CBestFit* fit = section->GetBestFit(m_rowFitIndex[static_cast<size_t>(row)][static_cast<size_t>(g)]);
        if (!fit)
            continue;
        fit->SetResultMode(setup.resultMode);
        if (g == 0 && shift) {
            double sx = 0.0, sy = 0.0, angle = 0.0;
            if (fit->GetResult(sx, sy, angle, -1)) {
                shift[0] = sx;
                shift[1] = sy;
            }
        }
    }
    return true;
}

// Builds the best-fit record for one fit code from the group's flavor set-up and the section's
// tolerances. Every code returns from inside the switch except CLSQ, which goes on to build its
// constraint bands. An unknown code gives false.
bool CAnalysisFile::MakeFitRecord(int row, int fitCode, int bowFitMode, int group, BestFitRecord& record)
{
    if (!m_model || !m_flavor || !m_tolerances || group < 0 || group >= kFitGroupCount || row < 0 ||
        row >= m_sectionCount || row >= static_cast<int>(m_rowModelIndex.size()) ||
        row >= static_cast<int>(m_rowFitIndex.size()))
        return false;
    const int modelIndex = m_rowModelIndex[static_cast<size_t>(row)];
    const CSection* section = m_model->GetSection(modelIndex);
    const int ts = FindToleranceSection(modelIndex);
    if (!section || ts < 0)
        return false;
    const CToleranceSection& tol = m_tolerances->m_sections[static_cast<size_t>(ts)];
    const FlavorBestFit& setup = m_flavor->m_bestFits[static_cast<size_t>(group)];

    record = BestFitRecord();
    record.m_iterations = setup.maxIters;
    record.m_useNominals = setup.useNominals;
    record.m_rotationMode = 0;

    // Zones follow the set-up. When excluded is set, bit z of the section's exclude mask for this
    // group turns zone z off. Weights come from the set-up or are all 1.
    auto flavorZones = [&](bool excluded, bool weights) {
        const int exclude = tol.m_exclude[static_cast<size_t>(group)];
        for (int z = 0; z < 4; ++z) {
            record.m_zoneOn[z] = setup.zones[static_cast<size_t>(z)] ? 1 : 0;
            if (excluded && (exclude & (1 << z)))
                record.m_zoneOn[z] = 0;
            record.m_zoneWeight[z] = weights ? setup.weights[static_cast<size_t>(z)] : 1;
        }
    };
    // Two-point fits use zones 0 and 1 only. Their station percentages come from the set-up when
    // both offsets lie inside 1..99; otherwise they start at 5 and 95 and are derived from the
    // section's edge offsets and chord.
    auto twoPoint = [&](int code) {
        record.m_algorithm = code;
        record.m_zoneOn[0] = record.m_zoneOn[1] = 1;
        record.m_zoneOn[2] = record.m_zoneOn[3] = 0;
        record.m_zoneWeight[2] = record.m_zoneWeight[3] = 0;
        const bool offsets = setup.offset1 < 1 || setup.offset2 > 99;
        if (!offsets) {
            record.m_stationPercent[0] = setup.offset1;
            record.m_stationPercent[1] = setup.offset2;
            return;
        }
        record.m_stationPercent[0] = 5;
        record.m_stationPercent[1] = 95;
        const bool fromStack = m_flavor->m_fromStack != 0;
        double L = 0.0, lePos = 0.0, tePos = 0.0;
        if (!section->FindEdgePoints(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &L,
                                     fromStack ? &lePos : nullptr, fromStack ? &tePos : nullptr))
            return;
        // A chord that is not there gives no stations of its own.
        if (!(L > 0.0))
            return;
        double e1 = tol.m_leOffset[0], e2 = tol.m_teOffset[0];
        if (fromStack) {
            // From the stacking axis: the edges' distances to the origin's foot on the chord.
            e1 = lePos - e1;
            e2 = tePos - e2;
        }
        // For code 3 with chord L = 50, e1 = 2 and e2 = 3: first = 4 and second = 94. For code 4
        // the ends swap: first = 96 and second = 6. The results are then clamped to at least 0.5
        // and at most 99.5.
        double first, second;
        if (code == 4) {
            second = 100.0 * e2 / L;
            first = 100.0 - 100.0 * e1 / L;
        } else {
            first = 100.0 * e1 / L;
            second = 100.0 - 100.0 * e2 / L;
        }
        record.m_stationPercent[0] = std::max(first, 0.5);
        record.m_stationPercent[1] = std::min(second, 99.5);
    };

    switch (fitCode) {
    case CFlavorFile::ALG_NONE:
        record.m_algorithm = 0;
        for (int z = 0; z < 4; ++z)
            record.m_zoneOn[z] = 1;
        return true;
    case CFlavorFile::ALG_LSQ:
        record.m_algorithm = 1;
        flavorZones(true, true);
        record.m_rotationMode = setup.noRotate ? 1 : 0;
        record.m_translationMode = setup.noTranslate ? 1 : 0;
        return true;
    case CFlavorFile::ALG_CLSQ:
        record.m_algorithm = 1;
        flavorZones(true, true);
        break;  // the constraint rules below
    case CFlavorFile::ALG_2POINT:
        twoPoint(3);
        return true;
    case CFlavorFile::ALG_2POINT_TAIL:
        twoPoint(4);
        return true;
    case CFlavorFile::ALG_2POINT_FORGE:
        twoPoint(7);
        record.m_forgeAngle = setup.forge;
        return true;
    case CFlavorFile::ALG_VECTOR:
        record.m_algorithm = 5;
        flavorZones(true, true);
        record.m_rotationMode = 0;
        record.m_translationMode = 0;
        return true;
    // Zone 2 is forced on and zone 3 off. If both zones 0 and 1 ended up off, both are turned back
    // on.
    case CFlavorFile::ALG_LEARC:
        record.m_algorithm = 1;
        flavorZones(true, true);
        record.m_zoneOn[2] = 1;
        record.m_zoneOn[3] = 0;
        if (!record.m_zoneOn[0] && !record.m_zoneOn[1])
            record.m_zoneOn[0] = record.m_zoneOn[1] = 1;
        record.m_leDistanceWindow[0] = tol.m_leAngOffset[0];
        record.m_leDistanceWindow[1] = tol.m_leAngOffset[1];
        return true;
    case CFlavorFile::ALG_PELZAN:
        record.m_algorithm = 2;
        flavorZones(false, false);
        record.m_zoneOn[2] = record.m_zoneOn[3] = 0;
        record.m_rotationMode = 0;
        record.m_curveOption = 2;
        return true;
    case CFlavorFile::ALG_MINMAX:
        record.m_algorithm = 6;
        flavorZones(false, false);
        record.m_rotationMode = 0;
        record.m_translationMode = 0;
        return true;
    case CFlavorFile::ALG_CUSTOM:
        record.m_algorithm = 99;
        flavorZones(false, true);
        return true;
    default:
        return false;
    }

    // CLSQ: each degree of freedom (x, y, twist) keeps the band its tolerances allow.
    const auto& tols = tol.m_tolerances;
    // Each band starts fully open; only a tolerance of type 0 to 3 replaces it.
    Band x, y, t, b;
    if (BandOf(tols[kStackX], b))
        x = b;
    if (BandOf(tols[kStackY], b))
        y = b;
    const ToleranceRecord& twist = tols[kTwist];
    if (twist.m_type == 1 || twist.m_type == 3) {
        // Limits are turned into a band around the nominal, or around the middle of the limits
        // when no nominal is set: limits 1 and 3 without a nominal give n = 2 and t = {-1, 1}.
        const double n = IsSet(twist.m_nominal) ? twist.m_nominal : 0.5 * (twist.m_lowerLimit + twist.m_upperLimit);
        t = {twist.m_lowerLimit - n, twist.m_upperLimit - n};
    } else if (twist.m_type == 0 || twist.m_type == 2) {
        t = {twist.m_minusTol, twist.m_plusTol};
    }

    const bool rootRow = m_hasRootRow && row == m_rootRow;
    const bool tipRow = m_hasTipRow && row == m_tipRow;
    // In bow mode, the root row in mode 2 takes the bow band as it stands. Other rows narrow x and
    // y around the bow reference point at their height.
    if (bowFitMode != 0) {
        if (rootRow && bowFitMode == 2) {
            if (BandOf(tols[kBowX], b))
                x = b;
            if (BandOf(tols[kBowY], b))
                y = b;
        }
        // The bow reference point at this height; none on the root row, and none while
        // the root and tip bow points are not known.
        bool haveP = false;
        double P[2] = {0.0, 0.0};
        const auto& root = m_rootBowPoint;
        const auto& tip = m_tipBowPoint;
        if (!rootRow && IsSet(root[0]) && IsSet(root[1])) {
            if (tipRow && bowFitMode == 2) {
                P[0] = root[0];
                P[1] = root[1];
                haveP = true;
            } else if (IsSet(root[2]) && IsSet(tip[0]) && IsSet(tip[1]) && IsSet(tip[2]) && tip[2] != root[2]) {
                const double f = (section->GetZ() - root[2]) / (tip[2] - root[2]);
                P[0] = root[0] + f * (tip[0] - root[0]);
                P[1] = root[1] + f * (tip[1] - root[1]);
                haveP = true;
            }
        }
        if (haveP && std::fabs(P[0]) < 1e19 && std::fabs(P[1]) < 1e19) {
            if (BandOf(tols[kBowX], b))
                x.Narrow(b, P[0]);
            if (BandOf(tols[kBowY], b))
                y.Narrow(b, P[1]);
        }
    } else if (m_hasRefRow && m_refRow != row && m_refRow >= 0 &&
               m_refRow < static_cast<int>(m_rowFitIndex.size()) &&
               m_refRow < static_cast<int>(m_rowModelIndex.size()) &&
               m_rowFitIndex[static_cast<size_t>(m_refRow)][static_cast<size_t>(group)] >= 0) {
        const int columns = std::min(m_calcCount, static_cast<int>(m_calcCodes.size()));
        for (int c = 0; c < columns; ++c) {
            const int code = m_calcCodes[static_cast<size_t>(c)];
            if (code == kRelTwist && BandOf(tols[kRelTwist], b)) {
                double r = 0.0;
                const CSection* ref = m_model->GetSection(m_rowModelIndex[static_cast<size_t>(m_refRow)]);
                const CBestFit* refFit =
                    ref ? ref->GetBestFit(m_rowFitIndex[static_cast<size_t>(m_refRow)][static_cast<size_t>(group)])
                        : nullptr;
                double sx, sy, angle;
                if (refFit && refFit->GetResult(sx, sy, angle, -1))
                    r = angle;
                t.Narrow(b, r);
            } else if (code == kRelStackX && IsSet(m_refBowPoint[0]) && BandOf(tols[kRelStackX], b)) {
                x.Narrow(b, m_refBowPoint[0]);
            } else if (code == kRelStackY && IsSet(m_refBowPoint[1]) && BandOf(tols[kRelStackY], b)) {
                y.Narrow(b, m_refBowPoint[1]);
            }
        }
    }

    record.m_rotationLimit[0] = t.low;
    record.m_rotationLimit[1] = t.high;
    // The limits are stored in the order x high, y high, x low, y low.
    record.m_shiftLimit[0] = x.high;
    record.m_shiftLimit[1] = y.high;
    record.m_shiftLimit[2] = x.low;
    record.m_shiftLimit[3] = y.low;
    // With AngleFormat 0 the rotation limits are multiplied by 60. The setting's default is 1,
    // which leaves them unchanged.
    if (GetSettingInt("Sorvi", "AngleFormat", 1) == 0) {
        record.m_rotationLimit[0] *= 60.0;
        record.m_rotationLimit[1] *= 60.0;
    }
    const double tLow = record.m_rotationLimit[0], tHigh = record.m_rotationLimit[1];
    // Translation mode is 1 only when both shift bands are narrower than 1e-5, including crossed
    // bands. Rotation mode is 1 for an empty or crossed band, 0 for a band wider than pi (an open
    // band is 2e20 wide), and 2 otherwise.
    record.m_translationMode = (x.high - x.low < 1e-5 && y.high - y.low < 1e-5) ? 1 : 2;
    if (!(tHigh > tLow))
        record.m_rotationMode = 1;
    else if (tHigh - tLow > std::acos(-1.0))
        record.m_rotationMode = 0;
    else
        record.m_rotationMode = 2;
    return true;
}

// Runs at most one fit per row and group: the index stored in m_rowFitIndex marks it done. Later
// calls return true without fitting again, even with other zones.
bool CAnalysisFile::FitSection(int row, int fitCode, int bowFitMode, int group, const double* lower,
                               const double* upper)
{
    if (!m_model || !m_flavor || !m_tolerances || group < 0 || group >= kFitGroupCount || row < 0 ||
        row >= m_sectionCount || row >= static_cast<int>(m_rowModelIndex.size()) ||
        row >= static_cast<int>(m_rowFitIndex.size()))
        return false;
    const int modelIndex = m_rowModelIndex[static_cast<size_t>(row)];
    CSection* section = m_model->GetSection(modelIndex);
    if (!section || FindToleranceSection(modelIndex) < 0)
        return false;
    int& slot = m_rowFitIndex[static_cast<size_t>(row)][static_cast<size_t>(group)];
    if (slot >= 0)
        return true;
    const FlavorBestFit& setup = m_flavor->m_bestFits[static_cast<size_t>(group)];

    // The stack fit covers every section's measured points in model order. This section's points
    // start after the points of all earlier sections: with 100 and 120 points in sections 0 and 1,
    // section 2 starts at 220.
    if (fitCode == CFlavorFile::ALG_DAVUREZOZ) {
        // One motion for the whole airfoil, handed to this section as a plain fit.
        int a = -1, b = -1;
        const int count = m_model->GetSectionCount();
        // Tip and root sections are passed only when the set-up asks for them and both rows exist
        // with sections in range; otherwise -1 is passed for both.
        if (setup.rootTip && m_hasRootRow && m_hasTipRow && m_tipSection >= 0 && m_tipSection < count &&
            m_rootSection >= 0 && m_rootSection < count) {
            a = m_tipSection;
            b = m_rootSection;
        }
        if (!m_model->StackBestFit(setup.maxIters, setup.vectorFit != 0, a, b))
            return false;
        const CBestFit* stack = m_model->GetStackFit();
        int first = 0;
        for (int s = 0; s < modelIndex; ++s)
            first += m_model->GetSection(s)->GetMeasuredPointCount();
        const int n = section->GetMeasuredPointCount();
        // A stack fit made before the section's points changed does not hold them.
        if (!stack || first + n > stack->GetPointCount())
            return false;
        BestFitRecord record;
        record.m_algorithm = 0;
        int index = -1;
        if (!section->FitMeasured(record, index))
            return false;
        CBestFit* fit = section->GetBestFit(index);
        // A point the stack fit gives no result for leaves that fitted point as FitMeasured set
        // it.
        for (int i = 0; i < n; ++i) {
            double p[2];
            if (stack->GetFittedPoint(first + i, p))
                fit->SetFittedPoint(i, p[0], p[1]);
        }
        fit->SetTransform(stack->GetTransformObject());
        section->CalcSideDeviations(fit, record, 0);
        slot = index;
        return true;
    }

    // The CUSTOM set-up is fitted only when CustomerID matches the one value shown here; otherwise
    // a warning names the group (counted from 1) and the section.
    if (fitCode == CFlavorFile::ALG_CUSTOM && CustomerID != "QOR") {
        ShowMessage(kCustomRefused, {FormatText("%d", group + 1), section->GetName()}, MessageKind::Warning);
        return false;
    }

    BestFitRecord record;
    if (!MakeFitRecord(row, fitCode, bowFitMode, group, record))
        return false;
    // Only the LSQ, CLSQ and CUSTOM codes may fit to nominal points, and that path is not given
    // the limit zones. Every other case fits the measured points against lower and upper.
    const bool mayUseNominals = fitCode == CFlavorFile::ALG_LSQ || fitCode == CFlavorFile::ALG_CLSQ ||
                                fitCode == CFlavorFile::ALG_CUSTOM;
    if (mayUseNominals && record.m_useNominals)
        return section->FitToNominalPoints(record, slot);
    return section->FitMeasured(record, slot, lower, upper);
}
