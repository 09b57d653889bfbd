// Thread hooks: WH_GETMESSAGE, WH_CALLWNDPROC, WH_CALLWNDPROCRET, WH_CBT, and
// removing hooks from inside their own callbacks.
#include "support/UserTestSupport.h"

#include <string>
#include <thread>

namespace usertest {
namespace {

// One record for each run of a recording callback. The meaning of wParam depends on the hook type:
// the remove flag for WH_GETMESSAGE, and whether the current thread sent the message for the two
// window procedure hooks.
struct HookEvent {
    int hook;  // which test hook
    WPARAM wParam;
    UINT message;
    LRESULT result;  // WH_CALLWNDPROCRET
};

// A HOOKPROC is a plain function pointer without a context argument, so the callbacks share their
// state with the tests through these globals.
std::vector<HookEvent> g_events;
// Indexed by hook number, with null for a hook that is not installed. Code that removes a hook
// must also clear its slot, or the fixture's destructor would remove it again.
std::vector<HHOOK> g_handles(3, nullptr);
// What each hook does when it runs (index = hook number).
std::vector<std::function<void()>> g_actions(3);

// The hook number is a template argument, so each number gives a distinct function that knows its
// slot without being told at run time.
template <int N>
LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    g_events.push_back(HookEvent{N, wParam, msg->message, 0});
    if (msg->message == WM_USER + 9) msg->wParam = 99;  // hooks may change the message
    // The action runs after the event is recorded and before the chain goes on, so it can change
    // the chain in the middle of a message. It may also clear this hook's slot; the call below
    // still works because CallNextHookEx ignores its handle argument.
    if (g_actions[N]) g_actions[N]();
    return CallNextHookEx(g_handles[N], code, wParam, lParam);
}

template <int N>
LRESULT CALLBACK CallWndProcHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* cwp = reinterpret_cast<CWPSTRUCT*>(lParam);
    g_events.push_back(HookEvent{N, wParam, cwp->message, 0});
    if (g_actions[N]) g_actions[N]();
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Always records as hook 2 and runs no action. lResult is what the window procedure returned,
// which is known only because this hook type runs after it.
LRESULT CALLBACK CallWndRetHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* ret = reinterpret_cast<CWPRETSTRUCT*>(lParam);
    g_events.push_back(HookEvent{2, wParam, ret->message, ret->lResult});
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class HooksTest : public UserTest {
protected:
    // The globals outlive a test, so each one starts by emptying them; otherwise an action left by
    // an earlier test could run in this one.
    HooksTest() {
        g_events.clear();
        g_handles.assign(3, nullptr);
        g_actions.assign(3, nullptr);
    }
    // Removes whatever a test left installed. Only handles stored in g_handles are covered, so
    // tests that keep a hook in a local variable unhook it themselves.
    ~HooksTest() override {
        for (HHOOK h : g_handles) {
            if (h) UnhookWindowsHookEx(h);
        }
    }

    // WM_USER is answered with 7 so that a test can follow the result through the hooks. Pumping
    // first keeps creation messages out of the events counted later.
    HWND Window() {
        HWND hwnd = MakePopup(RECT{0, 0, 10, 10}, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_USER) return 7;
            return std::nullopt;
        });
        harness.PumpUntilIdle();
        return hwnd;
    }

    // The current thread id limits the hook to this thread. The module may be null because the
    // procedure lies in this process.
    static HHOOK Hook(int type, HOOKPROC proc) {
        return SetWindowsHookExW(type, proc, nullptr, GetCurrentThreadId());
    }

    static std::vector<UINT> EventsOf(int hook) {
        std::vector<UINT> messages;
        for (const HookEvent& e : g_events) {
            if (e.hook == hook) messages.push_back(e.message);
        }
        return messages;
    }
};

TEST_F(HooksTest, GetMessageHooksSeeEveryRetrievalWithItsRemoveFlagAndMayChangeIt) {
    HWND hwnd = Window();
    g_handles[0] = Hook(WH_GETMESSAGE, GetMessageHook<0>);
    ASSERT_NE(g_handles[0], nullptr);
    PostMessageW(hwnd, WM_USER + 9, 1, 0);
    MSG msg;
    // PM_NOREMOVE leaves the message queued, so GetMessageW retrieves it a second time. That makes
    // two hook calls for one posted message.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 99u);
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].wParam, static_cast<WPARAM>(PM_NOREMOVE));
    EXPECT_EQ(g_events[1].wParam, static_cast<WPARAM>(PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(g_events.size(), 2u);  // nothing retrieved, no call
}

TEST_F(HooksTest, CallWndProcHooksSurroundSentMessagesButNotDispatchedOnes) {
    HWND hwnd = Window();
    g_handles[1] = Hook(WH_CALLWNDPROC, CallWndProcHook<1>);
    g_handles[2] = Hook(WH_CALLWNDPROCRET, CallWndRetHook);
    ClearLog();
    EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 7);
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].hook, 1);
    EXPECT_NE(g_events[0].wParam, 0u);  // sent by this thread
    EXPECT_EQ(g_events[1].hook, 2);
    EXPECT_EQ(g_events[1].result, 7);
    g_events.clear();
    // A posted message reaches the window through DispatchMessage instead of SendMessage, and
    // these hook types do not see that path. The count of 2 below proves that it arrived all the
    // same.
    PostMessageW(hwnd, WM_USER, 0, 0);
    harness.PumpUntilIdle();
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(Count(hwnd, WM_USER), 2);
}

