/*
 * Implements the chain by recording where each appended member begins and ends in one running
 * parameter. Evaluate finds the member whose span holds t and shifts t into that member's own
 * parameter. GetBounds merges the members' boxes into a cached box.
 */
#include "geometry/ConcatCurve.h"

#include <algorithm>

CConcatCurve::CConcatCurve() = default;

// A member window's base curve belongs to whoever built it, so only the members
// themselves are released here.
CConcatCurve::~CConcatCurve() = default;

void CConcatCurve::Append(std::unique_ptr<CCurve> curve)
{
    if (!curve)
        return;
    // The new member starts where the chain ends so far; e.g. spans 2 then 3 give starts 0, 2 and
    // ends 2, 5.
    m_starts.push_back(m_total);
    m_total += curve->GetEndParam() - curve->GetStartParam();
    m_ends.push_back(m_total);
    m_members.push_back(std::move(curve));
}

int CConcatCurve::Evaluate(double* point, double t, double* d1, double* d2) const
{
    const size_t count = m_members.size();
    for (size_t i = 0; i < count; ++i) {
        // Spans are half-open, so a shared end goes to the later member; with ends 2 and 5, t = 2
        // evaluates the second member at its own start.
        const bool inside = m_starts[i] <= t && t < m_ends[i];
        // Only the chain's very end is closed, so t = 5 still reaches the last member.
        const bool atEnd = i + 1 == count && t == m_total;
        if (inside || atEnd) {
            const CCurve& member = *m_members[i];
            return member.Evaluate(point, member.GetStartParam() + (t - m_starts[i]), d1, d2);
        }
    }
    // A t below 0, beyond the total or on an empty chain finds no member and fails.
    return 0;
}

void CConcatCurve::Write(CBinaryWriter&) const {}

void CConcatCurve::GetBounds(double* min, double* max) const
{
    // An empty chain leaves the box at min (1, 1), max (0, 0), which is copied out as it stands.
    if (!BoundsComputed(m_min, m_max)) {
        bool first = true;
        for (const auto& member : m_members) {
            double lo[2], hi[2];
            member->GetBounds(lo, hi);
            if (first) {
                m_min[0] = lo[0];
                m_min[1] = lo[1];
                m_max[0] = hi[0];
                m_max[1] = hi[1];
                first = false;
                continue;
            }
            m_min[0] = std::min(m_min[0], lo[0]);
            m_min[1] = std::min(m_min[1], lo[1]);
            m_max[0] = std::max(m_max[0], hi[0]);
            m_max[1] = std::max(m_max[1], hi[1]);
        }
    }
    CopyBounds(m_min, m_max, min, max);
}
