// Minimax rigid fit: translation-only results against a brute-force smallest enclosing
// circle, recovery of known rigid motions, weights and the degenerate sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "geometry/Matrix.h"
#include "geometry/MinMaxFit.h"
#include "geometry/Transform.h"
#include "geometry/Vector.h"
#include "samples/generate/Naca4.h"

namespace min_max_fit_test {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Pt {
    double x, y;
};

struct Circle {
    double x, y, r;
};

// Smallest circle enclosing all points, by trying every circle through two or three
// of them: slow and plainly right.
Circle BruteForceEnclosingCircle(const std::vector<Pt>& p)
{
    const double slack = 1e-12;
    auto contains = [&](const Circle& c) {
        for (const Pt& q : p)
            if (std::hypot(q.x - c.x, q.y - c.y) > c.r + slack * (1.0 + c.r))
                return false;
        return true;
    };
    Circle best{0, 0, 1e300};
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            Circle c{(p[i].x + p[j].x) / 2, (p[i].y + p[j].y) / 2,
                     std::hypot(p[i].x - p[j].x, p[i].y - p[j].y) / 2};
            if (c.r < best.r && contains(c))
                best = c;
            for (std::size_t k = j + 1; k < n; ++k) {
                const double ax = p[i].x, ay = p[i].y, bx = p[j].x, by = p[j].y, cx = p[k].x,
                             cy = p[k].y;
                const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
                if (std::fabs(d) < 1e-14)
                    continue;
                const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
                Circle cc{(a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d,
                          (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d, 0};
                cc.r = std::hypot(ax - cc.x, ay - cc.y);
                if (cc.r < best.r && contains(cc))
                    best = cc;
            }
        }
    return best;
}

// A solver loaded with the given points and weights (all 1 when empty).
struct Problem {
    std::vector<Pt> nominal, measured;
    std::vector<double> weights;

    bool Solve(bool translationOnly, std::vector<Pt>& fitted, CTransform& transform) const
    {
        const int n = static_cast<int>(nominal.size());
        CMatrix nom(n, 2), mea(n, 2), fit(n, 2);
        CVector w(n);
        for (int i = 0; i < n; ++i) {
            nom[i][0] = nominal[i].x;
            nom[i][1] = nominal[i].y;
            mea[i][0] = measured[i].x;
            mea[i][1] = measured[i].y;
            w[i] = weights.empty() ? 1.0 : weights[i];
        }
        CMinMaxFit solver(n);
        solver.SetData(nom, mea, w, transform);
        bool ok = solver.Solve(translationOnly);
        solver.GetResult(fit, transform);
        fitted.resize(n);
        for (int i = 0; i < n; ++i)
            fitted[i] = {fit[i][0], fit[i][1]};
        return ok;
    }
    // Largest weighted distance between nominal and fitted points.
    double Objective(const std::vector<Pt>& fitted) const
    {
        double m = 0;
        for (std::size_t i = 0; i < fitted.size(); ++i) {
            double w = weights.empty() ? 1.0 : weights[i];
            m = std::max(m, std::fabs(w) * std::hypot(nominal[i].x - fitted[i].x,
                                                      nominal[i].y - fitted[i].y));
        }
        return m;
    }
};

Pt Apply(const CTransform& t, Pt p)
{
    double in[2] = {p.x, p.y}, out[2];
    t.Transform(in, 1, out);
    return {out[0], out[1]};
}

Pt Rigid(Pt p, double angle, double tx, double ty)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * p.x - s * p.y + tx, s * p.x + c * p.y + ty};
}

// Points on an airfoil-like closed shape (a cambered ellipse), the nominal set.
std::vector<Pt> ShapePoints(int n)
{
    std::vector<Pt> p;
    for (int i = 0; i < n; ++i) {
        double t = 2 * kPi * i / n;
        double x = 2.0 * std::cos(t);
        double y = 0.3 * std::sin(t) + 0.2 * (1 - x * x / 4);
        p.push_back({x + 0.5, y - 0.1});
    }
    return p;
}

// Minimum of a convex function of two variables by nested ternary searches (the
// inner minimum over y is convex in x): slow and plainly right.
double ConvexMinimum2D(const std::function<double(double, double)>& f, double half)
{
    auto ternary = [](const std::function<double(double)>& g, double lo, double hi) {
        for (int i = 0; i < 80; ++i) {
            double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (g(m1) < g(m2))
                hi = m2;
            else
                lo = m1;
        }
        return g((lo + hi) / 2);
    };
    auto inner = [&](double x) {
        return ternary([&](double y) { return f(x, y); }, -half, half);
    };
    return ternary(inner, -half, half);
}

