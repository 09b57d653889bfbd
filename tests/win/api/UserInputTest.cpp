// Input state: capture, focus, activation, cursor, mouse tracking, double
// clicks, key state and the parameters of input messages.
#include "support/UserTestSupport.h"

#include <commctrl.h>
#include <windowsx.h>

namespace usertest {
namespace {

using Button = winapi::harness::HeadlessHarness::Button;
using RawKind = winapi::harness::HeadlessHarness::RawKind;

// Shared fixture for the tests of this file. A test builds windows, drives them through the
// harness with pointer and key events, then queries the log of received messages. ClearLog is
// called after the setup steps, because creating, showing and focusing windows also logs messages
// that would upset the exact counts and orders expected later.
class InputTest : public UserTest {
protected:
    // A 200 x 200 popup at (100, 100) of the screen, shown and painted.
    HWND Frame(Handler handler = {}) {
        // The tests depend on this position: screen point (150, 160) is client point (50, 60) of
        // the frame, and anything below 100 or from 300 on lies outside it.
        HWND hwnd = MakePopup(RECT{100, 100, 300, 300}, std::move(handler));
        // Showing and painting leave messages behind. They are drained here so that they do not
        // mix with the input a test is about.
        harness.PumpUntilIdle();
        return hwnd;
    }
};

// Capture goes from nobody to a, to b, and back to nobody. Only a window that loses the capture is
// notified, so three calls give two messages: a is told of b, and b is told of no successor.
TEST_F(InputTest, CaptureChangesTellTheLosingWindowWhoTookIt) {
    HWND frame = Frame();
    HWND a = MakeChild(frame, RECT{0, 0, 50, 50});
    HWND b = MakeChild(frame, RECT{60, 0, 110, 50});
    ClearLog();
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(GetCapture(), a);
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // With a null window the query covers the messages of all windows, which is what makes the
    // order between a and b visible.
    const auto changes = Messages(nullptr, {WM_CAPTURECHANGED});
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].hwnd, a);
    EXPECT_EQ(changes[0].lParam, reinterpret_cast<LPARAM>(b));
    EXPECT_EQ(changes[1].hwnd, b);
    EXPECT_EQ(changes[1].lParam, 0);
    EXPECT_EQ(harness.PointerGrab(), nullptr);
}

// Child a starts at client (50, 50), so its origin on the screen is (150, 150). A move to (110,
// 120) must therefore reach it as (-40, -30), although the pointer is over b.
TEST_F(InputTest, TheCaptureWindowGetsAllMouseInputInItsOwnCoordinates) {
    HWND frame = Frame();
    HWND a = MakeChild(frame, RECT{50, 50, 100, 100});
    HWND b = MakeChild(frame, RECT{0, 0, 40, 40});
    SetCapture(a);
    // The capture belongs to the child, but the grab seen by the display side is held by its
    // top-level window.
    EXPECT_EQ(harness.PointerGrab(), frame);
    ClearLog();
    harness.MoveTo(POINT{110, 120});  // over b, left of and above a
    EXPECT_EQ(Count(b, WM_MOUSEMOVE), 0);
    const auto moves = Messages(a, {WM_MOUSEMOVE});
    ASSERT_EQ(moves.size(), 1u);
    // GET_X_LPARAM keeps the sign. LOWORD would turn -40 into 65496, so captured coordinates must
    // not be read with it.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 110 - 150);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), 120 - 150);
    EXPECT_EQ(Count(a, WM_SETCURSOR), 0);  // the capture owner sets the cursor
    // With a capture the target is already known, so no window is asked for a hit test.
    EXPECT_EQ(Count(a, WM_NCHITTEST), 0);
}

TEST_F(InputTest, FocusGoesKillBeforeSetAndReturnsThePreviousWindow) {
    HWND frame = Frame();
    HWND a = MakeChild(frame, RECT{0, 0, 50, 50});
    HWND focusDuringKill = nullptr;
    HWND b = MakeChild(frame, RECT{60, 0, 110, 50});
    // The handler only observes: returning nullopt leaves the message unanswered, so the usual
    // processing goes on. GetFocus has to be called inside the handler, since after SetFocus
    // returns the state during WM_KILLFOCUS can no longer be seen.
    Handlers()[a] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KILLFOCUS) focusDuringKill = GetFocus();
        return std::nullopt;
    };
    SetFocus(a);
    ClearLog();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    const auto order = Messages(nullptr, {WM_KILLFOCUS, WM_SETFOCUS});
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].hwnd, a);
    EXPECT_EQ(order[0].message, static_cast<UINT>(WM_KILLFOCUS));
    // Each side is told of the other: the loser gets the new focus window in wParam, the winner
    // the previous one.
    EXPECT_EQ(order[0].wParam, reinterpret_cast<WPARAM>(b));
    EXPECT_EQ(order[1].hwnd, b);
    EXPECT_EQ(order[1].message, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(order[1].wParam, reinterpret_cast<WPARAM>(a));
    EXPECT_EQ(focusDuringKill, b);  // the focus has moved when WM_KILLFOCUS arrives
    // Clearing the focus is legal and still reports the previous owner; the losing window sees 0
    // as its successor.
    EXPECT_EQ(SetFocus(nullptr), b);
    EXPECT_EQ(Messages(b, {WM_KILLFOCUS}).back().wParam, 0u);
}

