// Showing, moving, sizing and stacking; coordinates, hit testing, system
// metrics and the rectangle helpers.
#include "support/UserTestSupport.h"

#include <windowsx.h>

namespace usertest {
namespace {

// Adds a by-value window rectangle to the base fixture, so a test can use the result directly.
// SetWindowPosTest, AdjustWindowRectTest and SystemMetricsTest derive from it as well.
class GeometryTest : public UserTest {
protected:
    // The result is in screen coordinates even for a child window. hwnd must be a live window,
    // because r is filled only when GetWindowRect succeeds.
    static RECT WindowRect(HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r;
    }
};

// One SetWindowPos request and the messages it must cause, in order. The numbers only make sense
// against the start rectangle in the test, a window at 10, 10 that is 100 wide and 50 high.
struct PosCase {
    const char* name;
    // cx and cy are a width and a height, not the right and bottom edges that a RECT holds.
    int x, y, cx, cy;
    UINT flags;
    std::vector<UINT> messages;
};

class SetWindowPosTest : public GeometryTest, public ::testing::WithParamInterface<PosCase> {};

TEST_P(SetWindowPosTest, SendsChangingChangedAndOnlyTheSizeOrMoveThatHappened) {
    const PosCase c = GetParam();
    HWND hwnd = MakePopup(RECT{10, 10, 110, 60});
    // Creating the window causes messages too. Pumping before clearing the log leaves only what
    // the call under test sends.
    harness.PumpUntilIdle();
    ClearLog();
    // SWP_NOZORDER makes the null insert-after argument ignored; without it, null would mean
    // HWND_TOP and ask for a stacking change as well.
    EXPECT_TRUE(SetWindowPos(hwnd, nullptr, c.x, c.y, c.cx, c.cy, c.flags | SWP_NOZORDER | SWP_NOACTIVATE));
    // The vectors are compared element by element, so the order counts too. Messages outside the
    // four listed kinds are filtered out and cannot fail a case.
    EXPECT_EQ(MessageIds(hwnd, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}), c.messages);
}

// Each row differs from the start rectangle only in what it tests. "SizeIgnoredWithNoSize" passes
// 5 by 5, but SWP_NOSIZE keeps 100 by 50, so no WM_SIZE is expected. "NothingChanges" repeats the
// start rectangle, so only the question, WM_WINDOWPOSCHANGING, is sent and no changed message
// follows.
INSTANTIATE_TEST_SUITE_P(
    Requests, SetWindowPosTest,
    ::testing::Values(
        PosCase{"Move", 20, 30, 100, 50, 0, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
        PosCase{"Size", 10, 10, 80, 40, 0, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE}},
        PosCase{"Both", 0, 0, 80, 40, 0, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
        PosCase{"SizeIgnoredWithNoSize",
                20,
                30,
                5,
                5,
                SWP_NOSIZE,
                {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
        PosCase{"NothingChanges", 10, 10, 100, 50, 0, {WM_WINDOWPOSCHANGING}},
        PosCase{"NoChangingMessage", 20, 30, 100, 50, SWP_NOSENDCHANGING, {WM_WINDOWPOSCHANGED, WM_MOVE}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometryTest, TheChangingMessageMayAlterTheRequest) {
    HWND hwnd =
        MakePopup(RECT{10, 10, 110, 60}, [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
            if (m == WM_WINDOWPOSCHANGING) {
                auto* wp = reinterpret_cast<WINDOWPOS*>(l);
                // lParam points at the structure that the system reads again after the message, so
                // writing to it changes the request. The 400 asked for below becomes 150, while
                // the height of 100 passes through untouched.
                wp->cx = std::min(wp->cx, 150);  // a maximum width
            }
            return std::nullopt;
        });
    MoveWindow(hwnd, 10, 10, 400, 100, TRUE);
    const RECT r = WindowRect(hwnd);
    EXPECT_EQ(r.right - r.left, 150);
    EXPECT_EQ(r.bottom - r.top, 100);
    // The log was not cleared after creation, so it can hold earlier WM_SIZE entries; the last one
    // belongs to MoveWindow.
    const auto sizes = Messages(hwnd, {WM_SIZE});
    EXPECT_EQ(sizes.back().lParam, MAKELPARAM(150, 100));
}

TEST_F(GeometryTest, AWindowHandlingWindowPosChangedItselfGetsNoSizeOrMove) {
    HWND hwnd = MakePopup(RECT{10, 10, 110, 60}, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Answering here keeps the message from DefWindowProc, which is what turns
        // WM_WINDOWPOSCHANGED into WM_SIZE and WM_MOVE. The window still changes, but neither of
        // those two messages is sent.
        if (m == WM_WINDOWPOSCHANGED) return 0;
        return std::nullopt;
    });
    ClearLog();
    MoveWindow(hwnd, 0, 0, 50, 50, TRUE);
    EXPECT_EQ(Count(hwnd, WM_WINDOWPOSCHANGED), 1);
    EXPECT_EQ(Count(hwnd, WM_SIZE), 0);
    EXPECT_EQ(Count(hwnd, WM_MOVE), 0);
}

TEST_F(GeometryTest, MoveReportsTheClientOriginInParentCoordinates) {
    HWND frame = MakeWindow(WS_POPUP | WS_VISIBLE | WS_BORDER, RECT{100, 100, 300, 300});
    HWND child = MakeChild(frame, RECT{10, 20, 60, 70});
    ClearLog();
    // The size stays 200 by 200, so only the position changes. WM_MOVE carries the client origin,
    // one border pixel inside the window: 120 + 1 and 130 + 1.
    MoveWindow(frame, 120, 130, 200, 200, TRUE);
    EXPECT_EQ(Messages(frame, {WM_MOVE}).at(0).lParam, MAKELPARAM(121, 131));  // inside the border
    MoveWindow(child, 15, 25, 50, 50, TRUE);
    EXPECT_EQ(Messages(child, {WM_MOVE}).at(0).lParam, MAKELPARAM(15, 25));
    const RECT r = WindowRect(child);
    // The child's position counts from the parent's client origin, not from its window corner, so
    // the screen position is 121 + 15 = 136 across and 131 + 25 = 156 down.
    EXPECT_EQ(r.left, 121 + 15);
    EXPECT_EQ(r.top, 131 + 25);
}

TEST_F(GeometryTest, ZOrderFollowsCreationAndSetWindowPos) {
    HWND frame = MakePopup(RECT{0, 0, 300, 300});
    HWND a = MakeChild(frame, RECT{0, 0, 100, 100});
    // The two children overlap from 50 to 100 on both axes. The point 75, 75 lies in both, so a
    // hit test there tells which one is on top.
    HWND b = MakeChild(frame, RECT{50, 50, 150, 150});
    EXPECT_EQ(WindowFromPoint(POINT{75, 75}), a);  // the first child is on top
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // GW_CHILD returns the child at the top of the stacking order, which makes it a second check
    // beside the hit test.
    EXPECT_EQ(GetWindow(frame, GW_CHILD), b);
    EXPECT_EQ(WindowFromPoint(POINT{75, 75}), b);
    SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(frame, GW_CHILD), a);
    // The second argument names the window to be placed behind. Both children keep their
    // rectangles, so only the order changes, and GW_HWNDNEXT then steps down from b to a.
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // below b
    EXPECT_EQ(GetWindow(frame, GW_CHILD), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
}

TEST_F(GeometryTest, TopmostWindowsStayAboveTheOthers) {
    HWND topmost = MakePopup(RECT{0, 0, 100, 100});
    SetWindowPos(topmost, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(GetWindowLongPtrW(topmost, GWL_EXSTYLE) & WS_EX_TOPMOST);
    HWND later = MakePopup(RECT{0, 0, 100, 100});
    // HWND_TOP raises a window only within its own group. An ordinary window therefore stays
    // behind a topmost one, although both cover the same rectangle.
    SetWindowPos(later, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), topmost);
    EXPECT_EQ(GetTopWindow(nullptr), topmost);
    SetWindowPos(topmost, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(GetWindowLongPtrW(topmost, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Leaving the topmost group puts a window in front of the ordinary ones, so the other window
    // has to be raised again before it can be hit.
    SetWindowPos(later, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), later);
}

TEST_F(GeometryTest, ShowWindowReportsThePreviousVisibilityAndActivatesOnlyWhenAsked) {
    HWND first = MakePopup(RECT{0, 0, 10, 10});
    // Created without WS_VISIBLE, so it starts hidden and the first popup stays active.
    HWND second = MakeWindow(WS_POPUP, RECT{20, 0, 30, 10});
    EXPECT_EQ(GetActiveWindow(), first);
    ClearLog();
    // The return value is the earlier visibility, not success: FALSE here means that the window
    // was hidden. SW_SHOWNA shows it without activating it.
    EXPECT_FALSE(ShowWindow(second, SW_SHOWNA));
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(Messages(second, {WM_SHOWWINDOW}).at(0).wParam, static_cast<WPARAM>(TRUE));
    EXPECT_TRUE(ShowWindow(second, SW_SHOW));
    EXPECT_EQ(GetActiveWindow(), first);  // already visible: left alone
    EXPECT_TRUE(ShowWindow(second, SW_HIDE));
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_FALSE(ShowWindow(second, SW_SHOW));
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_TRUE(ShowWindow(second, SW_HIDE));
    EXPECT_EQ(GetActiveWindow(), first);  // hiding the active window activates another
    EXPECT_FALSE(ShowWindow(second, SW_HIDE));
    // The four are SW_SHOWNA, the first SW_HIDE, the SW_SHOW after it and the second SW_HIDE.
    // Showing a visible window or hiding a hidden one sends nothing.
    EXPECT_EQ(Count(second, WM_SHOWWINDOW), 4);
}

TEST_F(GeometryTest, VisibilityIsInherited) {
    HWND frame = MakeWindow(WS_POPUP, RECT{0, 0, 100, 100});
    HWND child = MakeChild(frame, RECT{0, 0, 10, 10});
    // WS_VISIBLE is the child's own bit and is set even under a hidden parent. IsWindowVisible
    // also asks the ancestors, so it turns true only once the frame is shown.
    EXPECT_TRUE(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(IsWindowVisible(child));
    ShowWindow(frame, SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), child);
    ShowWindow(child, SW_HIDE);
    // WindowFromPoint skips hidden windows, so the point falls through to the frame behind the
    // child.
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), frame);
    EXPECT_EQ(ChildWindowFromPoint(frame, POINT{5, 5}), child);  // hidden children count here
}

TEST_F(GeometryTest, MaximizeRestoreAndMinimizeReportTheirSizeTypes) {
    HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 300});
    ClearLog();
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(frame));
    // The client fills the screen's width; a frame, where the system draws
    // one, lies outside it.
    RECT client{};
    GetClientRect(frame, &client);
    // A client rectangle starts at 0, so its right edge is its width. The origin check below then
    // places that width at the left edge of the screen.
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    EXPECT_EQ(origin.x, 0);
    RECT r;
    EXPECT_EQ(Messages(frame, {WM_SIZE}).back().wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
    ShowWindow(frame, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(frame));
    // Restoring brings back the rectangle from before maximizing, with left 100 and right 400 as
    // at creation.
    r = WindowRect(frame);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right, 400);
    EXPECT_EQ(Messages(frame, {WM_SIZE}).back().wParam, static_cast<WPARAM>(SIZE_RESTORED));
    ShowWindow(frame, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(frame));
    EXPECT_EQ(Messages(frame, {WM_SIZE}).back().wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    ShowWindow(frame, SW_RESTORE);
    EXPECT_FALSE(IsIconic(frame));
}

TEST_F(GeometryTest, PointsMapBetweenWindowsAndTheScreen) {
    HWND frame = MakePopup(RECT{100, 100, 400, 400});
    HWND child = MakeChild(frame, RECT{10, 20, 110, 120});
    HWND grandchild = MakeChild(child, RECT{5, 5, 50, 50});
    POINT pt{1, 2};
    // Each level adds its own offset: 100 + 10 + 5 + 1 = 116 across and 100 + 20 + 5 + 2 = 127
    // down.
    ClientToScreen(grandchild, &pt);
    EXPECT_EQ(pt.x, 100 + 10 + 5 + 1);
    EXPECT_EQ(pt.y, 100 + 20 + 5 + 2);
    // pt still holds the screen position 116, 127. The child's client area starts at 110, 120,
    // which leaves 6, 7.
    ScreenToClient(child, &pt);
    EXPECT_EQ(pt.x, 6);
    EXPECT_EQ(pt.y, 7);
    POINT points[2] = {{0, 0}, {3, 4}};
    // The grandchild lies at 10 + 5 = 15 and 20 + 5 = 25 inside the frame, so 3, 4 becomes 18, 29.
    // The same offset is returned, with the horizontal part in the low word and the vertical part
    // in the high word.
    const int offset = MapWindowPoints(grandchild, frame, points, 2);
    EXPECT_EQ(points[1].x, 18);
    EXPECT_EQ(points[1].y, 29);
    // The words are unsigned but the offsets may be negative, so they need the cast to short: an
    // offset of -100 would otherwise read as 65436.
    EXPECT_EQ(static_cast<short>(LOWORD(offset)), 15);
    EXPECT_EQ(static_cast<short>(HIWORD(offset)), 25);
    POINT back{0, 0};
    MapWindowPoints(nullptr, frame, &back, 1);  // from the screen
    EXPECT_EQ(back.x, -100);
}

// A style pair and the frame widths that AdjustWindowRectEx must add for it.
struct AdjustCase {
    const char* name;
    DWORD style;
    DWORD exStyle;
    RECT insets;  // left, top, right, bottom added around the client
};

class AdjustWindowRectTest : public GeometryTest, public ::testing::WithParamInterface<AdjustCase> {};

TEST_P(AdjustWindowRectTest, AddsTheFrameOfTheStyle) {
    const AdjustCase c = GetParam();
    // A client area of 100 by 100 with its corner at 100, 100. Subtracting those edges gives the
    // insets directly: a left edge of 97 means a frame of 3.
    RECT r{100, 100, 200, 200};
    ASSERT_TRUE(AdjustWindowRectEx(&r, c.style, FALSE, c.exStyle));
    EXPECT_EQ(100 - r.left, c.insets.left);
    EXPECT_EQ(100 - r.top, c.insets.top);
    EXPECT_EQ(r.right - 200, c.insets.right);
    EXPECT_EQ(r.bottom - 200, c.insets.bottom);
    // A window of that style with that window rectangle has that client size.
    HWND hwnd = MakeWindow(c.style | (c.style & WS_CHILD ? 0 : WS_POPUP), r,
                           c.style & WS_CHILD ? MakePopup(RECT{0, 0, 400, 400}) : nullptr, {}, c.exStyle);
    RECT client;
    GetClientRect(hwnd, &client);
    // The overlapped case has neither bit. Its window was made with WS_POPUP added, which is not
    // the style measured above, so its client size is not compared.
    if (c.style & (WS_CHILD | WS_POPUP)) {
        EXPECT_EQ(client.right, 100);
        EXPECT_EQ(client.bottom, 100);
    }
}

// WS_CAPTION includes the dialog frame, so its top inset is 3 for the frame plus 23 for the
// caption, 26 in all. The latter number matches the SM_CYCAPTION row in the metrics table below.
INSTANTIATE_TEST_SUITE_P(
    Styles, AdjustWindowRectTest,
    ::testing::Values(AdjustCase{"PlainPopup", WS_POPUP, 0, RECT{0, 0, 0, 0}},
                      AdjustCase{"Border", WS_POPUP | WS_BORDER, 0, RECT{1, 1, 1, 1}},
                      AdjustCase{"DialogFrame", WS_POPUP | WS_DLGFRAME, 0, RECT{3, 3, 3, 3}},
                      AdjustCase{"ThickFrame", WS_POPUP | WS_THICKFRAME, 0, RECT{4, 4, 4, 4}},
                      AdjustCase{"Caption", WS_POPUP | WS_CAPTION, 0, RECT{3, 26, 3, 3}},
                      AdjustCase{"ClientEdgeChild", WS_CHILD, WS_EX_CLIENTEDGE, RECT{2, 2, 2, 2}},
                      AdjustCase{"OverlappedFramedByTheDesktop", WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MetricCase {
    const char* name;
    int index;
    int value;
};

class SystemMetricsTest : public GeometryTest, public ::testing::WithParamInterface<MetricCase> {};

TEST_P(SystemMetricsTest, HasTheDocumentedFixedValue) {
    EXPECT_EQ(GetSystemMetrics(GetParam().index), GetParam().value);
}

// The expected numbers describe a single 1920 by 1080 screen at 0, 0, and the suite needs an
// environment that reports it. "Unknown" checks that an index without a metric gives 0.
INSTANTIATE_TEST_SUITE_P(
    Metrics, SystemMetricsTest,
    ::testing::Values(MetricCase{"CxScreen", SM_CXSCREEN, 1920}, MetricCase{"CyScreen", SM_CYSCREEN, 1080},
                      MetricCase{"XVirtualScreen", SM_XVIRTUALSCREEN, 0},
                      MetricCase{"YVirtualScreen", SM_YVIRTUALSCREEN, 0},
                      MetricCase{"CxVirtualScreen", SM_CXVIRTUALSCREEN, 1920},
                      MetricCase{"CxVScroll", SM_CXVSCROLL, 17}, MetricCase{"CyHScroll", SM_CYHSCROLL, 17},
                      MetricCase{"CyCaption", SM_CYCAPTION, 23}, MetricCase{"CxFrame", SM_CXFRAME, 4},
                      MetricCase{"CyFrame", SM_CYFRAME, 4}, MetricCase{"CxBorder", SM_CXBORDER, 1},
                      MetricCase{"CxEdge", SM_CXEDGE, 2}, MetricCase{"CxDoubleClick", SM_CXDOUBLECLK, 4},
                      MetricCase{"CyDoubleClick", SM_CYDOUBLECLK, 4}, MetricCase{"CxDrag", SM_CXDRAG, 4},
                      MetricCase{"CyDrag", SM_CYDRAG, 4}, MetricCase{"MouseButtons", SM_CMOUSEBUTTONS, 3},
                      MetricCase{"Unknown", 9999, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometryTest, SystemParametersHaveTheirDefaults) {
    // The flags start with all bits set, so a call that succeeds without filling the structure
    // fails the check of the high contrast bit. The size member must be set before the call.
    HIGHCONTRASTW hc{sizeof(hc), 0xFFFFFFFF, nullptr};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0));
    EXPECT_EQ(hc.dwFlags & HCF_HIGHCONTRASTON, 0u);
    UINT value = 0;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &value, 0));
    EXPECT_EQ(value, 400u);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETMOUSEHOVERWIDTH, 0, &value, 0));
    EXPECT_EQ(value, 4u);
    RECT work;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.right, 1920);
    // An action code that is not supported must be refused, not answered with success and an
    // unchanged value.
    EXPECT_FALSE(SystemParametersInfoW(0x7777, 0, &value, 0));
    EXPECT_EQ(GetDoubleClickTime(), 500u);
    EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"anything"), nullptr);
}

