#include "geometry/PointListShaping.h"

#include <algorithm>
#include <cmath>

#include "geometry/Matrix.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"

namespace {

// Points closer than this are one point of a joined list.
constexpr double kJoinTolerance = 0.0002;

// Cosine of the angle between a and b, or whenZero when either has no length.
double Cosine(const double a[2], const double b[2], double whenZero)
{
    double lengths = VectorNorm(a, 2) * VectorNorm(b, 2);
    if (lengths == 0.0)
        return whenZero;
    return DotProduct(a, b, 2) / lengths;
}

// A point list held in the caller's parallel arrays; removal shifts the rest
// down by one.
struct PointList {
    int n;
    double* x;
    double* y;
    double* extra;

    void Difference(int to, int from, double out[2]) const
    {
        out[0] = x[to] - x[from];
        out[1] = y[to] - y[from];
    }

    void Remove(int k)
    {
        std::copy(x + k + 1, x + n, x + k);
        std::copy(y + k + 1, y + n, y + k);
        if (extra)
            std::copy(extra + k + 1, extra + n, extra + k);
        --n;
    }
};

}  // namespace

int FilterPointList(int n, double x[], double y[], double extra[], int closed, double minSpacing,
                    bool hooks, bool trace)
{
    if (n < 3)
        return n;
    PointList list{n, x, y, extra};

    // Too close: a point nearer its predecessor than minSpacing goes. In a
    // closed list the last point is also tested against the first. The ends of
    // an open list are where the list begins and ends (a camber line's edge
    // centres), so of a too-close pair at the end the inner point goes, and its
    // predecessor is tested against the end again. A lone point has no
    // neighbour and stays.
    for (int i = 0; list.n >= 2 && i < (closed ? list.n : list.n - 1);) {
        int j = (i + 1) % list.n;
        double d[2];
        list.Difference(j, i, d);
        if (VectorNorm(d, 2) < minSpacing) {
            const bool innerGoes = !closed && i > 0 && j == list.n - 1;
            const int k = innerGoes ? i : (i + 1 < list.n ? i + 1 : list.n - 1);
            if (trace)
                DebugPrint(0, "10 %f %f TC too close removal", x[k], y[k]);
            list.Remove(k);
            if (innerGoes)
                --i;
            continue;
        }
        ++i;
    }
    // The hook tests below read three points.
    if (list.n < 3) {
        DebugPrint(0, "Point filter: %d points left after too-close removal, %d given", list.n, n);
        return list.n;
    }

    double a[2];
    double b[2];
    list.Difference(0, 1, a);
    list.Difference(2, 1, b);
    double w = Cosine(a, b, -1.0);
    if (w > 0.0 && hooks) {
        if (trace)
            DebugPrint(0, "10 %f %f HS hook start removal", x[0], y[0]);
        list.Remove(0);
    }
    if (list.n < 3)
        return list.n;

    int last = list.n - 1;
    list.Difference(last, last - 1, a);
    list.Difference(last - 2, last - 1, b);
    w = Cosine(a, b, -1.0);
    if (w > 0.0 && hooks) {
        if (trace)
            DebugPrint(0, "10 %f %f HE Hook End removal", x[last], y[last]);
        list.Remove(last);
    }

    // Spikes: a point where the list turns back by more than a right angle.
    for (int i = 1; i < list.n - 1;) {
        list.Difference(i + 1, i, a);
        list.Difference(i - 1, i, b);
        double lengths = VectorNorm(a, 2) * VectorNorm(b, 2);
        w = (lengths == 0.0) ? 1.0 : DotProduct(a, b, 2) / lengths;
        if (w < 0.0) {
            ++i;
            continue;
        }
        if (trace) {
            DebugPrint(0, "8 %f %f %f %f c=%f", x[i], y[i], x[i - 1], y[i - 1], w);
            DebugPrint(0, "9 %f %f %f %f c=%f", x[i], y[i], x[i + 1], y[i + 1], w);
        }
        bool remove = (i == 1 || lengths == 0.0);
        bool zigzag = false;
        if (!remove && i < list.n - 2) {
            // A zigzag: the list turns one way at this point and the other way
            // at the next.
            double u1[2];
            double u2[2];
            double u3[2];
            list.Difference(i, i - 1, u1);
            list.Difference(i + 1, i, u2);
            list.Difference(i + 2, i + 1, u3);
            Normalize(u1, u1, 2);
            Normalize(u2, u2, 2);
            Normalize(u3, u3, 2);
            zigzag = DotProduct(u2, u3, 2) < 0.5 && Cross2D(u1, u2) * Cross2D(u2, u3) < 0.0;
            remove = zigzag;
        }
        if (!remove) {
            // Otherwise the point stays when its neighbours still turn back
            // without it.
            list.Difference(i + 1, i - 1, a);
            list.Difference(i - 2, i - 1, b);
            remove = !(Cosine(a, b, -1.0) > 0.0);
        }
        if (!remove) {
            ++i;
            continue;
        }
        if (trace)
            DebugPrint(0, "10 %f %f SP=%.1f spike removal", x[i], y[i], w);
        list.Remove(i);
    }
    return list.n;
}

