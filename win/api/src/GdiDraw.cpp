// Rectangles and lines: FillRect, FrameRect, DrawFocusRect, Rectangle,
// MoveToEx and LineTo.
#include "internal/GdiDC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace winapi::internal;

namespace {

// Works in device pixels. The rectangle is cut into the pieces the clip leaves visible and each
// piece is filled separately, so an empty clip paints nothing.
void FillDeviceRect(const DeviceContext& dc, const RECT& device, uint32_t rgb) {
    if (IsRectEmptyOf(device)) return;
    const Canvas canvas = dc.GetCanvas();
    for (const RECT& piece : dc.DeviceClipWithin(device)) FillCanvasRect(canvas, piece, rgb);
}

// Emptiness is judged in logical units here and again by FillDeviceRect after the mapping, so a
// rectangle that the mapping shrinks to nothing is dropped too.
void FillLogicalRect(const DeviceContext& dc, const RECT& logical, uint32_t rgb) {
    if (IsRectEmptyOf(logical)) return;
    FillDeviceRect(dc, dc.ToDevice(logical), rgb);
}

// Right and bottom edges are exclusive: with a piece {0,0,4,3}, x = 3 is inside and x = 4 is not.
// An empty list contains no pixel.
bool InClip(const ClipRects& clip, int x, int y) {
    for (const RECT& r : clip)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

// The pixels of a one-pixel outline of `r` that lie inside `bounds`, each
// once; only the visible part of a huge rectangle is walked.
template <class Visit>
void ForEachBorderPixel(const RECT& r, const RECT& bounds, Visit visit) {
    if (IsRectEmptyOf(r)) return;
    const int x0 = std::max(r.left, bounds.left), x1 = std::min(r.right, bounds.right);
    // The columns leave out the top and bottom rows because row() already visits the corners. For
    // {0,0,4,3} the rows give 4 + 4 pixels and the columns one each at y = 1, ten in all. A second
    // visit would undo the inversion DrawFocusRect makes.
    const int innerTop = std::max(r.top + 1, bounds.top), innerBottom = std::min(r.bottom - 1, bounds.bottom);
    auto row = [&](int y) {
        if (y < bounds.top || y >= bounds.bottom) return;
        for (int x = x0; x < x1; ++x) visit(x, y);
    };
    auto column = [&](int x) {
        if (x < bounds.left || x >= bounds.right) return;
        for (int y = innerTop; y < innerBottom; ++y) visit(x, y);
    };
    row(r.top);
    // In a rectangle one pixel high, top and bottom are the same row; the width test below does
    // the same for a single column.
    if (r.bottom - 1 > r.top) row(r.bottom - 1);
    column(r.left);
    if (r.right - 1 > r.left) column(r.right - 1);
}

// Clips the segment to `bounds` (Liang-Barsky); false when nothing is left.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, const RECT& bounds) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    // Each pair states p * t <= q for one edge, in the order left, right, top, bottom. The 1 is
    // subtracted because right and bottom are exclusive while the segment's ends are pixels to be
    // drawn.
    const double q[4] = {x0 - bounds.left, bounds.right - 1 - x0, y0 - bounds.top, bounds.bottom - 1 - y0};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it is either wholly outside or not limited by
        // it; dividing by p would be meaningless.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this edge, a positive one that it leaves.
        // From (-100,0) to (100,0) in {0,0,50,50}, t0 becomes 100/200 and t1 149/200, which gives
        // x from 0 to 49.
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    // The start is saved because x0 and y0 are overwritten before the new end is computed from
    // them.
    const double ox = x0, oy = y0;
    x0 = ox + t0 * dx;
    y0 = oy + t0 * dy;
    x1 = ox + t1 * dx;
    y1 = oy + t1 * dy;
    return true;
}

}  // namespace

// The brush may be a handle or a COLOR_xxx + 1 value, since FindBrush resolves both. A hollow
// brush counts as success without painting; 0 is returned only for an unknown context or brush or
// a null rectangle.
int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    auto dc = FindDc(hDC);
    auto brush = FindBrush(hbr);
    if (!dc || !brush || lprc == nullptr) return 0;
    if (brush->IsHollow()) return 1;
    FillLogicalRect(*dc, *lprc, RgbFromColorref(brush->Color()));
    return 1;
}

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    auto dc = FindDc(hDC);
    auto brush = FindBrush(hbr);
    if (!dc || !brush || lprc == nullptr) return 0;
    const RECT& r = *lprc;
    if (brush->IsHollow() || IsRectEmptyOf(r)) return 1;
    const uint32_t rgb = RgbFromColorref(brush->Color());
    // The strips are one logical unit thick, so the mapping decides their thickness in pixels. The
    // sides skip the top and bottom strips; for a height of 1 they come out inverted and
    // FillLogicalRect drops them.
    FillLogicalRect(*dc, RECT{r.left, r.top, r.right, r.top + 1}, rgb);
    FillLogicalRect(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, rgb);
    FillLogicalRect(*dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, rgb);
    FillLogicalRect(*dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, rgb);
    return 1;
}