struct RectCase {
    const char* name;
    RECT a;
    RECT b;
    BOOL intersects;
    RECT intersection;
    RECT unionRect;
};

// Takes the plain gtest base instead of UserTest, since the rectangle helpers need no window.
class RectHelpersTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectHelpersTest, IntersectAndUnionAsWindowsDoes) {
    const RectCase c = GetParam();
    // Prefilled with -1 so that the cases without an intersection prove that the zeros were really
    // written.
    RECT out{-1, -1, -1, -1};
    EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.intersects);
    EXPECT_TRUE(EqualRect(&out, &c.intersection));
    UnionRect(&out, &c.a, &c.b);
    EXPECT_TRUE(EqualRect(&out, &c.unionRect));
}

// Right and bottom edges are exclusive, so rectangles that share only x = 10 do not intersect.
// UnionRect ignores an empty rectangle: "OneEmpty" gives 2, 2, 4, 4 and does not stretch back to
// 0, 0. "Apart" shows that the union also covers the gap.
INSTANTIATE_TEST_SUITE_P(
    Rects, RectHelpersTest,
    ::testing::Values(
        RectCase{"Overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}},
        RectCase{"OnlyTouching", {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}},
        RectCase{"Inside", {0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {2, 2, 4, 4}, {0, 0, 10, 10}},
        RectCase{"OneEmpty", {0, 0, 0, 0}, {2, 2, 4, 4}, FALSE, {0, 0, 0, 0}, {2, 2, 4, 4}},
        RectCase{"Apart", {0, 0, 1, 1}, {5, 5, 6, 6}, FALSE, {0, 0, 0, 0}, {0, 0, 6, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectHelpers, SubtractPointInsideAndTheSmallOnes) {
    RECT r;
    const RECT whole{0, 0, 10, 10}, leftPart{0, 0, 4, 10}, middle{3, 3, 6, 6};
    // The part taken away spans the full height, so what remains, 4 to 10 across, is still a
    // rectangle.
    EXPECT_TRUE(SubtractRect(&r, &whole, &leftPart));
    EXPECT_EQ(r.left, 4);
    EXPECT_TRUE(SubtractRect(&r, &whole, &middle));  // not a rectangle: unchanged
    EXPECT_TRUE(EqualRect(&r, &whole));
    EXPECT_FALSE(SubtractRect(&r, &leftPart, &whole));  // nothing left
    EXPECT_TRUE(IsRectEmpty(&r));
    EXPECT_TRUE(PtInRect(&whole, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&whole, POINT{10, 5}));  // right edge excluded
    EXPECT_FALSE(IsRectEmpty(&whole));
    // 1, 2, 3, 4 moved by 10, 20 is 11, 22, 13, 24. Inflating by 1, 2 pushes every edge outwards
    // and gives 10, 20, 14, 26.
    SetRect(&r, 1, 2, 3, 4);
    OffsetRect(&r, 10, 20);
    InflateRect(&r, 1, 2);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 14);
    EXPECT_EQ(r.bottom, 26);
    EXPECT_FALSE(IntersectRect(nullptr, &r, &r));
}

TEST_F(GeometryTest, TopLevelWindowsHaveNativeWindowsThatFollowThem) {
    HWND popup = MakeWindow(WS_POPUP, RECT{0, 0, 50, 50}, nullptr, {}, WS_EX_TOOLWINDOW);
    EXPECT_FALSE(harness.NativeWindowShown(popup));
    ShowWindow(popup, SW_SHOWNA);
    EXPECT_TRUE(harness.NativeWindowShown(popup));
    HWND child = MakeChild(popup, RECT{0, 0, 10, 10});
    // A child inside a popup has no native window of its own. A child of the desktop, tested next,
    // does get one, like a top-level window.
    EXPECT_FALSE(harness.NativeWindowShown(child));
    HWND desktopChild = MakeWindow(WS_CHILD | WS_VISIBLE, RECT{300, 300, 350, 350}, GetDesktopWindow());
    EXPECT_TRUE(harness.NativeWindowShown(desktopChild));
    EXPECT_EQ(GetParent(desktopChild), GetDesktopWindow());
    const HWND active = GetActiveWindow();
    // SWP_NOACTIVATE is left out on purpose, so the call would be free to activate an ordinary
    // top-level window.
    SetWindowPos(desktopChild, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetActiveWindow(), active);  // a child of the desktop is never activated
    // 310, 310 lies inside the desktop child, which spans 300 to 350. It must receive the button
    // message without becoming active.
    harness.Click(winapi::harness::HeadlessHarness::Button::Left, POINT{310, 310});
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_EQ(Count(desktopChild, WM_LBUTTONDOWN), 1);
}

}  // namespace
}  // namespace usertest
