// The standard scroll bars of a window (SB_VERT, SB_HORZ): their state, their
// place in the non-client area, their picture and the mouse tracking that
// DefWindowProc runs when one is pressed.
//
// As Windows: the position stays within [min, max - page + 1] (or [min, max]
// without a page); setting a range or page shows the bar when there is
// something to scroll and hides it otherwise (unless SIF_DISABLENOSCROLL);
// showing or hiding a bar changes WS_VSCROLL/WS_HSCROLL and the client area,
// which the window learns through WM_WINDOWPOSCHANGED and WM_SIZE at once.
#include "internal/WindowManager.h"

#include <algorithm>

namespace winapi::internal {

namespace {

// TrackScrollBar knows its own timer messages by this id and the window handle, and handles them
// without dispatching them.
constexpr UINT_PTR kRepeatTimer = 0xFFF0;
// The wait before a held arrow or track starts repeating; after that a step follows about every
// kRepeatMs.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;

constexpr uint32_t kTrackColour = 0x00F0F0F0;
constexpr uint32_t kArrowColour = 0x00DADADA;
constexpr uint32_t kThumbColour = 0x00A6A6A6;

// Null for SB_BOTH and other codes, which is how the public functions turn away a bad `bar`.
ScrollBarState* BarOf(Window& w, int bar) {
    if (bar == SB_VERT) return &w.vbar;
    if (bar == SB_HORZ) return &w.hbar;
    return nullptr;
}

const ScrollBarState* BarOf(const Window& w, int bar) {
    return BarOf(const_cast<Window&>(w), bar);
}

// Whatever is not SB_VERT maps to the horizontal bit, so `bar` has to be checked beforehand.
DWORD StyleBitOf(int bar) {
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

// The highest position that still shows a full page: for 0 to 99 and page 10 it is 90, without a
// page 99. It does not fall below `min`, which std::clamp in ClampPosition needs from its bounds.
int MaxPosition(const ScrollBarState& s) {
    const int maxPos = s.max - std::max(static_cast<int>(s.page) - 1, 0);
    return std::max(maxPos, s.min);
}

bool HasSomethingToScroll(const ScrollBarState& s) {
    if (s.max <= s.min) return false;
    // A page must be smaller than the number of positions: over 0 to 99, a page of 99 scrolls and
    // one of 100 does not. The 64-bit arithmetic keeps max - min from overflowing.
    return s.page == 0 || static_cast<long long>(s.page) <= static_cast<long long>(s.max) - s.min;
}

void ClampPosition(ScrollBarState& s) {
    s.pos = std::clamp(s.pos, s.min, MaxPosition(s));
}

// The parts of a bar along its axis, in window coordinates.
struct BarLayout {
    RECT rect{0, 0, 0, 0};
    bool vertical = true;
    int start = 0;  // first pixel along the axis
    int length = 0;
    int arrow = 0;
    bool hasThumb = false;
    int thumbStart = 0;  // relative to `start`
    int thumbLength = 0;
};

// Derives the geometry afresh from the window's state, so drawing, hit testing and dragging agree.
// A bar that is not shown gives an empty rectangle.
BarLayout LayoutOf(const Window& w, int bar) {
    BarLayout layout;
    if (!GetScrollBarRect(w, bar, layout.rect)) return layout;
    layout.vertical = bar == SB_VERT;
    layout.start = layout.vertical ? layout.rect.top : layout.rect.left;
    layout.length =
        layout.vertical ? layout.rect.bottom - layout.rect.top : layout.rect.right - layout.rect.left;
    const int arrow = GetSystemMetrics(layout.vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    // On a very short bar the two arrows share the length instead of overlapping: 20 pixels with
    // arrows of 17 gives 10 each and no track.
    layout.arrow = std::min(arrow, layout.length / 2);
    const ScrollBarState& s = *BarOf(w, bar);
    const int track = layout.length - 2 * layout.arrow;
    if (!HasSomethingToScroll(s) || (w.style & WS_DISABLED)) return layout;
    int thumb = GetSystemMetrics(layout.vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    if (s.page > 0) {
        const long long range = static_cast<long long>(s.max) - s.min + 1;
        // The thumb takes the share of the track that the page has of the range, but at least 8
        // pixels. A track of 166 with page 10 over 0 to 99 gives 16.
        thumb = std::max(static_cast<int>(track * static_cast<long long>(s.page) / range), 8);
    }
    if (thumb > track) return layout;
    const int span = MaxPosition(s) - s.min;
    // During a drag the thumb follows the pointer, even if the window has not yet taken over the
    // new position.
    const int position = s.tracking ? s.trackPos : s.pos;
    // Spreads the positions over the room the thumb can move in. With track 166, thumb 16, span 90
    // and position 45 the offset is 45 * 150 / 90 = 75; behind an arrow of 17 the thumb starts at
    // 92.
    const int offset =
        span > 0 ? static_cast<int>(static_cast<long long>(position - s.min) * (track - thumb) / span) : 0;
    layout.hasThumb = true;
    layout.thumbStart = layout.arrow + offset;
    layout.thumbLength = thumb;
    return layout;
}

// `from` and `to` count from the start of the bar; across the axis the piece takes the full
// thickness.
RECT AlongAxis(const BarLayout& l, int from, int to) {
    if (l.vertical) return RECT{l.rect.left, l.start + from, l.rect.right, l.start + to};
    return RECT{l.start + from, l.rect.top, l.start + to, l.rect.bottom};
}

void Fill(Surface& out, const RECT& area, const RECT& clip, uint32_t colour) {
    const RECT r = IntersectionOf(IntersectionOf(area, clip), RECT{0, 0, out.width, out.height});
    for (LONG y = r.top; y < r.bottom; ++y) std::fill(out.Row(y) + r.left, out.Row(y) + r.right, colour);
}

RECT Moved(const RECT& r, POINT by) {
    return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

// Changes the style bits under the lock, then lets SetWindowPos with SWP_FRAMECHANGED recompute
// the client area once the lock is released, as that sends messages to the window.
void ShowBar(HWND hwnd, int bar, bool show) {
    bool changed = false;
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w) return;
        const int first = bar == SB_BOTH ? SB_HORZ : bar;
        const int last = bar == SB_BOTH ? SB_VERT : bar;
        // Relies on SB_HORZ and SB_VERT being 0 and 1, so SB_BOTH walks over the two.
        for (int b = first; b <= last; ++b) {
            BarOf(*w, b)->exists = true;
            const DWORD bit = StyleBitOf(b);
            // No change means no messages. A WM_SIZE handler that sets the same scroll values
            // again therefore does not start another round.
            if (((w->style & bit) != 0) == show) continue;
            w->style = show ? (w->style | bit) : (w->style & ~bit);
            changed = true;
        }
    }
    if (changed) {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

void DamageBar(Window& w, int bar) {
    RECT r;
    if (GetScrollBarRect(w, bar, r)) AddDamage(w, r);
}

// Part codes of a press: the SB_ code to repeat, or SB_THUMBTRACK for the thumb.
int PartAt(const BarLayout& l, POINT local) {
    // Just the coordinate along the axis counts, so a pointer that strays sideways during a press
    // stays on its part. The line and page codes have the same values for left and right as for up
    // and down.
    const int along = (l.vertical ? local.y : local.x) - l.start;
    if (along < l.arrow) return SB_LINEUP;
    if (along >= l.length - l.arrow) return SB_LINEDOWN;
    // Track without a thumb: there is nothing to do for the press.
    if (!l.hasThumb) return -1;
    if (along < l.thumbStart) return SB_PAGEUP;
    if (along >= l.thumbStart + l.thumbLength) return SB_PAGEDOWN;
    return SB_THUMBTRACK;
}

// The inverse of the offset in LayoutOf, rounded to the nearest position. A thumb start of 92
// behind an arrow of 17 gives offset 75, and (75 * 90 + 75) / 150 is 45 again.
int PositionForThumb(const Window& w, int bar, const BarLayout& l, int thumbStart) {
    const ScrollBarState& s = *BarOf(w, bar);
    const int track = l.length - 2 * l.arrow - l.thumbLength;
    const int span = MaxPosition(s) - s.min;
    if (track <= 0 || span <= 0) return s.min;
    const int offset = std::clamp(thumbStart - l.arrow, 0, track);
    return s.min + static_cast<int>((static_cast<long long>(offset) * span + track / 2) / track);
}

// Asked anew for each event, since the window can move, resize or change its range while the
// button is held.
bool ScreenToWindowLocal(HWND hwnd, POINT screen, POINT& local, BarLayout& layout, int bar) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w) return false;
    const RECT wr = WindowRectInScreen(*w);
    local = POINT{screen.x - wr.left, screen.y - wr.top};
    layout = LayoutOf(*w, bar);
    return true;
}

}  // namespace

// The bars lie directly right of and below the client area, which must already have been reduced
// to make room. The style bit decides, not `exists`; without it `out` is left untouched.
bool GetScrollBarRect(const Window& w, int bar, RECT& out) {
    if (bar == SB_VERT && (w.style & WS_VSCROLL)) {
        out = RECT{w.client.right, w.client.top, w.client.right + GetSystemMetrics(SM_CXVSCROLL),
                   w.client.bottom};
        return true;
    }
    if (bar == SB_HORZ && (w.style & WS_HSCROLL)) {
        out = RECT{w.client.left, w.client.bottom, w.client.right,
                   w.client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
        return true;
    }
    return false;
}

void DrawScrollBars(const Window& w, POINT origin, const RECT& clip, Surface& out) {
    for (int bar : {SB_HORZ, SB_VERT}) {
        const BarLayout l = LayoutOf(w, bar);
        if (IsEmptyRect(l.rect)) continue;
        // The track covers the whole bar first, and the arrows and thumb are painted over it.
        Fill(out, Moved(l.rect, origin), clip, kTrackColour);
        Fill(out, Moved(AlongAxis(l, 0, l.arrow), origin), clip, kArrowColour);
        Fill(out, Moved(AlongAxis(l, l.length - l.arrow, l.length), origin), clip, kArrowColour);
        if (l.hasThumb) {
            Fill(out, Moved(AlongAxis(l, l.thumbStart, l.thumbStart + l.thumbLength), origin), clip,
                 kThumbColour);
        }
    }
    // The square where both bars meet belongs to neither, so it is filled separately.
    if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) {
        const RECT corner{w.client.right, w.client.bottom, w.client.right + GetSystemMetrics(SM_CXVSCROLL),
                          w.client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
        Fill(out, Moved(corner, origin), clip, kTrackColour);
    }
}

// Runs its own message loop from the press until release, Escape, loss of capture or the end of
// the window. Notifications are sent with the lock released, since the handler may scroll, paint
// or even destroy the window.
LRESULT TrackScrollBar(HWND hwnd, int bar, POINT screen) {
    const UINT notify = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    POINT local;
    BarLayout layout;
    if (!ScreenToWindowLocal(hwnd, screen, local, layout, bar)) return 0;
    const int part = PartAt(layout, local);
    if (part < 0) return 0;
    // How far into the thumb the press landed. It is subtracted on later moves so the thumb does
    // not jump to the pointer: a press at 100 on a thumb starting at 92 gives 8. The other parts
    // do not use it.
    const int grabOffset = (layout.vertical ? local.y : local.x) - layout.start - layout.thumbStart;
    int trackPos = GetScrollPos(hwnd, bar);
    if (part == SB_THUMBTRACK) {
        {
            WmLock lock;
            if (Window* w = FindWindowRecord(hwnd)) {
                // From here LayoutOf and SIF_TRACKPOS report `trackPos` in place of the settled
                // position.
                BarOf(*w, bar)->tracking = true;
                BarOf(*w, bar)->trackPos = trackPos;
            }
        }
        // Tracking begins with the press, before any move.
        SendInternal(hwnd, notify, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(trackPos)), 0);
    } else {
        // The first step comes at once; the timer supplies the repeats.
        SendInternal(hwnd, notify, MAKEWPARAM(part, 0), 0);
        SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
    }
    SetCapture(hwnd);
    POINT pointer = screen;
    MSG msg;
    // A handler may have destroyed the window or taken the capture, and either ends the tracking.
    while (IsLiveHandle(hwnd) && GetCapture() == hwnd) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (!got || got == -1) {
            // WM_QUIT was meant for the outer message loop, so it is posted again after being
            // taken here.
            if (!got) PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hwnd && msg.wParam == kRepeatTimer) {
            POINT now;
            BarLayout l;
            // Repeats while the pointer rests on the part first pressed. Paging thus stops when
            // the thumb arrives under the pointer, because the part there is then the thumb.
            if (ScreenToWindowLocal(hwnd, pointer, now, l, bar) && PartAt(l, now) == part) {
                SendInternal(hwnd, notify, MAKEWPARAM(part, 0), 0);
            }
            // Setting the same id again replaces the long first delay with the short period.
            SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
            continue;
        }
        // Mouse messages are used up here and not dispatched while the bar is tracked.
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            pointer = msg.pt;
            if (msg.message == WM_MOUSEMOVE && part == SB_THUMBTRACK) {
                POINT now;
                BarLayout l;
                if (!ScreenToWindowLocal(hwnd, pointer, now, l, bar)) break;
                int position;
                {
                    WmLock lock;
                    Window* w = FindWindowRecord(hwnd);
                    if (!w) break;
                    position =
                        PositionForThumb(*w, bar, l, (l.vertical ? now.y : now.x) - l.start - grabOffset);
                    // The state is changed under the lock, but `trackPos` keeps its old value
                    // until the second test below, which sends the notification outside the lock.
                    if (position != trackPos) {
                        BarOf(*w, bar)->trackPos = position;
                        DamageBar(*w, bar);
                    }
                }
                if (position != trackPos) {
                    trackPos = position;
                    // The message has room for 16 bits of the position; a window with a larger
                    // range reads the full value through GetScrollInfo with SIF_TRACKPOS.
                    SendInternal(hwnd, notify, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(trackPos)), 0);
                }
            } else if (msg.message == WM_LBUTTONUP) {
                if (part == SB_THUMBTRACK) {
                    // Sent while `tracking` is still set, so the handler can read the final
                    // SIF_TRACKPOS.
                    SendInternal(hwnd, notify, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(trackPos)), 0);
                }
                break;
            }
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (!IsLiveHandle(hwnd)) return 0;
    KillTimer(hwnd, kRepeatTimer);
    {
        WmLock lock;
        if (Window* w = FindWindowRecord(hwnd)) {
            // The thumb returns to `pos`, so unless the window stored the new position in response
            // to the notifications, it goes back to where it was.
            BarOf(*w, bar)->tracking = false;
            DamageBar(*w, bar);
        }
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    if (IsLiveHandle(hwnd)) SendInternal(hwnd, notify, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    return 0;
}

}  // namespace winapi::internal

using namespace winapi::internal;
namespace display = winapi::display;

int WINAPI SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO si, BOOL redraw) {
    // The shorter size is the structure without its last member, nTrackPos, which is not read
    // here.
    if (!si || (si->cbSize != sizeof(SCROLLINFO) && si->cbSize != sizeof(SCROLLINFO) - sizeof(int))) return 0;
    int position = 0;
    bool decideVisibility = false;
    bool show = false;
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        ScrollBarState* s = w ? BarOf(*w, bar) : nullptr;
        if (!s) return 0;
        s->exists = true;
        if (si->fMask & SIF_RANGE) {
            s->min = si->nMin;
            s->max = si->nMax;
        }
        if (si->fMask & SIF_PAGE) s->page = si->nPage;
        // Limits the page to the number of positions: for 0 to 99, a page of 500 is stored as 100.
        if (s->max >= s->min) {
            const long long span = static_cast<long long>(s->max) - s->min + 1;
            if (static_cast<long long>(s->page) > span) s->page = static_cast<UINT>(span);
        }
        // Set after the range and page, so that it is clamped against the new limits. The clamp
        // also runs when no position is given, as a smaller range may have left the old one
        // outside.
        if (si->fMask & SIF_POS) s->pos = si->nPos;
        ClampPosition(*s);
        position = s->pos;
        if (si->fMask & (SIF_RANGE | SIF_PAGE)) {
            const bool scrollable = HasSomethingToScroll(*s);
            const bool visible = (w->style & StyleBitOf(bar)) != 0;
            decideVisibility = true;
            // With SIF_DISABLENOSCROLL a visible bar stays although there is nothing to scroll,
            // and LayoutOf then gives it no thumb. A hidden bar is not brought up by that flag.
            show = scrollable || ((si->fMask & SIF_DISABLENOSCROLL) && visible);
        }
        if (redraw) DamageBar(*w, bar);
    }
    // Outside the lock, because the change of client area sends messages.
    if (decideVisibility) ShowBar(hwnd, bar, show);
    return position;
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO si) {
    if (!si) return FALSE;
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    ScrollBarState* s = w ? BarOf(*w, bar) : nullptr;
    // A bar that was neither set up nor given by the window's style has no values to report.
    if (!s || !(s->exists || (w->style & StyleBitOf(bar)))) return FALSE;
    if (si->fMask & SIF_RANGE) {
        si->nMin = s->min;
        si->nMax = s->max;
    }
    if (si->fMask & SIF_PAGE) si->nPage = s->page;
    if (si->fMask & SIF_POS) si->nPos = s->pos;
    if (si->fMask & SIF_TRACKPOS) si->nTrackPos = s->tracking ? s->trackPos : s->pos;
    return TRUE;
}

