/*
 * Gives the default answers of kinds that lack the optional measures, and protected helpers that
 * subclasses share. These helpers copy and write cached boxes, map evaluations through a
 * transform, and apply the range conventions of closed curves.
 */
#include "geometry/Curve.h"

#include "geometry/Transform.h"
#include "platform/BinaryArchive.h"

CCurve::CCurve() = default;

CCurve::~CCurve() = default;

// Kinds without these operations answer 0: callers take that as no value.
double CCurve::GetArcLength(double, double) const { return 0.0; }

void CCurve::SetRefParam(double t) { m_refParam = t; }

int CCurve::WriteIges(int, int, double, CTextFile&, const CTransform*) const { return 0; }

double CCurve::GetSampledLength(int, double, double) const { return 0.0; }

void CCurve::GetPointAtLength(double*, double, double*, int) const {}

double CCurve::GetParamAtLength(double, double, int*) const { return 0.0; }

double* CCurve::GetCentroid(double* out, double, double) const
{
    // A null out is allowed and is returned as null.
    if (out) {
        out[0] = 0.0;
        out[1] = 0.0;
    }
    return out;
}

double CCurve::GetArea(double, double) const { return 0.0; }

// Both calls are virtual, so a kind that overrides only one of them still gets its own value for
// that part.
double CCurve::GetCentroidAndArea(double* out, double a, double b) const
{
    GetCentroid(out, a, b);
    return GetArea(a, b);
}
bool CCurve::CrossesLineOnce(const double*, double, double, double&) const { return false; }
bool CCurve::GetTangentSpread(double, double, TangentSpread&) const { return false; }

void CCurve::CopyBounds(const double* boxMin, const double* boxMax, double* min, double* max)
{
    min[0] = boxMin[0];
    min[1] = boxMin[1];
    max[0] = boxMax[0];
    max[1] = boxMax[1];
}

void CCurve::WriteBounds(CBinaryWriter& file, const double* min, const double* max)
{
    file.PutDouble(min[0]);
    file.PutDouble(min[1]);
    file.PutDouble(max[0]);
    file.PutDouble(max[1]);
}

void CCurve::MapByTransform(const CTransform& transform, double* point, double* d1, double* d2)
{
    // Curve points are plane points; a 3-D transform sees them at z = 0 and only
    // x and y are taken back.
    auto map = [&transform](double* v, int flag) {
        double in[3] = {v[0], v[1], 0.0};
        double out[3] = {v[0], v[1], 0.0};
        transform.Transform(in, flag, out);
        v[0] = out[0];
        v[1] = out[1];
    };
    // Flag 1 maps the point fully; flag 0 maps the derivatives by rotation only.
    if (point)
        map(point, 1);
    if (d1)
        map(d1, 0);
    if (d2)
        map(d2, 0);
}

void CCurve::WholeRange(double& a, double& b) const
{
    // Only the pair a = b = 0 is replaced; a range such as (0, 3) is kept.
    if (a == 0.0 && b == 0.0) {
        a = GetStartParam();
        b = GetEndParam();
    }
}

bool CCurve::WidenClosed(double& a, double& b) const
{
    // Windows take their range from their base curve, so they are never widened.
    if (m_period <= 0.0 || GetType() == kWindow)
        return false;
    // With period 4, the range [0, 4] becomes [-0.5, 4.5].
    a -= m_period / 8.0;
    b += m_period / 8.0;
    return true;
}

void CCurve::WrapClosed(double& t) const
{
    if (m_period <= 0.0 || GetType() == kWindow)
        return;
    // Moves t by only one period: with range [0, 4) and period 4, t = 4.5 becomes 0.5, but t = 9
    // becomes 5 and stays outside.
    if (t >= GetEndParam())
        t -= m_period;
    else if (t < GetStartParam())
        t += m_period;
}
