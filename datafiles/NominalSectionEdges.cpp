// The section model builder for noses and tails given as point ranges:
// squared ends, partial ends and round ends given by two points.
#include <algorithm>
#include <string>

#include "datafiles/NominalSection.h"
#include "datafiles/NominalSectionCurves.h"
#include "datafiles/SectionPointSteps.h"
#include "geometry/Circle.h"
#include "geometry/PointListShaping.h"
#include "geometry/SettingDefaults.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"

using namespace section_steps;

namespace {

constexpr int kGenerated = 19;  // points of a generated squared end
constexpr int kCorner1 = 4, kFaceMiddle = 9, kCorner2 = 14;

// One end (nose or tail) while the model is built.
struct EdgeEnd {
    int p1 = -1, p2 = -1;
    int16_t type = 0;
    int mode = 1;
    bool adjacent = false;
    double corner1[2] = {0, 0}, corner2[2] = {0, 0};  // as read
    double k[4] = {0, 0, 0, 0};                         // before, corner 1, corner 2, after
    double gx[kGenerated] = {}, gy[kGenerated] = {};
    int pos[2] = {-1, -1};  // positions of p1 and p2 in the ordered list
};

// k of generated point g from the k values around the corners.
double GeneratedK(int g, const double* k)
{
    if (g <= 3)
        return k[1] - 0.05 * (4 - g) * (k[1] - k[0]);
    if (g == kCorner1)
        return k[1];
    if (g <= 8)
        return k[1] * (8 - g) / 4.0;
    if (g == kFaceMiddle)
        return 0.0;
    if (g <= 13)
        return k[2] * (g - 10) / 4.0;
    if (g == kCorner2)
        return k[2];
    return k[2] + 0.05 * (g - 14) * (k[3] - k[2]);
}

// Parameter of the profile point nearest q, searched again more finely when
// the first search lands farther than 0.001 away.
double NearestParam(const CCurve* profile, const double* q)
{
    double t = 0.0;
    if (profile->ClosestPoint(q, nullptr, &t, nullptr, 0, 0, 500) > 0.001)
        profile->ClosestPoint(q, nullptr, &t, nullptr, 0, 0, 1500);
    return t;
}

}  // namespace

