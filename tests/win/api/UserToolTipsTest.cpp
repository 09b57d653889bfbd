// The tool-tip control: its tools, the tip that the relayed mouse brings up
// after the initial delay, and what hides it again.
#include "support/UserTestSupport.h"

#include <commctrl.h>

#include <string>

namespace usertest {
namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// The owner's client area is 300 by 200, which leaves room beside the tool for a pointer that is
// in the window but off the tool.
const RECT kTool{20, 20, 120, 80};  // in the owner's client area

// The owner's handler relays its mouse messages to the tip, and that is the tip's only source of
// mouse news. A test first calls MakeTip, then AddTool, then moves the pointer with the harness
// and advances the clock.
class ToolTipsTest : public UserTest {
public:
    void SetUp() override {
        // Registers the tool-tip window class; without it MakeTip could not create the control.
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&icc));
        owner = MakePopup(RECT{100, 100, 400, 300}, [this](HWND h, UINT m, WPARAM w, LPARAM l) {
            // The tip is created after the owner, so mouse messages that arrive before MakeTip
            // find a null handle and are not relayed.
            if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && tip) {
                // Rebuilds the MSG that TTM_RELAYEVENT expects. It may live on the stack because
                // the send returns only after the control has read it.
                MSG msg{h, m, w, l, 0, POINT{}};
                SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
            }
            // An empty answer leaves the message to its usual handling; the relay merely listens.
            return std::optional<LRESULT>();
        });
        SetForegroundWindow(owner);
        harness.PumpUntilIdle();
    }

    // Stores the handle in `tip`, which switches the relay on. TTS_ALWAYSTIP makes the tip
    // independent of whether the owner is active; `style` adds to the fixed styles.
    HWND MakeTip(DWORD style = 0) {
        tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX | style,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, nullptr,
                              nullptr);
        EXPECT_NE(tip, nullptr);
        return tip;
    }

    // The window and the id together identify the tool. The flags stay zero, so the control does
    // not subclass the owner, and the tip reacts only to the relayed messages. Needs a tip from
    // MakeTip.
    BOOL AddTool(const wchar_t* text, UINT_PTR id = 1, RECT rect = kTool) {
        TOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.hwnd = owner;
        info.uId = id;
        info.rect = rect;
        // The structure also serves for reading text and therefore takes a non-const pointer;
        // adding a tool only reads from it.
        info.lpszText = const_cast<wchar_t*>(text);
        return static_cast<BOOL>(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    }

    // The client point 60,50 lies well inside kTool, which spans 20 to 120 across and 20 to 80
    // down.
    POINT InTool() const { return harness.ScreenPoint(owner, 60, 50); }

    // Rests on the tool until the tip shows; its window rectangle.
    RECT ShowTip() {
        harness.MoveTo(InTool());
        // The default initial delay equals the double-click time; the 200 on top are a margin. To
        // show the tip a second time, a test must first move the pointer off the tool.
        harness.Advance(GetDoubleClickTime() + 200);
        EXPECT_TRUE(IsWindowVisible(tip));
        RECT r{};
        GetWindowRect(tip, &r);
        return r;
    }

    HWND owner = nullptr;
    // Null until MakeTip, and replaced by each further call.
    HWND tip = nullptr;
};

TEST_F(ToolTipsTest, ToolsAreCountedFoundAndDeleted) {
    MakeTip();
    EXPECT_TRUE(AddTool(L"first", 1));
    EXPECT_TRUE(AddTool(L"second", 2, RECT{130, 20, 200, 80}));
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    // TTM_GETTOOLINFOW is not told the size of the buffer; 80 characters is the customary maximum
    // for it.
    wchar_t text[80] = {};
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = owner;
    info.uId = 2;
    info.lpszText = text;
    ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(std::wstring(text), L"second");
    EXPECT_EQ(info.rect.left, 130);
    EXPECT_EQ(info.rect.bottom, 80);
    // Changing the id is enough to address the other tool, since the owner in `info` stays the
    // same.
    info.uId = 1;
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    // The same id that was just deleted is no longer found, which shows that the right one of the
    // two tools is gone.
    EXPECT_FALSE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
}

