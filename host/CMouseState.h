// The host window's record of the last mouse message, in base coordinates.
#pragma once

#include <afxwin.h>

#include <climits>

class CMouseState {
public:
    CMouseState() : m_tick(::GetTickCount()) {}

    bool m_valid = false;  // set by a mouse message since the mouse last left the window
    UINT m_flags = 0;      // MK_ flags of the last mouse message
    CPoint m_point{INT_MIN, INT_MIN};
    DWORD m_tick;
    CPoint m_lastLButtonDownPoint{-1, -1};
};
