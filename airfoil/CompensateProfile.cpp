// Steps 8 to 10 of the probe compensation: compensated points on the rounded
// corners of a SQUARE end dropped, the closed compensated profile fitted
// through the points kept, and the measured mean camber line built from four
// windows of it, with the LE and TE points where its end rays cross the
// profile.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "airfoil/Compensate3D.h"
#include "airfoil/Section.h"
#include "datafiles/FlavorFile.h"
#include "geometry/BestFit.h"
#include "geometry/Curve.h"
#include "geometry/NurbCurve.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PointListShaping.h"
#include "geometry/PointSort.h"
#include "geometry/SettingDefaults.h"
#include "geometry/Settings.h"
#include "geometry/SubCurve.h"
#include "geometry/Transform.h"

namespace {

// Cosine of the angle within which a surface direction counts as running
// along one of the edge's tangents (15 degrees).
constexpr double kAlongTangent = 0.966;
// Points generated for a squared-off face between neighbouring corners, as the
// nominal profile has them.
constexpr int kSquareFacePoints = 19;

int FlavorRemoveSquare(const CFlavorFile* flavor)
{
    return flavor ? flavor->m_removeSquare : GetSettingInt("Sorvi", "RemoveSquare", 0);
}

int FlavorResortEnds(const CFlavorFile* flavor)
{
    return flavor ? flavor->m_resortEnds : GetSettingInt("Sorvi", "ResortEnds", 1);
}

void UnitTangent(const CCurve& curve, double t, double* tangent)
{
    double p[2];
    curve.Evaluate(p, t, tangent, nullptr);
    Normalize(tangent, tangent, 2);
}

}  // namespace

void CCompensate3D::RemoveSquareCorners(int zone)
{
    if (!FlavorRemoveSquare(m_flavor) || !m_section)
        return;
    if (!((zone == kZoneLE && m_noseType == CSection::kSquareEnd) ||
          (zone == kZoneTE && m_tailType == CSection::kSquareEnd)))
        return;
    const CCurve* edge =
        m_section->GetCurve(zone == kZoneLE ? CSection::kLeadingEdge : CSection::kTrailingEdge);
    const int n = m_pointCount;
    int first = m_zoneFirst[zone], last = m_zoneLast[zone];
    if (!edge || first < 0 || last < 0 || n < 1)
        return;
    if (last < first)
        last += n;

    // The edge's directions where it starts, at the edge point and where it ends.
    double t0[2], tm[2], t1[2];
    UnitTangent(*edge, edge->GetStartParam(), t0);
    UnitTangent(*edge, edge->GetRefParam(), tm);
    UnitTangent(*edge, edge->GetEndParam(), t1);
    for (int j = first; j <= last; ++j) {
        const int p = j % n;
        // The direction along the surface at the point.
        double d[2] = {-m_vectors[p][1], m_vectors[p][0]};
        Normalize(d, d, 2);
        // Strictly inside one of the two turns of the corner and clear of both
        // of its tangents: the point lies on the rounding, not on a face.
        const bool firstTurn = Cross2D(t0, d) > 0 && Cross2D(d, tm) > 0 &&
                               DotProduct(t0, d, 2) < kAlongTangent &&
                               DotProduct(d, tm, 2) < kAlongTangent;
        const bool secondTurn = Cross2D(tm, d) > 0 && Cross2D(d, t1) > 0 &&
                                DotProduct(tm, d, 2) < kAlongTangent &&
                                DotProduct(d, t1, 2) < kAlongTangent;
        if (firstTurn || secondTurn)
            m_compensated[p][0] = -1e20;
    }
}

