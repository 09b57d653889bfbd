// The system's "ComboBox" control with CBS_DROPDOWN: an "Edit" child, a
// drop-down button and a list in a "ComboLBox" window of its own, a child of
// the desktop (so that it is never activated and may reach beyond the
// combo box's window).
//
// Map:
//   ComboState     — one per combo box, in its extra bytes; the list window
//                    points at it too.
//   the field      — the combo box's own window is as tall as the edit line
//                    (the height it was created or sized with is kept as
//                    the room of the drop-down).
//   dropping down  — CBN_DROPDOWN, the list shown under the field, the list
//                    takes the mouse capture: a press outside it closes it.
//   closing        — CBN_SELENDOK or CBN_SELENDCANCEL, the list hidden,
//                    CBN_CLOSEUP; a row chosen in the list then reports
//                    CBN_SELCHANGE and puts its string into the edit. This
//                    is the order the system's own combo box reports in.
//   focus          — CBN_SETFOCUS when the focus enters the edit from
//                    outside, CBN_KILLFOCUS (after closing the list) when it
//                    leaves for a window that is not part of the combo box.
//
// Every notification may destroy the combo box: Notify answers whether it
// still lives and callers stop when it does not.
#include "internal/SystemClasses.h"

#include <windowsx.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

namespace winapi::internal {

namespace {

// Child window ids of the edit and the list, given to CreateWindowExW as the menu handle.
constexpr int kEditId = 1001;
constexpr int kListId = 1000;
// Pixels kept free along each side of the field: ButtonRect insets by this much and EditRect by
// one more, so the frame PaintField draws is not covered.
constexpr int kBorder = 2;

// Rows are indices into strings, and -1 stands for no row. Moving the mouse over the open list
// changes only highlighted; selected follows when a row is chosen by ChooseRow or set by
// SetCurSel.
struct ComboState {
    HWND hwnd = nullptr;
    HWND edit = nullptr;
    HWND list = nullptr;
    HFONT font = nullptr;
    std::vector<std::wstring> strings;
    int selected = -1;     // CB_GETCURSEL
    int highlighted = -1;  // the row marked in the open list
    int topRow = 0;        // the first row shown in the open list
    // Never below 1 once measured, because VisibleRows and RowAt divide by it.
    int rowHeight = 16;
    int fieldHeight = 22;
    // ListScreenRect subtracts fieldHeight from this to get the room for the list.
    int droppedHeight = 0;  // the whole height asked for, field and list
    bool dropped = false;
    bool focused = false;
    bool buttonPressed = false;
    // Set around the SetWindowPos in KeepFieldHeight, whose WM_SIZE comes back into the same
    // function before it returns.
    bool resizing = false;   // the combo box is setting its own height
    // While this is set, the list losing the mouse capture does not close it.
    bool scrolling = false;  // the list's scroll bar is being dragged
};

// The object is never deleted, so windows that outlive static destruction can still reach their
// states.
ControlStates<ComboState>& States() {
    static auto* states = new ControlStates<ComboState>;
    return *states;
}

// Reads the pointer in the first slot of the window's extra bytes. The class of the window is not
// checked, so only a combo box may be passed; a null handle gives null.
ComboState* StateOf(HWND hwnd) {
    return hwnd ? reinterpret_cast<ComboState*>(GetWindowLongPtrW(hwnd, 0)) : nullptr;
}

// A strict ordering, as std::upper_bound needs for the CBS_SORT insertion. Letters are folded one
// at a time with towlower, so the result follows the C locale.
bool LessNoCase(const std::wstring& a, const std::wstring& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
        return std::towlower(x) < std::towlower(y);
    });
}

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
    return !LessNoCase(a, b) && !LessNoCase(b, a);
}

// Takes the handle and not the state, because after a notification the state may be gone. Callers
// therefore copy cs.hwnd into a local before they notify.
bool Alive(HWND hwnd) {
    return IsWindow(hwnd) && StateOf(hwnd) != nullptr;
}

// SendMessageW returns only after the parent has handled the code, so anything in the state may
// have changed by then, and on false the state must not be touched again. Without a parent nothing
// is sent and only the check is made.
bool Notify(HWND hwnd, WORD code) {
    if (HWND parent = GetParent(hwnd)) {
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
                     reinterpret_cast<LPARAM>(hwnd));
    }
    return Alive(hwnd);
}

