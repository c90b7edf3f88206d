#pragma once
// A measured curve set made from a section's own nominal curves, for the tests
// and the benchmarks: the measured profile is the nominal profile offset by d
// along its normal (C'y, -C'x) and moved rigidly; the measured windows and camber
// line follow it, so a measured parameter names the same place as the nominal
// one. Needs no test framework.
#include <cmath>
#include <vector>

#include "airfoil/Section.h"
#include "geometry/Curve.h"
#include "geometry/SubCurve.h"
#include "geometry/Transform.h"

// base(t) + d * unit normal, then the motion. The base curve is not owned.
class CMovedCurve : public CCurve {
public:
    CMovedCurve(const CCurve* base, const CTransform& motion, double d)
        : m_base(base), m_motion(motion), m_d(d)
    {
        m_period = base->GetPeriod();
        m_refParam = base->GetRefParam();
    }
    int GetType() const override { return kNurbs; }
    int Evaluate(double* point, double t, double* d1, double* d2) const override
    {
        double C[2], D1[2], D2[2];
        if (!m_base->Evaluate(C, t, D1, D2))
            return 0;
        const double s = std::hypot(D1[0], D1[1]);
        const double T[2] = {D1[0] / s, D1[1] / s};
        // T' = (C'' - T (T . C'')) / |C'|, N = (Ty, -Tx).
        const double along = T[0] * D2[0] + T[1] * D2[1];
        const double dT[2] = {(D2[0] - T[0] * along) / s, (D2[1] - T[1] * along) / s};
        double P[2] = {C[0] + m_d * T[1], C[1] - m_d * T[0]};
        double V[2] = {D1[0] + m_d * dT[1], D1[1] - m_d * dT[0]};
        m_motion.Transform(P, 1, point);
        if (d1)
            m_motion.Transform(V, 0, d1);
        if (d2)
            m_motion.Transform(D2, 0, d2);
        ApplyTransform(point, d1, d2);
        return 1;
    }
    int IsValid() const override { return m_base->IsValid(); }
    int GetStoredSize() const override { return 0; }
    void Write(CBinaryWriter&) const override {}
    void GetBounds(double* min, double* max) const override { m_base->GetBounds(min, max); }
    double GetStartParam() const override { return m_base->GetStartParam(); }
    double GetEndParam() const override { return m_base->GetEndParam(); }
    void SetStartParam(double) override {}
    void SetEndParam(double) override {}

private:
    const CCurve* m_base;
    CTransform m_motion;
    double m_d;
};

// A rigid motion: turn by angleDeg about the origin, then shift.
inline CTransform Motion(double angleDeg, double dx, double dy)
{
    CTransform m(2);
    const double a = angleDeg * std::acos(-1.0) / 180.0;
    m.m_rotation[0][0] = std::cos(a);
    m.m_rotation[0][1] = -std::sin(a);
    m.m_rotation[1][0] = std::sin(a);
    m.m_rotation[1][1] = std::cos(a);
    m.m_offset[0] = dx;
    m.m_offset[1] = dy;
    return m;
}

// Gives the section a measured curve set: the nominal one offset by d and moved.
inline void MakeMeasuredSet(CSection& s, const CTransform& motion, double d)
{
    s.FreeResults();
    auto* profile = new CMovedCurve(s.GetProfile(), motion, d);
    s.SetMeasuredProfile(profile);
    const double period = s.GetProfile()->GetPeriod();
    for (int w = 0; w < 4; ++w) {
        const CCurve* nominal = s.GetCurve(w);
        auto* window = new CSubCurve(profile, nominal->GetStartParam(), nominal->GetEndParam(), period);
        window->SetRefParam(nominal->GetRefParam());
        s.SetMeasuredCurve(w, window);
    }
    s.SetMeasuredCurve(CSection::kMeanCamber,
                       new CMovedCurve(s.GetCurve(CSection::kMeanCamber), motion, 0.0));
}

// count points of the measured profile, evenly in parameter from its start on.
inline void SampleMeasuredProfile(const CSection& s, int count, std::vector<double>& x, std::vector<double>& y)
{
    const CCurve* c = s.GetMeasuredProfile();
    const double a = c->GetStartParam(), b = c->GetEndParam();
    for (int i = 0; i < count; ++i) {
        double p[2];
        c->Evaluate(p, a + (b - a) * (i + 0.5) / count, nullptr, nullptr);
        x.push_back(p[0]);
        y.push_back(p[1]);
    }
}
