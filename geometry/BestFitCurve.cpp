// The curve best fit of CBestFit: turn the measured points about the origin and shift
// them along y so that they fit one nominal side curve. The angle comes from a
// golden-section search on the zone width (rotation mode 2, the section shifted to
// touch the curve after every search) or on the largest deviation from the tangent
// lines of the nominal points (other modes).
#include <algorithm>
#include <cmath>

#include "geometry/BestFit.h"
#include "geometry/Curve.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"

namespace {

constexpr double kHuge = 1e20;
constexpr double kActiveWeight = 0.1;
// Far above the 26 steps the fit's brackets need; reached only with a tolerance that
// the interval cannot get below (or non-finite bounds).
constexpr int kMaxGoldenSteps = 200;

void RotatePoint(const double* p, double c, double s, double* out)
{
    const double x = p[0], y = p[1];
    out[0] = x * c - y * s;
    out[1] = x * s + y * c;
}

}  // namespace

double CBestFit::Objective(double angle) const
{
    return m_objective == CurveObjective::ZoneWidth ? ZoneWidthAt(angle) : MaxDeviationAt(angle);
}

bool CBestFit::FitToCurve(const CCurve* curve, const BestFitRecord& record)
{
    if (!curve)
        return false;
    m_curveSide = record.m_curveOption;
    m_curveOffset1 = record.m_curveOffset[0];
    m_curveOffset2 = record.m_curveOffset[1];
    m_curve = curve;

    // Start normals: from the curve towards each point, on the side the tangent turns
    // to. A point on the curve has no such direction: closer than the closest-point
    // search resolves (its parameter steps stop below 1e-7 of the range), the vector
    // is only the search's residual, and the point takes the curve's own normal.
    const double span = std::fabs(curve->GetEndParam() - curve->GetStartParam());
    for (int i = 0; i < m_n; ++i) {
        m_fitted[i][0] = m_measured[i][0];
        m_fitted[i][1] = m_measured[i][1];
        double cp[2], tangent[2] = {0.0, 0.0};
        const double dist = curve->ClosestPoint(m_measured[i], cp, nullptr, tangent, 0.0, 0.0, 10);
        const double resolution = 1e-7 * span * std::hypot(tangent[0], tangent[1]);
        double n[2] = {m_measured[i][0] - cp[0], m_measured[i][1] - cp[1]};
        if (dist <= resolution || Normalize(n, n, 2) <= 1e-15) {
            n[0] = tangent[1];
            n[1] = -tangent[0];
            Normalize(n, n, 2);
        } else if (n[0] * tangent[1] - n[1] * tangent[0] < 0.0) {
            n[0] = -n[0];
            n[1] = -n[1];
        }
        m_normals[i][0] = n[0];
        m_normals[i][1] = n[1];
    }

    const bool touchMode = record.m_rotationMode == 2;
    if (touchMode) {
        m_objective = CurveObjective::ZoneWidth;
        m_touchShift = 0.0;
    } else {
        m_objective = CurveObjective::MaxDeviation;
    }

    m_searchCapReached = false;
    double a = 0.0;
    if (record.m_rotationMode != 1) {
        double sx = 0.0, sd = 0.0;
        for (int i = 0; i < m_n; ++i) {
            const double* q = m_nominal[i];
            const double* m = m_measured[i];
            sx += q[1] * m[0] - q[0] * m[1];
            sd += q[0] * m[0] + q[1] * m[1];
        }
        a = std::fabs(sd) < 1e-12 ? 1.5707963267948966 : std::atan(sx / sd);
        double previous = a;
        double value = 0.0;
        if (touchMode)
            ShiftToTouch(a);
        a = GoldenSectionSearch(a - 0.1, a + 0.1, 1e-6, value);
        if (touchMode)
            ShiftToTouch(a);
        const double start = curve->GetStartParam();
        const double end = curve->GetEndParam();
        for (int pass = 0; pass < 10 && std::fabs(previous - a) > 1e-4; ++pass) {
            const double c = std::cos(a), s = std::sin(a);
            for (int i = 0; i < m_n; ++i) {
                double r[2], cp[2], tangent[2] = {0.0, 0.0}, t = 0.0;
                RotatePoint(m_measured[i], c, s, r);
                curve->ClosestPoint(r, cp, &t, tangent, 0.0, 0.0, 10);
                m_nominal[i][0] = cp[0];
                m_nominal[i][1] = cp[1];
                double n[2] = {tangent[1], -tangent[0]};
                Normalize(n, n, 2);
                m_normals[i][0] = n[0];
                m_normals[i][1] = n[1];
                // A point beyond the curve's ends has no counterpart: it drops out.
                if (t <= start || t >= end)
                    m_weights[i] = -std::fabs(m_weights[i]);
            }
            previous = a;
            a = GoldenSectionSearch(a - 0.01, a + 0.01, 1e-6, value);
            if (touchMode)
                ShiftToTouch(a);
        }
    }
    if (m_searchCapReached) {
        DebugPrint(0, "FitToCurve: angle search did not converge, fit left unchanged");
        return false;
    }

    const double value = Objective(a);
    double h = 0.0;
    if (touchMode) {
        h = m_touchShift;
    } else if (m_curveSide != 0) {
        h = value;
        if (m_n > 0 && m_normals[m_n / 2][1] > 0.0)
            h = -h;
    }
    m_transform.m_origin[0] = 0.0;
    m_transform.m_origin[1] = 0.0;
    m_transform.m_offset[0] = 0.0;
    m_transform.m_offset[1] = h;
    const double c = std::cos(a), s = std::sin(a);
    m_transform.m_rotation[0][0] = c;
    m_transform.m_rotation[0][1] = -s;
    m_transform.m_rotation[1][0] = s;
    m_transform.m_rotation[1][1] = c;
    ApplyTransform();
    return true;
}