TEST(MinMaxFitTest, TranslationOnlyWithEqualWeightsIsTheSmallestEnclosingCircle)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int trial = 0; trial < 40; ++trial) {
        const int n = 3 + trial % 14;
        Problem pr;
        std::vector<Pt> dev;
        for (int i = 0; i < n; ++i) {
            Pt m{5 * u(rng), 5 * u(rng)};
            // Deviations in an elongated cloud with an offset, so the circle is
            // sometimes fixed by two points and sometimes by three.
            Pt d{0.3 + 0.2 * u(rng), -0.1 + 0.05 * (trial % 3 + 1) * u(rng)};
            pr.measured.push_back(m);
            pr.nominal.push_back({m.x + d.x, m.y + d.y});
            dev.push_back(d);
        }
        Circle c = BruteForceEnclosingCircle(dev);
        std::vector<Pt> fitted;
        CTransform t;
        ASSERT_TRUE(pr.Solve(true, fitted, t)) << trial;
        EXPECT_NEAR(pr.Objective(fitted), c.r, 1e-9) << "trial " << trial << " n " << n;
        EXPECT_NEAR(t.m_offset[0], c.x, 1e-6) << trial;
        EXPECT_NEAR(t.m_offset[1], c.y, 1e-6) << trial;
        EXPECT_NEAR(t.m_rotation[0][0], 1.0, 1e-12);
        EXPECT_NEAR(t.m_rotation[1][0], 0.0, 1e-12);
        // The transform carries every measured point onto its fitted point.
        for (int i = 0; i < n; ++i) {
            Pt q = Apply(t, pr.measured[i]);
            EXPECT_NEAR(q.x, fitted[i].x, 1e-9);
            EXPECT_NEAR(q.y, fitted[i].y, 1e-9);
        }
    }
}

TEST(MinMaxFitTest, WeightedTranslationOnlyMatchesABruteForceMinimum)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int trial = 0; trial < 20; ++trial) {
        const int n = 4 + trial % 9;
        Problem pr;
        for (int i = 0; i < n; ++i) {
            Pt m{3 * u(rng), 3 * u(rng)};
            pr.measured.push_back(m);
            pr.nominal.push_back({m.x + 0.1 + 0.2 * u(rng), m.y + 0.2 * u(rng)});
            pr.weights.push_back(1.0 + 1.5 * (u(rng) + 1.0));  // 1 .. 4
        }
        auto f = [&](double tx, double ty) {
            double m = 0;
            for (int i = 0; i < n; ++i)
                m = std::max(m, pr.weights[i] * std::hypot(pr.nominal[i].x - pr.measured[i].x - tx,
                                                           pr.nominal[i].y - pr.measured[i].y - ty));
            return m;
        };
        const double best = ConvexMinimum2D(f, 1.0);
        std::vector<Pt> fitted;
        CTransform t;
        ASSERT_TRUE(pr.Solve(true, fitted, t));
        // Within the solver's epsilon of the true minimum.
        EXPECT_NEAR(pr.Objective(fitted), best, 1e-7) << "trial " << trial;
    }
}

TEST(MinMaxFitTest, RecoversAKnownRigidMotion)
{
    struct Case {
        double angle, tx, ty;
        int n;
    } cases[] = {{0.05, 0.2, -0.1, 40}, {-0.3, 1.0, 2.0, 60}, {0.0, -0.5, 0.25, 25},
                 {0.7, 0.0, 0.0, 80}, {-1.2, 3.0, -4.0, 30}};
    for (const Case& c : cases) {
        Problem pr;
        pr.nominal = ShapePoints(c.n);
        // The measured section is the nominal one moved away; the fit must move it back.
        for (const Pt& p : pr.nominal)
            pr.measured.push_back(Rigid(p, c.angle, c.tx, c.ty));
        std::vector<Pt> fitted;
        CTransform t;
        ASSERT_TRUE(pr.Solve(false, fitted, t));
        EXPECT_LT(pr.Objective(fitted), 1e-6) << c.angle;
        EXPECT_NEAR(std::atan2(t.m_rotation[1][0], t.m_rotation[0][0]), -c.angle, 1e-6);
        for (std::size_t i = 0; i < pr.nominal.size(); ++i) {
            Pt q = Apply(t, pr.measured[i]);
            EXPECT_NEAR(q.x, pr.nominal[i].x, 1e-6);
            EXPECT_NEAR(q.y, pr.nominal[i].y, 1e-6);
        }
    }
}

