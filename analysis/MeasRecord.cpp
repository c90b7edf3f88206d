/*
 * Copy construction and copy assignment both go through CopyFrom, which copies the scalars, the
 * name, the edge points and the frame pointer as they are, and only the first m_pointCount entries
 * of each of the ten arrays through Head. The frame stays shared and unowned. Moves are defaulted
 * and keep whole arrays. Allocate sets the sizes that Head and HoldsPoints depend on.
 */
#include "analysis/MeasRecord.h"

#include <algorithm>
#include <cstddef>

namespace {

// The first n entries of v; nothing when n < 1 (or v is shorter, which a
// record that holds its points never is).
std::vector<double> Head(const std::vector<double>& v, int n)
{
    // Covers a count of 0 and the unset count -1, so such a record copies ten empty arrays.
    if (n < 1)
        return {};
    // The min keeps the end iterator inside v: with n = 5 and v holding 3 entries, 3 are copied.
    const size_t count = std::min(v.size(), static_cast<size_t>(n));
    return std::vector<double>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace

MeasRecord::MeasRecord(const MeasRecord& other) { CopyFrom(other); }

MeasRecord& MeasRecord::operator=(const MeasRecord& other)
{
    // Skips the copy work when a record is assigned to itself.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void MeasRecord::CopyFrom(const MeasRecord& other)
{
    m_hasVectors = other.m_hasVectors;
    m_pointCount = other.m_pointCount;
    m_leIndex = other.m_leIndex;
    m_teIndex = other.m_teIndex;
    m_leJoinIndex = other.m_leJoinIndex;
    m_teJoinIndex = other.m_teJoinIndex;
    m_leBreakIndex = other.m_leBreakIndex;
    m_teBreakIndex = other.m_teBreakIndex;
    m_name = other.m_name;
    // The count comes from other unchanged, so a count above an array's size gives a copy whose
    // array is shorter than its m_pointCount, and HoldsPoints is then false.
    const int n = other.m_pointCount;
    m_x = Head(other.m_x, n);
    m_y = Head(other.m_y, n);
    m_z = Head(other.m_z, n);
    m_rawX = Head(other.m_rawX, n);
    m_rawY = Head(other.m_rawY, n);
    m_rawZ = Head(other.m_rawZ, n);
    m_i = Head(other.m_i, n);
    m_j = Head(other.m_j, n);
    m_rawI = Head(other.m_rawI, n);
    m_rawJ = Head(other.m_rawJ, n);
    m_lePoint = other.m_lePoint;
    m_tePoint = other.m_tePoint;
    m_frame = other.m_frame;
}

void MeasRecord::Allocate(int n)
{
    // A negative n becomes 0 for the sizes and also for m_pointCount, so the count never goes
    // below zero here.
    const size_t size = n < 1 ? 0 : static_cast<size_t>(n);
    for (std::vector<double>* v : {&m_x, &m_y, &m_z, &m_rawX, &m_rawY, &m_rawZ, &m_i, &m_j, &m_rawI, &m_rawJ})
        v->assign(size, 0.0);
    m_pointCount = n < 1 ? 0 : n;
}

bool MeasRecord::HoldsPoints() const
{
    // A count of 0 holds points with empty arrays.
    if (m_pointCount < 0)
        return false;
    const auto n = static_cast<size_t>(m_pointCount);
    // Only a minimum size is checked. Longer arrays, such as arrays sized by a block header, still
    // hold.
    for (const std::vector<double>* v : {&m_x, &m_y, &m_z, &m_rawX, &m_rawY, &m_rawZ, &m_i, &m_j, &m_rawI, &m_rawJ})
        if (v->size() < n)
            return false;
    return true;
}
