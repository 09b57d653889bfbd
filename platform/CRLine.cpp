/*
 * Moves a line by shifting both end points equally, keeping length and direction.
 */
#include "platform/CRLine.h"

CRLine& CRLine::operator+=(const CPoint& offset) {
    m_start += offset;
    m_end += offset;
    return *this;
}

CRLine& CRLine::operator-=(const CPoint& offset) {
    m_start -= offset;
    m_end -= offset;
    return *this;
}
