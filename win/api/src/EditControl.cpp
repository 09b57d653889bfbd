// The system's "Edit" control, single-line: text with a caret and a
// selection, edited by keys, the mouse and the clipboard, scrolled sideways
// with ES_AUTOHSCROLL, drawn with our text engine.
//
// Map:
//   EditState        — one per window, in the window's extra bytes.
//   Replace          — the one place where the text changes: limit, width
//                      (without ES_AUTOHSCROLL), the undo record, EN_UPDATE
//                      and EN_CHANGE.
//   the undo record  — as the system keeps it: where the last change
//                      happened, how many characters it inserted and the
//                      text it removed. Typing on at the end of an
//                      insertion, or deleting on at either end of a
//                      deletion, extends the record; an undo is itself a
//                      change, so a second undo redoes.
//   words            — runs of non-spaces; Ctrl+arrows and double clicks
//                      move to the start of a word, and a word takes the
//                      spaces after it.
//   the caret        — drawn by the control itself and blinking on a window
//                      timer (so on the harness's virtual clock).
//
// Everything that notifies the parent may find the control destroyed
// afterwards: Notify answers whether the window still lives, and callers
// stop when it does not.
#include "internal/SystemClasses.h"

#include <windowsx.h>

#include <algorithm>
#include <string>
#include <vector>

namespace winapi::internal {

namespace {

// Where EditState::limit starts; EM_LIMITTEXT replaces it. The limit is checked in ReplaceSel
// alone, so SetText may store a longer text.
constexpr UINT kDefaultLimit = 30000;
constexpr UINT kMaximumLimit = 0x7FFFFFFE;
constexpr UINT_PTR kBlinkTimer = 0xB1;
constexpr int kMargin = 1;  // between the border and the text, on each side

// anchor and caret stay within 0..text.size(), and offsets holds text.size() + 1 entries. A change
// to the text therefore has to be followed by Measure before code that looks up a boundary, such
// as ScrollCaret or Paint.
struct EditState {
    HWND hwnd = nullptr;
    HWND combo = nullptr;  // the combo box this edit belongs to, if any
    std::wstring text;
    UINT anchor = 0;  // the selection's fixed end
    UINT caret = 0;   // the selection's moving end, where the caret is
    UINT limit = kDefaultLimit;
    HFONT font = nullptr;
    int scroll = 0;            // pixels of text hidden left of the text area
    std::vector<int> offsets;  // x of each character boundary, offsets[0] == 0
    int lineHeight = 0;
    bool focused = false;
    bool caretShown = false;
    bool selecting = false;  // the left button is down in the control
    bool modified = false;
    // The record covers the characters from undoPosition to undoPosition + undoInserted, which
    // stand where undoRemoved stood before. RecordUndo writes it before the text changes.
    UINT undoPosition = 0;
    UINT undoInserted = 0;
    std::wstring undoRemoved;
    bool canUndo = false;

