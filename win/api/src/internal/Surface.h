// A window's retained client surface and the bridge between the window
// manager (user side) and GDI: the window manager owns one Surface per window
// and asks GDI for device contexts that draw into it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace winapi::internal {

// 32-bit pixels 0x00RRGGBB (bytes B, G, R, X in memory), rows top-down.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    // Resizes to w x h, keeping the overlapping top-left content; new pixels
    // are white, like an unpainted window of the default class background.
    void Resize(int w, int h);
    uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

// GDI side, called by the window manager (GetDC, GetWindowDC, BeginPaint):
// a device context over `surface` whose drawing is clipped to `clip` (device
// coordinates of the surface; an empty list means the whole surface).
// `hwnd` is recorded for WindowFromDC.
HDC CreateSurfaceDC(HWND hwnd, Surface* surface, const std::vector<RECT>& clip);
// Ends a device context made by CreateSurfaceDC (ReleaseDC, EndPaint).
void DestroySurfaceDC(HDC hdc);

}  // namespace winapi::internal
