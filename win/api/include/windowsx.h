// Message-parameter helpers that Windows keeps apart from winuser.h.
#pragma once

#include "windef.h"

// Mouse coordinates in lParam are signed 16-bit values: a point left of or
// above a window (under capture) is negative.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
