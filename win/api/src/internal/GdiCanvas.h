// Pixel access for GDI: a Canvas is a drawing target (a window surface or a
// DIB section of 16, 24 or 32 bits), a SourceImage anything that can be read
// (DIBs of 1 to 32 bits). Both address rows top-down through a signed stride,
// so bottom-up DIBs need no special cases. Colours inside GDI are 0x00RRGGBB
// (the memory order of a 32-bit DIB); COLORREF (0x00BBGGRR) is converted at
// the API boundary.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace winapi::internal {

inline uint32_t RgbFromColorref(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF ColorrefFromRgb(uint32_t rgb) {
    return RgbFromColorref(rgb);
}

struct Canvas {
    uint8_t* origin = nullptr;  // top row
    ptrdiff_t stride = 0;       // bytes from one row to the next one down
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // 16 (5-5-5), 24 or 32; 0 = nothing to draw on

    bool IsDrawable() const { return origin != nullptr && width > 0 && height > 0 && bitsPerPixel >= 16; }
    RECT Bounds() const { return RECT{0, 0, width, height}; }
    uint8_t* Row(int y) const { return origin + y * stride; }
};

struct SourceImage {
    const uint8_t* origin = nullptr;  // top row
    ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // 1, 4, 8, 16, 24 or 32
    const RGBQUAD* colors = nullptr;
    int colorCount = 0;

    bool IsValid() const { return origin != nullptr && width > 0 && height > 0; }
    const uint8_t* Row(int y) const { return origin + y * stride; }
};

SourceImage SourceOf(const Canvas& canvas);

// Converts `count` pixels of row `y` starting at column `x` to 0x00RRGGBB.
void ReadSourceRow(const SourceImage& image, int y, int x, int count, uint32_t* out);

uint32_t LoadPixel(const Canvas& canvas, int x, int y);
void StorePixel(const Canvas& canvas, int x, int y, uint32_t rgb);
void StoreRow(const Canvas& canvas, int x, int y, const uint32_t* rgb, int count);
// `rect` must lie inside the canvas.
void FillCanvasRect(const Canvas& canvas, const RECT& rect, uint32_t rgb);
void XorCanvasPixel(const Canvas& canvas, int x, int y, uint32_t rgb);
// Blends `rgb` over `count` pixels by their 0..255 coverage.
void BlendCoverageRow(const Canvas& canvas, int x, int y, const uint8_t* coverage, int count, uint32_t rgb);

// Rectangles, with Windows' convention (left and top inside, right and
// bottom outside).
inline bool IsRectEmptyOf(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
RECT IntersectRects(const RECT& a, const RECT& b);
RECT NormalizedRect(const RECT& r);

// A clip made of disjoint device rectangles.
using ClipRects = std::vector<RECT>;
ClipRects IntersectClip(const ClipRects& clip, const RECT& rect);
ClipRects IntersectClips(const ClipRects& a, const ClipRects& b);
RECT ClipBounds(const ClipRects& clip);

}  // namespace winapi::internal