// No font of its own, or a WM_SETFONT with null, means the system font.
HFONT FontOf(const ComboState& cs) {
    return cs.font ? cs.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// ---- geometry -----------------------------------------------------------------------

void MeasureFont(ComboState& cs) {
    HDC dc = GetDC(cs.hwnd);
    HGDIOBJ old = SelectObject(dc, FontOf(cs));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // The DC must not be released with the combo box's font still selected in it.
    SelectObject(dc, old);
    ReleaseDC(cs.hwnd, dc);
    cs.rowHeight = std::max<int>(tm.tmHeight, 1);
    // One row plus 8 pixels: a row of 16 gives a field of 24. EditRect takes 3 off at the top and
    // 3 at the bottom, which leaves the edit 18, a row and 2 spare pixels.
    cs.fieldHeight = cs.rowHeight + 2 + 2 * kBorder + 2;
}

RECT ClientOf(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

// In client coordinates. A client area of 120 by 24 with a scroll bar width of 17 gives left 101,
// top 2, right 118, bottom 22. In a very narrow field left stops at the border instead of going
// negative.
RECT ButtonRect(const ComboState& cs) {
    const RECT client = ClientOf(cs.hwnd);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    return RECT{std::max<LONG>(client.right - kBorder - width, kBorder), kBorder, client.right - kBorder,
                client.bottom - kBorder};
}

// What the button leaves over: in a 120 by 24 field with the button at 101 it is 3, 3, 100, 21.
// The lower limit on right keeps the width from becoming negative.
RECT EditRect(const ComboState& cs) {
    const RECT client = ClientOf(cs.hwnd);
    const RECT button = ButtonRect(cs);
    return RECT{kBorder + 1, kBorder + 1, std::max<LONG>(button.left - 1, kBorder + 1),
                client.bottom - kBorder - 1};
}

void PlaceEdit(const ComboState& cs) {
    const RECT r = EditRect(cs);
    SetWindowPos(cs.edit, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The combo box keeps the height of its field; any other height asked for
// becomes the room of the drop-down.
void KeepFieldHeight(ComboState& cs) {
    RECT window;
    GetWindowRect(cs.hwnd, &window);
    const int height = window.bottom - window.top;
    // A height equal to the field's is no request for drop-down room and must not overwrite
    // droppedHeight. Created 200 high with a field of 24, the combo box remembers 200 and shrinks
    // to 24; the WM_SIZE this causes ends here.
    if (cs.resizing || height == cs.fieldHeight) return;
    cs.droppedHeight = height;
    cs.resizing = true;
    SetWindowPos(cs.hwnd, nullptr, 0, 0, window.right - window.left, cs.fieldHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    cs.resizing = false;
}

// Counts whole rows only, so a client height of 100 with rows of 16 gives 6. The minimum of 1
// keeps paging and the scroll limits working while the list has no size yet.
int VisibleRows(const ComboState& cs) {
    return std::max(1, (static_cast<int>(ClientOf(cs.list).bottom)) / cs.rowHeight);
}

RECT ListScreenRect(const ComboState& cs) {
    RECT field;
    GetWindowRect(cs.hwnd, &field);
    // At least one row fits, however small the height asked for. The 2 extra pixels are the top
    // and bottom lines of the WS_BORDER frame.
    const int room = std::max(cs.droppedHeight - cs.fieldHeight, cs.rowHeight + 2);
    const int rows = std::max<int>(static_cast<int>(cs.strings.size()), 1);
    // With 176 pixels of room and rows of 16, 3 strings give a height of 50, while 20 strings
    // would need 322 and are cut to 176 and scrolled. An empty list is still one row high.
    const int height = std::min(rows * cs.rowHeight + 2, room);
    RECT list{field.left, field.bottom, field.right, field.bottom + height};
    // The list moves above the field only when it would pass the bottom of the screen and fits
    // completely above; otherwise it stays below, even if cut off.
    if (list.bottom > GetSystemMetrics(SM_CYSCREEN) && field.top - height >= 0) {
        list = RECT{field.left, field.top - height, field.right, field.top};
    }
    return list;
}

// The upper end of the range is inclusive, hence the count less one. Must be called again whenever
// the strings, the list's size or topRow change, since the bar keeps its own copy.
void UpdateListScrollBar(const ComboState& cs) {
    SCROLLINFO si{sizeof(si),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  static_cast<int>(cs.strings.size()) - 1,
                  static_cast<UINT>(VisibleRows(cs)),
                  cs.topRow,
                  0};
    SetScrollInfo(cs.list, SB_VERT, &si, TRUE);
}

void ScrollListTo(ComboState& cs, int top) {
    // The last page stays full: 20 strings with 6 visible allow a top row from 0 to 14. Callers
    // can pass any value and rely on the clamp.
    const int maxTop = std::max(0, static_cast<int>(cs.strings.size()) - VisibleRows(cs));
    top = std::clamp(top, 0, maxTop);
    if (top == cs.topRow) return;
    cs.topRow = top;
    UpdateListScrollBar(cs);
    InvalidateRect(cs.list, nullptr, TRUE);
}

// Scrolls as little as possible. With top row 0 and 6 visible, row 9 makes row 4 the top, so rows
// 4 to 9 show. Row -1 leaves the list where it is.
void ShowRow(ComboState& cs, int row) {
    if (row < 0) return;
    if (row < cs.topRow) ScrollListTo(cs, row);
    if (row >= cs.topRow + VisibleRows(cs)) ScrollListTo(cs, row - VisibleRows(cs) + 1);
}

// With top row 4 and rows of 16, y 40 falls on row 4 + 2 = 6. A point above the client area or
// below the last string gives -1; the division alone would round small negative values to the top
// row.
int RowAt(const ComboState& cs, int clientY) {
    if (clientY < 0) return -1;
    const int row = cs.topRow + clientY / cs.rowHeight;
    return row < static_cast<int>(cs.strings.size()) ? row : -1;
}

void Highlight(ComboState& cs, int row) {
    // Mouse moves arrive many times within one row; without this test each would repaint the whole
    // list.
    if (row == cs.highlighted) return;
    cs.highlighted = row;
    InvalidateRect(cs.list, nullptr, TRUE);
}

// ---- the edit -----------------------------------------------------------------------

void ShowSelectedInEdit(ComboState& cs) {
    // A copy, because setting the text can make the edit send EN_CHANGE, which HandleCombo passes
    // to the parent, and the parent may change the strings meanwhile.
    const std::wstring text = cs.selected >= 0 ? cs.strings[cs.selected] : std::wstring();
    SetWindowTextW(cs.edit, text.c_str());
    // From 0 to -1 selects the whole text, so typing replaces it. Without the focus no selection
    // is made.
    if (cs.focused) SendMessageW(cs.edit, EM_SETSEL, 0, -1);
}

// ---- dropping down and closing ------------------------------------------------------

void InvalidateButton(const ComboState& cs) {
    // PaintField colours the button by cs.dropped, so this follows each change of that flag.
    const RECT button = ButtonRect(cs);
    InvalidateRect(cs.hwnd, &button, FALSE);
}

void DropDown(ComboState& cs) {
    const HWND hwnd = cs.hwnd;
    if (cs.dropped) return;
    // Sent before anything is measured, so a parent may fill the list in its handler and
    // ListScreenRect already counts the new strings.
    if (!Notify(hwnd, CBN_DROPDOWN)) return;
    cs.dropped = true;
    cs.highlighted = cs.selected;
    cs.topRow = 0;
    const RECT r = ListScreenRect(cs);
    // SWP_NOACTIVATE leaves the focus in the edit, which goes on receiving the keys while the list
    // is open.
    SetWindowPos(cs.list, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Needed even when the list does not scroll: ScrollListTo updates the bar only if topRow
    // changes. Both this and ShowRow read the list's client area, so they come after it has been
    // sized.
    UpdateListScrollBar(cs);
    ShowRow(cs, cs.selected);
    InvalidateButton(cs);
    // From here on mouse messages go to the list wherever the pointer is, which is how a press
    // elsewhere is noticed.
    SetCapture(cs.list);
}

// Closes an open list (reporting the end, as the system does, also when it
// was not open); false when a notification destroyed the combo box.
bool RollUp(ComboState& cs, bool ok) {
    const HWND hwnd = cs.hwnd;
    if (!Notify(hwnd, ok ? CBN_SELENDOK : CBN_SELENDCANCEL)) return false;
    // Tested after the notification, since the parent may have closed the list in its handler.
    if (!cs.dropped) return true;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED to the list,
    // and HandleList would otherwise roll up a second time and report a cancel.
    cs.dropped = false;
    cs.buttonPressed = false;
    ShowWindow(cs.list, SW_HIDE);
    // If another window has taken the capture, that window keeps it.
    if (GetCapture() == cs.list) ReleaseCapture();
    InvalidateButton(cs);
    return Notify(hwnd, CBN_CLOSEUP);
}

// A row chosen in the list or by the arrows.
void ChooseRow(ComboState& cs, int row, bool rollUp) {
    if (row < 0 || row >= static_cast<int>(cs.strings.size())) return;
    // Closing comes first, so SELENDOK and CLOSEUP reach the parent while CB_GETCURSEL still
    // answers the old row.
    if (rollUp && !RollUp(cs, true)) return;
    // Set before CBN_SELCHANGE so that a handler asking CB_GETCURSEL gets the new row. The edit
    // changes only afterwards, so the text read in that handler is still the old one.
    cs.selected = row;
    cs.highlighted = row;
    if (cs.dropped) {
        ShowRow(cs, row);
        InvalidateRect(cs.list, nullptr, TRUE);
    }
    const HWND hwnd = cs.hwnd;
    if (!Notify(hwnd, CBN_SELCHANGE)) return;
    // Uses cs.selected and not row, so a selection the parent set while handling CBN_SELCHANGE is
    // the one shown.
    ShowSelectedInEdit(cs);
}

void ToggleDropDown(ComboState& cs) {
    if (cs.dropped) {
        // Reported as CBN_SELENDOK, though the selection stays as it was.
        RollUp(cs, true);
    } else {
        DropDown(cs);
    }
}

// ---- painting -----------------------------------------------------------------------

void PaintField(ComboState& cs) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(cs.hwnd, &ps);
    if (!dc) return;
    RECT client = ClientOf(cs.hwnd);
    // The whole background is painted here, because WM_ERASEBKGND only claims to have done it.
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    const RECT button = ButtonRect(cs);
    FillRect(dc, &button, GetSysColorBrush(cs.dropped ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    // The arrow: a small triangle pointing down, drawn row by row.
    const int cx = (button.left + button.right) / 2;
    const int cy = (button.top + button.bottom) / 2 - 1;
    HBRUSH arrow = GetSysColorBrush(IsWindowEnabled(cs.hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // RECT excludes its right edge, so the rows are 7, 5, 3 and 1 pixels wide, centred on cx: the
    // first runs from cx - 3 to cx + 3.
    for (int i = 0; i < 4; ++i) {
        RECT row{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1};
        FillRect(dc, &row, arrow);
    }
    EndPaint(cs.hwnd, &ps);
}

void PaintList(ComboState& cs) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(cs.list, &ps);
    if (!dc) return;
    const RECT client = ClientOf(cs.list);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ old = SelectObject(dc, FontOf(cs));
    SetBkMode(dc, TRANSPARENT);
    const int rows = static_cast<int>(cs.strings.size());
    for (int row = cs.topRow; row < rows; ++row) {
        const int top = (row - cs.topRow) * cs.rowHeight;
        // Tests the top of the row, so a last row that is only partly visible is still drawn and
        // cut by the window.
        if (top >= client.bottom) break;
        RECT box{0, top, client.right, top + cs.rowHeight};
        const bool marked = row == cs.highlighted;
        if (marked) FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(marked ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const std::wstring& text = cs.strings[row];
        // Clipping to the row's box keeps a long string or tall glyphs out of the neighbouring
        // rows.
        ExtTextOutW(dc, 2, top, ETO_CLIPPED, &box, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    }
    SelectObject(dc, old);
    EndPaint(cs.list, &ps);
}

// ---- strings ------------------------------------------------------------------------

LRESULT InsertString(ComboState& cs, int index, LPCWSTR text) {
    const int count = static_cast<int>(cs.strings.size());
    // An index of -1, or one past the end, appends.
    if (index < 0 || index > count) index = count;
    cs.strings.insert(cs.strings.begin() + index, text ? text : L"");
    // The selection stays on the same string: with row 2 selected, an insertion at 1 makes it row
    // 3. A selection of -1 is never moved, as index is at least 0 by now.
    if (cs.selected >= index) ++cs.selected;
    if (cs.dropped) {
        UpdateListScrollBar(cs);
        InvalidateRect(cs.list, nullptr, TRUE);
    }
    return index;
}

LRESULT AddString(ComboState& cs, LPCWSTR text) {
    int index = static_cast<int>(cs.strings.size());
    // Relies on the strings already being in order. The upper bound places a string after its
    // equals: "banana" added to "Apple", "Cherry" goes to index 1. CB_INSERTSTRING does not come
    // through here and puts its string where it is told.
    if (GetWindowLongW(cs.hwnd, GWL_STYLE) & CBS_SORT) {
        const std::wstring value = text ? text : L"";
        index = static_cast<int>(std::upper_bound(cs.strings.begin(), cs.strings.end(), value, LessNoCase) -
                                 cs.strings.begin());
    }
    return InsertString(cs, index, text);
}

LRESULT DeleteString(ComboState& cs, WPARAM index) {
    // WPARAM is unsigned, so a caller's -1 arrives as a huge number and fails here as well.
    if (index >= cs.strings.size()) return CB_ERR;
    const int row = static_cast<int>(index);
    cs.strings.erase(cs.strings.begin() + row);
    // Deleting the selected string leaves no selection, and -1 then fails the next test. Rows
    // after the deleted one move up by one. The edit keeps its text.
    if (cs.selected == row) cs.selected = -1;
    if (cs.selected > row) --cs.selected;
    if (cs.highlighted >= static_cast<int>(cs.strings.size())) cs.highlighted = -1;
    if (cs.dropped) InvalidateRect(cs.list, nullptr, TRUE);
    return static_cast<LRESULT>(cs.strings.size());
}

// Returns the length without the terminating null, while the copy includes it: the caller's buffer
// must hold one character more than CB_GETLBTEXTLEN reports. With a null buffer only the length is
// returned.
LRESULT GetString(const ComboState& cs, WPARAM index, LPARAM buffer) {
    if (index >= cs.strings.size()) return CB_ERR;
    const std::wstring& text = cs.strings[index];
    if (auto* out = reinterpret_cast<LPWSTR>(buffer))
        std::copy(text.c_str(), text.c_str() + text.size() + 1, out);
    return static_cast<LRESULT>(text.size());
}

LRESULT FindExact(const ComboState& cs, WPARAM after, LPCWSTR text) {
    const int count = static_cast<int>(cs.strings.size());
    if (!text || count == 0) return CB_ERR;
    // The search begins after the given row and wraps, trying that row last: with 5 strings and
    // after 3 the order is 4, 0, 1, 2, 3. An index of -1 or one out of range starts at row 0.
    const int start =
        static_cast<int>(after) < 0 || static_cast<int>(after) >= count ? 0 : static_cast<int>(after) + 1;
    for (int i = 0; i < count; ++i) {
        const int row = (start + i) % count;
        if (EqualNoCase(cs.strings[row], text)) return row;
    }
    return CB_ERR;
}

// An index out of range, -1 included, clears the selection and the edit, and then returns CB_ERR
// even though clearing was what the caller wanted. Unlike ChooseRow it sends no CBN_SELCHANGE.
LRESULT SetCurSel(ComboState& cs, WPARAM index) {
    const int row = index < cs.strings.size() ? static_cast<int>(index) : -1;
    cs.selected = row;
    cs.highlighted = row;
    if (cs.dropped) {
        ShowRow(cs, row);
        InvalidateRect(cs.list, nullptr, TRUE);
    }
    ShowSelectedInEdit(cs);
    return row >= 0 ? row : CB_ERR;
}

// Forgets the strings and the selection but leaves the text in the edit.
void ResetContent(ComboState& cs) {
    cs.strings.clear();
    cs.selected = cs.highlighted = -1;
    cs.topRow = 0;
    if (cs.dropped) InvalidateRect(cs.list, nullptr, TRUE);
}

LRESULT GetInfo(const ComboState& cs, LPARAM lParam) {
    auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
    // The caller must fill in cbSize beforehand; with any other size nothing is written.
    if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
    info->rcItem = EditRect(cs);
    info->rcButton = ButtonRect(cs);
    info->stateButton = cs.dropped ? STATE_SYSTEM_PRESSED : 0;
    info->hwndCombo = cs.hwnd;
    info->hwndItem = cs.edit;
    info->hwndList = cs.list;
    return TRUE;
}

// ---- input --------------------------------------------------------------------------

bool BelongsToCombo(const ComboState& cs, HWND hwnd) {
    // The list needs a test of its own: it is a child of the desktop, so IsChild finds the edit
    // but not the list.
    return hwnd && (hwnd == cs.hwnd || hwnd == cs.list || IsChild(cs.hwnd, hwnd));
}

void OnFieldButtonDown(ComboState& cs, LPARAM lParam) {
    const HWND hwnd = cs.hwnd;
    if (!cs.focused) SetFocus(cs.edit);
    // Moving the focus leads to CBN_SETFOCUS, whose handler may destroy the combo box.
    if (!Alive(hwnd)) return;
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const RECT button = ButtonRect(cs);
    if (!PtInRect(&button, pt)) return;
    ToggleDropDown(cs);
}

// A press while the list holds the capture: in the list it marks a row, on
// the button it closes, anywhere else it closes without a choice.
void OnListButtonDown(ComboState& cs, LPARAM lParam) {
    // The capture delivers points outside the list too, with coordinates that can be negative,
    // hence the signed macros. Screen coordinates let the same point be tested against both the
    // list and the field.
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(cs.list, &screen);
    RECT listRect;
    GetWindowRect(cs.list, &listRect);
    const RECT client = ClientOf(cs.list);
    POINT inList = screen;
    ScreenToClient(cs.list, &inList);
    // Inside the window but outside its client area means the scroll bar or the border. Under
    // capture such a press arrives as a client message, so the non-client one that starts the
    // scroll bar's handling has to be sent by hand.
    if (PtInRect(&listRect, screen) && !PtInRect(&client, inList)) {
        cs.scrolling = true;
        SendMessageW(cs.list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(screen.x, screen.y));
        if (!Alive(cs.hwnd)) return;
        cs.scrolling = false;
        // Dragging the scroll bar uses the mouse capture itself, so the list takes it back to go
        // on noticing presses outside.
        if (cs.dropped) SetCapture(cs.list);
        return;
    }
    if (PtInRect(&listRect, screen)) {
        // Only marks the row; the choice is made when the button is released. Below the last
        // string the mark is removed.
        Highlight(cs, RowAt(cs, inList.y));
        return;
    }
    POINT inField = screen;
    ScreenToClient(cs.hwnd, &inField);
    const RECT button = ButtonRect(cs);
    // The button reports CBN_SELENDOK and any other place CBN_SELENDCANCEL.
    RollUp(cs, PtInRect(&button, inField) != FALSE);
}

void OnListMouseMove(ComboState& cs, LPARAM lParam) {
    const RECT client = ClientOf(cs.list);
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Leaving the list keeps the last mark.
    if (PtInRect(&client, pt)) Highlight(cs, RowAt(cs, pt.y));
}

void OnListButtonUp(ComboState& cs, LPARAM lParam) {
    const RECT client = ClientOf(cs.list);
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Opening the list on a button press gives it the capture, so the matching release arrives
    // here, outside the client area, and must not close the list again.
    if (!PtInRect(&client, pt)) return;
    const int row = RowAt(cs, pt.y);
    if (row >= 0) ChooseRow(cs, row, true);
}

// True means the combo box has used the key and the edit should not act on it.
bool OnEditKey(ComboState& cs, UINT vk) {
    const bool alt = GetKeyState(VK_MENU) < 0;
    const int count = static_cast<int>(cs.strings.size());
    // With the list open the arrows go on from the marked row, which the mouse may have moved away
    // from the selected one.
    const int current = cs.dropped ? cs.highlighted : cs.selected;
    switch (vk) {
        case VK_F4:
            ToggleDropDown(cs);
            return true;
        case VK_UP:
        case VK_DOWN:
            if (alt) {
                ToggleDropDown(cs);
                return true;
            }
            // The arrows are used up even with nothing to choose from.
            if (count == 0) return true;
            // Without a current row both arrows choose row 0. The ends do not wrap: with 5
            // strings, Down on row 4 gives row 4 again, and ChooseRow still reports CBN_SELCHANGE.
            ChooseRow(cs, std::clamp(current < 0 ? 0 : current + (vk == VK_DOWN ? 1 : -1), 0, count - 1),
                      false);
            return true;
        case VK_RETURN:
        case VK_ESCAPE:
            if (!cs.dropped) return false;
            RollUp(cs, vk == VK_RETURN);
            return false;  // the edit, and whoever hooks it, still sees the key
        default:
            return false;
    }
}

void OnEditFocus(ComboState& cs, bool gained, HWND other) {
    const HWND hwnd = cs.hwnd;
    if (gained) {
        // Focus returning from another part of the combo box is no new entry, so CBN_SETFOCUS is
        // not repeated.
        if (cs.focused) return;
        cs.focused = true;
        SendMessageW(cs.edit, EM_SETSEL, 0, -1);
        Notify(hwnd, CBN_SETFOCUS);
        return;
    }
    // Moving to the list or to the combo box's own window does not count as leaving.
    if (!cs.focused || BelongsToCombo(cs, other)) return;
    // Sends CBN_SELENDCANCEL even when the list was closed, so the parent gets it before every
    // CBN_KILLFOCUS.
    if (!RollUp(cs, false)) return;
    cs.focused = false;
    Notify(hwnd, CBN_KILLFOCUS);
}

// ---- the window procedures ----------------------------------------------------------

LRESULT OnCreate(ComboState* cs, const CREATESTRUCTW* create) {
    const HWND hwnd = cs->hwnd;
    // Must come before KeepFieldHeight, which needs the measured field height.
    MeasureFont(*cs);
    const DWORD style = static_cast<DWORD>(create->style);
    const DWORD editStyle =
        WS_CHILD | WS_VISIBLE | ES_LEFT | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
    cs->edit =
        CreateWindowExW(0, L"Edit", L"", editStyle, 0, 0, 0, 0, hwnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), create->hInstance, nullptr);
    // The state goes along as the creation parameter, which ListProc stores in the new window. The
    // list starts hidden and without a size; DropDown gives it both place and size.
    cs->list =
        CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"ComboLBox", L"",
                        WS_CHILD | WS_BORDER | WS_VSCROLL | WS_CLIPSIBLINGS, 0, 0, 0, 0, GetDesktopWindow(),
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)), create->hInstance, cs);
    // Returning -1 from WM_CREATE makes the creation of the combo box fail.
    if (!cs->edit || !cs->list) return -1;
    // Set directly, because KeepFieldHeight records a height only when it differs from the
    // field's.
    cs->droppedHeight = create->cy;
    KeepFieldHeight(*cs);
    PlaceEdit(*cs);
    return 0;
}

void OnDestroy(ComboState& cs) {
    if (cs.list) {
        // As a child of the desktop the list does not go away with the combo box. Its pointer is
        // cleared first, so the messages sent during its destruction go to DefWindowProcW and not
        // to this state.
        SetWindowLongPtrW(cs.list, 0, 0);
        DestroyWindow(cs.list);
        cs.list = nullptr;
    }
}

LRESULT HandleCombo(ComboState& cs, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate(&cs, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        case WM_DESTROY:
            OnDestroy(cs);
            return 0;
        case WM_PAINT:
            PaintField(cs);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            KeepFieldHeight(cs);
            PlaceEdit(cs);
            InvalidateRect(cs.hwnd, nullptr, TRUE);
            return 0;
        case WM_SETFONT:
            cs.font = reinterpret_cast<HFONT>(wParam);
            // The new font changes the field height, so measuring comes before the window is
            // resized and the edit placed in it.
            MeasureFont(cs);
            SendMessageW(cs.edit, WM_SETFONT, wParam, lParam);
            KeepFieldHeight(cs);
            PlaceEdit(cs);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(cs.font);
        case WM_SETFOCUS:
            SetFocus(cs.edit);
            return 0;
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            // The combo box has no text of its own; its window text is the edit's.
            return SendMessageW(cs.edit, message, wParam, lParam);
        case WM_ENABLE:
            EnableWindow(cs.edit, static_cast<BOOL>(wParam));
            // A disabled combo box must not keep an open list holding the mouse capture.
            if (!wParam && cs.dropped) RollUp(cs, false);
            InvalidateRect(cs.hwnd, nullptr, TRUE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            OnFieldButtonDown(cs, lParam);
            return 0;
        case WM_COMMAND:
            // Other senders are ignored; only the edit's changes are passed on, under the combo
            // box's own codes and id.
            if (reinterpret_cast<HWND>(lParam) == cs.edit) {
                if (HIWORD(wParam) == EN_CHANGE) Notify(cs.hwnd, CBN_EDITCHANGE);
                if (HIWORD(wParam) == EN_UPDATE) Notify(cs.hwnd, CBN_EDITUPDATE);
            }
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_WANTARROWS;
        case CB_ADDSTRING:
            return AddString(cs, reinterpret_cast<LPCWSTR>(lParam));
        case CB_INSERTSTRING:
            return InsertString(cs, static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam));
        case CB_DELETESTRING:
            return DeleteString(cs, wParam);
        case CB_GETCOUNT:
            return static_cast<LRESULT>(cs.strings.size());
        case CB_GETLBTEXT:
            return GetString(cs, wParam, lParam);
        case CB_GETLBTEXTLEN:
            return wParam < cs.strings.size() ? static_cast<LRESULT>(cs.strings[wParam].size()) : CB_ERR;
        case CB_FINDSTRINGEXACT:
            return FindExact(cs, wParam, reinterpret_cast<LPCWSTR>(lParam));
        case CB_RESETCONTENT:
            ResetContent(cs);
            return TRUE;
        case CB_SETCURSEL:
            return SetCurSel(cs, wParam);
        case CB_GETCURSEL:
            return cs.selected;
        case CB_SHOWDROPDOWN:
            // The tests keep a repeated request from sending notifications again; RollUp on a
            // closed list would still report a cancel.
            if (wParam && !cs.dropped) DropDown(cs);
            if (!wParam && cs.dropped) RollUp(cs, false);
            return TRUE;
        case CB_GETITEMHEIGHT:
            // An index of -1 asks for the field's height without its borders: 24 - 4 = 20. Any
            // other index gets the common row height.
            return static_cast<int>(wParam) == -1 ? cs.fieldHeight - 2 * kBorder : cs.rowHeight;
        case CB_GETDROPPEDSTATE:
            return cs.dropped ? TRUE : FALSE;
        case CB_LIMITTEXT:
            return SendMessageW(cs.edit, EM_LIMITTEXT, wParam, 0);
        case CB_GETCOMBOBOXINFO:
            return GetInfo(cs, lParam);
        default:
            return DefWindowProcW(cs.hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return States().Dispatch(
        hwnd, message, wParam, lParam, [](ComboState&, const CREATESTRUCTW*) {}, HandleCombo);
}

LRESULT HandleList(ComboState& cs, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            PaintList(cs);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEACTIVATE:
            // A click in the list must not activate it, or the focus would leave the edit.
            return MA_NOACTIVATE;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            OnListButtonDown(cs, lParam);
            return 0;
        case WM_MOUSEMOVE:
            OnListMouseMove(cs, lParam);
            return 0;
        case WM_LBUTTONUP:
            OnListButtonUp(cs, lParam);
            return 0;
        case WM_MOUSEWHEEL:
            // One wheel notch of 120 turned away from the user moves the list up 3 rows, and
            // ScrollListTo stops it at the ends.
            ScrollListTo(cs, cs.topRow - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
            return 0;
        case WM_VSCROLL:
            switch (LOWORD(wParam)) {
                case SB_LINEUP:
                    ScrollListTo(cs, cs.topRow - 1);
                    break;
                case SB_LINEDOWN:
                    ScrollListTo(cs, cs.topRow + 1);
                    break;
                case SB_PAGEUP:
                    ScrollListTo(cs, cs.topRow - VisibleRows(cs));
                    break;
                case SB_PAGEDOWN:
                    ScrollListTo(cs, cs.topRow + VisibleRows(cs));
                    break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION:
                    ScrollListTo(cs, HIWORD(wParam));
                    break;
                default:
                    break;
            }
            return 0;
        case WM_CAPTURECHANGED:
            // Another window took the mouse: the list closes, as the system's does.
            if (cs.dropped && !cs.scrolling && reinterpret_cast<HWND>(lParam) != cs.list) RollUp(cs, false);
            return 0;
        default:
            return DefWindowProcW(cs.list, message, wParam, lParam);
    }
}

LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stores the state OnCreate handed over. Messages that arrive before this one find an empty
    // slot and get the default handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    auto* cs = reinterpret_cast<ComboState*>(GetWindowLongPtrW(hwnd, 0));
    // The slot is also empty once OnDestroy has cleared it.
    if (!cs || message == WM_NCDESTROY) return DefWindowProcW(hwnd, message, wParam, lParam);
    return HandleList(*cs, message, wParam, lParam);
}

}  // namespace

// The handle must be a combo box's or null, as StateOf does not check the class. Without a state
// the answer is false and the key stays with the edit.
bool ComboBoxTakesEditKey(HWND combo, UINT vk) {
    ComboState* cs = StateOf(combo);
    return cs && OnEditKey(*cs, vk);
}

// The parameter other is the window on the far side of the change; it is looked at only when the
// focus is lost, to tell whether it stays within the combo box.
void ComboBoxEditFocusChanged(HWND combo, bool gained, HWND other) {
    if (ComboState* cs = StateOf(combo)) OnEditFocus(*cs, gained, other);
}

WNDCLASSEXW ComboBoxClass() {
    return SystemClass(L"ComboBox", ComboProc, CS_PARENTDC, IDC_ARROW);
}

WNDCLASSEXW ComboListClass() {
    return SystemClass(L"ComboLBox", ListProc, CS_SAVEBITS, IDC_ARROW);
}

}  // namespace winapi::internal

BOOL WINAPI GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info) {
    // The control fills the structure itself in GetInfo, so the result is FALSE for a null pointer
    // or a wrong cbSize.
    return SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
}
