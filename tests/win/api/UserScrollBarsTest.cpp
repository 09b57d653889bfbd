// The standard scroll bars: state, clamping, visibility with WM_SIZE, and the
// scroll messages of clicks on their parts.
#include "support/UserTestSupport.h"

namespace usertest {
namespace {

using Button = winapi::harness::HeadlessHarness::Button;

class ScrollBarsTest : public UserTest {
protected:
    // A 200 x 100 popup at (100, 100).
    HWND Window(DWORD extraStyle = 0) {
        HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE | extraStyle, RECT{100, 100, 300, 200});
        harness.PumpUntilIdle();
        ClearLog();
        return hwnd;
    }

    // A client rectangle starts at (0, 0), so right and bottom are its width and height.
    static SIZE Client(HWND hwnd) {
        RECT r;
        GetClientRect(hwnd, &r);
        return SIZE{r.right, r.bottom};
    }

    // Sets range and page in one call, so the bar is judged once on the final values. SIF_POS is
    // not in the mask, so the 0 given for the position is not a request to scroll there. extraMask
    // adds flags such as SIF_DISABLENOSCROLL.
    static void SetBar(HWND hwnd, int bar, int min, int max, UINT page, UINT extraMask = 0) {
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | extraMask, min, max, page, 0, 0};
        SetScrollInfo(hwnd, bar, &si, TRUE);
    }
};

TEST_F(ScrollBarsTest, ABarAppearingOrGoingResizesTheClientAndSendsWmSizeAtOnce) {
    HWND hwnd = Window();
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // -1 stands for no WM_SIZE seen yet; no client width can equal it.
    int sizeDuringCall = -1;
    Handlers()[hwnd] = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        // The low word of lParam is the new client width. Returning no value below keeps the
        // handler a mere observer.
        if (m == WM_SIZE) sizeDuringCall = LOWORD(l);
        return std::nullopt;
    };

    SetBar(hwnd, SB_VERT, 0, 300, 100);
    EXPECT_EQ(sizeDuringCall, 200 - bar);  // sent inside SetScrollInfo
    EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(Client(hwnd).cx, 200 - bar);
    EXPECT_EQ(Count(hwnd, WM_SIZE), 1);

    // The page shrinks but the bar stays, so the client keeps its size and no further WM_SIZE may
    // come.
    SetBar(hwnd, SB_VERT, 0, 300, 50);  // still needed: nothing changes size
    EXPECT_EQ(Count(hwnd, WM_SIZE), 1);

    // The horizontal bar takes from the height and leaves the width alone, so each bar accounts
    // for one WM_SIZE of its own.
    EXPECT_TRUE(ShowScrollBar(hwnd, SB_HORZ, TRUE));
    EXPECT_EQ(Client(hwnd).cy, 100 - GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(Count(hwnd, WM_SIZE), 2);

    SetBar(hwnd, SB_VERT, 0, 0, 0);  // nothing to scroll: the bar goes
    EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(sizeDuringCall, 200);
    EXPECT_EQ(Count(hwnd, WM_SIZE), 3);
    // The surface has to follow the client back to the full width; the horizontal bar that is
    // still there costs height only.
    EXPECT_EQ(harness.SurfacePicture(hwnd).width, 200);
}

// A bar has something to scroll when max - min is greater than page - 1, with a page of 0 counting
// like 1. For 0..99 and a page of 100 that is 99 against 99, so no bar; for 0..100 it is 100
// against 99, so one step is left.
struct VisibilityCase {
    const char* name;
    int min;
    int max;
    UINT page;
    // SIF_DISABLENOSCROLL keeps the bar in place when there is nothing to scroll, instead of
    // taking it away.
    UINT extraMask;
    bool visible;
};