TEST_F(HooksTest, MessagesSentFromAnotherThreadRunTheHooksOfTheReceiver) {
    HWND hwnd = Window();
    g_handles[1] = Hook(WH_CALLWNDPROC, CallWndProcHook<1>);
    std::thread sender([&] {
        SendMessageW(hwnd, WM_USER, 0, 0);
        PostMessageW(hwnd, WM_APP, 0, 0);
    });
    MSG msg;
    // Waiting here also lets this thread run the message sent by the other one. SendMessageW
    // blocks the sender until then, so WM_APP is posted only after the hook has run. Joining first
    // would deadlock, each thread waiting for the other.
    GetMessageW(&msg, nullptr, WM_APP, WM_APP);
    sender.join();
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events[0].message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(g_events[0].wParam, 0u);  // not sent by this thread
}

TEST_F(HooksTest, ChainsRunNewestFirstAndStopWhereAHookDoesNotPassOn) {
    HWND hwnd = Window();
    g_handles[0] = Hook(WH_CALLWNDPROC, CallWndProcHook<0>);
    g_handles[1] = Hook(WH_CALLWNDPROC, CallWndProcHook<1>);
    SendMessageW(hwnd, WM_USER, 0, 0);
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].hook, 1);
    EXPECT_EQ(g_events[1].hook, 0);
    g_events.clear();
    // Installed last, so it runs first. It returns without calling CallNextHookEx, which keeps
    // both older hooks from running.
    HHOOK stopper = Hook(WH_CALLWNDPROC, [](int, WPARAM, LPARAM) -> LRESULT { return 0; });
    SendMessageW(hwnd, WM_USER, 0, 0);
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(UnhookWindowsHookEx(stopper));
    EXPECT_FALSE(UnhookWindowsHookEx(stopper));
}

// Removal inside callbacks: hook 1 (newest) runs `action`, then passes on to
// hook 0. The table says who ran for a first and a second message.
struct RemovalCase {
    const char* name;
    int removeInHook1;  // which hook hook 1 removes (-1: none)
    std::vector<int> firstRun;
    std::vector<int> secondRun;
};

class HookRemovalTest : public HooksTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(HookRemovalTest, RemovingHooksInsideACallbackIsSafe) {
    const RemovalCase c = GetParam();
    HWND hwnd = Window();
    g_handles[0] = Hook(WH_CALLWNDPROC, CallWndProcHook<0>);
    g_handles[1] = Hook(WH_CALLWNDPROC, CallWndProcHook<1>);
    if (c.removeInHook1 >= 0) {
        g_actions[1] = [&c] {
            const int victim = c.removeInHook1;
            // Hook 1 runs again for the second message in the "TheNextOne" case. The check keeps
            // it from removing the same handle twice.
            if (g_handles[victim]) {
                EXPECT_TRUE(UnhookWindowsHookEx(g_handles[victim]));
                g_handles[victim] = nullptr;
            }
        };
    }
    // Clears the log after reading it, so each call reports the hooks of one message only.
    auto ran = [] {
        std::vector<int> hooks;
        for (const HookEvent& e : g_events) hooks.push_back(e.hook);
        g_events.clear();
        return hooks;
    };
    SendMessageW(hwnd, WM_USER, 0, 0);
    EXPECT_EQ(ran(), c.firstRun);
    SendMessageW(hwnd, WM_USER, 0, 0);
    EXPECT_EQ(ran(), c.secondRun);
}

