// Showing, moving, sizing and stacking windows; coordinate mapping and hit
// testing of the window tree.
//
// Every change of geometry or visibility goes through ApplyWindowPos, which
// keeps the client rectangle, the surface, the update region, the native
// window and the composed picture consistent, and then WM_WINDOWPOSCHANGED
// tells the window; its default handling sends WM_SIZE and WM_MOVE whenever
// the client size or position differ from what was last reported.
#include "internal/WindowManager.h"

#include <algorithm>

namespace winapi::internal {

// Adds up the thickness of the frame on each side from the style bits alone, so it also serves
// AdjustWindowRectEx, which has no window. With a border metric of 1 and an edge metric of 2, a
// child with WS_BORDER and WS_EX_CLIENTEDGE gets 3 on every side. The horizontal metrics are used
// for all four sides.
RECT NonClientInsets(DWORD style, DWORD exStyle) {
    RECT insets{0, 0, 0, 0};
    // An overlapped top-level window is framed by the native desktop.
    if (!(style & (WS_CHILD | WS_POPUP))) return insets;
    int border = 0;
    // The first matching style wins, so the order matters. WS_CAPTION contains both WS_DLGFRAME
    // and WS_BORDER, so a captioned window without a thick frame takes the dialog frame and never
    // reaches the WS_BORDER branch.
    if (style & WS_THICKFRAME) {
        border = GetSystemMetrics(SM_CXFRAME);
    } else if (style & WS_DLGFRAME) {
        border = GetSystemMetrics(SM_CXDLGFRAME);
    } else if (style & WS_BORDER) {
        border = GetSystemMetrics(SM_CXBORDER);
    }
    if (exStyle & WS_EX_CLIENTEDGE) border += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE) border += GetSystemMetrics(SM_CXBORDER);
    insets = RECT{border, border, border, border};
    // WS_CAPTION is two bits, so the whole mask is compared. A plain nonzero test would give a
    // title bar to a window that has only WS_BORDER.
    if ((style & WS_CAPTION) == WS_CAPTION) insets.top += GetSystemMetrics(SM_CYCAPTION);
    return insets;
}

// Derives the client rectangle, measured from the window's own top left corner, from its size and
// styles. A 100 by 80 window with insets of 3 gets {3, 3, 97, 77}, and a vertical scroll bar of 17
// then moves the right edge to 80. Run it again after a change of rect or of frame styles.
void RecomputeClient(Window& w) {
    const int width = w.rect.right - w.rect.left;
    const int height = w.rect.bottom - w.rect.top;
    const RECT insets = NonClientInsets(w.style, w.exStyle);
    RECT client{insets.left, insets.top, width - insets.right, height - insets.bottom};
    if (w.style & WS_VSCROLL) client.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (w.style & WS_HSCROLL) client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its frame and scroll bars ends with an empty client area instead of a
    // negative size.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    w.client = client;
}

