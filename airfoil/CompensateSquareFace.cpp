// A SQUARE end whose face was measured point by point: the face is the straight
// line through its points, the corners are where the measured sides meet that
// line, and the closed fit gets the squared-off end the nominal profile has there
// (legs, corners and face made the same way) in place of the points between the
// sides, so that it keeps two sharp corners instead of rounding them off.
#include <algorithm>
#include <cmath>
#include <utility>

#include "airfoil/Compensate3D.h"
#include "airfoil/Section.h"
#include "geometry/Curve.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PointListShaping.h"

namespace {

// Cosine of the angle within which a surface direction counts as running along
// the face (15 degrees), as for the corner removal.
constexpr double kAlongFace = 0.966;
// Points generated for a squared-off end, as the nominal profile has them.
constexpr int kFacePatternPoints = 19;
// Fewer face points than this are two corners (or nothing): the face between
// neighbouring corners is generated whole elsewhere.
constexpr int kMinFacePoints = 3;
// Side points this few parts of the face's length from each other are one point.
constexpr double kSamePoint = 1e-3;
// Side points closer to the face line than this part of the face's length stand
// on the rounding of the corner (where a probe rolled round it): they do not show
// where the side runs.
constexpr double kOffFace = 0.02;
// Face points further off their line than this part of its length show no flat face.
constexpr double kOffLine = 0.01;
// A side point closer to its corner than this part of the face's length stands
// on the corner: the generated end replaces it.
constexpr double kOnCorner = 0.01;

struct Point2 {
    double x = 0.0, y = 0.0;
};

// The least-squares line through the points: their centre c and the unit
// direction u of their principal axis.
void FitFaceLine(const std::vector<Point2>& points, Point2& c, double* u)
{
    c = Point2{};
    for (const Point2& p : points) {
        c.x += p.x;
        c.y += p.y;
    }
    c.x /= static_cast<double>(points.size());
    c.y /= static_cast<double>(points.size());
    double sxx = 0.0, sxy = 0.0, syy = 0.0;
    for (const Point2& p : points) {
        sxx += (p.x - c.x) * (p.x - c.x);
        sxy += (p.x - c.x) * (p.y - c.y);
        syy += (p.y - c.y) * (p.y - c.y);
    }
    const double angle = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
    u[0] = std::cos(angle);
    u[1] = std::sin(angle);
}

double FaceDot(const Point2& a, const double* u) { return a.x * u[0] + a.y * u[1]; }

// Where the side running into the face meets the face line (through c, unit
// normal n). side[0] is the side point nearest the face, side[1]
// and side[2] (when count is 3) the ones before it: a parabola through the three,
// by chord length, or the line through two, carried on to the line.
bool SideMeetsFace(const Point2* side, int count, const Point2& c, const double* n, Point2& corner)
{
    if (count < 2)
        return false;
    const auto offset = [&](const Point2& p) { return (p.x - c.x) * n[0] + (p.y - c.y) * n[1]; };
    const double t1 = -std::hypot(side[1].x - side[0].x, side[1].y - side[0].y);
    const double f0 = offset(side[0]), f1 = offset(side[1]);
    const double slope = (f1 - f0) / t1;  // first divided difference
    double curve = 0.0, t = 0.0;          // second divided difference, root
    double t2 = 0.0;
    if (count > 2) {
        t2 = t1 - std::hypot(side[2].x - side[1].x, side[2].y - side[1].y);
        curve = ((offset(side[2]) - f1) / (t2 - t1) - slope) / t2;
    }
    // f(t) = f0 + slope t + curve t (t - t1): the root nearest the last point, ahead
    // of the one before it.
    const double a = curve, b = slope - curve * t1;
    bool found = false;
    if (std::fabs(a) * std::fabs(t1) > 1e-9 * std::fabs(b)) {
        const double disc = b * b - 4.0 * a * f0;
        if (disc >= 0.0) {
            const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
            for (const double r : {q / a, q != 0.0 ? f0 / q : 0.0})
                if (r > t1 && (!found || std::fabs(r) < std::fabs(t))) {
                    t = r;
                    found = true;
                }
        }
    }
    if (!found) {  // the line through the last two points
        if (slope == 0.0)
            return false;
        t = -f0 / slope;
        if (!(t > t1))
            return false;
        corner = {side[0].x + t * (side[1].x - side[0].x) / t1, side[0].y + t * (side[1].y - side[0].y) / t1};
        return true;
    }
    // The point of the parabola through the three points at t.
    const auto along = [&](double v0, double v1, double v2) {
        const double d01 = (v1 - v0) / t1;
        const double d012 = ((v2 - v1) / (t2 - t1) - d01) / t2;
        return v0 + d01 * t + d012 * t * (t - t1);
    };
    corner = {along(side[0].x, side[1].x, side[2].x), along(side[0].y, side[1].y, side[2].y)};
    return true;
}

}  // namespace