// Focus and activation are tied together in both directions: focusing a child of an inactive
// window activates that window, and activating a window moves the focus to it.
TEST_F(InputTest, FocusFollowsActivationBetweenTopLevelWindows) {
    HWND first = Frame();
    HWND child = MakeChild(first, RECT{0, 0, 10, 10});
    HWND second = MakePopup(RECT{400, 100, 500, 200});
    harness.PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), second);
    ClearLog();
    SetFocus(child);  // activates its top-level window first
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetForegroundWindow(), first);
    EXPECT_EQ(GetFocus(), child);
    // The order matters: the old window is deactivated, frame first, before it loses the focus.
    EXPECT_EQ(MessageIds(second, {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
    const auto deactivated = Messages(second, {WM_ACTIVATE});
    EXPECT_EQ(LOWORD(deactivated[0].wParam), WA_INACTIVE);
    EXPECT_EQ(deactivated[0].lParam, reinterpret_cast<LPARAM>(first));
    ClearLog();
    EXPECT_EQ(SetActiveWindow(second), first);
    // The focus lands on the window itself because second answers WM_ACTIVATE with the default
    // processing. A window that wants a child focused has to do so in its own handler.
    EXPECT_EQ(GetFocus(), second);  // the default procedure focuses the activated window
    EXPECT_EQ(Count(child, WM_KILLFOCUS), 1);
}

TEST_F(InputTest, TheApplicationIsToldWhenItGainsAndLosesActivation) {
    HWND frame = Frame();
    // This window is created without WS_VISIBLE, so the count of two below also shows that hidden
    // top-level windows are notified.
    HWND other = MakeWindow(WS_POPUP, RECT{400, 0, 420, 20});
    ClearLog();
    harness.NativeDeactivate();
    // The active window belongs to the thread's own input state, so it becomes null here, while
    // the foreground window is system-wide and may belong to someone else.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // The foreground is another application's window, or none.
    EXPECT_NE(GetWindowThreadProcessId(GetForegroundWindow(), nullptr), GetCurrentThreadId());
    const auto lost = Messages(nullptr, {WM_ACTIVATEAPP});
    ASSERT_EQ(lost.size(), 2u);  // every top-level window of the thread
    EXPECT_EQ(lost[0].wParam, static_cast<WPARAM>(FALSE));
    ClearLog();
    // Only frame is activated, yet other hears of it as well, because WM_ACTIVATEAPP concerns the
    // application and not the single window.
    SetActiveWindow(frame);
    EXPECT_EQ(Count(frame, WM_ACTIVATEAPP), 1);
    EXPECT_EQ(Messages(other, {WM_ACTIVATEAPP}).at(0).wParam, static_cast<WPARAM>(TRUE));
}

// One possible answer to WM_MOUSEACTIVATE with its two independent effects: whether the top-level
// window becomes active, and whether the press that caused the question still reaches the child.
struct MouseActivateCase {
    const char* name;
    LRESULT answer;
    bool activates;
    bool delivered;
};

class MouseActivateTest : public InputTest, public ::testing::WithParamInterface<MouseActivateCase> {};

// The click at (150, 150) is client (50, 50) of the inactive frame and so hits the child, which is
// asked first. Its handler answers at once, so the question does not climb to the frame through
// the default procedure.
TEST_P(MouseActivateTest, TheAnswerDecidesActivationAndDelivery) {
    const MouseActivateCase c = GetParam();
    HWND inactive = Frame();
    HWND child = MakeChild(inactive, RECT{0, 0, 100, 100},
                           [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                               if (m == WM_MOUSEACTIVATE) return c.answer;
                               return std::nullopt;
                           });
    HWND active = MakePopup(RECT{400, 100, 500, 200});
    harness.PumpUntilIdle();
    // Without this precondition the click would hit a window that is already active, no question
    // would be asked, and the cases would prove nothing.
    ASSERT_EQ(GetActiveWindow(), active);
    ClearLog();
    harness.Click(Button::Left, POINT{150, 150});
    const auto asked = Messages(child, {WM_MOUSEACTIVATE});
    ASSERT_EQ(asked.size(), 1u);
    // wParam names the top-level window that would be activated, not the child being asked; lParam
    // holds the hit-test result in its low word and the mouse message in its high word.
    EXPECT_EQ(asked[0].wParam, reinterpret_cast<WPARAM>(inactive));
    EXPECT_EQ(LOWORD(asked[0].lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(asked[0].lParam), WM_LBUTTONDOWN);
    EXPECT_EQ(GetActiveWindow(), c.activates ? inactive : active);
    EXPECT_EQ(Count(child, WM_LBUTTONDOWN), c.delivered ? 1 : 0);
    if (c.activates) {
        // WA_CLICKACTIVE distinguishes activation by mouse from activation by a call or the
        // keyboard, which would give WA_ACTIVE.
        EXPECT_EQ(LOWORD(Messages(inactive, {WM_ACTIVATE}).at(0).wParam), WA_CLICKACTIVE);
    }
}

// The four answers cover all combinations of the two flags. The case name becomes part of the test
// name, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, MouseActivateTest,
    ::testing::Values(MouseActivateCase{"Activate", MA_ACTIVATE, true, true},
                      MouseActivateCase{"ActivateAndEat", MA_ACTIVATEANDEAT, true, false},
                      MouseActivateCase{"NoActivate", MA_NOACTIVATE, false, true},
                      MouseActivateCase{"NoActivateAndEat", MA_NOACTIVATEANDEAT, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A class of its own is needed because the cursor under test comes from the window class: the
// default procedure sets it when nobody has answered WM_SETCURSOR.
TEST_F(InputTest, SetCursorComesBeforeEveryMouseMessageAndTheClassCursorWins) {
    WNDCLASSW wc{};
    // Using the recording procedure puts the messages of this class into the same log as those of
    // the other windows.
    wc.lpfnWndProc = RecordingProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_HAND);
    wc.lpszClassName = L"UserTestHand";
    RegisterClassW(&wc);
    HWND frame = Frame();
    HWND hand = MakeWindow(WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, frame, {}, 0, L"UserTestHand");
    ClearLog();
    harness.MoveTo(POINT{110, 110});
    // The hit test comes first because its result goes into the low word of the WM_SETCURSOR that
    // follows, as the lParam check below shows.
    EXPECT_EQ(MessageIds(hand, {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE}),
              (std::vector<UINT>{WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE}));
    const auto set = Messages(hand, {WM_SETCURSOR});
    EXPECT_EQ(set[0].wParam, reinterpret_cast<WPARAM>(hand));
    EXPECT_EQ(set[0].lParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(Count(frame, WM_SETCURSOR), 1);  // asked first by the child's default procedure
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    // The cursor is checked twice: as the thread's current cursor and as the one actually passed
    // on to the display.
    EXPECT_EQ(harness.DisplayCursor(), LoadCursorW(nullptr, IDC_HAND));
    ClearLog();
    harness.Click(Button::Left, POINT{110, 110});
    // Each button message is announced by its own WM_SETCURSOR (whether the
    // pointer resting in place makes a move first is the system's choice).
    std::vector<std::pair<UINT, UINT>> clicks;
    for (const Recorded& r : Messages(hand, {WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP})) {
        // For WM_SETCURSOR the high word of lParam is the mouse message it announces. Button
        // messages have nothing to announce and get 0, so they pass the filter, and only
        // announcements of a plain move are dropped.
        const UINT announced = r.message == WM_SETCURSOR ? HIWORD(r.lParam) : 0;
        if (announced != WM_MOUSEMOVE) clicks.emplace_back(r.message, announced);
    }
    EXPECT_EQ(clicks, (std::vector<std::pair<UINT, UINT>>{{WM_SETCURSOR, WM_LBUTTONDOWN},
                                                          {WM_LBUTTONDOWN, 0},
                                                          {WM_SETCURSOR, WM_LBUTTONUP},
                                                          {WM_LBUTTONUP, 0}}));
}

// Loading the same system cursor twice must give the same handle. That is why the tests can
// compare cursors by handle, and why nobody destroys them.
TEST_F(InputTest, CursorsAreSharedHandlesAndSetCursorReturnsThePrevious) {
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    EXPECT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursorW(nullptr, IDC_SIZEWE), arrow);
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
    // The result is ignored because the cursor set before this point is not known; only the second
    // call has a predictable previous cursor.
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(LoadCursorW(nullptr, IDC_SIZENS)), arrow);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZENS));
    EXPECT_EQ(harness.DisplayCursor(), LoadCursorW(nullptr, IDC_SIZENS));
}

// Steps of pointer tracking, in screen coordinates of a frame at (100, 100).
struct TrackStep {
    enum Kind { MoveTo, RequestLeave, CancelLeave, ShowCover } kind;
    // Read by MoveTo steps only; the other kinds leave it empty.
    POINT pt;
    // A running total since the start of the case, not the number for this step, because the log
    // is not cleared between steps.
    int leavesSoFar;
};

struct TrackCase {
    const char* name;
    std::vector<TrackStep> steps;
};

class MouseLeaveTest : public InputTest, public ::testing::WithParamInterface<TrackCase> {
protected:
    // The system may find that the pointer left on a timer of the window's
    // thread, which ticks once per hover time (400 ms), rather than at the move.
    static constexpr DWORD kLeaveFoundWithinMs = 800;
};

TEST_P(MouseLeaveTest, LeaveIsPostedOncePerRequest) {
    HWND frame = Frame();
    // Created hidden. It takes part only when a ShowCover step shows it, and it then covers screen
    // points from 150 up to 249 in both directions.
    HWND cover = MakeWindow(WS_POPUP, RECT{150, 150, 250, 250});
    harness.PumpUntilIdle();
    int step = 0;
    for (const TrackStep& s : GetParam().steps) {
        SCOPED_TRACE(::testing::Message() << "step " << step++);
        switch (s.kind) {
            case TrackStep::MoveTo:
                harness.MoveTo(s.pt);
                break;
            case TrackStep::RequestLeave:
            case TrackStep::CancelLeave: {
                TRACKMOUSEEVENT tme{
                    sizeof(tme),
                    static_cast<DWORD>(TME_LEAVE | (s.kind == TrackStep::CancelLeave ? TME_CANCEL : 0)),
                    frame, 0};
                EXPECT_TRUE(TrackMouseEvent(&tme));
                break;
            }
            case TrackStep::ShowCover:
                // The window appears on top without being activated and without any pointer
                // movement, so the change of the window under the pointer is the only cause left
                // for a leave.
                SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
                break;
        }
        // Some systems find the leave on a timer: a while of everything pumped.
        harness.Advance(kLeaveFoundWithinMs);
        EXPECT_EQ(Count(frame, WM_MOUSELEAVE), s.leavesSoFar);
    }
}

// A request is used up by the leave it produces. In the first case the pointer leaves twice after
// one request, and the total stays at 1; in the last one a second request is made after coming
// back, and the total reaches 2. A request made while the pointer is already outside is answered
// straight away.
INSTANTIATE_TEST_SUITE_P(Steps, MouseLeaveTest,
                         ::testing::Values(TrackCase{"OutOncePerRequest",
                                                     {{TrackStep::MoveTo, {120, 120}, 0},
                                                      {TrackStep::RequestLeave, {}, 0},
                                                      {TrackStep::MoveTo, {130, 130}, 0},
                                                      {TrackStep::MoveTo, {50, 50}, 1},
                                                      {TrackStep::MoveTo, {120, 120}, 1},
                                                      {TrackStep::MoveTo, {50, 50}, 1}}},
                                           TrackCase{"RequestedWhileOutside",
                                                     {{TrackStep::MoveTo, {50, 50}, 0},
                                                      {TrackStep::RequestLeave, {}, 1}}},
                                           TrackCase{"Cancelled",
                                                     {{TrackStep::MoveTo, {120, 120}, 0},
                                                      {TrackStep::RequestLeave, {}, 0},
                                                      {TrackStep::CancelLeave, {}, 0},
                                                      {TrackStep::MoveTo, {50, 50}, 0}}},
                                           TrackCase{"AnotherWindowAppearsUnderThePointer",
                                                     {{TrackStep::MoveTo, {200, 200}, 0},
                                                      {TrackStep::RequestLeave, {}, 0},
                                                      {TrackStep::ShowCover, {}, 1}}},
                                           TrackCase{"RenewedAfterLeaving",
                                                     {{TrackStep::MoveTo, {120, 120}, 0},
                                                      {TrackStep::RequestLeave, {}, 0},
                                                      {TrackStep::MoveTo, {50, 50}, 1},
                                                      {TrackStep::MoveTo, {120, 120}, 1},
                                                      {TrackStep::RequestLeave, {}, 1},
                                                      {TrackStep::MoveTo, {350, 120}, 2}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, TrackingCanBeQueried) {
    HWND frame = Frame();
    harness.MoveTo(POINT{120, 120});
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | TME_HOVER, frame, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    // A query needs no window: the system fills in the flags, window and hover time of the
    // tracking in progress.
    TRACKMOUSEEVENT query{sizeof(query), TME_QUERY, nullptr, 0};
    ASSERT_TRUE(TrackMouseEvent(&query));
    EXPECT_EQ(query.dwFlags, static_cast<DWORD>(TME_LEAVE | TME_HOVER));
    EXPECT_EQ(query.hwndTrack, frame);
    // HOVER_DEFAULT is not handed back as such; the query shows the actual time it was resolved
    // to.
    EXPECT_EQ(query.dwHoverTime, 400u);
    // The size field identifies the structure version, so a value that is off by one byte makes
    // the call fail.
    TRACKMOUSEEVENT wrongSize{sizeof(wrongSize) - 1, TME_LEAVE, frame, 0};
    EXPECT_FALSE(TrackMouseEvent(&wrongSize));
    // The common controls library exports its own variant of the call, which must accept the same
    // structure.
    EXPECT_TRUE(_TrackMouseEvent(&tme));
}

// The wait counts from the request: 300 + 99 = 399 ms give nothing, and one more millisecond
// completes the 400. The message carries the position at that time, (151, 161) less the frame
// origin, and not the position at the request.
TEST_F(InputTest, HoverComesOnceAfterThePointerRestsForTheHoverTime) {
    HWND frame = Frame();
    harness.MoveTo(POINT{150, 160});
    TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER, frame, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    harness.Advance(300);
    harness.MoveTo(POINT{151, 161});  // inside the hover rectangle: the wait goes on
    harness.Advance(99);
    EXPECT_EQ(Count(frame, WM_MOUSEHOVER), 0);
    harness.Advance(1);
    const auto hovers = Messages(frame, {WM_MOUSEHOVER});
    ASSERT_EQ(hovers.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(hovers[0].lParam), 51);
    EXPECT_EQ(GET_Y_LPARAM(hovers[0].lParam), 61);
    harness.Advance(2000);
    EXPECT_EQ(Count(frame, WM_MOUSEHOVER), 1);  // one-shot
}

// The explicit hover time is 100 ms. After 80 ms the pointer moves 10 pixels, which restarts the
// wait, so 80 ms later nothing has come although 160 ms have passed in total. Another 20 ms
// complete 100 ms since the move.
TEST_F(InputTest, MovingOutOfTheHoverRectangleStartsTheWaitAgain) {
    HWND frame = Frame();
    harness.MoveTo(POINT{150, 150});
    TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER, frame, 100};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    harness.Advance(80);
    harness.MoveTo(POINT{160, 150});
    harness.Advance(80);
    EXPECT_EQ(Count(frame, WM_MOUSEHOVER), 0);
    harness.Advance(20);
    EXPECT_EQ(Count(frame, WM_MOUSEHOVER), 1);
}

// Double clicks: a second press within the time and distance, on the same
// window with the same button, becomes a double click; a third is plain.
struct ClickCase {
    const char* name;
    // Chooses the window class. Without the double-click class style the system delivers the
    // second press as a plain one, however quick and close it is.
    bool classWantsDoubleClicks;
    Button secondButton;
    // Time between the two clicks; the harness clock is moved by exactly this much, so the limit
    // can be tested to the millisecond.
    DWORD gapMs;
    // Offset of the second press from the first one at (150, 150).
    int dx;
    int dy;
    UINT expectedSecond;
};

class DoubleClickTest : public InputTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DoubleClickTest, SecondPressIsADoubleClickOnlyWithinTimeAndDistance) {
    const ClickCase c = GetParam();
    HWND frame = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 300}, nullptr, {}, 0,
                            c.classWantsDoubleClicks ? RecordingClass() : PlainClass());
    harness.PumpUntilIdle();
    harness.Click(Button::Left, POINT{150, 150});
    harness.Advance(c.gapMs);
    // Drops the first press, so that exactly one press is left in the log for the check below.
    ClearLog();
    harness.Click(c.secondButton, POINT{150 + c.dx, 150 + c.dy});
    const auto presses =
        Messages(frame, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK});
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].message, c.expectedSecond);
    // A double click uses up the press before it. The third press comes at once and close by, and
    // would count as another double click if the second were remembered as a first.
    if (c.expectedSecond == WM_LBUTTONDBLCLK) {
        ClearLog();
        harness.Click(Button::Left, POINT{150, 150});
        EXPECT_EQ(MessageIds(frame, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), (std::vector<UINT>{WM_LBUTTONDOWN}));
    }
}

