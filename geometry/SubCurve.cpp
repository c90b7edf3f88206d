#include "geometry/SubCurve.h"

#include <algorithm>
#include <typeinfo>

#include "geometry/NurbCurve.h"

CSubCurve::CSubCurve(CCurve* base, double t0, double t1, double period)
    : m_t0(t0), m_t1(t1), m_base(base)
{
    m_period = period;
    // Without a base curve the window is invalid; it then reports inch like a
    // newly built arc or line.
    m_units = base ? base->GetUnits() : 1;
    if (base && typeid(*base) == typeid(CNurbCurve))
        m_nurbs = static_cast<const CNurbCurve*>(base);
}

CSubCurve::~CSubCurve() = default;

int CSubCurve::Evaluate(double* point, double t, double* d1, double* d2) const
{
    if (!m_base)
        return 0;
    t = std::min(t, m_t1);
    t = std::max(t, m_t0);
    if (m_nurbs) {
        // The same steps as below, with the base's members called directly.
        if (m_period > 0.0) {
            if (t > m_nurbs->CNurbCurve::GetEndParam())
                t -= m_period;
            if (t < m_nurbs->CNurbCurve::GetStartParam())
                t += m_period;
        }
        if (!m_nurbs->CNurbCurve::Evaluate(point, t, d1, d2))
            return 0;
        ApplyTransform(point, d1, d2);
        return 1;
    }
    // Only a closed base has a seam to wrap across; moving by the -1 of an open
    // base would only carry the parameter farther out.
    if (m_period > 0.0) {
        if (t > m_base->GetEndParam())
            t -= m_period;
        if (t < m_base->GetStartParam())
            t += m_period;
    }
    int result = m_base->Evaluate(point, t, d1, d2);
    if (!result)
        return 0;
    ApplyTransform(point, d1, d2);
    return result;
}

void CSubCurve::Write(CBinaryWriter&) const {}

void CSubCurve::UpdateBounds() const
{
    if (BoundsComputed(m_min, m_max))
        return;
    bool first = true;
    for (int k = 0; k < 100; ++k) {
        double p[2];
        if (!Evaluate(p, m_t0 + k * (m_t1 - m_t0) / 100.0, nullptr, nullptr))
            continue;
        if (first) {
            m_min[0] = m_max[0] = p[0];
            m_min[1] = m_max[1] = p[1];
            first = false;
            continue;
        }
        m_min[0] = std::min(m_min[0], p[0]);
        m_min[1] = std::min(m_min[1], p[1]);
        m_max[0] = std::max(m_max[0], p[0]);
        m_max[1] = std::max(m_max[1], p[1]);
    }
}

void CSubCurve::GetBounds(double* min, double* max) const
{
    UpdateBounds();
    CopyBounds(m_min, m_max, min, max);
}

int CSubCurve::FindExtremePoint(const double* v, double* t, double* point, double a, double b,
                                int mode, bool fallback)
{
    if (a == 0.0 && b == 0.0) {
        a = m_t0;
        b = m_t1;
    }
    if (!m_base)
        return 0;
    double found = t ? *t : 0.0;
    // The point comes from the base curve, without the window's own transform.
    int result = m_base->FindExtremePoint(v, &found, point, a, b, mode, fallback);
    if (t)
        *t = found;
    if (mode == 1 && result)
        m_refParam = found;
    return result;
}

double CSubCurve::GetSampledLength(int n, double a, double b) const
{
    return m_base ? m_base->GetSampledLength(n, a, b) : 0.0;
}

bool CSubCurve::BaseRange(double& a, double& b) const
{
    if (!m_base || GetTransform() || !(a >= m_t0 && b <= m_t1 && a <= b))
        return false;
    if (m_period > 0.0) {
        // Evaluate moves parameters beyond the base's end back by a period: the
        // whole range must move alike.
        const double end = m_base->GetEndParam();
        const double start = m_base->GetStartParam();
        if (a > end) {
            a -= m_period;
            b -= m_period;
        } else if (b > end) {
            return false;
        }
        if (a < start || b > end)
            return false;
    }
    return true;
}

bool CSubCurve::CrossesLineOnce(const double* D, double a, double b, double& size) const
{
    return BaseRange(a, b) && m_base->CrossesLineOnce(D, a, b, size);
}

bool CSubCurve::GetTangentSpread(double a, double b, TangentSpread& spread) const
{
    return BaseRange(a, b) && m_base->GetTangentSpread(a, b, spread);
}

int CSubCurve::IntersectBaseLine(const double* P, const double* D, double* point, double a,
                                 double b, double* t, double* distance, bool forward,
                                 bool useStart) const
{
    if (!m_base)
        return 0;
    return m_base->IntersectLine(P, D, point, a, b, t, distance, forward, useStart);
}
