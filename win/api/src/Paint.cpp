// Update regions, paint and window DCs, and the composition of what reaches
// the display.
//
// Each window keeps its own client surface, retained between paints; a
// top-level window's picture is composed from its frame, its surface and its
// visible children's pictures in z-order, and presented lazily: changes mark
// damage on the top-level window, and the damage is composed and presented
// when its thread runs out of messages (or the harness reads the picture).
#include "internal/Clock.h"
#include "internal/WindowManager.h"

#include <algorithm>
#include <map>

namespace winapi::internal {

namespace {

// Ties a handed-out DC to its window and drawing target. The DC is created from a raw Surface
// pointer, so the shared_ptr here keeps the pixels alive until the DC is released, even if the
// window has dropped its own reference. `paint` separates DCs from BeginPaint from those of GetDC,
// which are released by different calls.
struct DcRecord {
    HWND hwnd;
    std::shared_ptr<Surface> surface;
    bool paint;
};

// Allocated once and not deleted, so no destructor runs at process exit while a DC may still be in
// use. The callers that reach the table hold WmLock.
std::map<HDC, DcRecord>& DcTable() {
    static auto* table = new std::map<HDC, DcRecord>;
    return *table;
}

constexpr uint32_t kFrameColour = 0x00A0A0A0;
constexpr uint32_t kCaptionColour = 0x000078D7;

// Clips to the surface first, so `area` may stick out on any side. An empty intersection comes
// back as (0, 0, 0, 0) and the loop does not run.
void FillArea(Surface& out, const RECT& area, uint32_t colour) {
    const RECT r = IntersectionOf(area, RECT{0, 0, out.width, out.height});
    for (LONG y = r.top; y < r.bottom; ++y) std::fill(out.Row(y) + r.left, out.Row(y) + r.right, colour);
}

RECT Offset(const RECT& r, POINT by) {
    return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

// Draws `w` (window coordinates placed at `origin` of `out`) within `clip`.
void ComposeWindow(const Window& w, POINT origin, const RECT& clip, Surface& out) {
    // `w.rect` is relative to the parent, so just its size is used here; the caller has already
    // worked the position into `origin`.
    const RECT windowArea =
        Offset(RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top}, origin);
    const RECT visible = IntersectionOf(windowArea, clip);
    // Ends the whole subtree: children are clipped to this window's client area and could not show
    // either.
    if (IsEmptyRect(visible)) return;
    const RECT clientArea = Offset(w.client, origin);
    // `w.client` is in window coordinates. When it differs from the window area there is a
    // non-client part, and the frame colour is laid under everything visible; the caption, the
    // scroll bars and the client pixels are then drawn over it, so this order matters.
    if (!EqualRect(&clientArea, &windowArea)) {
        FillArea(out, visible, kFrameColour);
        const RECT insets = NonClientInsets(w.style, w.exStyle);
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be tested. The inset
        // comparison asks whether there is room above the client beyond the border: with insets
        // left 8 and top 31, the caption takes rows 8 to 31.
        if ((w.style & WS_CAPTION) == WS_CAPTION && insets.top > insets.left) {
            const RECT caption{windowArea.left + insets.left, windowArea.top + insets.left,
                               windowArea.right - insets.right, windowArea.top + insets.top};
            FillArea(out, IntersectionOf(caption, visible), kCaptionColour);
        }
        DrawScrollBars(w, origin, visible, out);
    }
    const RECT clientVisible = IntersectionOf(clientArea, visible);
    if (IsEmptyRect(clientVisible)) return;
    if (w.surface && w.surface->width > 0) {
        for (LONG y = clientVisible.top; y < clientVisible.bottom; ++y) {
            const LONG sy = y - clientArea.top;
            // The surface can be smaller than the client area. Rows and columns it does not have
            // keep what `out` already holds.
            if (sy >= w.surface->height) break;
            // Cannot be negative, since the visible part lies inside the client area. `count` can
            // be: with a surface 80 wide and the visible part starting at column 90, it is -10 and
            // nothing is copied.
            const LONG sx0 = clientVisible.left - clientArea.left;
            const LONG count =
                std::min<LONG>(clientVisible.right - clientVisible.left, w.surface->width - sx0);
            // Writes to `out` without a bounds check, so `out` must cover the visible area;
            // FlushPresents sizes the picture to the root window before composing.
            if (count > 0) std::copy_n(w.surface->Row(sy) + sx0, count, out.Row(y) + clientVisible.left);
        }
    }
    const POINT clientOrigin{clientArea.left, clientArea.top};
    // Children are listed topmost first, so walking backwards draws the lowest first and lets
    // higher siblings overwrite it. Passing `clientVisible` as the clip keeps a child off its
    // parent's frame.
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        const Window* child = FindWindowRecord(*it);
        if (!child || !child->IsVisibleStyle()) continue;
        ComposeWindow(*child, POINT{clientOrigin.x + child->rect.left, clientOrigin.y + child->rect.top},
                      clientVisible, out);
    }
}

// Queues the window once for WM_PAINT on the thread that owns it. Another thread may be asleep
// waiting for messages and has to be woken; the current one is already running.
void AddToPaintList(Window& w) {
    if (!w.thread) return;
    auto& list = w.thread->paintList;
    if (std::find(list.begin(), list.end(), w.handle) == list.end()) list.push_back(w.handle);
    if (w.thread != &CurrentThread()) WakeThread(*w.thread);
}

// Call with WmLock held. A record is made just for a DC that was really created, so a null handle
// does not enter the table.
HDC MakeDC(Window& w, const std::vector<RECT>& clip, bool paint) {
    std::shared_ptr<Surface> surface = w.surface;
    HDC hdc = CreateSurfaceDC(w.handle, surface.get(), clip);
    if (hdc) DcTable()[hdc] = DcRecord{w.handle, std::move(surface), paint};
    return hdc;
}

// Frees the DC if its kind matches and, when `expected` is given, its owner too; otherwise nothing
// changes. What was drawn through a GetDC handle is not tracked, so its release damages the whole
// client area. For a paint DC, EndPaint adds the narrower damage itself.
bool ReleaseDcRecord(HDC hdc, HWND expected, bool paint) {
    auto it = DcTable().find(hdc);
    if (it == DcTable().end()) return false;
    if (expected && it->second.hwnd != expected) return false;
    if (it->second.paint != paint) return false;
    // Copied out because the record is erased before the window is looked up.
    const HWND hwnd = it->second.hwnd;
    DestroySurfaceDC(hdc);
    DcTable().erase(it);
    if (!paint) {
        if (Window* w = FindWindowRecord(hwnd)) AddDamage(*w, w->client);
    }
    return true;
}

void InvalidateAll(bool erase) {
    ForEachWindow([&](Window& w) {
        if (w.handle != DesktopHandle()) InvalidateClient(w, nullptr, erase);
    });
}

// Applies RDW_ flags to one window and, with RDW_ALLCHILDREN, to its descendants, visible or not.
// `rc` is in the client coordinates of `w`; null means the whole client area.
void RedrawOne(Window& w, const RECT* rc, UINT flags) {
    if (flags & RDW_INVALIDATE) InvalidateClient(w, rc, (flags & RDW_ERASE) != 0);
    if (flags & RDW_VALIDATE) {
        if (rc) {
            w.update.Subtract(*rc);
        } else {
            w.update.Clear();
        }
        // A partial validation leaves the erase request standing for the area that remains.
        if (w.update.IsEmpty()) w.erasePending = false;
    }
    if (flags & RDW_NOERASE) w.erasePending = false;
    if (flags & RDW_FRAME) AddDamageWholeWindow(w);
    if (!(flags & RDW_ALLCHILDREN)) return;
    for (HWND childHandle : w.children) {
        Window* child = FindWindowRecord(childHandle);
        if (!child) continue;
        if (rc) {
            // Moves the area from this client area into the child's. With rc->left 50, a child at
            // 20 and a frame 2 wide, the child sees 28.
            RECT inChild{rc->left - child->rect.left - child->client.left,
                         rc->top - child->rect.top - child->client.top,
                         rc->right - child->rect.left - child->client.left,
                         rc->bottom - child->rect.top - child->client.top};
            RedrawOne(*child, &inChild, flags);
        } else {
            RedrawOne(*child, nullptr, flags);
        }
    }
}

// Gathers handles, parents before children, rather than pointers: the painting happens after the
// lock is released, when a handler may already have destroyed some of the windows.
void CollectUpdateNow(HWND hwnd, bool children, std::vector<HWND>& out) {
    Window* w = FindWindowRecord(hwnd);
    if (!w) return;
    out.push_back(hwnd);
    if (!children) return;
    for (HWND child : w->children) CollectUpdateNow(child, true, out);
}

}  // namespace