bool CCompensate3D::FitResultProfile()
{
    if (!m_profile)
        return false;
    const int n = m_pointCount;
    // The cut indices of PARTIAL ends shift with the points before them, so that
    // they still name the last point before the cut; step 10 reads the rows of
    // the compensated points by their first numbering.
    int leSplit = m_leBreakIndex, teSplit = m_teBreakIndex;
    int* shifted[] = {&m_zoneFirst[kZoneLE], &m_leExtreme,  &m_zoneLast[kZoneLE],
                      &m_zoneInnerFirst[kZoneLE], &m_zoneInnerLast[kZoneLE],
                      &m_zoneFirst[kZoneTE], &m_teExtreme, &m_zoneLast[kZoneTE],
                      &m_zoneInnerFirst[kZoneTE], &m_zoneInnerLast[kZoneTE],
                      &leSplit, &teSplit};
    std::vector<double> x, y;
    std::vector<int> rows;  // the row of m_compensated (and m_vectors) of each kept point
    x.reserve(static_cast<size_t>(n));
    y.reserve(static_cast<size_t>(n));
    rows.reserve(static_cast<size_t>(n));
    int k = 0;
    for (int j = 0; j < n; ++j) {
        const double* c = m_compensated[j];
        if (c[0] < -1e19) {
            for (int* index : shifted) {
                if (*index > k)
                    --*index;
            }
            continue;
        }
        x.push_back(c[0]);
        y.push_back(c[1]);
        rows.push_back(j);
        ++k;
    }
    m_pointCount = k;

    if (FlavorResortEnds(m_flavor)) {
        const auto sortRun = [&](int zone, bool hasRay, const double* rayDir) {
            const int a = m_zoneInnerFirst[zone], b = m_zoneInnerLast[zone];
            if (a < 0 || b < a || b >= k)
                return;
            const double inward[2] = {-rayDir[0], -rayDir[1]};
            SortEdgeRun(x.data() + a, y.data() + a, b - a + 1, hasRay ? inward : nullptr);
        };
        // The LE test takes the zone's outer span, the TE test its inner span.
        const int leSpan = m_zoneLast[kZoneLE] - m_zoneFirst[kZoneLE];
        if (m_noseType == CSection::kRoundEnd && 2 < leSpan && leSpan < k / 2)
            sortRun(kZoneLE, m_hasLeRay, m_leRayDir);
        const int teSpan = m_zoneInnerLast[kZoneTE] - m_zoneInnerFirst[kZoneTE];
        if (m_tailType == CSection::kRoundEnd && 2 < teSpan && teSpan < k / 2)
            sortRun(kZoneTE, m_hasTeRay, m_teRayDir);
    }

    // The zone curves' points are no part of the compensated profile.
    if (m_dumpRecords)
        m_dumpRecords->clear();
    // A cut after the last point lies at the seam of the closed fit, as one
    // after point 0 does: the fit splits at neither.
    if (leSplit >= k - 1)
        leSplit = -1;
    if (teSplit >= k - 1)
        teSplit = -1;

    // A SQUARE end whose face was measured keeps the sharp corners where its sides
    // meet the face: the closed fit alone would round them off and bulge across the
    // face, and the chord, area and edge values would follow the bulge. The sort
    // above re-orders round ends only, so the rows of a SQUARE end's points hold.
    std::vector<std::array<double, 2>> generated;
    double smallestStep = 1e20;
    bool faceMeasured[4] = {false, false, false, false};
    std::vector<SquareFace> faces;
    for (const int zone : {kZoneLE, kZoneTE}) {
        const bool square = zone == kZoneLE ? m_noseType == CSection::kSquareEnd
                                            : m_tailType == CSection::kSquareEnd;
        SquareFace face;
        if (square && MeasuredSquareFace(zone, x, y, rows, face)) {
            faces.push_back(std::move(face));
            faceMeasured[zone] = true;
        }
    }
    // The measured face points leave the fit but stay points of the part: each goes
    // back to the caller beside the side point before the face.
    struct FacePoints {
        std::array<double, 2> before, after;
        std::vector<DumpRecord> points;
        bool placed = false;
    };
    std::vector<FacePoints> facePoints;
    if (!faces.empty())
        ReplaceSquareFaces(faces, x, y, generated, smallestStep, leSplit, teSplit);
    for (const SquareFace& face : faces) {
        FacePoints f;
        f.before = face.beforePoint;
        f.after = face.afterPoint;
        for (const auto& p : face.replacedPoints)
            f.points.push_back(DumpRecord{p[0], p[1]});
        facePoints.push_back(std::move(f));
    }

    // A SQUARE end measured on its corners only gets the face the nominal profile
    // has there; otherwise the closed fit bulges across the unmeasured face and the
    // edge point, chord and fits of the section move with the bulge.
    for (const int zone : {kZoneLE, kZoneTE}) {
        const bool square = zone == kZoneLE ? m_noseType == CSection::kSquareEnd
                                            : m_tailType == CSection::kSquareEnd;
        if (!square || faceMeasured[zone])
            continue;
        const int corner = OpenFaceCorner(zone, x, y);
        if (corner < 0)
            continue;
        const int inserted = InsertSquareFace(corner, x, y, generated, smallestStep);
        for (int* split : {&leSplit, &teSplit})
            if (*split > corner)
                *split += inserted;
    }
    const int count = static_cast<int>(x.size());
    const int tension = GetSettingInt("Sorvi", "MeasuredTension", 0);
    const int removal = GetSettingInt("Sorvi", "MeasuredRemove", 1);
    // The cleaning keeps the generated points, as the nominal fit (which cleans
    // nothing) does: its spacing stays below their closest step.
    const uint8_t units = m_profile->GetUnits();
    double spacing = 0.0;  // the unit's default
    if (!generated.empty()) {
        const double unitDefault = units ? 0.0005 : 0.0125;
        const double inUnit = std::min(unitDefault, 0.9 * smallestStep);
        spacing = units ? inUnit : inUnit / 25.4;  // a given spacing is in inch
    }
    std::vector<DumpRecord> kept;
    m_resultProfile = std::make_unique<CNurbCurve>(count, x.data(), y.data(), nullptr,
                                                   units, 1, tension, removal, spacing,
                                                   m_dumpRecords ? &kept : nullptr, leSplit, teSplit,
                                                   2.0, 0);
    // Only measured points go back to the caller: a generated face point is no point
    // of the part.
    if (m_dumpRecords) {
        const auto at = [](const DumpRecord& r, const std::array<double, 2>& p) { return r.x == p[0] && r.y == p[1]; };
        for (const DumpRecord& r : kept) {
            const bool made = std::any_of(generated.begin(), generated.end(), [&](const auto& g) { return at(r, g); });
            if (made)
                continue;
            for (FacePoints& f : facePoints)
                if (!f.placed && at(r, f.after)) {  // the point before the face was cleaned away
                    m_dumpRecords->insert(m_dumpRecords->end(), f.points.begin(), f.points.end());
                    f.placed = true;
                }
            m_dumpRecords->push_back(r);
            for (FacePoints& f : facePoints)
                if (!f.placed && at(r, f.before)) {
                    m_dumpRecords->insert(m_dumpRecords->end(), f.points.begin(), f.points.end());
                    f.placed = true;
                }
        }
        for (const FacePoints& f : facePoints)
            if (!f.placed)
                m_dumpRecords->insert(m_dumpRecords->end(), f.points.begin(), f.points.end());
    }
    return m_resultProfile->IsValid() != 0;
}