// A window's rect is relative to its parent's client area, so each ancestor's position and client
// offset is added on the way up. The walk stops at the ancestor that has no parent, whose offset
// is not added; a top-level rect therefore comes back unchanged. A child at (10, 10) in a
// frameless top-level window at (100, 50) yields (110, 60).
RECT WindowRectInScreen(const Window& w) {
    RECT r = w.rect;
    for (const Window* p = FindWindowRecord(w.parent); p && p->parent; p = FindWindowRecord(p->parent)) {
        const LONG dx = p->rect.left + p->client.left;
        const LONG dy = p->rect.top + p->client.top;
        r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
    return r;
}

POINT ClientOriginInScreen(const Window& w) {
    const RECT r = WindowRectInScreen(w);
    return POINT{r.left + w.client.left, r.top + w.client.top};
}

// Fits the surface to the client area and cuts the pending update region down to it, so no damage
// remains outside the new bounds. It reads the client size, so RecomputeClient has to run first.
void ResizeSurface(Window& w) {
    if (w.surface) w.surface->Resize(w.ClientWidth(), w.ClientHeight());
    w.update.IntersectWith(RECT{0, 0, w.ClientWidth(), w.ClientHeight()});
}

namespace {

// The right and bottom edges are exclusive, so two rectangles that share an edge never both claim
// a point, and an empty rectangle contains none.
bool Contains(const RECT& r, POINT pt) {
    return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

// Finds the deepest window under a screen point by recursion. Children are stored topmost first,
// so the first match hides the siblings beneath it. A skipped child, hidden or disabled, lets the
// point fall through to a lower sibling or finally to the parent.
HWND DescendAtPoint(const Window& parent, POINT screen, bool skipDisabled) {
    const POINT origin = ClientOriginInScreen(parent);
    const RECT clientInScreen{origin.x, origin.y, origin.x + parent.ClientWidth(),
                              origin.y + parent.ClientHeight()};
    // A point on the parent's frame or scroll bars belongs to the parent, even where a child's
    // rectangle reaches beyond the client area.
    if (!Contains(clientInScreen, screen)) return parent.handle;
    for (HWND childHandle : parent.children) {
        const Window* child = FindWindowRecord(childHandle);
        if (!child || !child->IsVisibleStyle()) continue;
        if (skipDisabled && (child->style & WS_DISABLED)) continue;
        const RECT r{child->rect.left + origin.x, child->rect.top + origin.y, child->rect.right + origin.x,
                     child->rect.bottom + origin.y};
        if (Contains(r, screen)) return DescendAtPoint(*child, screen, skipDisabled);
    }
    return parent.handle;
}

}  // namespace

// Chooses the window to activate when another one leaves: first its owner, if that is visible,
// enabled and on the same thread, otherwise the topmost suitable top-level window of the thread.
// Returns null if there is none. It walks the shared window tree, and SetWindowPos holds the lock
// around the call.
HWND PickNextActiveWindow(ThreadState& thread, HWND excluding) {
    Window* leaving = FindWindowRecord(excluding);
    Window* owner = leaving ? FindWindowRecord(leaving->owner) : nullptr;
    if (owner && owner->IsVisibleStyle() && !(owner->style & WS_DISABLED) && owner->thread == &thread) {
        return owner->handle;
    }
    for (HWND candidate : Desktop().children) {
        Window* c = FindWindowRecord(candidate);
        if (c && candidate != excluding && c->thread == &thread && !c->destroying && c->IsVisibleStyle() &&
            !c->IsChildStyle() && !(c->style & WS_DISABLED)) {
            return candidate;
        }
    }
    return nullptr;
}

namespace {

// Marks the area the window covers in its parent. ApplyWindowPos calls it before a move for the
// old place and again at the end for the new one. The rectangle is shifted by the parent's client
// offset, which turns client coordinates into coordinates from the parent's window corner.
void DamageInParent(Window& w) {
    Window* parent = FindWindowRecord(w.parent);
    if (!parent) return;
    if (parent->handle == DesktopHandle()) {
        AddDamageWholeWindow(w);
        return;
    }
    const POINT off{parent->client.left, parent->client.top};
    AddDamage(*parent,
              RECT{w.rect.left + off.x, w.rect.top + off.y, w.rect.right + off.x, w.rect.bottom + off.y});
}

// Moves the window within its parent's child list, where the front is the top of the stack and the
// back is the bottom. Only HWND_TOPMOST and HWND_NOTOPMOST alter the topmost style.
void Restack(Window& w, HWND after) {
    Window* parent = FindWindowRecord(w.parent);
    if (!parent) return;
    auto& siblings = parent->children;
    if (after == HWND_TOPMOST) w.exStyle |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST) w.exStyle &= ~WS_EX_TOPMOST;
    // The old entry goes first, so the window is never listed twice and the position searched for
    // below is not shifted by the removal.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w.handle), siblings.end());
    if (after == HWND_BOTTOM) {
        siblings.push_back(w.handle);
        return;
    }
    // The special values are not real siblings and must not be searched for. A handle that is not
    // among the siblings is treated like HWND_TOP and falls through to the insertion below.
    if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
        auto it = std::find(siblings.begin(), siblings.end(), after);
        if (it != siblings.end()) {
            siblings.insert(it + 1, w.handle);
            return;
        }
    }
    InsertIntoParent(w, /*atTop=*/true);
}

// Applies a position request; returns false when nothing at all changed.
// `wp.flags` gains SWP_NOMOVE/SWP_NOSIZE where nothing moved or resized.
bool ApplyWindowPos(WINDOWPOS& wp) {
    Window* w = FindWindowRecord(wp.hwnd);
    if (!w) return false;
    bool changed = false;
    // Visibility, rectangle and client size are captured before anything changes, because both the
    // damage and the strips to repaint depend on the old state.
    const bool wasVisible = IsEffectivelyVisible(*w);
    const RECT oldRect = w->rect;
    const SIZE oldClient{w->ClientWidth(), w->ClientHeight()};
    // The position and size in wp are used even under SWP_NOMOVE and SWP_NOSIZE, which is why
    // SetWindowPos fills in the current values beforehand. Negative sizes become zero.
    const RECT newRect{wp.x, wp.y, wp.x + std::max(wp.cx, 0), wp.y + std::max(wp.cy, 0)};
    if (newRect.left == oldRect.left && newRect.top == oldRect.top) wp.flags |= SWP_NOMOVE;
    if (newRect.right - newRect.left == oldRect.right - oldRect.left &&
        newRect.bottom - newRect.top == oldRect.bottom - oldRect.top) {
        wp.flags |= SWP_NOSIZE;
    }
    // SWP_FRAMECHANGED forces the recomputation even when the rectangle is the same, since a
    // changed frame style can alter the client area alone.
    const bool geometry =
        !(wp.flags & SWP_NOMOVE) || !(wp.flags & SWP_NOSIZE) || (wp.flags & SWP_FRAMECHANGED);
    if (geometry) {
        // The old area must be marked while rect still holds it. After that the order is fixed:
        // the rectangle determines the client area, and the client area determines the surface
        // size.
        if (wasVisible) DamageInParent(*w);
        w->rect = newRect;
        RecomputeClient(*w);
        ResizeSurface(*w);
        const SIZE newClient{w->ClientWidth(), w->ClientHeight()};
        if (!(wp.flags & SWP_NOREDRAW) && (newClient.cx != oldClient.cx || newClient.cy != oldClient.cy)) {
            const UINT classStyle = w->cls ? w->cls->style : 0;
            // CS_HREDRAW and CS_VREDRAW ask for a full repaint when the width or height of the
            // client area changes; otherwise only newly exposed strips are invalidated.
            const bool redrawAll = ((classStyle & CS_HREDRAW) && newClient.cx != oldClient.cx) ||
                                   ((classStyle & CS_VREDRAW) && newClient.cy != oldClient.cy);
            if (redrawAll) {
                InvalidateClient(*w, nullptr, true);
            } else {
                // Growing from 100 by 50 to 120 by 60 invalidates {100, 0, 120, 60} on the right
                // and {0, 50, 120, 60} at the bottom. What was already drawn stays valid.
                const RECT right{oldClient.cx, 0, newClient.cx, newClient.cy};
                const RECT bottom{0, oldClient.cy, newClient.cx, newClient.cy};
                InvalidateClient(*w, &right, true);
                InvalidateClient(*w, &bottom, true);
            }
        }
        if (w->nativeWindow) display::GetDisplay().MoveNativeWindow(w->handle, w->rect);
        changed = true;
    }
    // A stacking request counts as a change even if the order ends up the same, so
    // WM_WINDOWPOSCHANGED follows unless SWP_NOZORDER is given.
    if (!(wp.flags & SWP_NOZORDER)) {
        Restack(*w, wp.hwndInsertAfter);
        changed = true;
    }
    // Showing a window that already has WS_VISIBLE, or hiding one that lacks it, does nothing
    // here. The bit is set before the visibility test, so the test sees the new state and the tree
    // is invalidated only if it can really be seen.
    if ((wp.flags & SWP_SHOWWINDOW) && !w->IsVisibleStyle()) {
        w->style |= WS_VISIBLE;
        if (w->nativeWindow) display::GetDisplay().ShowNativeWindow(w->handle, true);
        if (IsEffectivelyVisible(*w)) InvalidateTree(*w, true);
        changed = true;
    } else if ((wp.flags & SWP_HIDEWINDOW) && w->IsVisibleStyle()) {
        // A hidden window fails the visibility test at the end of this function, so the area it
        // gives up has to be marked here.
        if (wasVisible) DamageInParent(*w);
        w->style &= ~WS_VISIBLE;
        if (w->nativeWindow) display::GetDisplay().ShowNativeWindow(w->handle, false);
        changed = true;
    }
    if (changed && IsEffectivelyVisible(*w)) DamageInParent(*w);
    if (changed) OnWindowGeometryChanged();
    return changed;
}

bool IsTopLevelActivatable(HWND hwnd) {
    return ActivationRootOf(hwnd) == hwnd;
}

}  // namespace

