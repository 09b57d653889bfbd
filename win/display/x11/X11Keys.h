// Translation tables between X11 and the Windows vocabulary of the layer:
// key symbols to virtual keys, standard cursor ids to cursor-font shapes.
// Pure functions, so that they can be checked without an X server.
#pragma once

#include <windows.h>

namespace winapi::display::x11 {

// The virtual key of an X key symbol, 0 when the key has none. Letters map
// to their upper-case VK whatever the shift state, as on Windows.
UINT VirtualKeyOfKeysym(unsigned long keysym);

// The X cursor-font shape (XC_ value) for a standard cursor id (the WORD of
// an IDC_ value), -1 for ids without one.
int CursorShapeOfId(WORD id);

// The shape for a cursor handle from LoadCursorW(nullptr, IDC_...), -1 for
// any other handle.
int CursorShapeOfHandle(HCURSOR cursor);

}  // namespace winapi::display::x11