int CCompensate3D::OpenFaceCorner(int zone, const std::vector<double>& x,
                                  const std::vector<double>& y) const
{
    const CCurve* edge =
        m_section ? m_section->GetCurve(zone == kZoneLE ? CSection::kLeadingEdge : CSection::kTrailingEdge)
                  : nullptr;
    const int k = static_cast<int>(x.size());
    int first = m_zoneFirst[zone], last = m_zoneLast[zone];
    if (!edge || k < 8 || first < 0 || last < 0 || first >= k || last >= k)
        return -1;
    if (last < first)
        last += k;
    // The face runs along the nominal edge's tangent at its edge point.
    double face[2];
    UnitTangent(*edge, edge->GetRefParam(), face);
    const auto alongFace = [&](int a) {
        const int i = ((a % k) + k) % k, j = (i + 1) % k;
        double d[2] = {x[static_cast<size_t>(j)] - x[static_cast<size_t>(i)],
                       y[static_cast<size_t>(j)] - y[static_cast<size_t>(i)]};
        if (Normalize(d, d, 2) <= 0.0)
            return false;
        return std::fabs(DotProduct(d, face, 2)) >= kAlongTangent;
    };
    // The two corners are neighbours: the step between them runs along the face,
    // the steps before and after them along the sides.
    for (int j = first; j < last; ++j)
        if (alongFace(j) && !alongFace(j - 1) && !alongFace(j + 1))
            return j % k;
    return -1;
}

