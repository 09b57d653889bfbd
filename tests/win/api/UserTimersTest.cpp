// Window and thread timers on the virtual clock.
#include "support/UserTestSupport.h"

#include <thread>

namespace usertest {
namespace {

// The calls made to RecordTimer, as pairs of timer id and time. A TIMERPROC gets no user pointer,
// so the record has to be global.
std::vector<std::pair<UINT_PTR, DWORD>> g_procCalls;

void CALLBACK RecordTimer(HWND, UINT message, UINT_PTR id, DWORD time) {
    EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
    g_procCalls.emplace_back(id, time);
}

class TimersTest : public UserTest {
protected:
    // The vector outlives each test, so every test starts by emptying it.
    TimersTest() { g_procCalls.clear(); }

    // Pumps and clears the log, so later counts hold nothing from the creation of the window.
    HWND Window() {
        HWND hwnd = MakePopup(RECT{0, 0, 10, 10});
        harness.PumpUntilIdle();
        ClearLog();
        return hwnd;
    }

    // The ids in the order in which the WM_TIMER messages were recorded, which is the firing
    // order.
    static std::vector<WPARAM> TimerIds(HWND hwnd) {
        std::vector<WPARAM> ids;
        for (const Recorded& r : Messages(hwnd, {WM_TIMER})) ids.push_back(r.wParam);
        return ids;
    }
};

TEST_F(TimersTest, AWindowTimerFiresOncePerPeriod) {
    HWND hwnd = Window();
    EXPECT_EQ(SetTimer(hwnd, 5, 50, nullptr), 5u);
    // One tick short of the period nothing may fire; the next single tick completes the 50.
    harness.Advance(49);
    EXPECT_EQ(Count(hwnd, WM_TIMER), 0);
    harness.Advance(1);
    const auto first = Messages(hwnd, {WM_TIMER});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].wParam, 5u);
    EXPECT_EQ(first[0].lParam, 0);
    harness.Advance(500);
    // One message from the first period and 500 / 50 = 10 more. Advance gives each period its own
    // message, unlike the jump with SetNow further down.
    EXPECT_EQ(Count(hwnd, WM_TIMER), 11);
}

TEST_F(TimersTest, SettingTheSameIdAgainReplacesTheTimer) {
    HWND hwnd = Window();
    SetTimer(hwnd, 1, 100, nullptr);
    harness.Advance(60);
    SetTimer(hwnd, 1, 30, nullptr);  // counted from now
    // The replacement is due at 60 + 30 = 90. Had the old timer survived, it would fire at 100 and
    // spoil the final count of 1 + 90 / 30 = 4.
    harness.Advance(29);
    EXPECT_EQ(Count(hwnd, WM_TIMER), 0);
    harness.Advance(1);
    EXPECT_EQ(Count(hwnd, WM_TIMER), 1);
    harness.Advance(90);
    EXPECT_EQ(Count(hwnd, WM_TIMER), 4);
}

TEST_F(TimersTest, AKilledTimerStops) {
    HWND hwnd = Window();
    SetTimer(hwnd, 2, 20, nullptr);
    harness.Advance(40);
    EXPECT_EQ(Count(hwnd, WM_TIMER), 2);
    EXPECT_TRUE(KillTimer(hwnd, 2));
    harness.Advance(200);
    EXPECT_EQ(Count(hwnd, WM_TIMER), 2);
    // The first kill removed the timer, so a second one finds nothing and says so.
    EXPECT_FALSE(KillTimer(hwnd, 2));
}

TEST_F(TimersTest, ALateTimerGivesOneMessageNotABurst) {
    HWND hwnd = Window();
    SetTimer(hwnd, 3, 10, nullptr);
    // SetNow only moves the clock, whereas Advance serves the timers on the way. A hundred periods
    // of 10 pass here and still leave a single message.
    harness.SetNow(harness.Now() + 1000);  // a busy second without retrieval
    harness.PumpUntilIdle();
    EXPECT_EQ(Count(hwnd, WM_TIMER), 1);
    // After the late message the timer runs on at its normal period.
    harness.Advance(10);
    EXPECT_EQ(Count(hwnd, WM_TIMER), 2);
}

TEST_F(TimersTest, PeriodsBelowTheMinimumAreRaisedToIt) {
    HWND hwnd = Window();
    SetTimer(hwnd, 1, 1, nullptr);
    // A period of 1 would have fired long before this point if it had been taken literally.
    harness.Advance(USER_TIMER_MINIMUM - 1);
    EXPECT_EQ(Count(hwnd, WM_TIMER), 0);
    harness.Advance(1);
    EXPECT_EQ(Count(hwnd, WM_TIMER), 1);
}

