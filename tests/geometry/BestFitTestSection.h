/*
 * Stands in for an airfoil section so the best-fit engine can be tested against a known answer.
 * Naca supplies the shape. FakeSection samples it into a closed vertex polyline and builds
 * analytic side curves from it. MakeMeasured moves selected vertices by a Motion and stores that
 * motion. FitMeasured then pairs each measured point with the polyline through Closest, weights it
 * with Selected, and runs the algorithm chosen by the record's code. CalcSideDeviations re-pairs
 * the points after every step. MakeMeasured must run before FitMeasured, the edge and camber
 * searches in the measured frame, and MaxSourceError, because these read its motion and its point
 * lists by index.
 */
#pragma once
// Test doubles for the best fits: an analytic curve and a small airfoil section
// (NACA 4412, chord 1, mid-chord at the origin) that provides what a section gives a
// best fit: the pairing of fitted points with the nominal profile (closest point,
// parameter, normal, region, weight and the zone statistics), the edge points with the
// ends of the mean camber line, points along the mean camber line, and a fit routine
// that drives the engine by the record's algorithm code.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/BestFit.h"
#include "geometry/Curve.h"
#include "geometry/MinMaxFit.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Solvers.h"
#include "samples/generate/Naca4.h"
#include "tests/geometry/TestCurve.h"

namespace bftest {

constexpr double kPi = 3.14159265358979323846;

// An open curve given by a point function of its parameter on [t0, t1]; derivatives
// by central differences.
class AnalyticCurve : public CTestCurve {
public:
    using PointFn = std::function<void(double, double*)>;
    // The point function is moved in, and the parameter range goes to CTestCurve, whose m_t0 and
    // m_t1 GetBounds reads.
    AnalyticCurve(PointFn f, double t0, double t1) : CTestCurve(t0, t1), m_f(std::move(f)) {}

    int Evaluate(double* point, double t, double* d1, double* d2) const override
    {
        m_f(t, point);
        // Both derivatives use the two samples at t - h and t + h. The second difference divides
        // by h * h = 1e-12, so it is far more sensitive to rounding in the point values than the
        // first.
        const double h = 1e-6;
        if (d1 || d2) {
            double a[2], b[2];
            m_f(t - h, a);
            m_f(t + h, b);
            if (d1) {
                d1[0] = (b[0] - a[0]) / (2 * h);
                d1[1] = (b[1] - a[1]) / (2 * h);
            }
            if (d2) {
                d2[0] = (b[0] - 2 * point[0] + a[0]) / (h * h);
                d2[1] = (b[1] - 2 * point[1] + a[1]) / (h * h);
            }
        }
        // Reports 1 for every parameter; no failure path exists.
        return 1;
    }
    void GetBounds(double* min, double* max) const override
    {
        // Starting at ±1e300 lets the first sample set both bounds. The box covers only the 201
        // evenly spaced samples, both ends included, so an extreme lying between samples is not
        // captured.
        min[0] = min[1] = 1e300;
        max[0] = max[1] = -1e300;
        for (int i = 0; i <= 200; ++i) {
            double p[2];
            m_f(m_t0 + (m_t1 - m_t0) * i / 200, p);
            for (int k = 0; k < 2; ++k) {
                min[k] = std::min(min[k], p[k]);
                max[k] = std::max(max[k], p[k]);
            }
        }
    }

private:
    PointFn m_f;
};

// NACA 4412 in chord coordinates c in [0, 1], moved so that mid-chord is the origin.
struct Naca {
    // Per the NACA 4-digit convention, 4412 means 4% maximum camber at 40% chord and 12%
    // thickness.
    Naca4 shape{0.04, 0.4, 0.12};

