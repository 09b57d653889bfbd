// The tool-tip control (TOOLTIPS_CLASSW): a top-level popup that shows the
// text of the tool under the relayed mouse once the pointer rested for the
// initial delay, and hides when the pointer leaves the tool, on a click and
// after the auto-pop time. Written on the public API only, as the system's
// control sits on top of its window manager.
//
// Map:
//   Tool, TipState ... the registered tools and what the control shows now
//   messages ......... TTM_ADDTOOLW, TTM_DELTOOLW, TTM_RELAYEVENT, ... (TipProc)
//   timers ........... show (initial delay), pop (auto-pop), leave (the
//                      pointer left the tool without a relayed move)
//   layout, drawing .. plain: a framed box below the pointer; TTS_BALLOON: a
//                      box with rounded corners and a stem to the pointer
#include <windows.h>

#include "internal/LayerControls.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3;
constexpr UINT kLeaveCheckMs = 100;
constexpr int kPointerHeight = 20;  // a plain tip sits this far below the pointer
constexpr int kPlainMarginX = 4;
constexpr int kPlainMarginY = 2;
constexpr int kBalloonMargin = 8;
constexpr int kStemHeight = 14;
constexpr int kStemOffset = 14;  // from the body's left edge to the stem's
constexpr int kStemWidth = 14;
constexpr int kCornerRadius = 3;

struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    std::wstring text;
    LPARAM lParam = 0;

    bool Is(HWND owner, UINT_PTR toolId) const { return hwnd == owner && id == toolId; }
    // The tool's area in its window's client coordinates.
    bool Contains(HWND window, POINT client) const {
        if (flags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(id) != window) return false;
            RECT all;
            GetClientRect(window, &all);
            return PtInRect(&all, client);
        }
        return hwnd == window && PtInRect(&rect, client);
    }
};

struct TipState;
void SetDefaultDelays(TipState& s);

struct TipState {
    std::vector<Tool> tools;
    bool active = true;
    int maxWidth = -1;
    HFONT font = nullptr;  // a copy of the font WM_SETFONT names, owned, as the system keeps it
    int current = -1;      // the tool under the relayed mouse
    bool shown = false;
    bool clicked = false;   // a click hid the tip: it stays hidden until the pointer leaves the tool
    POINT pointer{};        // the last relayed point, screen coordinates
    UINT initialMs = 0;
    UINT autoPopMs = 0;
    bool stemUp = true;     // a balloon below the point has its stem above
    int stemX = 0;          // the stem's apex, client coordinates

    TipState() = default;
    TipState(const TipState&) = delete;
    TipState& operator=(const TipState&) = delete;
    ~TipState() {
        if (font) DeleteObject(font);
    }
};

// The state of every control, by window. A window torn down without its
// procedure (a harness reset) leaves its entry behind until the next control
// is made, which clears the entries of windows that are gone.
struct StateTable {
    std::mutex mutex;
    std::map<HWND, std::unique_ptr<TipState>> states;
};

StateTable& States() {
    static StateTable* table = new StateTable;
    return *table;
}

void SetDefaultDelays(TipState& s) {
    s.initialMs = GetDoubleClickTime();
    s.autoPopMs = 10 * s.initialMs;
}

TipState* StateOf(HWND hwnd) {
    std::lock_guard lock(States().mutex);
    auto it = States().states.find(hwnd);
    return it == States().states.end() ? nullptr : it->second.get();
}

void AddState(HWND hwnd) {
    auto state = std::make_unique<TipState>();
    SetDefaultDelays(*state);
    std::lock_guard lock(States().mutex);
    std::erase_if(States().states, [](const auto& entry) { return !IsWindow(entry.first); });
    States().states[hwnd] = std::move(state);
}

void RemoveState(HWND hwnd) {
    std::unique_ptr<TipState> gone;
    std::lock_guard lock(States().mutex);
    auto it = States().states.find(hwnd);
    if (it == States().states.end()) return;
    gone = std::move(it->second);
    States().states.erase(it);
}

bool IsBalloon(HWND hwnd) {
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & TTS_BALLOON) != 0;
}

