// The system's single-line "Edit" control: editing by keys and the mouse as
// tables of (text, selection, input) to (text, selection), limits, numbers
// only, undo, the clipboard, scrolling and the notifications to the parent.
#include "support/ClipboardTestSupport.h"
#include "support/UserTestSupport.h"

#include <string>
#include <vector>

namespace usertest {
namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// Plays simulated keys, typing and mouse input into a real "Edit" control and checks its text, its
// selection and the notifications its parent recorded. Make creates the parent and the control,
// gives it the focus and clears the log, so it comes first in each test. The key tests are rows of
// a table: a starting text and selection, a list of steps that Play turns into input, and the
// expected end state. The other tests cover the mouse, limits, the clipboard and scrolling, and
// read pixels from the window surface for the highlight and the caret.
constexpr UINT kEditId = 7;

// One step of input: a key (with modifiers held around it) or typed text.
struct Step {
    // Unused when typed is set, since Play looks at the text first.
    UINT vk = 0;
    bool shift = false;
    bool control = false;
    // Null marks a key step.
    const wchar_t* typed = nullptr;
};

Step K(UINT vk) {
    return Step{vk, false, false, nullptr};
}
Step Shift(UINT vk) {
    return Step{vk, true, false, nullptr};
}
Step Ctrl(UINT vk) {
    return Step{vk, false, true, nullptr};
}
Step CtrlShift(UINT vk) {
    return Step{vk, true, true, nullptr};
}
// Keeps the pointer without copying, so the text must outlive the step; string literals do.
Step T(const wchar_t* text) {
    return Step{0, false, false, text};
}

class EditTest : public UserTest {
protected:
    HWND parent = nullptr;
    HWND edit = nullptr;

    // The style is added to WS_CHILD and WS_VISIBLE, so passing 0 gives an edit without automatic
    // scrolling. A second call replaces both handles, so destroy the old windows before it.
    void Make(DWORD style = ES_AUTOHSCROLL, const wchar_t* text = L"", int width = 200) {
        parent = MakePopup(RECT{100, 100, 400, 200});
        edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", text, WS_CHILD | WS_VISIBLE | style, 10, 10, width,
                               24, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr,
                               nullptr);
        ASSERT_NE(edit, nullptr);
        SetFocus(edit);
        harness.PumpUntilIdle();
        ClearLog();
    }

    std::wstring Text() const {
        wchar_t buffer[512] = {};
        GetWindowTextW(edit, buffer, 512);
        return buffer;
    }

    // Asks through the two pointers, which carry full 32-bit positions; the message's return value
    // packs them into 16 bits each. The start is the smaller end, whichever side the caret is on.
    std::pair<DWORD, DWORD> Sel() const {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    // Typed text goes in as it is, ignoring the modifier flags. For a key the modifiers go down
    // before it and come up after it in reverse order, so none stays held for the next step.
    void Play(const Step& step) {
        if (step.typed) {
            harness.Type(step.typed);
            return;
        }
        if (step.control) harness.KeyDown(VK_CONTROL);
        if (step.shift) harness.KeyDown(VK_SHIFT);
        harness.Key(step.vk);
        if (step.shift) harness.KeyUp(VK_SHIFT);
        if (step.control) harness.KeyUp(VK_CONTROL);
    }

    // The notification codes the parent heard from the edit, in order.
    std::vector<WORD> Notifications() const {
        std::vector<WORD> codes;
        for (const Recorded& r : Messages(parent, {WM_COMMAND})) {
            // Commands from other windows are left out by checking both the sender's handle and
            // its id.
            if (reinterpret_cast<HWND>(r.lParam) == edit && LOWORD(r.wParam) == kEditId)
                codes.push_back(HIWORD(r.wParam));
        }
        return codes;
    }

    POINT CharPoint(UINT index) const {
        const LRESULT pos = SendMessageW(edit, EM_POSFROMCHAR, index, 0);
        // The position comes back packed as client coordinates. The cast to short keeps the sign,
        // because x is negative for text scrolled off to the left. The point is the character's
        // left edge, so a click at index 2 puts the caret before the third character.
        return harness.ScreenPoint(edit, static_cast<short>(LOWORD(pos)), 8);
    }
};

struct KeyCase {
    const char* name;
    const wchar_t* text;
    // The two ends go to EM_SETSEL in this order, so the second one is where the caret stands.
    // With 0 and 2 in "abc", Right starts from 2 and ends at 3.
    DWORD anchor;
    DWORD caret;
    std::vector<Step> input;
    const wchar_t* expectedText;
    // The expected ends are in ascending order, as Sel gives them, so a row cannot tell on which
    // side the caret is.
    DWORD expectedStart;
    DWORD expectedEnd;
};

class EditKeyTest : public EditTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditKeyTest, InputChangesTextAndSelection) {
    const KeyCase& c = GetParam();
    Make(ES_AUTOHSCROLL, c.text);
    SendMessageW(edit, EM_SETSEL, c.anchor, c.caret);
    for (const Step& step : c.input) Play(step);
    EXPECT_EQ(Text(), c.expectedText);
    EXPECT_EQ(Sel(), std::make_pair(c.expectedStart, c.expectedEnd));
}

