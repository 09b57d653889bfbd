// What the windows the layer draws itself (menus, tool tips) share; written
// on the public API, as those controls are.
#pragma once

#include <windows.h>

namespace winapi::internal {

// The virtual screen, where popups must stay.
RECT VirtualScreenRect();
// Registers the class once (CS_SAVEBITS, the arrow); true when it exists.
bool RegisterLayerClass(LPCWSTR name, WNDPROC proc);

}  // namespace winapi::internal
