// Inscribed circles between curves: one circle, a chain of centres and the
// centres inside one edge window. They work through the curve interface and
// the generic searches only, so any curve kind can be a side or an edge.
#include "geometry/InscribedCircle.h"

#include <cmath>
#include <utility>
#include <vector>

#include "geometry/Curve.h"
#include "geometry/LineCrossing.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"

namespace {

// Unit normal (y, -x) of a tangent (x, y); a zero tangent gives a zero normal.
void NormalOf(const double* tangent, double* normal)
{
    const double v[2] = {tangent[1], -tangent[0]};
    Normalize(normal, v, 2);
}

double Dot2(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1]; }

void Copy2(double* to, const double* from)
{
    to[0] = from[0];
    to[1] = from[1];
}

// Closest-point searches take their range in increasing order; samples keeps
// the sample points of a search repeated over the same range.
double ClosestDistance(const CCurve* curve, const double* P, double a, double b,
                       CurveSamples* samples)
{
    if (b < a)
        std::swap(a, b);
    double Q[2];
    return curve->ClosestPoint(P, Q, nullptr, nullptr, a, b, 50, samples);
}

}  // namespace

int InscribedCircle(const CCurve* A, const CCurve* B, double* centre, double* pA, double* pB,
                    double* radius, double tA, double tb0, double tb1, double* tB,
                    CurveSamples* samples, LineSamples* crossings)
{
    if (!A || !B || !centre || !pA || !pB || !radius)
        return kInscribedNoConverge;
    if (tb1 < tb0)
        std::swap(tb0, tb1);
    // The ends of B's range, for the off-edge tests (the searches take 0, 0 themselves).
    double b0 = tb0, b1 = tb1;
    if (b0 == 0.0 && b1 == 0.0) {
        b0 = B->GetStartParam();
        b1 = B->GetEndParam();
    }

    double dA[2] = {0.0, 0.0};
    A->Evaluate(pA, tA, dA, nullptr);
    double nA[2];
    NormalOf(dA, nA);

    double dB[2] = {0.0, 0.0};
    double tBcur = b0;
    B->ClosestPoint(pA, pB, &tBcur, dB, tb0, tb1, 50, samples);

    // When B's nearest point is not across A's normal, the contact is nearer
    // where that normal meets B.
    bool offEdge = false;
    double v[2] = {pB[0] - pA[0], pB[1] - pA[1]};
    Normalize(v, v, 2);
    if (std::fabs(Dot2(nA, v)) < 0.966) {
        double hit[2];
        double tHit = tBcur;
        if (CrossLine(*B, pA, nA, hit, tb0, tb1, &tHit, nullptr, false, false, crossings)) {
            Copy2(pB, hit);
            double p[2];
            B->Evaluate(p, tHit, dB, nullptr);
        } else {
            double e0[2], e1[2], d0[2] = {0.0, 0.0}, d1[2] = {0.0, 0.0};
            B->Evaluate(e0, b0, d0, nullptr);
            B->Evaluate(e1, b1, d1, nullptr);
            if (Distance(e0, pA, 2) < Distance(e1, pA, 2)) {
                Copy2(pB, e0);
                Copy2(dB, d0);
            } else {
                Copy2(pB, e1);
                Copy2(dB, d1);
            }
            offEdge = true;
        }
    }

    double nB[2];
    NormalOf(dB, nB);
    const bool parallel = IntersectLines(pA, nA, pB, nB, centre) == 0;
    bool midpoint = parallel;
    if (!parallel && !offEdge) {
        const double toCentre[2] = {centre[0] - pA[0], centre[1] - pA[1]};
        const double fromCentre[2] = {pB[0] - centre[0], pB[1] - centre[1]};
        midpoint = Dot2(toCentre, fromCentre) < 0.0;
    }
    if (midpoint) {
        centre[0] = (pA[0] + pB[0]) / 2.0;
        centre[1] = (pA[1] + pB[1]) / 2.0;
    }
    const double across[2] = {pB[0] - pA[0], pB[1] - pA[1]};
    if (Dot2(across, nA) < 0.0) {
        nA[0] = -nA[0];
        nA[1] = -nA[1];
    }

    const double tolerance = A->GetUnits() == 0 ? 25.0 * 1e-7 : 1e-7;
    double hPrev = 1e10;
    double tBPrev = 1e10;
    double r1 = 0.0, r2 = 0.0;
    for (int k = 0; k < 30; ++k) {
        r1 = Distance(centre, pA, 2);
        *radius = r1;
        r2 = B->ClosestPoint(centre, pB, &tBcur, dB, tb0, tb1, k == 0 ? 50 : -1, samples);
        // Stuck at an end of B's range: the circle wants to touch B beyond it.
        if (std::fabs(tBcur - tBPrev) < 1e-8 &&
            (std::fabs(tBcur - b0) < 1e-6 || std::fabs(tBcur - b1) < 1e-6))
            return kInscribedOffEdge;
        tBPrev = tBcur;
        if (k > 0 && std::fabs(r1 - r2) < tolerance) {
            DebugPrint(8, "8 %f %f %f %f r1 %f r2 %f", centre[0], centre[1], pA[0], pA[1], r1, r2);
            DebugPrint(8, "9 %f %f %f %f r1 %f r2 %f", centre[0], centre[1], pB[0], pB[1], r1, r2);
            if (tB)
                *tB = tBcur;
            *radius = (r1 + r2) / 2.0;
            return kInscribedConverged;
        }
        NormalOf(dB, nB);
        if (Dot2(nA, nB) > 0.0) {
            nB[0] = -nB[0];
            nB[1] = -nB[1];
        }
        const double g = Dot2(nA, nB);
        if (std::fabs(1.0 - g) < 1e-18)
            return kInscribedParallel;
        // Distance along nA from pA of the point as far from B's tangent line at pB
        // as from pA.
        const double back[2] = {pA[0] - pB[0], pA[1] - pB[1]};
        double h = Dot2(back, nB) / (1.0 - g);
        // Damp a stalled or oscillating estimate now and then.
        if ((k > 3 && std::fabs(h - hPrev) < 1e-5) || k % 5 == 4)
            h = (r1 + r2) / 2.0;
        hPrev = h;
        centre[0] = pA[0] + h * nA[0];
        centre[1] = pA[1] + h * nA[1];
    }
    if (tB)
        *tB = tBcur;
    DebugPrint(8, "8 %f %f %f %f r1 %f r2 %f (NO CONVERGE)", centre[0], centre[1], pA[0], pA[1],
               r1, r2);
    DebugPrint(8, "9 %f %f %f %f r1 %f r2 %f (NO CONVERGE)", centre[0], centre[1], pB[0], pB[1],
               r1, r2);
    return kInscribedNoConverge;
}