// Word moves stop at word starts: in "one two three" Ctrl+Right goes from 0 to 4, and Ctrl+Left
// from 13 to 8. Undo treats a run of typing or of backspaces as one change and selects the text it
// brings back: two backspaces at the end of "abcd" return as the selection 2 to 4. A second undo
// reverses the first, so a typed "c" comes back selected from 2 to 3.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeyTest,
    ::testing::Values(
        KeyCase{"TypingIntoEmpty", L"", 0, 0, {T(L"abc")}, L"abc", 3, 3},
        KeyCase{"TypingReplacesTheSelection", L"hello", 1, 4, {T(L"X")}, L"hXo", 2, 2},
        KeyCase{"BackspaceDeletesBeforeTheCaret", L"abc", 2, 2, {K(VK_BACK)}, L"ac", 1, 1},
        KeyCase{"BackspaceDeletesTheSelection", L"abcdef", 1, 3, {K(VK_BACK)}, L"adef", 1, 1},
        KeyCase{"BackspaceAtTheStartDoesNothing", L"abc", 0, 0, {K(VK_BACK)}, L"abc", 0, 0},
        KeyCase{"DeleteDeletesAfterTheCaret", L"abc", 1, 1, {K(VK_DELETE)}, L"ac", 1, 1},
        KeyCase{"DeleteAtTheEndDoesNothing", L"abc", 3, 3, {K(VK_DELETE)}, L"abc", 3, 3},
        KeyCase{"LeftMovesOneBack", L"abc", 2, 2, {K(VK_LEFT)}, L"abc", 1, 1},
        KeyCase{"RightMovesFromTheCaretAndDropsTheSelection", L"abc", 0, 2, {K(VK_RIGHT)}, L"abc", 3, 3},
        KeyCase{
            "ShiftLeftExtendsFromTheAnchor", L"abc", 3, 3, {Shift(VK_LEFT), Shift(VK_LEFT)}, L"abc", 1, 3},
        KeyCase{"EndAndShiftHome", L"abc", 1, 1, {K(VK_END), Shift(VK_HOME)}, L"abc", 0, 3},
        KeyCase{
            "CtrlRightGoesToTheNextWord", L"one two three", 0, 0, {Ctrl(VK_RIGHT)}, L"one two three", 4, 4},
        KeyCase{
            "CtrlLeftGoesToTheWordStart", L"one two three", 13, 13, {Ctrl(VK_LEFT)}, L"one two three", 8, 8},
        KeyCase{"CtrlLeftFromSpacesGoesToThePreviousWord",
                L"one   two",
                5,
                5,
                {Ctrl(VK_LEFT)},
                L"one   two",
                0,
                0},
        KeyCase{"CtrlShiftRightSelectsAWord", L"one two", 0, 0, {CtrlShift(VK_RIGHT)}, L"one two", 0, 4},
        KeyCase{"CtrlASelectsAll", L"abc", 1, 1, {Ctrl('A')}, L"abc", 0, 3},
        KeyCase{"UndoRemovesTheTypedRun", L"ab", 2, 2, {T(L"cd"), Ctrl('Z')}, L"ab", 2, 2},
        KeyCase{"UndoBringsBackADeletionSelected", L"abc", 1, 1, {K(VK_DELETE), Ctrl('Z')}, L"abc", 1, 2},
        KeyCase{
            "UndoBringsBackBackspacedRun", L"abcd", 4, 4, {K(VK_BACK), K(VK_BACK), Ctrl('Z')}, L"abcd", 2, 4},
        KeyCase{"ASecondUndoRedoes", L"ab", 2, 2, {T(L"c"), Ctrl('Z'), Ctrl('Z')}, L"abc", 2, 3},
        KeyCase{"UndoOfATypedReplacementBringsTheOldTextBack",
                L"hello",
                1,
                4,
                {T(L"X"), Ctrl('Z')},
                L"hello",
                1,
                4}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(EditTest, ClicksPlaceTheCaretDragsSelectAndDoubleClicksTakeAWord) {
    Make(ES_AUTOHSCROLL, L"one two three");
    harness.Click(Button::Left, CharPoint(2));
    EXPECT_EQ(Sel(), std::make_pair(DWORD{2}, DWORD{2}));

    // A drag is press, move and release, with the anchor where the press was.
    harness.Press(Button::Left, CharPoint(5));
    harness.MoveTo(CharPoint(9));
    harness.Release(Button::Left, CharPoint(9));
    EXPECT_EQ(Sel(), std::make_pair(DWORD{5}, DWORD{9}));

    harness.KeyDown(VK_SHIFT);
    // Shift keeps the anchor of the drag at 5 and moves the caret to 1, which reads back as 1 to
    // 5.
    harness.Click(Button::Left, CharPoint(1));
    harness.KeyUp(VK_SHIFT);
    EXPECT_EQ(Sel(), std::make_pair(DWORD{1}, DWORD{5}));

    // Lets the double-click time run out, so that the next click starts a new pair and does not
    // join the one before.
    harness.Advance(GetDoubleClickTime() + 10);
    const POINT inTwo = CharPoint(5);
    harness.Click(Button::Left, inTwo);
    harness.Click(Button::Left, inTwo);
    EXPECT_EQ(Sel(), std::make_pair(DWORD{4}, DWORD{8}));  // the word and the space after it
}

TEST_F(EditTest, AClickGivesTheFocusAndTheParentHearsFocusNotifications) {
    Make();
    // Make has already focused the edit, so the focus must leave before a click can give it back.
    SetFocus(parent);
    harness.PumpUntilIdle();
    EXPECT_EQ(Notifications(), (std::vector<WORD>{EN_KILLFOCUS}));
    ClearLog();
    harness.Click(Button::Left, harness.ScreenPoint(edit, 5, 5));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Notifications(), (std::vector<WORD>{EN_SETFOCUS}));
}

