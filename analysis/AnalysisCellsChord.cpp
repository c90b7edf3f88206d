// Thickness, chord, chord angles, edge positions, edge radii and edge angles:
// each nominal from the section's nominal curves, each actual from its measured
// curves, found the same way. Angles carry the angle decimals and the valid flag 2.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/AnalysisFile.h"
#include "geometry/BestFit.h"
#include "geometry/Curve.h"
#include "geometry/PlaneGeometry.h"

namespace {

using CellContext = CAnalysisFile::CellContext;

enum Code : int {
    kMaxThk = 27,
    kChord = 28,
    kChdAng = 29,
    kRelChdAng = 30,
    kAdjChdAng = 31,
    kLePos = 32,
    kLePos2 = 33,
    kTePos = 34,
    kTePos2 = 35,
    kLeRad = 36,
    kTeRad = 37,
    kTeAngle = 50,
};

// CHORD methods (the whole method word).
enum ChordMethod : int { kTangent = 0, kNoseTail = 1, kRadCenter = 2, kCaliper = 3, kXAxis = 4, kVorst = 5, kMinCircle = 6 };
// LEPOS .. TEPOS2 methods (the whole method word); any other value counts as the x axis.
enum PositionMethod : int { kPosChord = 0, kPosYAxis = 2, kPosRadial = 3, kPosEndPoint = 4 };
// LEANGLE, TEANGLE: bits 0-2 the axis or kind, bit 3 the measured curves under the fit.
enum AngleMethod : int { kXPlus = 0, kXMinus = 1, kYPlus = 2, kYMinus = 3, kRotation = 4, kSquareChord = 5 };
constexpr int kAngleKindMask = 7;
constexpr int kBestFitBit = 8;

// The frame marks a row-0 angle that is not (yet) computed.
constexpr int kPendingAngle = -2;
constexpr int kValidLength = 1;
constexpr int kValidAngle = 2;

constexpr double kDegrees = 180.0 / std::numbers::pi;
// Two LE_ANGOFFSET distances closer than this give no direction.
constexpr double kMinAngleSpan = 0.001;
constexpr double kNoRefParam = -1.0;
// Below this length a vector has no direction (what Normalize leaves unscaled).
constexpr double kNoLength = 1e-15;

bool IsPartial(int endType) { return endType == CSection::kPartialEnd; }

// The curve set of flag set (0 nominal, 1 measured): curve i of it.
CCurve* SetCurve(const CSection& s, int set, int i) { return set ? s.GetMeasuredCurve(i) : s.GetCurve(i); }
CCurve* SetProfile(CSection& s, int set) { return set ? s.GetMeasuredProfile() : s.GetProfile(); }

void StartAngle(CAnalysisFile& a, CellContext& c)
{
    c.cell->m_decimals = a.m_angleDecimals;
    if (c.row == 0)
        c.cell->m_valid = kPendingAngle;
}

void SetCell(CellContext& c, double nominal, double actual, int valid)
{
    c.cell->m_nominal = nominal;
    c.cell->m_actual = actual;
    c.cell->m_valid = valid;
}

// --- MAXTHK --------------------------------------------------------------------------

// A record whose value is negative was not found (the section marks it so).
void MaxThickness(CellContext& c)
{
    const double* n = c.section->GetNominalMaxThickness();
    const double* m = c.section->GetMeasuredMaxThickness();
    if (n && m && n[2] >= 0.0 && m[2] >= 0.0)
        SetCell(c, n[2], m[2], kValidLength);
}

// --- CHORD -----------------------------------------------------------------------------

// The x extent of the set's profile, searched along the camber line's run in x.
bool XExtent(CSection& s, int set, double& value)
{
    CCurve* profile = SetProfile(s, set);
    const CCurve* mcl = SetCurve(s, set, CSection::kMeanCamber);
    if (!profile || !mcl)
        return false;
    double start[2], end[2];
    if (!mcl->Evaluate(start, mcl->GetStartParam(), nullptr, nullptr) ||
        !mcl->Evaluate(end, mcl->GetEndParam(), nullptr, nullptr))
        return false;
    const double d[2] = {end[0] < start[0] ? -1.0 : 1.0, 0.0};
    const double back[2] = {-d[0], 0.0};
    double t = 0.0, far[2], near[2];
    // A failed search keeps the tangent chord.
    if (profile->SearchExtremePoint(d, &t, far, 0.0, 0.0, false) &&
        profile->SearchExtremePoint(back, &t, near, 0.0, 0.0, false))
        value = std::fabs(far[0] - near[0]);
    return true;
}

// The chord of one set by method; false when the cell cannot be computed.
bool ChordOfSet(CSection& s, int set, int method, double gauge, double& value)
{
    // These methods measure the profile itself.
    if ((method == kCaliper || method == kXAxis || method == kVorst) && !SetProfile(s, set))
        return false;
    double le[3] = {}, te[3] = {}, leMcl[3] = {}, teMcl[3] = {}, leDir[3] = {}, teDir[3] = {};
    double tangent = 0.0;
    if (!s.FindEdgePoints(set, le, te, leMcl, teMcl, leDir, teDir, &tangent))
        return false;
    value = tangent;
    switch (method) {
    case kNoseTail:
        value = Distance(le, te, 2);
        break;
    case kRadCenter:
        value = Distance(le, leMcl, 2) + Distance(leMcl, teMcl, 2) + Distance(teMcl, te, 2);
        break;
    case kCaliper: {
        double direction[2], length = 0.0;
        if (s.AnalyzeEdgeRegion(set, CSection::kCaliper, 0.0, 0.0, direction, &length))
            value = length;
        break;
    }
    case kXAxis:
        return XExtent(s, set, value);
    case kVorst: {
        double width = 0.0;
        if (s.GetWidthAtAngle(set, gauge, &width))
            value = width;
        break;
    }
    default:  // TANGENT and any value outside the list
        break;
    }
    return true;
}

void Chord(CellContext& c)
{
    CSection& s = *c.section;
    if (IsPartial(s.GetNoseType()) || IsPartial(s.GetTailType()))
        return;
    double nominal = 0.0, actual = 0.0;
    if (c.method == kMinCircle) {
        if (s.FitEdgeCircle(&nominal, &actual))
            SetCell(c, nominal, actual, kValidLength);
        return;
    }
    const double gauge = c.tolerance->m_gageOffsets[0];
    if (ChordOfSet(s, 0, c.method, gauge, nominal) && ChordOfSet(s, 1, c.method, gauge, actual))
        SetCell(c, nominal, actual, kValidLength);
}

// --- CHDANG, RELCHDANG, ADJCHDANG ------------------------------------------------------------

void ChordAngle(CAnalysisFile& a, CellContext& c)
{
    StartAngle(a, c);
    double n = 0.0, m = 0.0;
    if (a.GetChordAngles(c.modelSection, c.column, n, m))
        SetCell(c, n, m, kValidAngle);
}

void RelativeChordAngle(CAnalysisFile& a, CellContext& c)
{
    c.cell->m_decimals = a.m_angleDecimals;
    if (!a.m_refAnglesValid)
        return;
    if (c.row == 0)
        c.cell->m_valid = kPendingAngle;
    if (c.row == a.m_refRow) {
        SetCell(c, a.m_refNomChordAngle, a.m_refMeaChordAngle, kValidAngle);
        return;
    }
    double n = 0.0, m = 0.0;
    if (a.GetChordAngles(c.modelSection, c.column, n, m))
        SetCell(c, n - a.m_refNomChordAngle, m - a.m_refMeaChordAngle, kValidAngle);
}

// A section outside any chain, or whose angles fail, leaves the previous angles as they were.
void AdjacentChordAngle(CAnalysisFile& a, CellContext& c)
{
    if (!c.chained)
        return;
    c.cell->m_decimals = a.m_angleDecimals;
    SetCell(c, 0.0, 0.0, c.cell->m_valid);
    double n = 0.0, m = 0.0;
    if (!a.GetChordAngles(c.modelSection, c.column, n, m))
        return;
    if (c.first)
        SetCell(c, n, m, kValidAngle);
    else if (c.chainResult)
        SetCell(c, n - a.m_prevNomChordAngle, m - a.m_prevMeaChordAngle, kValidAngle);
    a.m_prevNomChordAngle = n;
    a.m_prevMeaChordAngle = m;
}

// --- LEPOS, LEPOS2, TEPOS, TEPOS2 ---------------------------------------------------------

// The edge position of one set along the chord, from the origin, or the origin's
// position from the edge point towards the other edge point.
bool ChordPosition(const CSection& s, int set, int method, bool te, double& value)
{
    double le[3] = {}, tePoint[3] = {}, origin = 0.0;
    if (!s.FindEdgePoints(set, le, tePoint, nullptr, nullptr, nullptr, nullptr, nullptr, te ? nullptr : &origin,
                          te ? &origin : nullptr))
        return false;
    value = origin;
    const double* edge = te ? tePoint : le;
    const double* other = te ? le : tePoint;
    if (method == kPosRadial) {
        const double zero[2] = {0.0, 0.0};
        value = Distance(edge, zero, 2);
    } else if (method == kPosEndPoint) {
        double u[2];
        const double v[2] = {other[0] - edge[0], other[1] - edge[1]};
        Normalize(u, v, 2);
        const double toOrigin[2] = {-edge[0], -edge[1]};
        value = DotProduct(toOrigin, u, 2);
    }
    return true;
}

// The extreme of the edge curve in x (or y) on the side the camber line leaves the section.
void AxisPosition(CellContext& c, bool te, int k)
{
    const CSection& s = *c.section;
    const int edgeIndex = te ? CSection::kTrailingEdge : CSection::kLeadingEdge;
    const CCurve* mcl = s.GetCurve(CSection::kMeanCamber);
    CCurve* nominalEdge = s.GetCurve(edgeIndex);
    CCurve* measuredEdge = s.GetMeasuredCurve(edgeIndex);
    if (!mcl || !nominalEdge || !measuredEdge)
        return;
    double p[2], v[2];
    if (!mcl->Evaluate(p, te ? mcl->GetEndParam() : mcl->GetStartParam(), v, nullptr))
        return;
    double d[2] = {0.0, 0.0};
    d[k] = (te ? v[k] < 0.0 : v[k] > 0.0) ? -1.0 : 1.0;
    double t = 0.0, n[2], m[2];
    if (nominalEdge->FindExtremePoint(d, &t, n, 0.0, 0.0, 0, false) &&
        measuredEdge->FindExtremePoint(d, &t, m, 0.0, 0.0, 0, false))
        SetCell(c, n[k], m[k], kValidLength);
}

void EdgePosition(CellContext& c, bool te)
{
    const CSection& s = *c.section;
    if (IsPartial(te ? s.GetTailType() : s.GetNoseType()))
        return;
    const int method = c.method;
    if (method == kPosChord || method == kPosRadial || method == kPosEndPoint) {
        double n = 0.0, m = 0.0;
        if (ChordPosition(s, 0, method, te, n) && ChordPosition(s, 1, method, te, m))
            SetCell(c, n, m, kValidLength);
        return;
    }
    AxisPosition(c, te, method == kPosYAxis ? 1 : 0);
}

// --- LERAD, TERAD ------------------------------------------------------------------------------

void EdgeRadius(CellContext& c, bool te)
{
    const CSection& s = *c.section;
    if (IsPartial(te ? s.GetTailType() : s.GetNoseType()))
        return;
    const double zone = te ? c.tolerance->m_teZone : c.tolerance->m_leZone;
    double measured = 0.0, nominal = 0.0;
    if (s.GetEdgeThickness(te ? CSection::kTrailingEdge : CSection::kLeadingEdge, c.method, nullptr, &measured,
                           nullptr, &nominal, nullptr, zone, nullptr))
        SetCell(c, nominal / 2.0, measured / 2.0, kValidLength);
}

// --- LEANGLE, TEANGLE ------------------------------------------------------------------------

// The point of an edge curve at its reference parameter (the edge point), with the
// tangent when asked; false without a reference parameter.
bool EdgePoint(const CCurve* edge, double* point, double* tangent)
{
    return edge && edge->GetRefParam() != kNoRefParam &&
           edge->Evaluate(point, edge->GetRefParam(), tangent, nullptr);
}

// Angle between the edge's tangent and the line from the other edge point to it.
bool SquareChordAngle(const CCurve* edge, const CCurve* other, double& angle)
{
    double p[2], t[2], q[2];
    if (!EdgePoint(edge, p, t) || !EdgePoint(other, q, nullptr))
        return false;
    const double chord[2] = {p[0] - q[0], p[1] - q[1]};
    double u[2], w[2];
    if (Normalize(u, chord, 2) <= kNoLength || Normalize(w, t, 2) <= kNoLength)
        return false;
    // Rounding may put the cosine of parallel vectors just past 1.
    angle = std::acos(std::clamp(DotProduct(u, w, 2), -1.0, 1.0)) * kDegrees;
    return true;
}

// The direction of the camber line near the edge: from its point at distance b
// from the edge point to its point at distance a.
bool CamberDirection(const CCurve* edge, const CCurve* mcl, double a, double b, double* direction)
{
    double p[2], pa[2], pb[2], t = 0.0;
    if (!EdgePoint(edge, p, nullptr) || !mcl->PointAtDistance(p, a, pa, 0.0, 0.0, &t, nullptr) ||
        !mcl->PointAtDistance(p, b, pb, 0.0, 0.0, &t, nullptr))
        return false;
    const double v[2] = {pa[0] - pb[0], pa[1] - pb[1]};
    return Normalize(direction, v, 2) > kNoLength;
}

// The angle of u against the axis e in degrees: 0 .. 180, negative clockwise.
double AngleAgainst(const double* e, const double* u)
{
    const double k = DotProduct(e, u, 2);
    if (k >= 1.0)
        return 0.0;
    if (k <= -1.0)
        return 180.0;
    const double angle = std::acos(k) * kDegrees;
    return e[0] * u[1] - e[1] * u[0] < 0.0 ? -angle : angle;
}

// The measured curves under the fit's transform for as long as the object lives.
class CAttachedTransform {
public:
    CAttachedTransform(CCurve* a, CCurve* b, const CTransform* transform)
        : m_a(a), m_b(b), m_oldA(a->GetTransform()), m_oldB(b->GetTransform())
    {
        m_a->SetTransform(transform);
        m_b->SetTransform(transform);
    }
    ~CAttachedTransform()
    {
        m_b->SetTransform(m_oldB);
        m_a->SetTransform(m_oldA);
    }
    CAttachedTransform(const CAttachedTransform&) = delete;
    CAttachedTransform& operator=(const CAttachedTransform&) = delete;

private:
    CCurve* m_a;
    CCurve* m_b;
    const CTransform* m_oldA;
    const CTransform* m_oldB;
};

void EdgeAngle(CAnalysisFile& a, CellContext& c, bool te)
{
    StartAngle(a, c);
    const CSection& s = *c.section;
    const int endType = te ? s.GetTailType() : s.GetNoseType();
    if (IsPartial(endType))
        return;
    const int kind = c.method & kAngleKindMask;
    const int edgeIndex = te ? CSection::kTrailingEdge : CSection::kLeadingEdge;
    const int otherIndex = te ? CSection::kLeadingEdge : CSection::kTrailingEdge;

    if (kind == kRotation) {
        double shiftX = 0.0, shiftY = 0.0, angle = 0.0;
        if (c.fit && c.fit->GetResult(shiftX, shiftY, angle))
            SetCell(c, 0.0, angle, kValidAngle);
        return;
    }
    if (kind == kSquareChord) {
        double n = 0.0, m = 0.0;
        if (endType == CSection::kSquareEnd &&
            SquareChordAngle(s.GetCurve(edgeIndex), s.GetCurve(otherIndex), n) &&
            SquareChordAngle(s.GetMeasuredCurve(edgeIndex), s.GetMeasuredCurve(otherIndex), m))
            SetCell(c, n, m, kValidAngle);
        return;
    }
    static constexpr double kAxes[4][2] = {{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}};
    if (kind > kYMinus)
        return;  // 6 and 7 name no axis
    const CToleranceSection::ValuePair& offsets = te ? c.tolerance->m_teAngOffset : c.tolerance->m_leAngOffset;
    double da = offsets[0], db = offsets[1];
    if (da < 0.0 || db < 0.0 || std::fabs(da - db) < kMinAngleSpan)
        return;
    if (db < da)
        std::swap(da, db);
    const CCurve* nominalMcl = s.GetCurve(CSection::kMeanCamber);
    const CCurve* nominalEdge = s.GetCurve(edgeIndex);
    CCurve* measuredMcl = s.GetMeasuredCurve(CSection::kMeanCamber);
    CCurve* measuredEdge = s.GetMeasuredCurve(edgeIndex);
    if (!nominalMcl || !nominalEdge || !measuredMcl || !measuredEdge)
        return;
    const bool underFit = (c.method & kBestFitBit) != 0;
    // A fitted angle without the fit would be the unfitted one under a wrong name.
    if (underFit && !c.fitTransform)
        return;
    double n[2], m[2];
    if (!CamberDirection(nominalEdge, nominalMcl, da, db, n))
        return;
    bool measured = false;
    if (underFit) {
        const CAttachedTransform attached(measuredEdge, measuredMcl, c.fitTransform);
        measured = CamberDirection(measuredEdge, measuredMcl, da, db, m);
    } else {
        measured = CamberDirection(measuredEdge, measuredMcl, da, db, m);
    }
    if (measured)
        SetCell(c, AngleAgainst(kAxes[kind], n), AngleAgainst(kAxes[kind], m), kValidAngle);
}

}  // namespace

bool CAnalysisFile::CalcChordFamily(CellContext& c)
{
    if (!c.section || !c.tolerance || !c.cell)
        return false;
    switch (c.code) {
    case kMaxThk:
        MaxThickness(c);
        break;
    case kChord:
        Chord(c);
        break;
    case kChdAng:
        ChordAngle(*this, c);
        break;
    case kRelChdAng:
        RelativeChordAngle(*this, c);
        break;
    case kAdjChdAng:
        AdjacentChordAngle(*this, c);
        break;
    case kLePos:
    case kLePos2:
        EdgePosition(c, false);
        break;
    case kTePos:
    case kTePos2:
        EdgePosition(c, true);
        break;
    case kLeRad:
        EdgeRadius(c, false);
        break;
    case kTeRad:
        EdgeRadius(c, true);
        break;
    default:
        return false;
    }
    return c.cell->m_valid >= 1;
}

bool CAnalysisFile::CalcEdgeAngleFamily(CellContext& c)
{
    if (!c.section || !c.tolerance || !c.cell)
        return false;
    EdgeAngle(*this, c, c.code == kTeAngle);
    return c.cell->m_valid >= 1;
}