class ScrollBarVisibilityTest : public ScrollBarsTest,
                                public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(ScrollBarVisibilityTest, TheBarShowsExactlyWhenThereIsSomethingToScroll) {
    const VisibilityCase c = GetParam();
    // The window starts with the bar, so the cases without one prove that it is removed and not
    // merely that it never appeared.
    HWND hwnd = Window(WS_VSCROLL);
    SetBar(hwnd, SB_VERT, c.min, c.max, c.page, c.extraMask);
    EXPECT_EQ((GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VSCROLL) != 0, c.visible);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ScrollBarVisibilityTest,
                         ::testing::Values(VisibilityCase{"NoPage", 0, 10, 0, 0, true},
                                           VisibilityCase{"EmptyRange", 5, 5, 0, 0, false},
                                           VisibilityCase{"PageCoversAll", 0, 99, 100, 0, false},
                                           VisibilityCase{"OneStepLeft", 0, 100, 100, 0, true},
                                           VisibilityCase{"KeptDisabled", 0, 99, 100, SIF_DISABLENOSCROLL,
                                                          true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The highest position is max - (page - 1), or max without a page: 0..100 with a page of 10 ends
// at 100 - 9 = 91, and -50..-10 with a page of 5 at -10 - 4 = -14. Where the page is larger than
// the range that would fall below min, and min wins.
struct ClampCase {
    const char* name;
    int min;
    int max;
    UINT page;
    int requested;
    int expected;
};

class ScrollPosClampTest : public ScrollBarsTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ScrollPosClampTest, PositionsStayWithinTheRangeLessThePage) {
    const ClampCase c = GetParam();
    HWND hwnd = Window();
    SetBar(hwnd, SB_VERT, c.min, c.max, c.page);
    // Read rather than taken to be 0, as 0 lies outside ranges such as 10..20.
    const int before = GetScrollPos(hwnd, SB_VERT);
    // SetScrollPos returns the position before the call, whereas SetScrollInfo below returns the
    // one after clamping. Confusing the two would go unnoticed only where both are equal.
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, c.requested, TRUE), before);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), c.expected);
    // Asks for the same unclamped value again, so both ways of setting a position are held to the
    // same limit.
    SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, c.requested, 0};
    EXPECT_EQ(SetScrollInfo(hwnd, SB_VERT, &si, TRUE), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Positions, ScrollPosClampTest,
                         ::testing::Values(ClampCase{"Inside", 0, 100, 0, 40, 40},
                                           ClampCase{"AboveMaxWithoutPage", 0, 100, 0, 150, 100},
                                           ClampCase{"AboveMaxWithPage", 0, 100, 10, 150, 91},
                                           ClampCase{"ExactlyTheLastPage", 0, 100, 10, 91, 91},
                                           ClampCase{"BelowMin", 10, 20, 0, 5, 10},
                                           ClampCase{"NegativeRange", -50, -10, 5, 0, -14},
                                           ClampCase{"PageLargerThanRange", 0, 10, 50, 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollBarsTest, InfoAndRangeReadBackWhatWasSet) {
    HWND hwnd = Window(WS_HSCROLL);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(hwnd, SB_HORZ, &si));
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 100);  // the default range of a bar made with the window
    SetBar(hwnd, SB_HORZ, 5, 500, 50);
    SetScrollPos(hwnd, SB_HORZ, 60, TRUE);
    // Starts again from zeros, so that values left by the first read cannot pass for the result of
    // the second.
    si = SCROLLINFO{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(hwnd, SB_HORZ, &si));
    EXPECT_EQ(si.nMin, 5);
    EXPECT_EQ(si.nMax, 500);
    EXPECT_EQ(si.nPage, 50u);
    EXPECT_EQ(si.nPos, 60);
    // With no drag going on, the track position is the same as the position.
    EXPECT_EQ(si.nTrackPos, 60);
    int min = -1, max = -1;
    EXPECT_TRUE(GetScrollRange(hwnd, SB_HORZ, &min, &max));
    EXPECT_EQ(min, 5);
    EXPECT_EQ(max, 500);
    // A range of a single value leaves nothing to scroll, so the older call hides the bar as
    // SetScrollInfo does.
    EXPECT_TRUE(SetScrollRange(hwnd, SB_HORZ, 7, 7, TRUE));
    EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_HSCROLL);
    HWND bare = Window();
    // This window never had a bar, so there is no state to read and the call fails.
    EXPECT_FALSE(GetScrollInfo(bare, SB_VERT, &si));
    // SB_CTL is for a window that is itself a scroll bar control, which this one is not.
    EXPECT_EQ(SetScrollInfo(hwnd, SB_CTL, &si, TRUE), 0);
}

// Parts of a vertical bar over 0..300 with a page of 100 on a 200 x 100
// window at (100, 100): arrows 17 px, a track of 66 px, a thumb of 21 px.
struct PartCase {
    const char* name;
    // At 0 the thumb covers window y 17 to 37, right after the first arrow. At 201, the last
    // position (300 - 99), it covers 62 to 82, which leaves track above it to click on.
    int startPos;
    // With these metrics x = 191 is near the middle of the bar, which spans 183 to 199. The lower
    // arrow starts at y = 83.
    int barY;  // window y of the press, at x = 191
    // The low words of the WM_VSCROLL messages in the order of arrival.
    std::vector<WORD> codes;
};