// The cases sit on both sides of each limit: 500 ms still counts and 501 does not; an offset of 1
// pixel counts and one of 2 does not.
INSTANTIATE_TEST_SUITE_P(
    Clicks, DoubleClickTest,
    ::testing::Values(ClickCase{"Quick", true, Button::Left, 100, 0, 0, WM_LBUTTONDBLCLK},
                      ClickCase{"AtTheTimeLimit", true, Button::Left, 500, 0, 0, WM_LBUTTONDBLCLK},
                      ClickCase{"TooLate", true, Button::Left, 501, 0, 0, WM_LBUTTONDOWN},
                      ClickCase{"WithinDistance", true, Button::Left, 100, 1, -1, WM_LBUTTONDBLCLK},
                      ClickCase{"AtTheRightEdge", true, Button::Left, 100, 2, 0, WM_LBUTTONDOWN},
                      ClickCase{"AtTheTopEdge", true, Button::Left, 100, 0, -2, WM_LBUTTONDOWN},
                      ClickCase{"TooFarRight", true, Button::Left, 100, 3, 0, WM_LBUTTONDOWN},
                      ClickCase{"TooFarDown", true, Button::Left, 100, 0, 3, WM_LBUTTONDOWN},
                      ClickCase{"OtherButton", true, Button::Right, 100, 0, 0, WM_RBUTTONDOWN},
                      ClickCase{"ClassWithoutDoubleClicks", false, Button::Left, 100, 0, 0, WM_LBUTTONDOWN}),
    [](const auto& info) { return std::string(info.param.name); });