int FindChainCrossing(int nA, const double* const* A, int nB, const double* const* B, int& aStart,
                      int& bEnd, bool inch)
{
    if (nA < 3 || nB < 3) {
        DebugPrint(0, "Chain crossing needs three points per chain, %d and %d given", nA, nB);
        return 0;
    }
    const int halfA = nA / 2;
    const int halfB = nB / 2;
    int q = -1;
    int p = -1;

    // A crossing of a segment of A's first half with one of B's second half.
    for (int i = 0; i < halfA && q < 0; ++i) {
        for (int j = nB - 2; j > halfB; --j) {
            if (SegmentsIntersect(A[i], A[i + 1], B[j], B[j + 1])) {
                q = i;
                p = j;
                break;
            }
        }
    }

    if (q < 0) {
        double avg = (Distance(A[0], A[1], 2) + Distance(A[1], A[2], 2) +
                      Distance(B[nB - 1], B[nB - 2], 2) + Distance(B[nB - 2], B[nB - 3], 2)) *
                     0.25;

        // The end of B reaches beyond the start of A.
        double dA[2] = {A[0][0] - A[1][0], A[0][1] - A[1][1]};
        for (int j = nB - 1; j > halfB; --j) {
            double v[2] = {B[j][0] - A[0][0], B[j][1] - A[0][1]};
            if (DotProduct(v, dA, 2) > 0.0) {
                double l = Distance(A[0], B[j], 2);
                if (2.5 * avg > l) {
                    aStart = 0;
                    bEnd = (0.3 * avg > l) ? j - 1 : j;
                    return 1;
                }
                break;
            }
        }

        // The start of A reaches beyond the end of B.
        double dB[2] = {B[nB - 1][0] - B[nB - 2][0], B[nB - 1][1] - B[nB - 2][1]};
        for (int i = 0; i < halfA; ++i) {
            double v[2] = {A[i][0] - B[nB - 1][0], A[i][1] - B[nB - 1][1]};
            if (DotProduct(v, dB, 2) > 0.0) {
                double l = Distance(B[nB - 1], A[i], 2);
                if (2.5 * avg > l) {
                    bEnd = nB - 1;
                    aStart = (0.3 * avg > l) ? i + 1 : i;
                    return 1;
                }
                break;
            }
        }

        // The nearest approach of B's end points to A's first segments.
        double best = 1e20;
        for (int i = 0; i < halfA; ++i) {
            double s[2];
            double d[2] = {A[i + 1][0] - A[i][0], A[i + 1][1] - A[i][1]};
            double length = Normalize(s, d, 2);
            for (int j = nB - 2; j > halfB; --j) {
                for (int k = j; k <= j + 1; ++k) {
                    double t = ProjectOnLine(A[i], s, B[k], nullptr);
                    if (t < 0.0 || t > length)
                        continue;
                    double distance = PointLineDistance(A[i], s, B[k], nullptr);
                    if (distance < best) {
                        best = distance;
                        q = i;
                        p = j;
                    }
                }
            }
        }
        if (!(best < (inch ? 0.005 : 0.125)))
            return 0;
    }

    aStart = q + 1;
    bEnd = p;
    return 1;
}

namespace {

void UnitDifference(const double* to, const double* from, double out[2])
{
    double d[2] = {to[0] - from[0], to[1] - from[1]};
    Normalize(out, d, 2);
}

// The last turn back within the first tenth (at least six points) of a chain:
// the index after it, or 0 when the chain runs on without one.
int LastReversalAtStart(const CMatrix& chain, int n)
{
    int k = std::max(n / 10, 6);
    int found = 0;
    for (int i = 1; i < k; ++i) {
        double u[2];
        double v[2];
        UnitDifference(chain[i], chain[i - 1], u);
        UnitDifference(chain[i + 1], chain[i], v);
        if (DotProduct(u, v, 2) < 0.0)
            found = i + 1;
    }
    return found;
}

// The same within the last tenth of a chain, searched from its end: the index
// before the turn, or 0 when there is none.
int LastReversalAtEnd(const CMatrix& chain, int n)
{
    int k = std::max(n / 10, 6);
    int found = 0;
    for (int i = 1; i < k; ++i) {
        int j = n - i - 1;
        double u[2];
        double v[2];
        UnitDifference(chain[j], chain[j - 1], u);
        UnitDifference(chain[j + 1], chain[j], v);
        if (DotProduct(u, v, 2) < 0.0)
            found = j - 1;
    }
    return found;
}

}  // namespace