void InvalidateClient(Window& w, const RECT* rc, bool erase) {
    const RECT client{0, 0, w.ClientWidth(), w.ClientHeight()};
    // Areas outside the client are cut off, and if nothing is left neither the erase flag nor the
    // paint list changes.
    const RECT area = rc ? IntersectionOf(*rc, client) : client;
    if (IsEmptyRect(area)) return;
    w.update.Add(area);
    // Passing false does not cancel an earlier request; the flag stays until the background is
    // erased or the area validated.
    if (erase) w.erasePending = true;
    AddToPaintList(w);
}

// As the system does: a window that does not clip its children invalidates
// the parts of its visible children under the area too, and so on down.
void InvalidateWithUnclippedChildren(Window& w, const RECT* rc, bool erase) {
    InvalidateClient(w, rc, erase);
    if (w.style & WS_CLIPCHILDREN) return;
    // Not clipped to this client area: InvalidateClient clips the area against each window it
    // reaches.
    const RECT area = rc ? *rc : RECT{0, 0, w.ClientWidth(), w.ClientHeight()};
    for (HWND childHandle : w.children) {
        Window* child = FindWindowRecord(childHandle);
        if (!child || !child->IsVisibleStyle()) continue;
        const RECT inChild = Offset(
            area, POINT{-(child->rect.left + child->client.left), -(child->rect.top + child->client.top)});
        InvalidateWithUnclippedChildren(*child, &inChild, erase);
    }
}

