// Device contexts: creation over window surfaces and as memory DCs, saved
// states, coordinate spaces, clipping, device capabilities and the simple
// attributes (colours and modes).
#include "internal/GdiDC.h"

#include "display/Display.h"

#include <HeadlessGdiSettings.h>

#include <atomic>
#include <cmath>

namespace winapi {

namespace {
constexpr int kDefaultBitsPixel = 32;
// 0 x 0: the size the display back end reports (GetSystemMetrics agrees).
constexpr int kDefaultWidth = 0;
constexpr int kDefaultHeight = 0;
// Process-wide and atomic, so one thread can change the settings while another is inside
// GetDeviceCaps, with no lock.
std::atomic<int> g_bitsPixel{kDefaultBitsPixel};
std::atomic<int> g_displayWidth{kDefaultWidth};
std::atomic<int> g_displayHeight{kDefaultHeight};
}  // namespace

// Changes only what GetDeviceCaps reports for BITSPIXEL, NUMCOLORS and SIZEPALETTE. The canvas of
// a window DC stays at 32 bits per pixel whatever is set here.
void HeadlessGdiSettings::SetDisplayBitsPixel(int bits) {
    g_bitsPixel = bits;
}
int HeadlessGdiSettings::GetDisplayBitsPixel() {
    return g_bitsPixel;
}
// Both sizes must be positive to take effect. If either is zero or less, GetDeviceCaps ignores the
// pair and asks the display for its screen size.
void HeadlessGdiSettings::SetDisplaySize(int width, int height) {
    g_displayWidth = width;
    g_displayHeight = height;
}
void HeadlessGdiSettings::Reset() {
    g_bitsPixel = kDefaultBitsPixel;
    g_displayWidth = kDefaultWidth;
    g_displayHeight = kDefaultHeight;
}

}  // namespace winapi