TEST_F(EditTest, ChangesReportUpdateThenChangeAndSetTextToo) {
    Make();
    harness.Type(L"a");
    // The whole list is compared, so an extra notification or the reverse order fails.
    EXPECT_EQ(Notifications(), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    ClearLog();
    SetWindowTextW(edit, L"new");
    EXPECT_EQ(Notifications(), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(GetWindowTextLengthW(edit), 3);
    ClearLog();
    harness.Key(VK_LEFT);  // moving the caret changes nothing
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(EditTest, TheLimitStopsTypingAndPastingAndZeroMeansTheMaximum) {
    Make();
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessageW(edit, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 5);
    // Seven characters against a limit of five: the last two are refused.
    harness.Type(L"1234567");
    EXPECT_EQ(Text(), L"12345");
    const std::vector<WORD> codes = Notifications();
    // EN_MAXTEXT comes among the update and change codes of the accepted characters, so it is
    // searched for.
    EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());

    // Two of the five characters are selected, which leaves three and room for two: "ab" goes in
    // before "345".
    SendMessageW(edit, EM_SETSEL, 0, 2);
    ASSERT_TRUE(cliptest::PutTextOnClipboard(L"abcdef"));
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), L"ab345");  // only what fits in place of the selection

    SetWindowTextW(edit, L"longer than five");  // the limit binds the user only
    EXPECT_EQ(Text(), L"longer than five");

    SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(EditTest, NumbersOnlyRefusesTypedNonDigitsButNotPastedText) {
    Make(ES_AUTOHSCROLL | ES_NUMBER);
    harness.Type(L"1a2-3");
    EXPECT_EQ(Text(), L"123");
    ASSERT_TRUE(cliptest::PutTextOnClipboard(L"x9"));
    // The caret stands after the three accepted digits, so the pasted text lands at the end.
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), L"123x9");
}