// A hook that removes itself can still pass the message on, so hook 0 runs the first time, and
// alone the second time. When hook 1 removes hook 0 before passing on, hook 0 already misses the
// first message.
INSTANTIATE_TEST_SUITE_P(Removals, HookRemovalTest,
                         ::testing::Values(RemovalCase{"Nothing", -1, {1, 0}, {1, 0}},
                                           RemovalCase{"ItselfThenPassesOn", 1, {1, 0}, {0}},
                                           RemovalCase{"TheNextOne", 0, {1}, {1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HooksTest, AHookInstalledInsideACallbackRunsFromTheNextMessageOn) {
    HWND hwnd = Window();
    g_handles[0] = Hook(WH_CALLWNDPROC, CallWndProcHook<0>);
    g_actions[0] = [] {
        // The new hook goes to the front of a chain that is already running, so the first message
        // does not reach it. The check stops a second installation when hook 0 runs again.
        if (!g_handles[1]) g_handles[1] = Hook(WH_CALLWNDPROC, CallWndProcHook<1>);
    };
    SendMessageW(hwnd, WM_USER, 0, 0);
    EXPECT_EQ(g_events.size(), 1u);
    g_events.clear();
    SendMessageW(hwnd, WM_USER, 0, 0);
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].hook, 1);
}

TEST_F(HooksTest, AGetMessageHookMayUnhookItselfWhileAModalLoopRuns) {
    HWND hwnd = Window();
    g_handles[0] = Hook(WH_GETMESSAGE, GetMessageHook<0>);
    g_actions[0] = [] {
        if (g_handles[0]) {
            UnhookWindowsHookEx(g_handles[0]);
            g_handles[0] = nullptr;
        }
    };
    // The first retrieval removes the hook from inside its own callback, so the second message
    // passes unseen and one event remains.
    PostMessageW(hwnd, WM_USER, 0, 0);
    PostMessageW(hwnd, WM_USER, 0, 0);
    harness.PumpUntilIdle();
    EXPECT_EQ(EventsOf(0).size(), 1u);
}

TEST_F(HooksTest, CbtHooksSeeCreationFirstAndMayRefuseIt) {
    // A lambda used as a HOOKPROC cannot capture, so its state is static. It is reset below
    // because statics keep their values when the test is repeated in the same process.
    static HWND seenWindow;
    static const CREATESTRUCTW* seenCreate;
    static bool refuse;
    seenWindow = nullptr;
    seenCreate = nullptr;
    refuse = false;
    // Only our own windows: the system makes windows of its own for the
    // thread (an input method's, for one) and the hook sees those too.
    HHOOK cbt = Hook(WH_CBT, [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        wchar_t className[32] = {};
        if (code == HCBT_CREATEWND) GetClassNameW(reinterpret_cast<HWND>(wParam), className, 32);
        if (code == HCBT_CREATEWND && std::wstring(className) == RecordingClass()) {
            seenWindow = reinterpret_cast<HWND>(wParam);
            // The creation data is guaranteed only during the callback, so the test later compares
            // this pointer with null and does not read through it.
            seenCreate = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
            EXPECT_EQ(UserTest::Count(seenWindow, WM_NCCREATE), 0);  // before any message
            // A nonzero answer to HCBT_CREATEWND refuses the window, so creation returns null. The
            // handle seen by then must no longer name a window.
            return refuse ? 1 : 0;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    });
    ASSERT_NE(cbt, nullptr);
    HWND hwnd = MakeWindow(WS_POPUP, RECT{0, 0, 30, 40});
    EXPECT_EQ(seenWindow, hwnd);
    ASSERT_NE(seenCreate, nullptr);
    refuse = true;
    EXPECT_EQ(MakeWindow(WS_POPUP, RECT{0, 0, 30, 40}), nullptr);
    EXPECT_FALSE(IsWindow(seenWindow));
    EXPECT_EQ(Count(seenWindow, WM_NCCREATE), 0);
    UnhookWindowsHookEx(cbt);
}

TEST_F(HooksTest, UnsupportedAndGlobalHooksAreRefused) {
    auto proc = [](int, WPARAM, LPARAM) -> LRESULT { return 0; };
    EXPECT_EQ(SetWindowsHookExW(WH_KEYBOARD_LL, proc, nullptr, GetCurrentThreadId()), nullptr);
    // Thread id 0 asks for a hook on all threads; the same type is accepted elsewhere with the
    // current thread's id.
    EXPECT_EQ(SetWindowsHookExW(WH_GETMESSAGE, proc, nullptr, 0), nullptr);
    EXPECT_EQ(SetWindowsHookExW(WH_GETMESSAGE, nullptr, nullptr, GetCurrentThreadId()), nullptr);
    EXPECT_FALSE(UnhookWindowsHookEx(reinterpret_cast<HHOOK>(static_cast<uintptr_t>(0x42))));
    EXPECT_EQ(CallNextHookEx(nullptr, 0, 0, 0), 0);  // outside a hook
}

}  // namespace
}  // namespace usertest