class ScrollBarClickTest : public ScrollBarsTest, public ::testing::WithParamInterface<PartCase> {};

TEST_P(ScrollBarClickTest, AClickSendsThePartsCodeThenEndScroll) {
    const PartCase c = GetParam();
    HWND hwnd = Window();
    SetBar(hwnd, SB_VERT, 0, 300, 100);
    SetScrollPos(hwnd, SB_VERT, c.startPos, TRUE);
    // Setting up the bar has left messages in the log; only those of the click should remain.
    ClearLog();
    harness.Click(Button::Left, POINT{100 + 191, 100 + c.barY});
    std::vector<WORD> codes;
    for (const Recorded& r : Messages(hwnd, {WM_VSCROLL})) {
        codes.push_back(LOWORD(r.wParam));
        EXPECT_EQ(r.lParam, 0);  // a window's own bar
    }
    EXPECT_EQ(codes, c.codes);
    // Tracking has to give the mouse capture back by the time the button is up.
    EXPECT_EQ(GetCapture(), nullptr);
    // The bar lies outside the client area, so the press arrives as a non-client message with the
    // bar's hit code. at(0) throws if there is none, where [0] would read past the end.
    EXPECT_EQ(Count(hwnd, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Messages(hwnd, {WM_NCLBUTTONDOWN}).at(0).wParam, static_cast<WPARAM>(HTVSCROLL));
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ScrollBarClickTest,
    ::testing::Values(PartCase{"UpArrow", 0, 5, {SB_LINEUP, SB_ENDSCROLL}},
                      PartCase{"DownArrow", 0, 95, {SB_LINEDOWN, SB_ENDSCROLL}},
                      PartCase{"TrackBelowTheThumb", 0, 60, {SB_PAGEDOWN, SB_ENDSCROLL}},
                      PartCase{"TrackAboveTheThumb", 201, 20, {SB_PAGEUP, SB_ENDSCROLL}},
                      PartCase{"ThumbWithoutMoving", 0, 25, {SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollBarsTest, HoldingAnArrowRepeatsOnTheVirtualClock) {
    HWND hwnd = Window();
    SetBar(hwnd, SB_VERT, 0, 300, 100);
    const POINT down{100 + 191, 100 + 95};
    // The release is scripted before the press because Press returns only after the tracking has
    // ended; nothing after it could let go of the button.
    harness.ScriptRelease(Button::Left, down, 500);
    harness.Press(Button::Left, down);
    std::vector<WORD> codes;
    for (const Recorded& r : Messages(hwnd, {WM_VSCROLL})) codes.push_back(LOWORD(r.wParam));
    // At once, after 400 ms, after 450 ms; released at 500 ms.
    EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
    // Zero shows that the tracking took the release from the script and did not end for another
    // reason.
    EXPECT_EQ(harness.ScriptedEventsLeft(), 0u);
}

TEST_F(ScrollBarsTest, DraggingTheThumbTracksThenSetsThePosition) {
    HWND hwnd = Window();
    SetBar(hwnd, SB_VERT, 0, 300, 100);
    std::vector<int> trackPositions;
    // Checks during the drag that the position in the message matches the one GetScrollInfo gives.
    // The message has just 16 bits for it, which is enough for 0..201.
    Handlers()[hwnd] = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_VSCROLL && LOWORD(w) == SB_THUMBTRACK) {
            SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(h, SB_VERT, &si);
            EXPECT_EQ(si.nTrackPos, static_cast<int>(HIWORD(w)));
            trackPositions.push_back(HIWORD(w));
        }
        return std::nullopt;
    };
    // The thumb's free way is the system's: arrows and thumb are of its metrics.
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof(bar);
    ASSERT_TRUE(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &bar));
    // At the first position the thumb follows the first arrow; the second
    // arrow is as long.
    const int free = bar.rcScrollBar.bottom - bar.rcScrollBar.top - bar.xyThumbTop - bar.xyThumbBottom;
    // The first move of 15 px has to end short of the last position, or both moves would report
    // the same value.
    ASSERT_GT(free, 15);
    const int thumbTop = bar.rcScrollBar.top + bar.xyThumbTop;
    harness.ScriptMoveTo(POINT{291, thumbTop + 15}, 10);
    harness.ScriptMoveTo(POINT{291, thumbTop + free + 10}, 10);  // past the end of the track
    harness.ScriptRelease(Button::Left, POINT{291, thumbTop + free + 10}, 10);
    // The moves and the release are already scripted, as the whole drag runs inside this call. The
    // thumb is taken at its top edge, so the pointer's offset from thumbTop is the distance moved.
    harness.Press(Button::Left, POINT{291, thumbTop});
    // The press reports the start; 15 px of the free way cover their share
    // of 0..201 (rounded), and the whole way all of it.
    ASSERT_EQ(trackPositions.size(), 3u);
    EXPECT_EQ(trackPositions[0], 0);
    // Adding free / 2 before dividing rounds to the nearest. With a free way of 45 px it is (3015
    // + 22) / 45 = 67, a third of 201.
    EXPECT_EQ(trackPositions[1], (15 * 201 + free / 2) / free);
    // The pointer went 10 px too far, but the position stops at 300 - 100 + 1 = 201.
    EXPECT_EQ(trackPositions[2], 201);
    const auto codes = Messages(hwnd, {WM_VSCROLL});
    // Guards the index size() - 2 below.
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(LOWORD(codes[codes.size() - 2].wParam), SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(codes[codes.size() - 2].wParam), 201);
    EXPECT_EQ(LOWORD(codes.back().wParam), SB_ENDSCROLL);
    // The handler never calls SetScrollPos, so the position is unchanged although the drag
    // reported 201.
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 0);  // the window decides where to go
}

