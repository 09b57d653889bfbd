// CRLine: a straight line between two end points, as the drawing tools take it.
#pragma once

#include <afx.h>
#include <atltypes.h>

class CRLine {
public:
    CRLine() = default;
    CRLine(const CPoint& start, const CPoint& end) : m_start(start), m_end(end) {}
    CRLine(int x1, int y1, int x2, int y2) : m_start(x1, y1), m_end(x2, y2) {}

    const CPoint& GetStartPoint() const { return m_start; }
    const CPoint& GetEndPoint() const { return m_end; }
    void SetLine(const CPoint& start, const CPoint& end) {
        m_start = start;
        m_end = end;
    }

    // A line whose ends coincide covers a single point and draws nothing.
    bool IsEmpty() const { return m_start == m_end; }

    CRLine& operator+=(const CPoint& offset);
    CRLine& operator-=(const CPoint& offset);
    CRLine operator+(const CPoint& offset) const { return CRLine(*this) += offset; }
    CRLine operator-(const CPoint& offset) const { return CRLine(*this) -= offset; }

    bool operator==(const CRLine& other) const { return m_start == other.m_start && m_end == other.m_end; }
    bool operator!=(const CRLine& other) const { return !(*this == other); }

private:
    CPoint m_start{0, 0};
    CPoint m_end{0, 0};
};
