// Measured-section alignment: the points of a measured section put into one
// closed, counter-clockwise run that starts on the convex side, with the points
// nearest the probe-centre edge points found.
#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/AnalysisFile.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PointListShaping.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

// The five point arrays of a record, moved together.
struct PointArrays {
    std::vector<double>* v[5];
    std::vector<double>* raw[5];
    explicit PointArrays(MeasRecord& r)
        : v{&r.m_x, &r.m_y, &r.m_z, &r.m_i, &r.m_j}, raw{&r.m_rawX, &r.m_rawY, &r.m_rawZ, &r.m_rawI, &r.m_rawJ}
    {
    }
    // raw[to] = point[from]
    void ToRaw(int to, int from)
    {
        for (int a = 0; a < 5; ++a)
            (*raw[a])[static_cast<size_t>(to)] = (*v[a])[static_cast<size_t>(from)];
    }
    // point[to] = raw[from]
    void FromRaw(int to, int from)
    {
        for (int a = 0; a < 5; ++a)
            (*v[a])[static_cast<size_t>(to)] = (*raw[a])[static_cast<size_t>(from)];
    }
    void RefreshRaw(int n)
    {
        for (int k = 0; k < n; ++k)
            ToRaw(k, k);
    }
};

void PointAt(const MeasRecord& r, int i, double* p)
{
    p[0] = r.m_x[static_cast<size_t>(i)];
    p[1] = r.m_y[static_cast<size_t>(i)];
}