TEST_F(ScrollBarsTest, AQuickSecondClickOnAnArrowScrollsAgain) {
    HWND hwnd = Window();
    SetBar(hwnd, SB_VERT, 0, 300, 100);
    harness.Click(Button::Left, POINT{291, 195});
    // Same place and no time in between, so the second press arrives as WM_NCLBUTTONDBLCLK. It has
    // to start the tracking as a plain press does, or fast clicks on an arrow would lose every
    // other step.
    harness.Click(Button::Left, POINT{291, 195});
    std::vector<WORD> codes;
    for (const Recorded& r : Messages(hwnd, {WM_VSCROLL})) codes.push_back(LOWORD(r.wParam));
    EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(Count(hwnd, WM_NCLBUTTONDBLCLK), 1);
}

TEST_F(ScrollBarsTest, BarInfoGivesTheScreenRectangleArrowsAndThumbEnds) {
    HWND hwnd = Window();
    SetBar(hwnd, SB_VERT, 0, 300, 100);
    SCROLLBARINFO info{};
    // Has to be set before each use of the structure; the end of this test shows the call failing
    // without it.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &info));
    EXPECT_EQ(info.rcScrollBar.left, 300 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(info.rcScrollBar.right, 300);
    EXPECT_EQ(info.rcScrollBar.top, 100);
    EXPECT_EQ(info.rcScrollBar.bottom, 200);
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    EXPECT_EQ(info.xyThumbTop, arrow) << "at the first position the thumb follows the arrow";
    // dxyLineButton holds the length of the thumb here, not that of an arrow.
    EXPECT_EQ(info.xyThumbBottom - info.xyThumbTop, info.dxyLineButton) << "the thumb's length";
    const int track = 100 - 2 * arrow;
    // The thumb is to the track as the page is to the 301 values of 0..300. With 17 px arrows that
    // is 66 * 100 / 301 = 21; the tolerance of 1 leaves the rounding open.
    EXPECT_NEAR(info.dxyLineButton, track * 100 / 301, 1) << "a page of the range";
    EXPECT_EQ(info.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);

    // 201 is the last position for this range and page, so the thumb has to end exactly where the
    // lower arrow begins.
    SetScrollPos(hwnd, SB_VERT, 201, TRUE);
    ASSERT_TRUE(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &info));
    EXPECT_EQ(info.xyThumbBottom, 100 - arrow) << "at the last position it reaches the other arrow";

    // Asking about a bar the window lacks still succeeds; its absence shows in the state flags.
    ASSERT_TRUE(GetScrollBarInfo(hwnd, OBJID_HSCROLL, &info));
    EXPECT_NE(info.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u) << "no horizontal bar";
    info.cbSize = 0;
    EXPECT_FALSE(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &info)) << "the size is checked";
}

TEST_F(ScrollBarsTest, HitTestingNamesTheBars) {
    HWND hwnd = Window(WS_VSCROLL | WS_HSCROLL);
    // WM_NCHITTEST takes screen coordinates, hence the 100 added for the window's origin.
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(100 + 190, 150)), HTVSCROLL);
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(150, 100 + 90)), HTHSCROLL);
    // Inside both strips at once: the corner where the two bars meet belongs to neither and counts
    // as a size box.
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(100 + 190, 100 + 90)), HTSIZE);
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(150, 150)), HTCLIENT);
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(50, 50)), HTNOWHERE);
}

}  // namespace
}  // namespace usertest