// Tries the top-level windows from the top of the stack down and descends into the first visible
// one that contains the point. The flag affects only children: a disabled top-level window is
// still found. Returns null when no window is hit.
HWND WindowAtPoint(POINT screen, bool skipDisabledChildren) {
    WmLock lock;
    for (HWND top : Desktop().children) {
        const Window* w = FindWindowRecord(top);
        if (!w || !w->IsVisibleStyle()) continue;
        if (Contains(w->rect, screen)) return DescendAtPoint(*w, screen, skipDisabledChildren);
    }
    return nullptr;
}

// Classifies a screen point as a part of the window, testing the inside first: client area, scroll
// bars, the corner between them, frame, then caption. Both the client and the bar rectangles are
// measured from the window's corner, so the point is converted once to match.
int HitTestGeometry(const Window& w, POINT screen) {
    const RECT wr = WindowRectInScreen(w);
    if (!Contains(wr, screen)) return HTNOWHERE;
    const POINT local{screen.x - wr.left, screen.y - wr.top};
    if (Contains(w.client, local)) return HTCLIENT;
    RECT bar;
    if (GetScrollBarRect(w, SB_VERT, bar) && Contains(bar, local)) return HTVSCROLL;
    if (GetScrollBarRect(w, SB_HORZ, bar) && Contains(bar, local)) return HTHSCROLL;
    if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL) && local.x >= w.client.right &&
        local.y >= w.client.bottom) {
        return HTSIZE;
    }
    const RECT insets = NonClientInsets(w.style, w.exStyle);
    const int width = wr.right - wr.left;
    const int height = wr.bottom - wr.top;
    // The left inset is the plain border thickness, whereas the top one may include the caption.
    // With a border of 4 and a width of 200, x from 0 to 3 is the left edge and 196 to 199 the
    // right.
    const int border = insets.left;
    const bool sizable = (w.style & WS_THICKFRAME) != 0;
    const bool left = local.x < border, right = local.x >= width - border;
    const bool top = local.y < border, bottom = local.y >= height - border;
    if (sizable) {
        // Corners come before edges, because a corner point satisfies both of its edge tests and
        // would otherwise be reported as a single side.
        if (top && left) return HTTOPLEFT;
        if (top && right) return HTTOPRIGHT;
        if (bottom && left) return HTBOTTOMLEFT;
        if (bottom && right) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    } else if (left || right || top || bottom) {
        return HTBORDER;
    }
    // The border rows were answered above, so this leaves the strip between the top border and the
    // client area.
    if ((w.style & WS_CAPTION) == WS_CAPTION && local.y < insets.top) return HTCAPTION;
    return HTNOWHERE;
}

}  // namespace winapi::internal