int TrimCrossingChains(int nA, int nB, double x[], double y[], double z[], double e1[],
                       double e2[], int& junction1, int& junction2, unsigned flags,
                       std::vector<CompRecord>* records, bool inch)
{
    // The searches read seven points from each end of each chain.
    if (nA < 7 || nB < 7) {
        DebugPrint(0, "Chain trimming needs seven points per chain, %d and %d given", nA, nB);
        return 0;
    }
    const bool extras = e1 && e2;

    // Both chains must run as one loop: B runs against A.
    double runA[2] = {x[nA - 1] - x[0], y[nA - 1] - y[0]};
    double runB[2] = {x[nA + nB - 1] - x[nA], y[nA + nB - 1] - y[nA]};
    const bool reverseB = DotProduct(runA, runB, 2) > 0.0;

    CMatrix a(nA, 5);
    CMatrix b(nB, 5);
    auto copyPoint = [&](double* row, int from) {
        row[0] = x[from];
        row[1] = y[from];
        row[2] = z[from];
        row[3] = extras ? e1[from] : 0.0;
        row[4] = extras ? e2[from] : 0.0;
    };
    for (int i = 0; i < nA; ++i)
        copyPoint(a[i], i);
    for (int i = 0; i < nB; ++i)
        copyPoint(b[i], nA + (reverseB ? nB - 1 - i : i));

    if (records) {
        const bool numbered = (CustomerID == "YUN");
        auto addChain = [&](int first, int count) {
            for (int i = first; i < first + count; ++i) {
                if (i > first)
                    records->emplace_back(8, x[i - 1], y[i - 1], x[i], y[i], 0);
                if (numbered)
                    records->emplace_back(10, x[i], y[i], 0.0, 0.0, i + 1);
            }
        };
        addChain(0, nA);
        addChain(nA, nB);
    }

    const int allowed = ((flags & kPartialNose) ? 1 : 0) + ((flags & kPartialTail) ? 1 : 0);
    int misses = 0;

    int aStart = 0;
    int bEnd = nB - 1;
    if (!FindChainCrossing(nA, a.GetRowPointers(), nB, b.GetRowPointers(), aStart, bEnd, inch)) {
        aStart = 0;
        bEnd = nB - 1;
        ++misses;
        if (allowed > 0) {
            if (int cut = LastReversalAtStart(a, nA); cut > 0)
                aStart = cut;
            if (int cut = LastReversalAtEnd(b, nB); cut > 0)
                bEnd = cut;
        }
    }

    int bStart = 0;
    int aEnd = nA - 1;
    if (!FindChainCrossing(nB, b.GetRowPointers(), nA, a.GetRowPointers(), bStart, aEnd, inch)) {
        bStart = 0;
        aEnd = nA - 1;
        ++misses;
        if (allowed > 0) {
            if (int cut = LastReversalAtStart(b, nB); cut > 0)
                bStart = cut;
            if (int cut = LastReversalAtEnd(a, nA); cut > 0)
                aEnd = cut;
        }
    }

    if (misses > allowed)
        return 0;

    // The joined list starts in the middle of B's kept part: the point whose
    // distance from B's first kept point is nearest half the part's chord.
    double half = Distance(b[bStart], b[bEnd], 2) / 2.0;
    int mid = (bStart + bEnd) / 2;
    double nearest = 0.0;
    for (int i = bStart + 1; i < bEnd; ++i) {
        double off = std::fabs(Distance(b[i], b[bStart], 2) - half);
        if (i == bStart + 1 || off < nearest) {
            nearest = off;
            mid = i;
        }
    }

    int count = 0;
    auto put = [&](const double* row) {
        if (count > 0) {
            double previous[2] = {x[count - 1], y[count - 1]};
            if (Distance(row, previous, 2) < kJoinTolerance)
                return;
        }
        x[count] = row[0];
        y[count] = row[1];
        z[count] = row[2];
        if (extras) {
            e1[count] = row[3];
            e2[count] = row[4];
        }
        ++count;
    };
    for (int i = mid; i <= bEnd; ++i)
        put(b[i]);
    junction1 = count - 1;
    for (int i = aStart; i <= aEnd; ++i)
        put(a[i]);
    junction2 = count - 1;
    for (int i = bStart; i < mid; ++i)
        put(b[i]);

    if (count > 1) {
        double first[2] = {x[0], y[0]};
        double last[2] = {x[count - 1], y[count - 1]};
        if (Distance(first, last, 2) < kJoinTolerance)
            --count;
    }
    return count;
}

