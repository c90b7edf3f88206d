#pragma once
// Measured sections for the edge and deviation tests, made from a section's own
// nominal curves: the measured profile is the nominal profile offset by d along
// its normal (C'y, -C'x) and moved rigidly; the measured windows and camber line
// follow it, so a measured parameter names the same place as the nominal one.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "airfoil/Section.h"
#include "geometry/Curve.h"
#include "geometry/SubCurve.h"
#include "geometry/Transform.h"
#include "platform/NumberText.h"
#include "tests/airfoil/AirfoilFixtures.h"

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
struct MeasuredPoints {
    std::vector<double> x, y, t;
};

inline MeasuredPoints SampleMeasured(const CSection& s, int count)
{
    MeasuredPoints m;
    const CCurve* c = s.GetMeasuredProfile();
    const double a = c->GetStartParam(), b = c->GetEndParam();
    for (int i = 0; i < count; ++i) {
        const double t = a + (b - a) * (i + 0.5) / count;
        double p[2];
        c->Evaluate(p, t, nullptr, nullptr);
        m.x.push_back(p[0]);
        m.y.push_back(p[1]);
        m.t.push_back(t);
    }
    return m;
}

// A NACA 4-digit section of chord 50 (the camber line's position at 0.4).
inline std::string NacaMath(const char* name, double camber, double thickness, double staggerDeg = 0.0)
{
    sample::NomSection s;
    s.name = name;
    s.z = 5;
    s.shape.chord = 50;
    s.shape.camber = camber;
    s.shape.camberPos = camber > 0 ? 0.4 : 0.0;
    s.shape.thickness = thickness;
    s.shape.staggerDeg = staggerDeg;
    s.shape.teHalf = 0.01;
    s.shape.pointsPerSide = 90;
    s.values = 8;  // with normals and tolerance pairs
    const sample::Profile p = sample::MakeProfile(s.shape);
    s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
    return ConvertNominalText(sample::NominalText({s}, false), name);
}

// A slot: two straight sides of length `length` joined by half circles of radius r,
// centres (0, 0) and (length, 0), counter-clockwise from the trailing-edge tip.
inline std::string SlotMath(const char* name, double length, double r)
{
    std::vector<double> x, y, nx, ny;
    const double pi = std::acos(-1.0);
    auto arc = [&](double cx, double from, double to, int steps) {
        for (int i = 0; i < steps; ++i) {
            const double a = from + (to - from) * i / steps;
            x.push_back(cx + r * std::cos(a));
            y.push_back(r * std::sin(a));
            nx.push_back(std::cos(a));
            ny.push_back(std::sin(a));
        }
    };
    auto side = [&](double from, double to, double yy, double ny0, int steps) {
        for (int i = 0; i < steps; ++i) {
            x.push_back(from + (to - from) * i / steps);
            y.push_back(yy);
            nx.push_back(0.0);
            ny.push_back(ny0);
        }
    };
    arc(length, 0.0, pi / 2, 9);            // TE tip up to the upper side
    side(length, 0.0, r, 1.0, 30);          // upper side towards the LE
    const int le = static_cast<int>(x.size()) + 9;
    arc(0.0, pi / 2, 3 * pi / 2, 18);       // LE half circle
    side(0.0, length, -r, -1.0, 30);        // lower side
    arc(length, 3 * pi / 2, 2 * pi, 9);     // back to the tip
    std::string text = "UNITS MM\nNUM_SECT 1\nSECTION " + std::string(name) + " " +
                       std::to_string(x.size()) + " 5.0000\nNOSE " + std::to_string(le + 1) +
                       "\nTAIL 1\n";
    for (size_t i = 0; i < x.size(); ++i)
        text += FormatText("%.6f %.6f 5.000000 %.6f %.6f 0.000000 -0.050000 0.050000\n", x[i], y[i],
                           nx[i], ny[i]);
    return ConvertNominalText(text, name);
}