// With noise no motion is exact; the result must be the best rigid motion, here found
// by scanning the angle and taking the exact translation (smallest enclosing circle)
// at each angle.
TEST(MinMaxFitTest, NoisyRigidMotionReachesTheBruteForceMinimum)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int trial = 0; trial < 8; ++trial) {
        Problem pr;
        pr.nominal = ShapePoints(24);
        const double angle = 0.2 * u(rng);
        for (const Pt& p : pr.nominal) {
            Pt m = Rigid(p, angle, 0.3, -0.2);
            pr.measured.push_back({m.x + 0.02 * u(rng), m.y + 0.02 * u(rng)});
        }
        auto radiusAt = [&](double a) {
            std::vector<Pt> dev;
            for (std::size_t i = 0; i < pr.nominal.size(); ++i) {
                Pt r = Rigid(pr.measured[i], a, 0, 0);
                dev.push_back({pr.nominal[i].x - r.x, pr.nominal[i].y - r.y});
            }
            return BruteForceEnclosingCircle(dev).r;
        };
        // Coarse scan, then golden-section refinement around the best angle.
        double best = -angle, bestValue = radiusAt(best);
        for (int i = -40; i <= 40; ++i) {
            double a = -angle + i * 0.001;
            double v = radiusAt(a);
            if (v < bestValue) {
                bestValue = v;
                best = a;
            }
        }
        double lo = best - 0.001, hi = best + 0.001;
        for (int i = 0; i < 60; ++i) {
            double m1 = lo + 0.382 * (hi - lo), m2 = lo + 0.618 * (hi - lo);
            if (radiusAt(m1) < radiusAt(m2))
                hi = m2;
            else
                lo = m1;
        }
        bestValue = std::min(bestValue, radiusAt((lo + hi) / 2));

        std::vector<Pt> fitted;
        CTransform t;
        ASSERT_TRUE(pr.Solve(false, fitted, t));
        const double got = pr.Objective(fitted);
        EXPECT_LE(got, bestValue * (1 + 1e-4) + 1e-9) << "trial " << trial;
        EXPECT_GE(got, bestValue * (1 - 1e-6) - 1e-9) << "trial " << trial;
    }
}

TEST(MinMaxFitTest, WeightedRigidMotionReachesTheBruteForceMinimum)
{
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int trial = 0; trial < 2; ++trial) {
        Problem pr;
        pr.nominal = ShapePoints(16);
        const double angle = 0.1 * u(rng);
        for (const Pt& p : pr.nominal) {
            Pt m = Rigid(p, angle, -0.1, 0.2);
            pr.measured.push_back({m.x + 0.02 * u(rng), m.y + 0.02 * u(rng)});
            pr.weights.push_back(2.0 + u(rng));
        }
        // At a fixed angle the best translation is a convex problem.
        auto valueAt = [&](double a) {
            std::vector<Pt> r;
            for (const Pt& m : pr.measured)
                r.push_back(Rigid(m, a, 0, 0));
            auto f = [&](double tx, double ty) {
                double v = 0;
                for (std::size_t i = 0; i < r.size(); ++i)
                    v = std::max(v, pr.weights[i] * std::hypot(pr.nominal[i].x - r[i].x - tx,
                                                               pr.nominal[i].y - r[i].y - ty));
                return v;
            };
            return ConvexMinimum2D(f, 2.0);
        };
        double best = -angle, bestValue = valueAt(best);
        for (int i = -10; i <= 10; ++i) {
            double v = valueAt(-angle + i * 0.002);
            if (v < bestValue) {
                bestValue = v;
                best = -angle + i * 0.002;
            }
        }
        double lo = best - 0.002, hi = best + 0.002;
        for (int i = 0; i < 40; ++i) {
            double m1 = lo + 0.382 * (hi - lo), m2 = lo + 0.618 * (hi - lo);
            if (valueAt(m1) < valueAt(m2))
                hi = m2;
            else
                lo = m1;
        }
        bestValue = std::min(bestValue, valueAt((lo + hi) / 2));

        std::vector<Pt> fitted;
        CTransform t;
        ASSERT_TRUE(pr.Solve(false, fitted, t));
        const double got = pr.Objective(fitted);
        EXPECT_LE(got, bestValue * (1 + 1e-4)) << "trial " << trial;
        EXPECT_GE(got, bestValue * (1 - 1e-6)) << "trial " << trial;
    }
}

