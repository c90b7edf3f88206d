#pragma once
// Analytic airfoil sections for samples, tests and benchmarks: NACA 4-digit
// camber and thickness, with a round trailing edge (a circular arc about the
// camber line's end) or a squared-off one (an open end with a flat face), scaled,
// staggered and shifted like the sections of a turbine blade, and the nominal-file
// text that holds them. Header-only, standard library only.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace sample {

struct ProfileShape {
    double chord = 40.0;       // length units of the file
    double camber = 0.05;      // NACA m, fraction of the chord
    double camberPos = 0.4;    // NACA p
    double thickness = 0.12;   // NACA t
    double staggerDeg = 30.0;  // the chord turns clockwise by this angle
    // Half the thickness at the trailing edge (fraction of the chord): the radius
    // of a round trailing edge, or half the face of a squared one.
    double teHalf = 0.012;
    bool squaredTail = false;  // open end with a flat face instead of an arc
    double shiftX = 0.0;       // the leading edge goes to (shiftX, shiftY)
    double shiftY = 0.0;
    int pointsPerSide = 60;    // leading edge shared by both sides
    int arcPoints = 9;         // inner points of a round trailing edge
};

// A closed point list in counter-clockwise order: the convex side from the
// trailing edge to the leading edge, the concave side back, then (round) the arc
// about the trailing edge. nx, ny are the outward unit normals.
struct Profile {
    std::vector<double> x, y, nx, ny;
    int le = 0;          // index of the leading-edge point
    int te = 0;          // index of the middle of a round trailing edge
    int corner1 = 0;     // squared tail: the two corners (last and first point)
    int corner2 = 0;
    int Count() const { return static_cast<int>(x.size()); }
};

inline Profile MakeProfile(const ProfileShape& s)
{
    const double pi = std::acos(-1.0);
    const double m = s.camber, p = s.camberPos, t = s.thickness, h = s.teHalf;
    auto camberAt = [&](double x, double& slope) {
        if (x < p) {
            slope = 2 * m / (p * p) * (p - x);
            return m / (p * p) * (2 * p * x - x * x);
        }
        slope = 2 * m / ((1 - p) * (1 - p)) * (p - x);
        return m / ((1 - p) * (1 - p)) * ((1 - 2 * p) + 2 * p * x - x * x);
    };
    // The closed NACA thickness (zero at x = 1) plus a linear part for the end.
    auto halfThickness = [&](double x) {
        return 5 * t *
                   (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                    0.1036 * x * x * x * x) +
               h * x;
    };
    std::vector<double> ux, uy;
    auto add = [&](double x, double y) {
        ux.push_back(x);
        uy.push_back(y);
    };
    const int n = s.pointsPerSide;
    // Convex side, trailing edge to leading edge (cosine spacing: dense at both ends).
    for (int i = 0; i < n; ++i) {
        double beta = pi * (n - 1 - i) / (n - 1);
        double x = (1 - std::cos(beta)) / 2, slope;
        double yc = camberAt(x, slope), yt = halfThickness(x), th = std::atan(slope);
        add(x - yt * std::sin(th), yc + yt * std::cos(th));
    }
    Profile out;
    out.le = n - 1;
    // Concave side, leading edge (shared) to trailing edge.
    for (int i = 1; i < n; ++i) {
        double beta = pi * i / (n - 1);
        double x = (1 - std::cos(beta)) / 2, slope;
        double yc = camberAt(x, slope), yt = halfThickness(x), th = std::atan(slope);
        add(x + yt * std::sin(th), yc - yt * std::cos(th));
    }
    if (s.squaredTail) {
        out.corner1 = static_cast<int>(ux.size()) - 1;
        out.corner2 = 0;
        out.te = out.corner1;
    } else {
        double slope;
        double yc = camberAt(1.0, slope), th = std::atan(slope);
        for (int k = 1; k <= s.arcPoints; ++k) {
            double a = th - pi / 2 + pi * k / (s.arcPoints + 1);
            add(1.0 + h * std::cos(a), yc + h * std::sin(a));
        }
        out.te = 2 * n - 1 + (s.arcPoints - 1) / 2;
    }
    // Scale, stagger about the leading edge, shift.
    const double g = -s.staggerDeg * pi / 180, c = std::cos(g), sn = std::sin(g);
    for (size_t i = 0; i < ux.size(); ++i) {
        double x = ux[i] * s.chord, y = uy[i] * s.chord;
        out.x.push_back(s.shiftX + c * x - sn * y);
        out.y.push_back(s.shiftY + sn * x + c * y);
    }
    const int count = out.Count();
    for (int i = 0; i < count; ++i) {
        int a = (i + count - 1) % count, b = (i + 1) % count;
        double tx = out.x[b] - out.x[a], ty = out.y[b] - out.y[a];
        double len = std::hypot(tx, ty);
        out.nx.push_back(ty / len);
        out.ny.push_back(-tx / len);
    }
    return out;
}

// One section block of a nominal file.
struct NomSection {
    std::string name;
    double z = 0.0;
    ProfileShape shape;
    std::string words;       // after z on the SECTION line: "SKEWED", "+Y" ...
    std::string endLines;    // NOSE / TAIL lines, each ending with '\n'
    std::string changeLine;  // "CHANGES a b\n" or empty
    double tiltDeg = 0.0;    // skewed: the plane turns about the x axis by this angle
    int values = 3;          // numbers per point line: 2, 3, 5, 6 or 8
};

inline std::string Format(const char* format, double a)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

// The point lines of a section: points in the plane z, or on the plane through
// (0, 0, z) turned about the x axis; normals turned with it; tolerance pairs
// -0.05 / +0.05.
inline std::string PointLines(const NomSection& s, const Profile& p)
{
    const double a = s.tiltDeg * std::acos(-1.0) / 180, c = std::cos(a), sn = std::sin(a);
    std::string text;
    for (int i = 0; i < p.Count(); ++i) {
        double x = p.x[i], y = p.y[i] * c, z = s.z + p.y[i] * sn;
        double ni = p.nx[i], nj = p.ny[i] * c, nk = p.ny[i] * sn;
        double v[8] = {x, y, z, ni, nj, nk, -0.05, 0.05};
        double five[5] = {x, y, z, -0.05, 0.05};
        const double* row = s.values == 5 ? five : v;
        for (int k = 0; k < s.values; ++k) {
            if (k)
                text += ' ';
            text += Format("%.6f", row[k]);
        }
        text += '\n';
    }
    return text;
}

inline std::string SectionBlock(const NomSection& s)
{
    Profile p = MakeProfile(s.shape);
    std::string text = "SECTION " + s.name + " " + std::to_string(p.Count()) + " " + Format("%.4f", s.z);
    if (!s.words.empty())
        text += " " + s.words;
    text += '\n';
    text += s.endLines;
    text += s.changeLine;
    text += PointLines(s, p);
    return text;
}

inline std::string NominalText(const std::vector<NomSection>& sections, bool inch,
                               const std::string& comment = "")
{
    std::string text = comment;
    text += inch ? "UNITS INCH\n" : "UNITS MM\n";
    text += "NUM_SECT " + std::to_string(sections.size()) + "\n";
    for (const NomSection& s : sections)
        text += SectionBlock(s);
    return text;
}

}  // namespace sample
