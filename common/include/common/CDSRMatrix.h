#pragma once
// A row-major matrix with a virtual destructor, and its plain derived form.

#include <cstddef>
#include <stdexcept>
#include <vector>

template <class T> class CDSRBaseMatrix
{
public:
    CDSRBaseMatrix() = default;
    CDSRBaseMatrix(const CDSRBaseMatrix&) = default;
    CDSRBaseMatrix& operator=(const CDSRBaseMatrix&) = default;
    // Destroys the cells only; pointers held are not deleted.
    virtual ~CDSRBaseMatrix() = default;

    unsigned GetRows() const { return m_rows; }
    unsigned GetCols() const { return m_cols; }

    T& GetAt(unsigned row, unsigned col) { return m_cells.at(std::size_t(row) * m_cols + col); }
    const T& GetAt(unsigned row, unsigned col) const { return m_cells.at(std::size_t(row) * m_cols + col); }

    // Every cell (r, c) that still fits keeps its place; new cells take the fill.
    void Resize(unsigned newRows, unsigned newCols, const T& fill = T())
    {
        if (newCols > m_cols) {
            m_cells.resize(std::size_t(newCols) * m_rows, fill);
            for (std::size_t r = m_rows; r-- > 1;) {
                for (std::size_t c = m_cols; c-- > 0;)
                    m_cells[r * newCols + c] = m_cells[r * m_cols + c];
                // The gap after the old cells of the row above.
                for (std::size_t c = m_cols; c < newCols; ++c)
                    m_cells[(r - 1) * newCols + c] = fill;
            }
            m_cols = newCols;
        } else if (newCols < m_cols) {
            for (std::size_t r = 1; r < m_rows; ++r)
                for (std::size_t c = 0; c < newCols; ++c)
                    m_cells[r * newCols + c] = m_cells[r * m_cols + c];
            m_cells.resize(std::size_t(newCols) * m_rows);
            m_cols = newCols;
        }
        if (newRows != m_rows) {
            m_cells.resize(std::size_t(newRows) * m_cols, fill);
            m_rows = newRows;
        }
    }

    // Removes rows first to last - 1; a last at or past the end keeps the first `first` rows.
    void DeleteRows(unsigned first, unsigned last)
    {
        if (last >= m_rows) {
            Resize(first < m_rows ? first : m_rows, m_cols);
            return;
        }
        if (first >= last)
            return;
        m_cells.erase(m_cells.begin() + std::size_t(first) * m_cols,
                      m_cells.begin() + std::size_t(last) * m_cols);
        m_rows -= last - first;
    }

    // Removes columns first to last - 1 from every row; a last at or past the end keeps the first
    // `first` columns.
    void DeleteCols(unsigned first, unsigned last)
    {
        if (last >= m_cols) {
            Resize(m_rows, first < m_cols ? first : m_cols);
            return;
        }
        if (first >= last)
            return;
        unsigned newCols = first + m_cols - last;
        std::size_t out = 0;
        for (std::size_t r = 0; r < m_rows; ++r)
            for (std::size_t c = 0; c < m_cols; ++c)
                if (c < first || c >= last)
                    m_cells[out++] = m_cells[r * m_cols + c];
        m_cells.resize(std::size_t(newCols) * m_rows);
        m_cols = newCols;
    }

protected:
    std::vector<T> m_cells;
    unsigned m_rows = 0;
    unsigned m_cols = 0;
};

template <class T> class CDSRMatrix : public CDSRBaseMatrix<T>
{
public:
    using CDSRBaseMatrix<T>::CDSRBaseMatrix;
};