int InscribedCircleChain(int n, const CCurve* A, const CCurve* B, double* x, double* y,
                         double ta0, double ta1, double tb0, double tb1, int endFlag)
{
    if (!A || !B || !x || !y || n < 1)
        return 0;
    const int type = A->GetType();
    if (type == CCurve::kArc || type == CCurve::kPointCircle)
        return 0;
    if (ta0 == 0.0 && ta1 == 0.0) {
        ta0 = A->GetStartParam();
        ta1 = A->GetEndParam();
    }
    if (tb0 == 0.0 && tb1 == 0.0) {
        tb0 = B->GetStartParam();
        tb1 = B->GetEndParam();
    }

    const bool same = A == B;
    // The end point R of a same-curve chain: the reference point when the chain
    // is asked to end there, else found on the way. Without a reference
    // parameter there is nothing to end at, so the end is searched for.
    bool endAtRef = same && endFlag != 0 && A->GetRefParam() != -1.0;
    bool known = false;
    double R[2] = {0.0, 0.0};
    double tR = 0.0;
    if (endAtRef) {
        tR = A->GetRefParam();
        A->Evaluate(R, tR, nullptr, nullptr);
        known = true;
    }

    {
        // A trace segment from P(tP) to Q(tQ) with both parameters.
        auto traceSegment = [](const CCurve* P, double tP, const CCurve* Q, double tQ,
                               const char* format) {
            double p1[2], p2[2];
            P->Evaluate(p1, tP, nullptr, nullptr);
            Q->Evaluate(p2, tQ, nullptr, nullptr);
            DebugPrint(9, format, p1[0], p1[1], p2[0], p2[1], tP, tQ);
        };
        if (same) {
            traceSegment(A, ta0, B, tb1, "9 %f %f %f %f ta0=%f tb1=%f same curve");
            traceSegment(A, ta1, B, tb0, "9 %f %f %f %f ta1=%f tb0=%f same curve");
        } else {
            traceSegment(A, ta0, A, ta1, "9 %f %f %f %f ta0=%f ta1=%f diff curves");
            traceSegment(B, tb0, B, tb1, "9 %f %f %f %f tb0=%f tb1=%f diff curves");
        }
    }

    double tStart = ta0;
    double tEnd = ta1;
    double step = 0.0;
    if (n == 1) {
        step = ta1 - ta0;
        tStart = ta0 + 0.9 * step;
    } else {
        step = (ta1 - ta0) / (n - 1);
    }
    double t = tStart - step;
    double divisor = 50.0;
    int offEdgeCount = 0;
    int restarts = 0;
    int count = 0;
    double lastRadius = 0.0;
    // Every circle searches B over [tb0, tb1] from 50 samples: the same points
    // until the range is re-spaced.
    CurveSamples samples;
    // So do the line crossings on B, and those on the whole of A.
    LineSamples crossingsB, crossingsA;

    for (int i = 0; i < n; ++i) {
        t += step;
        double c[2], pA[2], pB[2];
        double r = 0.0;
        const int code =
            InscribedCircle(A, B, c, pA, pB, &r, t, tb0, tb1, nullptr, &samples, &crossingsB);
        if (code == kInscribedOffEdge) {
            DebugPrint(8, "OFF_EDGE");
            if (i == 0) {
                // The first circle cannot reach B: move the start inwards by a
                // growing fraction of a step and spread the march again.
                if (restarts % 5 == 1)
                    divisor /= 2.0;
                if (restarts == 50)
                    return 0;
                if (n == 1) {
                    DebugPrint(0, "InscribedCircleChain: the first circle is off the edge and one "
                                  "point leaves no step to restart with");
                    return 0;
                }
                tStart += step / divisor;
                step = (tEnd - tStart) / (n - 1);
                t = tStart - step;
                ++restarts;
                i = -1;
                continue;
            }
            if (count > 0) {
                if (++offEdgeCount == 5)
                    break;
                // Step back and retry the sample a little short of where it was.
                t -= 1.1 * step;
                step *= 0.9;
                --i;
            }
            continue;
        }
        DebugPrint(8, code == kInscribedConverged ? "GOOD" : "OTHER ERROR");

        if (same && count >= 1) {
            const double last[2] = {x[count - 1], y[count - 1]};
            if (count >= 2) {
                const double before[2] = {x[count - 2], y[count - 2]};
                double d1[2] = {last[0] - before[0], last[1] - before[1]};
                double d2[2] = {c[0] - last[0], c[1] - last[1]};
                const double L1 = Normalize(d1, d1, 2);
                const double L2 = Normalize(d2, d2, 2);
                const double turn = Dot2(d1, d2);
                if (turn < 0.0) {
                    // The chain turns back: a stray circle far from the end point
                    // is passed over, otherwise the edge has been reached.
                    if (endAtRef && Distance(c, R, 2) > 1.5 * r)
                        continue;
                    break;
                }
                if (L2 < 1e-5)
                    break;
                if (turn < 0.9 && L2 < 0.2 * L1)
                    break;
            }
            if (endAtRef) {
                const double L = Distance(R, c, 2);
                if (r > L) {
                    // The circle reaches past the end point: the last centre is the
                    // one at the circle's radius from it.
                    double u[2] = {R[0] - c[0], R[1] - c[1]};
                    Normalize(u, u, 2);
                    x[count] = c[0] + (L - r) * u[0];
                    y[count] = c[1] + (L - r) * u[1];
                    ++count;
                    lastRadius = r;
                    break;
                }
            } else {
                double dir[2];
                if (known && count >= 2) {
                    const double before[2] = {x[count - 2], y[count - 2]};
                    const double ahead[2] = {R[0] - c[0], R[1] - c[1]};
                    dir[0] = c[0] - before[0];
                    dir[1] = c[1] - before[1];
                    if (Distance(pA, pB, 2) < 0.25 * r || Dot2(ahead, dir) < 0.0)
                        break;
                } else {
                    dir[0] = pB[1] - pA[1];
                    dir[1] = pA[0] - pB[0];
                    const double onward[2] = {c[0] - last[0], c[1] - last[1]};
                    if (Dot2(dir, onward) < 0.0) {
                        dir[0] = -dir[0];
                        dir[1] = -dir[1];
                    }
                }
                Normalize(dir, dir, 2);
                double hit[2];
                double tHit = 0.0;
                if (CrossLine(*A, c, dir, hit, 0.0, 0.0, &tHit, nullptr, false, false,
                              &crossingsA)) {
                    Copy2(R, hit);
                    tR = tHit;
                    known = true;
                    if (r > Distance(R, c, 2))
                        break;
                    const int left = n - count - 1;
                    if (left > 1) {
                        // Stop A and start B the same half gap either side of the end.
                        const double half = (tb0 - ta1) / 2.0;
                        tEnd = tR - half;
                        tb0 = tR + half;
                        step = (tEnd - t) / (left - 1);
                    }
                }
            }
        }
        if (count >= n)
            break;
        x[count] = c[0];
        y[count] = c[1];
        ++count;
        lastRadius = r;
        if (offEdgeCount != 0)
            break;
    }

    if (same && known && count > 1) {
        double P[2] = {x[count - 1], y[count - 1]};
        double rLast = lastRadius;
        if (Distance(R, P, 2) - rLast > 1e-5) {
            // Pull the last centre onto the end point's circle and re-measure it.
            CurveSamples onA, onB;
            for (int k = 0; k < 5; ++k) {
                double u[2] = {P[0] - R[0], P[1] - R[1]};
                Normalize(u, u, 2);
                P[0] = R[0] + rLast * u[0];
                P[1] = R[1] + rLast * u[1];
                rLast = (ClosestDistance(A, P, tStart, tR, &onA) +
                         ClosestDistance(B, P, tR, tb1, &onB)) /
                        2.0;
                if (Distance(R, P, 2) - rLast < 1e-5)
                    break;
            }
        }
        if (endAtRef) {
            const double before[2] = {x[count - 2], y[count - 2]};
            const double toward[2] = {R[0] - before[0], R[1] - before[1]};
            double foot[2];
            if (ProjectOnLine(before, toward, P, foot) != 0.0) {
                Copy2(P, foot);
                DebugPrint(8, "10 %f %f F", P[0], P[1]);
            }
        }
        x[count - 1] = P[0];
        y[count - 1] = P[1];
    }
    return count;
}