// Marks the full client areas of the window and its visible descendants, whatever WS_CLIPCHILDREN
// says.
void InvalidateTree(Window& w, bool erase) {
    InvalidateClient(w, nullptr, erase);
    for (HWND childHandle : w.children) {
        Window* child = FindWindowRecord(childHandle);
        if (child && child->IsVisibleStyle()) InvalidateTree(*child, erase);
    }
}

// Carries an area in window coordinates up to the top-level window, clipping it to each parent's
// client area on the way. For a child at (30, 40) in a parent whose client starts at (8, 31), the
// area (0, 0, 10, 10) becomes (30, 40, 40, 50) and then (38, 71, 48, 81).
void AddDamage(Window& w, const RECT& windowArea) {
    Window* current = &w;
    RECT area = windowArea;
    const HWND desktop = DesktopHandle();
    while (current->parent && current->parent != desktop) {
        Window* parent = FindWindowRecord(current->parent);
        if (!parent) return;
        area = Offset(area, POINT{current->rect.left, current->rect.top});
        area = IntersectionOf(area, RECT{0, 0, parent->ClientWidth(), parent->ClientHeight()});
        if (IsEmptyRect(area)) return;
        area = Offset(area, POINT{parent->client.left, parent->client.top});
        current = parent;
    }
    // Damage is kept just for a root that has a native window to show it and a thread to present
    // it.
    if (!current->nativeWindow || !current->thread) return;
    area = IntersectionOf(
        area, RECT{0, 0, current->rect.right - current->rect.left, current->rect.bottom - current->rect.top});
    if (IsEmptyRect(area)) return;
    // One bounding rectangle, not a region: two small changes in opposite corners cause everything
    // between them to be composed again.
    current->damage = UnionOf(current->damage, area);
    auto& roots = current->thread->damagedRoots;
    if (std::find(roots.begin(), roots.end(), current->handle) == roots.end())
        roots.push_back(current->handle);
}