using namespace winapi::internal;
namespace display = winapi::display;

// Runs in stages: fill in the request, let the window adjust it, apply it, activate, then report.
// The lock is held only while window records are read or changed and is released before each
// message, because handlers run arbitrary code. The handle is therefore checked again after a
// send, and no Window pointer is carried across one.
BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w || hwnd == DesktopHandle()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (flags & SWP_NOMOVE) {
            wp.x = w->rect.left;
            wp.y = w->rect.top;
        }
        if (flags & SWP_NOSIZE) {
            wp.cx = w->rect.right - w->rect.left;
            wp.cy = w->rect.bottom - w->rect.top;
        }
    }
    // The handler receives wp itself and may change position, size or flags before they are
    // applied. The handle is put back afterwards so that the request cannot be redirected to
    // another window.
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendInternal(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!IsLiveHandle(hwnd)) return FALSE;
        wp.hwnd = hwnd;
    }
    bool changed = false;
    bool hiddenActive = false;
    bool activate = false;
    {
        WmLock lock;
        changed = ApplyWindowPos(wp);
        ThreadState& thread = CurrentThread();
        // Recorded now, but acted on only after WM_WINDOWPOSCHANGED, so the window learns that it
        // was hidden before another one is activated.
        hiddenActive = (wp.flags & SWP_HIDEWINDOW) && thread.active == hwnd;
        if (!(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW))) {
            Window* w = FindWindowRecord(hwnd);
            // Visibility is tested after the request was applied, so a window that this very call
            // shows can be activated. Children and windows of other threads are not.
            activate = w && IsTopLevelActivatable(hwnd) && w->thread == &thread && w->IsVisibleStyle();
        }
    }
    // As the system does: a window being activated hears of its activation
    // (and of the focus) between WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED.
    if (activate) {
        ActivateInternal(hwnd, WA_ACTIVE);
        // The new position is already in effect, so a window destroyed during its activation still
        // counts as success.
        if (!IsLiveHandle(hwnd)) return TRUE;
    }
    if (changed) {
        WINDOWPOS done = wp;
        SendInternal(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    }
    if (!IsLiveHandle(hwnd)) return TRUE;
    if (hiddenActive) {
        HWND next;
        {
            WmLock lock;
            next = PickNextActiveWindow(CurrentThread(), hwnd);
        }
        ActivateInternal(next, WA_ACTIVE);
    }
    return TRUE;
}

