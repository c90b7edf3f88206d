#pragma once
// Measured sections for samples, tests and benchmarks: an analytic profile moved
// by a known rigid motion (a turn about the origin of the section plane, then a
// shift), measured as probe centres at the probe radius outside the surface, with
// the surface normals as probe vectors, and written as a section block of an
// analysis file: one run in either direction from any point, or two runs (the
// convex side and the concave side, each reaching a few points past both edges).
// Header-only, standard library only.
#include <cmath>
#include <string>
#include <vector>

#include "samples/generate/BladeShapes.h"

namespace sample {

// A rigid motion in the section plane: p -> R(turnDeg) p + (dx, dy).
struct Motion {
    double dx = 0.0;
    double dy = 0.0;
    double turnDeg = 0.0;
};

inline Profile MoveProfile(const Profile& p, const Motion& m)
{
    const double a = m.turnDeg * std::acos(-1.0) / 180, c = std::cos(a), s = std::sin(a);
    Profile out = p;
    for (int i = 0; i < p.Count(); ++i) {
        const auto k = static_cast<size_t>(i);
        out.x[k] = c * p.x[k] - s * p.y[k] + m.dx;
        out.y[k] = s * p.x[k] + c * p.y[k] + m.dy;
        out.nx[k] = c * p.nx[k] - s * p.ny[k];
        out.ny[k] = s * p.nx[k] + c * p.ny[k];
    }
    return out;
}

// How a section is measured.
struct MeasuredSection {
    std::string name;
    double z = 0.0;        // height of the section plane
    double tiltDeg = 0.0;  // skewed: the plane turns about the x axis, as in the nominal file
    ProfileShape shape;    // the measured sampling of the nominal shape
    Motion motion;
    double radius = 0.5;   // probe radius
    bool clockwise = false;
    int start = 0;         // one run: the profile index the scan starts at
    bool twoRuns = false;  // convex side, then concave side
    int overlap = 3;       // two runs: points past each edge
    // Probe hits off the section's height (z + 15), written after the point of
    // that index; the reader discards them.
    std::vector<int> strayAfter;
};

// One point line "x y z i j" of the probe centre at profile index k, in machine
// coordinates (a skewed plane turned about the x axis).
inline std::string PointLine(const MeasuredSection& s, const Profile& p, int k, double dz = 0.0)
{
    const double a = s.tiltDeg * std::acos(-1.0) / 180, c = std::cos(a), sn = std::sin(a);
    const auto i = static_cast<size_t>(k);
    const double x = p.x[i] + s.radius * p.nx[i], y = p.y[i] + s.radius * p.ny[i];
    return Format("%.6f", x) + " " + Format("%.6f", y * c) + " " + Format("%.6f", s.z + y * sn + dz) + " " +
           Format("%.6f", p.nx[i]) + " " + Format("%.6f", p.ny[i] * c) + "\n";
}

// The section block: "SECTION name n" (and "n1 n2" for two runs), then the points.
inline std::string MeasuredBlock(const MeasuredSection& s)
{
    const Profile p = MoveProfile(MakeProfile(s.shape), s.motion);
    const int n = p.Count();
    std::vector<int> order;
    int n1 = 0, n2 = 0;
    if (s.twoRuns) {
        const int teArcStart = 2 * (p.le + 1) - 1;  // first point after the concave side
        for (int i = teArcStart + s.overlap - n; i <= p.le + s.overlap; ++i)
            order.push_back((i % n + n) % n);
        n1 = static_cast<int>(order.size());
        for (int i = p.le - s.overlap; i <= teArcStart + s.overlap; ++i)
            order.push_back((i % n + n) % n);
        n2 = static_cast<int>(order.size()) - n1;
    } else {
        for (int k = 0; k < n; ++k)
            order.push_back(((s.start + (s.clockwise ? -k : k)) % n + n) % n);
    }
    const int total = static_cast<int>(order.size() + s.strayAfter.size());
    std::string text = "SECTION " + s.name + " " + std::to_string(total);
    if (s.twoRuns)
        text += " " + std::to_string(n1) + " " + std::to_string(n2);
    text += "\n";
    for (int k : order) {
        text += PointLine(s, p, k);
        for (int stray : s.strayAfter)
            if (stray == k)
                text += PointLine(s, p, k, 15.0);
    }
    return text;
}

}  // namespace sample
