// TrackPopupMenu: the popup windows of a menu and its open sub-menus, drawn
// by the layer, and the modal loop that reads the thread's input while the
// menu is open. Written on the public API only, as the system's menus sit on
// top of its window manager.
//
// Map:
//   Level ............ one open menu: its window, its items (read after
//                      WM_INITMENUPOPUP, so that update handlers are seen)
//                      and its selection
//   Tracking ......... the open levels, the owner, the flags, the outcome
//   layout, painting . MeasureLevel, PaintLevel (the "#32768" window class)
//   the loop ......... TrackPopupMenuEx: mouse, keys, mnemonics, the hover
//                      timer that opens a sub-menu, EndMenu and WM_CANCELMODE
//
// The first level's window holds the capture for the whole loop (the display
// grabs the pointer with it), so every mouse message comes to the loop; the
// point of a message (msg.pt) is looked up in the levels, deepest first.
#include <windows.h>

#include "internal/LayerControls.h"

#include <algorithm>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kMenuClass[] = L"#32768";
constexpr UINT_PTR kOpenTimer = 0x4D53;  // opens the sub-menu under a resting pointer
constexpr UINT kOpenDelayMs = 400;       // the system's default menu show delay
constexpr int kBorder = 3;
constexpr int kCheckColumn = 22;
constexpr int kArrowColumn = 20;
constexpr int kAcceleratorGap = 24;
constexpr int kSeparatorHeight = 9;
constexpr int kTextPadding = 8;  // above and below the text of an item, together

// A snapshot of one menu item, taken when its level opens. Later changes to the menu do not reach
// it; input and painting work from this copy.
struct Entry {
    UINT state = 0;  // GetMenuState's answer for a command, the MF_POPUP flags for a sub-menu
    UINT id = 0;
    HMENU subMenu = nullptr;
    std::wstring label;        // before the tab
    std::wstring accelerator;  // after the tab
    RECT rect{};               // client coordinates of the level's window

    bool IsSeparator() const { return (state & MF_SEPARATOR) != 0; }
    bool IsDisabled() const { return (state & (MF_GRAYED | MF_DISABLED)) != 0; }
    bool IsPopup() const { return subMenu != nullptr; }
};

struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    std::vector<Entry> entries;
    // Index into entries, or -1 for none. In a level that has another one open above it, this is
    // the item whose sub-menu that is.
    int selected = -1;
    int acceleratorX = 0;  // where the accelerator column begins
    SIZE size{};
};

// Lives on the stack of TrackPopupMenuEx for one call and is reached by EndMenu and
// GetMenuItemRect through t_tracking. While RunLoop runs, levels holds at least the first level,
// so front() and back() need no check.
struct Tracking {
    HWND owner = nullptr;
    UINT flags = 0;
    bool notify = true;
    // Held by pointer so that a Level keeps its address when the vector grows: its window stores
    // that address, and callers keep references across OpenSubMenu.
    std::vector<std::unique_ptr<Level>> levels;
    bool done = false;
    // The command id of the chosen item; 0 means that nothing was chosen.
    UINT chosen = 0;
    bool pressedInside = false;  // a button went down on the menu during the loop
    bool moved = false;          // the pointer moved since the menu opened
    POINT start{};
    int pendingOpen = -1;  // the item of the deepest level whose sub-menu the timer opens
    bool passOn = false;   // the press outside that dismissed the menu goes on to its window
    MSG outsidePress{};
};

// One menu at a time per thread, as on the system.
thread_local Tracking* t_tracking = nullptr;

