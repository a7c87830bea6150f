/*
 * Keeps the coordinates and point types of a primitive in two parallel arrays, where point i has
 * its x at 2*i, its y at 2*i+1 and its type at i. A new object holds two zero points, and reading
 * a point first checks that the arrays still match.
 */
#include <model/DOZ_ZeverePrimitive.h>

DOZ_ZeverePrimitive_Base::DOZ_ZeverePrimitive_Base()
    : m_width(1.0), m_color(0), m_bkColor(ZEVERE_NO_FILL), m_data(4, 0.0), m_pointType(2, 0)
{
}

// Grows the coordinates but not the types: setCoord(5, v) on a new object leaves 6 coordinates
// against 2 types, so isValidSpline() then gives 0.
void DOZ_ZeverePrimitive_Base::setCoord(std::size_t i, double v)
{
    if (i >= m_data.size())
        m_data.resize(i + 1, 0.0);
    m_data[i] = v;
}

// An index outside the arrays appends at the end, wherever it points. On a new object, points 0
// and 1 overwrite the zero points and point 2 makes 6 coordinates and 3 types.
void DOZ_ZeverePrimitive_Base::setPoint(long i, unsigned char type, double x, double y)
{
    if (i >= 0 && std::size_t(2 * i + 1) < m_data.size()) {
        m_data[std::size_t(2 * i)] = x;
        m_data[std::size_t(2 * i + 1)] = y;
    } else {
        m_data.push_back(x);
        m_data.push_back(y);
    }
    if (i >= 0 && std::size_t(i) < m_pointType.size())
        m_pointType[std::size_t(i)] = type;
    else
        m_pointType.push_back(type);
}

void DOZ_ZeverePrimitive_Base::getPoint(long i, unsigned char& type, double& x, double& y) const
{
    if (!isValidSpline(i)) {
        type = 0;
        x = 0.0;
        y = 0.0;
        return;
    }
    type = m_pointType[std::size_t(i)];
    x = m_data[std::size_t(2 * i)];
    y = m_data[std::size_t(2 * i + 1)];
}

void DOZ_ZeverePrimitive_Base::getLastPoint(unsigned char& type, double& x, double& y) const
{
    if (getPointNumber() == 0) {
        x = 0.0;
        y = 0.0;
        return;
    }
    getPoint(getPointNumber() - 1, type, x, y);
}

int DOZ_ZeverePrimitive_Base::isValidSpline() const
{
    return (m_data.size() % 2 == 0 && m_data.size() == 2 * m_pointType.size()) ? 1 : 0;
}

int DOZ_ZeverePrimitive_Base::isValidSpline(long i) const
{
    return (isValidSpline() && i >= 0 && std::size_t(2 * i + 1) < m_data.size() &&
            std::size_t(i) < m_pointType.size())
               ? 1
               : 0;
}

void DOZ_ZeverePrimitive_Base::readAttr_CloseFigure()
{
    // The flag is added to the last point's type, whose other bits stay.
    if (!m_pointType.empty())
        m_pointType.back() |= ZEVERE_PT_CLOSEFIGURE;
}
