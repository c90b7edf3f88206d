#pragma once
// CVector: an owning one-dimensional array of doubles, every element 0.0 at the start.
#include <cstddef>
#include <vector>

class CVector {
public:
    // A count below 1 gives an empty vector (count 0, no storage).
    explicit CVector(int count);
    ~CVector() = default;

    // Never copied as a whole value: holders keep one per use.
    CVector(const CVector&) = delete;
    CVector& operator=(const CVector&) = delete;
    CVector(CVector&& other) noexcept;
    CVector& operator=(CVector&& other) noexcept;

    int GetCount() const { return m_count; }
    // Null when the vector is empty.
    double* GetData() { return m_count > 0 ? m_data.data() : nullptr; }
    const double* GetData() const { return m_count > 0 ? m_data.data() : nullptr; }

    double& operator[](int i) { return m_data[static_cast<std::size_t>(i)]; }
    const double& operator[](int i) const { return m_data[static_cast<std::size_t>(i)]; }

private:
    std::vector<double> m_data;
    int m_count = 0;
};