int MakeSquareEnd(int i1, int i2, int n, const double x[], const double y[], int count, double xo[],
                  double yo[], double fraction, double beyond1[2], double beyond2[2])
{
    if (count < 8 || n < 4 || i1 < 0 || i1 >= n || i2 < 0 || i2 >= n) {
        DebugPrint(0, "Square end refused: %d points asked of a list of %d, corners %d and %d",
                   count, n, i1, i2);
        return 0;
    }
    const int p = (count - 2) / 4;
    const int faceSteps = count - 2 * p - 1;
    const double c1[2] = {x[i1], y[i1]};
    const double c2[2] = {x[i2], y[i2]};
    const int before1 = (i1 + n - 1) % n;
    const int after2 = (i2 + 1) % n;
    double q1[2];
    double q2[2];
    double side1[2] = {c1[0] - x[before1], c1[1] - y[before1]};
    double side2[2] = {c2[0] - x[after2], c2[1] - y[after2]};
    const double d1 = Normalize(q1, side1, 2);
    const double d2 = Normalize(q2, side2, 2);

    if (fraction <= 0.0) {
        double step = std::min({0.4 * d1 / p, 0.4 * d2 / p, 0.5 * Distance(c2, c1, 2) / faceSteps});
        for (int i = 0; i <= p; ++i) {
            xo[i] = c1[0] - step * (p - i) * q1[0];
            yo[i] = c1[1] - step * (p - i) * q1[1];
            xo[count - 1 - i] = c2[0] - step * (p - i) * q2[0];
            yo[count - 1 - i] = c2[1] - step * (p - i) * q2[1];
        }
        if (beyond1) {
            beyond1[0] = c1[0] - (p + 1) * step * q1[0];
            beyond1[1] = c1[1] - (p + 1) * step * q1[1];
        }
        if (beyond2) {
            beyond2[0] = c2[0] - (p + 1) * step * q2[0];
            beyond2[1] = c2[1] - (p + 1) * step * q2[1];
        }
        // The face points lie at whole steps from each corner; the middle of
        // the face takes the remaining gap.
        const int e = count - p - 1;
        double face[2] = {xo[e] - xo[p], yo[e] - yo[p]};
        double v[2];
        Normalize(v, face, 2);
        for (int m = p + 1; m <= count - p - 2; ++m) {
            if (m < count / 2) {
                xo[m] = xo[p] + (m - p) * step * v[0];
                yo[m] = yo[p] + (m - p) * step * v[1];
            } else if (count % 2 == 1 && m == count / 2) {
                xo[m] = 0.5 * (c1[0] + c2[0]);
                yo[m] = 0.5 * (c1[1] + c2[1]);
            } else {
                xo[m] = xo[e] - (e - m) * step * v[0];
                yo[m] = yo[e] - (e - m) * step * v[1];
            }
        }
        return 1;
    }

    // Legs extended beyond the corners; the face lies one leg step beyond the
    // line joining the leg tips.
    const double b1 = fraction * std::min(d1, d2);
    const double b2 = fraction * d2;
    for (int i = 0; i <= p; ++i) {
        xo[i] = c1[0] + (i + 1) * b1 * q1[0];
        yo[i] = c1[1] + (i + 1) * b1 * q1[1];
        xo[count - 1 - i] = c2[0] + (i + 1) * b2 * q2[0];
        yo[count - 1 - i] = c2[1] + (i + 1) * b2 * q2[1];
    }
    const int e = count - p - 1;
    double face[2] = {xo[e] - xo[p], yo[e] - yo[p]};
    double v[2];
    const double length = Normalize(v, face, 2);
    for (int m = p + 1; m <= count - p - 2; ++m) {
        double t = (m - p) * (length / faceSteps);
        xo[m] = xo[p] + t * v[0] + b2 * q2[0];
        yo[m] = yo[p] + t * v[1] + b2 * q2[1];
    }
    return 1;
}
