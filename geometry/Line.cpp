/*
 * Straight segments of the curve family, built either from two points or by fitting a line to a
 * point cloud. Both constructors fill the start, end, unit direction and the parameter range [0,
 * length], and every other method reads only those fields. Evaluate turns arc length into a point,
 * and the closest-point and crossing routines work in closed form. The bounds are filled lazily
 * from the two end points, and only Evaluate passes its results through the curve's transform.
 */
#include "geometry/Line.h"

#include <cmath>

#include "geometry/PlaneGeometry.h"
#include "platform/BinaryArchive.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

CLine::CLine(const double* start, const double* end)
{
    m_units = 1;
    m_start[0] = start[0];
    m_start[1] = start[1];
    m_end[0] = end[0];
    m_end[1] = end[1];
    double diff[2] = {end[0] - start[0], end[1] - start[1]};
    // Coincident points keep a zero direction and a zero length.
    m_t1 = Normalize(m_dir, diff, 2);
    m_t0 = 0.0;
    m_valid = 1;
}

CLine::CLine(int n, const double* x, const double* y)
{
    m_units = 1;
    // m_valid stays 0 when the fit fails, which leaves a zero direction and an empty range.
    if (Fit(n, x, y))
        m_valid = 1;
}

CLine::~CLine() = default;

bool CLine::Fit(int n, const double* x, const double* y)
{
    // Fewer than two points give no direction, and the line is left as it was.
    if (n < 2)
        return false;
    double centroid[2] = {0.0, 0.0};
    for (int i = 0; i < n; ++i) {
        centroid[0] += x[i];
        centroid[1] += y[i];
    }
    centroid[0] /= n;
    centroid[1] /= n;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int i = 0; i < n; ++i) {
        double dx = x[i] - centroid[0];
        double dy = y[i] - centroid[1];
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }

    // Angle of the principal axis: of the two stationary angles, the one along
    // the largest spread.
    double spread = sxx - syy;
    double theta;
    // Equal spreads make the atan argument undefined. With a cross term the axis is taken at 45
    // degrees, and the test below may turn it to 135. With no cross term the points give no
    // direction.
    if (std::fabs(spread) < 1e-8) {
        if (std::fabs(sxy) < 1e-8)
            return false;
        theta = kPi / 4.0;
    } else {
        theta = 0.5 * std::atan(2.0 * sxy / spread);
    }
    // The atan angle can be either the largest or the smallest spread. This expression has the
    // opposite sign to the second derivative of the spread, so a negative value marks the smallest
    // spread and the axis is turned a quarter turn. Example: points on y = x give sxx = syy and
    // sxy > 0, so theta is 45 degrees, the test gives 2*sxy > 0, and the angle is kept.
    if (std::cos(2.0 * theta) * spread + 2.0 * sxy * std::sin(2.0 * theta) < 0.0)
        theta += kPi / 2.0;
    m_dir[0] = std::cos(theta);
    m_dir[1] = std::sin(theta);

    // The extreme foot points become the ends.
    m_residual = 0.0;
    // p is each foot's signed position along m_dir from the centroid. The smallest p becomes the
    // start and the largest the end, so start to end always runs along m_dir.
    double pMin = 1e20, pMax = -1e20;
    for (int i = 0; i < n; ++i) {
        double q[2] = {x[i], y[i]};
        double foot[2];
        double p = ProjectOnLine(centroid, m_dir, q, foot);
        double dq[2] = {q[0] - centroid[0], q[1] - centroid[1]};
        // The squared distance from the centroid minus the squared part along the axis gives the
        // squared perpendicular distance.
        m_residual += DotProduct(dq, dq, 2) - p * p;
        if (p < pMin) {
            pMin = p;
            m_start[0] = foot[0];
            m_start[1] = foot[1];
        }
        if (p > pMax) {
            pMax = p;
            m_end[0] = foot[0];
            m_end[1] = foot[1];
        }
    }
    m_t0 = 0.0;
    // t is 0 at the start foot and the segment's length at the end foot.
    m_t1 = Distance(m_end, m_start, 2);
    return true;
}