// Neither stacking nor activation changes. Without repaint, SWP_NOREDRAW keeps ApplyWindowPos from
// invalidating the client area after a change of size.
BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is left out, so a visible top-level window of the calling thread is activated as
// well as raised.
BOOL WINAPI BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

// What ShowWindow decides by: the window's state before the command.
struct ShowState {
    bool wasVisible = false;
    bool minimized = false;
    bool maximized = false;
    // The rectangle to return to from the maximized state, as Maximize saved it.
    RECT restore{0, 0, 0, 0};
    RECT maximizedRect{0, 0, 0, 0};
};

// False, with the system's error, for a handle ShowWindow cannot act on.
bool ReadShowState(HWND hwnd, ShowState& state) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w || hwnd == DesktopHandle()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    state.wasVisible = w->IsVisibleStyle();
    state.minimized = (w->style & WS_MINIMIZE) != 0;
    state.maximized = (w->style & WS_MAXIMIZE) != 0;
    state.restore = w->restoreRect;
    if (Window* parent = FindWindowRecord(w->parent)) {
        // The frame of a maximized window lies outside its parent's client.
        const int border = NonClientInsets(w->style, w->exStyle).left;
        // With a border of 4 and a parent client area of 800 by 600 this gives {-4, -4, 804, 604},
        // so the side borders fall just outside the parent. It stays empty if the parent is not
        // found.
        state.maximizedRect =
            RECT{-border, -border, parent->ClientWidth() + border, parent->ClientHeight() + border};
    }
    return true;
}

constexpr UINT kKeepOrderAndActivation = SWP_NOZORDER | SWP_NOACTIVATE;

enum class Activation { Keep, Activate };

// Showing with activation activates from inside SetWindowPos, as the
// system orders it.
void ShowInPlace(HWND hwnd, const ShowState& state, Activation activation) {
    // WM_SHOWWINDOW announces only a real change from hidden to shown, and its handler may destroy
    // the window.
    if (!state.wasVisible) {
        SendInternal(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!IsLiveHandle(hwnd)) return;
    }
    const UINT noActivate = activation == Activation::Keep ? SWP_NOACTIVATE : 0;
    // For a window that is already visible SWP_SHOWWINDOW changes nothing, but the call can still
    // activate it.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOZORDER | noActivate);
}

// Removal is applied after addition, so a bit given in both masks ends up cleared. No message is
// sent, and a window that is gone is ignored.
void ChangeStyleBits(HWND hwnd, DWORD add, DWORD remove) {
    WmLock lock;
    if (Window* w = FindWindowRecord(hwnd)) w->style = (w->style | add) & ~remove;
}

void RestoreSizeState(HWND hwnd, const ShowState& state) {
    // Minimize leaves the rectangle alone, so undoing it changes no size that would trigger
    // WM_SIZE. The message is therefore sent here with the current client size.
    if (state.minimized) {
        ChangeStyleBits(hwnd, 0, WS_MINIMIZE);
        RECT r{};
        GetClientRect(hwnd, &r);
        SendInternal(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
    }
    if (state.maximized) {
        // The bit is cleared before the window is resized, so handlers of the resulting messages
        // already find IsZoomed false.
        ChangeStyleBits(hwnd, 0, WS_MAXIMIZE);
        const RECT& r = state.restore;
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     kKeepOrderAndActivation);
    }
}