// No time passes on purpose between the clicks and the position is the same, so the second press
// qualifies.
TEST_F(InputTest, RightButtonDoubleClicksToo) {
    HWND frame = Frame();
    harness.Click(Button::Right, POINT{150, 150});
    harness.Click(Button::Right, POINT{150, 150});
    EXPECT_EQ(Count(frame, WM_RBUTTONDBLCLK), 1);
}

// The presses are one pixel apart, on either side of the border between the children: screen x 149
// is the last column of left, 150 the first of right. Time and distance would allow a double
// click, so only the change of window prevents it.
TEST_F(InputTest, AClickOnAnotherWindowIsNeverADoubleClick) {
    HWND frame = Frame();
    HWND left = MakeChild(frame, RECT{0, 0, 50, 200});
    HWND right = MakeChild(frame, RECT{50, 0, 100, 200});
    harness.Click(Button::Left, POINT{149, 150});
    harness.Click(Button::Left, POINT{150, 150});
    EXPECT_EQ(Count(left, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(Count(right, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(Count(right, WM_LBUTTONDBLCLK), 0);
}

// Inject only queues the raw event, so the test decides when each message is retrieved.
// GetKeyState moves along with PeekMessageW, while GetAsyncKeyState already knows of both events.
TEST_F(InputTest, KeyStateIsThatOfTheLastRetrievedMessage) {
    HWND frame = Frame();
    SetFocus(frame);
    harness.Inject(RawKind::KeyDown, POINT{}, 'K');
    EXPECT_EQ(GetKeyState('K') & 0x8000, 0);       // nothing retrieved yet
    EXPECT_NE(GetAsyncKeyState('K') & 0x8000, 0);  // but the key is down
    harness.Inject(RawKind::KeyUp, POINT{}, 'K');
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    // The down flag is the top bit of a signed 16-bit value, so a negative result means the same
    // as the 0x8000 test above.
    EXPECT_LT(GetKeyState('K'), 0);
    EXPECT_EQ(GetAsyncKeyState('K'), 0);  // and up again, already
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYUP));
    EXPECT_GE(GetKeyState('K'), 0);
}

// The low bit of the key state is the toggle and the top bit says whether the key is down. After a
// full press and release of Caps Lock the first stays set and the second is clear again; a second
// press turns the toggle off.
TEST_F(InputTest, LockKeysToggleAndMouseButtonsAreKeysToo) {
    HWND frame = Frame();
    SetFocus(frame);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
    harness.Key(VK_CAPITAL);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    EXPECT_GE(GetKeyState(VK_CAPITAL), 0);
    harness.Key(VK_CAPITAL);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
    bool downWhileHandling = false;
    // The button state is read inside the handler because it belongs to the message being
    // processed.
    Handlers()[frame] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_LBUTTONDOWN) downWhileHandling = GetKeyState(VK_LBUTTON) < 0;
        return std::nullopt;
    };
    harness.Press(Button::Left, POINT{150, 150});
    EXPECT_TRUE(downWhileHandling);
    // The button must be released before the last check, which expects it to be up.
    harness.Release(Button::Left, POINT{150, 150});
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
}

