/*
 * Builds a zero-filled vector, left empty (count 0) when the count is below 1 or allocation fails;
 * a move leaves its source empty with count 0.
 */
#include "geometry/Vector.h"

#include <new>
#include <utility>

CVector::CVector(int count)
{
    if (count < 1)
        return;
    // Memory exhaustion leaves the vector empty; the allocator has its own report.
    try {
        m_data.assign(static_cast<std::size_t>(count), 0.0);
        m_count = count;
    } catch (const std::bad_alloc&) {
        m_data.clear();
        m_count = 0;
    }
}

CVector::CVector(CVector&& other) noexcept
    : m_data(std::move(other.m_data)), m_count(std::exchange(other.m_count, 0))
{
    // A moved-from std::vector is only valid, not surely empty, so clearing keeps its storage in
    // step with its zero count.
    other.m_data.clear();
}

CVector& CVector::operator=(CVector&& other) noexcept
{
    if (this != &other) {
        m_data = std::move(other.m_data);
        m_count = std::exchange(other.m_count, 0);
        other.m_data.clear();
    }
    return *this;
}