BOOL WINAPI GetScrollBarInfo(HWND hwnd, LONG idObject, PSCROLLBARINFO info) {
    if (!info || info->cbSize != sizeof(SCROLLBARINFO)) return FALSE;
    if (idObject != OBJID_VSCROLL && idObject != OBJID_HSCROLL) return FALSE;
    const int bar = idObject == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w) return FALSE;
    const BarLayout layout = LayoutOf(*w, bar);
    // The layout is in window coordinates; adding the window's screen origin gives the rectangle
    // to report. The thumb's top and bottom stay relative to the start of the bar.
    const RECT window = WindowRectInScreen(*w);
    *info = SCROLLBARINFO{sizeof(SCROLLBARINFO), Moved(layout.rect, POINT{window.left, window.top}), 0, 0, 0, 0, {}};
    if (layout.hasThumb) {
        info->dxyLineButton = layout.thumbLength;
        info->xyThumbTop = layout.thumbStart;
        info->xyThumbBottom = layout.thumbStart + layout.thumbLength;
    }
    if (!(w->style & StyleBitOf(bar))) info->rgstate[0] |= STATE_SYSTEM_INVISIBLE;
    if (w->style & WS_DISABLED) info->rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
    return TRUE;
}

int WINAPI SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    ScrollBarState* s = w ? BarOf(*w, bar) : nullptr;
    if (!s) return 0;
    s->exists = true;
    // Read before the change, since the old position is the result. Unlike SetScrollInfo, this
    // neither shows nor hides the bar.
    const int previous = s->pos;
    s->pos = pos;
    ClampPosition(*s);
    if (redraw) DamageBar(*w, bar);
    return previous;
}

int WINAPI GetScrollPos(HWND hwnd, int bar) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    ScrollBarState* s = w ? BarOf(*w, bar) : nullptr;
    return s ? s->pos : 0;
}

BOOL WINAPI SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    bool show = false;
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        ScrollBarState* s = w ? BarOf(*w, bar) : nullptr;
        if (!s) return FALSE;
        s->exists = true;
        s->min = min;
        s->max = max;
        ClampPosition(*s);
        // Equal limits hide the bar. The page plays no part in this, unlike in SetScrollInfo.
        show = min != max;
        if (redraw) DamageBar(*w, bar);
    }
    ShowBar(hwnd, bar, show);
    return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max) {
    if (!min || !max) return FALSE;
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    ScrollBarState* s = w ? BarOf(*w, bar) : nullptr;
    if (!s) return FALSE;
    *min = s->min;
    *max = s->max;
    return TRUE;
}

BOOL WINAPI ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    // SB_BOTH is accepted here, as ShowBar handles the two bars in one call and so with one frame
    // change.
    if (!IsLiveHandle(hwnd) || (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH)) return FALSE;
    ShowBar(hwnd, bar, show != FALSE);
    return TRUE;
}