struct KeyCase {
    const char* name;
    UINT vk;
    bool withAlt;
    bool repeat;
    UINT message;
    LPARAM lParam;  // for the last down (or the up when message is an up)
};

class KeyParametersTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

// Sends one key, optionally repeated and with Alt around it, then picks a single message to
// compare. For example, 0x401E0001 is repeat count 1, scan code 0x1E and bit 30, meaning that the
// key was already down before this message.
TEST_P(KeyParametersTest, LParamCarriesRepeatScanCodeAndStateBits) {
    const KeyCase c = GetParam();
    HWND frame = Frame();
    SetFocus(frame);
    if (c.withAlt) harness.KeyDown(VK_MENU);
    harness.KeyDown(c.vk);
    if (c.repeat) harness.KeyDown(c.vk);
    harness.KeyUp(c.vk);
    if (c.withAlt) harness.KeyUp(VK_MENU);
    std::vector<Recorded> keys;
    for (const Recorded& r : Messages(frame, {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP})) {
        // Alt sends key messages of its own, which would shift the positions used below.
        if (r.wParam == c.vk) keys.push_back(r);
    }
    ASSERT_FALSE(keys.empty());
    const bool wantUp = c.message == WM_KEYUP || c.message == WM_SYSKEYUP;
    // The last message for the key is its release, so the one before it is the last press. With a
    // repeat that is the second press, the one that has the previous-state bit set.
    const Recorded& r = wantUp ? keys.back() : keys[keys.size() - 2];
    EXPECT_EQ(r.message, c.message);
    // Only the low 32 bits are compared: values with bit 31 set, such as 0xC01E0001, may or may
    // not be sign-extended in a 64-bit LPARAM.
    EXPECT_EQ(static_cast<DWORD>(r.lParam), static_cast<DWORD>(c.lParam)) << std::hex << r.lParam;
}

