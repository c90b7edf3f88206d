#pragma once
// CMatrix: an owning dense row-major matrix of doubles, every element 0.0 at the start.
// With two or three columns it is the point list of the system (x, y[, z] per row).
// Storage is one contiguous block plus a table of row pointers, so m[i][j] addresses
// element (i, j) and GetRowPointers() can be handed to routines that take double**.
#include <cstddef>
#include <vector>

class CMatrix {
public:
    // A row or column count below 1 gives an empty, not-valid matrix with both sizes 0.
    CMatrix(int rows, int columns);
    ~CMatrix() = default;

    // Never copied as a whole value (the row table points into the own block).
    CMatrix(const CMatrix&) = delete;
    CMatrix& operator=(const CMatrix&) = delete;
    // Moving keeps the block in place, so the row table stays correct.
    CMatrix(CMatrix&& other) noexcept;
    CMatrix& operator=(CMatrix&& other) noexcept;

    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    // True when storage for all elements exists.
    bool IsValid() const { return m_valid != 0; }

    double* operator[](int i) { return m_rowPointers[static_cast<std::size_t>(i)]; }
    const double* operator[](int i) const { return m_rowPointers[static_cast<std::size_t>(i)]; }

    // The row table: element (i, j) is rows[i][j]; null for an empty matrix.
    double** GetRowPointers() { return m_valid ? m_rowPointers.data() : nullptr; }
    const double* const* GetRowPointers() const { return m_valid ? m_rowPointers.data() : nullptr; }

private:
    void Reset();

    std::vector<double*> m_rowPointers;
    std::vector<double> m_block;
    int m_rows = 0;
    int m_columns = 0;
    int m_valid = 0;
};
