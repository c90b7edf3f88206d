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
#include "platform/NumberText.h"
#include "tests/airfoil/AirfoilFixtures.h"
#include "tests/airfoil/MeasuredSet.h"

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

// A NACA 4-digit section of chord 50 (the camber line's position at 0.4), in millimetres
// unless inch is asked for.
inline std::string NacaMath(const char* name, double camber, double thickness, double staggerDeg = 0.0,
                            bool inch = false)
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
    return ConvertNominalText(sample::NominalText({s}, inch), name);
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
