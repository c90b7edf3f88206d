#pragma once
// Analytic airfoil sections for samples, tests and benchmarks: NACA 4-digit
// camber and thickness, with a round trailing edge (a circular arc about the
// camber line's end) or a squared-off one (an open end with a flat face), scaled,
// staggered and shifted like the sections of a turbine blade, and the nominal-file
// text that holds them. Header-only, standard library only.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "samples/generate/Naca4.h"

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
    const double h = s.teHalf;
    const Naca4 naca(s.camber, s.camberPos, s.thickness);
    auto camberAt = [&](double x, double& slope) {
        slope = naca.CamberSlope(x);
        return naca.Camber(x);
    };
    // The closed NACA thickness (zero at x = 1) plus a linear part for the end.
    auto halfThickness = [&](double x) { return naca.HalfThickness(x) + h * x; };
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

// The probe centres of a profile measured as two runs, radius r outside the
// surface: the convex side and the concave side, each reaching `overlap` points
// around both edges so that the runs overlap there. Points in REV order: the
// first run, then the second; either run may be given backwards.
struct ProbeRuns {
    std::vector<double> x, y, z;
    int n1 = 0, n2 = 0;
};

inline ProbeRuns MeasureRuns(const Profile& p, double r, double z, bool reverse1, bool reverse2,
                             int overlap = 3)
{
    const int n = p.Count();
    const int teArcStart = 2 * (p.le + 1) - 1;  // first point after the concave side
    std::vector<int> first, second;
    for (int i = teArcStart + overlap - n; i <= p.le + overlap; ++i)
        first.push_back(i);
    for (int i = p.le - overlap; i <= teArcStart + overlap + 2; ++i)
        second.push_back(i);
    if (reverse1)
        std::reverse(first.begin(), first.end());
    if (reverse2)
        std::reverse(second.begin(), second.end());
    ProbeRuns runs;
    for (const std::vector<int>* run : {&first, &second})
        for (int i : *run) {
            i = (i % n + n) % n;
            runs.x.push_back(p.x[i] + r * p.nx[i]);
            runs.y.push_back(p.y[i] + r * p.ny[i]);
            runs.z.push_back(z + 0.001 * i);
        }
    runs.n1 = static_cast<int>(first.size());
    runs.n2 = static_cast<int>(second.size());
    return runs;
}

// A REV file: probe radius, then per section "SECTION name count n1 n2" and
// the x y z lines of both runs.
inline std::string RevText(double radius, const std::vector<std::pair<std::string, ProbeRuns>>& sections)
{
    std::string text = "! probe centres of two runs per section, inch\nRADIUS " + Format("%g", radius) +
                       "\nNUM_SECT " + std::to_string(sections.size()) + "\n";
    for (const auto& [name, runs] : sections) {
        text += "SECTION " + name + " " + std::to_string(runs.n1 + runs.n2) + " " + std::to_string(runs.n1) +
                " " + std::to_string(runs.n2) + "\n";
        for (size_t i = 0; i < runs.x.size(); ++i)
            text += Format("%.7f", runs.x[i]) + " " + Format("%.7f", runs.y[i]) + " " + Format("%.5f", runs.z[i]) + "\n";
    }
    return text;
}

// A UA file of planar sections, each listed from its leading edge on (the
// conversion forces the nose onto the first point), points with their normals.
inline std::string UaText(const std::vector<NomSection>& sections, bool inch)
{
    size_t most = 0;
    std::vector<Profile> profiles;
    for (const NomSection& s : sections) {
        profiles.push_back(MakeProfile(s.shape));
        most = std::max<size_t>(most, profiles.back().x.size());
    }
    std::string text = std::string("TITLE: SAMPLE BLADE\nUNITS: ") + (inch ? "INCHES" : "MILLIMETER") +
                       "\nAIRFOIL TYPE: 1\nSTACK LINE CANT ANGLES: 0.0 0.0\n"
                       "EXT DATUM PT. ENG COORD: 0.0 0.0 0.0\nDATUM POINT EMD COORD: 0.0 0.0 0.0\n"
                       "TOTAL NUMBER OF SURFACE PROFILES: 1\nSURFACE PROFILE NUMBER: 1\n"
                       "EXTERNAL SURFACE PROFILE TITLE: EXTERNAL\nTOTAL NUMBER OF SECTIONS: " +
                       std::to_string(sections.size()) + "\nNUMBER OF POINTS PER SECTION: " + std::to_string(most) +
                       "\nSPLINE REGION INDICATOR: 0\nPROFILE SECTION TYPE: PLANAR\n";
    for (size_t k = 0; k < sections.size(); ++k) {
        const Profile& p = profiles[k];
        text += "SECTION NUMBER: " + std::to_string(k + 1) + "\nSECTION TITLE: " + sections[k].name +
                "\nA - DIMENSION: " + Format("%.4f", sections[k].z) +
                "\nSECTION PROFILE ANGLES: 0.0 0.0\nNOSE POINT: " + Format("%.6f", p.x[p.le]) + " " +
                Format("%.6f", p.y[p.le]) + " 0.0\nTAIL POINT: " + Format("%.6f", p.x[p.te]) + " " +
                Format("%.6f", p.y[p.te]) + " 0.0\nSECTION COORDINATES:\n";
        for (int j = 0; j < p.Count(); ++j) {
            int i = (j + p.le) % p.Count();
            text += Format("%.6f", p.x[i]) + " " + Format("%.6f", p.y[i]) + " " + Format("%.6f", sections[k].z) + " " +
                    Format("%.6f", p.nx[i]) + " " + Format("%.6f", p.ny[i]) + " 0.000000\n";
        }
    }
    return text;
}

}  // namespace sample
