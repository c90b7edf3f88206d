/*
 * Builds, moves and empties CMatrix storage, which is one zeroed element block plus a table of row
 * pointers into it. Construction either succeeds whole, setting both sizes and the valid flag, or
 * leaves the empty state that Reset produces. A move hands over both vectors and returns the
 * source to that same empty state.
 */
#include "geometry/Matrix.h"

#include <new>
#include <utility>

CMatrix::CMatrix(int rows, int columns)
{
    if (rows < 1 || columns < 1)
        return;
    // Exactly two allocations whatever the size: the row table and one element block.
    try {
        m_rowPointers.resize(static_cast<std::size_t>(rows));
        m_block.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0.0);
    } catch (const std::bad_alloc&) {
        Reset();
        return;
    }
    // The row pointers are set only after the block has its final size, since any later
    // reallocation would move the elements.
    for (std::size_t i = 0; i < m_rowPointers.size(); ++i)
        m_rowPointers[i] = m_block.data() + i * static_cast<std::size_t>(columns);
    m_rows = rows;
    m_columns = columns;
    m_valid = 1;
}

CMatrix::CMatrix(CMatrix&& other) noexcept
    : m_rowPointers(std::move(other.m_rowPointers)),
      m_block(std::move(other.m_block)),
      m_rows(other.m_rows),
      m_columns(other.m_columns),
      m_valid(other.m_valid)
{
    // Moved vectors keep their buffers, so the row table still points into the block now owned
    // here.
    other.Reset();
}

CMatrix& CMatrix::operator=(CMatrix&& other) noexcept
{
    if (this != &other) {
        m_rowPointers = std::move(other.m_rowPointers);
        m_block = std::move(other.m_block);
        m_rows = other.m_rows;
        m_columns = other.m_columns;
        m_valid = other.m_valid;
        other.Reset();
    }
    return *this;
}

void CMatrix::Reset()
{
    m_rowPointers.clear();
    // shrink_to_fit asks for the memory itself to be released, not only the elements.
    m_rowPointers.shrink_to_fit();
    m_block.clear();
    m_block.shrink_to_fit();
    m_rows = 0;
    m_columns = 0;
    m_valid = 0;
}