// The high bits tell the cases apart: a release sets bits 31 and 30 (0xC0), Alt adds bit 29 (0xE0
// for its release), and the arrow key sets bit 24 (0x01). F10 is a system key without Alt, so its
// message changes but bit 29 stays clear.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyParametersTest,
    ::testing::Values(KeyCase{"FirstDown", 'A', false, false, WM_KEYDOWN, 0x001E0001},
                      KeyCase{"AutoRepeat", 'A', false, true, WM_KEYDOWN, 0x401E0001},
                      KeyCase{"Up", 'A', false, false, WM_KEYUP, static_cast<LPARAM>(0xC01E0001u)},
                      KeyCase{"Extended", VK_LEFT, false, false, WM_KEYDOWN, 0x014B0001},
                      KeyCase{"Escape", VK_ESCAPE, false, false, WM_KEYDOWN, 0x00010001},
                      KeyCase{"WithAlt", 'A', true, false, WM_SYSKEYDOWN, 0x201E0001},
                      KeyCase{"WithAltUp", 'A', true, false, WM_SYSKEYUP, static_cast<LPARAM>(0xE01E0001u)},
                      KeyCase{"F10IsASystemKey", VK_F10, false, false, WM_SYSKEYDOWN, 0x00440001}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, KeysWithoutAFocusGoToTheActiveWindowAsSystemKeys) {
    HWND frame = Frame();
    // Removes the focus but leaves the frame active, which is the state this test needs; the next
    // line makes sure of it.
    SetFocus(nullptr);
    ASSERT_EQ(GetActiveWindow(), frame);
    harness.Key('Q');
    EXPECT_EQ(Count(frame, WM_SYSKEYDOWN), 1);
    EXPECT_EQ(Count(frame, WM_KEYDOWN), 0);
}

TEST_F(InputTest, MouseMessagesCarryKeyFlagsAndClientCoordinates) {
    HWND frame = Frame();
    HWND child = MakeChild(frame, RECT{20, 30, 120, 130});
    harness.KeyDown(VK_SHIFT);
    ClearLog();
    // The sum spells out the origins: frame at 100, child at (20, 30) within it, and a point (5,
    // 7) inside the child.
    harness.Press(Button::Left, POINT{100 + 20 + 5, 100 + 30 + 7});
    const auto down = Messages(child, {WM_LBUTTONDOWN});
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(GET_X_LPARAM(down[0].lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(down[0].lParam), 7);
    harness.Release(Button::Left, POINT{125, 137});
    // The flags describe the state after the event, so the released button is no longer among them
    // while Shift still is.
    EXPECT_EQ(Messages(child, {WM_LBUTTONUP}).at(0).wParam, static_cast<WPARAM>(MK_SHIFT));
    harness.KeyUp(VK_SHIFT);
}

TEST_F(InputTest, TheWheelGoesToTheFocusWindowAndUpToItsParent) {
    HWND frame = Frame();
    HWND focused = MakeChild(frame, RECT{0, 0, 50, 50});
    MakeChild(frame, RECT{100, 100, 200, 200});
    SetFocus(focused);
    ClearLog();
    // Over the focused child: the wheel goes to the focus window, and newer
    // systems (and Wine) send it to the window under the pointer instead.
    harness.Wheel(-WHEEL_DELTA, POINT{125, 130});
    const auto atChild = Messages(focused, {WM_MOUSEWHEEL});
    ASSERT_EQ(atChild.size(), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(atChild[0].wParam), -WHEEL_DELTA);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(atChild[0].wParam), 0);
    EXPECT_EQ(GET_X_LPARAM(atChild[0].lParam), 125);  // screen coordinates
    EXPECT_EQ(GET_Y_LPARAM(atChild[0].lParam), 130);
    // The child does not handle the wheel, so exactly one copy climbs to the frame.
    EXPECT_EQ(Count(frame, WM_MOUSEWHEEL), 1);  // passed on by the default procedure
}

