// The device context object behind an HDC.
//
// A DC draws into either a window's retained surface (made by
// CreateSurfaceDC for GetDC/BeginPaint; its system clip is the paint area) or
// the bitmap selected into it (a memory DC). Logical coordinates reach the
// device through the world transform (positive scale and translation only)
// and then the viewport origin. Clip rectangles are kept in device
// coordinates. A DC belongs to one thread at a time, as on Windows; only the
// objects it selects are shared.
#pragma once

#include "internal/GdiCanvas.h"
#include "internal/GdiObjects.h"
#include "internal/Surface.h"

#include <optional>
#include <vector>

namespace winapi::internal {

// Logical to page: x * scaleX + offsetX, y * scaleY + offsetY.
struct ScaleTransform {
    double scaleX = 1.0;
    double scaleY = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;

    bool IsIdentity() const { return scaleX == 1.0 && scaleY == 1.0 && offsetX == 0.0 && offsetY == 0.0; }
};

class DeviceContext : public GdiObject {
public:
    // A memory DC (CreateCompatibleDC) when `surface` is null and `hwnd` is
    // null; a window DC otherwise (a null surface draws nothing).
    DeviceContext(HWND hwnd, Surface* surface, const std::vector<RECT>& systemClip, bool isWindowDc);
    ~DeviceContext() override;

    struct State {
        std::shared_ptr<BitmapObject> bitmap;
        std::shared_ptr<FontObject> font;
        std::shared_ptr<BrushObject> brush;
        std::shared_ptr<PenObject> pen;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        int stretchMode = BLACKONWHITE;
        UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
        POINT brushOrigin{0, 0};
        POINT currentPosition{0, 0};
        int graphicsMode = GM_COMPATIBLE;
        ScaleTransform transform;
        POINT viewportOrigin{0, 0};
        // Device rectangles; nullopt = no clip set by the application.
        std::optional<ClipRects> userClip;
    };

    bool IsWindowDc() const { return m_isWindowDc; }
    HWND Window() const { return m_hwnd; }
    State& Current() { return m_state; }
    const State& Current() const { return m_state; }

    // Selecting keeps each object's selection count (DeleteObject refuses
    // selected objects); returns the previous object.
    std::shared_ptr<GdiObject> Select(const std::shared_ptr<GdiObject>& object);

    int Save();
    bool Restore(int savedDc);

    // The pixels drawing goes to, recomputed each time (a window surface may
    // be resized between two calls).
    Canvas GetCanvas() const;
    // Effective clip in device coordinates, inside the canvas.
    ClipRects DeviceClip() const;
    ClipRects DeviceClipWithin(const RECT& deviceRect) const;

    // Logical to device coordinates (rounded to the nearest pixel).
    double DeviceX(double x) const;
    double DeviceY(double y) const;
    POINT ToDevice(int x, int y) const;
    // Keeps the order of the edges (the transform never mirrors), so an
    // empty logical rectangle stays empty.
    RECT ToDevice(const RECT& logical) const;
    double LogicalX(double deviceX) const;
    double LogicalY(double deviceY) const;
    double ScaleX() const { return m_state.transform.scaleX; }
    double ScaleY() const { return m_state.transform.scaleY; }

private:
    void Retarget(State& from, const State& to);

    HWND m_hwnd;
    Surface* m_surface;
    bool m_isWindowDc;
    std::optional<ClipRects> m_systemClip;
    State m_state;
    std::vector<State> m_saved;
};

// Finds a live DC; null for anything else.
std::shared_ptr<DeviceContext> FindDc(HDC hdc);

// Nearest pixel, halves upwards; far-off coordinates are clamped so that
// later integer arithmetic cannot overflow.
LONG RoundToPixel(double v);

}  // namespace winapi::internal