namespace winapi::internal {

namespace {

// The 1 by 1 monochrome bitmap a new memory DC holds, as on Windows.
std::shared_ptr<BitmapObject> DefaultMemoryBitmap() {
    // Built on first use and shared by every memory DC. The shared_ptr itself is allocated and
    // never deleted, so the bitmap outlives static destruction and a DC destroyed late can still
    // deselect it.
    static std::shared_ptr<BitmapObject>* bitmap = [] {
        BITMAPINFOHEADER header{};
        header.biSize = sizeof(header);
        header.biWidth = 1;
        header.biHeight = 1;
        header.biPlanes = 1;
        header.biBitCount = 1;
        const RGBQUAD mono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        auto* made =
            new std::shared_ptr<BitmapObject>(std::make_shared<BitmapObject>(header, mono, 2, false));
        // Registered in the handle table because Select hands this bitmap back as the previous
        // object when a program selects its own.
        GdiHandleTable::Instance().Insert(*made, true);
        return made;
    }();
    return *bitmap;
}

// Swaps the object in a slot and keeps the selection counts in step: the old object loses one
// selection, the new one gains one. Either side may be null. Select reads these counts to refuse a
// bitmap that another DC holds, so a live slot must change through here or be matched by an equal
// call.
template <class T>
void Reselect(std::shared_ptr<T>& slot, const std::shared_ptr<T>& next) {
    if (slot == next) return;
    if (slot) slot->RemoveSelection();
    if (next) next->AddSelection();
    slot = next;
}

// 2^27, or 134217728. Two clamped coordinates differ by at most 2^28, so a width or height
// computed from them still fits in a LONG.
constexpr double kCoordinateLimit = 1 << 27;

}  // namespace

// Rounds to the nearest pixel with halves going up: 2.5 gives 3, -2.5 gives -2. Values beyond the
// limit are clamped, because converting an out-of-range double to LONG is undefined.
LONG RoundToPixel(double v) {
    // Written as a negated comparison so that NaN, which fails every comparison, also lands here
    // and becomes the lower limit.
    if (!(v > -kCoordinateLimit)) return static_cast<LONG>(-kCoordinateLimit);
    if (!(v < kCoordinateLimit)) return static_cast<LONG>(kCoordinateLimit);
    return static_cast<LONG>(std::floor(v + 0.5));
}

// The surface is kept as a raw pointer and is not owned, so it has to outlive a window DC. A
// memory DC passes null for it and draws into its selected bitmap instead.
DeviceContext::DeviceContext(HWND hwnd, Surface* surface, const std::vector<RECT>& systemClip,
                             bool isWindowDc)
    : GdiObject(GdiKind::Dc), m_hwnd(hwnd), m_surface(surface), m_isWindowDc(isWindowDc) {
    // An empty list leaves the system clip unset, which means no restriction, not that everything
    // is clipped away.
    if (isWindowDc && !systemClip.empty()) m_systemClip = systemClip;
    State initial;
    initial.font = std::static_pointer_cast<FontObject>(StockObject(SYSTEM_FONT));
    initial.brush = std::static_pointer_cast<BrushObject>(StockObject(WHITE_BRUSH));
    initial.pen = std::static_pointer_cast<PenObject>(StockObject(BLACK_PEN));
    if (!isWindowDc) initial.bitmap = DefaultMemoryBitmap();
    // Retarget counts the initial objects as selected. The assignment after it copies the whole
    // state, including the same pointers, and leaves the counts alone. Assigning first would make
    // Retarget see equal slots and count nothing.
    Retarget(m_state, initial);
    m_state = initial;
}

DeviceContext::~DeviceContext() {
    // Moving to an empty state gives back the selections of the current objects, so a bitmap held
    // here can be selected into another DC. Saved states need no such step, as they hold
    // references but no counts.
    Retarget(m_state, State{});
}

// Moves the selection counts from one state's four objects to another's and updates those slots.
// The other attributes are not touched, so callers assign the full state afterwards.
void DeviceContext::Retarget(State& from, const State& to) {
    Reselect(from.bitmap, to.bitmap);
    Reselect(from.font, to.font);
    Reselect(from.brush, to.brush);
    Reselect(from.pen, to.pen);
}

// Returns the object that was selected before, or null if the selection is refused, in which case
// the state is unchanged. The object must not be null, since its kind is read at once.
std::shared_ptr<GdiObject> DeviceContext::Select(const std::shared_ptr<GdiObject>& object) {
    std::shared_ptr<GdiObject> previous;
    switch (object->Kind()) {
        case GdiKind::Bitmap: {
            // A window DC draws on its surface, so it has no bitmap slot to replace.
            if (m_isWindowDc) return nullptr;
            auto bitmap = std::static_pointer_cast<BitmapObject>(object);
            // A bitmap can be selected into one memory DC at a time.
            if (bitmap != m_state.bitmap && !bitmap->IsStock() && bitmap->SelectionCount() > 0)
                return nullptr;
            previous = m_state.bitmap;
            Reselect(m_state.bitmap, bitmap);
            return previous;
        }
        case GdiKind::Font:
            previous = m_state.font;
            Reselect(m_state.font, std::static_pointer_cast<FontObject>(object));
            return previous;
        case GdiKind::Brush:
            previous = m_state.brush;
            Reselect(m_state.brush, std::static_pointer_cast<BrushObject>(object));
            return previous;
        case GdiKind::Pen:
            previous = m_state.pen;
            Reselect(m_state.pen, std::static_pointer_cast<PenObject>(object));
            return previous;
        case GdiKind::Dc:
            return nullptr;
    }
    return nullptr;
}

// Pushes a copy of the whole state and returns its level, counted from 1. The copy keeps its
// objects alive through shared ownership but does not raise their selection counts.
int DeviceContext::Save() {
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

// A positive argument names a level; a negative one counts back from the newest. With three saved
// states, -1 means level 3 and -3 means level 1. The chosen level and those above it are dropped,
// so restoring level 2 of 3 leaves one. An invalid level changes nothing.
bool DeviceContext::Restore(int savedDc) {
    const int count = static_cast<int>(m_saved.size());
    const int level = savedDc < 0 ? count + savedDc + 1 : savedDc;
    if (savedDc == 0 || level < 1 || level > count) return false;
    State restored = std::move(m_saved[static_cast<size_t>(level - 1)]);  // dropped with the levels above
    m_saved.resize(static_cast<size_t>(level - 1));
    // Must run before the assignment, while m_state still names the objects whose selections are
    // to be released.
    Retarget(m_state, restored);
    m_state = std::move(restored);
    return true;
}

// Describes the pixels that drawing goes to: the selected bitmap for a memory DC, the window
// surface otherwise. It is worked out on each call, so a resized surface is picked up. The result
// points into the surface's pixel buffer and must not be used after that buffer is reallocated.
Canvas DeviceContext::GetCanvas() const {
    if (!m_isWindowDc) return m_state.bitmap ? m_state.bitmap->GetCanvas() : Canvas{};
    Canvas canvas;
    if (m_surface == nullptr || m_surface->width <= 0 || m_surface->height <= 0) return canvas;
    // A buffer smaller than the stated size gives an empty canvas, which keeps drawing from
    // running past its end. The cast makes the multiplication use size_t, so large sizes do not
    // overflow int.
    if (m_surface->pixels.size() < static_cast<size_t>(m_surface->width) * m_surface->height) return canvas;
    canvas.origin = reinterpret_cast<uint8_t*>(m_surface->pixels.data());
    // Four bytes per pixel with no row padding: a width of 100 gives a stride of 400.
    canvas.stride = static_cast<ptrdiff_t>(m_surface->width) * 4;
    canvas.width = m_surface->width;
    canvas.height = m_surface->height;
    canvas.bitsPerPixel = 32;
    return canvas;
}

// The effective clip in device pixels: the canvas bounds, cut by the system clip and then by the
// program's own clip. With no drawable canvas it is empty, so nothing is drawn.
ClipRects DeviceContext::DeviceClip() const {
    const Canvas canvas = GetCanvas();
    if (!canvas.IsDrawable()) return {};
    ClipRects clip{canvas.Bounds()};
    if (m_systemClip) clip = IntersectClips(clip, *m_systemClip);
    if (m_state.userClip) clip = IntersectClips(clip, *m_state.userClip);
    return clip;
}

ClipRects DeviceContext::DeviceClipWithin(const RECT& deviceRect) const {
    return IntersectClip(DeviceClip(), deviceRect);
}

// Logical to device: scale, then world offset, then viewport origin. With scale 2, offset 5 and
// origin 3, logical 10 becomes 28. LogicalX undoes the same steps in reverse, so the two must
// change together.
double DeviceContext::DeviceX(double x) const {
    return x * m_state.transform.scaleX + m_state.transform.offsetX + m_state.viewportOrigin.x;
}

double DeviceContext::DeviceY(double y) const {
    return y * m_state.transform.scaleY + m_state.transform.offsetY + m_state.viewportOrigin.y;
}

POINT DeviceContext::ToDevice(int x, int y) const {
    return POINT{RoundToPixel(DeviceX(x)), RoundToPixel(DeviceY(y))};
}

// Rounds each corner by itself instead of scaling the size, so rectangles that share a logical
// edge also share a device edge, without gaps or overlap.
RECT DeviceContext::ToDevice(const RECT& logical) const {
    const POINT a = ToDevice(logical.left, logical.top);
    const POINT b = ToDevice(logical.right, logical.bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

// Inverse of DeviceX: (28 - 3 - 5) / 2 gives 10 again. The division relies on the transform
// functions accepting only positive scales.
double DeviceContext::LogicalX(double deviceX) const {
    return (deviceX - m_state.viewportOrigin.x - m_state.transform.offsetX) / m_state.transform.scaleX;
}

double DeviceContext::LogicalY(double deviceY) const {
    return (deviceY - m_state.viewportOrigin.y - m_state.transform.offsetY) / m_state.transform.scaleY;
}

std::shared_ptr<DeviceContext> FindDc(HDC hdc) {
    return GdiHandleTable::Instance().FindAs<DeviceContext>(hdc, GdiKind::Dc);
}

HDC CreateSurfaceDC(HWND hwnd, Surface* surface, const std::vector<RECT>& clip) {
    auto dc = std::make_shared<DeviceContext>(hwnd, surface, clip, true);
    return static_cast<HDC>(GdiHandleTable::Instance().Insert(dc));
}

// Ends window DCs only and ignores unknown handles and memory DCs, which go through DeleteDC.
void DestroySurfaceDC(HDC hdc) {
    auto dc = FindDc(hdc);
    if (!dc || !dc->IsWindowDc()) return;
    GdiHandleTable::Instance().Remove(hdc);
}

}  // namespace winapi::internal

using namespace winapi::internal;

namespace {

// Region complexity of a clip, as the clipping functions report it.
int ClipComplexity(const ClipRects& clip) {
    if (clip.empty()) return NULLREGION;
    return clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Accepts only scaling and translation, because ScaleTransform has no room for rotation or shear.
// Zero and negative scales are refused too: zero could not be inverted, and a negative one would
// swap the edges of converted rectangles.
bool IsFiniteScaleTranslate(const XFORM& xf) {
    const float values[] = {xf.eM11, xf.eM12, xf.eM21, xf.eM22, xf.eDx, xf.eDy};
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return xf.eM12 == 0.0f && xf.eM21 == 0.0f && xf.eM11 > 0.0f && xf.eM22 > 0.0f;
}

ScaleTransform FromXform(const XFORM& xf) {
    return ScaleTransform{xf.eM11, xf.eM22, xf.eDx, xf.eDy};
}

}  // namespace

// The given DC is only checked, and null is allowed; none of its attributes carry over. The new DC
// has no window or surface and starts with the 1 by 1 monochrome bitmap.
HDC WINAPI CreateCompatibleDC(HDC hdc) {
    if (hdc != nullptr && !FindDc(hdc)) return nullptr;
    auto dc = std::make_shared<DeviceContext>(nullptr, nullptr, std::vector<RECT>{}, false);
    return static_cast<HDC>(GdiHandleTable::Instance().Insert(dc));
}

BOOL WINAPI DeleteDC(HDC hdc) {
    auto dc = FindDc(hdc);
    // Window DCs end with ReleaseDC or EndPaint.
    if (!dc || dc->IsWindowDc()) return FALSE;
    return GdiHandleTable::Instance().Remove(hdc) ? TRUE : FALSE;
}

int WINAPI SaveDC(HDC hdc) {
    auto dc = FindDc(hdc);
    return dc ? dc->Save() : 0;
}

BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
    auto dc = FindDc(hdc);
    return dc && dc->Restore(nSavedDC) ? TRUE : FALSE;
}

HWND WINAPI WindowFromDC(HDC hdc) {
    auto dc = FindDc(hdc);
    return dc ? dc->Window() : nullptr;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
    if (!FindDc(hdc)) return 0;
    const int bits = winapi::HeadlessGdiSettings::GetDisplayBitsPixel();
    int width = winapi::g_displayWidth;
    int height = winapi::g_displayHeight;
    // One missing dimension replaces both, so a configured width is never paired with the
    // display's height.
    if (width <= 0 || height <= 0) {
        const SIZE screen = winapi::display::GetDisplay().ScreenSize();
        width = screen.cx;
        height = screen.cy;
    }
    const SIZE dpi = winapi::display::GetDisplay().Dpi();
    switch (index) {
        case TECHNOLOGY:
            return DT_RASDISPLAY;
        case HORZSIZE:
            // Pixels to millimetres at 25.4 mm per inch, kept in integers by scaling both sides by
            // ten: 1920 pixels at 96 dpi give 487680 / 960 = 508.
            return width * 254 / (dpi.cx * 10);
        case VERTSIZE:
            return height * 254 / (dpi.cy * 10);
        case HORZRES:
        case DESKTOPHORZRES:
            return width;
        case VERTRES:
        case DESKTOPVERTRES:
            return height;
        case BITSPIXEL:
            return bits;
        case PLANES:
            return 1;
        case NUMCOLORS:
            // Up to 8 bits the count is a power of two, such as 256 for 8 bits. Deeper displays
            // report -1.
            return bits > 8 ? -1 : 1 << bits;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT |
                   RC_STRETCHDIB;
        case LOGPIXELSX:
            return dpi.cx;
        case LOGPIXELSY:
            return dpi.cy;
        case SIZEPALETTE:
            return bits > 8 ? 0 : 1 << bits;
        default:
            return 0;
    }
}

int WINAPI SetGraphicsMode(HDC hdc, int iMode) {
    auto dc = FindDc(hdc);
    if (!dc || (iMode != GM_COMPATIBLE && iMode != GM_ADVANCED)) return 0;
    DeviceContext::State& state = dc->Current();
    // Windows keeps the advanced mode while a world transform is in effect.
    if (iMode == GM_COMPATIBLE && !state.transform.IsIdentity()) return 0;
    const int previous = state.graphicsMode;
    state.graphicsMode = iMode;
    return previous;
}

int WINAPI GetGraphicsMode(HDC hdc) {
    auto dc = FindDc(hdc);
    return dc ? dc->Current().graphicsMode : 0;
}

BOOL WINAPI SetWorldTransform(HDC hdc, const XFORM* lpxf) {
    auto dc = FindDc(hdc);
    // The mode must already be GM_ADVANCED. Together with the check in SetGraphicsMode, this keeps
    // a transform other than identity from existing in compatible mode.
    if (!dc || lpxf == nullptr || dc->Current().graphicsMode != GM_ADVANCED) return FALSE;
    if (!IsFiniteScaleTranslate(*lpxf)) return FALSE;
    dc->Current().transform = FromXform(*lpxf);
    return TRUE;
}

// Works in either graphics mode. The stored doubles are narrowed to float, and the shear terms are
// always zero.
BOOL WINAPI GetWorldTransform(HDC hdc, LPXFORM lpxf) {
    auto dc = FindDc(hdc);
    if (!dc || lpxf == nullptr) return FALSE;
    const ScaleTransform& t = dc->Current().transform;
    *lpxf = XFORM{
        static_cast<FLOAT>(t.scaleX), 0.0f, 0.0f, static_cast<FLOAT>(t.scaleY), static_cast<FLOAT>(t.offsetX),
        static_cast<FLOAT>(t.offsetY)};
    return TRUE;
}

BOOL WINAPI ModifyWorldTransform(HDC hdc, const XFORM* lpxf, DWORD mode) {
    auto dc = FindDc(hdc);
    if (!dc || dc->Current().graphicsMode != GM_ADVANCED) return FALSE;
    ScaleTransform& current = dc->Current().transform;
    // Handled before the null check, since a reset does not use the matrix and callers may pass
    // null.
    if (mode == MWT_IDENTITY) {
        current = ScaleTransform{};
        return TRUE;
    }
    if (lpxf == nullptr || !IsFiniteScaleTranslate(*lpxf)) return FALSE;
    const ScaleTransform x = FromXform(*lpxf);
    switch (mode) {
        case MWT_LEFTMULTIPLY:  // the new transform applies first
            // The current scale also applies to the new offset. With current scale 2 and offset
            // 10, and new scale 3 and offset 5, the result is scale 6 and offset 5 * 2 + 10 = 20.
            current = ScaleTransform{x.scaleX * current.scaleX, x.scaleY * current.scaleY,
                                     x.offsetX * current.scaleX + current.offsetX,
                                     x.offsetY * current.scaleY + current.offsetY};
            return TRUE;
        case MWT_RIGHTMULTIPLY:  // the new transform applies last
            // Here the new scale applies to the current offset: the same numbers give scale 6 and
            // offset 10 * 3 + 5 = 35.
            current = ScaleTransform{current.scaleX * x.scaleX, current.scaleY * x.scaleY,
                                     current.offsetX * x.scaleX + x.offsetX,
                                     current.offsetY * x.scaleY + x.offsetY};
            return TRUE;
        default:
            return FALSE;
    }
}

// Replaces the origin instead of adding to it. The old value is written out first, and the output
// pointer is optional.
BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    auto dc = FindDc(hdc);
    if (!dc) return FALSE;
    if (lppt != nullptr) *lppt = dc->Current().viewportOrigin;
    dc->Current().viewportOrigin = POINT{x, y};
    return TRUE;
}

BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppoint) {
    auto dc = FindDc(hdc);
    if (!dc || lppoint == nullptr) return FALSE;
    *lppoint = dc->Current().viewportOrigin;
    return TRUE;
}

// Narrows the program's clip. The rectangle is converted to device pixels now, so later changes to
// the transform or viewport origin do not move it. RestoreDC can bring back an earlier, wider
// clip.
int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = FindDc(hdc);
    if (!dc) return ERROR;
    const RECT device = dc->ToDevice(NormalizedRect(RECT{left, top, right, bottom}));
    std::optional<ClipRects>& userClip = dc->Current().userClip;
    // With no clip yet, the rectangle is intersected with itself, so the first one passes through
    // the same routine as later ones.
    userClip = userClip ? IntersectClip(*userClip, device) : IntersectClip(ClipRects{device}, device);
    // Reports the effective clip, not just the program's part, so a rectangle outside the canvas
    // gives NULLREGION.
    return ClipComplexity(dc->DeviceClip());
}