void Maximize(HWND hwnd, const ShowState& state) {
    // A second pass would save the maximized rectangle as the one to restore, and the normal size
    // would be lost.
    if (state.maximized) return;
    {
        WmLock lock;
        // Must happen before the SetWindowPos call below overwrites rect.
        if (Window* w = FindWindowRecord(hwnd)) w->restoreRect = w->rect;
    }
    ChangeStyleBits(hwnd, WS_MAXIMIZE, WS_MINIMIZE);
    const RECT& r = state.maximizedRect;
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 kKeepOrderAndActivation | SWP_FRAMECHANGED);
}

// Minimizing is only a style bit and a WM_SIZE message. The rectangle and the client area keep
// their values, so a later restore needs no saved size.
void Minimize(HWND hwnd, const ShowState& state) {
    if (state.minimized) return;
    ChangeStyleBits(hwnd, WS_MINIMIZE, 0);
    SendInternal(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
}

// Returns the earlier visibility, which ShowWindow passes on. WM_SHOWWINDOW is sent while the
// window is still visible, and its handler may destroy it.
BOOL Hide(HWND hwnd, const ShowState& state) {
    if (!state.wasVisible) return FALSE;
    SendInternal(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if (IsLiveHandle(hwnd))
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW | kKeepOrderAndActivation);
    return TRUE;
}

// As the system does: a visible window that would keep its size state is
// left alone, not even activated.
bool LeavesVisibleWindowAlone(int cmd, const ShowState& state) {
    if (!state.wasVisible) return false;
    if (cmd == SW_SHOW || cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE) return true;
    // SW_RESTORE on a visible normal window keeps the state, so ShowWindow returns at once; on a
    // maximized one it does not, and the restore proceeds. Hiding and minimizing commands are not
    // in the list below and so are always carried out.
    const bool sizeStateKept =
        cmd == SW_SHOWMAXIMIZED ? state.maximized : !state.minimized && !state.maximized;
    const bool setsSizeState =
        cmd == SW_SHOWMAXIMIZED || cmd == SW_RESTORE || cmd == SW_SHOWNORMAL || cmd == SW_SHOWDEFAULT;
    return setsSizeState && sizeStateKept;
}

}  // namespace

// Returns whether the window was visible before, not whether the command succeeded. The state is
// read once up front, so the helpers judge by the situation before the command even if a handler
// changes the window meanwhile.
BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
    ShowState state;
    if (!ReadShowState(hwnd, state)) return FALSE;
    if (LeavesVisibleWindowAlone(cmd, state)) return TRUE;
    switch (cmd) {
        case SW_HIDE:
            return Hide(hwnd, state);
        case SW_SHOWMAXIMIZED:
            // The size is settled before the window is shown, so a hidden window appears directly
            // in its final rectangle.
            Maximize(hwnd, state);
            ShowInPlace(hwnd, state, Activation::Activate);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE:
            Minimize(hwnd, state);
            ShowInPlace(hwnd, state, Activation::Keep);
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
        case SW_SHOWDEFAULT:
            RestoreSizeState(hwnd, state);
            ShowInPlace(hwnd, state, Activation::Activate);
            break;
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
            ShowInPlace(hwnd, state, Activation::Keep);
            break;
        case SW_SHOW:
        // Unknown commands are treated like SW_SHOW.
        default:
            ShowInPlace(hwnd, state, Activation::Activate);
            break;
    }
    return state.wasVisible;
}

BOOL WINAPI IsWindowVisible(HWND hwnd) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    return w && IsEffectivelyVisible(*w) ? TRUE : FALSE;
}

BOOL WINAPI IsIconic(HWND hwnd) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL WINAPI IsZoomed(HWND hwnd) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

// The left and top are zero by definition, so right and bottom are the width and height. A null
// pointer fails without setting an error code.
BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rc) {
    if (!rc) return FALSE;
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rc = RECT{0, 0, w->ClientWidth(), w->ClientHeight()};
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rc) {
    if (!rc) return FALSE;
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rc = WindowRectInScreen(*w);
    return TRUE;
}

