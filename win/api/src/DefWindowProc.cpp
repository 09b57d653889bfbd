// The default window procedure: the behaviours callers see when they pass a
// message on.
#include "internal/WindowManager.h"

#include <windowsx.h>

#include <algorithm>

namespace winapi::internal {

namespace {

// Gives null for a top-level window and for a child placed directly on the desktop. The lock ends
// with the return, so callers message the parent without holding it.
HWND ParentIfChild(HWND hwnd) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w || !w->IsChildStyle() || w->parent == DesktopHandle()) return nullptr;
    return w->parent;
}

LRESULT OnNcCreate(HWND hwnd, LPARAM lParam) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    // The name may be a small integer identifier instead of a pointer, and reading that as a
    // string would crash.
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w) return TRUE;
        w->text = cs->lpszName;
        if (w->nativeWindow) display::GetDisplay().SetNativeWindowTitle(hwnd, w->text.c_str());
    }
    // WM_NCCREATE must answer TRUE even when no text was stored, because FALSE makes window
    // creation fail.
    return TRUE;
}

LRESULT OnSetText(HWND hwnd, LPARAM lParam) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w) return FALSE;
    const auto* text = reinterpret_cast<LPCWSTR>(lParam);
    w->text = text ? text : L"";
    if (w->nativeWindow) display::GetDisplay().SetNativeWindowTitle(hwnd, w->text.c_str());
    return TRUE;
}

LRESULT OnGetText(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    const int max = static_cast<int>(wParam);
    if (!buffer || max <= 0) return 0;
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w) return 0;
    // The buffer size includes the terminator: ten characters of text with a size of 5 copy 4, put
    // the zero at index 4 and return 4.
    const int count = std::min(static_cast<int>(w->text.size()), max - 1);
    std::copy_n(w->text.data(), count, buffer);
    buffer[count] = 0;
    return count;
}

LRESULT OnGetTextLength(HWND hwnd) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    return w ? static_cast<LRESULT>(w->text.size()) : 0;
}

// Brush and client size are copied under the lock, and the fill runs after it is released.
// Returning 0 reports that the background is still unerased, which is the answer for a class
// without a brush.
LRESULT OnEraseBackground(HWND hwnd, WPARAM wParam) {
    HBRUSH brush = nullptr;
    RECT client{0, 0, 0, 0};
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w || !w->cls) return 0;
        brush = w->cls->background;
        client = RECT{0, 0, w->ClientWidth(), w->ClientHeight()};
    }
    if (!brush || !wParam) return 0;
    FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
    return 1;
}

LRESULT OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    // The BeginPaint and EndPaint pair validates the update region even though nothing is drawn;
    // without it WM_PAINT would keep coming back.
    if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
    return 0;
}

LRESULT OnSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // The parent is asked first, and a nonzero answer ends the matter. A parent that also lands
    // here sets its own class cursor for HTCLIENT and returns FALSE, so the child can still set
    // its cursor afterwards.
    if (HWND parent = ParentIfChild(hwnd)) {
        if (SendInternal(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    }
    // Hit codes can be negative: HTERROR is -2 and arrives as 0xFFFE in the low word, so it
    // matches only after the cast to a signed short.
    const short hit = static_cast<short>(LOWORD(lParam));
    if (hit == HTCLIENT) {
        HCURSOR cursor = nullptr;
        {
            WmLock lock;
            Window* w = FindWindowRecord(hwnd);
            if (w && w->cls) cursor = w->cls->cursor;
        }
        if (cursor) SetCursor(cursor);
        return FALSE;
    }
    if (hit == HTERROR) return FALSE;
    WORD id = 32512;  // IDC_ARROW
    // Opposite edges, and diagonally opposite corners, share a cursor because they resize along
    // the same line. Other hit codes keep the arrow.
    switch (hit) {
        case HTLEFT:
        case HTRIGHT:
            id = 32644;
            break;
        case HTTOP:
        case HTBOTTOM:
            id = 32645;
            break;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            id = 32642;
            break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            id = 32643;
            break;
        default:
            break;
    }
    SetCursor(StandardCursor(id));
    return TRUE;
}

LRESULT OnMouseActivate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (HWND parent = ParentIfChild(hwnd)) {
        // A nonzero answer from the parent decides the activation; zero counts as no answer and
        // falls through to MA_ACTIVATE.
        if (const LRESULT answer = SendInternal(parent, WM_MOUSEACTIVATE, wParam, lParam)) return answer;
    }
    return MA_ACTIVATE;
}