HFONT MenuFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The first call asks only for the length. The buffer gets one more character for the terminator,
// which is cut off again afterwards.
std::wstring ItemText(HMENU menu, int index) {
    const int length = GetMenuStringW(menu, static_cast<UINT>(index), nullptr, 0, MF_BYPOSITION);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetMenuStringW(menu, static_cast<UINT>(index), text.data(), length + 1, MF_BYPOSITION);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::vector<Entry> ReadEntries(HMENU menu) {
    std::vector<Entry> entries;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        Entry e;
        e.state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        e.subMenu = GetSubMenu(menu, i);
        if (e.subMenu) {
            // For a sub-menu GetMenuState puts the item count in the high byte, and that must not
            // be read as flags: with 8 items the answer has 0x0800 set, which is MF_SEPARATOR.
            // Keeping the low byte leaves the real flags, such as MF_GRAYED and MF_CHECKED.
            e.state = (e.state & 0xFF) | MF_POPUP;
        } else {
            e.id = GetMenuItemID(menu, i);
        }
        const std::wstring text = ItemText(menu, i);
        const size_t tab = text.find(L'\t');
        // Without a tab, tab is npos and substr takes the whole text. "Open\tCtrl+O" gives the
        // label "Open" and the accelerator "Ctrl+O".
        e.label = text.substr(0, tab);
        if (tab != std::wstring::npos) e.accelerator = text.substr(tab + 1);
        entries.push_back(std::move(e));
    }
    return entries;
}

SIZE TextSize(HDC dc, const std::wstring& text) {
    RECT r{0, 0, 0, 0};
    // DT_NOPREFIX is left out here as in DrawEntry, so the ampersand of a mnemonic takes no width
    // in either and the two agree.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Lays out the level in client coordinates: the widest label and the widest accelerator set the
// columns, then the items are stacked downwards. It needs the entries, and its size must be known
// before the window is created and placed.
void MeasureLevel(Level& level) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    const int itemHeight = tm.tmHeight + kTextPadding;
    int labelWidth = 0;
    int acceleratorWidth = 0;
    for (const Entry& e : level.entries) {
        if (e.IsSeparator()) continue;
        labelWidth = std::max(labelWidth, static_cast<int>(TextSize(dc, e.label).cx));
        if (!e.accelerator.empty())
            acceleratorWidth = std::max(acceleratorWidth, static_cast<int>(TextSize(dc, e.accelerator).cx));
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);

    level.acceleratorX = kBorder + kCheckColumn + labelWidth + kAcceleratorGap;
    // The gap before the accelerators is taken back when there are none. With labels 100 wide,
    // acceleratorX is 3 + 22 + 100 + 24 = 149; without accelerators the width is 149 + 20 + 3 - 24
    // = 148, with accelerators 40 wide it is 149 + 40 + 20 + 3 = 212.
    const int width =
        level.acceleratorX + acceleratorWidth + kArrowColumn + kBorder - (acceleratorWidth ? 0 : kAcceleratorGap);
    int y = kBorder;
    for (Entry& e : level.entries) {
        const int height = e.IsSeparator() ? kSeparatorHeight : itemHeight;
        // The item rectangles touch each other and leave out the border, so a point inside the
        // window but on no item lies on the frame.
        e.rect = RECT{kBorder, y, width - kBorder, y + height};
        y += height;
    }
    level.size = SIZE{std::max(width, 2 * kBorder + kCheckColumn + kArrowColumn), y + kBorder};
}

// ---------------------------------------------------------------------------
// Painting

void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void FillSolid(HDC dc, const RECT& r, int colourIndex) {
    FillRect(dc, &r, GetSysColorBrush(colourIndex));
}

void DrawFrame(HDC dc, const SIZE& size) {
    RECT outer{0, 0, size.cx, size.cy};
    FrameRect(dc, &outer, GetSysColorBrush(COLOR_3DSHADOW));
    RECT inner{1, 1, size.cx - 1, size.cy - 1};
    FrameRect(dc, &inner, GetSysColorBrush(COLOR_3DHIGHLIGHT));
}