    double Camber(double c) const { return shape.Camber(c); }
    double CamberSlope(double c) const { return shape.CamberSlope(c); }
    double Thickness(double c) const { return shape.HalfThickness(c); }
    // Side 0 upper (convex), 1 lower (concave).
    void Surface(int side, double c, double* out) const
    {
        // Thickness is laid off perpendicular to the camber line at slope angle th, then x is
        // shifted by -0.5. At c = 0.5 on the upper side, for example, x = -yt·sin(th), which is
        // zero only where the camber slope is zero.
        const double th = std::atan(CamberSlope(c));
        const double yt = Thickness(c), yc = Camber(c);
        if (side == 0) {
            out[0] = c - yt * std::sin(th) - 0.5;
            out[1] = yc + yt * std::cos(th);
        } else {
            out[0] = c + yt * std::sin(th) - 0.5;
            out[1] = yc - yt * std::cos(th);
        }
    }
    void CamberPoint(double c, double* out) const
    {
        // The camber point carries no thickness, so c = 0 maps to (-0.5, Camber(0)) and c = 1 to
        // (0.5, Camber(1)).
        out[0] = c - 0.5;
        out[1] = Camber(c);
    }
};

// A rigid motion: rotate by angle about the origin, then translate. With angle π/2 and tx = 1,
// Apply sends (1,0) to (1,1), and Invert brings (1,1) back to (1,0).
struct Motion {
    double angle = 0, tx = 0, ty = 0;
    void Apply(const double* in, double* out) const
    {
        const double c = std::cos(angle), s = std::sin(angle);
        // Copying the inputs first lets in and out alias, which FindEdgePoints relies on when it
        // calls Apply(p, p).
        const double x = in[0], y = in[1];
        out[0] = c * x - s * y + tx;
        out[1] = s * x + c * y + ty;
    }
    void Invert(const double* in, double* out) const
    {
        const double c = std::cos(angle), s = std::sin(angle);
        // Undoes Apply in reverse order: remove the translation, then rotate by -angle.
        const double x = in[0] - tx, y = in[1] - ty;
        out[0] = c * x + s * y;
        out[1] = -s * x + c * y;
    }
};

// The start of the custom fit: the transform that lays the regression line of the
// points `from` onto that of `onto`, centre onto centre. False when either line
// cannot be fitted.
inline bool LineAlignment(const CMatrix& from, const CMatrix& onto, CTransform& t)
{
    // The rotation about axis 2 is the difference of the two fitted line angles; for example,
    // angles 0.3 for from and 0.5 for onto give 0.2.
    double cf[2], cn[2], af = 0, an = 0;
    if (!FitLineAngle(from, cf, af) || !FitLineAngle(onto, cn, an))
        return false;
    t.m_origin[0] = cf[0];
    t.m_origin[1] = cf[1];
    t.m_offset[0] = cn[0];
    t.m_offset[1] = cn[1];
    t.RotateAboutAxis(2, an - af);
    return true;
}

class FakeSection {
public:
    explicit FakeSection(int samplesPerSide = 600) : m_perSide(samplesPerSide)
    {
        // Closed counter-clockwise polyline: upper side TE -> LE, lower side LE -> TE.
        const int M = samplesPerSide;
        // Cosine spacing packs vertices toward both edges. i = 0 gives c = (1 - cos π)/2 = 1, the
        // trailing edge, and i = M gives c = 0, the leading edge, so vertex index M is the leading
        // edge.
        for (int i = 0; i <= M; ++i) {
            double c = (1 - std::cos(kPi * (1.0 - double(i) / M))) / 2, q[2];
            m_naca.Surface(0, c, q);
            m_px.push_back(q[0]);
            m_py.push_back(q[1]);
            m_chord.push_back(c);
        }
        // Running i from 1 to M - 1 skips c = 0 and c = 1, so the leading edge is not duplicated.
        // The closing segment from the last lower vertex back to vertex 0 completes the loop,
        // giving 2M vertices: 1200 for the default.
        for (int i = 1; i < M; ++i) {
            double c = (1 - std::cos(kPi * double(i) / M)) / 2, q[2];
            m_naca.Surface(1, c, q);
            m_px.push_back(q[0]);
            m_py.push_back(q[1]);
            m_chord.push_back(c);
        }
        // The curves call back into this object's m_naca through the captured this, so they are
        // tied to this instance.
        m_sideCurves[0] = std::make_unique<AnalyticCurve>(
            [this](double c, double* q) { m_naca.Surface(0, c, q); }, 0.0, 1.0);
        m_sideCurves[1] = std::make_unique<AnalyticCurve>(
            [this](double c, double* q) { m_naca.Surface(1, c, q); }, 0.0, 1.0);
    }