TEST_F(TimersTest, DueTimersFireInDeadlineOrder) {
    HWND hwnd = Window();
    SetTimer(hwnd, 'A', 30, nullptr);
    SetTimer(hwnd, 'B', 20, nullptr);
    SetTimer(hwnd, 'C', 20, nullptr);
    harness.SetNow(harness.Now() + 30);  // all due at once
    harness.PumpUntilIdle();
    // B and C share the deadline 20 and come in the order they were set; A, though set first, is
    // due at 30 and comes last.
    EXPECT_EQ(TimerIds(hwnd), (std::vector<WPARAM>{'B', 'C', 'A'}));
}

TEST_F(TimersTest, ThreadTimersGetFreshIdsAndCallTheirProcedure) {
    const UINT_PTR first = SetTimer(nullptr, 0, 40, RecordTimer);
    const UINT_PTR second = SetTimer(nullptr, 0, 40, RecordTimer);
    const UINT_PTR third = SetTimer(nullptr, 12345, 40, RecordTimer);  // an unknown id is ignored
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_NE(third, 12345u);
    // Moves the deadline of the first timer from 40 to 100, which is why only the other two have
    // fired after the next step.
    EXPECT_EQ(SetTimer(nullptr, first, 100, RecordTimer), first);  // a known id is replaced
    harness.Advance(40);
    ASSERT_EQ(g_procCalls.size(), 2u);
    // Second and third are due together, and the one set earlier is called first.
    EXPECT_EQ(g_procCalls[0].first, second);
    EXPECT_EQ(g_procCalls[0].second, harness.Now());
    // Reaches 100: the two timers of 40 fire again at 80, then the replaced one at 100, so its
    // call is the last.
    harness.Advance(60);
    EXPECT_EQ(g_procCalls.back().first, first);
    KillTimer(nullptr, first);
    KillTimer(nullptr, second);
    KillTimer(nullptr, third);
}

TEST_F(TimersTest, AWindowTimerWithAProcedureCallsItInsteadOfTheWindow) {
    HWND hwnd = Window();
    SetTimer(hwnd, 9, 25, RecordTimer);
    MSG msg;
    harness.SetNow(harness.Now() + 25);
    // Retrieval only delivers the message, with the procedure in lParam; the procedure itself is
    // called by DispatchMessageW.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(RecordTimer));
    DispatchMessageW(&msg);
    EXPECT_EQ(g_procCalls.size(), 1u);
    EXPECT_EQ(Count(hwnd, WM_TIMER), 0);
    // A forged WM_TIMER naming a procedure that no timer has calls nothing.
    MSG forged{hwnd, WM_TIMER, 77, reinterpret_cast<LPARAM>(RecordTimer), 0, {0, 0}};
    DispatchMessageW(&forged);
    EXPECT_EQ(g_procCalls.size(), 1u);
}

TEST_F(TimersTest, TimersKeepTheirPeriodAcrossTheTickCountWrap) {
    // Sixteen ticks before the 32-bit counter wraps, so the first deadline of 50 already lies
    // beyond the wrap, at tick 34.
    harness.SetNow(0xFFFFFFF0u);
    HWND hwnd = Window();
    SetTimer(hwnd, 1, 50, nullptr);
    harness.Advance(100);
    const auto fired = Messages(hwnd, {WM_TIMER});
    ASSERT_EQ(fired.size(), 2u);
    MSG probe;
    PeekMessageW(&probe, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_LT(GetTickCount(), 0x100u);  // wrapped
    // The sum is unsigned and wraps as the clock does: 100 - 16 = 84, which is also below the
    // 0x100 tested above.
    EXPECT_EQ(harness.Now(), 0xFFFFFFF0u + 100u);
    harness.Advance(50);
    EXPECT_EQ(Count(hwnd, WM_TIMER), 3);
}

TEST_F(TimersTest, TheTimersOfADestroyedWindowAreGone) {
    HWND hwnd = Window();
    SetTimer(hwnd, 1, 10, nullptr);
    // One timer of each kind, as both the message and the procedure must stop with the window.
    SetTimer(hwnd, 2, 10, RecordTimer);
    DestroyWindow(hwnd);
    harness.Advance(100);
    EXPECT_TRUE(g_procCalls.empty());
    EXPECT_FALSE(KillTimer(hwnd, 1));
    EXPECT_EQ(SetTimer(hwnd, 1, 10, nullptr), 0u);
}

TEST_F(TimersTest, AnotherThreadCannotSetATimerOnAWindow) {
    HWND hwnd = Window();
    // Starts at 1, so the refusal value 0 can only come from the call.
    UINT_PTR result = 1;
    std::thread([&] { result = SetTimer(hwnd, 1, 10, nullptr); }).join();
    EXPECT_EQ(result, 0u);
}

TEST_F(TimersTest, SleepAdvancesTheVirtualClock) {
    const DWORD before = GetTickCount();
    Sleep(250);
    // Exact equality holds because Sleep moves the virtual clock and no real time is waited for.
    EXPECT_EQ(GetTickCount(), before + 250);
}

}  // namespace
}  // namespace usertest