void AddDamageWholeWindow(Window& w) {
    AddDamage(w, RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top});
}

void ComposeArea(const Window& root, const RECT& area, Surface& out) {
    ComposeWindow(root, POINT{0, 0}, area, out);
}

// Composes the damaged roots of the thread and hands the pictures to the display. It works in two
// passes under a single lock, because the views point straight into the `composed` pixels of the
// windows.
void FlushPresents(ThreadState& thread) {
    struct Pending {
        HWND hwnd;
        RECT damage;
        display::PictureView picture;
    };
    std::vector<Pending> pending;
    {
        WmLock lock;
        for (HWND hwnd : thread.damagedRoots) {
            Window* w = FindWindowRecord(hwnd);
            // A listed window may have been destroyed since it was damaged.
            if (!w || IsEmptyRect(w->damage)) continue;
            w->composed.Resize(w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
            ComposeArea(*w, w->damage, w->composed);
            pending.push_back(
                Pending{hwnd, w->damage, {w->composed.pixels.data(), w->composed.width, w->composed.height}});
            // Reset together with the list below, so that the next AddDamage starts a fresh
            // rectangle and lists the root again.
            w->damage = RECT{0, 0, 0, 0};
        }
        thread.damagedRoots.clear();
        // Presenting under the lock keeps the picture stable while the back
        // end copies it; back ends never call into the window manager here.
        for (const Pending& p : pending) {
            if (IsLiveHandle(p.hwnd)) display::GetDisplay().Present(p.hwnd, p.damage, p.picture);
        }
    }
}

}  // namespace winapi::internal

using namespace winapi::internal;
namespace display = winapi::display;

// Takes the update region over into a DC clipped to it and marks the window valid. Sending
// WM_ERASEBKGND waits until the lock is released, as it runs the window's own code.
HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    if (!ps) return nullptr;
    HDC hdc = nullptr;
    bool erase = false;
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // Region and bounds are read before Clear() empties them. The clearing belongs here and
        // not in EndPaint, so an area invalidated while painting is kept for the next WM_PAINT.
        std::vector<RECT> clip = w->update.Rects();
        const RECT bounds = w->update.Bounds();
        if (clip.empty()) clip.push_back(RECT{0, 0, 0, 0});  // nothing to paint: draw nowhere
        erase = w->erasePending;
        w->update.Clear();
        w->erasePending = false;
        hdc = MakeDC(*w, clip, /*paint=*/true);
        *ps = PAINTSTRUCT{};
        ps->hdc = hdc;
        ps->rcPaint = bounds;
    }
    if (erase && hdc) {
        // A handler that returns zero has not erased, so fErase tells the caller to do it.
        ps->fErase = SendInternal(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    }
    return hdc;
}

// Always TRUE, as documented: a DC that is not the window's paint DC is
// left alone.
BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps) return FALSE;
    WmLock lock;
    if (!ReleaseDcRecord(ps->hdc, hwnd, /*paint=*/true)) return TRUE;
    if (Window* w = FindWindowRecord(hwnd)) {
        // rcPaint is in client coordinates and AddDamage takes window coordinates, hence the shift
        // by the client origin.
        AddDamage(*w, RECT{ps->rcPaint.left + w->client.left, ps->rcPaint.top + w->client.top,
                           ps->rcPaint.right + w->client.left, ps->rcPaint.bottom + w->client.top});
    }
    return TRUE;
}