bool CCompensate3D::MeasuredSquareFace(int zone, const std::vector<double>& x, const std::vector<double>& y,
                                       const std::vector<int>& rows, SquareFace& face) const
{
    const CCurve* edge =
        m_section ? m_section->GetCurve(zone == kZoneLE ? CSection::kLeadingEdge : CSection::kTrailingEdge)
                  : nullptr;
    const int k = static_cast<int>(x.size());
    int first = m_zoneFirst[zone], last = m_zoneLast[zone];
    if (!edge || k < 8 || static_cast<int>(rows.size()) != k || first < 0 || last < 0 || first >= k ||
        last >= k)
        return false;
    if (last < first)
        last += k;
    const auto at = [k](int i) { return static_cast<size_t>(((i % k) + k) % k); };
    const auto point = [&](int i) { return Point2{x[at(i)], y[at(i)]}; };

    // The face runs along the nominal edge's tangent at its edge point; a point is
    // on it when its surface direction (the vector it was compensated along, turned
    // a right angle) does too.
    double tangent[2], p[2];
    edge->Evaluate(p, edge->GetRefParam(), tangent, nullptr);
    if (Normalize(tangent, tangent, 2) <= 0.0)
        return false;
    const auto onFace = [&](int i) {
        const int row = rows[at(i)];
        if (row < 0 || row >= m_vectors.GetRows())
            return false;
        double d[2] = {-m_vectors[row][1], m_vectors[row][0]};
        if (Normalize(d, d, 2) <= 0.0)
            return false;
        return std::fabs(DotProduct(d, tangent, 2)) >= kAlongFace;
    };

    // The longest run of face points in the zone, carried on past the zone's ends.
    int start = -1, count = 0;
    for (int j = first; j <= last;) {
        if (!onFace(j)) {
            ++j;
            continue;
        }
        int e = j;
        while (e + 1 <= last && onFace(e + 1))
            ++e;
        if (e - j + 1 > count) {
            start = j;
            count = e - j + 1;
        }
        j = e + 1;
    }
    if (count < kMinFacePoints)
        return false;
    while (count < k - 6 && onFace(start - 1)) {
        --start;
        ++count;
    }
    while (count < k - 6 && onFace(start + count))
        ++count;
    if (count >= k - 6)
        return false;

    // The face line: least squares through the run (centre and principal direction),
    // running from the run's first point to its last. Points that do not lie on a
    // line (within kOffLine of the run's extent) show no flat face: the closed fit
    // keeps them as they are.
    std::vector<Point2> facePoints;
    for (int i = 0; i < count; ++i)
        facePoints.push_back(point(start + i));
    Point2 c;
    double u[2] = {1.0, 0.0};
    FitFaceLine(facePoints, c, u);
    {
        const double extent = std::hypot(facePoints.back().x - facePoints.front().x,
                                         facePoints.back().y - facePoints.front().y);
        for (const Point2& p : facePoints)
            if (std::fabs((p.x - c.x) * u[1] - (p.y - c.y) * u[0]) > kOffLine * extent)
                return false;
    }
    const Point2 runFirst = point(start), runLast = point(start + count - 1);
    const Point2 runSpan{runLast.x - runFirst.x, runLast.y - runFirst.y};
    if (FaceDot(runSpan, u) < 0.0) {
        u[0] = -u[0];
        u[1] = -u[1];
    }
    const double span = FaceDot(runSpan, u);
    if (!(span > 0.0))
        return false;
    const double n[2] = {-u[1], u[0]};

    // The corners: each side, from the last three distinct points before the face
    // (after it for the second corner), carried on to the face line.
    // The points are taken clear of the corner's rounding, and each at least as far
    // from the one before as the first is from the face, so that the curve through
    // them is not carried on further than it reaches.
    const auto sideCorner = [&](int from, int step, Point2& corner) {
        Point2 side[3];
        int found = 0;
        double apart = kOffFace * span;
        for (int i = from, walked = 0; found < 3 && walked < k - count; i += step, ++walked) {
            const Point2 q = point(i);
            const double off = std::fabs((q.x - c.x) * n[0] + (q.y - c.y) * n[1]);
            if (!found && off < kOffFace * span)
                continue;
            if (found && std::hypot(q.x - side[found - 1].x, q.y - side[found - 1].y) < apart)
                continue;
            if (!found)
                apart = std::max(apart, off);
            side[found++] = q;
        }
        return SideMeetsFace(side, found, c, n, corner);
    };
    Point2 c1, c2;
    if (!sideCorner(start - 1, -1, c1) || !sideCorner(start + count, 1, c2))
        return false;
    // Each corner lies beyond its end of the run, not further off than half the run.
    const Point2 beyond1{runFirst.x - c1.x, runFirst.y - c1.y}, beyond2{c2.x - runLast.x, c2.y - runLast.y};
    const double s1 = FaceDot(beyond1, u), s2 = FaceDot(beyond2, u);
    if (s1 < -kSamePoint * span || s2 < -kSamePoint * span || s1 > 0.5 * span || s2 > 0.5 * span)
        return false;
    const double length = std::hypot(c2.x - c1.x, c2.y - c1.y);

    // The side points the generated end starts from: the nearest ones clear of the
    // corners; what lies between them is replaced.
    const auto clearOf = [&](int from, int step, const Point2& corner) {
        int i = from;
        for (int walked = 0; walked < k - count; i += step, ++walked) {
            const Point2 q = point(i);
            if (std::hypot(q.x - corner.x, q.y - corner.y) >= kOnCorner * length)
                return i;
        }
        return i;
    };
    const int before = clearOf(start - 1, -1, c1), after = clearOf(start + count, 1, c2);
    if (after - before >= k - 2)
        return false;
    const Point2 p0 = point(before), p3 = point(after);
    const double cx[4] = {p0.x, c1.x, c2.x, p3.x};
    const double cy[4] = {p0.y, c1.y, c2.y, p3.y};
    double gx[kFacePatternPoints], gy[kFacePatternPoints], leg1[2], leg2[2];
    if (!MakeSquareEnd(1, 2, 4, cx, cy, kFacePatternPoints, gx, gy, -1.0, leg1, leg2))
        return false;

    face.before = static_cast<int>(at(before));
    face.after = static_cast<int>(at(after));
    face.replaced.clear();
    for (int i = before + 1; i < after; ++i)
        face.replaced.push_back(static_cast<int>(at(i)));
    face.beforePoint = {p0.x, p0.y};
    face.afterPoint = {p3.x, p3.y};
    face.replacedPoints.clear();
    for (const int r : face.replaced)
        face.replacedPoints.push_back({x[static_cast<size_t>(r)], y[static_cast<size_t>(r)]});
    face.generated.clear();
    face.generated.push_back({leg1[0], leg1[1]});
    for (int g = 0; g < kFacePatternPoints; ++g)
        face.generated.push_back({gx[g], gy[g]});
    face.generated.push_back({leg2[0], leg2[1]});
    face.smallestStep = 1e20;
    for (size_t g = 1; g < face.generated.size(); ++g)
        face.smallestStep = std::min(face.smallestStep, std::hypot(face.generated[g][0] - face.generated[g - 1][0],
                                                                   face.generated[g][1] - face.generated[g - 1][1]));
    return true;
}