// Turns one position change into WM_MOVE and WM_SIZE, each sent only if the client origin or
// client size differs from what was last reported.
LRESULT OnWindowPosChanged(HWND hwnd) {
    int width = 0, height = 0, x = 0, y = 0;
    bool sendSize = false, sendMove = false;
    WPARAM sizeType = SIZE_RESTORED;
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w) return 0;
        width = w->ClientWidth();
        height = w->ClientHeight();
        x = w->rect.left + w->client.left;
        y = w->rect.top + w->client.top;
        if (w->style & WS_MAXIMIZE) sizeType = SIZE_MAXIMIZED;
        // Tested after WS_MAXIMIZE so that a window carrying both styles reports SIZE_MINIMIZED.
        if (w->style & WS_MINIMIZE) sizeType = SIZE_MINIMIZED;
        sendSize = w->reportedSize.cx != width || w->reportedSize.cy != height;
        sendMove = w->reportedPos.x != x || w->reportedPos.y != y;
        // Recorded before the messages go out, so a handler that moves or sizes the window again
        // is compared with these values and does not trigger the same report twice.
        if (sendSize) w->reportedSize = SIZE{width, height};
        if (sendMove) w->reportedPos = POINT{x, y};
    }
    // As the system orders them: the move first, then the size.
    if (sendMove) SendInternal(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
    // The WM_MOVE handler may have destroyed the window, hence the second check of the handle.
    if (sendSize && IsLiveHandle(hwnd)) SendInternal(hwnd, WM_SIZE, sizeType, MAKELPARAM(width, height));
    return 0;
}

