#pragma once
// Fixtures for the probe-compensation tests: math files made from analytic
// sections (with normals of a known z part, PARTIAL and SQUARE ends, points
// listed either way round), and probe centres measured on their nominal
// profiles: each centre is the profile point moved by the probe radius along
// the 3-D surface normal, listed as the measured-section alignment leaves a
// run (one closed run in the profile's direction, starting at the side point
// nearest the chord's perpendicular bisector).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "airfoil/Compensate3D.h"
#include "airfoil/Sorvi.h"
#include "datafiles/FlavorFile.h"
#include "geometry/Curve.h"
#include "geometry/PlaneGeometry.h"
#include "tests/airfoil/AirfoilFixtures.h"

namespace compfix {

// A NACA section of a nominal file with every point line "x y z i j k": the
// in-plane normal scaled by sqrt(1 - k^2) and the z part k = kAt(point index).
// tail: 0 round, 1 SQUARE, 2 PARTIAL (1 and 2 on a squared-off end given by its
// corners); reversed lists the points clockwise.
template <class KAt>
std::string SectionText(const std::string& name, double z, int tail, bool reversed, KAt kAt,
                        int pointsPerSide = 60)
{
    sample::ProfileShape shape;
    shape.chord = 40;
    shape.staggerDeg = 30;
    shape.shiftX = -15;
    shape.shiftY = 3;
    shape.pointsPerSide = pointsPerSide;
    shape.squaredTail = tail != 0;
    shape.teHalf = tail != 0 ? 0.02 : 0.012;
    const sample::Profile p = sample::MakeProfile(shape);
    const int n = p.Count();
    auto number = [&](int i) { return (reversed ? n - 1 - i : i) + 1; };
    std::string text = "SECTION " + name + " " + std::to_string(n) + " " + sample::Format("%.4f", z) + "\n";
    text += "NOSE " + std::to_string(number(p.le)) + "\n";
    if (tail == 0)
        text += "TAIL " + std::to_string(number(p.te)) + "\n";
    else
        text += "TAIL " + std::to_string(number(p.corner1)) + " " + std::to_string(number(p.corner2)) +
                (tail == 1 ? " SQUARE\n" : " PARTIAL\n");
    text += "CHANGES 1.5 1.0\n";
    for (int j = 0; j < n; ++j) {
        const int i = reversed ? n - 1 - j : j;
        const double k = kAt(i, n);
        const double c = std::sqrt(1 - k * k);
        text += sample::Format("%.6f", p.x[i]) + " " + sample::Format("%.6f", p.y[i]) + " " +
                sample::Format("%.4f", z) + " " + sample::Format("%.6f", c * p.nx[i]) + " " +
                sample::Format("%.6f", c * p.ny[i]) + " " + sample::Format("%.6f", k) + "\n";
    }
    return text;
}

// A one-section model from a section text (millimetre).
inline std::unique_ptr<CSorvi> Model(const std::string& name, const std::string& sectionText)
{
    const std::string text = "UNITS MM\nNUM_SECT 1\n" + sectionText;
    return std::make_unique<CSorvi>(ConvertNominalText(text, name));
}

// What the compensation is handed for one section.
struct Measurement {
    std::vector<double> x, y, z, i, j;
    int Count() const { return static_cast<int>(x.size()); }
};

inline double Wrap(double t, double start, double period)
{
    while (t < start)
        t += period;
    while (t >= start + period)
        t -= period;
    return t;
}

// Where a run of probe centres starts: the parameter of the point of the
// side from the TE forward to the LE that lies nearest the chord's
// perpendicular bisector.
inline double RunStart(const CSection& s)
{
    const CCurve* profile = s.GetProfile();
    const double t0 = profile->GetStartParam();
    const double P = profile->GetEndParam() - t0;
    const double le = s.GetCurve(CSection::kLeadingEdge)->GetRefParam();
    double te = s.GetCurve(CSection::kTrailingEdge)->GetRefParam();
    double L[2], T[2];
    profile->Evaluate(L, le, nullptr, nullptr);
    profile->Evaluate(T, te, nullptr, nullptr);
    const double M[2] = {(L[0] + T[0]) / 2, (L[1] + T[1]) / 2};
    const double chord[2] = {T[0] - L[0], T[1] - L[1]};
    double end = le;
    while (end <= te)
        end += P;
    double start = te, best = 1e20;
    for (int i = 1; i < 4000; ++i) {
        const double t = te + (end - te) * i / 4000.0;
        double p[2];
        profile->Evaluate(p, Wrap(t, t0, P), nullptr, nullptr);
        const double d = std::fabs(ProjectOnLine(M, chord, p));
        if (d < best) {
            best = d;
            start = t;
        }
    }
    return start;
}

// How the probe centre sits on the surface.
enum class Centre {
    AlongNormal,  // the surface point moved by r along the 3-D unit normal
    InPlane       // in the section plane, touching the surface below or above it
};

// A parameter window of the profile where no point was measured (a PARTIAL
// end's cut), given by an edge curve of the section (its window on the profile).
struct Cut {
    int curve = -1;  // CSection::kLeadingEdge or kTrailingEdge; -1: none
    int breakIndex = -1;  // filled: the last run point before the gap
};

// count probe centres of radius r on the section's nominal profile, evenly
// spaced in its parameter, in the order the alignment leaves a run; points
// inside a cut's window are left out.
inline Measurement ProbeCentres(const CSection& s, double r, int count,
                                Centre centre = Centre::AlongNormal, Cut* cut1 = nullptr,
                                Cut* cut2 = nullptr)
{
    const CCurve* profile = s.GetProfile();
    const double t0 = profile->GetStartParam();
    const double P = profile->GetEndParam() - t0;
    const double start = RunStart(s);
    const auto inCut = [&](const Cut* cut, double t) {
        if (!cut || cut->curve < 0)
            return false;
        const CCurve* w = s.GetCurve(cut->curve);
        const double a = w->GetStartParam();
        return Wrap(t - a, 0.0, P) < w->GetEndParam() - a;
    };
    Measurement m;
    bool inside[2] = {false, false};
    for (int i = 0; i < count; ++i) {
        const double t = Wrap(start + P * i / count, t0, P);
        Cut* cuts[2] = {cut1, cut2};
        bool skip = false;
        for (int c = 0; c < 2; ++c) {
            const bool now = inCut(cuts[c], t);
            if (now && !inside[c])
                cuts[c]->breakIndex = m.Count() - 1;
            inside[c] = now;
            skip = skip || now;
        }
        if (skip)
            continue;
        double p[2], d[2];
        profile->Evaluate(p, t, d, nullptr);
        const double k = s.InterpolateNominalK(p[0], p[1]);
        const double len = std::hypot(d[0], d[1]);
        const double nx = d[1] / len, ny = -d[0] / len, c = std::sqrt(1 - k * k);
        // In the plane the probe touches the surface r k below (k > 0) the
        // plane, where the surface lies r k^2 / c further in.
        const double out = centre == Centre::AlongNormal ? r * c : r / c;
        m.x.push_back(p[0] + out * nx);
        m.y.push_back(p[1] + out * ny);
        m.z.push_back(s.GetZ() + (centre == Centre::AlongNormal ? r * k : 0.0));
        m.i.push_back(0);
        m.j.push_back(0);
    }
    return m;
}

// The points turned by angle (radians) about centre and shifted.
inline void MoveRigidly(Measurement& m, double angle, const double* centre, double dx, double dy)
{
    const double c = std::cos(angle), s = std::sin(angle);
    for (int k = 0; k < m.Count(); ++k) {
        const double x = m.x[k] - centre[0], y = m.y[k] - centre[1];
        m.x[k] = centre[0] + c * x - s * y + dx;
        m.y[k] = centre[1] + s * x + c * y + dy;
    }
}

// A compensation object fed as section preparation feeds it.
struct Run {
    std::vector<MapRecord> maps;
    std::vector<DumpRecord> dumps;
    std::unique_ptr<CCompensate3D> comp;
};

inline std::unique_ptr<Run> Feed(CSection& s, const Measurement& m, double r, int nose, int tail,
                                 const CFlavorFile* flavor = nullptr, int leBreak = -1,
                                 int teBreak = -1)
{
    auto run = std::make_unique<Run>();
    run->comp = std::make_unique<CCompensate3D>(m.Count(), r, s.GetZ(), nose, tail, false);
    const CCurve* leCurve = s.GetCurve(CSection::kLeadingEdge);
    const CCurve* teCurve = s.GetCurve(CSection::kTrailingEdge);
    const double le = leCurve->GetRefParam(), te = teCurve->GetRefParam();
    double L[2], T[2], L0[2], T0[2];
    leCurve->Evaluate(L, le, nullptr, nullptr);
    teCurve->Evaluate(T, te, nullptr, nullptr);
    leCurve->Evaluate(L0, leCurve->GetStartParam(), nullptr, nullptr);
    teCurve->Evaluate(T0, teCurve->GetStartParam(), nullptr, nullptr);
    run->comp->SetInput(s.GetCompRecords(), &run->maps, &run->dumps, &s, flavor, s.GetProfile(),
                        s.GetCurve(CSection::kMeanCamber));
    run->comp->SetEdges(le, te, L, T, Distance(L, L0, 2), Distance(T, T0, 2), leBreak, teBreak);
    run->comp->SetPoints(m.x.data(), m.y.data(), m.z.data(), m.i.data(), m.j.data());
    return run;
}

}  // namespace compfix
