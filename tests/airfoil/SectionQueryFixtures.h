#pragma once
// Analytic sections for the section queries, converted into math files as the
// program converts them: NACA 4-digit sections (symmetric or cambered, turned
// and shifted) and a slot with straight sides and half-circle ends.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "airfoil/Section.h"
#include "geometry/NurbCurve.h"
#include "geometry/SubCurve.h"
#include "geometry/Transform.h"
#include "tests/airfoil/AirfoilFixtures.h"

namespace queryfix {

constexpr double kPi = 3.14159265358979323846;

struct NacaParams {
    double camber = 0.0;
    double thickness = 0.12;
    double staggerDeg = 0.0;
    double shiftX = 0.0;
    double shiftY = 0.0;
};

// Chord 50, round trailing edge of radius 0.2 about the camber line's end.
inline sample::ProfileShape NacaShape(const NacaParams& params)
{
    sample::ProfileShape shape;
    shape.chord = 50;
    shape.camber = params.camber;
    shape.camberPos = params.camber > 0 ? 0.4 : 0.0;
    shape.thickness = params.thickness;
    shape.staggerDeg = params.staggerDeg;
    shape.shiftX = params.shiftX;
    shape.shiftY = params.shiftY;
    shape.teHalf = 0.004;
    shape.pointsPerSide = 90;
    return shape;
}

inline std::string NacaMathFile(const std::string& name, const NacaParams& params)
{
    sample::NomSection s;
    s.name = name;
    s.z = 5;
    s.shape = NacaShape(params);
    const sample::Profile p = sample::MakeProfile(s.shape);
    s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
    return ConvertNominalText(sample::NominalText({s}, false), name);
}

// Half thickness of the NACA shape at chord fraction x (with the linear part
// that opens the trailing edge), in model units.
inline double NacaHalfThickness(const NacaParams& params, double x)
{
    const Naca4 naca(params.camber, params.camber > 0 ? 0.4 : 0.0, params.thickness);
    return 50 * (naca.HalfThickness(x) + 0.004 * x);
}

// The slot: straight sides y = +-r from x = 0 to x = length, half circles about
// (0, 0) and (length, 0); counter-clockwise from the trailing end of the upper
// side. The nose is the arc point at 180 degrees; the tail the arc point at
// tailDeg (a multiple of 15 between -75 and 75).
struct SlotParams {
    double length = 30.0;
    double r = 3.0;
    double tailDeg = 0.0;
};

inline std::string SlotMathFile(const std::string& name, const SlotParams& params)
{
    std::string lines;
    int count = 0, nose = 0, tail = 0;
    auto add = [&](double x, double y) {
        lines += sample::Format("%.6f", x) + " " + sample::Format("%.6f", y) + " 2.0\n";
        ++count;
    };
    const int side = 41;
    for (int i = 0; i < side; ++i)
        add(params.length * (1.0 - i / (side - 1.0)), params.r);
    for (int i = 1; i <= 11; ++i) {
        const double a = (90.0 + 15.0 * i) * kPi / 180;
        if (i == 6)
            nose = count + 1;
        add(params.r * std::cos(a), params.r * std::sin(a));
    }
    for (int i = 0; i < side; ++i)
        add(params.length * i / (side - 1.0), -params.r);
    for (int i = 1; i <= 11; ++i) {
        const double deg = -90.0 + 15.0 * i;
        const double a = deg * kPi / 180;
        if (std::fabs(deg - params.tailDeg) < 1e-9)
            tail = count + 1;
        add(params.length + params.r * std::cos(a), params.r * std::sin(a));
    }
    const std::string text = "UNITS MM\nNUM_SECT 1\nSECTION " + name + " " + std::to_string(count) +
                             " 2.0\nNOSE " + std::to_string(nose) + "\nTAIL " + std::to_string(tail) +
                             "\n" + lines;
    return ConvertNominalText(text, name);
}

// The fit transform of the measured tests: a turn by 3 degrees about z, an
// origin and an offset.
inline CTransform KnownFit()
{
    CTransform fit(2);
    fit.RotateAboutAxis(2, 3 * kPi / 180);
    fit.m_origin[0] = 1.5;
    fit.m_origin[1] = -2;
    fit.m_offset[0] = 0.7;
    fit.m_offset[1] = 0.4;
    return fit;
}

// Gives the section a measured set: the point of the nominal profile at t is
// moved by place(t, point, outward normal) and carried back through the
// inverse of fit, so that fit maps the measured profile onto the moved one.
// The measured profile is a closed curve fitted through `samples` such points
// (dense enough for a tail arc of radius 0.2);
// its four windows are cut where the nominal windows end, the edge windows with
// their reference parameters.
inline void AddMeasurement(CSection* s, const CTransform& fit,
                           const std::function<void(double t, const double* p, const double* n,
                                                    double* out)>& place,
                           int samples = 1500)
{
    const CCurve* nominal = s->GetProfile();
    const double P = nominal->GetPeriod();
    auto measuredPoint = [&](double t, double* m) {
        double c[2], d[2], n[2], moved[2];
        nominal->Evaluate(c, t, d, nullptr);
        const double len = std::hypot(d[0], d[1]);
        n[0] = d[1] / len;
        n[1] = -d[0] / len;
        place(t, c, n, moved);
        fit.InverseTransform(moved, 1, m);
    };
    std::vector<double> x(samples), y(samples);
    for (int i = 0; i < samples; ++i) {
        double m[2];
        measuredPoint(nominal->GetStartParam() + i * P / samples, m);
        x[i] = m[0];
        y[i] = m[1];
    }
    auto* measured = new CNurbCurve(samples, x.data(), y.data(), nullptr, 0, 1, 0, 0, 0.0, nullptr, 0, -1,
                                    0.0, 0);
    EXPECT_TRUE(measured->IsValid());
    s->SetMeasuredProfile(measured);
    const double Pm = measured->GetPeriod();
    auto paramOf = [&](double t) {
        double m[2], tm = 0;
        measuredPoint(t, m);
        measured->ClosestPoint(m, nullptr, &tm, nullptr, 0.0, 0.0, 400);
        return tm;
    };
    for (int w = 0; w < 4; ++w) {
        const CCurve* c = s->GetCurve(w);
        double a = paramOf(c->GetStartParam()), b = paramOf(c->GetEndParam());
        if (b < a)
            b += Pm;
        auto* window = new CSubCurve(measured, a, b, Pm);
        if (c->GetRefParam() != -1) {
            double r = paramOf(c->GetRefParam());
            if (r < a)
                r += Pm;
            window->SetRefParam(r);
        }
        s->SetMeasuredCurve(w, window);
    }
}

// The measured set of the nominal profile offset outward by d.
inline void AddOffsetMeasurement(CSection* s, const CTransform& fit, double d)
{
    AddMeasurement(s, fit, [d](double, const double* p, const double* n, double* out) {
        out[0] = p[0] + d * n[0];
        out[1] = p[1] + d * n[1];
    });
}

}  // namespace queryfix