HDC WINAPI GetDC(HWND hwnd) {
    WmLock lock;
    Window* w = hwnd ? FindWindowRecord(hwnd) : &Desktop();
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // No clip rectangles means no limit to the update region; BeginPaint passes one empty
    // rectangle when nothing may be drawn.
    return MakeDC(*w, {}, /*paint=*/false);
}

// Our non-client area is drawn by the window manager: a window DC draws
// into the client surface, like GetDC.
HDC WINAPI GetWindowDC(HWND hwnd) {
    return GetDC(hwnd);
}

// As the system does: the DC alone says what is released, whatever window
// is named; a DC that outlived its window is freed but reported as already
// gone, the window's destruction having reclaimed it.
int WINAPI ReleaseDC(HWND, HDC hdc) {
    WmLock lock;
    auto it = DcTable().find(hdc);
    if (it == DcTable().end()) return 0;
    const HWND owner = it->second.hwnd;
    // Worked out apart from the release, which comes first in the && below: the DC is freed even
    // when its owner is gone. A paint DC is refused there, stays valid and gives 0.
    const bool ownerAlive = owner == DesktopHandle() || FindWindowRecord(owner) != nullptr;
    return ReleaseDcRecord(hdc, nullptr, /*paint=*/false) && ownerAlive ? 1 : 0;
}

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase) {
    WmLock lock;
    if (!hwnd) {
        InvalidateAll(erase != FALSE);
        return TRUE;
    }
    Window* w = FindWindowRecord(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    InvalidateWithUnclippedChildren(*w, rc, erase != FALSE);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rc) {
    WmLock lock;
    if (!hwnd) {  // as documented: every window is to be redrawn instead
        InvalidateAll(true);
        return TRUE;
    }
    Window* w = FindWindowRecord(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Without RDW_ALLCHILDREN, so the children keep their update regions.
    RedrawOne(*w, rc, RDW_VALIDATE);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rc, BOOL erase) {
    HDC hdc = nullptr;
    BOOL notEmpty = FALSE;
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        notEmpty = w->update.IsEmpty() ? FALSE : TRUE;
        if (rc) *rc = w->update.Bounds();
        if (erase && notEmpty && w->erasePending) {
            // Cleared before the message is sent, so a handler that asks again does not start a
            // second erase. The update region itself stays.
            w->erasePending = false;
            hdc = MakeDC(*w, w->update.Rects(), /*paint=*/false);
        }
    }
    if (hdc) {
        SendInternal(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
        // Besides freeing the DC, this damages the client area, which brings the erased background
        // to the display.
        ReleaseDC(hwnd, hdc);
    }
    return notEmpty;
}

// Sends WM_PAINT straight to the window procedure instead of waiting for the queue to run dry.
// Having nothing to paint, or being hidden, counts as success.
BOOL WINAPI UpdateWindow(HWND hwnd) {
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (w->update.IsEmpty() || !IsEffectivelyVisible(*w)) return TRUE;
    }
    SendInternal(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* rc, HRGN, UINT flags) {
    std::vector<HWND> updateNow;
    {
        WmLock lock;
        if (!hwnd) {
            for (HWND top : Desktop().children) {
                if (Window* w = FindWindowRecord(top)) RedrawOne(*w, nullptr, flags);
            }
            return TRUE;
        }
        Window* w = FindWindowRecord(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        RedrawOne(*w, rc, flags);
        if (flags & RDW_UPDATENOW) CollectUpdateNow(hwnd, (flags & RDW_ALLCHILDREN) != 0, updateNow);
    }
    // Runs without the lock. UpdateWindow looks at the state again, so windows that have gone or
    // were painted meanwhile are passed over.
    for (HWND h : updateNow) UpdateWindow(h);
    return TRUE;
}
