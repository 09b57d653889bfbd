// The per-thread clock windows on the virtual clock.
#include "messaging/CRTimerWindow.h"

#include <HeadlessHarnessGTest.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

class COtherCounter {};
using Scripts = CRTimerCounterT<CRTimerCounter>;
using Other = CRTimerCounterT<COtherCounter>;

using TimerWindowTest = winapi::harness::HeadlessTest;

TEST_F(TimerWindowTest, TheClockAdvancesInSamplesOfTenMilliseconds) {
    Scripts::Window::GetInstance();  // made now, its timer starting now
    const DWORD start = Scripts::GetTick();
    EXPECT_EQ(start, ::GetTickCount());
    harness.SetNow(::GetTickCount() + 4);
    EXPECT_EQ(Scripts::GetTick(), start) << "no sample yet";
    Scripts::Sample();
    EXPECT_EQ(Scripts::GetTick(), start + 4);
    harness.Advance(10);
    EXPECT_EQ(Scripts::GetTick(), start + 10) << "sampled by the 10 ms timer, not since";
    harness.Advance(25);
    EXPECT_EQ(Scripts::GetTick(), start + 30);
}

TEST_F(TimerWindowTest, EachThreadAndCounterHasItsOwnWindowAndDeadThreadsLeaveNone) {
    Scripts::Window* mine = Scripts::Window::GetInstance();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(Scripts::Window::GetInstance(), mine);
    EXPECT_NE(static_cast<void*>(Other::Window::GetInstance()), static_cast<void*>(mine));
    EXPECT_NE(Scripts::Window::GetClockMessage(), Other::Window::GetClockMessage());
    const size_t before = Scripts::Window::GetInstanceCount();
    for (int round = 0; round < 4; ++round) {
        Scripts::Window* there = nullptr;
        size_t countThere = 0;
        std::thread([&] {
            there = Scripts::Window::GetInstance();
            countThere = Scripts::Window::GetInstanceCount();
            EXPECT_NE(there->GetSafeHwnd(), mine->GetSafeHwnd());
        }).join();
        EXPECT_NE(there, mine);
        EXPECT_EQ(countThere, before + 1);
        EXPECT_EQ(Scripts::Window::GetInstanceCount(), before) << "the thread's window went with it";
    }
}

}  // namespace
