// The headless harness itself: the virtual clock, the modal-loop guard,
// scripted input, pumping limits and resets.
#include "support/UserTestSupport.h"

#include <thread>

namespace usertest {
namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// The fixture swaps the harness's failure handler for one that collects messages, so a reported
// failure becomes data: tests of a clean run expect `failures` to be empty, tests that provoke a
// failure expect exactly one entry.
class HarnessTest : public UserTest {
protected:
    HarnessTest() {
        harness.SetFailureHandler([this](const std::string& message) { failures.push_back(message); });
    }

    // The popup covers 200 x 200 pixels from screen point (100, 100). Pumping before clearing the
    // log keeps creation and first-paint messages out of later counts; a handler passed in already
    // runs during that pumping.
    HWND Window(Handler handler = {}) {
        HWND hwnd = MakePopup(RECT{100, 100, 300, 300}, std::move(handler));
        harness.PumpUntilIdle();
        ClearLog();
        return hwnd;
    }

    // A modal loop as the framework runs one: until WM_QUIT or `done`.
    static int RunLoop(const std::function<bool(const MSG&)>& done) {
        MSG msg;
        int messages = 0;
        // WM_QUIT makes GetMessageW return 0, so it ends the loop without being counted or
        // dispatched. `done` is asked only after the dispatch, so the window has already handled
        // the message that ends the loop.
        while (GetMessageW(&msg, nullptr, 0, 0)) {
            ++messages;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            if (done(msg)) break;
        }
        return messages;
    }

    std::vector<std::string> failures;
};

TEST_F(HarnessTest, AModalLoopWithOnlyTimersLeftMovesTheClockToTheNextOne) {
    HWND hwnd = Window();
    SetTimer(hwnd, 1, 50, nullptr);
    const DWORD start = harness.Now();
    int ticks = 0;
    // The && counts timer messages only. The fifth tick of a 50 ms timer falls at 5 x 50 = 250 ms,
    // and no real waiting is involved in getting there.
    RunLoop([&](const MSG& m) { return m.message == WM_TIMER && ++ticks == 5; });
    EXPECT_EQ(harness.Now() - start, 250u);
    EXPECT_TRUE(failures.empty());
}

TEST_F(HarnessTest, AModalLoopWithNothingToWaitForFailsClearlyAndEnds) {
    Window();
    // The predicate never ends the loop, so returning at all shows that GetMessageW gave 0 once
    // the failure had been reported.
    RunLoop([](const MSG&) { return false; });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("wait forever"), std::string::npos) << failures[0];
}

TEST_F(HarnessTest, VirtualIdleTimeIsLimited) {
    HWND hwnd = Window();
    SetTimer(hwnd, 1, 50, nullptr);  // the framework's generic timer never stops
    harness.SetIdleLimit(1000);
    const DWORD start = harness.Now();
    RunLoop([](const MSG&) { return false; });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("1000 ms"), std::string::npos) << failures[0];
    // Ticks fall on multiples of 50, so the clock may rest at the last tick before the limit, 950,
    // or at the limit itself, 1000. Both are accepted.
    EXPECT_GE(harness.Now() - start, 950u);
    EXPECT_LE(harness.Now() - start, 1000u);
}