void CLine::UpdateBounds() const
{
    // The box is cached in mutable fields, which start with min above max.
    if (BoundsComputed(m_min, m_max))
        return;
    for (int k = 0; k < 2; ++k) {
        m_min[k] = std::fmin(m_start[k], m_end[k]);
        m_max[k] = std::fmax(m_start[k], m_end[k]);
    }
}

void CLine::GetBounds(double* min, double* max) const
{
    UpdateBounds();
    CopyBounds(m_min, m_max, min, max);
}

int CLine::Evaluate(double* point, double t, double* d1, double* d2) const
{
    if (point) {
        // t is arc length because m_dir has unit length. Example: from (0,0) to (3,4) the
        // direction is (0.6,0.8), and t = 5 gives (3,4).
        point[0] = m_start[0] + t * m_dir[0];
        point[1] = m_start[1] + t * m_dir[1];
    }
    if (d1) {
        d1[0] = m_dir[0];
        d1[1] = m_dir[1];
    }
    if (d2) {
        d2[0] = 0.0;
        d2[1] = 0.0;
    }
    ApplyTransform(point, d1, d2);
    return 1;
}

void CLine::Write(CBinaryWriter& file) const
{
    // The type tag comes first, then the reference parameter, the geometry, the range and the
    // bounds, and a reader must take them in this order.
    file.PutInt16(static_cast<int16_t>(kLine));
    file.PutDouble(m_refParam);
    file.PutDouble(m_start[0]);
    file.PutDouble(m_start[1]);
    file.PutDouble(m_end[0]);
    file.PutDouble(m_end[1]);
    file.PutDouble(m_dir[0]);
    file.PutDouble(m_dir[1]);
    file.PutDouble(m_t0);
    file.PutDouble(m_t1);
    WriteBounds(file, m_min, m_max);
}

int CLine::FindExtremePoint(const double* /*v*/, double* t, double* point, double /*a*/,
                            double /*b*/, int /*mode*/, bool /*fallback*/)
{
    // A line has no point extreme across its direction: report its middle.
    double mid = m_t1 / 2.0;
    if (t)
        *t = mid;
    if (point)
        Evaluate(point, mid, nullptr, nullptr);
    // The return value is 0 with the middle filled in, and CamberPoints treats 0 as no edge point
    // found.
    return 0;
}

double CLine::ClosestPointOnLine(const double* P, double* Q, double* t, double* d1, double a,
                                 double b, int /*n*/) const
{
    double v[2] = {P[0] - m_start[0], P[1] - m_start[1]};
    double along = DotProduct(v, m_dir, 2);
    if (t)
        *t = along;
    if (Q) {
        Q[0] = m_start[0] + along * m_dir[0];
        Q[1] = m_start[1] + along * m_dir[1];
    }
    if (d1) {
        d1[0] = m_dir[0];
        d1[1] = m_dir[1];
    }
    // A range of 0, 0 means the line's own range.
    if (a == 0.0 && b == 0.0) {
        a = m_t0;
        b = m_t1;
    }
    // 2000 marks a foot outside the range; it is not a distance.
    if (along < a || along > b)
        return 2000.0;
    double d = VectorNorm(v, 2);
    // The distance from P to its foot comes from |v| and the along part by Pythagoras. It is
    // clamped to 0 once along reaches |v|.
    return along < d ? std::sqrt(d * d - along * along) : 0.0;
}

int CLine::IntersectWithLine(const double* P, const double* D, double* point, double /*a*/,
                             double /*b*/, double* t, double* distance, bool /*forward*/,
                             bool /*useStart*/) const
{
    double x[2];
    if (!IntersectLines(P[0], P[1], D[0], D[1], m_start[0], m_start[1], m_dir[0], m_dir[1], x[0],
                        x[1]))
        return 0;
    if (point) {
        point[0] = x[0];
        point[1] = x[1];
    }
    // As a distance from the start, t is never negative, even for a crossing behind the start.
    if (t)
        *t = Distance(x, m_start, 2);
    if (distance)
        *distance = Distance(P, x, 2);
    return 1;
}