void CCompensate3D::ReplaceSquareFaces(const std::vector<SquareFace>& faces, std::vector<double>& x,
                                       std::vector<double>& y, std::vector<std::array<double, 2>>& generated,
                                       double& smallestStep, int& leSplit, int& teSplit)
{
    const int k = static_cast<int>(x.size());
    std::vector<const SquareFace*> replacedBy(static_cast<size_t>(k), nullptr);
    std::vector<const SquareFace*> endAfter(static_cast<size_t>(k), nullptr);
    for (const SquareFace& face : faces) {
        if (face.before < 0 || face.before >= k)
            return;
        for (const int r : face.replaced)
            if (r >= 0 && r < k)
                replacedBy[static_cast<size_t>(r)] = &face;
        endAfter[static_cast<size_t>(face.before)] = &face;
    }
    std::vector<double> nx, ny;
    nx.reserve(x.size() + faces.size() * 21);
    ny.reserve(y.size() + faces.size() * 21);
    std::vector<int> moved(static_cast<size_t>(k), 0);
    for (int i = 0; i < k; ++i) {
        const auto p = static_cast<size_t>(i);
        if (!replacedBy[p]) {
            moved[p] = static_cast<int>(nx.size());
            nx.push_back(x[p]);
            ny.push_back(y[p]);
        }
        if (const SquareFace* face = endAfter[p]) {
            for (const auto& g : face->generated) {
                nx.push_back(g[0]);
                ny.push_back(g[1]);
                generated.push_back(g);
            }
            smallestStep = std::min(smallestStep, face->smallestStep);
        }
    }
    // A replaced point's index goes to the side point before its face.
    for (int i = 0; i < k; ++i)
        if (const SquareFace* face = replacedBy[static_cast<size_t>(i)])
            moved[static_cast<size_t>(i)] = moved[static_cast<size_t>(face->before)];
    const int m = static_cast<int>(nx.size());
    const auto move = [&](int& index) {
        if (index >= 0)
            index = moved[static_cast<size_t>(index % k)] + (index / k) * m;
    };
    for (int* index : {&m_zoneFirst[kZoneLE], &m_leExtreme, &m_zoneLast[kZoneLE], &m_zoneInnerFirst[kZoneLE],
                       &m_zoneInnerLast[kZoneLE], &m_zoneFirst[kZoneTE], &m_teExtreme, &m_zoneLast[kZoneTE],
                       &m_zoneInnerFirst[kZoneTE], &m_zoneInnerLast[kZoneTE]})
        move(*index);
    for (int* split : {&leSplit, &teSplit})
        if (*split >= 1)
            move(*split);
    x = std::move(nx);
    y = std::move(ny);
}