double CBestFit::ZoneWidthAt(double angle) const
{
    if (!m_curve)
        return 0.0;
    const double c = std::cos(angle), s = std::sin(angle);
    double largest = -kHuge, smallest = kHuge;
    for (int i = 0; i < m_n; ++i) {
        if (m_weights[i] < kActiveWeight)
            continue;
        double r[2], cp[2];
        RotatePoint(m_fitted[i], c, s, r);
        r[1] += m_touchShift;
        m_curve->ClosestPoint(r, cp, nullptr, nullptr, 0.0, 0.0, 10);
        const double d = (r[0] - cp[0]) * m_normals[i][0] + (r[1] - cp[1]) * m_normals[i][1];
        largest = std::max(largest, d);
        smallest = std::min(smallest, d);
    }
    return largest - smallest;
}

double CBestFit::MaxDeviationAt(double angle) const
{
    if (!m_curve)
        return 0.0;
    const double c = std::cos(angle), s = std::sin(angle);
    double result = -kHuge;
    for (int i = 0; i < m_n; ++i) {
        if (m_weights[i] < kActiveWeight)
            continue;
        double r[2];
        RotatePoint(m_fitted[i], c, s, r);
        const double* n = m_normals[i];
        double offset = 0.0;
        if (m_curveSide == 1)
            offset = m_curveOffset1;
        else if (m_curveSide == 3)
            offset = m_curveOffset2;
        const double m[2] = {m_nominal[i][0] + offset * n[0], m_nominal[i][1] + offset * n[1]};
        // Vertical distance from the tangent line at the nominal point. Where that line
        // is vertical itself there is no vertical distance: the point is left out.
        double xs = 0.0, ys = 0.0;
        if (!IntersectLines(m[0], m[1], n[1], -n[0], r[0], r[1], 0.0, 1.0, xs, ys))
            continue;
        double d = std::fabs(r[1] - ys);
        if ((r[1] - ys) * n[1] < 0.0)
            d = -d;
        result = std::max(result, d);
    }
    return result;
}

double CBestFit::GoldenSectionSearch(double low, double high, double tolerance, double& value) const
{
    double a = low, b = high;
    double d = b - a;
    double x1 = a + 0.3819660112501 * d, x2 = a + 0.6180339887499 * d;
    double f1 = Objective(x1), f2 = Objective(x2);
    int steps = 0;
    do {
        if (++steps > kMaxGoldenSteps) {
            m_searchCapReached = true;
            break;
        }
        if (f2 > f1) {
            b = x2;
        } else if (f1 > f2) {
            a = x1;
        } else {
            a = x1;
            b = x2;
        }
        d = b - a;
        x1 = a + 0.3819660112501 * d;
        x2 = a + 0.6180339887499 * d;
        f1 = Objective(x1);
        f2 = Objective(x2);
    } while (!(d < tolerance));
    const double result = (a + b) / 2.0;
    value = Objective(result);
    return result;
}

bool CBestFit::ShiftToTouch(double angle)
{
    if (!m_curve)
        return false;
    const double c = std::cos(angle), s = std::sin(angle);
    const double up[2] = {0.0, 1.0};
    double m = -kHuge;
    bool any = false;
    for (int i = 0; i < m_n; ++i) {
        if (m_weights[i] < kActiveWeight)
            continue;
        double r[2], p[2], distance = 0.0;
        RotatePoint(m_measured[i], c, s, r);
        r[1] += m_touchShift;
        if (!m_curve->IntersectLine(r, up, p, 0.0, 0.0, nullptr, &distance, false, false))
            return false;
        if ((r[1] - p[1]) * m_normals[i][1] < 0.0)
            distance = -distance;
        m = std::max(m, distance);
        any = true;
    }
    // Without an active point there is nothing to touch with.
    if (!any)
        return false;
    if (m_normals[m_n / 2][1] > 0.0)
        m = -m;
    m_touchShift += m;
    return true;
}