TEST_F(EditTest, CopyCutAndPasteGoThroughTheClipboard) {
    Make(ES_AUTOHSCROLL, L"abcd");
    SendMessageW(edit, EM_SETSEL, 1, 3);
    harness.KeyDown(VK_CONTROL);
    harness.Key('C');
    harness.KeyUp(VK_CONTROL);
    EXPECT_EQ(cliptest::TextOnClipboard(), L"bc");

    // End also drops the selection; without it the paste would replace "bc" by itself.
    harness.Key(VK_END);
    harness.KeyDown(VK_CONTROL);
    harness.Key('V');
    harness.KeyUp(VK_CONTROL);
    EXPECT_EQ(Text(), L"abcdbc");

    SendMessageW(edit, EM_SETSEL, 0, 2);
    SendMessageW(edit, WM_CUT, 0, 0);
    EXPECT_EQ(Text(), L"cdbc");
    EXPECT_EQ(cliptest::TextOnClipboard(), L"ab");

    ASSERT_TRUE(cliptest::PutTextOnClipboard(L"first\r\nsecond"));
    SendMessageW(edit, EM_SETSEL, 0, 0);
    SendMessageW(edit, WM_PASTE, 0, 0);
    // The paste stops at the line break.
    EXPECT_EQ(Text(), L"firstcdbc");    // one line only
    // The cut took "ab" from position 0 and the paste put "first" there. One undo takes back both:
    // "firstcdbc" becomes "abcdbc".
    SendMessageW(edit, EM_UNDO, 0, 0);  // an insertion where the cut was extends its record
    EXPECT_EQ(Text(), L"abcdbc");
}

TEST_F(EditTest, AutoScrollKeepsTheCaretInViewAndWithoutItTheTextMustFit) {
    // A width of 60 is far too little for the 36 characters typed below.
    Make(ES_AUTOHSCROLL, L"", 60);
    const std::wstring longText = L"abcdefghijklmnopqrstuvwxyz0123456789";
    harness.Type(longText);
    EXPECT_EQ(Text(), longText);
    RECT client;
    GetClientRect(edit, &client);
    // The signed cast matters here, as the first character is expected left of the client area.
    const auto x = [&](UINT index) {
        return static_cast<short>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, index, 0)));
    };
    // Typing leaves the caret at the end, so the start of the text has scrolled out of view until
    // Home brings it back.
    EXPECT_LT(x(0), 0);
    EXPECT_LE(x(static_cast<UINT>(longText.size() - 1)), client.right);
    harness.Key(VK_HOME);
    EXPECT_GE(x(0), 0);

    // Make overwrites both handles, so the first pair of windows goes before the second is made.
    DestroyWindow(edit);
    DestroyWindow(parent);
    // Without ES_AUTOHSCROLL typing stops when the width is used up: some of the text gets in, the
    // rest is refused with EN_MAXTEXT.
    Make(0, L"", 60);
    harness.Type(longText);
    EXPECT_LT(Text().size(), longText.size());
    EXPECT_FALSE(Text().empty());
    const std::vector<WORD> codes = Notifications();
    EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());
}

TEST_F(EditTest, SelectionMessagesClampAndOrderTheirEnds) {
    Make(ES_AUTOHSCROLL, L"abcdef");
    // An end of -1 stands for the end of the text, here 6.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(Sel(), std::make_pair(DWORD{0}, DWORD{6}));
    // The ends are given in reverse, which leaves the caret at 2; the -1 case further down relies
    // on that.
    SendMessageW(edit, EM_SETSEL, 5, 2);
    EXPECT_EQ(Sel(), std::make_pair(DWORD{2}, DWORD{5}));
    // With null pointers the packed return value is the only result.
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(2, 5));
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);  // keeps the caret, drops the selection
    EXPECT_EQ(Sel(), std::make_pair(DWORD{2}, DWORD{2}));
    // The end is clamped from 100 to the text length of 6.
    SendMessageW(edit, EM_SETSEL, 1, 100);
    EXPECT_EQ(Sel(), std::make_pair(DWORD{1}, DWORD{6}));
    EXPECT_TRUE(SendMessageW(edit, EM_SCROLLCARET, 0, 0));
}