// The default procedure turns the release of the right button into WM_CONTEXTMENU. Its position is
// in screen coordinates, unlike that of the mouse messages, and wParam still names the clicked
// child after the message has reached the parent.
TEST_F(InputTest, ARightClickAsksForAContextMenuThatClimbsToTheParent) {
    HWND frame = Frame();
    HWND child = MakeChild(frame, RECT{0, 0, 50, 50});
    ClearLog();
    harness.Click(Button::Right, POINT{110, 120});
    const auto atChild = Messages(child, {WM_CONTEXTMENU});
    ASSERT_EQ(atChild.size(), 1u);
    EXPECT_EQ(atChild[0].wParam, reinterpret_cast<WPARAM>(child));
    EXPECT_EQ(atChild[0].lParam, MAKELPARAM(110, 120));
    const auto atFrame = Messages(frame, {WM_CONTEXTMENU});
    ASSERT_EQ(atFrame.size(), 1u);
    EXPECT_EQ(atFrame[0].wParam, reinterpret_cast<WPARAM>(child));
}

TEST_F(InputTest, ADisabledTopLevelWindowGetsNoMouseInputAndADisabledChildPassesItToItsParent) {
    HWND frame = Frame();
    HWND child = MakeChild(frame, RECT{0, 0, 50, 50});
    EnableWindow(child, FALSE);
    ClearLog();
    // Hit testing skips the disabled child, so the press goes to the enabled frame behind it.
    harness.Click(Button::Left, POINT{110, 110});
    EXPECT_EQ(Count(child, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Count(frame, WM_LBUTTONDOWN), 1);
    EnableWindow(frame, FALSE);
    ClearLog();
    // This point lies outside the child, so the result depends only on the frame being disabled.
    harness.Click(Button::Left, POINT{200, 200});
    harness.MoveTo(POINT{210, 210});
    EXPECT_EQ(Count(frame, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Count(frame, WM_MOUSEMOVE), 0);
}

// Focus and capture are both given to the child first, so that disabling has something to take
// away. Modes are cancelled and the focus is lost before WM_ENABLE tells the window of its new
// state.
TEST_F(InputTest, DisablingCancelsModesAndTakesTheFocus) {
    HWND frame = Frame();
    HWND child = MakeChild(frame, RECT{0, 0, 50, 50});
    SetFocus(child);
    SetCapture(child);
    ClearLog();
    EXPECT_FALSE(EnableWindow(child, FALSE));  // it was enabled
    EXPECT_EQ(MessageIds(child, {WM_CANCELMODE, WM_CAPTURECHANGED, WM_KILLFOCUS, WM_ENABLE}),
              (std::vector<UINT>{WM_CANCELMODE, WM_CAPTURECHANGED, WM_KILLFOCUS, WM_ENABLE}));
    EXPECT_EQ(GetCapture(), nullptr);
    // The focus is cleared and not handed to the parent; code that disables a focused control has
    // to choose the next one itself.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_TRUE(EnableWindow(child, TRUE));  // it was disabled
    EXPECT_EQ(Messages(child, {WM_ENABLE}).back().wParam, static_cast<WPARAM>(TRUE));
    EXPECT_FALSE(EnableWindow(child, TRUE));  // no change, no message
    // One message for each real change: the disabling and the first enabling. The redundant third
    // call adds none.
    EXPECT_EQ(Count(child, WM_ENABLE), 2);
}

TEST_F(InputTest, SetCursorPosMovesThePointerAndSendsAMove) {
    HWND frame = Frame();
    ClearLog();
    SetCursorPos(180, 190);
    // The new position is known at once, but the move message only arrives when the queue is
    // pumped.
    harness.PumpUntilIdle();
    POINT pt;
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, 180);
    EXPECT_EQ(pt.y, 190);
    EXPECT_EQ(Count(frame, WM_MOUSEMOVE), 1);
    // Each coordinate is limited separately: -50 becomes 0 and 99999 becomes the last row of the
    // screen.
    SetCursorPos(-50, 99999);  // kept on the screen
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, 0);
    EXPECT_EQ(pt.y, GetSystemMetrics(SM_CYSCREEN) - 1);
}