void DrawCheck(HDC dc, const RECT& item, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    const int x = item.left + 6;
    const int y = (item.top + item.bottom) / 2;
    // The tick is drawn twice, the second time one pixel lower, which makes a stroke two pixels
    // high from a one-pixel pen.
    for (int thick = 0; thick < 2; ++thick) {
        Line(dc, x, y - 1 + thick, x + 3, y + 2 + thick);
        Line(dc, x + 3, y + 2 + thick, x + 9, y - 4 + thick);
    }
    // The pen has to leave the device context before it is deleted; a selected pen cannot be
    // deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void DrawArrow(HDC dc, const RECT& item, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    const int x = item.right - kArrowColumn / 2 - 2;
    const int y = (item.top + item.bottom) / 2;
    // Four vertical lines side by side, each shorter by one pixel at both ends, make a triangle
    // pointing right. LineTo leaves out its end point, so the lines are 7, 5, 3 and 1 pixels high.
    for (int i = 0; i < 4; ++i) Line(dc, x + i, y - 3 + i, x + i, y + 4 - i);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// A dark row directly above a light one looks like a groove. In a separator from 0 to 9 the middle
// is 4, so row 3 is dark and row 4 is light.
void DrawSeparator(HDC dc, const RECT& item) {
    const int y = (item.top + item.bottom) / 2;
    FillSolid(dc, RECT{item.left + 1, y - 1, item.right - 1, y}, COLOR_3DSHADOW);
    FillSolid(dc, RECT{item.left + 1, y, item.right - 1, y + 1}, COLOR_3DHIGHLIGHT);
}

void DrawEntry(HDC dc, const Level& level, const Entry& e, bool selected) {
    if (e.IsSeparator()) {
        DrawSeparator(dc, e.rect);
        return;
    }
    // Only the selected item fills its background; the others rely on PaintLevel having filled the
    // whole level first.
    if (selected) FillSolid(dc, e.rect, COLOR_HIGHLIGHT);
    // A disabled item can be selected too, and then keeps its grey text on the highlight. The tick
    // and the arrow use the same colour as the text.
    const COLORREF text = e.IsDisabled() ? GetSysColor(COLOR_GRAYTEXT)
                                         : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetTextColor(dc, text);
    SetBkMode(dc, TRANSPARENT);
    RECT label{e.rect.left + kCheckColumn, e.rect.top, e.rect.right, e.rect.bottom};
    DrawTextW(dc, e.label.c_str(), static_cast<int>(e.label.size()), &label, DT_SINGLELINE | DT_VCENTER);
    if (!e.accelerator.empty()) {
        RECT accel{level.acceleratorX, e.rect.top, e.rect.right, e.rect.bottom};
        DrawTextW(dc, e.accelerator.c_str(), static_cast<int>(e.accelerator.size()), &accel,
                  DT_SINGLELINE | DT_VCENTER);
    }
    if (e.state & MF_CHECKED) DrawCheck(dc, e.rect, text);
    if (e.IsPopup()) DrawArrow(dc, e.rect, text);
}

void PaintLevel(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const auto* level = reinterpret_cast<const Level*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The pointer is null until OpenLevel stores it after the window's creation, so a paint before
    // that draws nothing. BeginPaint and EndPaint still run, as they mark the area as painted.
    if (level) {
        FillSolid(dc, RECT{0, 0, level->size.cx, level->size.cy}, COLOR_MENU);
        DrawFrame(dc, level->size);
        HGDIOBJ old = SelectObject(dc, MenuFont());
        for (size_t i = 0; i < level->entries.size(); ++i)
            DrawEntry(dc, *level, level->entries[i], static_cast<int>(i) == level->selected);
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            PaintLevel(hwnd);
            return 0;
        case WM_ERASEBKGND:
            // Claims the background as erased, because PaintLevel fills the whole level itself; a
            // separate erase would only flicker.
            return 1;
        case WM_MOUSEACTIVATE:
            // A click on the menu must not activate its window, so the owner stays the active
            // window while the menu is open.
            return MA_NOACTIVATE;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}


// ---------------------------------------------------------------------------
// Levels

// A start that would run past the screen's end flips to the other side of
// the point, and what still does not fit is pushed inside.
int KeepOnScreen(int start, int extent, int flipStart, int low, int high) {
    if (start + extent > high) start = flipStart;
    if (start + extent > high) start = high - extent;
    return std::max(start, low);
}

POINT AlignedOrigin(UINT flags, POINT at, SIZE size) {
    POINT origin = at;
    // Left and top alignment are the absence of these flags, so the point itself is then the
    // corner. A level 200 wide at x = 500 starts at 400 when centred and at 300 when
    // right-aligned.
    if (flags & TPM_CENTERALIGN) {
        origin.x -= size.cx / 2;
    } else if (flags & TPM_RIGHTALIGN) {
        origin.x -= size.cx;
    }
    if (flags & TPM_VCENTERALIGN) {
        origin.y -= size.cy / 2;
    } else if (flags & TPM_BOTTOMALIGN) {
        origin.y -= size.cy;
    }
    const RECT screen = winapi::internal::VirtualScreenRect();
    origin.x = KeepOnScreen(origin.x, size.cx, at.x - size.cx, screen.left, screen.right);
    origin.y = KeepOnScreen(origin.y, size.cy, at.y - size.cy, screen.top, screen.bottom);
    return origin;
}

void Notify(const Tracking& t, UINT message, WPARAM wParam, LPARAM lParam) {
    if (t.notify && IsWindow(t.owner)) SendMessageW(t.owner, message, wParam, lParam);
}

// The selection is told even with TPM_NONOTIFY, as on the system.
void NotifySelection(const Tracking& t, WPARAM wParam, LPARAM lParam) {
    if (IsWindow(t.owner)) SendMessageW(t.owner, WM_MENUSELECT, wParam, lParam);
}

// Asks the owner to prepare the menu, then reads it: a level of what the
// menu holds once the owner's update handlers ran. Null when the menu went.
std::unique_ptr<Level> OpenLevel(Tracking& t, HMENU menu, int indexInParent) {
    Notify(t, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(indexInParent, FALSE));
    // The handler of WM_INITMENUPOPUP is the owner's code and may have destroyed the menu, so it
    // is checked again before it is read.
    if (!IsMenu(menu)) return nullptr;
    auto level = std::make_unique<Level>();
    level->menu = menu;
    level->entries = ReadEntries(menu);
    MeasureLevel(*level);
    // Created without WS_VISIBLE at 0,0: the position depends on the measured size and is set by
    // ShowLevel, which also makes the window visible.
    level->window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuClass, L"", WS_POPUP, 0, 0,
                                    level->size.cx, level->size.cy, t.owner, nullptr, nullptr, nullptr);
    if (!level->window) return nullptr;
    // PaintLevel reads the level through this pointer. The address belongs to the heap object, so
    // it stays right when the unique_ptr is moved into Tracking::levels.
    SetWindowLongPtrW(level->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(level.get()));
    return level;
}

void ShowLevel(const Level& level, POINT origin) {
    SetWindowPos(level.window, HWND_TOPMOST, origin.x, origin.y, level.size.cx, level.size.cy,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Paints at once instead of waiting for a WM_PAINT from the message loop.
    UpdateWindow(level.window);
}

// Closes from the deepest level down until keep levels are left. It also drops a sub-menu that was
// waiting for the timer, so a caller that wants one must set pendingOpen after this call.
void CloseLevelsAbove(Tracking& t, size_t keep) {
    while (t.levels.size() > keep) {
        // The window goes before its Level, because its user data points to the Level until it is
        // destroyed.
        DestroyWindow(t.levels.back()->window);
        t.levels.pop_back();
    }
    t.pendingOpen = -1;
    // The timer sits on the first level's window, which outlives the others. With keep = 0 that
    // window is already gone, and its timer with it.
    if (!t.levels.empty()) KillTimer(t.levels.front()->window, kOpenTimer);
}

void Redraw(const Level& level) {
    InvalidateRect(level.window, nullptr, FALSE);
    UpdateWindow(level.window);
}

// Makes the level the deepest one and moves its selection; -1 clears it. The levels above are
// closed even when the item is already selected, but then nothing is redrawn and the owner is not
// told again.
void Select(Tracking& t, size_t levelIndex, int item, bool byMouse) {
    Level& level = *t.levels[levelIndex];
    CloseLevelsAbove(t, levelIndex + 1);
    if (level.selected == item) return;
    level.selected = item;
    Redraw(level);
    if (item < 0) return;
    const Entry& e = level.entries[static_cast<size_t>(item)];
    // WM_MENUSELECT identifies a sub-menu by its position and a command by its id.
    const UINT idOrIndex = e.IsPopup() ? static_cast<UINT>(item) : e.id;
    // The flags travel in the high word of wParam, so only 16 bits are kept. An enabled, unchecked
    // command under the mouse gives MF_HILITE | MF_MOUSESELECT, which is 0x8080.
    const UINT flags = (e.state & 0xFFFF) | MF_HILITE | (byMouse ? MF_MOUSESELECT : 0);
    NotifySelection(t, MAKEWPARAM(idOrIndex, flags), reinterpret_cast<LPARAM>(level.menu));
}

// Disabled items count as selectable; only separators are passed over. -1 when the level has
// nothing else.
int FirstSelectable(const Level& level) {
    for (size_t i = 0; i < level.entries.size(); ++i)
        if (!level.entries[i].IsSeparator()) return static_cast<int>(i);
    return -1;
}

// Opens the sub-menu of the selected item of the deepest level, beside it.
void OpenSubMenu(Tracking& t, bool selectFirst) {
    Level& parent = *t.levels.back();
    if (parent.selected < 0) return;
    const Entry& e = parent.entries[static_cast<size_t>(parent.selected)];
    if (!e.IsPopup() || e.IsDisabled()) return;
    // The sub-menu opens now, by whatever route, so the waiting timer is withdrawn; otherwise it
    // could fire afterwards.
    t.pendingOpen = -1;
    KillTimer(t.levels.front()->window, kOpenTimer);
    std::unique_ptr<Level> level = OpenLevel(t, e.subMenu, parent.selected);
    if (!level) return;
    RECT parentRect;
    GetWindowRect(parent.window, &parentRect);
    const RECT screen = winapi::internal::VirtualScreenRect();
    // The sub-menu overlaps its parent by the width of the border, on the right or, if it does not
    // fit there, on the left.
    const int right = parentRect.right - kBorder;
    const int left = parentRect.left + kBorder - level->size.cx;
    const POINT origin{KeepOnScreen(right, level->size.cx, left, screen.left, screen.right),
                       KeepOnScreen(parentRect.top + e.rect.top - kBorder, level->size.cy,
                                    parentRect.top + e.rect.bottom + kBorder - level->size.cy, screen.top,
                                    screen.bottom)};
    ShowLevel(*level, origin);
    t.levels.push_back(std::move(level));
    // Select works on levels by index, so the new level has to be in the vector first. The
    // keyboard asks for a first selection; the mouse and the timer leave it to the pointer.
    if (selectFirst) Select(t, t.levels.size() - 1, FirstSelectable(*t.levels.back()), false);
}

// A command ends the loop with its id, a sub-menu opens, and a separator or disabled item leaves
// the menu open as it was. For a sub-menu the item must already be selected, since OpenSubMenu
// goes by the selection and not by e.
void Choose(Tracking& t, const Entry& e) {
    if (e.IsSeparator() || e.IsDisabled()) return;
    if (e.IsPopup()) {
        OpenSubMenu(t, true);
        return;
    }
    t.chosen = e.id;
    t.done = true;
}

// ---------------------------------------------------------------------------
// Input

struct Hit {
    int level = -1;
    int item = -1;
};

Hit HitTest(const Tracking& t, POINT screen) {
    // Deepest first, because a sub-menu overlaps its parent and lies on top of it. The index is
    // unsigned, so it is tested before it is decremented.
    for (size_t i = t.levels.size(); i-- > 0;) {
        const Level& level = *t.levels[i];
        RECT r;
        GetWindowRect(level.window, &r);
        if (!PtInRect(&r, screen)) continue;
        const POINT local{screen.x - r.left, screen.y - r.top};
        for (size_t k = 0; k < level.entries.size(); ++k)
            if (PtInRect(&level.entries[k].rect, local)) return Hit{static_cast<int>(i), static_cast<int>(k)};
        // On the frame of a level: inside the menu, but on no item. A level of -1 means outside
        // all the levels.
        return Hit{static_cast<int>(i), -1};
    }
    return Hit{};
}

bool ButtonAllowed(const Tracking& t, UINT message) {
    const bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK;
    return left || (t.flags & TPM_RIGHTBUTTON);
}

void OnPointerMove(Tracking& t, POINT screen) {
    if (screen.x != t.start.x || screen.y != t.start.y) t.moved = true;
    const Hit hit = HitTest(t, screen);
    if (hit.level < 0 || hit.item < 0) {
        // Off the items: the deepest level lets go of an item without an open sub-menu.
        Level& deepest = *t.levels.back();
        // Only the frame of the deepest level clears its selection. Outside the menu, or on the
        // frame of a parent, the selection stays, so the pointer can cross on its way to a
        // sub-menu.
        if (deepest.selected >= 0 && hit.level == static_cast<int>(t.levels.size()) - 1) Select(t, t.levels.size() - 1, -1, true);
        return;
    }
    Level& level = *t.levels[static_cast<size_t>(hit.level)];
    const bool sameItem = level.selected == hit.item;
    const bool itsSubMenuIsOpen = sameItem && static_cast<size_t>(hit.level) + 1 < t.levels.size();
    // Select would close the sub-menu that is already open for this item.
    if (itsSubMenuIsOpen) return;
    // The timer is already running for this item; starting it again on each small movement would
    // keep putting the opening off.
    if (sameItem && t.pendingOpen == hit.item) return;
    Select(t, static_cast<size_t>(hit.level), hit.item, true);
    const Entry& e = level.entries[static_cast<size_t>(hit.item)];
    if (e.IsPopup() && !e.IsDisabled()) {
        // Set after Select, which resets pendingOpen and kills the timer through CloseLevelsAbove.
        t.pendingOpen = hit.item;
        SetTimer(t.levels.front()->window, kOpenTimer, kOpenDelayMs, nullptr);
    }
}

void OnButtonDown(Tracking& t, const MSG& msg) {
    const Hit hit = HitTest(t, msg.pt);
    if (hit.level < 0) {
        t.done = true;  // a press outside dismisses the menu and reaches the window beneath
        t.passOn = true;
        t.outsidePress = msg;
        return;
    }
    // Remembered for OnButtonUp, and set for a press on the frame as well.
    t.pressedInside = true;
    if (hit.item < 0) return;
    Select(t, static_cast<size_t>(hit.level), hit.item, true);
    const Entry& e = t.levels[static_cast<size_t>(hit.level)]->entries[static_cast<size_t>(hit.item)];
    if (e.IsPopup() && static_cast<size_t>(hit.level) + 1 == t.levels.size()) OpenSubMenu(t, false);
}

void OnButtonUp(Tracking& t, const MSG& msg) {
    // The menu may have been opened by a press whose release arrives only now, with an item
    // already under the pointer. That release chooses nothing unless the pointer has moved or a
    // button went down on the menu; so press, drag and release works, and a plain click only opens
    // the menu.
    if (!ButtonAllowed(t, msg.message) || !(t.pressedInside || t.moved)) return;
    const Hit hit = HitTest(t, msg.pt);
    if (hit.level < 0 || hit.item < 0) return;
    const Entry& e = t.levels[static_cast<size_t>(hit.level)]->entries[static_cast<size_t>(hit.item)];
    // A sub-menu is opened by the press or the timer, so the release has nothing to do there.
    if (!e.IsPopup()) Choose(t, e);
}

void OnMouse(Tracking& t, const MSG& msg) {
    switch (msg.message) {
        case WM_MOUSEMOVE:
            OnPointerMove(t, msg.pt);
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            OnButtonDown(t, msg);
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            OnButtonUp(t, msg);
            break;
        default:
            break;
    }
}

void MoveSelection(Tracking& t, int step) {
    Level& level = *t.levels.back();
    const int count = static_cast<int>(level.entries.size());
    if (count == 0) return;
    int item = level.selected;
    // At most one round, so a level of separators only ends the search without a selection.
    for (int tries = 0; tries < count; ++tries) {
        // Without a selection, down starts at the first item and up at the last. Otherwise the
        // index wraps round; adding count keeps it from going negative: with 5 items, up from 0
        // gives (0 - 1 + 5) % 5 = 4.
        item = item < 0 ? (step > 0 ? 0 : count - 1) : (item + step + count) % count;
        if (!level.entries[static_cast<size_t>(item)].IsSeparator()) {
            Select(t, t.levels.size() - 1, item, false);
            return;
        }
    }
}

void CloseDeepestOrEnd(Tracking& t) {
    if (t.levels.size() > 1) {
        CloseLevelsAbove(t, t.levels.size() - 1);
        return;
    }
    t.done = true;
}

void OnKeyDown(Tracking& t, const MSG& msg) {
    Level& level = *t.levels.back();
    switch (msg.wParam) {
        case VK_ESCAPE:
            CloseDeepestOrEnd(t);
            break;
        case VK_LEFT:
            // Unlike Escape, the left arrow never closes the first level.
            if (t.levels.size() > 1) CloseLevelsAbove(t, t.levels.size() - 1);
            break;
        case VK_RIGHT:
            OpenSubMenu(t, true);
            break;
        case VK_UP:
            MoveSelection(t, -1);
            break;
        case VK_DOWN:
            MoveSelection(t, 1);
            break;
        case VK_RETURN:
            if (level.selected < 0) {
                t.done = true;
            } else {
                const Entry& e = level.entries[static_cast<size_t>(level.selected)];
                if (e.IsDisabled()) {
                    // Enter on a disabled item ends the menu with nothing chosen, whereas Choose
                    // would leave it open.
                    t.done = true;
                } else {
                    Choose(t, e);
                }
            }
            break;
        default:
            TranslateMessage(&msg);  // the characters of mnemonics
            break;
    }
}

// The lower-case character after the first single ampersand, or 0 without one. "Save &As" gives
// 'a'; in "R&&D &Lab" the pair is skipped and the result is 'l'.
WCHAR MnemonicOf(const std::wstring& label) {
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != L'&') continue;
        if (label[i + 1] != L'&') return static_cast<WCHAR>(std::towlower(label[i + 1]));
        ++i;  // "&&" is a literal ampersand
    }
    return 0;
}