// The move and size loop of SC_MOVE and SC_SIZE: follows the mouse until
// its button is released (or Escape restores the start).
LRESULT MoveSizeLoop(HWND hwnd, WPARAM command) {
    // The start rectangle and anchor stay fixed, and each step applies the total mouse distance to
    // them. Clamped or skipped steps therefore leave no accumulated error.
    RECT start;
    if (!GetWindowRect(hwnd, &start)) return 0;
    POINT anchor;
    GetCursorPos(&anchor);
    const bool moving = (command & 0xFFF0) == SC_MOVE;
    const UINT edge =
        static_cast<UINT>(command & 0x000F);  // WMSZ_: 1 left, 2 right, 3 top, 6 bottom, sums for corners
    // A corner code sets two flags: 5 is 2 + 3, so both right and top follow the mouse.
    const bool left = edge == 1 || edge == 4 || edge == 7;
    const bool right = edge == 2 || edge == 5 || edge == 8;
    const bool top = edge == 3 || edge == 4 || edge == 5;
    const bool bottom = edge == 6 || edge == 7 || edge == 8;
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    auto place = [&](const RECT& screenRect) {
        POINT topLeft{screenRect.left, screenRect.top};
        // The rectangle is in screen coordinates, but SetWindowPos places a child relative to its
        // parent's client area.
        if (parent && parent != GetDesktopWindow()) ScreenToClient(parent, &topLeft);
        SetWindowPos(hwnd, nullptr, topLeft.x, topLeft.y, screenRect.right - screenRect.left,
                     screenRect.bottom - screenRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    SendInternal(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(hwnd);
    MSG msg;
    // Dispatched messages run other handlers, which may destroy the window or take the capture
    // away; either one ends the loop.
    while (IsLiveHandle(hwnd) && GetCapture() == hwnd) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (!got || got == -1) {
            // This loop has consumed WM_QUIT, so it is posted again for the outer message loop to
            // end as well.
            if (!got) PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            // msg.pt is in screen coordinates like the anchor, so the distance stays right while
            // the window itself moves.
            const int dx = msg.pt.x - anchor.x, dy = msg.pt.y - anchor.y;
            RECT r = start;
            if (moving) {
                OffsetRect(&r, dx, dy);
            } else {
                // A dragged edge stops at the opposite one: with left 100, right 300 and dx 250,
                // left becomes 300 and the width 0, never negative.
                if (left) r.left = std::min(r.left + dx, r.right);
                if (right) r.right = std::max(r.right + dx, r.left);
                if (top) r.top = std::min(r.top + dy, r.bottom);
                if (bottom) r.bottom = std::max(r.bottom + dy, r.top);
            }
            place(r);
            // The release position is applied before leaving, so the last stretch of the drag
            // counts.
            if (msg.message == WM_LBUTTONUP) break;
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            place(start);
            break;
        }
        // Remaining mouse messages are dropped, so no window reacts to clicks or the wheel during
        // the drag; keyboard, paint and timer messages are still dispatched.
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    if (IsLiveHandle(hwnd)) SendInternal(hwnd, WM_EXITSIZEMOVE, 0, 0);
    return 0;
}

LRESULT OnSysCommand(HWND hwnd, WPARAM wParam, LPARAM) {
    // The low four bits carry the edge or hit code: 0xF012, a caption drag, masks to 0xF010, which
    // is SC_MOVE.
    switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendInternal(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        case SC_MOVE:
        case SC_SIZE:
            // The loop ends on a button release, so it starts only while the left button is down,
            // shown by the sign bit of the key state.
            if (GetAsyncKeyState(VK_LBUTTON) < 0) return MoveSizeLoop(hwnd, wParam);
            return 0;
        default:
            return 0;
    }
}

LRESULT OnNcLButtonDown(HWND hwnd, WPARAM hit, LPARAM lParam) {
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (hit) {
        case HTVSCROLL:
            return TrackScrollBar(hwnd, SB_VERT, pt);
        case HTHSCROLL:
            return TrackScrollBar(hwnd, SB_HORZ, pt);
        case HTCAPTION:
            return SendInternal(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOM:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
            // Maps the hit codes, which run from HTLEFT (10) to HTBOTTOMRIGHT (17), to the edge
            // codes 1 to 8 that MoveSizeLoop reads. HTTOPRIGHT is 14 and gives 5, right plus top.
            return SendInternal(hwnd, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lParam);
        default:
            return 0;
    }
}

LRESULT OnKeyUp(HWND hwnd, UINT message, WPARAM wParam) {
    // Shift+F10 is tested before plain F10, so it opens the context menu instead of sending
    // SC_KEYMENU. The position -1 marks a menu requested from the keyboard.
    if (wParam == VK_APPS || (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0)) {
        SendInternal(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
    } else if (message == WM_SYSKEYUP && wParam == VK_F10) {
        SendInternal(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
    }
    return 0;
}

LRESULT OnSysKeyDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // Alt+F4 closes the top-level window.
    if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN)) {
        // The key goes to the focused window, often a child, so the close command is sent to its
        // root. There it passes through WM_SYSCOMMAND and WM_CLOSE, and handling either one can
        // stop the close.
        HWND root = GetAncestor(hwnd, GA_ROOT);
        if (root) SendInternal(root, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return 0;
}

// A parent that also lands here passes the message on again, so it climbs until a window handles
// it or no parent is left. Only WM_HELP continues from a top-level window to its owner.
LRESULT PassToParentOrOwner(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND target = ParentIfChild(hwnd);
    if (!target && message == WM_HELP) target = GetWindow(hwnd, GW_OWNER);
    return target ? SendInternal(target, message, wParam, lParam) : 0;
}

}  // namespace

}  // namespace winapi::internal

using namespace winapi::internal;
namespace display = winapi::display;

LRESULT WINAPI DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsLiveHandle(hwnd)) return 0;
    switch (message) {
        case WM_NCCREATE:
            return OnNcCreate(hwnd, lParam);
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            return OnSysCommand(hwnd, wParam, lParam);
        case WM_SETTEXT:
            return OnSetText(hwnd, lParam);
        case WM_GETTEXT:
            return OnGetText(hwnd, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return OnGetTextLength(hwnd);
        case WM_ERASEBKGND:
            return OnEraseBackground(hwnd, wParam);
        case WM_PAINT:
            return OnPaint(hwnd);
        case WM_SETCURSOR:
            return OnSetCursor(hwnd, wParam, lParam);
        case WM_MOUSEACTIVATE:
            return OnMouseActivate(hwnd, wParam, lParam);
        case WM_WINDOWPOSCHANGED:
            return OnWindowPosChanged(hwnd);
        case WM_NCHITTEST: {
            WmLock lock;
            Window* w = FindWindowRecord(hwnd);
            return w ? HitTestGeometry(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) : HTNOWHERE;
        }
        case WM_NCLBUTTONDOWN:
            return OnNcLButtonDown(hwnd, wParam, lParam);
        case WM_NCLBUTTONDBLCLK:
            // A second quick press on a scroll bar scrolls again.
            if (wParam == HTVSCROLL || wParam == HTHSCROLL) return OnNcLButtonDown(hwnd, wParam, lParam);
            return 0;
        case WM_NCACTIVATE:
            return TRUE;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocusInternal(hwnd);
            return 0;
        case WM_CANCELMODE:
            EndMenu();  // the thread's open menu, as the system does
            if (GetCapture() == hwnd) ReleaseCapture();
            return 0;
        case WM_RBUTTONUP: {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(hwnd, &pt);
            SendInternal(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
            return 0;
        }
        case WM_NCRBUTTONUP:
            SendInternal(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return OnKeyUp(hwnd, message, wParam);
        case WM_SYSKEYDOWN:
            return OnSysKeyDown(hwnd, wParam, lParam);
        case WM_CONTEXTMENU:
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
        case WM_HELP:
            return PassToParentOrOwner(hwnd, message, wParam, lParam);
        default:
            return 0;
    }
}