TEST_F(ToolTipsTest, TheTipComesAfterTheInitialDelayBelowThePointer) {
    MakeTip();
    AddTool(L"Tip text");
    harness.MoveTo(InTool());
    // Half the delay must not be enough. The second step completes the delay and adds the margin.
    harness.Advance(GetDoubleClickTime() / 2);
    EXPECT_FALSE(IsWindowVisible(tip));
    harness.Advance(GetDoubleClickTime() / 2 + 200);
    ASSERT_TRUE(IsWindowVisible(tip));
    RECT r;
    GetWindowRect(tip, &r);
    // The tip must lie under the pointer without touching its height, but within 40 pixels of it.
    EXPECT_GT(r.top, InTool().y);
    EXPECT_LT(r.top, InTool().y + 40);
    EXPECT_NEAR(r.left, InTool().x, 30);
    EXPECT_NE(GetWindowLongPtrW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // Showing a tip must not take the activation away from the window the user works in.
    EXPECT_NE(GetActiveWindow(), tip);
}

// One way to hide a visible tip. A plain function pointer is enough because the lambdas capture
// nothing and get all they need as arguments.
struct HideCase {
    const char* name;
    void (*hide)(ToolTipsTest& test, winapi::harness::HeadlessHarness& harness, HWND owner, HWND tip);
};

class ToolTipHideTest : public ToolTipsTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(ToolTipHideTest, TheTipHides) {
    MakeTip();
    AddTool(L"Tip text");
    // ShowTip itself expects the tip to be visible, so the final check cannot pass just because no
    // tip ever came up.
    ShowTip();
    GetParam().hide(*this, harness, owner, tip);
    EXPECT_FALSE(IsWindowVisible(tip));
}

// The auto-pop case leaves the pointer at rest and waits ten double-click times, which is the
// default showing time, plus a margin.
INSTANTIATE_TEST_SUITE_P(
    Ways, ToolTipHideTest,
    ::testing::Values(
        HideCase{"WhenThePointerLeavesTheTool",
                 [](ToolTipsTest&, auto& harness, HWND owner, HWND) {
                     // Beside the tool but still in the owner's client area, so the owner hears
                     // this move and relays it.
                     harness.MoveTo(harness.ScreenPoint(owner, 200, 150));
                     harness.Advance(200);
                 }},
        HideCase{"WhenThePointerLeavesTheWindow",
                 [](ToolTipsTest&, auto& harness, HWND owner, HWND) {
                     // Beyond the owner's width of 300: the owner gets no further mouse move to
                     // relay, so the control must notice the departure in another way. More time
                     // is allowed for that.
                     harness.MoveTo(harness.ScreenPoint(owner, 500, 150));
                     harness.Advance(500);
                 }},
        HideCase{"OnAClickAndDoesNotComeBack",
                 [](ToolTipsTest& test, auto& harness, HWND, HWND) {
                     harness.Click(Button::Left, test.InTool());
                     // Rests a whole initial delay on the tool after the click, long enough for a
                     // tip to return if the click had merely hidden it.
                     harness.Advance(GetDoubleClickTime() + 200);
                 }},
        HideCase{"AfterTheAutoPopTime",
                 [](ToolTipsTest&, auto& harness, HWND, HWND) { harness.Advance(10 * GetDoubleClickTime() + 500); }},
        HideCase{"WhenDeactivated",
                 [](ToolTipsTest&, auto& harness, HWND, HWND tip) {
                     SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
                     harness.PumpUntilIdle();
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolTipsTest, AnInactiveControlShowsNothing) {
    MakeTip();
    AddTool(L"Tip text");
    // Deactivated before the pointer arrives, unlike the hide case, where a tip is already up.
    SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
    harness.MoveTo(InTool());
    harness.Advance(GetDoubleClickTime() + 200);
    EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(ToolTipsTest, TheMaximumWidthWrapsTheText) {
    MakeTip();
    AddTool(L"A rather long text that takes more than one line when the width is limited");
    const RECT oneLine = ShowTip();
    // The pointer has to leave the tool first; otherwise the second ShowTip would not be a new
    // visit with a new tip.
    harness.MoveTo(harness.ScreenPoint(owner, 200, 150));
    // Returns the previous limit, and -1 stands for none.
    EXPECT_EQ(SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 100), -1);
    EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 100);
    const RECT wrapped = ShowTip();
    EXPECT_LT(wrapped.right - wrapped.left, oneLine.right - oneLine.left);
    // The limit applies to the text, so the window may be somewhat wider; 20 pixels are allowed
    // for margins and border.
    EXPECT_LE(wrapped.right - wrapped.left, 100 + 20);
    EXPECT_GT(wrapped.bottom - wrapped.top, oneLine.bottom - oneLine.top);
}

TEST_F(ToolTipsTest, AFontSetWithWmSetFontMeasuresTheTip) {
    MakeTip();
    AddTool(L"Tip text");
    const RECT normal = ShowTip();
    harness.MoveTo(harness.ScreenPoint(owner, 200, 150));
    LOGFONTW lf{};
    // A negative height asks for a character height of 30 rather than a cell height.
    lf.lfHeight = -30;
    wcscpy(lf.lfFaceName, L"DejaVu Sans");
    HFONT big = CreateFontIndirectW(&lf);
    SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    DeleteObject(big);  // the control keeps a copy of its own
    LOGFONTW kept{};
    // Works on the handle the control reports, after `big` has been deleted. Had the control kept
    // that handle, this query would fail.
    ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(tip, WM_GETFONT, 0, 0)), sizeof(kept), &kept));
    EXPECT_EQ(kept.lfHeight, -30);
    const RECT large = ShowTip();
    EXPECT_GT(large.bottom - large.top, normal.bottom - normal.top);
}