// The point of first .. last - 1 nearest target; the first of equals.
int NearestPoint(const MeasRecord& r, int first, int last, const double* target, double* point = nullptr)
{
    int best = first;
    double bestDistance = 0.0;
    for (int i = first; i < last; ++i) {
        double p[2];
        PointAt(r, i, p);
        const double d = Distance(p, target, 2);
        if (i == first || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (point)
        PointAt(r, best, point);
    return best;
}

// The point of first .. last - 1 nearest the line through linePoint along
// direction; the first of equals.
int NearestToLine(const MeasRecord& r, int first, int last, const double* linePoint, const double* direction)
{
    int best = first;
    double bestDistance = 0.0;
    for (int i = first; i < last; ++i) {
        double p[2];
        PointAt(r, i, p);
        const double d = PointLineDistance(linePoint, direction, p);
        if (i == first || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Where the probe centre stands when it touches the nominal edge point of the
// edge curve: the point moved outward along the nominal normal by the probe
// radius, the normal's in-plane part shortened by the tilt of the surface.
// False when the section has no such curve or its edge parameter is unset.
bool ProbeCentreEdgePoint(const CSection& section, int curveIndex, double radius, double* out)
{
    const CCurve* curve = section.GetCurve(curveIndex);
    if (!curve || curve->GetRefParam() == -1.0)
        return false;
    double p[3] = {0.0, 0.0, 0.0};
    double d[3] = {0.0, 0.0, 0.0};
    curve->Evaluate(p, curve->GetRefParam(), d, nullptr);
    const double k = section.InterpolateNominalK(p[0], p[1]);
    double normal[2] = {d[1], -d[0]};
    Normalize(normal, normal, 2);
    const double scale = std::sqrt(std::max(0.0, 1.0 - k * k));
    out[0] = p[0] + radius * normal[0] * scale;
    out[1] = p[1] + radius * normal[1] * scale;
    return true;
}

// The index pair (from, to), moved inward as a whole when it reaches past first
// or last, so that both ends lie within the run and keep their distance.
std::pair<int, int> RunWindow(int from, int to, int first, int last)
{
    const int span = to - from;
    int hi = std::min(to, last);
    int lo = std::max(hi - span, first);
    hi = std::min(lo + span, last);
    return {lo, hi};
}

}  // namespace

int CAnalysisFile::FailAlignment(MeasRecord& record, int message, bool keepPoints)
{
    m_errorText = FormatMessage(message, {record.m_name, GetPathName()});
    m_errorMessage = message;
    if (!keepPoints)
        record.m_pointCount = 0;
    return 0;
}

bool CAnalysisFile::StartAlignment(MeasRecord& record, CSection*& section, double* lePoint, double* tePoint)
{
    section = FindModelSection(record.m_name);
    if (!section) {
        FailAlignment(record, 10131);
        return false;
    }
    if (!ProbeCentreEdgePoint(*section, CSection::kLeadingEdge, m_probeRadius, lePoint)) {
        FailAlignment(record, 10058);
        return false;
    }
    if (!ProbeCentreEdgePoint(*section, CSection::kTrailingEdge, m_probeRadius, tePoint)) {
        FailAlignment(record, 10063);
        return false;
    }
    return true;
}

int CAnalysisFile::AlignSection(MeasRecord& record, unsigned flags)
{
    if ((flags & kAlignPartialNose) && (flags & kAlignPartialTail))
        return FailAlignment(record, 10169);
    CSection* section = nullptr;
    double leTarget[2], teTarget[2];
    if (!StartAlignment(record, section, leTarget, teTarget))
        return 0;
    // Too few points to tell an orientation (and none at all would divide by
    // zero below): the section fails as a too short merged run would.
    if (!record.HoldsPoints())
        return FailAlignment(record, 10079);
    const int n = record.m_pointCount;
    if (n < 10)
        return FailAlignment(record, 10079, true);

    int le = NearestPoint(record, 0, n, leTarget, record.m_lePoint.data());
    if (std::vector<CompRecord>* records = section->GetCompRecords()) {
        for (int j = 0; j < n; ++j) {
            const auto a = static_cast<size_t>(j), b = static_cast<size_t>((j + 1) % n);
            records->emplace_back(8, record.m_x[a], record.m_y[a], record.m_x[b], record.m_y[b], 0);
        }
    }
    int te = NearestPoint(record, 0, n, teTarget, record.m_tePoint.data());

    // Orientation: the points s steps after and before the LE point.
    const int s = n / 8;
    double p0[2], pa[2], pb[2];
    PointAt(record, le, p0);
    PointAt(record, (le + s) % n, pa);
    PointAt(record, (le + n - s) % n, pb);
    const double a[2] = {pa[0] - p0[0], pa[1] - p0[1]};
    const double b[2] = {pb[0] - p0[0], pb[1] - p0[1]};
    const bool reversed = Cross2D(a, b) < 0.0;

    // Start point: on the side from the TE to the LE (in the final order), the
    // point nearest the chord's perpendicular bisector.
    const double mid[2] = {(record.m_lePoint[0] + record.m_tePoint[0]) / 2,
                           (record.m_lePoint[1] + record.m_tePoint[1]) / 2};
    double u[2] = {record.m_tePoint[1] - record.m_lePoint[1], record.m_lePoint[0] - record.m_tePoint[0]};
    Normalize(u, u, 2);
    const int from = reversed ? le : te;
    int to = reversed ? te : le;
    if (to < from)
        to += n;
    int start = from;  // stays when LE and TE fall on one point
    double bestDistance = 0.0;
    for (int k = from; k < to; ++k) {
        double p[2];
        PointAt(record, k % n, p);
        const double d = PointLineDistance(mid, u, p);
        if (k == from || d < bestDistance) {
            start = k % n;
            bestDistance = d;
        }
    }

    // The open end of the run as read, for a PARTIAL end.
    double openEnd[2];
    PointAt(record, reversed ? 0 : n - 1, openEnd);

    auto moved = [&](int j) { return reversed ? (n + start - j) % n : (n + j - start) % n; };
    PointArrays arrays(record);
    arrays.RefreshRaw(n);
    for (int j = 0; j < n; ++j)
        arrays.FromRaw(moved(j), j);
    arrays.RefreshRaw(n);
    record.m_leIndex = moved(le);
    record.m_teIndex = moved(te);

    record.m_leBreakIndex = -1;
    record.m_teBreakIndex = -1;
    if (flags & kAlignPartialNose)
        record.m_leBreakIndex = NearestPoint(record, 0, n, openEnd);
    if (flags & kAlignPartialTail)
        record.m_teBreakIndex = NearestPoint(record, 0, n, openEnd);
    return n;
}

int CAnalysisFile::AlignSectionBySides(MeasRecord& record, int& n1, int& n2, unsigned flags)
{
    CSection* section = nullptr;
    double leTarget[2], teTarget[2];
    if (!StartAlignment(record, section, leTarget, teTarget))
        return 0;
    if (n1 <= 9 || n2 <= 9 || static_cast<long long>(n1) + n2 > record.m_pointCount || !record.HoldsPoints()) {
        m_errorMessage = 10171;
        m_errorText = FormatMessage(10171, {record.m_name, GetPathName(), FormatText("%d", n1),
                                            FormatText("%d", n2), FormatText("%d", record.m_pointCount)});
        record.m_pointCount = 0;
        return 0;
    }
    const int last1 = n1 - 1;
    const int first2 = n1;
    const int last2 = n1 + n2 - 1;

    // Middle of run 1: its point nearest the perpendicular bisector of its chord.
    double first[2], last[2];
    PointAt(record, 0, first);
    PointAt(record, last1, last);
    const double chordMid[2] = {(first[0] + last[0]) / 2, (first[1] + last[1]) / 2};
    const double bisector[2] = {first[1] - last[1], last[0] - first[0]};
    const int m1 = NearestToLine(record, 0, n1, chordMid, bisector);

    // Local tangent at the middle over three points each side, kept within run 1.
    const auto [lo1, hi1] = RunWindow(m1 - 3, m1 + 3, 0, last1);
    double pLo[2], pHi[2], pMid[2];
    PointAt(record, lo1, pLo);
    PointAt(record, hi1, pHi);
    PointAt(record, m1, pMid);
    const double t[2] = {pHi[0] - pLo[0], pHi[1] - pLo[1]};
    double u[2] = {-t[1], t[0]};
    Normalize(u, u, 2);

    // The opposite point on run 2 and the run's direction there (six points on,
    // kept within run 2).
    const int o = NearestToLine(record, first2, last2 + 1, pMid, u);
    double po[2];
    PointAt(record, o, po);
    const double across[2] = {po[0] - pLo[0], po[1] - pLo[1]};
    const bool reverse1 = Cross2D(t, across) < 0.0;
    const auto [lo2, hi2] = RunWindow(o, o + 6, first2, last2);
    double q0[2], q1[2];
    PointAt(record, lo2, q0);
    PointAt(record, hi2, q1);
    const double along2[2] = {q1[0] - q0[0], q1[1] - q0[1]};
    const bool reverse2 = DotProduct(t, along2, 2) > 0.0 ? !reverse1 : reverse1;

    PointArrays arrays(record);
    for (int k = 0; k < n1; ++k)
        arrays.ToRaw(k, reverse1 ? last1 - k : k);
    for (int k = 0; k < n2; ++k)
        arrays.ToRaw(first2 + k, reverse2 ? last2 - k : first2 + k);

    // The run that starts at the LE comes first.
    const double rawFirst[2] = {record.m_rawX[0], record.m_rawY[0]};
    const double rawLast[2] = {record.m_rawX[static_cast<size_t>(last1)], record.m_rawY[static_cast<size_t>(last1)]};
    if (Distance(rawLast, leTarget, 2) < Distance(rawFirst, leTarget, 2)) {
        for (int k = 0; k < n2; ++k)
            arrays.FromRaw(k, first2 + k);
        for (int k = 0; k < n1; ++k)
            arrays.FromRaw(n2 + k, k);
        std::swap(n1, n2);
        arrays.RefreshRaw(n1 + n2);
    } else {
        for (int k = 0; k < n1 + n2; ++k)
            arrays.FromRaw(k, k);
    }

    int leJoin = -1, teJoin = -1;
    const int count = TrimCrossingChains(n1, n2, record.m_x.data(), record.m_y.data(), record.m_z.data(),
                                         record.m_i.data(), record.m_j.data(), leJoin, teJoin, flags,
                                         section->GetCompRecords(), m_model->IsInch());
    record.m_pointCount = count;
    arrays.RefreshRaw(count);
    record.m_leJoinIndex = record.IsPointIndex(leJoin) ? leJoin : -1;
    record.m_teJoinIndex = record.IsPointIndex(teJoin) ? teJoin : -1;
    if (count < 10)
        return FailAlignment(record, 10079, true);

    record.m_leBreakIndex = (flags & kAlignPartialNose) ? record.m_leJoinIndex : -1;
    record.m_teBreakIndex = (flags & kAlignPartialTail) ? record.m_teJoinIndex : -1;
    record.m_leIndex = NearestPoint(record, 0, count, leTarget, record.m_lePoint.data());
    record.m_teIndex = NearestPoint(record, 0, count, teTarget, record.m_tePoint.data());
    return count;
}