// One item with the mnemonic is chosen; of several, the next is selected.
void OnChar(Tracking& t, WCHAR ch) {
    Level& level = *t.levels.back();
    const WCHAR key = static_cast<WCHAR>(std::towlower(ch));
    std::vector<int> matches;
    for (size_t i = 0; i < level.entries.size(); ++i)
        if (!level.entries[i].IsSeparator() && MnemonicOf(level.entries[i].label) == key)
            matches.push_back(static_cast<int>(i));
    if (matches.empty()) return;
    if (matches.size() == 1) {
        Select(t, t.levels.size() - 1, matches.front(), false);
        Choose(t, level.entries[static_cast<size_t>(matches.front())]);
        return;
    }
    // The matches are in ascending order, so this finds the first one after the selection. With
    // matches 1, 4 and 6, a selection of 4 moves to 6, 6 wraps to 1, and -1 also gives 1.
    auto next = std::upper_bound(matches.begin(), matches.end(), level.selected);
    Select(t, t.levels.size() - 1, next == matches.end() ? matches.front() : *next, false);
}

bool IsMenuWindow(const Tracking& t, HWND hwnd) {
    return std::any_of(t.levels.begin(), t.levels.end(), [&](const auto& l) { return l->window == hwnd; });
}

void RunLoop(Tracking& t) {
    HWND captureWindow = t.levels.front()->window;
    SetCapture(captureWindow);
    MSG msg;
    while (!t.done) {
        // Checked before each wait, so losing the capture while a message was handled ends the
        // menu with nothing chosen.
        if (GetCapture() != captureWindow || !IsWindow(t.owner)) break;  // cancelled from outside
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // GetMessageW has taken WM_QUIT out of the queue, so it is posted again with its exit
            // code; otherwise the outer loop would never see it.
            PostQuitMessage(static_cast<int>(msg.wParam));  // the application's loop ends next
            break;
        }
        if (got == -1) break;
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            OnMouse(t, msg);
        } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            OnKeyDown(t, msg);
        } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            OnChar(t, static_cast<WCHAR>(msg.wParam));
        } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
            // keys belong to the menu while it is open
        } else if (msg.message == WM_TIMER && msg.wParam == kOpenTimer && IsMenuWindow(t, msg.hwnd)) {
            // A window timer repeats until it is killed, and this one is meant to fire once.
            KillTimer(msg.hwnd, kOpenTimer);
            // The selection may have moved since the timer was set, so the sub-menu opens only if
            // its item is still the selected one.
            if (t.pendingOpen >= 0 && t.levels.back()->selected == t.pendingOpen) OpenSubMenu(t, false);
            t.pendingOpen = -1;
        } else {
            // Paints, other timers and the rest of the thread's messages still reach their
            // windows, so the application stays alive behind the menu.
            DispatchMessageW(&msg);
        }
    }
    // If the capture has gone to another window, it must not be taken away from it.
    if (GetCapture() == captureWindow) ReleaseCapture();
}