// Moves waiting in the queue merge into the newest one, but not across a button event. The first
// five end at x = 114 and give client 14; the press closes that group; 120 and 121 merge into
// client 21. Seven injected moves become two messages.
TEST_F(InputTest, ConsecutiveMovesCoalesceIntoTheLatest) {
    HWND frame = Frame();
    ClearLog();
    for (int i = 0; i < 5; ++i) harness.Inject(RawKind::Move, POINT{110 + i, 110});
    harness.Inject(RawKind::Press, POINT{114, 110}, VK_LBUTTON);
    harness.Inject(RawKind::Move, POINT{120, 110});
    harness.Inject(RawKind::Move, POINT{121, 110});
    harness.PumpUntilIdle();
    const auto moves = Messages(frame, {WM_MOUSEMOVE});
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 14);
    EXPECT_EQ(GET_X_LPARAM(moves[1].lParam), 21);
    // Ends the press injected above so that the button is not left down.
    harness.Release(Button::Left, POINT{121, 110});
}

}  // namespace
}  // namespace usertest

namespace usertest {
namespace {

// The focus already belongs to other when edit is told of its loss, so the nested SetFocus is a
// real change back. The outer call must then notice that its target has lost the focus again and
// skip its WM_SETFOCUS; the single one edit receives comes from the nested call.
TEST_F(InputTest, AWindowTakingTheFocusBackInsideKillFocusKeepsIt) {
    HWND frame = Frame();
    HWND edit = MakeChild(frame, RECT{0, 0, 50, 20});
    HWND other = MakeChild(frame, RECT{0, 50, 50, 70});
    Handlers()[edit] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KILLFOCUS) SetFocus(h);  // as an in-place editor does
        return std::nullopt;
    };
    SetFocus(edit);
    ClearLog();
    SetFocus(other);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Count(other, WM_SETFOCUS), 0);
    EXPECT_EQ(Count(edit, WM_SETFOCUS), 1);
}

// Tests of the system's modal move and size loop. The loop runs inside the press that starts it,
// so the rest of the drag has to be scripted beforehand: a move issued after Press would come when
// the loop is already over.
class MoveSizeLoopTest : public InputTest {
protected:
    // A frame whose child asks the system to move or size the frame when
    // pressed, as a caption or border item does.
    HWND FrameWithGrip(WPARAM command, HWND& grip) {
        HWND frame = MakeWindow(WS_POPUP | WS_VISIBLE | WS_SYSMENU, RECT{100, 100, 300, 300});
        grip = MakeChild(frame, RECT{0, 0, 200, 20},
                         [frame, command](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                             // This call does not return until the loop ends, which keeps the
                             // grip's handler, and with it the harness press, waiting for the
                             // whole drag.
                             if (m == WM_LBUTTONDOWN) SendMessageW(frame, WM_SYSCOMMAND, command, 0);
                             return std::nullopt;
                         });
        harness.PumpUntilIdle();
        ClearLog();
        return frame;
    }
};

// The frame moves by the pointer's distance from the press: from (110, 110) to (160, 140) is (50,
// 30), so the corner goes from (100, 100) to (150, 130) while the width stays 200.
TEST_F(MoveSizeLoopTest, MoveCommandFollowsTheMouseUntilRelease) {
    HWND grip;
    // The low bits of the system command say how it was started; adding the caption code asks for
    // a mouse drag instead of a move by keyboard.
    HWND frame = FrameWithGrip(SC_MOVE + HTCAPTION, grip);
    harness.ScriptMoveTo(POINT{130, 115}, 10);
    harness.ScriptMoveTo(POINT{160, 140}, 10);
    harness.ScriptRelease(Button::Left, POINT{160, 140}, 10);
    harness.Press(Button::Left, POINT{110, 110});
    RECT r;
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 130);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(MessageIds(frame, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}),
              (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    // The loop takes the mouse capture for itself and has to give it back on leaving.
    EXPECT_EQ(GetCapture(), nullptr);
}

// The pointer travels (30, 15) from the press. Only the named edges follow it: right goes from 300
// to 330 and bottom from 300 to 315, while the top left corner stays.
TEST_F(MoveSizeLoopTest, SizeCommandMovesTheNamedEdges) {
    HWND grip;
    HWND frame = FrameWithGrip(SC_SIZE + 8 /* bottom right */, grip);
    harness.ScriptMoveTo(POINT{140, 125}, 10);
    harness.ScriptRelease(Button::Left, POINT{140, 125}, 10);
    harness.Press(Button::Left, POINT{110, 110});
    RECT r;
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(r.right, 330);
    EXPECT_EQ(r.bottom, 315);
    // Only a lower bound is checked, since the number of intermediate sizes applied during a drag
    // is not fixed.
    EXPECT_GE(Count(frame, WM_SIZE), 1);
}

// The move to (150, 150) would shift the frame by (40, 40); Escape must undo this and end the loop
// without any release of the button.
TEST_F(MoveSizeLoopTest, EscapePutsTheWindowBack) {
    HWND grip;
    HWND frame = FrameWithGrip(SC_MOVE + HTCAPTION, grip);
    // The loop learns of Escape through a key message, so the frame is given the focus first.
    SetFocus(frame);
    harness.ScriptMoveTo(POINT{150, 150}, 10);
    harness.ScriptKey(VK_ESCAPE, 0x1B, 10);
    harness.Press(Button::Left, POINT{110, 110});
    RECT r;
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 100);
    // Escape ended the loop with the button still held, so the release is delivered here.
    harness.Release(Button::Left, POINT{150, 150});
}

}  // namespace
}  // namespace usertest
