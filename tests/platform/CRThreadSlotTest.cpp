// CRThreadLocal: one object per thread, ended with the thread; and the
// per-thread state of CRTimer and CRLocalMessageHook ending with a worker.
#include "platform/CRThreadSlot.h"

#include "platform/CRLocalMessageHook.h"
#include "platform/CRTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Counts the objects alive and what they found while they were destroyed.
struct CCounted {
    static inline std::atomic<int> s_alive{0};
    std::function<void()> atEnd;
    CCounted() { ++s_alive; }
    ~CCounted() {
        if (atEnd) atEnd();
        --s_alive;
    }
};

CRThreadLocal<CCounted>& Older() {
    static CRThreadLocal<CCounted> slot;
    return slot;
}

CRThreadLocal<CCounted>& Newer() {
    static CRThreadLocal<CCounted> slot;
    return slot;
}

TEST(ThreadLocalTest, EachThreadHasItsOwnObjectAndItEndsWithTheThread) {
    CCounted* mine = Older().Get();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(Older().Get(), mine);
    const int aliveBefore = CCounted::s_alive;
    CCounted* theirs = nullptr;
    int aliveThere = 0;
    std::thread([&] {
        theirs = Older().Get();
        aliveThere = CCounted::s_alive;
    }).join();
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(aliveThere, aliveBefore + 1);
    EXPECT_EQ(CCounted::s_alive, aliveBefore) << "the thread's object went with it";
}

// While a thread's objects end, the older ones are still found but no new
// one is made.
TEST(ThreadLocalTest, AnEndingObjectFindsTheOlderOnesButMakesNone) {
    CCounted* olderSeen = nullptr;
    CCounted* olderThere = nullptr;
    CCounted* newerMadeAgain = reinterpret_cast<CCounted*>(1);
    const int aliveBefore = CCounted::s_alive;
    std::thread([&] {
        olderThere = Older().Get();
        Newer().Get()->atEnd = [&] {
            olderSeen = Older().Get();
            newerMadeAgain = Newer().Get();
        };
    }).join();
    EXPECT_EQ(olderSeen, olderThere);
    EXPECT_EQ(newerMadeAgain, nullptr);
    EXPECT_EQ(CCounted::s_alive, aliveBefore);
}

class CIdleTimer : public CRTimer {
public:
    void OnTimer() override {}
};

class CCountingHook : public CRLocalMessageHook {
public:
    int seen = 0;
    void OnGetMsgProc(int, UINT, MSG& msg, bool&) override {
        if (msg.message == WM_USER + 11) ++seen;
    }
};

// The thread's timer map and hooks end at its exit: the thread ends, the
// process goes on (and exits) normally, and objects that outlived their
// thread can still be destroyed.
TEST(ThreadLocalTest, AWorkerWithATimerAndALocalHookEndsCleanly) {
    std::unique_ptr<CIdleTimer> outlivingTimer;
    std::unique_ptr<CCountingHook> outlivingHook;
    int seenThere = 0;
    bool armed = false;
    std::thread([&] {
        CIdleTimer timer;
        timer.SetTimer(60000, 0);
        CCountingHook hook;
        ASSERT_TRUE(hook.RegistGetMessage());
        ASSERT_TRUE(hook.RegistCallWndProc());
        outlivingTimer = std::make_unique<CIdleTimer>();
        outlivingTimer->SetTimer(60000, 0);
        outlivingHook = std::make_unique<CCountingHook>();
        ASSERT_TRUE(outlivingHook->RegistGetMessage());
        ::PostThreadMessageW(::GetCurrentThreadId(), WM_USER + 11, 0, 0);
        MSG msg;
        while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        }
        seenThere = hook.seen;
        armed = timer.IsTimerRunning() && outlivingTimer->IsTimerRunning();
    }).join();
    EXPECT_EQ(seenThere, 1);
    EXPECT_TRUE(armed);
    outlivingTimer.reset();
    outlivingHook.reset();
}

}  // namespace