HFONT FontOf(const TipState& s) {
    return s.font ? s.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

UINT TextFormat(HWND hwnd, const TipState& s) {
    UINT format = s.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE;
    if (GetWindowLongPtrW(hwnd, GWL_STYLE) & TTS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

SIZE MeasureText(HWND hwnd, const TipState& s, const std::wstring& text) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, FontOf(s));
    RECT r{0, 0, s.maxWidth > 0 ? s.maxWidth : 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, TextFormat(hwnd, s) | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// ---------------------------------------------------------------------------
// Showing and hiding

void Hide(HWND hwnd, TipState& s) {
    KillTimer(hwnd, kShowTimer);
    KillTimer(hwnd, kPopTimer);
    if (!s.shown) return;
    s.shown = false;
    ShowWindow(hwnd, SW_HIDE);
}

void Forget(HWND hwnd, TipState& s) {
    Hide(hwnd, s);
    KillTimer(hwnd, kLeaveTimer);
    s.current = -1;
    s.clicked = false;
}

bool OwnerMayShow(HWND hwnd, const Tool& tool) {
    if (GetWindowLongPtrW(hwnd, GWL_STYLE) & TTS_ALWAYSTIP) return true;
    HWND root = GetAncestor(tool.hwnd, GA_ROOT);
    return root && root == GetActiveWindow();
}

// Places the window: below the pointer, or above it where the screen ends.
RECT Placement(HWND hwnd, TipState& s, SIZE text) {
    const RECT screen = winapi::internal::VirtualScreenRect();
    if (!IsBalloon(hwnd)) {
        const int width = text.cx + 2 * kPlainMarginX + 2;
        const int height = text.cy + 2 * kPlainMarginY + 2;
        int x = std::clamp(static_cast<int>(s.pointer.x), static_cast<int>(screen.left),
                           std::max(static_cast<int>(screen.left), static_cast<int>(screen.right) - width));
        int y = s.pointer.y + kPointerHeight;
        if (y + height > screen.bottom) y = s.pointer.y - height;
        return RECT{x, y, x + width, y + height};
    }
    const int width = std::max(text.cx + 2 * kBalloonMargin, kStemOffset + kStemWidth + 2 * kCornerRadius);
    const int height = text.cy + 2 * kBalloonMargin + kStemHeight;
    int x = s.pointer.x - kStemOffset;
    x = std::clamp(x, static_cast<int>(screen.left), std::max(static_cast<int>(screen.left), static_cast<int>(screen.right) - width));
    s.stemX = s.pointer.x - x;
    s.stemUp = s.pointer.y + height <= screen.bottom;
    const int y = s.stemUp ? s.pointer.y : s.pointer.y - height;
    return RECT{x, y, x + width, y + height};
}

void Show(HWND hwnd, TipState& s) {
    if (s.current < 0 || !s.active || s.clicked) return;
    const Tool& tool = s.tools[static_cast<size_t>(s.current)];
    if (tool.text.empty() || !OwnerMayShow(hwnd, tool)) return;
    const RECT at = Placement(hwnd, s, MeasureText(hwnd, s, tool.text));
    SetWindowPos(hwnd, HWND_TOPMOST, at.left, at.top, at.right - at.left, at.bottom - at.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    s.shown = true;
    InvalidateRect(hwnd, nullptr, TRUE);
    SetTimer(hwnd, kPopTimer, s.autoPopMs, nullptr);
}

int ToolAt(const TipState& s, HWND window, POINT client) {
    for (size_t i = 0; i < s.tools.size(); ++i)
        if (s.tools[i].Contains(window, client)) return static_cast<int>(i);
    return -1;
}

void OnRelayedMove(HWND hwnd, TipState& s, const MSG& msg) {
    const POINT client{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    POINT screen = client;
    ClientToScreen(msg.hwnd, &screen);
    const bool moved = screen.x != s.pointer.x || screen.y != s.pointer.y;
    s.pointer = screen;
    const int tool = ToolAt(s, msg.hwnd, client);
    if (tool != s.current) {
        Forget(hwnd, s);
        s.current = tool;
        if (tool < 0) return;
        SetTimer(hwnd, kLeaveTimer, kLeaveCheckMs, nullptr);
    } else if (tool < 0 || s.shown || !moved) {
        return;
    }
    // The tip comes once the pointer rests on the tool for the initial delay.
    if (s.active && !s.clicked) SetTimer(hwnd, kShowTimer, s.initialMs, nullptr);
}

void OnRelay(HWND hwnd, TipState& s, const MSG* msg) {
    if (!msg || !IsWindow(msg->hwnd)) return;
    switch (msg->message) {
        case WM_MOUSEMOVE:
            OnRelayedMove(hwnd, s, *msg);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
        case WM_MOUSEWHEEL:
            Hide(hwnd, s);
            if (s.current >= 0) s.clicked = true;
            break;
        default:
            break;
    }
}

// The pointer may leave the tool's window without another relayed move.
void CheckPointer(HWND hwnd, TipState& s) {
    if (s.current < 0) {
        KillTimer(hwnd, kLeaveTimer);
        return;
    }
    POINT screen;
    GetCursorPos(&screen);
    const Tool& tool = s.tools[static_cast<size_t>(s.current)];
    HWND under = WindowFromPoint(screen);
    HWND window = (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
    if (under == hwnd) return;  // over the tip itself
    POINT client = screen;
    ScreenToClient(window, &client);
    if (under != window || !tool.Contains(window, client)) Forget(hwnd, s);
}

// ---------------------------------------------------------------------------
// Drawing

void Fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
}

// The balloon's body with rounded corners (rows cut at the corners) and its
// stem, a triangle of rows from the body's edge to the apex, both framed.
void DrawBalloon(HDC dc, const TipState& s, RECT client, HBRUSH face, HBRUSH frame) {
    Fill(dc, 0, 0, client.right, client.bottom, GetSysColorBrush(COLOR_3DFACE));
    const int top = s.stemUp ? kStemHeight : 0;
    const int bottom = s.stemUp ? client.bottom : client.bottom - kStemHeight;
    for (int y = top; y < bottom; ++y) {
        const int fromEdge = std::min(y - top, bottom - 1 - y);
        const int inset = fromEdge < kCornerRadius ? kCornerRadius - fromEdge : 0;
        const bool edgeRow = y == top || y == bottom - 1;
        Fill(dc, inset, y, client.right - inset, y + 1, edgeRow ? frame : face);
        if (!edgeRow) {
            Fill(dc, inset, y, inset + 1, y + 1, frame);
            Fill(dc, client.right - inset - 1, y, client.right - inset, y + 1, frame);
        }
    }
    const int base = std::clamp(s.stemX, kCornerRadius + 1, static_cast<int>(client.right) - kStemWidth - kCornerRadius - 1);
    for (int row = 0; row < kStemHeight; ++row) {
        // Row 0 is at the apex; the last row meets the body.
        const int y = s.stemUp ? row : client.bottom - 1 - row;
        const int left = s.stemX + (base - s.stemX) * row / kStemHeight;
        const int right = std::max(left + 1, s.stemX + (base + kStemWidth - s.stemX) * row / kStemHeight);
        Fill(dc, left, y, right, y + 1, face);
        Fill(dc, left, y, left + 1, y + 1, frame);
        Fill(dc, right - 1, y, right, y + 1, frame);
    }
    const int joint = s.stemUp ? top : bottom - 1;  // the body's edge stays open under the stem
    Fill(dc, base + 1, joint, base + kStemWidth - 1, joint + 1, face);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    TipState* s = StateOf(hwnd);
    if (s && s->current >= 0) {
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH face = GetSysColorBrush(COLOR_INFOBK);
        HBRUSH frame = GetSysColorBrush(COLOR_INFOTEXT);
        RECT text = client;
        if (IsBalloon(hwnd)) {
            DrawBalloon(dc, *s, client, face, frame);
            if (s->stemUp) {
                text.top += kStemHeight;
            } else {
                text.bottom -= kStemHeight;
            }
            InflateRect(&text, -kBalloonMargin, -kBalloonMargin);
        } else {
            FillRect(dc, &client, face);
            FrameRect(dc, &client, frame);
            InflateRect(&text, -(kPlainMarginX + 1), -(kPlainMarginY + 1));
        }
        const std::wstring& string = s->tools[static_cast<size_t>(s->current)].text;
        HGDIOBJ old = SelectObject(dc, FontOf(*s));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        DrawTextW(dc, string.c_str(), static_cast<int>(string.size()), &text, TextFormat(hwnd, *s));
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

// ---------------------------------------------------------------------------
// Messages

constexpr UINT kToolInfoMinimum = offsetof(TOOLINFOW, lParam);

bool UsableInfo(LPARAM lParam) {
    const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
    return info && info->cbSize >= kToolInfoMinimum;
}

std::wstring TextOf(const TOOLINFOW& info) {
    if (!info.lpszText || info.lpszText == LPSTR_TEXTCALLBACKW || IS_INTRESOURCE(info.lpszText)) return {};
    return info.lpszText;
}

Tool* FindTool(TipState& s, const TOOLINFOW& info, int* index = nullptr) {
    for (size_t i = 0; i < s.tools.size(); ++i) {
        if (!s.tools[i].Is(info.hwnd, info.uId)) continue;
        if (index) *index = static_cast<int>(i);
        return &s.tools[i];
    }
    return nullptr;
}

LRESULT AddTool(TipState& s, const TOOLINFOW& info) {
    Tool tool;
    tool.flags = info.uFlags;
    tool.hwnd = info.hwnd;
    tool.id = info.uId;
    tool.rect = info.rect;
    tool.text = TextOf(info);
    if (info.cbSize > kToolInfoMinimum) tool.lParam = info.lParam;
    s.tools.push_back(std::move(tool));
    return TRUE;
}

void DeleteTool(HWND hwnd, TipState& s, const TOOLINFOW& info) {
    int index = -1;
    if (!FindTool(s, info, &index)) return;
    if (index == s.current) Forget(hwnd, s);
    s.tools.erase(s.tools.begin() + index);
    if (s.current > index) --s.current;
}

LRESULT GetToolInfo(TipState& s, TOOLINFOW& info) {
    const Tool* tool = FindTool(s, info);
    if (!tool) return FALSE;
    info.uFlags = tool->flags;
    info.rect = tool->rect;
    info.hinst = nullptr;
    if (info.lpszText) {
        // The caller's buffer holds 80 characters, as the system assumes.
        const size_t count = std::min<size_t>(tool->text.size(), 79);
        std::copy_n(tool->text.data(), count, info.lpszText);
        info.lpszText[count] = 0;
    }
    if (info.cbSize > kToolInfoMinimum) info.lParam = tool->lParam;
    return TRUE;
}

void SetDelay(TipState& s, WPARAM which, LPARAM ms) {
    const int value = static_cast<int>(static_cast<short>(LOWORD(ms)));
    if (which == TTDT_AUTOMATIC) {
        if (value < 0) {
            SetDefaultDelays(s);
        } else {
            s.initialMs = static_cast<UINT>(value);
            s.autoPopMs = 10 * static_cast<UINT>(value);
        }
    } else if (which == TTDT_INITIAL) {
        s.initialMs = value < 0 ? GetDoubleClickTime() : static_cast<UINT>(value);
    } else if (which == TTDT_AUTOPOP) {
        s.autoPopMs = value < 0 ? 10 * GetDoubleClickTime() : static_cast<UINT>(value);
    }
}

// The control draws with a copy: the caller may delete its font at once.
void SetFont(TipState& s, HFONT font) {
    LOGFONTW logfont{};
    HFONT copy = font && GetObjectW(font, sizeof(logfont), &logfont) ? CreateFontIndirectW(&logfont) : nullptr;
    if (s.font) DeleteObject(s.font);
    s.font = copy;
}

LRESULT OnTimer(HWND hwnd, TipState& s, WPARAM id) {
    if (id == kShowTimer) {
        KillTimer(hwnd, kShowTimer);
        Show(hwnd, s);
    } else if (id == kPopTimer) {
        Hide(hwnd, s);
    } else if (id == kLeaveTimer) {
        CheckPointer(hwnd, s);
    }
    return 0;
}

LRESULT CALLBACK TipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) AddState(hwnd);
    if (message == WM_NCDESTROY) RemoveState(hwnd);
    TipState* s = StateOf(hwnd);
    if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
    auto* info = reinterpret_cast<TOOLINFOW*>(lParam);
    switch (message) {
        case TTM_ADDTOOLW:
            return UsableInfo(lParam) ? AddTool(*s, *info) : FALSE;
        case TTM_DELTOOLW:
            if (UsableInfo(lParam)) DeleteTool(hwnd, *s, *info);
            return 0;
        case TTM_GETTOOLCOUNT:
            return static_cast<LRESULT>(s->tools.size());
        case TTM_GETTOOLINFOW:
            return UsableInfo(lParam) ? GetToolInfo(*s, *info) : FALSE;
        case TTM_NEWTOOLRECTW:
            if (UsableInfo(lParam))
                if (Tool* tool = FindTool(*s, *info)) tool->rect = info->rect;
            return 0;
        case TTM_UPDATETIPTEXTW:
            if (UsableInfo(lParam))
                if (Tool* tool = FindTool(*s, *info)) tool->text = TextOf(*info);
            if (s->shown) Show(hwnd, *s);
            return 0;
        case TTM_RELAYEVENT:
            OnRelay(hwnd, *s, reinterpret_cast<const MSG*>(lParam));
            return 0;
        case TTM_ACTIVATE:
            s->active = wParam != 0;
            if (!s->active) Hide(hwnd, *s);
            return 0;
        case TTM_SETMAXTIPWIDTH: {
            const int previous = s->maxWidth;
            s->maxWidth = static_cast<int>(lParam);
            return previous;
        }
        case TTM_GETMAXTIPWIDTH:
            return s->maxWidth;
        case TTM_SETDELAYTIME:
            SetDelay(*s, wParam, lParam);
            return 0;
        case TTM_POP:
            Hide(hwnd, *s);
            return 0;
        case WM_SETFONT:
            SetFont(*s, reinterpret_cast<HFONT>(wParam));
            if (s->shown && LOWORD(lParam)) Show(hwnd, *s);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_TIMER:
            return OnTimer(hwnd, *s, wParam);
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

namespace winapi::internal {

// Registered with the common controls, as the system registers its classes.
void RegisterToolTipClass() {
    RegisterLayerClass(TOOLTIPS_CLASSW, TipProc);
}

}  // namespace winapi::internal