int CCompensate3D::InsertSquareFace(int corner, std::vector<double>& x, std::vector<double>& y,
                                    std::vector<std::array<double, 2>>& generated, double& smallestStep) const
{
    const int k = static_cast<int>(x.size());
    const auto at = [k](int i) { return static_cast<size_t>(((i % k) + k) % k); };
    const size_t c1 = at(corner), c2 = at(corner + 1);
    const double cx[4] = {x[at(corner - 1)], x[c1], x[c2], x[at(corner + 2)]};
    const double cy[4] = {y[at(corner - 1)], y[c1], y[c2], y[at(corner + 2)]};
    double gx[kSquareFacePoints], gy[kSquareFacePoints], leg1[2], leg2[2];
    if (!MakeSquareEnd(1, 2, 4, cx, cy, kSquareFacePoints, gx, gy, -1.0, leg1, leg2))
        return 0;
    // As on the nominal side: each corner gives way to the next leg point inside it,
    // and the generated run (legs, corners, face) goes between them.
    x[c1] = leg1[0];
    y[c1] = leg1[1];
    x[c2] = leg2[0];
    y[c2] = leg2[1];
    generated.push_back({leg1[0], leg1[1]});
    generated.push_back({leg2[0], leg2[1]});
    const int cornerIndex1 = (kSquareFacePoints - 2) / 4;
    const int cornerIndex2 = kSquareFacePoints - 1 - cornerIndex1;
    for (int g = 0; g < kSquareFacePoints; ++g)
        if (g != cornerIndex1 && g != cornerIndex2)  // the corners are measured points
            generated.push_back({gx[g], gy[g]});
    double previous[2] = {leg1[0], leg1[1]};
    for (int g = 0; g <= kSquareFacePoints; ++g) {
        const double next[2] = {g < kSquareFacePoints ? gx[g] : leg2[0], g < kSquareFacePoints ? gy[g] : leg2[1]};
        smallestStep = std::min(smallestStep, Distance(previous, next, 2));
        previous[0] = next[0];
        previous[1] = next[1];
    }
    const auto pos = static_cast<std::ptrdiff_t>(c1) + 1;
    x.insert(x.begin() + pos, gx, gx + kSquareFacePoints);
    y.insert(y.begin() + pos, gy, gy + kSquareFacePoints);
    return kSquareFacePoints;
}

void CCompensate3D::SortEdgeRun(double* x, double* y, int count, const double* direction)
{
    if (!x || !y || count < 2)
        return;
    double cx = 0.0, cy = 0.0;
    for (int i = 0; i < count; ++i) {
        cx += x[i];
        cy += y[i];
    }
    CPointSort sort(count, x, y, cx / count, cy / count, direction);
}

