#include "geometry/EdgeCircle.h"

#include <cmath>

#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"

namespace {

double SquaredDistance(const double a[2], const double b[2])
{
    double dx = a[0] - b[0];
    double dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

bool SamePoint(const double a[2], const double b[2]) { return a[0] == b[0] && a[1] == b[1]; }

// Cosine of the angle at vertex v between the directions to p and q; the
// callers make sure neither direction has zero length.
double CosineAt(const double v[2], const double p[2], const double q[2])
{
    double a[2] = {p[0] - v[0], p[1] - v[1]};
    double b[2] = {q[0] - v[0], q[1] - v[1]};
    return DotProduct(a, b, 2) / (VectorNorm(a, 2) * VectorNorm(b, 2));
}

void CopyPoint(double to[2], const double from[2])
{
    to[0] = from[0];
    to[1] = from[1];
}

}  // namespace

CEdgeCircle::CEdgeCircle(int n, const double x[], const double y[], const double firstReference[2],
                         const double secondReference[2])
    : m_count(n)
{
    CopyPoint(m_firstReference, firstReference);
    CopyPoint(m_secondReference, secondReference);
    Compute(x, y);
}

CEdgeCircle::~CEdgeCircle() = default;

void CEdgeCircle::SetInvalid(const double* point)
{
    if (point) {
        CopyPoint(m_centre, point);
        CopyPoint(m_firstEnd, point);
        CopyPoint(m_secondEnd, point);
    }
    m_radius = 0.0;
    m_valid = false;
    DebugPrint(0, "Edge circle needs two distinct points, %d given", m_count);
}

void CEdgeCircle::SetDiameterCircle(const double a[2], const double b[2])
{
    m_centre[0] = 0.5 * (a[0] + b[0]);
    m_centre[1] = 0.5 * (a[1] + b[1]);
    double ab[2] = {a[0], a[1]};
    double bb[2] = {b[0], b[1]};
    m_radius = 0.5 * Distance(ab, bb, 2);
    bool aFirst = SquaredDistance(a, m_firstReference) < SquaredDistance(b, m_firstReference);
    CopyPoint(m_firstEnd, aFirst ? a : b);
    CopyPoint(m_secondEnd, aFirst ? b : a);
    m_valid = true;
}

// Chrystal's algorithm: start from a side AB with every point on one side of
// it, and move one of its ends to the point that sees AB under the smallest
// angle until that angle is obtuse (circle on the diameter AB) or the triangle
// has no obtuse angle (its circumcircle).
void CEdgeCircle::Compute(const double x[], const double y[])
{
    const int n = m_count;
    int ia = -1;
    double lowest = 1e8;
    for (int i = 0; i < n; ++i) {
        if (y[i] < lowest) {
            lowest = y[i];
            ia = i;
        }
    }
    if (ia < 0) {
        SetInvalid(nullptr);
        return;
    }
    double a[2] = {x[ia], y[ia]};

    // Points at A's position do not count: they give no direction.
    int ib = -1;
    double steepest = -1e20;
    for (int i = 0; i < n; ++i) {
        double q[2] = {x[i], y[i]};
        if (i == ia || SamePoint(q, a))
            continue;
        double ratio = std::fabs(x[i] - a[0]) / Distance(q, a, 2);
        if (ratio > steepest) {
            steepest = ratio;
            ib = i;
        }
    }
    if (ib < 0) {
        SetInvalid(a);
        return;
    }
    double b[2] = {x[ib], y[ib]};

    double p[2] = {0.0, 0.0};
    bool triangle = false;
    for (int iteration = 0; iteration < n; ++iteration) {
        int ip = -1;
        double widest = -1e20;
        for (int i = 0; i < n; ++i) {
            double q[2] = {x[i], y[i]};
            if (SamePoint(q, a) || SamePoint(q, b))
                continue;
            double c = CosineAt(q, a, b);
            if (c > widest) {
                widest = c;
                ip = i;
            }
        }
        if (widest < 0.0) {
            SetDiameterCircle(a, b);
            return;
        }
        p[0] = x[ip];
        p[1] = y[ip];
        if (CosineAt(a, p, b) < 0.0) {
            CopyPoint(a, p);
            continue;
        }
        if (CosineAt(b, a, p) < 0.0) {
            CopyPoint(b, p);
            continue;
        }
        triangle = true;
        break;
    }

    // The circumcircle: the perpendicular bisectors of AB and BP meet at its
    // centre. When the iterations are used up, P has just replaced A or B and
    // there is no triangle; the circle on AB is the nearest sound answer.
    double cx = 0.0;
    double cy = 0.0;
    if (!triangle ||
        !IntersectLines(0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]), a[1] - b[1], b[0] - a[0],
                        0.5 * (b[0] + p[0]), 0.5 * (b[1] + p[1]), b[1] - p[1], p[0] - b[0], cx,
                        cy)) {
        DebugPrint(0, "Edge circle of %d points found no triangle; circle on the side taken", n);
        SetDiameterCircle(a, b);
        return;
    }
    m_centre[0] = cx;
    m_centre[1] = cy;
    m_radius = Distance(m_centre, a, 2);

    double da = SquaredDistance(a, m_firstReference);
    double db = SquaredDistance(b, m_firstReference);
    double dp = SquaredDistance(p, m_firstReference);
    const double* first;
    const double* rest1;
    const double* rest2;
    if (da < db && da < dp) {
        first = a;
        rest1 = b;
        rest2 = p;
    } else if (db < da && db < dp) {
        first = b;
        rest1 = a;
        rest2 = p;
    } else {
        first = p;
        rest1 = a;
        rest2 = b;
    }
    CopyPoint(m_firstEnd, first);
    bool earlier =
        SquaredDistance(rest1, m_secondReference) < SquaredDistance(rest2, m_secondReference);
    CopyPoint(m_secondEnd, earlier ? rest1 : rest2);
    m_valid = true;
}