TEST_F(HarnessTest, ScriptedInputIsConsumedByAModalLoopAsItWaits) {
    HWND hwnd = Window();
    SetFocus(hwnd);
    harness.ScriptClick(Button::Left, POINT{150, 150});
    harness.ScriptKey(VK_ESCAPE, 0x1B, 100);
    const DWORD start = harness.Now();
    RunLoop([](const MSG& m) { return m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE; });
    EXPECT_EQ(Count(hwnd, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(Count(hwnd, WM_LBUTTONUP), 1);
    // The key's delay accounts for the whole 100 ms; the click before it takes no virtual time.
    EXPECT_EQ(harness.Now() - start, 100u);
    EXPECT_EQ(harness.ScriptedEventsLeft(), 0u);
    EXPECT_TRUE(failures.empty());
}

TEST_F(HarnessTest, ScriptedCallsRunAtTheirMomentAndMayInjectAndScriptMore) {
    HWND hwnd = Window();
    const DWORD start = harness.Now();
    std::vector<DWORD> calledAfter;
    // The outer call runs at 200. The delay of the inner one counts from the moment it is
    // scripted, so it runs at 200 + 30 = 230. The inner call works out its point again because
    // `at` is gone by then, while the captured test locals outlive the loop.
    harness.ScriptCall(
        [&] {
            calledAfter.push_back(harness.Now() - start);
            const POINT at = harness.ScreenPoint(hwnd, 50, 50);
            harness.Inject(winapi::harness::HeadlessHarness::RawKind::Move, at);
            harness.Inject(winapi::harness::HeadlessHarness::RawKind::Press, at, VK_LBUTTON);
            harness.ScriptCall(
                [&] {
                    calledAfter.push_back(harness.Now() - start);
                    harness.Inject(winapi::harness::HeadlessHarness::RawKind::Release,
                                   harness.ScreenPoint(hwnd, 50, 50), VK_LBUTTON);
                },
                30);
        },
        200);
    RunLoop([](const MSG& m) { return m.message == WM_LBUTTONUP; });
    EXPECT_EQ(calledAfter, (std::vector<DWORD>{200, 230}));
    EXPECT_EQ(Count(hwnd, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(harness.ScriptedEventsLeft(), 0u);
    EXPECT_TRUE(failures.empty());
}

TEST_F(HarnessTest, TimersDueBeforeAScriptedEventFireFirst) {
    HWND hwnd = Window();
    SetTimer(hwnd, 1, 100, nullptr);
    // The timer is due at 100, 200 and 300 before the click at 350. The loop ends at the button
    // release, so the tick due at 400 is not seen.
    harness.ScriptClick(Button::Left, POINT{150, 150}, 350);
    RunLoop([](const MSG& m) { return m.message == WM_LBUTTONUP; });
    const auto seen = MessageIds(hwnd, {WM_TIMER, WM_LBUTTONDOWN});
    EXPECT_EQ(seen, (std::vector<UINT>{WM_TIMER, WM_TIMER, WM_TIMER, WM_LBUTTONDOWN}));
}

TEST_F(HarnessTest, AModalLoopWaitsInRealTimeForOtherThreads) {
    HWND hwnd = Window();
    std::thread poster([hwnd] {
        GetCurrentThreadId();
        PostMessageW(hwnd, WM_APP, 0, 0);
    });
    // The loop may start before the other thread has posted. With no timer or script pending, it
    // must wait for that post instead of reporting that it would wait forever.
    RunLoop([](const MSG& m) { return m.message == WM_APP; });
    poster.join();
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(Count(hwnd, WM_APP), 1);
}

TEST_F(HarnessTest, PumpingAWindowThatNeverValidatesIsReportedNotEndless) {
    bool refuse = false;
    HWND hwnd = Window([&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Returning 0 without BeginPaint or ValidateRect leaves the update region in place, so
        // WM_PAINT is due again at once. `refuse` stays false while Window() pumps, so the first
        // paint completes normally.
        if (m == WM_PAINT && refuse) return 0;
        return std::nullopt;
    });
    refuse = true;
    InvalidateRect(hwnd, nullptr, FALSE);
    harness.PumpUntilIdle();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("PumpUntilIdle"), std::string::npos);
    // Validating by hand ends the repaint cycle, so no paint is still owed when the test finishes.
    ValidateRect(hwnd, nullptr);
}

TEST_F(HarnessTest, AdvanceStopsAtEveryDeadlineOnTheWay) {
    HWND hwnd = Window();
    std::vector<DWORD> times;
    Handlers()[hwnd] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // GetMessageTime gives the time of the message being handled, which shows when each tick
        // was due rather than where Advance ended.
        if (m == WM_TIMER) times.push_back(GetMessageTime());
        return std::nullopt;
    };
    const DWORD start = harness.Now();
    SetTimer(hwnd, 1, 30, nullptr);
    SetTimer(hwnd, 2, 45, nullptr);
    harness.Advance(100);
    std::vector<DWORD> offsets;
    for (DWORD t : times) offsets.push_back(t - start);
    // Timer 1 gives 30, 60 and 90, timer 2 gives 45 and 90. Two ticks due at the same moment are
    // both delivered, and the clock then runs on to 100.
    EXPECT_EQ(offsets, (std::vector<DWORD>{30, 45, 60, 90, 90}));
    EXPECT_EQ(harness.Now() - start, 100u);
}

TEST_F(HarnessTest, PumpUntilIdleTakesWmQuitAndRemembersIt) {
    Window();
    PostQuitMessage(4);
    harness.PumpUntilIdle();
    EXPECT_TRUE(harness.QuitReceived());
    EXPECT_EQ(harness.QuitCode(), 4);
}

TEST_F(HarnessTest, ResetLeavesNothingBehind) {
    HWND hwnd = Window();
    HWND child = MakeChild(hwnd, RECT{0, 0, 10, 10});
    SetFocus(child);
    SetCapture(child);
    SetTimer(hwnd, 1, 10, nullptr);
    HHOOK hook = SetWindowsHookExW(
        WH_GETMESSAGE, [](int, WPARAM, LPARAM) -> LRESULT { return 0; }, nullptr, GetCurrentThreadId());
    harness.KeyDown(VK_CONTROL);
    harness.ScriptKey('A');
    PostQuitMessage(0);
    harness.Advance(1000);

    harness.Reset();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // A key that is down sets the top bit and makes the SHORT negative, so zero or more means up,
    // whatever the toggle bit says.
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_EQ(harness.ScriptedEventsLeft(), 0u);
    EXPECT_FALSE(harness.QuitReceived());
    EXPECT_EQ(GetTickCount(), 0x00100000u);
    EXPECT_FALSE(UnhookWindowsHookEx(hook));  // already gone
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    WNDCLASSW wc{};
    EXPECT_TRUE(GetClassInfoW(nullptr, RecordingClass(), &wc));  // classes stay
}

TEST_F(HarnessTest, TheClockCanStartJustBeforeTheWrap) {
    winapi::harness::HeadlessHarness::Options options;
    options.startTick = 0xFFFFFF00u;
    // The start tick is passed at construction, so the harness is rebuilt in the same storage. The
    // handler set by the fixture goes with the old object and has to be installed again.
    harness.~HeadlessHarness();
    new (&harness) winapi::harness::HeadlessHarness(options);
    harness.SetFailureHandler([this](const std::string& message) { failures.push_back(message); });
    EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
    harness.Advance(0x200);
    // 0xFFFFFF00 + 0x200 is 0x100000100, which leaves 0x100 in 32 bits. Reset then goes back to
    // the configured start tick, not to the default one.
    EXPECT_EQ(GetTickCount(), 0x100u);
    harness.Reset();
    EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
}

TEST_F(HarnessTest, ReadBackOutsideASurfaceIsRecognisable) {
    HWND hwnd = Window();
    EXPECT_EQ(harness.SurfacePixel(hwnd, -1, 0), 0xFFFFFFFFu);
    // The window is 200 pixels wide, so valid columns are 0 to 199 and 200 is the first one
    // outside.
    EXPECT_EQ(harness.SurfacePixel(hwnd, 200, 0), 0xFFFFFFFFu);
    EXPECT_EQ(harness.SurfacePixel(nullptr, 0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(harness.ComposedPicture(nullptr).IsEmpty());
    EXPECT_EQ(harness.ComposedPicture(hwnd).width, 200);
    // Without a screen, what the screen shows is the composed picture.
    EXPECT_EQ(harness.ScreenPicture(hwnd).pixels, harness.ComposedPicture(hwnd).pixels);
    EXPECT_TRUE(harness.ScreenPicture(nullptr).IsEmpty());
    const POINT pt = harness.ScreenPoint(hwnd, 5, 6);
    EXPECT_EQ(pt.x, 105);
    EXPECT_EQ(pt.y, 106);
}

}  // namespace
}  // namespace usertest