TEST_F(ToolTipsTest, ABalloonIsLargerThanAPlainTipOfTheSameText) {
    MakeTip();
    AddTool(L"Tip text");
    const RECT plain = ShowTip();
    DestroyWindow(tip);
    // `tip` still names the destroyed window, and the owner relays this move to it. That does no
    // harm, as a send to a dead window just answers 0.
    harness.MoveTo(harness.ScreenPoint(owner, 200, 150));
    MakeTip(TTS_BALLOON);
    AddTool(L"Tip text");
    const RECT balloon = ShowTip();
    EXPECT_GT(balloon.bottom - balloon.top, plain.bottom - plain.top);
    EXPECT_GE(balloon.right - balloon.left, plain.right - plain.left);
}

// Our layer's own drawing: the stem rises from the body to the pointer.
TEST_F(ToolTipsTest, TheBalloonsStemPointsAtThePointer) {
    MakeTip(TTS_BALLOON);
    AddTool(L"Tip text");
    const RECT r = ShowTip();
    const auto picture = harness.ComposedPicture(tip);
    const COLORREF info = GetSysColor(COLOR_INFOBK);
    // A COLORREF keeps red in its lowest byte, the picture in its third. For example 0xE1FFFF,
    // with red 255 and blue 225, becomes 0xFFFFE1.
    const uint32_t face = (GetRValue(info) << 16) | (GetGValue(info) << 8) | GetBValue(info);
    // The pointer's position measured from the left edge of the tip's window, as the picture
    // starts at that edge.
    const int apexX = InTool().x - r.left;
    EXPECT_EQ(r.top, InTool().y);           // the apex is at the pointer
    EXPECT_NE(picture.At(0, 0), face);      // beside the stem lies no balloon
    EXPECT_EQ(picture.At(apexX + 2, 10), face);  // inside the stem
    // The middle of the picture lies in the body, so body and stem must be filled with the same
    // colour.
    EXPECT_EQ(picture.At(picture.width / 2, picture.height / 2), face);
}

}  // namespace
}  // namespace usertest