TEST_F(EditTest, FontDialogCodeAndReplaceSel) {
    Make(ES_AUTOHSCROLL, L"abc");
    EXPECT_EQ(SendMessageW(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    LOGFONTW lf{};
    lf.lfHeight = -20;
    wcscpy(lf.lfFaceName, L"Arial");
    HFONT font = CreateFontIndirectW(&lf);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), font);
    SendMessageW(edit, EM_SETSEL, 1, 2);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"XYZ"));
    EXPECT_EQ(Text(), L"aXYZc");
    // The caret ends up after the inserted text: 1 + 3 = 4.
    EXPECT_EQ(Sel(), std::make_pair(DWORD{4}, DWORD{4}));
    // WM_SETFONT does not hand the font over, so the test deletes it, and only once the control
    // using it is gone.
    DestroyWindow(edit);
    DeleteObject(font);
}

// SurfacePixel is 0x00RRGGBB; GetSysColor is 0x00BBGGRR.
uint32_t AsPixel(COLORREF color) {
    // RGB(0x12, 0x34, 0x56) is stored as 0x00563412 and comes out as 0x00123456, so the two kinds
    // of colour can be compared.
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

TEST_F(EditTest, TheSelectionShowsInTheHighlightWhileTheEditHasTheFocus) {
    Make(ES_AUTOHSCROLL, L"WWWW");
    SendMessageW(edit, EM_SETSEL, 0, -1);
    harness.PumpUntilIdle();
    // Halfway between the left edges of the first two characters, so the column runs through the
    // first "W".
    const int x = (static_cast<short>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, 0, 0))) +
                   static_cast<short>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, 1, 0)))) /
                  2;
    const uint32_t highlight = AsPixel(GetSysColor(COLOR_HIGHLIGHT));
    int highlighted = 0;
    // Adds one for each pixel in the column that has the exact highlight colour. The glyph's own
    // strokes cover some of them, so the test asks for more than zero and not for a fixed count.
    for (int y = 0; y < 16; ++y) highlighted += harness.SurfacePixel(edit, x, y) == highlight;
    EXPECT_GT(highlighted, 0);

    SetFocus(parent);
    harness.PumpUntilIdle();
    highlighted = 0;
    for (int y = 0; y < 16; ++y) highlighted += harness.SurfacePixel(edit, x, y) == highlight;
    EXPECT_EQ(highlighted, 0);  // hidden without ES_NOHIDESEL
}

// Blinking is drawn by our own control; the system's caret is not in the
// window's pixels.
TEST_F(EditTest, TheCaretBlinksOnTheClock) {
    // With no text nothing but the caret can change the pixel under test.
    Make(ES_AUTOHSCROLL, L"");
    const LRESULT pos = SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
    const int x = static_cast<short>(LOWORD(pos));
    // Four pixels below the top of the text line, to land within the caret's height.
    const int y = static_cast<short>(HIWORD(pos)) + 4;
    harness.PumpUntilIdle();
    const uint32_t shown = harness.SurfacePixel(edit, x, y);
    // Each advance of one blink time flips the caret: shown, hidden, shown. The colours are
    // compared with each other, not with a fixed value.
    harness.Advance(GetCaretBlinkTime());
    const uint32_t hidden = harness.SurfacePixel(edit, x, y);
    harness.Advance(GetCaretBlinkTime());
    EXPECT_NE(shown, hidden);
    EXPECT_EQ(harness.SurfacePixel(edit, x, y), shown);
    harness.Type(L"a");  // typing shows it at once, at its new place
    // Index 1 is the end of the one-character text, where the caret now stands.
    const int after = static_cast<short>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, 1, 0)));
    EXPECT_EQ(harness.SurfacePixel(edit, after, y), shown);
}

}  // namespace
}  // namespace usertest