int CCurve::CamberPoints(int n, double* x, double* y, int endFlag)
{
    const int type = GetType();
    if (type == kArc || type == kPointCircle || n < 1 || !x || !y || !IsValid())
        return 0;
    const double s = GetStartParam();
    const double e = GetEndParam();

    double tR = 0.0;
    if (endFlag != 0 && GetRefParam() != -1.0) {
        tR = GetRefParam();
    } else {
        // The edge point: the point farthest across the chord, on the side of the
        // curve's middle.
        double P0[2], P1[2], Pm[2];
        Evaluate(P0, s, nullptr, nullptr);
        Evaluate(P1, e, nullptr, nullptr);
        Evaluate(Pm, (s + e) / 2.0, nullptr, nullptr);
        const double M[2] = {(P0[0] + P1[0]) / 2.0, (P0[1] + P1[1]) / 2.0};
        double dir[2] = {P0[1] - P1[1], P1[0] - P0[0]};
        Normalize(dir, dir, 2);
        const double bulge[2] = {Pm[0] - M[0], Pm[1] - M[1]};
        if (Dot2(bulge, dir) < 0.0) {
            dir[0] = -dir[0];
            dir[1] = -dir[1];
        }
        if (!FindExtremePoint(dir, &tR, nullptr, s, e, 0, false))
            return 0;
    }

    const double w = 0.05 * (e - s);
    const int count = InscribedCircleChain(n, this, this, x, y, s, tR - w, tR + w, e, endFlag);
    if (count >= n / 2)
        return count;

    // Too few from the start side: try marching from the other end.
    std::vector<double> wx(static_cast<size_t>(n)), wy(static_cast<size_t>(n));
    const int reverse =
        InscribedCircleChain(n, this, this, wx.data(), wy.data(), e, tR + w, tR - w, s, endFlag);
    if (reverse > count) {
        for (int i = 0; i < reverse; ++i) {
            x[i] = wx[static_cast<size_t>(i)];
            y[i] = wy[static_cast<size_t>(i)];
        }
        return reverse;
    }
    return count;
}
