// The generic searches of the curve family. They see a curve only through its
// interface, so they serve every kind alike. Each is a sample-then-refine search
// with fixed sample counts, tolerances and iteration limits: the analysis
// results, stored ones included, follow from these exact numbers.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "geometry/Curve.h"
#include "geometry/LineCrossing.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"

namespace {

constexpr double kHalfPi = 1.57079632679489661923;
constexpr int kMaxIterations = 30;

// Angle between the offset to the query point and the tangent, less a right
// angle: 0 where the offset is normal to the curve.
double NormalAngle(double d2, double s, double g)
{
    if (d2 <= 1e-16 || s <= 1e-16)
        return 0.0;
    // Rounding can push the cosine just beyond 1.
    double c = std::clamp(g / (std::sqrt(d2) * std::sqrt(s)), -1.0, 1.0);
    return std::acos(c) - kHalfPi;
}

struct Refined {
    double t;
    bool failed;
};

// How a refinement treats its range.
struct RefineMode {
    bool facing = false;    // the facing variant's failure rules
    bool periodic = false;  // the range holds a whole period: no ends to stop at
    bool finalStep = false; // apply the converged Newton step before stopping
};

// DotProduct of two plane vectors, inline: the same sum in the same order.
inline double Dot2(const double* a, const double* b)
{
    double sum = 0.0;
    sum += a[0] * b[0];
    sum += a[1] * b[1];
    return sum;
}

// Safeguarded Newton refinement of a closest-point search from T0 over [a, b]:
// Newton steps on the foot-point condition, a secant step on the normal angle
// when the distance grew, averaging of iterates that swing to and fro, a step
// limit and clamping into the range. The facing variant gives up at the sixth
// growth of the distance and counts a stop at a range end as failed. On a
// range that holds a whole period of a closed curve its two ends are one
// point, so the iterates move freely across them instead of being clamped.
// The samples (points xs, ys; squared distances d) other than best that are local
// minima of the distance and whose distance, less the reach to their neighbours,
// is not above the distance of the foot found: the curve between them may come nearer.
// maxGap, when not negative, is at least every gap of neighbouring samples: a sample
// farther than the foot by more than it cannot pass and is skipped unexamined (the
// bound widened by a relative 1e-9, far above the rounding of the test it stands for).
std::vector<int> OtherMinima(const double* xs, const double* ys, const std::vector<double>& d, int best,
                             double bestDistance, double maxGap)
{
    std::vector<int> others;
    const int m = static_cast<int>(d.size());
    const auto at = [&](int i) { return d[static_cast<size_t>(i)]; };
    const auto gap = [&](int i, int j) { return std::hypot(xs[i] - xs[j], ys[i] - ys[j]); };
    const double bound = maxGap >= 0.0 ? (bestDistance + maxGap) * (bestDistance + maxGap) * (1.0 + 1e-9)
                                        : std::numeric_limits<double>::infinity();
    for (int i = 0; i < m; ++i) {
        const double di = at(i);
        if (di > bound || i == best)
            continue;
        if ((i > 0 && at(i - 1) < di) || (i + 1 < m && at(i + 1) < di))
            continue;
        double reach = 0.0;
        if (i > 0)
            reach = std::max(reach, gap(i, i - 1));
        if (i + 1 < m)
            reach = std::max(reach, gap(i, i + 1));
        if (std::sqrt(di) - reach <= bestDistance)
            others.push_back(i);
    }
    return others;
}

Refined RefineClosest(const CCurve& curve, const double* P, double a, double b, double T0,
                      double hMax, RefineMode mode)
{
    const bool facing = mode.facing;
    double T[kMaxIterations + 2];
    double D2[kMaxIterations + 2];
    double S[kMaxIterations + 2];
    double G[kMaxIterations + 2];
    T[0] = T0;
    int best = 0;
    int lastAverage = 0;
    int growths = 0;
    for (int k = 0; k < kMaxIterations; ++k) {
        double C[2], d[2];
        curve.Evaluate(C, T[k], d, nullptr);
        double e[2] = {P[0] - C[0], P[1] - C[1]};
        D2[k] = Dot2(e, e);
        S[k] = Dot2(d, d);
        G[k] = Dot2(e, d);
        if (D2[k] < D2[best])
            best = k;

        if (k > 0 && D2[k - 1] < D2[k]) {
            if (facing && ++growths >= 6)
                return {T[best], true};
            double phiPrev = NormalAngle(D2[k - 1], S[k - 1], G[k - 1]);
            double phi = NormalAngle(D2[k], S[k], G[k]);
            if (std::fabs(phiPrev - phi) < 1e-8)
                T[k + 1] = (T[k] + T[k - 1]) / 2.0;
            else
                T[k + 1] = (phiPrev * T[k] - phi * T[k - 1]) / (phiPrev - phi);
            continue;
        }

        double h = G[k] / S[k];
        if (std::fabs(h / (b - a)) < 1e-7) {
            if (!mode.finalStep)
                return {T[k], false};
            double t = T[k] + h;
            if (!mode.periodic)
                t = std::clamp(t, a, b);
            return {t, false};
        }
        if (!mode.periodic && ((T[k] == a && h < 0.0) || (T[k] == b && h > 0.0)))
            return {T[k], facing};
        T[k + 1] = T[k] + h;
        bool averaged = false;
        if (k - lastAverage >= 2) {
            double m = (T[k - 2] + T[k - 1] + T[k] + T[k + 1]) / 4.0;
            if ((T[k - 2] - m) * (T[k] - m) > 0.0 && (T[k - 1] - m) * (T[k + 1] - m) > 0.0) {
                T[k + 1] = m;
                lastAverage = k + 1;
                averaged = true;
            }
        }
        if (!averaged && std::fabs(h) > hMax)
            T[k + 1] = T[k] + (h < 0.0 ? -0.75 * hMax : 0.75 * hMax);
        if (!mode.periodic) {
            if (T[k + 1] < a)
                T[k + 1] = a;
            if (T[k + 1] > b)
                T[k + 1] = b;
        }
    }
    return {T[best], false};
}

// Squared distance of two points: the samples of a search are only ranked, so
// the root is not needed.
double SquaredDistance(const double* a, const double* b)
{
    const double dx = a[0] - b[0];
    const double dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

// Unit normal (d_y, -d_x) of the tangent d.
void NormalOf(const double* d, double* N)
{
    double n[2] = {d[1], -d[0]};
    Normalize(N, n, 2);
}

// Unit normal (C'y, -C'x) at t.
void NormalAt(const CCurve& curve, double t, double* N)
{
    double C[2], d[2];
    curve.Evaluate(C, t, d, nullptr);
    NormalOf(d, N);
}

// Unit tangent at t.
void UnitTangentAt(const CCurve& curve, double t, double* T)
{
    double C[2], d[2];
    curve.Evaluate(C, t, d, nullptr);
    Normalize(T, d, 2);
}

// Hands a closest-point search's foot point, tangent and parameter to the
// caller's outputs that are given.
void PutFoot(const double* C, const double* d, double result, double* Q, double* d1, double* t)
{
    if (Q) {
        Q[0] = C[0];
        Q[1] = C[1];
    }
    if (d1) {
        d1[0] = d[0];
        d1[1] = d[1];
    }
    if (t)
        *t = result;
}


// The line crossing's bisection from t1 towards t2, halving until the half step
// is within tol (by magnitude, so that a reversed range ends too). side(t)
// evaluates the curve point it is called at; the last call is at the result.
template <typename Side>
double BisectLine(Side& side, double t1, double t2, double tol)
{
    double lo = t1;
    double fLo = side(t1);
    double half = (t2 - t1) / 2.0;
    double m = lo;
    while (std::fabs(half) > tol) {
        m = lo + half;
        double fm = side(m);
        if (fm == 0.0)
            break;
        if (fLo * fm >= 0.0) {
            lo = m;
            fLo = fm;
        }
        half /= 2.0;
    }
    return m;
}

// 1 when every tangent direction of the spread crosses D strictly on one
// side, -1 when two of them cross it on opposite sides, each by a margin that
// no rounding of the angles comes near: CrossesLineOnce then answers true or
// false alike. 0 when too close to tell.
int SideOfSpread(const TangentSpread& spread, const double* D)
{
    if (!(D[0] != 0.0 || D[1] != 0.0) || !std::isfinite(D[0]) || !std::isfinite(D[1]))
        return 0;
    constexpr double pi = std::numbers::pi;
    constexpr double margin = 1e-9;
    // The angles from the tangents to D lie in [x, y] (modulo a full turn),
    // both within three half turns of 0; x and y are those of two of them.
    const double e = std::atan2(D[1], D[0]) - spread.ref;
    const double x = e - spread.hi;
    const double y = e - spread.lo;
    for (int k = -2; k <= 2; ++k) {
        const double turn = 2.0 * pi * k;
        if (x > turn + margin && y < turn + pi - margin)
            return 1;
        if (x > turn - pi + margin && y < turn - margin)
            return 1;
    }
    const double sx = std::sin(x);
    const double sy = std::sin(y);
    if ((sx > margin && sy < -margin) || (sx < -margin && sy > margin))
        return -1;
    return 0;
}

// The same bisection, its result to the last bit, with most of its evaluations
// left out. Where the curve provably crosses the line once over [t1, t2], the
// side function is monotone there: a point whose side value has t1's sign and
// clears the rounding noise proves every midpoint before it to lie on t1's side,
// and one with the other sign every midpoint beyond it. A safeguarded Newton
// search puts such points close to the root on either side, so the bisection
// only evaluates the odd midpoint that falls between them. False (nothing
// decided) when the proof is not there; the caller then bisects in full.
bool BisectionByRoot(const CCurve& curve, const double* P, const double* D, double t1, double t2,
                     double f1, double f2, double tol, const TangentSpread* spread,
                     double& result)
{
    if (!(f1 * f2 < 0.0))
        return false;
    double size = 0.0;
    // The spread of [t1, t2], when the caller has it, settles most directions
    // without going through the control points again.
    const int known = spread ? SideOfSpread(*spread, D) : 0;
    if (known == 1)
        size = spread->size;
    else if (known == -1 || !curve.CrossesLineOnce(D, std::min(t1, t2), std::max(t1, t2), size))
        return false;
    const double dir = t2 > t1 ? 1.0 : -1.0;
    const double sign1 = f1 > 0.0 ? 1.0 : -1.0;
    // A generous bound on the rounding of a side value: the curve's points and
    // P are within size (|x| + |y|) of the origin.
    const double noise =
        1e-13 * (size + std::fabs(P[0]) + std::fabs(P[1])) * (std::fabs(D[0]) + std::fabs(D[1]));
    // Above 1e-140 two values that clear it never multiply into an underflow.
    if (!(noise > 1e-140) || !std::isfinite(noise))
        return false;

    // proven1: midpoints at or before it (seen from t1) are on t1's side; proven2:
    // those at or beyond it on the other side.
    double proven1 = std::fabs(f1) > noise ? t1 : t1 - dir;
    double proven2 = std::fabs(f2) > noise ? t2 : t2 + dir;
    double C[2], d[2];
    auto side = [&](double tt) {
        curve.Evaluate(C, tt, nullptr, nullptr);
        return (C[0] - P[0]) * D[1] - (C[1] - P[1]) * D[0];
    };
    auto prove = [&](double tt, double f) {
        if (!(std::fabs(f) > noise))
            return;
        if (f * sign1 > 0.0) {
            if ((tt - proven1) * dir > 0.0)
                proven1 = tt;
        } else if ((tt - proven2) * dir < 0.0) {
            proven2 = tt;
        }
    };

    // Newton on the side function, kept inside the bracket [lo, hi] (seen from
    // t1), until its step is well inside the gap that the bisection evaluates.
    const double gap = 1e-2 * tol;
    double lo = t1, hi = t2;
    double x = t1 + (t2 - t1) * (f1 / (f1 - f2));
    for (int i = 0; i < 60; ++i) {
        if (!((x - lo) * dir > 0.0 && (hi - x) * dir > 0.0))
            x = 0.5 * (lo + hi);
        curve.Evaluate(C, x, d, nullptr);
        const double fx = (C[0] - P[0]) * D[1] - (C[1] - P[1]) * D[0];
        prove(x, fx);
        if (fx == 0.0)
            break;
        if (fx * sign1 > 0.0)
            lo = x;
        else
            hi = x;
        const double slope = d[0] * D[1] - d[1] * D[0];
        const double next = slope != 0.0 ? x - fx / slope : 0.5 * (lo + hi);
        const bool close = std::fabs(next - x) < 0.25 * gap;
        x = next;
        if (close || std::fabs(hi - lo) < 0.25 * gap)
            break;
    }
    // Points a little to either side of the root found close the gap in which
    // midpoints still need evaluating.
    for (const double tt : {x - dir * gap, x + dir * gap}) {
        if ((tt - proven1) * dir > 0.0 && (proven2 - tt) * dir > 0.0)
            prove(tt, side(tt));
    }

    // The bisection itself, deciding every midpoint outside the gap unevaluated.
    double bLo = t1;
    double fLo = f1;
    bool fLoKnown = true;  // whether fLo is the side value at bLo
    double half = (t2 - t1) / 2.0;
    double m = bLo;
    while (std::fabs(half) > tol) {
        m = bLo + half;
        if ((proven1 - m) * dir >= 0.0) {
            bLo = m;
            fLoKnown = false;
        } else if ((m - proven2) * dir < 0.0 || (fLoKnown && std::fabs(fLo) < 1e-150)) {
            const double fm = side(m);
            if (fm == 0.0)
                break;
            // The full bisection compares the product of the two values; with the
            // value at bLo unknown only its sign is, which decides alike unless
            // the product would underflow.
            if (!fLoKnown && std::fabs(fm) < 1e-160)
                return false;
            if ((fLoKnown ? fLo * fm : sign1 * fm) >= 0.0) {
                bLo = m;
                fLo = fm;
                fLoKnown = true;
            }
            prove(m, fm);
        }
        half /= 2.0;
    }
    result = m;
    return true;
}

} // namespace

int CrossLine(const CCurve& curve, const double* P, const double* D, double* point, double a,
              double b, double* t, double* distance, bool forward, bool useStart,
              LineSamples* kept)
{
    if (a == 0.0 && b == 0.0) {
        a = curve.GetStartParam();
        b = curve.GetEndParam();
    }
    if (distance)
        *distance = 10000.0;

    // Which side of the line the curve point lies on (cross product of D with P -> C).
    double C[2];
    auto side = [&](double tt) {
        curve.Evaluate(C, tt, nullptr, nullptr);
        return (C[0] - P[0]) * D[1] - (C[1] - P[1]) * D[0];
    };
    // The same at one of the fixed parameters of the bracketing, from the kept
    // points when the caller keeps them.
    if (kept && !forward && !(kept->curve == &curve && kept->a == a && kept->b == b)) {
        kept->curve = &curve;
        kept->a = a;
        kept->b = b;
        std::fill(std::begin(kept->have), std::end(kept->have), false);
        std::fill(std::begin(kept->spreadState), std::end(kept->spreadState), 0);
    }
    int bracket = -1;  // the fixed bracket [t1, t2] is, when it is one
    auto fixedSide = [&](int slot, double tt) {
        if (!kept || forward)
            return side(tt);
        if (!kept->have[slot]) {
            curve.Evaluate(kept->point[slot], tt, nullptr, nullptr);
            kept->have[slot] = true;
        }
        C[0] = kept->point[slot][0];
        C[1] = kept->point[slot][1];
        return (C[0] - P[0]) * D[1] - (C[1] - P[1]) * D[0];
    };

    double t1 = 0.0, t2 = 0.0;
    double f1 = 0.0, f2 = 0.0;  // side at t1 and t2, as the bracketing found them
    bool found = false;
    if (useStart && t && a < *t && *t < b) {
        for (double parts : {20.0, 100.0}) {
            double w = (b - a) / parts;
            const double fa = side(*t - w);
            const double fb = side(*t + w);
            if (fa * fb < 0.0) {
                t1 = *t - w;
                t2 = *t + w;
                f1 = fa;
                f2 = fb;
                found = true;
                break;
            }
        }
    }
    if (!found && !forward) {
        double m1 = a + (b - a) / 3.0;
        double m2 = b - (b - a) / 3.0;
        const double fa = fixedSide(0, m1);
        const double fb = fixedSide(1, m2);
        if (fa * fb <= 0.0) {
            t1 = m1;
            t2 = m2;
            f1 = fa;
            f2 = fb;
            found = true;
            bracket = 0;
        }
    }
    if (!found) {
        // Forward: the crossing farthest along D among those not well behind P.
        const int samples = forward ? 45 : 12;
        const double step = (b - a) / (samples - 1);
        double tPrev = a;
        double fPrev = fixedSide(2, a);
        double bestScore = -0.5;
        for (int i = 1; i < samples; ++i) {
            double ti = a + i * step;
            double fi = fixedSide(2 + i, ti);
            if (fPrev * fi < 0.0) {
                if (!forward) {
                    t1 = tPrev;
                    t2 = ti;
                    f1 = fPrev;
                    f2 = fi;
                    found = true;
                    bracket = i;
                    break;
                }
                double score = (C[0] - P[0]) * D[0] + (C[1] - P[1]) * D[1];
                if (score > bestScore) {
                    bestScore = score;
                    t1 = tPrev;
                    t2 = ti;
                    f1 = fPrev;
                    f2 = fi;
                    found = true;
                }
            }
            tPrev = ti;
            fPrev = fi;
        }
    }
    if (!found)
        return 0;

    const double tol = std::fabs(1e-7 * (b - a));
    double m = t1;
    // The bisection's result to the last bit; the shortcut where it can prove it.
    const TangentSpread* spread = nullptr;
    if (kept && !forward && bracket >= 0) {
        int& state = kept->spreadState[bracket];
        if (state == 0)
            state = curve.GetTangentSpread(std::min(t1, t2), std::max(t1, t2),
                                           kept->spread[bracket])
                        ? 1
                        : -1;
        if (state == 1)
            spread = &kept->spread[bracket];
    }
    if (std::fabs((t2 - t1) / 2.0) > tol &&
        BisectionByRoot(curve, P, D, t1, t2, f1, f2, tol, spread, m)) {
        curve.Evaluate(C, m, nullptr, nullptr);
    } else {
        m = BisectLine(side, t1, t2, tol);
    }

    if (point) {
        point[0] = C[0];
        point[1] = C[1];
    }
    if (t)
        *t = m;
    if (distance)
        *distance = Distance(P, C, 2);
    return 1;
}

double CCurve::ClosestPoint(const double* P, double* Q, double* t, double* d1, double a, double b,
                            int n) const
{
    return ClosestPoint(P, Q, t, d1, a, b, n, nullptr);
}

double CCurve::ClosestPoint(const double* P, double* Q, double* t, double* d1, double a, double b,
                            int n, CurveSamples* samples) const
{
    double tGiven = t ? *t : 0.0;
    if (a == 0.0 && b == 0.0) {
        WholeRange(a, b);
        if (WidenClosed(a, b) && n < 0 && t)
            WrapClosed(tGiven);
    }

    double T0 = 0.0;
    double hMax = 0.0;
    // The samples' points and squared distances, when sampled.
    CurveSamples own;
    const double* xs = nullptr;
    const double* ys = nullptr;
    const std::vector<double>* sampleDistances = nullptr;
    double maxGap = -1.0;
    int bestSample = -1;
    if (n < 0 && t && a <= tGiven && tGiven <= b) {
        T0 = tGiven;
        hMax = 0.99 * (b - a);
    } else {
        if (n < 4)
            n = 10;
        hMax = 0.99 * (b - a) / n;
        // The n samples cover the first 99 % of the range; the same spacing
        // goes on to its end, so that a foot in the last part is found too.
        // (An empty or reversed range keeps its n samples.)
        const int count = hMax > 0.0 ? n + n / 99 + 2 : n;
        auto sampleAt = [&](int i, double* C) {
            const double ti = a + hMax / 2.0 + i * hMax;
            if (i >= n && !(ti <= b))
                return false;
            Evaluate(C, ti, nullptr, nullptr);
            return true;
        };
        // The samples, taken here unless the caller's are those of this range.
        CurveSamples& taken = samples ? *samples : own;
        if (!(taken.curve == this && taken.a == a && taken.b == b && taken.n == n)) {
            taken.x.clear();
            taken.y.clear();
            double C[2];
            for (int i = 0; i < count && sampleAt(i, C); ++i) {
                taken.x.push_back(C[0]);
                taken.y.push_back(C[1]);
            }
            taken.curve = this;
            taken.a = a;
            taken.b = b;
            taken.n = n;
            // Worth its cost only for samples kept for many searches.
            taken.maxGap = -1.0;
            for (size_t i = 1; samples && i < taken.x.size(); ++i)
                taken.maxGap = std::max(taken.maxGap, std::hypot(taken.x[i] - taken.x[i - 1], taken.y[i] - taken.y[i - 1]));
        }
        maxGap = taken.maxGap;
        // The first sample of the least squared distance; its parameter once
        // the ranking is done. Every distance is kept for the brackets of other
        // local minima that may hold a nearer foot.
        xs = taken.x.data();
        ys = taken.y.data();
        const int m = static_cast<int>(taken.x.size());
        // The distances first (a loop without branches), then the ranking.
        std::vector<double>& dist = taken.distances;
        dist.resize(static_cast<size_t>(m));
        for (int i = 0; i < m; ++i) {
            const double C[2] = {xs[i], ys[i]};
            dist[static_cast<size_t>(i)] = SquaredDistance(P, C);
        }
        sampleDistances = &dist;
        double nearest = 0.0;
        int best = -1;
        for (int i = 0; i < m; ++i)
            if (i == 0 || dist[static_cast<size_t>(i)] < nearest) {
                nearest = dist[static_cast<size_t>(i)];
                best = i;
            }
        if (best >= 0)
            T0 = a + hMax / 2.0 + best * hMax;
        bestSample = best;
    }

    double result = T0;
    double C[2], d[2];
    if (!(std::fabs(b - a) < 1e-8)) {
        RefineMode mode;
        mode.finalStep = true;
        mode.periodic = m_period > 0.0 && GetType() != kWindow && b - a >= m_period;
        result = RefineClosest(*this, P, a, b, T0, hMax, mode).t;
        // A bracket whose sample lies within its own reach of the foot found may hold
        // a nearer one: the nearest of all refined feet is the result.
        if (bestSample >= 0) {
            Evaluate(C, result, nullptr, nullptr);
            double nearestFoot = SquaredDistance(P, C);
            for (const int i : OtherMinima(xs, ys, *sampleDistances, bestSample, std::sqrt(nearestFoot), maxGap)) {
                const double t = RefineClosest(*this, P, a, b, a + hMax / 2.0 + i * hMax, hMax, mode).t;
                Evaluate(C, t, nullptr, nullptr);
                // Only a foot nearer by more than rounding replaces it: the same
                // minimum reached again keeps the first result as it was.
                const double dist = SquaredDistance(P, C);
                if (std::sqrt(dist) < std::sqrt(nearestFoot) - 1e-12) {
                    nearestFoot = dist;
                    result = t;
                }
            }
        }
    }
    Evaluate(C, result, d, nullptr);
    WrapClosed(result);
    PutFoot(C, d, result, Q, d1, t);
    return Distance(P, C, 2);
}

double CCurve::ClosestPointFacing(const double* P, const double* v, double* Q, double* t,
                                  double* d1, double a, double b, int n,
                                  int tangentCorrection) const
{
    if (a == 0.0 && b == 0.0) {
        WholeRange(a, b);
        WidenClosed(a, b);
    }

    bool failed = false;
    bool started = false;
    double T0 = 0.0;
    double hMax = 0.0;
    if (n < 0 && t && a <= *t && *t <= b) {
        double N[2];
        NormalAt(*this, *t, N);
        if (DotProduct(v, N, 2) > 0.707) {
            T0 = *t;
            hMax = 0.99 * (b - a);
            started = true;
        } else {
            n = 400;
        }
    }
    if (!started) {
        if (n < 4)
            n = 10;
        hMax = 0.99 * (b - a) / n;
        int nearestIndex = -1;
        int facingIndex = -1;
        double nearest = 0.0;
        for (int i = 0; i < n; ++i) {
            double ti = a + hMax / 2.0 + i * hMax;
            double C[2], d[2];
            Evaluate(C, ti, d, nullptr);
            const double dist = SquaredDistance(P, C);
            if (nearestIndex < 0 || dist < nearest) {
                nearest = dist;
                nearestIndex = i;
                double N[2];
                NormalOf(d, N);
                if (DotProduct(v, N, 2) > 0.25)
                    facingIndex = i;
            }
        }
        if (facingIndex < 0) {
            failed = true;
            facingIndex = nearestIndex;
        }
        T0 = a + hMax / 2.0 + facingIndex * hMax;
    }

    double result = T0;
    if (!(std::fabs(b - a) < 1e-8)) {
        RefineMode mode;
        mode.facing = true;
        Refined r = RefineClosest(*this, P, a, b, T0, hMax, mode);
        result = r.t;
        failed = failed || r.failed;
    }

    double C[2], d[2], N[2];
    Evaluate(C, result, d, nullptr);
    NormalOf(d, N);
    if (tangentCorrection && DotProduct(v, N, 2) < 0.866) {
        double tangent[2] = {-v[1], v[0]};
        double tm = 0.0;
        if (MatchTan(tangent, &tm, nullptr, a, b, false)) {
            result = tm;
            Evaluate(C, result, d, nullptr);
            NormalOf(d, N);
        }
    }
    if (std::fabs(DotProduct(v, N, 2)) < 0.866)
        failed = true;

    PutFoot(C, d, result, Q, d1, t);
    return Distance(P, C, 2) + (failed ? 10000.0 : 0.0);
}

int CCurve::IntersectLine(const double* P, const double* D, double* point, double a, double b,
                          double* t, double* distance, bool forward, bool useStart) const
{
    return CrossLine(*this, P, D, point, a, b, t, distance, forward, useStart, nullptr);
}

int CCurve::PointAtDistance(const double* P, double r, double* point, double a, double b,
                            double* t, double* d1) const
{
    WholeRange(a, b);
    // The outputs hold the last evaluation.
    double pointBuf[2], derivBuf[2];
    double* C = point ? point : pointBuf;
    double* d = d1 ? d1 : derivBuf;

    if (b == a) {
        Evaluate(C, a, d, nullptr);
        if (t)
            *t = a;
        return 0;
    }
    if (b < a)
        std::swap(a, b);

    auto gap = [&](double tt) {
        Evaluate(C, tt, d, nullptr);
        return Distance(C, P, 2) - r;
    };
    double ga = gap(a);
    double gb = gap(b);
    if (!((ga < 0.0 && gb > 0.0) || (ga > 0.0 && gb < 0.0))) {
        double end = std::fabs(ga) < std::fabs(gb) ? a : b;
        Evaluate(C, end, d, nullptr);
        if (t)
            *t = end;
        return 0;
    }
    for (;;) {
        double m = (a + b) / 2.0;
        // A midpoint equal to an end means the range cannot shrink any more.
        if (std::fabs(a - b) < 1e-8 || m <= a || m >= b) {
            if (t)
                *t = m;
            return 0;
        }
        double gm = gap(m);
        if (std::fabs(gm) < 1e-6) {
            if (t)
                *t = m;
            return 1;
        }
        if (gm * ga < 0.0) {
            b = m;
        } else {
            a = m;
            ga = gm;
        }
    }
}

bool CCurve::PointAtChord(double L, double a, double b, double* point, double* t) const
{
    if (b - a < 1e-5)
        return false;
    double pointBuf[2], tBuf;
    double* C = point ? point : pointBuf;
    double* tm = t ? t : &tBuf;

    double Ca[2], Cb[2];
    Evaluate(Ca, a, nullptr, nullptr);
    Evaluate(Cb, b, nullptr, nullptr);
    if (Distance(Cb, Ca, 2) < L) {
        C[0] = Cb[0];
        C[1] = Cb[1];
        *tm = b;
        return false;
    }
    for (int i = 0; i < 30; ++i) {
        double m = (a + b) / 2.0;
        *tm = m;
        Evaluate(C, m, nullptr, nullptr);
        double d = Distance(C, Ca, 2);
        if (std::fabs(d - L) < 1e-5)
            break;
        if (L <= d)
            b = m;
        else
            a = m;
    }
    return true;
}

int CCurve::FindExtremePoint(const double* v, double* t, double* point, double a, double b,
                             int mode, bool fallback)
{
    WholeRange(a, b);
    if (mode == -1)
        WidenClosed(a, b);
    double u[2];
    Normalize(u, v, 2);
    const double step = (b - a) / 15.0;

    auto slope = [&](double tt) {
        double T[2];
        UnitTangentAt(*this, tt, T);
        return DotProduct(u, T, 2);
    };

    double result = 0.0;
    bool landed = false;
    bool bracketed = false;
    double lo = 0.0, hi = 0.0, sLo = 0.0;
    double tPrev = a, sPrev = 0.0;
    for (int i = 0; i < 16; ++i) {
        double ti = a + i * step;
        double si = slope(ti);
        if (std::fabs(si) < 1e-6) {
            result = ti;
            landed = true;
            break;
        }
        if (i > 0 && sPrev * si < 0.0) {
            lo = tPrev;
            hi = ti;
            sLo = sPrev;
            bracketed = true;
            break;
        }
        tPrev = ti;
        sPrev = si;
    }

    double tBuf;
    double* tOut = t ? t : &tBuf;
    if (!landed && !bracketed) {
        if (!fallback)
            return 0;
        // The end lying less far along u; the reference parameter stays as it is.
        double Ca[2], Cb[2];
        Evaluate(Ca, a, nullptr, nullptr);
        Evaluate(Cb, b, nullptr, nullptr);
        *tOut = DotProduct(u, Ca, 2) < DotProduct(u, Cb, 2) ? a : b;
        if (point)
            Evaluate(point, *tOut, nullptr, nullptr);
        return 1;
    }

    if (bracketed) {
        result = hi;
        while (hi - lo > 1e-5) {
            double m = (lo + hi) / 2.0;
            result = m;
            if (m <= lo || m >= hi)
                break;
            double sm = slope(m);
            if (std::fabs(sm) < 1e-4)
                break;
            if (sLo * sm < 0.0) {
                hi = m;
            } else {
                lo = m;
                sLo = sm;
            }
        }
    }

    *tOut = result;
    if (point)
        Evaluate(point, result, nullptr, nullptr);
    if (mode == 1)
        m_refParam = result;
    return 1;
}

int CCurve::MatchTan(const double* v, double* t, double* point, double a, double b,
                     bool trace) const
{
    WholeRange(a, b);
    double n[2];
    NormalOf(v, n);
    const double step = (b - a) / 15.0;

    double result = 0.0;
    bool landed = false;
    bool bracketed = false;
    double lo = 0.0, hi = 0.0, sLo = 0.0, sLast = 0.0;
    double tPrev = a, sPrev = 0.0;
    for (int i = 0; i < 16; ++i) {
        double ti = a + i * step;
        double T[2];
        UnitTangentAt(*this, ti, T);
        double si = DotProduct(n, T, 2);
        // A tangent against v is no match, but its value may still open the
        // bracket of the next sample.
        if (DotProduct(v, T, 2) >= 0.0) {
            if (std::fabs(si) < 1e-6) {
                if (trace)
                    DebugPrint(0, "MatchTan landed right on it!");
                result = ti;
                landed = true;
                break;
            }
            if (i > 0 && sPrev * si < 0.0) {
                lo = tPrev;
                hi = ti;
                sLo = sPrev;
                sLast = si;
                bracketed = true;
                break;
            }
        }
        tPrev = ti;
        sPrev = si;
    }
    if (!landed && !bracketed) {
        if (trace)
            DebugPrint(0, "MatchTan did not find bracket!");
        return 0;
    }

    if (bracketed) {
        result = hi;
        bool found = false;
        while (hi - lo > 1e-7) {
            double m = (lo + hi) / 2.0;
            result = m;
            if (m <= lo || m >= hi)
                break;
            double T[2];
            UnitTangentAt(*this, m, T);
            sLast = DotProduct(n, T, 2);
            if (std::fabs(sLast) < 1e-5) {
                if (trace)
                    DebugPrint(0, "MatchTan found it.  dot product %f!", sLast);
                found = true;
                break;
            }
            if (sLo * sLast < 0.0) {
                hi = m;
            } else {
                lo = m;
                sLo = sLast;
            }
        }
        if (!found && trace)
            DebugPrint(0, "MatchTan fell through cracks!  Last de was %lf", sLast);
    }

    if (t)
        *t = result;
    if (point)
        Evaluate(point, result, nullptr, nullptr);
    return 1;
}

int CCurve::SearchExtremePoint(const double* v, double* t, double* point, double a, double b,
                               bool fallback)
{
    int type = GetType();
    if (type == kArc || type == kPointCircle)
        return 0;
    WholeRange(a, b);
    double u[2];
    Normalize(u, v, 2);
    const double step = (b - a) / 19.0;
    double best = 0.0;
    double tBest = a;
    for (int i = 0; i < 20; ++i) {
        double ti = a + i * step;
        double C[2];
        Evaluate(C, ti, nullptr, nullptr);
        double along = DotProduct(u, C, 2);
        if (i == 0 || along > best) {
            best = along;
            tBest = ti;
        }
    }
    return FindExtremePoint(u, t, point, std::max(a, tBest - step), std::min(b, tBest + step), 0,
                            fallback);
}

double CCurve::MaxNormalDistance(const CCurve* B, double* point, int mode, double* t, double a,
                                 double b, double c, double d) const
{
    if (!B)
        return -1.0;
    if (a == 0.0 && b == 0.0) {
        WholeRange(a, b);
        if (mode != 0) {
            double trim = 0.01 * (b - a);
            a += trim;
            b -= trim;
        }
    }
    const double tol = 1e-5 * (b - a);
    double Ca[2], Cb[2];
    Evaluate(Ca, a, nullptr, nullptr);
    Evaluate(Cb, b, nullptr, nullptr);
    const double chord = Distance(Cb, Ca, 2);
    const double step = (b - a) / 24.0;

    // Distance along the normal at s to where that normal line meets B. Every
    // crossing brackets on B over [c, d] alike: its points there are kept.
    LineSamples kept;
    auto normalDistance = [&](double s, bool* hit) {
        double C[2], dv[2];
        Evaluate(C, s, dv, nullptr);
        double N[2];
        NormalOf(dv, N);
        double dist = 0.0;
        bool met = CrossLine(*B, C, N, nullptr, c, d, nullptr, &dist, false, false, &kept) != 0;
        if (hit)
            *hit = met;
        return met ? dist : -1e20;
    };

    double D[25];
    int best = -1;
    for (int i = 0; i < 25; ++i) {
        bool hit = false;
        D[i] = normalDistance(a + i * step, &hit);
        if (hit && D[i] < chord / 2.0 && (best < 0 || D[i] > D[best]))
            best = i;
    }
    if (best < 0)
        return -1e20;

    double lo, hi, fLo, fHi;
    double tBest = a + best * step;
    double fBest = D[best];
    if (best == 0) {
        lo = a;
        hi = a + step;
        fLo = D[0];
        fHi = D[1];
    } else if (best == 24) {
        lo = b - step;
        hi = b;
        fLo = D[23];
        fHi = D[24];
    } else {
        lo = tBest - step;
        hi = tBest + step;
        fLo = D[best - 1];
        fHi = D[best + 1];
    }

    // Shrinking search on the window, keeping the largest value seen at its
    // ends or third points.
    while (hi - lo > tol) {
        if (lo < a)
            lo = a;
        if (hi > b)
            hi = b;
        const double third = 0.3333 * (hi - lo);
        const double f1 = normalDistance(lo + third, nullptr);
        const double f2 = normalDistance(hi - third, nullptr);
        if (fLo >= f1 && fLo >= f2 && fLo >= fHi) {
            tBest = lo;
            fBest = fLo;
            const double centre = lo;
            lo = centre - third;
            hi = centre + third;
            fHi = f1;
            fLo = normalDistance(lo, nullptr);
        } else if (f1 >= fLo && f1 >= f2 && f1 >= fHi) {
            tBest = lo + third;
            fBest = f1;
            hi = hi - third;
            fHi = f2;
        } else if (f2 >= fLo && f2 >= f1 && f2 >= fHi) {
            tBest = hi - third;
            fBest = f2;
            lo = lo + third;
            fLo = f1;
        } else {
            tBest = hi;
            fBest = fHi;
            const double centre = hi;
            lo = centre - third;
            hi = centre + third;
            fLo = f2;
            fHi = normalDistance(hi, nullptr);
        }
    }

    double C[2];
    Evaluate(C, tBest, nullptr, nullptr);
    if (t)
        *t = tBest;
    if (mode == 1) {
        if (point) {
            point[0] = C[0];
            point[1] = C[1];
        }
        return 2.0 * fBest;
    }
    double Q[2];
    B->ClosestPoint(C, Q, nullptr, nullptr, c, d, 200);
    if (point) {
        point[0] = (C[0] + Q[0]) / 2.0;
        point[1] = (C[1] + Q[1]) / 2.0;
    }
    return fBest;
}

void CCurve::Trace(int n, double a, double b) const
{
    WholeRange(a, b);
    if (n < 1)
        return;
    double prev[2];
    Evaluate(prev, a, nullptr, nullptr);
    for (int i = 1; i <= n; ++i) {
        double cur[2];
        Evaluate(cur, a + i * (b - a) / n, nullptr, nullptr);
        DebugPrint(0, (i % 2) ? "8 %f %f %f %f" : "9 %f %f %f %f", prev[0], prev[1], cur[0],
                   cur[1]);
        prev[0] = cur[0];
        prev[1] = cur[1];
    }
}