    int ProfileCount() const { return static_cast<int>(m_px.size()); }

    // Measured points: every step-th profile vertex (starting at first), carried by the
    // motion. The fitted points of a perfect fit are the vertices themselves. With
    // knownPairs each point starts paired with its own vertex (points measured along
    // the nominal vectors); otherwise with the profile point closest to it.
    void MakeMeasured(const Motion& motion, int step, int first = 0, bool knownPairs = false)
    {
        // Both lists are rebuilt, and the motion is kept for the later measured-frame searches.
        // With M = 600, step 10 and first 0 take vertices 0, 10, …, 1190, which is 120 points.
        m_motion = motion;
        m_knownPairs = knownPairs;
        m_source.clear();
        m_measured.clear();
        for (int i = first; i < ProfileCount(); i += step) {
            double v[2] = {m_px[i], m_py[i]}, m[2];
            motion.Apply(v, m);
            m_source.push_back({v[0], v[1]});
            m_measured.push_back({m[0], m[1]});
        }
    }
    int MeasuredCount() const { return static_cast<int>(m_measured.size()); }
    const std::vector<std::array<double, 2>>& Source() const { return m_source; }
    std::vector<std::array<double, 2>>& Measured() { return m_measured; }

    // Closest point of the nominal profile: point, parameter (vertex index plus the
    // fraction along the segment), outward unit normal and region.
    void Closest(const double* p, double* q, double& param, double* normal, int& region) const
    {
        // A brute-force search over all N segments, including the closing segment N-1 → 0. The
        // strict < keeps the first segment that reaches the minimum distance.
        const int N = ProfileCount();
        q[0] = q[1] = normal[0] = normal[1] = param = 0.0;
        region = kRegionNone;
        double best = 1e300;
        for (int j = 0; j < N; ++j) {
            const int k = (j + 1) % N;
            const double ax = m_px[j], ay = m_py[j], dx = m_px[k] - ax, dy = m_py[k] - ay;
            const double len2 = dx * dx + dy * dy;
            double f = ((p[0] - ax) * dx + (p[1] - ay) * dy) / len2;
            f = std::clamp(f, 0.0, 1.0);
            const double qx = ax + f * dx, qy = ay + f * dy;
            const double d = std::hypot(p[0] - qx, p[1] - qy);
            if (d < best) {
                best = d;
                q[0] = qx;
                q[1] = qy;
                // The parameter is the segment index plus the clamped projection fraction; for
                // example, j = 12 with f = 0.25 gives 12.25.
                param = j + f;
                const double len = std::sqrt(len2);
                // Turning the segment direction by -90° gives the outward normal for this
                // counter-clockwise loop. On the upper side dx < 0, so the normal points up.
                normal[0] = dy / len;
                normal[1] = -dx / len;
                const double c = m_chord[j] + f * (m_chord[k] - m_chord[j]);
                // The region comes from the chord value interpolated along the segment: below 0.03
                // is the leading edge and above 0.97 the trailing edge. In between, segments
                // before index m_perSide are on the upper side and the rest on the lower.
                region = c < 0.03 ? kRegionLE : (c > 0.97 ? kRegionTE : (j < m_perSide ? kRegionCV : kRegionCC));
            }
        }
    }

    // Distance to (-0.5, 0), the leading end of the chord.
    double NominalLeDistance(const double* q) const { return std::hypot(q[0] + 0.5, q[1]); }

    bool Selected(const BestFitRecord& rec, int region, const double* q) const
    {
        if (region < 0 || region > 3 || !rec.m_zoneOn[region])
            return false;
        // The window applies only when its lower bound is below its upper bound, so equal bounds
        // such as (0, 0) switch it off. Both bounds are inclusive.
        if (rec.m_leDistanceWindow[0] < rec.m_leDistanceWindow[1]) {
            const double d = NominalLeDistance(q);
            if (d < rec.m_leDistanceWindow[0] || d > rec.m_leDistanceWindow[1])
                return false;
        }
        return true;
    }