// Grows a desired client rectangle to the window rectangle around it, the reverse of
// RecomputeClient but without scroll bars. Insets of 3 turn {0, 0, 100, 50} into {-3, -3, 103,
// 53}. The menu argument is ignored, and a style with neither WS_CHILD nor WS_POPUP leaves the
// rectangle unchanged.
BOOL WINAPI AdjustWindowRectEx(LPRECT rc, DWORD style, BOOL, DWORD exStyle) {
    if (!rc) return FALSE;
    const RECT insets = NonClientInsets(style, exStyle);
    rc->left -= insets.left;
    rc->top -= insets.top;
    rc->right += insets.right;
    rc->bottom += insets.bottom;
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT pt) {
    if (!pt) return FALSE;
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w) return FALSE;
    const POINT origin = ClientOriginInScreen(*w);
    pt->x += origin.x;
    pt->y += origin.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT pt) {
    if (!pt) return FALSE;
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w) return FALSE;
    const POINT origin = ClientOriginInScreen(*w);
    pt->x -= origin.x;
    pt->y -= origin.y;
    return TRUE;
}

// Shifts points from one window's client coordinates to another's; null or the desktop stands for
// screen coordinates. With client origins at (110, 60) and (100, 50), each point moves by (10,
// 10). A null array is allowed and still yields the offset.
int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    WmLock lock;
    POINT fromOrigin{0, 0}, toOrigin{0, 0};
    if (from && from != DesktopHandle()) {
        Window* w = FindWindowRecord(from);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        fromOrigin = ClientOriginInScreen(*w);
    }
    if (to && to != DesktopHandle()) {
        Window* w = FindWindowRecord(to);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        toOrigin = ClientOriginInScreen(*w);
    }
    const int dx = fromOrigin.x - toOrigin.x;
    const int dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Zero is returned both on failure and when the two origins coincide. Clearing the error code
    // lets a caller tell the cases apart.
    SetLastError(ERROR_SUCCESS);
    // The horizontal shift is in the low word and the vertical one in the high word, each cut to
    // 16 bits; -5 becomes 0xFFFB. The points themselves received the full shift.
    return MAKELONG(static_cast<WORD>(static_cast<short>(dx)), static_cast<WORD>(static_cast<short>(dy)));
}

// Disabled children are passed over, so the point goes to a sibling beneath or to the parent.
HWND WINAPI WindowFromPoint(POINT pt) {
    return WindowAtPoint(pt, true);
}

// Takes a point in the parent's client coordinates and looks at direct children only, counting
// hidden and disabled ones too. Outside the client area the result is null; inside it, with no
// child hit, it is the parent.
HWND WINAPI ChildWindowFromPoint(HWND parent, POINT pt) {
    WmLock lock;
    Window* w = FindWindowRecord(parent);
    if (!w) return nullptr;
    const RECT client{0, 0, w->ClientWidth(), w->ClientHeight()};
    if (!Contains(client, pt)) return nullptr;
    for (HWND childHandle : w->children) {
        Window* child = FindWindowRecord(childHandle);
        if (child && Contains(child->rect, pt)) return childHandle;
    }
    return parent;
}

// Returns whether the window was disabled before the call, so FALSE for an unknown handle also
// comes with an error code.
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    bool wasDisabled = false;
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasDisabled = (w->style & WS_DISABLED) != 0;
        // Enabling an enabled window or disabling a disabled one ends here, without messages.
        if (wasDisabled == !enable) return wasDisabled;
    }
    if (!enable) {
        // Sent while the window is still enabled, so it can end a mode such as a drag first. The
        // record is looked up again afterwards because the handler may have destroyed the window.
        SendInternal(hwnd, WM_CANCELMODE, 0, 0);
        if (!IsLiveHandle(hwnd)) return wasDisabled;
    }
    bool hadFocus = false;
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w) return wasDisabled;
        if (enable) {
            w->style &= ~WS_DISABLED;
        } else {
            w->style |= WS_DISABLED;
            // Focus on a descendant counts too, but only when the window belongs to the calling
            // thread. It is taken away after the lock is released and before WM_ENABLE is sent.
            hadFocus = w->thread && w->thread->focus && IsDescendantOrSelf(hwnd, w->thread->focus) &&
                       w->thread == &CurrentThread();
        }
        // Nothing has moved, but the disabled bit changes which window WindowAtPoint finds.
        OnWindowGeometryChanged();
    }
    if (hadFocus) SetFocusInternal(nullptr);
    if (IsLiveHandle(hwnd)) SendInternal(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// Looks at the window's own bit only, so a child of a disabled parent can still report itself
// enabled.
BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