TEST(MinMaxFitTest, ShiftedCopyMovesBackInOneStep)
{
    Problem pr;
    pr.measured = {{0, 0}, {1, 0}, {1, 1}, {0, 2}};
    for (const Pt& p : pr.measured)
        pr.nominal.push_back({p.x + 0.1, p.y});
    std::vector<Pt> fitted;
    CTransform t;
    ASSERT_TRUE(pr.Solve(true, fitted, t));
    EXPECT_NEAR(t.m_offset[0], 0.1, 1e-15);
    EXPECT_NEAR(t.m_offset[1], 0.0, 1e-15);
    EXPECT_LT(pr.Objective(fitted), 1e-15);
}

TEST(MinMaxFitTest, ZeroWeightPointDoesNotPullTheFit)
{
    // Tolerance 10000 for the wild point: its ratio 3e-4 stays below the others'.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-0.01, 0.01);
    Problem pr;
    pr.nominal = ShapePoints(20);
    for (const Pt& p : pr.nominal) {
        Pt m = Rigid(p, 0.1, 0.05, 0.0);
        pr.measured.push_back({m.x + u(rng), m.y + u(rng)});
    }
    Problem without = pr;
    without.nominal.erase(without.nominal.begin() + 7);
    without.measured.erase(without.measured.begin() + 7);
    pr.measured[7].y += 3.0;
    pr.weights.assign(20, 1.0);
    pr.weights[7] = 0.0;
    std::vector<Pt> fitted, fitted2;
    CTransform t, t2;
    ASSERT_TRUE(pr.Solve(false, fitted, t));
    ASSERT_TRUE(without.Solve(false, fitted2, t2));
    EXPECT_NEAR(t.m_offset[0], t2.m_offset[0], 1e-9);
    EXPECT_NEAR(t.m_offset[1], t2.m_offset[1], 1e-9);
    EXPECT_NEAR(t.m_rotation[1][0], t2.m_rotation[1][0], 1e-9);
    EXPECT_GT(pr.Objective(fitted), 1e-3);  // the noise, not the wild point
}

TEST(MinMaxFitTest, HeavierPointsLieCloser)
{
    // Two points pulled apart: the minimax shift balances w1 d1 = w2 d2.
    Problem pr;
    pr.measured = {{0, 0}, {1, 0}};
    pr.nominal = {{0, 0}, {1.3, 0}};
    pr.weights = {1.0, 2.0};
    std::vector<Pt> fitted;
    CTransform t;
    ASSERT_TRUE(pr.Solve(true, fitted, t));
    // d1 = s, d2 = 0.3 - s with 1 * s = 2 * (0.3 - s): s = 0.2.
    EXPECT_NEAR(t.m_offset[0], 0.2, 1e-12);
    EXPECT_NEAR(pr.Objective(fitted), 0.2, 1e-12);
}

TEST(MinMaxFitTest, OnePointFailsAndKeepsTheStartTransform)
{
    CMatrix nom(1, 2), mea(1, 2), fit(1, 2);
    CVector w(1);
    nom[0][0] = 1.0;
    w[0] = 1.0;
    CTransform start;
    start.RotateAboutAxis(2, 0.25);
    start.m_offset[0] = 3.0;
    start.m_offset[1] = 4.0;
    CMinMaxFit solver(1);
    solver.SetData(nom, mea, w, start);
    EXPECT_FALSE(solver.Solve(false));
    CTransform out;
    solver.GetResult(fit, out);
    EXPECT_DOUBLE_EQ(out.m_offset[0], 3.0);
    EXPECT_DOUBLE_EQ(out.m_offset[1], 4.0);
    EXPECT_DOUBLE_EQ(out.m_rotation[1][0], std::sin(0.25));
    EXPECT_DOUBLE_EQ(out.m_origin[0], 0.0);
}

TEST(MinMaxFitTest, TwoPointsAreSolved)
{
    Problem pr;
    pr.nominal = {{0, 0}, {2, 0}};
    pr.measured = {Rigid({0, 0}, 0.4, 1, 1), Rigid({2, 0}, 0.4, 1, 1)};
    std::vector<Pt> fitted;
    CTransform t;
    ASSERT_TRUE(pr.Solve(false, fitted, t));
    EXPECT_LT(pr.Objective(fitted), 1e-6);
}