    // The deviation routine: pairs every fitted point anew and writes the statistics.
    void CalcSideDeviations(CBestFit& fit, const BestFitRecord& rec) const
    {
        // Zone extremes start at ±1e20, so a zone with no points keeps them. Mean and spread are
        // written only for zones with points, so an empty zone keeps whatever values it held
        // before.
        double sum[4] = {}, sum2[4] = {};
        int count[4] = {};
        for (int z = 0; z < 4; ++z) {
            fit.m_zoneMin[z] = 1e20;
            fit.m_zoneMax[z] = -1e20;
        }
        for (int i = 0; i < fit.GetPointCount(); ++i) {
            double f[2], q[2] = {}, n[2] = {}, t = 0;
            int region = kRegionNone;
            fit.GetFittedPoint(i, f);
            Closest(f, q, t, n, region);
            fit.SetNominalPoint(i, q[0], q[1]);
            fit.SetNominalParam(i, t);
            fit.SetNormal(i, n[0], n[1]);
            fit.m_region[i] = region;
            // Points outside a selected zone or outside the window get weight 0 but are still
            // paired.
            fit.SetWeight(i, Selected(rec, region, q) ? rec.m_zoneWeight[region] : 0.0);
            if (region < 4) {
                // The deviation is signed along the outward normal, so positive means the fitted
                // point lies outside the nominal profile.
                const double d = (f[0] - q[0]) * n[0] + (f[1] - q[1]) * n[1];
                fit.m_zoneMin[region] = std::min(fit.m_zoneMin[region], d);
                fit.m_zoneMax[region] = std::max(fit.m_zoneMax[region], d);
                sum[region] += d;
                sum2[region] += d * d;
                ++count[region];
            }
        }
        for (int z = 0; z < 4; ++z)
            if (count[z] > 0) {
                fit.m_zoneMean[z] = sum[z] / count[z];
                // Population standard deviation as E[d²] - mean², clamped at zero against
                // rounding. For d = 0.1 and 0.3: mean 0.2, 0.05 - 0.04 = 0.01, spread 0.1.
                fit.m_zoneSpread[z] = std::sqrt(std::max(0.0, sum2[z] / count[z] - fit.m_zoneMean[z] * fit.m_zoneMean[z]));
            }
    }

    struct Edges {
        double le[2], te[2], leMcl[2], teMcl[2];
    };
    // Edge points and the mean-camber-line ends (backed off by 0.001 of the chord), for
    // the nominal set or the measured (moved) set.
    Edges FindEdgePoints(bool measured) const
    {
        Edges e;
        // The edge points are the camber-line ends, so they lie on the chord rather than on a
        // surface vertex.
        m_naca.CamberPoint(0.0, e.le);
        m_naca.CamberPoint(1.0, e.te);
        m_naca.CamberPoint(0.001, e.leMcl);
        m_naca.CamberPoint(0.999, e.teMcl);
        if (measured)
            for (double* p : {e.le, e.te, e.leMcl, e.teMcl})
                m_motion.Apply(p, p);
        return e;
    }

    // Point of the mean camber line at distance s from the point X, searched over the
    // chord range [c0, c1] (bisection).
    bool MclPointAtDistance(bool measured, const double* X, double s, double* out, double c0 = 0.0,
                            double c1 = 1.0) const
    {
        // The search runs in the nominal frame: X is moved back by the inverse motion, and the
        // result is moved forward again.
        double x[2] = {X[0], X[1]};
        if (measured)
            m_motion.Invert(X, x);
        auto g = [&](double c) {
            double q[2];
            m_naca.CamberPoint(c, q);
            return std::hypot(q[0] - x[0], q[1] - x[1]) - s;
        };
        double a = c0, b = c1, ga = g(a);
        // Without a sign change over [c0, c1] there is no bracket, and the search fails. For X at
        // the leading edge and s = 0.3, g(0) = -0.3 and g(1) is about 0.7, so a root is bracketed.
        if (ga * g(b) > 0)
            return false;
        // 100 halvings exhaust double precision. When several roots lie in the range, bisection
        // returns one of them.
        for (int i = 0; i < 100; ++i) {
            const double mid = (a + b) / 2, gm = g(mid);
            if (ga * gm <= 0) {
                b = mid;
            } else {
                a = mid;
                ga = gm;
            }
        }
        m_naca.CamberPoint((a + b) / 2, out);
        if (measured)
            m_motion.Apply(out, out);
        return true;
    }