// Returns the bounding box in logical units, while the result code describes the clip itself, so
// several rectangles give COMPLEXREGION though the box is one. Edges are rounded: at scale 2 with
// no offsets, device 101 becomes 51.
int WINAPI GetClipBox(HDC hdc, LPRECT lprect) {
    auto dc = FindDc(hdc);
    if (!dc || lprect == nullptr) return ERROR;
    const ClipRects clip = dc->DeviceClip();
    if (clip.empty()) {
        *lprect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    const RECT bounds = ClipBounds(clip);
    *lprect = RECT{RoundToPixel(dc->LogicalX(bounds.left)), RoundToPixel(dc->LogicalY(bounds.top)),
                   RoundToPixel(dc->LogicalX(bounds.right)), RoundToPixel(dc->LogicalY(bounds.bottom))};
    return ClipComplexity(clip);
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    auto dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF previous = dc->Current().textColor;
    // Drops the top byte, so 0xFF112233 is stored as 0x00112233. A colour stored here can
    // therefore never equal CLR_INVALID, the failure result.
    dc->Current().textColor = color & 0x00FFFFFFu;
    return previous;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    auto dc = FindDc(hdc);
    return dc ? dc->Current().textColor : CLR_INVALID;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    auto dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF previous = dc->Current().bkColor;
    dc->Current().bkColor = color & 0x00FFFFFFu;
    return previous;
}

COLORREF WINAPI GetBkColor(HDC hdc) {
    auto dc = FindDc(hdc);
    return dc ? dc->Current().bkColor : CLR_INVALID;
}

int WINAPI SetBkMode(HDC hdc, int mode) {
    auto dc = FindDc(hdc);
    // Neither mode is zero, so a return of 0 clearly means failure.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int previous = dc->Current().bkMode;
    dc->Current().bkMode = mode;
    return previous;
}

int WINAPI GetBkMode(HDC hdc) {
    auto dc = FindDc(hdc);
    return dc ? dc->Current().bkMode : 0;
}

UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
    auto dc = FindDc(hdc);
    // Zero is a valid alignment (left, top, no position update), so failure needs GDI_ERROR
    // instead. The flags are stored without being checked.
    if (!dc) return GDI_ERROR;
    const UINT previous = dc->Current().textAlign;
    dc->Current().textAlign = align;
    return previous;
}

UINT WINAPI GetTextAlign(HDC hdc) {
    auto dc = FindDc(hdc);
    return dc ? dc->Current().textAlign : GDI_ERROR;
}

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
    auto dc = FindDc(hdc);
    // The four stretch modes are consecutive, from BLACKONWHITE (1) to HALFTONE (4), so a range
    // check covers them and 0 is free to mean failure.
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    const int previous = dc->Current().stretchMode;
    dc->Current().stretchMode = mode;
    return previous;
}

int WINAPI GetStretchBltMode(HDC hdc) {
    auto dc = FindDc(hdc);
    return dc ? dc->Current().stretchMode : 0;
}

// The origin belongs to the DC state, so SaveDC and RestoreDC cover it. Passing null for the old
// value is allowed here, but not in GetBrushOrgEx.
BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    auto dc = FindDc(hdc);
    if (!dc) return FALSE;
    if (lppt != nullptr) *lppt = dc->Current().brushOrigin;
    dc->Current().brushOrigin = POINT{x, y};
    return TRUE;
}

BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT lppt) {
    auto dc = FindDc(hdc);
    if (!dc || lppt == nullptr) return FALSE;
    *lppt = dc->Current().brushOrigin;
    return TRUE;
}