TEST(MinMaxFitTest, IdenticalSetsGiveTheIdentity)
{
    Problem pr;
    pr.nominal = ShapePoints(12);
    pr.measured = pr.nominal;
    for (bool translationOnly : {true, false}) {
        std::vector<Pt> fitted;
        CTransform t;
        t.m_offset[0] = 9.0;  // replaced by the solve
        ASSERT_TRUE(pr.Solve(translationOnly, fitted, t));
        EXPECT_NEAR(t.m_offset[0], 0.0, 1e-12);
        EXPECT_NEAR(t.m_offset[1], 0.0, 1e-12);
        EXPECT_NEAR(t.m_rotation[0][0], 1.0, 1e-15);
        EXPECT_NEAR(t.m_rotation[0][1], 0.0, 1e-12);
        EXPECT_LT(pr.Objective(fitted), 1e-15);
    }
}

TEST(MinMaxFitTest, NonFiniteInputEndsTheSolve)
{
    Problem pr;
    pr.nominal = ShapePoints(10);
    for (const Pt& p : pr.nominal)
        pr.measured.push_back(Rigid(p, 0.1, 0.2, 0.0));
    pr.measured[3].x = std::nan("");
    std::vector<Pt> fitted;
    CTransform t;
    t.m_offset[0] = 0.5;
    // Whatever it decides, it must return, and on failure leave the start state.
    if (!pr.Solve(false, fitted, t)) {
        EXPECT_DOUBLE_EQ(t.m_offset[0], 0.5);
        EXPECT_DOUBLE_EQ(fitted[0].x, pr.measured[0].x);
    }
}

}  // namespace