// The capture held the press for the menu; once it is gone the window under
// the point (of this thread, in its client area) gets it, as from the system.
void PassOnOutsidePress(const MSG& press) {
    HWND target = WindowFromPoint(press.pt);
    if (!target || GetWindowThreadProcessId(target, nullptr) != GetCurrentThreadId()) return;
    POINT client = press.pt;
    // The press was addressed to the capture window, so its lParam is relative to that one; the
    // coordinates are worked out again from the screen point.
    ScreenToClient(target, &client);
    RECT area;
    GetClientRect(target, &area);
    if (!PtInRect(&area, client)) return;
    PostMessageW(target, press.message, press.wParam, MAKELPARAM(client.x, client.y));
}

}  // namespace

BOOL WINAPI TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS) {
    if (!IsMenu(hMenu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The owner's handlers run inside the loop and may ask for another menu; that call is refused
    // while this one is open.
    if (t_tracking) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return FALSE;
    }
    if (!winapi::internal::RegisterLayerClass(kMenuClass, MenuWindowProc)) return FALSE;

    Tracking t;
    t.owner = hwnd;
    t.flags = uFlags;
    t.notify = !(uFlags & TPM_NONOTIFY);
    GetCursorPos(&t.start);
    // Set before the first message to the owner and cleared before this function returns, since t
    // is a local variable.
    t_tracking = &t;
    Notify(t, WM_ENTERMENULOOP, TRUE, 0);
    if (std::unique_ptr<Level> level = OpenLevel(t, hMenu, 0)) {
        ShowLevel(*level, AlignedOrigin(uFlags, POINT{x, y}, level->size));
        t.levels.push_back(std::move(level));
        RunLoop(t);
    }
    // Also reached when no level could be opened; there is then nothing to close.
    CloseLevelsAbove(t, 0);
    // Cleared before the closing messages, so an owner that handles them can open a new menu from
    // there.
    t_tracking = nullptr;
    if (t.passOn) PassOnOutsidePress(t.outsidePress);
    // Flags of 0xFFFF with a null menu handle tell the owner that the menu has closed.
    NotifySelection(t, MAKEWPARAM(0, 0xFFFF), 0);
    Notify(t, WM_EXITMENULOOP, TRUE, 0);

    // The caller gets the id itself, or 0 when nothing was chosen, and no WM_COMMAND is posted.
    if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(t.chosen);
    // Posted rather than sent, so the command runs after this function has returned and the menu
    // is gone.
    if (t.chosen && t.notify && IsWindow(hwnd)) PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(t.chosen, 0), 0);
    return TRUE;
}

BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*) {
    return TrackPopupMenuEx(hMenu, uFlags, x, y, hWnd, nullptr);
}

// Only marks the end: the loop leaves on its next check, and TrackPopupMenuEx does the closing. It
// fails before the first level is open and after the last is closed.
BOOL WINAPI EndMenu() {
    Tracking* t = t_tracking;
    if (!t || t->levels.empty()) return FALSE;
    t->done = true;
    // The loop may be waiting in GetMessageW and looks at done only after a message arrives.
    PostMessageW(t->levels.front()->window, WM_NULL, 0, 0);  // wakes the loop
    return TRUE;
}

// Answers only for a menu this thread has open at the moment, with the item counted by position.
// The result is in screen coordinates.
BOOL WINAPI GetMenuItemRect(HWND, HMENU hMenu, UINT uItem, LPRECT lprcItem) {
    Tracking* t = t_tracking;
    if (!t || !lprcItem) return FALSE;
    for (const auto& level : t->levels) {
        if (level->menu != hMenu || uItem >= level->entries.size()) continue;
        RECT window;
        GetWindowRect(level->window, &window);
        *lprcItem = level->entries[uItem].rect;
        OffsetRect(lprcItem, window.left, window.top);
        return TRUE;
    }
    return FALSE;
}