bool CCompensate3D::BuildMeasuredMcl()
{
    m_meaMcl.reset();
    if (!m_resultProfile || !m_resultProfile->IsValid())
        return false;
    CCurve& profile = *m_resultProfile;
    const double Pr = profile.GetPeriod();
    const bool partialNose = m_noseType == CSection::kPartialEnd;
    const bool partialTail = m_tailType == CSection::kPartialEnd;
    if (!(Pr > 0.0) || (!partialNose && !m_leFit) || (!partialTail && !m_teFit))
        return false;

    // The edge points on the probe-centre curve carried into the measured frame.
    double leSeed[2] = {m_leCentrePoint[0], m_leCentrePoint[1]};
    double teSeed[2] = {m_teCentrePoint[0], m_teCentrePoint[1]};
    if (!partialNose)
        m_leFit->GetTransformObject()->InverseTransform(m_leCentrePoint, 1, leSeed);
    if (!partialTail)
        m_teFit->GetTransformObject()->InverseTransform(m_teCentrePoint, 1, teSeed);
    profile.ClosestPoint(leSeed, m_lePoint, &m_leResultParam, nullptr, 0.0, 0.0, 800);
    profile.ClosestPoint(teSeed, m_tePoint, &m_teResultParam, nullptr, 0.0, 0.0, 800);
    if (m_leResultParam > Pr)
        m_leResultParam -= Pr;
    if (m_teResultParam < 0.0)
        m_teResultParam += Pr;
    const double g = m_edgeDistance / 16;

    // The parameter of the profile point nearest a compensated point at a cut.
    // The point after the last one is point 0 of the rows handed in.
    const int rows = m_compensated.GetRows();
    const auto cutParam = [&](int row, int samples, double& t) {
        const double* c = m_compensated[((row % rows) + rows) % rows];
        if (c[0] < -1e19)
            return false;
        double foot[2];
        profile.ClosestPoint(c, foot, &t, nullptr, 0.0, 0.0, samples);
        return true;
    };
    const auto atDistance = [&](const double* from, double distance, double a, double b) {
        double point[2], t = a;
        profile.PointAtDistance(from, distance, point, a, b, &t, nullptr);
        return t;
    };

    double tA, tB, tC, tD;
    if (partialNose) {
        if (!cutParam(m_leBreakIndex, 800, tA) || !cutParam(m_leBreakIndex + 1, 800, tB))
            return false;
    } else {
        const double d = m_noseType == CSection::kSquareEnd ? 1.5 * m_leSearchDistance : g;
        tA = atDistance(m_lePoint, d, 0.0, m_leResultParam);
        tB = atDistance(m_lePoint, d, m_leResultParam, Pr / 2);
    }
    if (tA > tB)
        tB += Pr;
    if (partialTail) {
        if (!cutParam(m_teBreakIndex, 2000, tC) || !cutParam(m_teBreakIndex + 1, 2000, tD))
            return false;
    } else {
        const double d = m_tailType == CSection::kSquareEnd ? 1.5 * m_teSearchDistance : g;
        tC = atDistance(m_tePoint, d, Pr / 2, m_teResultParam);
        tD = atDistance(m_tePoint, d, m_teResultParam, Pr);
    }
    if (tC > tD)
        tD += Pr;

    // Side 0 runs from the TE window to the LE window, side 1 from the LE
    // window to the TE window.
    const auto intoPeriod = [Pr](double t) {
        if (t > Pr)
            t -= Pr;
        else if (t < 0.0)
            t += Pr;
        return t;
    };
    const double a = intoPeriod(tD);
    double b = tA;
    while (b < a)
        b += Pr;
    const double u = intoPeriod(tB);
    double e = tC;
    if (e < u)
        e += Pr;
    CSubCurve side0(&profile, a, b, Pr);
    CSubCurve side1(&profile, u, e, Pr);
    std::unique_ptr<CSubCurve> leWindow, teWindow;
    if (!partialNose) {
        leWindow = std::make_unique<CSubCurve>(&profile, tA, tB, Pr);
        leWindow->SetRefParam(m_leResultParam);
    }
    if (!partialTail) {
        teWindow = std::make_unique<CSubCurve>(&profile, tC, tD, Pr);
        teWindow->SetRefParam(m_teResultParam);
    }

    const int points = GetSettingInt("Sorvi", "MeasuredMCLPoints", kMeasuredMclPointsDefault);
    m_meaMcl = std::make_unique<CNurbCurve>(points, &side1, &side0, leWindow.get(), teWindow.get(), 3);
    if (!m_meaMcl->IsValid()) {
        m_meaMcl.reset();
        return false;
    }

    // The camber line's end rays, backed off from its ends, give the final
    // edge points where they cross the profile near the points found above.
    const double b1 = GetSettingDouble("Sorvi", "MeaMclLEBackoff", kMeaMclBackoffDefault);
    const double b2 = GetSettingDouble("Sorvi", "MeaMclTEBackoff", kMeaMclBackoffDefault);
    const double s0 = m_meaMcl->GetStartParam(), s1 = m_meaMcl->GetEndParam();
    const double L = s1 - s0;
    const double h = 0.05 * Pr;
    double Q[2], tau[2], dir[2], crossing[2], t = 0.0;

    m_meaMcl->Evaluate(Q, s0 + 5 * L * b1, tau, nullptr);
    m_meaMcl->Evaluate(Q, s0 + L * b1, nullptr, nullptr);
    dir[0] = -tau[0];
    dir[1] = -tau[1];
    Normalize(dir, dir, 2);
    if (profile.IntersectLine(Q, dir, crossing, m_leResultParam - h, m_leResultParam + h, &t,
                              nullptr, true, false)) {
        m_lePoint[0] = crossing[0];
        m_lePoint[1] = crossing[1];
        m_leResultParam = t;
    }

    m_meaMcl->Evaluate(Q, s1 - 5 * L * b2, tau, nullptr);
    m_meaMcl->Evaluate(Q, s1 - L * b2, nullptr, nullptr);
    Normalize(dir, tau, 2);
    if (profile.IntersectLine(Q, dir, crossing, m_teResultParam - h, m_teResultParam + h, &t,
                              nullptr, true, false)) {
        m_tePoint[0] = crossing[0];
        m_tePoint[1] = crossing[1];
        m_teResultParam = t;
    }
    return true;
}
