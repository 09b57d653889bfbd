/*
 * Measures the virtual screen that popups are fitted into, and registers their window class on
 * demand: a name that is already registered counts as success, so the request can be repeated.
 */
#include "internal/LayerControls.h"

namespace winapi::internal {

RECT VirtualScreenRect() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

bool RegisterLayerClass(LPCWSTR name, WNDPROC proc) {
    WNDCLASSW wc{};
    if (GetClassInfoW(nullptr, name, &wc)) return true;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClassW(&wc) != 0;
}

}  // namespace winapi::internal
