// BitBlt between two device contexts (a window surface or a memory DC's
// bitmap on either side), and its source-less raster operations.
#include "internal/GdiDC.h"
#include "internal/GdiStretch.h"

#include <algorithm>
#include <cstring>

using namespace winapi::internal;

namespace {

// A bitmap supplies its own source description, which can carry a colour table. SourceOf copies
// only geometry and depth, so it serves window surfaces and memory DCs that hold no bitmap.
SourceImage SourceOfDc(const DeviceContext& dc) {
    if (!dc.IsWindowDc() && dc.Current().bitmap) return dc.Current().bitmap->GetSource();
    return SourceOf(dc.GetCanvas());
}

// A private copy of the source rows a blit reads, for blits whose source and
// destination share pixels (scrolling inside one surface).
struct SourceSnapshot {
    // Owns the memory that image.origin points into, so the snapshot must stay in place until the
    // blit has finished.
    std::vector<uint32_t> pixels;
    SourceImage image;
    // The copied area in the coordinates of the original source; image itself starts again at 0,
    // 0.
    RECT rect{};
};

// Returns false when no wanted pixel lies inside the source, and then leaves the snapshot
// unfilled.
bool TakeSnapshot(const SourceImage& source, const RECT& wanted, SourceSnapshot& snapshot) {
    const RECT inside = IntersectRects(wanted, RECT{0, 0, source.width, source.height});
    if (IsRectEmptyOf(inside)) return false;
    const int width = inside.right - inside.left;
    const int height = inside.bottom - inside.top;
    snapshot.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        ReadSourceRow(source, inside.top + y, inside.left, width,
                      snapshot.pixels.data() + static_cast<size_t>(y) * width);
    // ReadSourceRow has already turned each pixel into 0x00RRGGBB, so the copy is a 32-bit image
    // without a palette whatever the source depth was.
    snapshot.image.origin = reinterpret_cast<const uint8_t*>(snapshot.pixels.data());
    snapshot.image.stride = static_cast<ptrdiff_t>(width) * 4;
    snapshot.image.width = width;
    snapshot.image.height = height;
    snapshot.image.bitsPerPixel = 32;
    snapshot.rect = inside;
    return true;
}

// Compares whole address ranges, so a blit inside one surface counts as shared even when its two
// rectangles do not touch. That costs a copy but never changes the result.
bool SharesPixels(const SourceImage& source, const Canvas& canvas) {
    if (source.origin == nullptr || canvas.origin == nullptr) return false;
    const ptrdiff_t span = std::abs(canvas.stride) * canvas.height;
    // With a negative stride the last row has the lowest address, so the start of the range is the
    // smaller of the first and last row addresses.
    const uint8_t* lo = std::min(canvas.origin, canvas.origin + canvas.stride * (canvas.height - 1));
    const uint8_t* srcLo = std::min(source.origin, source.origin + source.stride * (source.height - 1));
    const ptrdiff_t srcSpan = std::abs(source.stride) * source.height;
    return srcLo < lo + span && lo < srcLo + srcSpan;
}

void InvertArea(const Canvas& canvas, const RECT& area) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) XorCanvasPixel(canvas, x, y, 0x00FFFFFFu);
}

// Raster operations that do not read a source.
bool PatternBlt(DeviceContext& dc, const RECT& device, DWORD rop) {
    const Canvas canvas = dc.GetCanvas();
    const ClipRects clip = dc.DeviceClipWithin(device);
    uint32_t fill = 0;
    switch (rop) {
        case BLACKNESS:
            fill = 0;
            break;
        case WHITENESS:
            fill = 0x00FFFFFFu;
            break;
        case PATCOPY: {
            const auto& brush = dc.Current().brush;
            // A missing or hollow brush paints nothing, yet the call counts as a success.
            if (!brush || brush->IsHollow()) return true;
            // A COLORREF keeps red in its low byte while canvas colours keep blue there, hence the
            // conversion.
            fill = RgbFromColorref(brush->Color());
            break;
        }
        case DSTINVERT:
            for (const RECT& r : clip) InvertArea(canvas, r);
            return true;
        default:
            return false;
    }
    for (const RECT& r : clip) FillCanvasRect(canvas, r, fill);
    return true;
}

}  // namespace

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    auto dc = FindDc(hdc);
    if (!dc) return FALSE;
    // A negative extent is turned round, not mirrored: x = 10 with cx = -4 covers 6 to 10.
    const RECT device = dc->ToDevice(NormalizedRect(RECT{x, y, x + cx, y + cy}));
    // The other operations never look up hdcSrc, so it may be null for them; a code PatternBlt
    // does not know gives FALSE.
    if (rop != SRCCOPY) return PatternBlt(*dc, device, rop) ? TRUE : FALSE;
    auto source = FindDc(hdcSrc);
    if (!source) return FALSE;
    StretchRequest request;
    request.source = SourceOfDc(*source);
    request.sourceRect = source->ToDevice(NormalizedRect(RECT{x1, y1, x1 + cx, y1 + cy}));
    request.destRect = device;
    request.mode = dc->Current().stretchMode;
    if (!request.source.IsValid()) return TRUE;
    const Canvas canvas = dc->GetCanvas();
    SourceSnapshot snapshot;
    if (SharesPixels(request.source, canvas)) {
        if (!TakeSnapshot(request.source, request.sourceRect, snapshot)) return TRUE;
        // The snapshot only holds the part of the source inside the image;
        // the rest of the destination keeps its pixels, as without one.
        const RECT& inside = snapshot.rect;
        const RECT& src = request.sourceRect;
        const int srcW = src.right - src.left, srcH = src.bottom - src.top;
        const int dstW = device.right - device.left, dstH = device.bottom - device.top;
        if (srcW <= 0 || srcH <= 0) return TRUE;
        // Moves the destination edges in proportion to what was cut from the source. With a source
        // from -10 to 90 and a destination from 50 to 150, the inside part starts at 0 and lands
        // at 50 + 10 * 100 / 100 = 60.
        request.destRect = RECT{device.left + (inside.left - src.left) * dstW / srcW,
                                device.top + (inside.top - src.top) * dstH / srcH,
                                device.left + (inside.right - src.left) * dstW / srcW,
                                device.top + (inside.bottom - src.top) * dstH / srcH};
        request.sourceRect = RECT{0, 0, inside.right - inside.left, inside.bottom - inside.top};
        request.source = snapshot.image;
    }
    StretchImage(canvas, dc->DeviceClip(), request);
    return TRUE;
}