// Inverting is its own undo: a second call with the same rectangle, mapping and clip restores the
// pixels, provided nothing else was drawn there in between.
BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc) {
    auto dc = FindDc(hDC);
    if (!dc || lprc == nullptr) return FALSE;
    const RECT device = dc->ToDevice(*lprc);
    const Canvas canvas = dc->GetCanvas();
    const ClipRects clip = dc->DeviceClipWithin(device);
    // A 50% pattern aligned to the device grid: every other pixel of the
    // one-pixel border is inverted.
    ForEachBorderPixel(device, ClipBounds(clip), [&](int x, int y) {
        // For a device rectangle {0,0,4,3} this picks (0,0), (2,0), (0,2), (2,2) and (3,1). The
        // parity uses absolute coordinates, so the pattern does not shift with the rectangle's
        // corner.
        if (((x + y) & 1) == 0 && InClip(clip, x, y)) XorCanvasPixel(canvas, x, y, 0x00FFFFFFu);
    });
    return TRUE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = FindDc(hdc);
    if (!dc) return FALSE;
    // Corners may come in any order; they are sorted before mapping because the insets below rely
    // on left <= right and top <= bottom.
    const RECT device = dc->ToDevice(NormalizedRect(RECT{left, top, right, bottom}));
    const auto& pen = dc->Current().pen;
    const auto& brush = dc->Current().brush;
    const bool outlined = pen && pen->Style() != PS_NULL;
    if (brush && !brush->IsHollow()) {
        // Without a pen Windows fills one pixel less to the right and bottom.
        const RECT inner = outlined
                               ? RECT{device.left + 1, device.top + 1, device.right - 1, device.bottom - 1}
                               : RECT{device.left, device.top, device.right - 1, device.bottom - 1};
        FillDeviceRect(*dc, inner, RgbFromColorref(brush->Color()));
    }
    if (outlined) {
        const Canvas canvas = dc->GetCanvas();
        const ClipRects clip = dc->DeviceClipWithin(device);
        const uint32_t rgb = RgbFromColorref(pen->Color());
        ForEachBorderPixel(device, ClipBounds(clip), [&](int x, int y) {
            if (InClip(clip, x, y)) StorePixel(canvas, x, y, rgb);
        });
    }
    return TRUE;
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    auto dc = FindDc(hdc);
    if (!dc) return FALSE;
    // The old position must be handed out before the next line replaces it. Both are in logical
    // units.
    if (lppt != nullptr) *lppt = dc->Current().currentPosition;
    dc->Current().currentPosition = POINT{x, y};
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    auto dc = FindDc(hdc);
    if (!dc) return FALSE;
    const POINT from = dc->ToDevice(dc->Current().currentPosition.x, dc->Current().currentPosition.y);
    const POINT to = dc->ToDevice(x, y);
    // The position moves before any of the early returns, so a null pen or an empty clip still
    // advances it. The old one has already been read into `from`.
    dc->Current().currentPosition = POINT{x, y};
    const auto& pen = dc->Current().pen;
    if (!pen || pen->Style() == PS_NULL) return TRUE;
    const Canvas canvas = dc->GetCanvas();
    const ClipRects clip = dc->DeviceClip();
    if (clip.empty()) return TRUE;
    const RECT bounds = ClipBounds(clip);
    const uint32_t rgb = RgbFromColorref(pen->Color());
    // Far-off end points are brought to the visible area first, so the walk
    // below is never longer than the clip; near ones are walked exactly.
    constexpr long kNear = 1 << 15;
    long x0 = from.x, y0 = from.y, xEnd = to.x, yEnd = to.y;
    const bool far =
        std::labs(x0) > kNear || std::labs(y0) > kNear || std::labs(xEnd) > kNear || std::labs(yEnd) > kNear;
    if (far) {
        double fx0 = x0, fy0 = y0, fx1 = xEnd, fy1 = yEnd;
        // A far line that misses the clip's bounds counts as drawn.
        if (!ClipSegment(fx0, fy0, fx1, fy1, bounds)) return TRUE;
        x0 = std::lround(fx0);
        y0 = std::lround(fy0);
        xEnd = std::lround(fx1);
        yEnd = std::lround(fy1);
    }
    // Bresenham, without the end point as Windows draws it.
    const long dx = std::labs(xEnd - x0), dy = -std::labs(yEnd - y0);
    const long sx = x0 < xEnd ? 1 : -1, sy = y0 < yEnd ? 1 : -1;
    long err = dx + dy;
    // Stopping before the end point is stored means a line of zero length draws nothing, and
    // joined lines do not draw their shared point twice.
    while (x0 != xEnd || y0 != yEnd) {
        if (x0 >= bounds.left && x0 < bounds.right && y0 >= bounds.top && y0 < bounds.bottom &&
            InClip(clip, static_cast<int>(x0), static_cast<int>(y0)))
            StorePixel(canvas, static_cast<int>(x0), static_cast<int>(y0), rgb);
        // Both tests must see the error from before this step, hence the copy. From (0,0) to (3,1)
        // err starts at 2 and the pixels are (0,0), (1,0) and (2,1).
        const long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return TRUE;
}