    // The anchor may lie behind the caret: extending from 5 back to 2 leaves anchor 5 and caret 2,
    // and the selection is 2 to 5.
    UINT SelStart() const { return std::min(anchor, caret); }
    UINT SelEnd() const { return std::max(anchor, caret); }
    UINT Length() const { return static_cast<UINT>(text.size()); }
};

ControlStates<EditState>& States() {
    // Allocated once and not destroyed, so the table can still be used while static destructors
    // run at exit.
    static auto* states = new ControlStates<EditState>;
    return *states;
}

EditState* StateOf(HWND hwnd) {
    return reinterpret_cast<EditState*>(GetWindowLongPtrW(hwnd, 0));
}

DWORD StyleOf(const EditState& es) {
    // Read from the window each time instead of being kept in EditState, so a style changed
    // through EM_SETREADONLY counts from the next message on.
    return static_cast<DWORD>(GetWindowLongW(es.hwnd, GWL_STYLE));
}

bool KeyDown(int vk) {
    // GetKeyState sets the high bit of its SHORT for a pressed key, which makes the value
    // negative.
    return GetKeyState(vk) < 0;
}

// ---- measuring ----------------------------------------------------------------------

RECT TextArea(const EditState& es) {
    RECT client;
    GetClientRect(es.hwnd, &client);
    InflateRect(&client, -kMargin, 0);
    // The pixel above and below is given up only when the line still fits: a line of 16 needs a
    // client height of 18 or more.
    if (client.bottom - client.top >= es.lineHeight + 2) InflateRect(&client, 0, -1);
    // In a client narrower than the two margins the inflated rectangle turns inside out; a width
    // of 1 gives left 1 and right 0. The clamp makes the width 0 instead of negative.
    client.right = std::max(client.right, client.left);
    return client;
}

int TextAreaWidth(const EditState& es) {
    const RECT area = TextArea(es);
    return area.right - area.left;
}

HFONT FontOf(const EditState& es) {
    // Painting and measuring both get their font here, so they agree when no font was set.
    // WM_GETFONT still answers null in that case.
    return es.font ? es.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

std::vector<int> MeasureOffsets(HWND hwnd, HFONT font, const std::wstring& text, int* lineHeight) {
    // One entry more than there are characters, so that back() is the width of the whole text, 0
    // for an empty one.
    std::vector<int> offsets(text.size() + 1, 0);
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    // Measures each prefix from the start of the text instead of adding up single characters, so
    // rounding does not pile up. The work grows with the square of the length.
    for (size_t i = 1; i <= text.size(); ++i) {
        SIZE size{0, 0};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(i), &size);
        offsets[i] = size.cx;
    }
    // FitWidth passes null because it needs the widths alone.
    if (lineHeight) {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        *lineHeight = tm.tmHeight;
    }
    // The old font goes back before the DC is released, so the DC does not keep a font the
    // application may delete.
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return offsets;
}

void Measure(EditState& es) {
    // Needed after each change of text or font: the boundaries and the line height both depend on
    // the two.
    es.offsets = MeasureOffsets(es.hwnd, FontOf(es), es.text, &es.lineHeight);
}

// Client x of a character boundary.
int XOfChar(const EditState& es, UINT index) {
    // An index past the end is taken as the end of the text. With the area at 1, a scroll of 10
    // and an offset of 25, the boundary lies at client x 16.
    return TextArea(es).left - es.scroll + es.offsets[std::min<size_t>(index, es.text.size())];
}

// The character boundary nearest to a client x.
UINT CharFromX(const EditState& es, int x) {
    const int textX = x - TextArea(es).left + es.scroll;
    for (UINT i = 0; i < es.Length(); ++i) {
        // The border between two boundaries is their middle, rounded up. With offsets 0, 8, 16, a
        // text x of 3 gives index 0 and 4 gives index 1. Positions left of the text give 0, those
        // past the last middle give Length().
        if (textX < (es.offsets[i] + es.offsets[i + 1] + 1) / 2) return i;
    }
    return es.Length();
}

// ---- words --------------------------------------------------------------------------

bool IsSpace(WCHAR ch) {
    return ch == L' ' || ch == L'\t';
}

UINT WordStartBefore(const std::wstring& s, UINT index) {
    if (s.empty()) return 0;
    // Stepping back first keeps s[index] in range for a caret at the end, and takes a caret at the
    // start of a word on to the word before. In "ab  cd", index 6 gives 4 and index 4 gives 0.
    if (index) --index;
    if (IsSpace(s[index])) {
        while (index && IsSpace(s[index])) --index;
        // Without this return, leading spaces would reach the increment below and give 1 instead
        // of 0.
        if (!index) return 0;
    }
    while (index && !IsSpace(s[index])) --index;
    // The loop stopped either at 0 or on the space before the word; in the second case the word
    // begins one further on.
    if (IsSpace(s[index])) ++index;
    return index;
}

// The start of the next word: the rest of this word and the spaces after it.
UINT NextWordStart(const std::wstring& s, UINT index) {
    // In "ab  cd", index 0 runs over the word to 2 and over the spaces to 4. The last word leads
    // to the length of the text.
    const UINT count = static_cast<UINT>(s.size());
    while (index < count && !IsSpace(s[index])) ++index;
    while (index < count && IsSpace(s[index])) ++index;
    return index;
}

// ---- painting -----------------------------------------------------------------------

void InvalidateAll(const EditState& es) {
    InvalidateRect(es.hwnd, nullptr, TRUE);
}

RECT CaretRect(const EditState& es) {
    const RECT area = TextArea(es);
    // The rectangle may lie outside the client when the text is scrolled; Paint clips it before
    // drawing.
    const int x = XOfChar(es, es.caret);
    return RECT{x, area.top, x + 1, area.top + es.lineHeight};
}

void DrawRun(HDC dc, const EditState& es, const RECT& area, UINT from, UINT to, bool selected) {
    // Paint hands over three runs whether or not there is a selection, so empty ones are dropped
    // here.
    if (from >= to) return;
    const int left = XOfChar(es, from);
    RECT box{left, area.top, XOfChar(es, to), area.top + es.lineHeight};
    // The box is cut to the text area, but the text is still placed at the unclipped left, so a
    // run that begins in the scrolled part shows its right portion in place.
    IntersectRect(&box, &box, &area);
    // The background colour shows only with ETO_OPAQUE, that is for selected text. Other runs let
    // the colour filled in by Paint show through, including the one for a disabled control.
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const bool enabled = IsWindowEnabled(es.hwnd);
    SetTextColor(dc, GetSysColor(selected  ? COLOR_HIGHLIGHTTEXT
                                 : enabled ? COLOR_WINDOWTEXT
                                           : COLOR_GRAYTEXT));
    ExtTextOutW(dc, left, area.top, ETO_CLIPPED | (selected ? ETO_OPAQUE : 0), &box, es.text.c_str() + from,
                to - from, nullptr);
}

void Paint(EditState& es) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(es.hwnd, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(es.hwnd, &client);
    const bool enabled = IsWindowEnabled(es.hwnd);
    // WM_ERASEBKGND draws nothing, so the whole background has to come from here.
    FillRect(dc, &client, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, FontOf(es));
    SetBkMode(dc, TRANSPARENT);
    const RECT area = TextArea(es);
    const bool showSelection = es.focused || (StyleOf(es) & ES_NOHIDESEL);
    // Putting both ends at Length() hides the selection: the first run then covers the whole text
    // and the other two are empty.
    const UINT s = showSelection ? es.SelStart() : es.Length();
    const UINT e = showSelection ? es.SelEnd() : es.Length();
    DrawRun(dc, es, area, 0, s, false);
    DrawRun(dc, es, area, s, e, true);
    DrawRun(dc, es, area, e, es.Length(), false);
    if (es.focused && es.caretShown) {
        RECT caret = CaretRect(es);
        // Clipped to the client, not to the text area, because ScrollCaret lets the caret stand
        // right at the area's edge. In a client 100 wide the area ends at 99, and the caret then
        // takes the margin pixel from 99 to 100.
        IntersectRect(&caret, &caret, &client);
        FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    SelectObject(dc, oldFont);
    EndPaint(es.hwnd, &ps);
}

// Shows the caret at once and starts its blinking over, as a caret does
// after every move.
void RestartBlink(EditState& es) {
    if (!es.focused) return;
    es.caretShown = true;
    // Setting a timer whose id is already in use replaces it, so a full interval passes before the
    // caret first disappears.
    SetTimer(es.hwnd, kBlinkTimer, GetCaretBlinkTime(), nullptr);
}

void OnBlink(EditState& es) {
    // A WM_TIMER posted before the focus left can still arrive, as KillTimer does not take it out
    // of the queue.
    if (!es.focused) {
        KillTimer(es.hwnd, kBlinkTimer);
        return;
    }
    es.caretShown = !es.caretShown;
    RECT caret = CaretRect(es);
    // Just the caret's strip is marked, so a blink does not repaint the whole text.
    InvalidateRect(es.hwnd, &caret, FALSE);
}

// ---- notifications ------------------------------------------------------------------

// Tells the parent; answers whether the control still lives.
bool Notify(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent) {
        // SendMessageW returns after the parent has handled the code, so the handler may by then
        // have destroyed the control or changed its text. The check below therefore reads the
        // window afresh and not an EditState.
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
                     reinterpret_cast<LPARAM>(hwnd));
    }
    return IsWindow(hwnd) && StateOf(hwnd) != nullptr;
}

// ---- the selection and scrolling ----------------------------------------------------

void ScrollCaret(EditState& es) {
    // Text that may not scroll is always shown from its start.
    if (!(StyleOf(es) & ES_AUTOHSCROLL)) {
        es.scroll = 0;
        return;
    }
    const int width = TextAreaWidth(es);
    // The caret's x within the text area. offsets is indexed without a clamp, so caret and offsets
    // must already match the text.
    const int x = es.offsets[es.caret] - es.scroll;
    const int before = es.scroll;
    if (x < 0) {
        // Leaves a third of the width to the left of the caret. With a width of 90 and the caret's
        // offset at 100, hidden by a scroll of 140, the new scroll is 70 and the caret stands at
        // 30.
        es.scroll = std::max(0, es.offsets[es.caret] - width / 3);
    } else if (x > width) {
        // Leaves a third of the width to the right. With a width of 90, an offset of 200 and no
        // scroll, the scroll becomes 140 and the caret stands at 60.
        es.scroll = es.offsets[es.caret] - (width - width / 3);
    }
    if (es.scroll != before) InvalidateAll(es);
}

void SetSel(EditState& es, UINT start, UINT end) {
    // Clamping also serves EM_SETSEL, where an end of -1 arrives as the largest UINT and becomes
    // the end of the text.
    start = std::min(start, es.Length());
    end = std::min(end, es.Length());
    // An unchanged selection neither restarts the blinking nor repaints. SetSel does not scroll;
    // callers that want the caret in view call ScrollCaret afterwards.
    if (start == es.anchor && end == es.caret) return;
    es.anchor = start;
    es.caret = end;
    RestartBlink(es);
    InvalidateAll(es);
}

// EM_SETSEL: a start of -1 removes the selection and keeps the caret.
void SetSelFromMessage(EditState& es, WPARAM wParam, LPARAM lParam) {
    UINT start = static_cast<UINT>(wParam);
    UINT end = static_cast<UINT>(lParam);
    // A start of 0 with an end of -1 passes this test and selects the whole text. A start greater
    // than the end is kept, which puts the caret at the front.
    if (static_cast<int>(start) == -1) start = end = es.caret;
    SetSel(es, start, end);
}

void MoveCaret(EditState& es, UINT to, bool extend) {
    // Without extend the anchor goes along with the caret, which drops the selection.
    SetSel(es, extend ? es.anchor : to, to);
    ScrollCaret(es);
}

// ---- changing the text --------------------------------------------------------------

void RecordUndo(EditState& es, UINT s, const std::wstring& removed, UINT inserted) {
    if (!removed.empty()) {
        // Delete pressed twice at 1 in "abcd" removes "b" and then "c", both at position 1, and
        // the record grows to "bc". A record that holds an insertion is not extended by a
        // deletion.
        if (!es.undoInserted && !es.undoRemoved.empty() && s == es.undoPosition) {
            es.undoRemoved += removed;  // deleting on to the right
        } else if (!es.undoInserted && !es.undoRemoved.empty() && s + removed.size() == es.undoPosition) {
            // Backspace from 3 in "abcd" removes "c" at 2 and then "b" at 1. As 1 + 1 is the
            // recorded position 2, the record becomes "bc" at 1.
            es.undoRemoved.insert(0, removed);  // deleting on to the left
            es.undoPosition = s;
        } else {
            es.undoRemoved = removed;
            es.undoPosition = s;
        }
        es.undoInserted = 0;
    }
    if (inserted) {
        // After the block above, a replacement has s at undoPosition, so removed and inserted text
        // land in one record. Typing on matches the second test: position 4 with 1 inserted is
        // extended by a character at 5.
        if (s == es.undoPosition || (es.undoInserted && s == es.undoPosition + es.undoInserted)) {
            es.undoInserted += inserted;
        } else {
            es.undoPosition = s;
            es.undoInserted = inserted;
            es.undoRemoved.clear();
        }
    }
    es.canUndo = true;
}

void EmptyUndo(EditState& es) {
    es.undoPosition = es.undoInserted = 0;
    es.undoRemoved.clear();
    es.canUndo = false;
}

// Without ES_AUTOHSCROLL the text must fit the control: the insertion is
// cut short until it does.
void FitWidth(EditState& es, UINT s, UINT e, std::wstring& insertion) {
    if (StyleOf(es) & ES_AUTOHSCROLL) return;
    const int width = TextAreaWidth(es);
    // Shortens the insertion from its end, one character a time, and measures the whole resulting
    // text again. It may end up empty when the text around it already fills the width.
    while (!insertion.empty()) {
        std::wstring candidate = es.text;
        candidate.replace(s, e - s, insertion);
        if (MeasureOffsets(es.hwnd, FontOf(es), candidate, nullptr).back() <= width) return;
        insertion.pop_back();
    }
}

enum class Notification { None, Send };

// Replaces the selection with `insertion`; false when the control was
// destroyed by a notification.
bool ReplaceSel(EditState& es, std::wstring insertion, bool canUndo,
                Notification notify = Notification::Send) {
    // Copied because `es` may be gone once a notification returns, while the handle can still be
    // asked about.
    const HWND hwnd = es.hwnd;
    const UINT s = es.SelStart();
    const UINT e = es.SelEnd();
    const UINT kept = es.Length() - (e - s);
    bool refused = false;
    if (kept + insertion.size() > es.limit) {
        // With a limit of 10, a text of 8 and 2 selected, 6 are kept and an insertion of 7 is cut
        // to 4. When the kept text alone is over the limit, nothing is inserted.
        insertion.resize(es.limit > kept ? es.limit - kept : 0);
        refused = true;
    }
    const size_t wanted = insertion.size();
    FitWidth(es, s, e, insertion);
    refused = refused || insertion.size() != wanted;
    // Sent before the text changes; the part that fits is still inserted afterwards.
    if (refused && !Notify(hwnd, EN_MAXTEXT)) return false;
    // No text goes in or out, so the undo record stays as it is and neither EN_UPDATE nor
    // EN_CHANGE is sent.
    if (insertion.empty() && s == e) return true;

    const std::wstring removed = es.text.substr(s, e - s);
    if (canUndo) {
        RecordUndo(es, s, removed, static_cast<UINT>(insertion.size()));
    } else {
        // An older record would point at positions that this change moves, so it cannot be kept.
        EmptyUndo(es);
    }
    es.text.replace(s, e - s, insertion);
    es.anchor = es.caret = s + static_cast<UINT>(insertion.size());
    es.modified = true;
    // Has to come before ScrollCaret, which looks up the new caret in offsets.
    Measure(es);
    ScrollCaret(es);
    RestartBlink(es);
    InvalidateAll(es);
    if (notify == Notification::None) return true;
    // EN_CHANGE is skipped when the handler of EN_UPDATE destroyed the control.
    return Notify(hwnd, EN_UPDATE) && Notify(hwnd, EN_CHANGE);
}

bool Undo(EditState& es) {
    if (!es.canUndo) return true;
    const UINT position = es.undoPosition;
    // Copied first: EmptyUndo clears the record, and ReplaceSel writes a new one.
    const std::wstring restored = es.undoRemoved;
    // Selects what the last change inserted, so that ReplaceSel swaps it for the removed text.
    // Typing "xy" over "b" at 1 recorded 2 inserted and "b" removed; the undo replaces 1 to 3 with
    // "b" and records 1 inserted and "xy" removed.
    es.anchor = std::min(position, es.Length());
    es.caret = std::min(position + es.undoInserted, es.Length());
    // An empty record keeps RecordUndo from joining the undo to the change it takes back.
    EmptyUndo(es);
    if (!ReplaceSel(es, restored, true)) return false;
    SetSel(es, position, position + static_cast<UINT>(restored.size()));
    ScrollCaret(es);
    return true;
}

void SetText(EditState& es, LPCWSTR text) {
    // Neither the limit nor the control's width is applied here, and no notification is sent;
    // WM_SETTEXT does the notifying itself.
    es.text = text ? text : L"";
    es.anchor = es.caret = 0;
    es.scroll = 0;
    es.modified = false;
    EmptyUndo(es);
    Measure(es);
    InvalidateAll(es);
}

// ---- the clipboard ------------------------------------------------------------------

void Copy(const EditState& es) {
    // Copying without a selection leaves the clipboard's present content alone.
    if (es.SelStart() == es.SelEnd()) return;
    const std::wstring selected = es.text.substr(es.SelStart(), es.SelEnd() - es.SelStart());
    if (!OpenClipboard(es.hwnd)) return;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (selected.size() + 1) * sizeof(WCHAR));
    if (auto* bytes = static_cast<WCHAR*>(block ? GlobalLock(block) : nullptr)) {
        std::copy(selected.c_str(), selected.c_str() + selected.size() + 1, bytes);
        GlobalUnlock(block);
        // Once SetClipboardData accepts the block it belongs to the system, so it is freed here
        // only on refusal.
        if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
    }
    CloseClipboard();
}