namespace {

// Smallest circle enclosing the points (Welzl's incremental construction): exact.
Circle EnclosingCircle(std::vector<Pt> p)
{
    auto inside = [](const Circle& c, const Pt& q) {
        return std::hypot(q.x - c.x, q.y - c.y) <= c.r * (1 + 1e-14) + 1e-15;
    };
    auto two = [](const Pt& a, const Pt& b) {
        return Circle{(a.x + b.x) / 2, (a.y + b.y) / 2, std::hypot(a.x - b.x, a.y - b.y) / 2};
    };
    auto three = [&](const Pt& a, const Pt& b, const Pt& c) {
        const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
        const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
        Circle r{(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                 (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d, 0};
        r.r = std::hypot(a.x - r.x, a.y - r.y);
        return r;
    };
    std::mt19937 rng(1);
    std::shuffle(p.begin(), p.end(), rng);
    Circle c{p[0].x, p[0].y, 0};
    for (std::size_t i = 1; i < p.size(); ++i) {
        if (inside(c, p[i]))
            continue;
        c = {p[i].x, p[i].y, 0};
        for (std::size_t j = 0; j < i; ++j) {
            if (inside(c, p[j]))
                continue;
            c = two(p[i], p[j]);
            for (std::size_t k = 0; k < j; ++k)
                if (!inside(c, p[k]))
                    c = three(p[i], p[j], p[k]);
        }
    }
    return c;
}

// A NACA 4412 section of n point pairs: nominal points and measured ones moved by
// angle and (tx, ty) with noise along the normals.
Problem NacaProblem(int n, double angle, double tx, double ty, double noise, std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const Naca4 naca = Naca4::FromDigits(4412);
    Problem pr;
    for (int i = 0; i < n; ++i) {
        const bool upper = i < n / 2;
        const int k = upper ? i : i - n / 2;
        const double xc = 0.5 * (1 - std::cos(kPi * (k + 0.5) / (n / 2)));
        auto at = [&](double x) {
            const double th = std::atan(naca.CamberSlope(x)), yt = naca.HalfThickness(x);
            const double s = upper ? 1.0 : -1.0;
            return Pt{x - s * yt * std::sin(th), naca.Camber(x) + s * yt * std::cos(th)};
        };
        const Pt p = at(xc), q = at(xc + 1e-7);
        const double len = std::hypot(q.x - p.x, q.y - p.y);
        const double e = noise * u(rng);
        const Pt m{p.x + e * (q.y - p.y) / len, p.y - e * (q.x - p.x) / len};
        pr.nominal.push_back(p);
        pr.measured.push_back(Rigid(m, angle, tx, ty));
    }
    return pr;
}

// The least weighted radius max w_i |p_i - c| over the centre c, exactly: the optimum
// is fixed by one, two or three points with equal weighted distances. Starting from
// one point, the farthest point outside is added and the optimum of the basis and that
// point is found among all its subsets; the radius grows at every step, so it ends.
double WeightedCentreRadius(const std::vector<Pt>& p, const std::vector<double>& w)
{
    struct Cand {
        double x, y;
        std::vector<int> basis;
    };
    auto radiusOver = [&](const std::vector<int>& idx, double x, double y) {
        double r = 0;
        for (int i : idx)
            r = std::max(r, w[i] * std::hypot(p[i].x - x, p[i].y - y));
        return r;
    };
    // Points where three weighted distances are equal: w_i^2 |c - p_i|^2 = m for all
    // three; the differences of the equations are linear in (c, m), the first is then
    // a quadratic in m.
    auto equalThree = [&](int a, int b, int c, std::vector<Cand>& out) {
        const int id[3] = {a, b, c};
        double A[2][2], r[2], s[2];  // A c = r + m s
        for (int k = 0; k < 2; ++k) {
            const Pt &u = p[id[0]], &v = p[id[k + 1]];
            const double wu = w[id[0]] * w[id[0]], wv = w[id[k + 1]] * w[id[k + 1]];
            // |c - u|^2 - m / wu = |c - v|^2 - m / wv
            A[k][0] = 2 * (v.x - u.x);
            A[k][1] = 2 * (v.y - u.y);
            r[k] = v.x * v.x + v.y * v.y - u.x * u.x - u.y * u.y;
            s[k] = 1 / wu - 1 / wv;
        }
        const double det = A[0][0] * A[1][1] - A[0][1] * A[1][0];
        if (det == 0)
            return;
        const double ex = (r[0] * A[1][1] - r[1] * A[0][1]) / det - p[a].x;
        const double ey = (A[0][0] * r[1] - A[1][0] * r[0]) / det - p[a].y;
        const double fx = (s[0] * A[1][1] - s[1] * A[0][1]) / det;
        const double fy = (A[0][0] * s[1] - A[1][0] * s[0]) / det;
        // |e + m f|^2 = m / w_a^2
        const double qa = fx * fx + fy * fy, qb = 2 * (ex * fx + ey * fy) - 1 / (w[a] * w[a]),
                     qc = ex * ex + ey * ey;
        std::vector<double> ms;
        if (qa == 0) {
            if (qb != 0)
                ms.push_back(-qc / qb);
        } else {
            const double disc = qb * qb - 4 * qa * qc;
            if (disc < 0)
                return;
            ms.push_back((-qb + std::sqrt(disc)) / (2 * qa));
            ms.push_back((-qb - std::sqrt(disc)) / (2 * qa));
        }
        for (double m : ms)
            if (m >= 0)
                out.push_back({p[a].x + ex + m * fx, p[a].y + ey + m * fy, {a, b, c}});
    };
    std::vector<int> basis{0};
    double cx = p[0].x, cy = p[0].y, radius = 0;
    for (int iter = 0; iter < 10000; ++iter) {
        int worst = -1;
        double far = radius * (1 + 1e-14);
        for (std::size_t i = 0; i < p.size(); ++i) {
            const double d = w[i] * std::hypot(p[i].x - cx, p[i].y - cy);
            if (d > far) {
                far = d;
                worst = static_cast<int>(i);
            }
        }
        if (worst < 0)
            return radius;
        std::vector<int> set = basis;
        set.push_back(worst);
        std::vector<Cand> cands;
        for (std::size_t i = 0; i < set.size(); ++i) {
            for (std::size_t j = i + 1; j < set.size(); ++j) {
                const int a = set[i], b = set[j];
                const double t = w[b] / (w[a] + w[b]);  // w_a |c - a| = w_b |c - b|
                cands.push_back({p[a].x + t * (p[b].x - p[a].x), p[a].y + t * (p[b].y - p[a].y), {a, b}});
                for (std::size_t k = j + 1; k < set.size(); ++k)
                    equalThree(a, b, set[k], cands);
            }
        }
        double best = 1e300;
        for (const Cand& c : cands) {
            const double r = radiusOver(set, c.x, c.y);
            if (r < best) {
                best = r;
                cx = c.x;
                cy = c.y;
                basis = c.basis;
            }
        }
        radius = best;
    }
    return radius;
}

// The minimax optimum over the turn angle near a, each angle with its exact best
// translation: a scan, then golden sections down to rounding.
double RigidOptimum(const Problem& pr, double a, double halfWidth)
{
    const std::vector<double> w =
        pr.weights.empty() ? std::vector<double>(pr.nominal.size(), 1.0) : pr.weights;
    auto valueAt = [&](double angle) {
        std::vector<Pt> dev;
        for (std::size_t i = 0; i < pr.nominal.size(); ++i) {
            const Pt r = Rigid(pr.measured[i], angle, 0, 0);
            dev.push_back({pr.nominal[i].x - r.x, pr.nominal[i].y - r.y});
        }
        return WeightedCentreRadius(dev, w);
    };
    double best = a, bestValue = valueAt(a);
    const int steps = 10;
    for (int i = -steps; i <= steps; ++i) {
        const double v = valueAt(a + halfWidth * i / steps);
        if (v < bestValue) {
            bestValue = v;
            best = a + halfWidth * i / steps;
        }
    }
    const double g = 0.3819660112501051;
    double lo = best - halfWidth / steps, hi = best + halfWidth / steps;
    double m1 = lo + g * (hi - lo), m2 = hi - g * (hi - lo);
    double f1 = valueAt(m1), f2 = valueAt(m2);
    while (hi - lo > 1e-13) {
        if (f1 < f2) {
            hi = m2;
            m2 = m1;
            f2 = f1;
            m1 = lo + g * (hi - lo);
            f1 = valueAt(m1);
        } else {
            lo = m1;
            m1 = m2;
            f1 = f2;
            m2 = hi - g * (hi - lo);
            f2 = valueAt(m2);
        }
    }
    return std::min({bestValue, f1, f2});
}

}  // namespace

// A NACA 4412 section moved by 0.5 degrees and (0.03, -0.02) with noise along the
// normals: the fit reaches the minimax optimum of turn and shift, weighted or not.
// The alternation of steps alone stopped above it in some draws (by up to 3e-5), and
// with the translation step's active-set tolerance each turn was judged to only 1e-7.
TEST(MinMaxFitTest, NacaSectionReachesTheRigidOptimum)
{
    struct Case {
        unsigned seed;
        int draws;
        bool weighted;
    } cases[] = {{1, 200, false}, {2, 20, true}};
    const double angle = 0.5 * kPi / 180.0;
    for (const Case& c : cases) {
        std::mt19937 rng(c.seed);
        std::uniform_real_distribution<double> w(1.0, 3.0);
        for (int draw = 0; draw < c.draws; ++draw) {
            Problem pr = NacaProblem(126, angle, 0.03, -0.02, 0.005, rng);
            if (c.weighted)
                for (std::size_t i = 0; i < pr.nominal.size(); ++i)
                    pr.weights.push_back(w(rng));
            std::vector<Pt> fitted;
            CTransform t;
            ASSERT_TRUE(pr.Solve(false, fitted, t));
            // The reference's exact centre, checked against Welzl's enclosing circle
            // and, with weights, against a search over the shift.
            std::vector<Pt> dev;
            for (std::size_t i = 0; i < pr.nominal.size(); ++i)
                dev.push_back({pr.nominal[i].x - pr.measured[i].x, pr.nominal[i].y - pr.measured[i].y});
            const Circle circle = EnclosingCircle(dev);
            if (!c.weighted) {
                ASSERT_NEAR(WeightedCentreRadius(dev, std::vector<double>(dev.size(), 1.0)),
                            circle.r, 1e-14);
            } else if (draw < 5) {
                auto f = [&](double tx, double ty) {
                    double v = 0;
                    for (std::size_t i = 0; i < dev.size(); ++i)
                        v = std::max(v, pr.weights[i] * std::hypot(dev[i].x - circle.x - tx,
                                                                   dev[i].y - circle.y - ty));
                    return v;
                };
                ASSERT_NEAR(WeightedCentreRadius(dev, pr.weights), ConvexMinimum2D(f, 0.05), 1e-12);
            }
            const double want = RigidOptimum(pr, -angle, 0.005);
            EXPECT_NEAR(pr.Objective(fitted), want, 1e-9)
                << (c.weighted ? "weighted" : "plain") << " draw " << draw;
        }
    }
}

}  // namespace min_max_fit_test