    const CCurve* SideCurve(int side) const { return m_sideCurves[side].get(); }
    const Naca& Shape() const { return m_naca; }
    const Motion& GetMotion() const { return m_motion; }

    // The section's fit routine: builds a fit over the measured points and runs the
    // engine operations of the record's algorithm code, re-pairing after each step.
    std::unique_ptr<CBestFit> FitMeasured(BestFitRecord& rec, bool& ok) const
    {
        // Every early nullptr return leaves ok false.
        ok = false;
        const int n = static_cast<int>(m_measured.size());
        auto fit = std::make_unique<CBestFit>(n);
        for (int i = 0; i < n; ++i) {
            const double* m = m_measured[i].data();
            double q[2] = {}, nrm[2] = {}, t = 0;
            int region = kRegionNone;
            // With known pairs, the search starts from the source vertex itself, so each point is
            // paired exactly with its own vertex.
            Closest(m_knownPairs ? m_source[i].data() : m, q, t, nrm, region);
            fit->SetMeasuredPoint(i, m[0], m[1]);
            fit->SetFittedPoint(i, m[0], m[1]);
            fit->SetNominalPoint(i, q[0], q[1]);
            fit->SetNominalParam(i, t);
            fit->SetNormal(i, nrm[0], nrm[1]);
            fit->m_region[i] = region;
            fit->SetWeight(i, Selected(rec, region, q) ? rec.m_zoneWeight[region] : 0.0);
        }
        // The pass count is clamped to 1…30; for example, 0 becomes 1 and 50 becomes 30.
        const int passes = std::clamp(rec.m_iterations, 1, 30);
        const Edges nom = FindEdgePoints(false), mea = FindEdgePoints(true);
        const double dNom = Distance(nom.le, nom.te, 2), dMea = Distance(mea.le, mea.te, 2);
        auto deviations = [&] { CalcSideDeviations(*fit, rec); };
        int runPasses = passes;
        bool anchored = false;
        double anchorNom[2] = {}, anchorMea[2] = {};
        switch (rec.m_algorithm) {
        case 0:
            deviations();
            runPasses = 0;
            break;
        case 1: {
            // The second point of a one-edge start lies on the camber line at three quarters of
            // the leading-to-trailing edge distance.
            const double s = 0.75 * dNom;
            const double *pn = nullptr, *pm = nullptr;
            const bool onlyLE = !rec.m_zoneOn[0] && !rec.m_zoneOn[1] && rec.m_zoneOn[2] && !rec.m_zoneOn[3];
            const bool onlyTE = !rec.m_zoneOn[0] && !rec.m_zoneOn[1] && !rec.m_zoneOn[2] && rec.m_zoneOn[3];
            if (rec.m_translationMode == 3 && rec.m_anchor >= 0 && rec.m_anchor <= 3) {
                // The anchor code picks a nominal and measured pair: 0 is the leading camber end,
                // 1 the leading edge, 2 the trailing camber end and 3 the trailing edge.
                const double* table[4][2] = {{nom.leMcl, mea.leMcl}, {nom.le, mea.le}, {nom.teMcl, mea.teMcl}, {nom.te, mea.te}};
                pn = table[rec.m_anchor][0];
                pm = table[rec.m_anchor][1];
                anchored = true;
            } else if (onlyLE) {
                pn = nom.le;
                pm = mea.le;
            } else if (onlyTE) {
                pn = nom.te;
                pm = mea.te;
            }
            if (pn) {
                // Pointer comparison tells which table entry was picked, so a trailing-side anchor
                // measures its second point from the trailing edge.
                const bool fromTE = pn == nom.te || pn == nom.teMcl;
                const double* en = fromTE ? nom.te : nom.le;
                const double* em = fromTE ? mea.te : mea.le;
                double n2[2], m2[2];
                if (!MclPointAtDistance(false, en, s, n2) || !MclPointAtDistance(true, em, s, m2))
                    return nullptr;
                if (!fit->FitTwoPoints(pn, n2, pm, m2))
                    return nullptr;
                deviations();
                if (anchored) {
                    // The anchor is kept so that the later passes call the anchored Fit overload.
                    anchorNom[0] = pn[0];
                    anchorNom[1] = pn[1];
                    anchorMea[0] = pm[0];
                    anchorMea[1] = pm[1];
                }
            }
            break;
        }
        case 2: {
            // This writes into the caller's record, clearing zone flags 2 and 3. The upper curve
            // is used when zone 0 is on; otherwise the lower curve is used.
            rec.m_zoneOn[2] = rec.m_zoneOn[3] = 0;
            const CCurve* curve = rec.m_zoneOn[0] ? SideCurve(0) : (rec.m_zoneOn[1] ? SideCurve(1) : nullptr);
            if (!curve || !fit->FitToCurve(curve, rec))
                return nullptr;
            deviations();
            runPasses = 0;
            break;
        }
        case 3:
        case 4: {
            const bool fromTE = rec.m_algorithm == 4;
            // The station percentages swap for the trailing-edge code. With stations 20 and 80 and
            // a unit edge distance, s1 = 0.2 and s2 = 0.8.
            const double s1 = 0.01 * rec.m_stationPercent[fromTE ? 1 : 0] * dNom;
            const double s2 = 0.01 * rec.m_stationPercent[fromTE ? 0 : 1] * dMea;
            double n1[2], n2[2], m1[2], m2[2];
            const double* en = fromTE ? nom.te : nom.le;
            const double* em = fromTE ? mea.te : mea.le;
            if (!MclPointAtDistance(false, en, s1, n1) || !MclPointAtDistance(false, en, s2, n2) ||
                !MclPointAtDistance(true, em, s1, m1) || !MclPointAtDistance(true, em, s2, m2))
                return nullptr;
            if (!fit->FitTwoPoints(n1, n2, m1, m2))
                return nullptr;
            deviations();
            runPasses = 0;
            break;
        }
        case 6: {
            // Both modes are set to -1 in the caller's record before the engine fit; the later
            // passes then use the min-max solver.
            rec.m_rotationMode = rec.m_translationMode = -1;
            if (!fit->Fit(rec))
                return nullptr;
            deviations();
            break;
        }
        case 7: {
            const double a = rec.m_forgeAngle * kPi / 180.0;
            // The forge angle is in degrees; 0 gives the direction (0, -1), straight down through
            // the origin.
            const double origin[2] = {0.0, 0.0}, forge[2] = {std::sin(a), -std::cos(a)};
            double A1[2], A2[2];
            if (!MclPointAtDistance(false, nom.le, 0.01 * rec.m_stationPercent[0] * dNom, A1) ||
                !MclPointAtDistance(false, nom.le, 0.01 * rec.m_stationPercent[1] * dNom, A2))
                return nullptr;
            // The nominal stations' distances from the origin are then looked for on the measured
            // camber line.
            const double r1 = Distance(A1, origin, 2), r2 = Distance(A2, origin, 2);
            double u[2] = {A2[0] - A1[0], A2[1] - A1[1]}, X[2];
            Normalize(u, u, 2);
            if (!IntersectLines(origin, forge, A1, u, X))
                return nullptr;
            const double e1 = Distance(X, A1, 2), e2 = Distance(X, A2, 2);
            // The measured camber line's point nearest the origin splits the two searches.
            double cStar = 0.0, best = 1e300;
            for (int i = 0; i <= 1000; ++i) {
                double q[2];
                m_naca.CamberPoint(i / 1000.0, q);
                m_motion.Apply(q, q);
                const double d = Distance(q, origin, 2);
                if (d < best) {
                    best = d;
                    cStar = i / 1000.0;
                }
            }
            double B1[2], B2[2];
            // Splitting the range at cStar makes the two searches return roots on opposite sides
            // of the point nearest the origin.
            if (!MclPointAtDistance(true, origin, r1, B1, 0.0, cStar) ||
                !MclPointAtDistance(true, origin, r2, B2, cStar, 1.0))
                return nullptr;
            double v[2] = {B2[0] - B1[0], B2[1] - B1[1]}, Y[2];
            Normalize(v, v, 2);
            if (!IntersectLines(origin, forge, B1, v, Y))
                return nullptr;
            double nominal2[2], measured2[2];
            // The second pair keeps the distance from the intersection along the line. The station
            // nearer X is paired with a point the same distance from Y along v.
            if (e2 < e1) {
                nominal2[0] = A1[0];
                nominal2[1] = A1[1];
                measured2[0] = Y[0] - e1 * v[0];
                measured2[1] = Y[1] - e1 * v[1];
            } else {
                nominal2[0] = A2[0];
                nominal2[1] = A2[1];
                measured2[0] = Y[0] + e2 * v[0];
                measured2[1] = Y[1] + e2 * v[1];
            }
            if (!fit->FitTwoPoints(X, nominal2, Y, measured2))
                return nullptr;
            // Recorded through the mutable member, since this method is const.
            m_forgeX[0] = X[0];
            m_forgeX[1] = X[1];
            deviations();
            runPasses = 0;
            break;
        }
        case 99: {
            // This also writes the record: with neither side zone on, both are switched on.
            if (!rec.m_zoneOn[0] && !rec.m_zoneOn[1])
                rec.m_zoneOn[0] = rec.m_zoneOn[1] = 1;
            deviations();
            std::vector<int> chosen;
            for (int i = 0; i < n; ++i)
                if ((fit->m_region[i] == kRegionCV && rec.m_zoneOn[0]) || (fit->m_region[i] == kRegionCC && rec.m_zoneOn[1]))
                    chosen.push_back(i);
            CMatrix fitted(static_cast<int>(chosen.size()), 2), nominal(static_cast<int>(chosen.size()), 2);
            for (std::size_t k = 0; k < chosen.size(); ++k) {
                fit->GetFittedPoint(chosen[k], fitted[static_cast<int>(k)]);
                fit->GetNominalPoint(chosen[k], nominal[static_cast<int>(k)]);
            }
            CTransform t;
            if (!LineAlignment(fitted, nominal, t))
                return nullptr;
            fit->SetTransform(&t);
            // Each min-max refit is followed by re-pairing, for five rounds in all.
            for (int pass = 0; pass < 5; ++pass) {
                fit->RefitMinMax(rec);
                deviations();
            }
            runPasses = 0;
            break;
        }
        // Other codes skip the start step and use only the passes below with the plain Fit.
        default:
            break;
        }
        std::unique_ptr<CMinMaxFit> solver;
        if (rec.m_algorithm == 6)
            solver = std::make_unique<CMinMaxFit>(n);
        // The loop stops at the first failed pass, but ok is still set true and the fit returned.
        for (int k = 0; k < runPasses; ++k) {
            if (solver) {
                solver->SetData(fit->GetNominalMatrix(), fit->GetMeasuredMatrix(), fit->GetWeightVector(),
                                *fit->GetTransformObject());
                if (!solver->Solve(false))
                    break;
                solver->GetResult(fit->GetFittedMatrix(), *fit->GetTransformObject());
            } else {
                bool good = anchored ? fit->Fit(rec, anchorNom, anchorMea) : fit->Fit(rec);
                if (!good)
                    break;
            }
            deviations();
        }
        ok = true;
        return fit;
    }

    // Largest distance between a fitted point and the vertex it was made from.
    double MaxSourceError(const CBestFit& fit) const
    {
        // Index i must match m_source[i], so the fit must come from FitMeasured after the latest
        // MakeMeasured. A perfect fit gives 0.
        double worst = 0.0;
        for (int i = 0; i < fit.GetPointCount(); ++i) {
            double f[2];
            fit.GetFittedPoint(i, f);
            worst = std::max(worst, Distance(f, m_source[i].data(), 2));
        }
        return worst;
    }

    // Written only by the code 7 path; otherwise it keeps its previous value.
    mutable double m_forgeX[2] = {0.0, 0.0};

private:
    Naca m_naca;
    // The index of the leading-edge vertex, which also divides upper from lower segments in
    // Closest.
    int m_perSide;
    // m_chord holds each vertex's chord value, which Closest interpolates to choose the region.
    std::vector<double> m_px, m_py, m_chord;
    std::unique_ptr<AnalyticCurve> m_sideCurves[2];
    Motion m_motion;
    bool m_knownPairs = false;
    std::vector<std::array<double, 2>> m_source, m_measured;
};

}  // namespace bftest