int CNominalSection::BuildModelFromEdgeRanges(CMatrix& points, int noseP1, int noseP2, int tailP1,
                                              int tailP2, int16_t noseType, int16_t tailType,
                                              double leChange, double teChange, int endFlags)
{
    DebugPrint(10, "Calculating section %s", m_name.c_str());
    m_noseP1 = noseP1;
    m_noseP2 = noseP2;
    m_tailP1 = tailP1;
    m_tailP2 = tailP2;
    m_noseType = noseType;
    m_tailType = tailType;
    m_noseForce = endFlags & 1;
    m_tailForce = (endFlags >> 1) & 1;
    m_leChange = leChange;
    m_teChange = teChange;
    if (m_pointCount > points.GetRows()) {
        DebugPrint(0, "Section %s: %d points announced, the list holds %d", m_name.c_str(),
                   m_pointCount, points.GetRows());
        return 0;
    }
    int n = m_pointCount;

    // Point numbers are indices into the list: refuse any outside it.
    for (int p : {noseP1, noseP2, tailP1, tailP2}) {
        if (p >= n) {
            ShowMessage(10042, {m_name, std::to_string(p + 1), std::to_string(n)});
            return 0;
        }
    }
    if (n < 5) {
        DebugPrint(0, "Section %s: too few points (%d) for a model", m_name.c_str(), n);
        return 0;
    }

    EdgeEnd ends[2];
    ends[0].p1 = noseP1;
    ends[0].p2 = noseP2;
    ends[0].type = noseType;
    ends[1].p1 = tailP1;
    ends[1].p2 = tailP2;
    ends[1].type = tailType;
    for (int e = 0; e < 2; ++e) {
        EdgeEnd& end = ends[e];
        // An end without both point numbers has no corner pair.
        if (end.type == kRoundEnd || end.p1 < 0 || end.p2 < 0)
            continue;
        if (end.p1 == end.p2) {
            ShowMessage(e == 0 ? 10046 : 10047, {m_name});
            return 0;
        }
        const int d = std::abs(end.p1 - end.p2);
        if ((d < n / 2 && end.p1 > end.p2) || (d > n / 2 && end.p1 < end.p2))
            std::swap(end.p1, end.p2);
        end.corner1[0] = points[end.p1][0];
        end.corner1[1] = points[end.p1][1];
        end.corner2[0] = points[end.p2][0];
        end.corner2[1] = points[end.p2][1];
        end.adjacent = end.p2 - end.p1 == 1 || (end.p1 == n - 1 && end.p2 == 0);
    }
    for (EdgeEnd& end : ends) {
        if (end.type == kPartialEnd && end.p1 >= 0 && end.p2 >= 0 &&
            ((end.p1 == n - 1 && end.p2 == 0) || (end.p1 + 1) % n == end.p2)) {
            end.mode = 2;
            end.adjacent = true;
        }
    }

    // Generated squared ends between neighbouring corners.
    double fitTolerance = 0.0;
    for (EdgeEnd& end : ends) {
        if (!end.adjacent)
            continue;
        const int idx[4] = {(end.p1 + n - 1) % n, end.p1, end.p2, (end.p2 + 1) % n};
        double x[4], y[4];
        for (int c = 0; c < 4; ++c) {
            x[c] = points[idx[c]][0];
            y[c] = points[idx[c]][1];
            end.k[c] = points[idx[c]][5];
        }
        if (end.type == kPartialEnd) {
            x[1] += 0.05 * (x[1] - x[0]);
            y[1] += 0.05 * (y[1] - y[0]);
            x[2] += 0.05 * (x[2] - x[3]);
            y[2] += 0.05 * (y[2] - y[3]);
        }
        double leg1[2], leg2[2];
        MakeSquareEnd(1, 2, 4, x, y, kGenerated, end.gx, end.gy, -1.0, leg1, leg2);
        double smallest = 1e20;
        for (int g = 1; g < kGenerated; ++g) {
            const double a[2] = {end.gx[g - 1], end.gy[g - 1]};
            const double b[2] = {end.gx[g], end.gy[g]};
            smallest = std::min(smallest, Distance(a, b, 2));
        }
        fitTolerance = 0.9 * smallest;
        points[end.p1][0] = leg1[0];
        points[end.p1][1] = leg1[1];
        points[end.p2][0] = leg2[0];
        points[end.p2][1] = leg2[1];
    }

    double leSize = leChange;
    double teSize = teChange;
    DropClosingPoint(points);
    n = m_pointCount;
    for (EdgeEnd& end : ends)
        if (end.p1 < 0 || end.p2 < 0)
            end.mode = 0;

    // Edge indices and points.
    const auto middleIndex = [&](const EdgeEnd& end) {
        // Modulo n also where a number names the dropped closing point.
        return (end.p1 <= end.p2 ? (end.p1 + end.p2) / 2 : (end.p1 + end.p2 + n) / 2) % n;
    };
    const auto setPoint = [&](double* point, const EdgeEnd& end, int index) {
        if (end.adjacent) {
            point[0] = end.gx[kFaceMiddle];
            point[1] = end.gy[kFaceMiddle];
        } else {
            point[0] = points[index][0];
            point[1] = points[index][1];
        }
    };
    if (ends[0].mode != 0) {
        m_leIndex = middleIndex(ends[0]);
        setPoint(m_lePoint, ends[0], m_leIndex);
    }
    if (ends[1].mode != 0) {
        m_teIndex = middleIndex(ends[1]);
        setPoint(m_tePoint, ends[1], m_teIndex);
    }
    if (ends[0].mode == 0) {
        m_leIndex = TightestPoint(points, (m_teIndex + (3 * n) / 8) % n, n / 4, n);
        // A number of the dropped closing point names point 0.
        if (noseP1 >= 0)
            m_leIndex = noseP1 % n;
        m_lePoint[0] = points[m_leIndex][0];
        m_lePoint[1] = points[m_leIndex][1];
    }
    if (ends[1].mode == 0) {
        m_teIndex = TightestPoint(points, (m_leIndex + (3 * n) / 8) % n, n / 4, n);
        if (tailP1 >= 0)
            m_teIndex = tailP1 % n;
        m_tePoint[0] = points[m_teIndex][0];
        m_tePoint[1] = points[m_teIndex][1];
    }

    const bool reversed =
        IsReversed(points, m_leIndex, (m_leIndex + n / 8) % n, (m_leIndex + n - n / 8) % n);

    // Start: the point whose distance from the LE is nearest half the chord.
    const double half = Distance(m_lePoint, m_tePoint, 2) / 2;
    int start = m_leIndex;
    double best = 1e20;
    for (int k = 0; k < n / 2; ++k) {
        const int j = Wrap(reversed ? m_leIndex + k : m_leIndex - k, n);
        const double d = std::abs(Distance(m_lePoint, points[j], 2) - half);
        if (d < best) {
            best = d;
            start = j;
        }
    }

    FillPointArrays(points, start, reversed, nullptr);
    for (EdgeEnd& end : ends) {
        const int corners[2] = {end.p1, end.p2};
        for (int c = 0; c < 2; ++c) {
            if (corners[c] < 0 || corners[c] >= points.GetRows())
                continue;
            for (int k = 0; k < n; ++k) {
                const double q[2] = {m_orderedX[k], m_orderedY[k]};
                if (Distance(q, points[corners[c]], 2) < 0.000001) {
                    end.pos[c] = k;
                    break;
                }
            }
        }
    }
    const bool sideFlag = DefaultSideFlag(points);

    // The generated points go between their corners in the ordered list.
    for (int e = 0; e < 2; ++e) {
        EdgeEnd& end = ends[e];
        if (!end.adjacent || end.pos[0] < 0 || end.pos[1] < 0)
            continue;
        int h = std::max(end.pos[0], end.pos[1]);
        // Corners at the two ends of the list meet across its seam: the points go
        // after the last entry, which is still between them.
        const int last = static_cast<int>(m_orderedX.size()) - 1;
        if (std::min(end.pos[0], end.pos[1]) == 0 && h == last && last > 1)
            h = last + 1;
        std::vector<double> gx(kGenerated), gy(kGenerated), gk(kGenerated);
        for (int g = 0; g < kGenerated; ++g) {
            const int src = reversed ? kGenerated - 1 - g : g;
            gx[g] = end.gx[src];
            gy[g] = end.gy[src];
            gk[g] = GeneratedK(src, end.k);
        }
        m_orderedX.insert(m_orderedX.begin() + h, gx.begin(), gx.end());
        m_orderedY.insert(m_orderedY.begin() + h, gy.begin(), gy.end());
        if (m_vectorFlag)
            m_orderedK.insert(m_orderedK.begin() + h, gk.begin(), gk.end());
        if (e == 0)
            for (int& p : ends[1].pos)
                if (p >= h)
                    p += kGenerated;
    }

    if (!FitProfile(fitTolerance))
        return 0;

    for (const EdgeEnd& end : ends) {
        if (!end.adjacent)
            continue;
        if (end.p1 < n) {
            m_x[end.p1] = end.corner1[0];
            m_y[end.p1] = end.corner1[1];
        }
        if (end.p2 < n) {
            m_x[end.p2] = end.corner2[0];
            m_y[end.p2] = end.corner2[1];
        }
    }

    // Edge windows and parameters; the tail mirrors the nose on [P/2, P].
    const double P = m_period;
    const CCurve* profile = m_profile.get();
    for (int e = 0; e < 2; ++e) {
        const EdgeEnd& end = ends[e];
        const double* point = e == 0 ? m_lePoint : m_tePoint;
        const double* other = e == 0 ? m_tePoint : m_lePoint;
        double& param = e == 0 ? m_leParam : m_teParam;
        double& start = m_windowStart[e == 0 ? kLeWindow : kTeWindow];
        double& stop = m_windowEnd[e == 0 ? kLeWindow : kTeWindow];
        const double size = e == 0 ? leSize : teSize;
        const double lo = e == 0 ? 0.0 : P / 2;
        const double hi = e == 0 ? P / 2 : P;
        if (end.mode == 2) {
            start = NearestParam(profile, end.corner1);
            stop = NearestParam(profile, end.corner2);
            param = NearestParam(profile, point);
            if (stop < start)
                std::swap(start, stop);
        } else if (end.mode == 1) {
            double tangent[2] = {0, 0};
            profile->ClosestPoint(point, nullptr, &param, tangent, lo, hi, 800);
            double w[2];
            Unit(w, tangent[1], -tangent[0]);
            const double toOther[2] = {other[0] - point[0], other[1] - point[1]};
            if (DotProduct(w, toOther, 2) < 0.0) {
                w[0] = -w[0];
                w[1] = -w[1];
            }
            const double q[2] = {point[0] + size * w[0], point[1] + size * w[1]};
            double t = 0.0;
            if (profile->IntersectLine(q, tangent, nullptr, lo, param, &t, nullptr, false, false))
                start = t;
            if (profile->IntersectLine(q, tangent, nullptr, param, hi, &t, nullptr, false, false))
                stop = t;
        } else {
            profile->ClosestPoint(point, nullptr, &param, nullptr, lo, hi, 800);
            double q[2];
            double t = lo;
            profile->PointAtDistance(point, size, q, lo, param, &t, nullptr);
            start = t;
            t = param;
            profile->PointAtDistance(point, size, q, param, hi, &t, nullptr);
            stop = t;
        }
    }

    const bool partial = noseType == kPartialEnd || tailType == kPartialEnd;
    MakeWindows(sideFlag, partial);

    // Edge curves of the camber line: a circle at the edge point where the end
    // gives no usable edge zone (or FORCE asks for one), else the edge window.
    int flags = endFlags;
    std::unique_ptr<CCircle> circles[2];
    CCurve* edgeCurves[2] = {Window(kLeWindow), Window(kTeWindow)};
    const int givenP1[2] = {noseP1, tailP1};
    const int force[2] = {endFlags & 1, (endFlags >> 1) & 1};
    for (int e = 0; e < 2; ++e) {
        const int mode = ends[e].mode;
        const bool noPoint = givenP1[e] < 0;
        if (mode == 2 || (force[e] && mode == 1) || noPoint) {
            const double* point = e == 0 ? m_lePoint : m_tePoint;
            const double* other = e == 0 ? m_tePoint : m_lePoint;
            const double centre[3] = {point[0], point[1], 0.0};
            // The camber line is ordered from the end nearer the LE curve's start
            // point, so a full circle starts on the side away from the other edge
            // (a start at centre + (1, 0) would lie near the TE of a section about
            // one unit long running in +x and turn the camber line round).
            double away[2];
            Unit(away, point[0] - other[0], point[1] - other[1]);
            if (away[0] == 0.0 && away[1] == 0.0)
                away[0] = 1.0;
            const double onCircle[3] = {point[0] + away[0], point[1] + away[1], 0.0};
            const double radius = (mode == 2 || noPoint) ? -1.0 : 1.0;
            circles[e] = std::make_unique<CCircle>(centre, onCircle, onCircle, radius);
            edgeCurves[e] = circles[e].get();
            flags &= ~(1 << e);
        }
    }
    const int mclPoints = GetSettingInt("Sorvi", "NominalMCLPoints", kNominalMclPointsDefault);
    std::unique_ptr<CCurve> mcl = CamberLineFromSides(mclPoints, Window(kSideA), Window(kSideB),
                                                      edgeCurves[0], edgeCurves[1], flags);
    circles[0].reset();
    circles[1].reset();
    if (!AcceptMeanCamberLine(std::move(mcl), partial))
        return 0;

    double pS[2], pE[2];
    EdgePointsFromCamberLine(pS, pE);
    m_windows[kLeWindow]->SetRefParam(m_leParam);
    m_windows[kTeWindow]->SetRefParam(m_teParam);
    return 1;
}