// A single-line control takes the clipboard's text up to its first line break.
std::wstring ClipboardLine(HWND hwnd) {
    std::wstring text;
    if (!OpenClipboard(hwnd)) return text;
    HANDLE block = GetClipboardData(CF_UNICODETEXT);
    if (const auto* bytes = static_cast<const WCHAR*>(block ? GlobalLock(block) : nullptr)) {
        // The block's size bounds the scan, since the data may come from another program and need
        // not end in a NUL.
        const size_t capacity = GlobalSize(block) / sizeof(WCHAR);
        size_t length = 0;
        while (length < capacity && bytes[length] && bytes[length] != L'\r' && bytes[length] != L'\n')
            ++length;
        text.assign(bytes, length);
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

bool IsReadOnly(const EditState& es) {
    return (StyleOf(es) & ES_READONLY) != 0;
}

bool Cut(EditState& es) {
    // The result tells whether the control still lives, not whether the text changed, so a refusal
    // answers true.
    if (IsReadOnly(es)) return true;
    Copy(es);
    return ReplaceSel(es, L"", true);
}

bool Paste(EditState& es) {
    if (IsReadOnly(es)) return true;
    return ReplaceSel(es, ClipboardLine(es.hwnd), true);
}

// ---- keys ---------------------------------------------------------------------------

// Deletes the selection, or, without one, what `extendTo` reaches from the caret.
bool DeleteTowards(EditState& es, UINT extendTo) {
    if (IsReadOnly(es)) return true;
    // At either end of the text extendTo equals the caret; the selection then stays empty and
    // ReplaceSel returns without a change.
    if (es.SelStart() == es.SelEnd()) SetSel(es, es.caret, extendTo);
    return ReplaceSel(es, L"", true);
}

void OnKeyDown(EditState& es, UINT vk) {
    if (es.combo && ComboBoxTakesEditKey(es.combo, vk)) return;
    const bool shift = KeyDown(VK_SHIFT);
    const bool control = KeyDown(VK_CONTROL);
    switch (vk) {
        case VK_LEFT:
        case VK_UP:
            MoveCaret(es, control ? WordStartBefore(es.text, es.caret) : es.caret ? es.caret - 1 : 0, shift);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            MoveCaret(es, control ? NextWordStart(es.text, es.caret) : std::min(es.caret + 1, es.Length()),
                      shift);
            break;
        case VK_HOME:
            MoveCaret(es, 0, shift);
            break;
        case VK_END:
            MoveCaret(es, es.Length(), shift);
            break;
        case VK_DELETE:
            if (shift && control) break;
            // Shift+Delete cuts a selection, and without one deletes the character before the
            // caret. Ctrl+Delete without a selection deletes to the end of the text.
            if (shift && es.SelStart() != es.SelEnd()) {
                Cut(es);
            } else if (shift) {
                DeleteTowards(es, es.caret ? es.caret - 1 : 0);
            } else {
                DeleteTowards(es, control ? es.Length() : std::min(es.caret + 1, es.Length()));
            }
            break;
        case VK_INSERT:
            if (shift) {
                Paste(es);
            } else if (control) {
                Copy(es);
            }
            break;
        case 'A':
            if (!control || shift) break;
            SetSel(es, 0, es.Length());
            ScrollCaret(es);
            break;
        default:
            break;
    }
}

void OnChar(EditState& es, WCHAR ch) {
    switch (ch) {
        case 0x03:
            // Ctrl+C arrives as the character 0x03. It is sent on as a message, not called
            // directly, so that a window procedure placed over this one sees it; the cases below
            // do the same.
            SendMessageW(es.hwnd, WM_COPY, 0, 0);
            return;
        case 0x16:
            if (!IsReadOnly(es)) SendMessageW(es.hwnd, WM_PASTE, 0, 0);
            return;
        case 0x18:
            if (!IsReadOnly(es)) SendMessageW(es.hwnd, WM_CUT, 0, 0);
            return;
        case 0x1A:
            if (!IsReadOnly(es)) SendMessageW(es.hwnd, WM_UNDO, 0, 0);
            return;
        case VK_BACK:
            if (!KeyDown(VK_CONTROL)) DeleteTowards(es, es.caret ? es.caret - 1 : 0);
            return;
        default:
            break;
    }
    // Drops the control characters left over, among them 0x7F, which Ctrl+Backspace produces.
    if (ch < 0x20 || ch == 0x7F || IsReadOnly(es)) return;
    // Applies to typed characters; Paste and EM_REPLACESEL do not come through here.
    if ((StyleOf(es) & ES_NUMBER) && !(ch >= L'0' && ch <= L'9')) {
        MessageBeep(MB_OK);  // the system refuses the character and says so
        return;
    }
    ReplaceSel(es, std::wstring(1, ch), true);
}

// ---- the mouse ----------------------------------------------------------------------

void OnButtonDown(EditState& es, LPARAM lParam, WPARAM keys) {
    const HWND hwnd = es.hwnd;
    es.selecting = true;
    // With the capture, mouse moves outside the control still arrive and go on extending the
    // selection.
    SetCapture(hwnd);
    const UINT at = CharFromX(es, GET_X_LPARAM(lParam));
    SetSel(es, (keys & MK_SHIFT) ? es.anchor : at, at);
    ScrollCaret(es);
    // Comes last because it runs OnSetFocus, whose notification may destroy the control; `es` is
    // not touched after it.
    if (!es.focused) SetFocus(hwnd);
}

void OnMouseMove(EditState& es, LPARAM lParam) {
    if (!es.selecting || GetCapture() != es.hwnd) return;
    SetSel(es, es.anchor, CharFromX(es, GET_X_LPARAM(lParam)));
    ScrollCaret(es);
}

void OnButtonUp(EditState& es) {
    if (!es.selecting) return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this window.
    es.selecting = false;
    if (GetCapture() == es.hwnd) ReleaseCapture();
}

void OnDoubleClick(EditState& es) {
    es.selecting = true;
    SetCapture(es.hwnd);
    // The message's position is not used: the caret left by the first click decides. With the
    // caret at 1 in "ab cd" the selection runs from 0 to 3, the space included.
    SetSel(es, WordStartBefore(es.text, es.caret), NextWordStart(es.text, es.caret));
    ScrollCaret(es);
}

// ---- focus --------------------------------------------------------------------------

void OnSetFocus(EditState& es, HWND previous) {
    // Must be set before RestartBlink, which does nothing for a control without the focus.
    es.focused = true;
    RestartBlink(es);
    InvalidateAll(es);
    const HWND hwnd = es.hwnd;
    if (es.combo) ComboBoxEditFocusChanged(es.combo, true, previous);
    if (IsWindow(hwnd)) Notify(hwnd, EN_SETFOCUS);
}

void OnKillFocus(EditState& es, HWND next) {
    es.focused = false;
    es.caretShown = false;
    KillTimer(es.hwnd, kBlinkTimer);
    InvalidateAll(es);
    const HWND hwnd = es.hwnd;
    // Ends a drag under way, so the capture is not held by a control that has lost the focus.
    if (es.selecting) OnButtonUp(es);
    if (es.combo) ComboBoxEditFocusChanged(es.combo, false, next);
    if (IsWindow(hwnd)) Notify(hwnd, EN_KILLFOCUS);
}

// ---- the window procedure -----------------------------------------------------------

bool IsComboBox(HWND hwnd) {
    WCHAR name[16] = {};
    GetClassNameW(hwnd, name, 16);
    return std::wstring(name) == L"ComboBox";
}

void OnCreate(EditState& es, const CREATESTRUCTW* cs) {
    HWND parent = GetParent(es.hwnd);
    if (parent && IsComboBox(parent)) es.combo = parent;
    // A window name may be a resource number instead of a pointer to text, and is then not read.
    // SetText also makes the first measurement, without which offsets would lack even its entry
    // for 0.
    SetText(es, cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : L"");
}

LRESULT GetSel(const EditState& es, WPARAM wParam, LPARAM lParam) {
    if (auto* start = reinterpret_cast<DWORD*>(wParam)) *start = es.SelStart();
    if (auto* end = reinterpret_cast<DWORD*>(lParam)) *end = es.SelEnd();
    // Each half of the result has 16 bits, so positions over 65535 are reported as 65535; the two
    // pointers get the full values.
    return MAKELONG(std::min<UINT>(es.SelStart(), 0xFFFF), std::min<UINT>(es.SelEnd(), 0xFFFF));
}

LRESULT GetText(const EditState& es, WPARAM wParam, LPARAM lParam) {
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    // wParam counts the ending NUL, and a 0 would wrap around in the subtraction below. A text of
    // 5 with room for 4 yields 3 characters and the NUL.
    if (!buffer || wParam == 0) return 0;
    const size_t count = std::min<size_t>(es.text.size(), wParam - 1);
    std::copy_n(es.text.data(), count, buffer);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

LRESULT CharFromPos(const EditState& es, LPARAM lParam) {
    const UINT index = CharFromX(es, GET_X_LPARAM(lParam));
    return MAKELONG(std::min<UINT>(index, 0xFFFF), 0);
}

LRESULT PosFromChar(const EditState& es, WPARAM index) {
    // An index equal to the length is allowed and gives the end of the text.
    if (index > es.Length()) return -1;
    return MAKELONG(static_cast<WORD>(XOfChar(es, static_cast<UINT>(index))),
                    static_cast<WORD>(TextArea(es).top));
}

LRESULT Handle(EditState& es, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint(es);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SETTEXT:
            SetText(es, reinterpret_cast<LPCWSTR>(lParam));
            if (!es.combo && Notify(es.hwnd, EN_UPDATE)) Notify(es.hwnd, EN_CHANGE);
            return TRUE;
        case WM_GETTEXT:
            return GetText(es, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(es.Length());
        case WM_SETFONT:
            es.font = reinterpret_cast<HFONT>(wParam);
            Measure(es);
            // The old scroll was in pixels of the old font, so it starts again from 0 before the
            // caret is brought into view.
            es.scroll = 0;
            ScrollCaret(es);
            if (LOWORD(lParam)) InvalidateAll(es);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(es.font);
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SIZE:
            // A narrower control may leave the caret outside the text area.
            ScrollCaret(es);
            InvalidateAll(es);
            return 0;
        case WM_ENABLE:
            InvalidateAll(es);
            return 0;
        case WM_SETFOCUS:
            OnSetFocus(es, reinterpret_cast<HWND>(wParam));
            return 0;
        case WM_KILLFOCUS:
            OnKillFocus(es, reinterpret_cast<HWND>(wParam));
            return 0;
        case WM_TIMER:
            if (wParam == kBlinkTimer) OnBlink(es);
            return 0;
        case WM_KEYDOWN:
            OnKeyDown(es, static_cast<UINT>(wParam));
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+Up and Alt+Down open and close a combo box's list.
            if (es.combo && (wParam == VK_UP || wParam == VK_DOWN) &&
                ComboBoxTakesEditKey(es.combo, static_cast<UINT>(wParam)))
                return 0;
            return DefWindowProcW(es.hwnd, message, wParam, lParam);
        case WM_CHAR:
            OnChar(es, static_cast<WCHAR>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            OnButtonDown(es, lParam, wParam);
            return 0;
        case WM_LBUTTONDBLCLK:
            OnDoubleClick(es);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(es, lParam);
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp(es);
            return 0;
        case WM_CAPTURECHANGED:
            // lParam names the window that gains the capture. Losing it to another window ends the
            // drag without a WM_LBUTTONUP.
            if (reinterpret_cast<HWND>(lParam) != es.hwnd) es.selecting = false;
            return 0;
        case WM_COPY:
            Copy(es);
            return 0;
        case WM_CUT:
            Cut(es);
            return 0;
        case WM_PASTE:
            Paste(es);
            return 0;
        case WM_CLEAR:
            if (!IsReadOnly(es)) ReplaceSel(es, L"", true);
            return 0;
        case WM_UNDO:
        case EM_UNDO:
            return Undo(es) ? TRUE : FALSE;
        case EM_CANUNDO:
            return es.canUndo ? TRUE : FALSE;
        case EM_EMPTYUNDOBUFFER:
            EmptyUndo(es);
            return 0;
        case EM_GETSEL:
            return GetSel(es, wParam, lParam);
        case EM_SETSEL:
            SetSelFromMessage(es, wParam, lParam);
            return 0;
        case EM_SCROLLCARET:
            ScrollCaret(es);
            return TRUE;
        case EM_REPLACESEL:
            // ES_READONLY holds back the user's edits but not this message. wParam tells whether
            // the change can be undone.
            ReplaceSel(es, lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"", wParam != 0);
            return 0;
        case EM_LIMITTEXT:
            // A limit of 0 asks for the largest one. Text already longer than the new limit is
            // left as it is.
            es.limit = wParam ? std::min(static_cast<UINT>(wParam), kMaximumLimit) : kMaximumLimit;
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(es.limit);
        case EM_GETMODIFY:
            return es.modified ? TRUE : FALSE;
        case EM_SETMODIFY:
            es.modified = wParam != 0;
            return 0;
        case EM_SETREADONLY:
            SetWindowLongW(es.hwnd, GWL_STYLE,
                           wParam ? GetWindowLongW(es.hwnd, GWL_STYLE) | ES_READONLY
                                  : GetWindowLongW(es.hwnd, GWL_STYLE) & ~ES_READONLY);
            InvalidateAll(es);
            return TRUE;
        case EM_POSFROMCHAR:
            return PosFromChar(es, wParam);
        case EM_CHARFROMPOS:
            return CharFromPos(es, lParam);
        default:
            return DefWindowProcW(es.hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return States().Dispatch(hwnd, message, wParam, lParam, OnCreate, Handle);
}

}  // namespace

WNDCLASSEXW EditClass() {
    return SystemClass(L"Edit", EditProc, CS_PARENTDC, IDC_IBEAM);
}

}  // namespace winapi::internal
