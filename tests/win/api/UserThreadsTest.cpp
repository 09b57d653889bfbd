// Threads: cross-thread posting and sending, thread messages, thread ids,
// per-thread state and critical sections.
#include "support/UserTestSupport.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace usertest {
namespace {

class ThreadsTest : public UserTest {};

// Counts posted messages per sender and checks their order; every 1000th
// message the handler also sends and posts to its own window, which must
// not deadlock.
struct Counter {
    // Eight senders of 100,000 messages give 800,000 in all. The total divides evenly by 1000, so
    // the self-sent and self-posted counts must each come to exactly 800.
    static constexpr int kThreads = 8;
    static constexpr int kPerThread = 100000;
    // The sequence number expected next from each sender, indexed by the sender number carried in
    // wParam.
    std::array<int, kThreads> next{};
    int outOfOrder = 0;
    int received = 0;
    int sentToSelf = 0;
    int postedToSelf = 0;
};

// The window procedure has no argument for test state, so it finds the running test's Counter
// here. It must be set before the window is created, since creation already calls CounterProc,
// which dereferences it.
Counter* g_counter = nullptr;

// Runs only on the thread that owns the window, also for messages posted by other threads, so
// Counter can use plain ints.
LRESULT CALLBACK CounterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Counter& c = *g_counter;
    switch (message) {
        case WM_USER: {
            const int sender = static_cast<int>(wParam);
            // Order is checked per sender, as messages of different senders may interleave freely.
            // If number 5 were lost, 6 would arrive while 5 is expected: one fault is counted and
            // the expectation moves to 7, so a single gap is not counted again for every later
            // message.
            if (lParam != c.next[sender]) ++c.outOfOrder;
            c.next[sender] = static_cast<int>(lParam) + 1;
            ++c.received;
            if (c.received % 1000 == 0) {
                // A send to a window of the same thread calls CounterProc again before it returns,
                // so sentToSelf has already grown here. The post below only joins the queue and is
                // handled after this call has ended.
                SendMessageW(hwnd, WM_USER + 1, 0, 0);
                PostMessageW(hwnd, WM_USER + 2, 0, 0);
            }
            return 0;
        }
        case WM_USER + 1:
            ++c.sentToSelf;
            return 0;
        case WM_USER + 2:
            ++c.postedToSelf;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

TEST_F(ThreadsTest, EightThreadsPostingAHundredThousandEachDeliverEveryMessageOnceInOrder) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CounterProc;
    wc.lpszClassName = L"UserTestCounter";
    RegisterClassW(&wc);
    Counter counter;
    g_counter = &counter;
    HWND hwnd = CreateWindowExW(0, L"UserTestCounter", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(hwnd, nullptr);

    // Atomic because all eight posters may add to it at once.
    std::atomic<int> failedPosts{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < Counter::kThreads; ++t) {
        // The sender number t is captured by value, as the loop changes it while the threads
        // start; the rest is captured by reference and outlives them because they are joined
        // below.
        posters.emplace_back([&, t] {
            for (int i = 0; i < Counter::kPerThread; ++i) {
                if (!PostMessageW(hwnd, WM_USER, static_cast<WPARAM>(t), i)) failedPosts.fetch_add(1);
            }
        });
    }
    const int total = Counter::kThreads * Counter::kPerThread;
    MSG msg;
    while (counter.received < total && GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    // Joined before failedPosts is read, so that its value is final.
    for (std::thread& poster : posters) poster.join();
    // Message number 800,000 ends the loop above but has itself just posted one more WM_USER + 2.
    // Without this pump that one would stay queued and postedToSelf would be 799.
    harness.PumpUntilIdle();

    EXPECT_EQ(failedPosts.load(), 0);
    EXPECT_EQ(counter.received, total);
    EXPECT_EQ(counter.outOfOrder, 0);
    for (int next : counter.next) EXPECT_EQ(next, Counter::kPerThread);
    EXPECT_EQ(counter.sentToSelf, total / 1000);
    EXPECT_EQ(counter.postedToSelf, total / 1000);
    DestroyWindow(hwnd);
    g_counter = nullptr;
}

TEST_F(ThreadsTest, ASendFromAnotherThreadBlocksUntilTheOwnerHandlesIt) {
    const DWORD mainThread = GetCurrentThreadId();
    DWORD handledOn = 0;
    bool inSend = false;
    // The handler runs on the main thread, so its two results can be plain locals. InSendMessage
    // is asked inside it, because it answers only for the message being handled.
    HWND hwnd = MakePopup(RECT{0, 0, 10, 10}, [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_USER) return std::nullopt;
        handledOn = GetCurrentThreadId();
        inSend = InSendMessage();
        return static_cast<LRESULT>(w * 2);
    });
    harness.PumpUntilIdle();
    std::thread sender([&] {
        // Returns only when the owner has answered, so the WM_APP posted next proves that the send
        // has finished and carries its result: 21 * 2 = 42.
        const LRESULT result = SendMessageW(hwnd, WM_USER, 21, 0);
        PostMessageW(hwnd, WM_APP, static_cast<WPARAM>(result), 0);
    });
    MSG msg;
    // The filter lets only WM_APP be retrieved, but sent messages are delivered inside GetMessageW
    // whatever the filter. That is how the WM_USER handler runs here without any DispatchMessageW.
    ASSERT_TRUE(GetMessageW(&msg, nullptr, WM_APP, WM_APP));
    sender.join();
    EXPECT_EQ(msg.wParam, 42u);
    EXPECT_EQ(handledOn, mainThread);
    EXPECT_TRUE(inSend);
    // Back outside the handler no send is in progress on this thread.
    EXPECT_FALSE(InSendMessage());
}

TEST_F(ThreadsTest, AWindowAskedAcrossThreadsMaySendBackToTheBlockedSender) {
    // The answer of w + 1 makes the way back visible in the final number.
    HWND mine = MakePopup(RECT{0, 0, 10, 10}, [](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) return static_cast<LRESULT>(w + 1);
        return std::nullopt;
    });
    // The promises hand over the handle and the thread id. The main thread waits on them, so it
    // never sends before the window exists.
    std::promise<HWND> created;
    std::promise<DWORD> threadId;
    std::thread other([&] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_USER) {
                // Ask the sender, which is blocked in SendMessageW, for more.
                HWND back = reinterpret_cast<HWND>(l);
                return SendMessageW(back, WM_USER, w * 10, 0) * 100;
            }
            return DefWindowProcW(h, m, w, l);
        };
        wc.lpszClassName = L"UserTestEcho";
        RegisterClassW(&wc);
        HWND echo = CreateWindowExW(0, L"UserTestEcho", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                    nullptr);
        // Set on the new thread itself, since GetCurrentThreadId answers for its caller.
        threadId.set_value(GetCurrentThreadId());
        created.set_value(echo);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    });
    HWND echo = created.get_future().get();
    const DWORD otherId = threadId.get_future().get();
    // The main thread blocks here yet must still serve the send coming back to `mine`, or both
    // threads would wait forever. With 4, the echo asks for 40, gets 41 and answers 4100.
    EXPECT_EQ(SendMessageW(echo, WM_USER, 4, reinterpret_cast<LPARAM>(mine)), (40 + 1) * 100);
    EXPECT_EQ(GetWindowThreadProcessId(echo, nullptr), otherId);
    // WM_QUIT makes GetMessageW return 0, which ends the other thread's loop; the join below
    // depends on it.
    EXPECT_TRUE(PostThreadMessageW(otherId, WM_QUIT, 0, 0));
    other.join();
    EXPECT_FALSE(IsWindow(echo));  // a thread's windows end with it
    // A send to a window that has died with its thread answers 0 and does not block.
    EXPECT_EQ(SendMessageW(echo, WM_USER, 1, 0), 0);
}

TEST_F(ThreadsTest, ThreadMessagesReachTheThreadQueue) {
    const DWORD me = GetCurrentThreadId();
    // Joined at once, so the message is already queued when the main thread peeks without waiting.
    std::thread([&] { EXPECT_TRUE(PostThreadMessageW(me, WM_APP + 3, 7, 8)); }).join();
    MSG msg;
    // The handle -1 restricts retrieval to thread messages, those whose hwnd is null, so window
    // messages cannot be taken by mistake.
    ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 3));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.lParam, 8);
    // An id that belongs to no thread is refused.
    EXPECT_FALSE(PostThreadMessageW(0x7FFFFFF0, WM_APP, 0, 0));
}

TEST_F(ThreadsTest, ThreadIdsAreSmallStableAndNeverReused) {
    const DWORD mine = GetCurrentThreadId();
    EXPECT_EQ(GetCurrentThreadId(), mine);
    EXPECT_GT(mine, 0u);
    DWORD first = 0, second = 0;
    // The first thread has ended before the second starts, so an id that was recycled would show
    // up as second == first.
    std::thread([&] { first = GetCurrentThreadId(); }).join();
    std::thread([&] { second = GetCurrentThreadId(); }).join();
    EXPECT_NE(first, mine);
    EXPECT_NE(second, first);
    EXPECT_LT(second, 100000u);
}

TEST_F(ThreadsTest, ANewThreadStartsWithNoneOfAnotherThreadsState) {
    HWND hwnd = MakePopup(RECT{0, 0, 50, 50});
    harness.PumpUntilIdle();
    // Focus, capture, a timer and a held key are set up on this thread; the new thread must see
    // none of them.
    SetFocus(hwnd);
    SetCapture(hwnd);
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {});
    harness.KeyDown(VK_SHIFT);
    // The start values are the opposite of what is expected, so a query that was never made fails
    // the test too.
    HWND focus = hwnd, capture = hwnd, active = hwnd;
    SHORT shift = -1;
    MSG msg{};
    BOOL peeked = TRUE;
    std::thread([&] {
        focus = GetFocus();
        capture = GetCapture();
        active = GetActiveWindow();
        shift = GetKeyState(VK_SHIFT);
        // The new thread's own queue must be empty: the main thread's messages and timer do not
        // show there.
        peeked = PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    }).join();
    EXPECT_EQ(focus, nullptr);
    EXPECT_EQ(capture, nullptr);
    EXPECT_EQ(active, nullptr);
    EXPECT_EQ(shift, 0);
    EXPECT_FALSE(peeked);
    // GetKeyState sets the high bit of a SHORT for a key that is down, which makes the value
    // negative.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);  // still down here
    harness.KeyUp(VK_SHIFT);
}

TEST_F(ThreadsTest, CriticalSectionsAreReentrantAndExclusive) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EXPECT_TRUE(TryEnterCriticalSection(&cs));  // the owner may enter again
    // Counts the nested entries of the owner: one from EnterCriticalSection and one from the
    // successful try.
    EXPECT_EQ(cs.RecursionCount, 2);
    BOOL otherGotIt = TRUE;
    // The try must come from a different thread, as the owner would simply be let in a third time.
    std::thread([&] { otherGotIt = TryEnterCriticalSection(&cs); }).join();
    EXPECT_FALSE(otherGotIt);
    // Each entry needs its own leave. After just one of them the section would still be held and
    // the workers below would block.
    LeaveCriticalSection(&cs);
    LeaveCriticalSection(&cs);
    EXPECT_EQ(cs.RecursionCount, 0);

    int shared = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                EnterCriticalSection(&cs);
                // Entering twice puts reentrancy under contention: the inner leave must not let
                // another worker in.
                EnterCriticalSection(&cs);
                // A plain int, protected by the section alone. Two overlapping increments would
                // lose one and leave the sum below 4 * 10000.
                ++shared;
                LeaveCriticalSection(&cs);
                LeaveCriticalSection(&cs);
            }
        });
    }
    for (std::thread& w : workers) w.join();
    EXPECT_EQ(shared, 40000);
    DeleteCriticalSection(&cs);
}

}  // namespace
}  // namespace usertest

namespace usertest {
namespace {

// Written by the thread that owns the window and polled by the main thread, hence atomic.
std::atomic<HWND> g_activatedThere{nullptr};

TEST_F(ThreadsTest, SetForegroundWindowOfAnotherThreadActivatesItThere) {
    g_activatedThere = nullptr;
    std::promise<HWND> created;
    std::thread other([&] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            // Counts only an activation, not the WM_ACTIVATE of a deactivation, and only if the
            // owning thread already sees the window as active while it handles the message.
            if (m == WM_ACTIVATE && LOWORD(w) != WA_INACTIVE && GetActiveWindow() == h) g_activatedThere = h;
            // PostQuitMessage acts on the calling thread, so the loop has to be ended from inside
            // its own window procedure. The test asks for that with WM_USER.
            if (m == WM_USER) PostQuitMessage(0);
            return DefWindowProcW(h, m, w, l);
        };
        wc.lpszClassName = L"UserTestForeground";
        RegisterClassW(&wc);
        HWND hwnd = CreateWindowExW(0, L"UserTestForeground", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    nullptr, nullptr);
        created.set_value(hwnd);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    });
    HWND hwnd = created.get_future().get();
    EXPECT_TRUE(SetForegroundWindow(hwnd));
    // The activation is handled on the other thread at a time of its choosing. This limit is in
    // real time, not on the harness clock, and turns a missing activation into a failure instead
    // of an endless loop.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (g_activatedThere.load() != hwnd && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    EXPECT_EQ(g_activatedThere.load(), hwnd);
    // The foreground window is shared between threads, whereas the active window asked for next is
    // not.
    EXPECT_EQ(GetForegroundWindow(), hwnd);
    EXPECT_EQ(GetActiveWindow(), nullptr);  // activation is per thread
    // Without this message the other thread's loop would not end and the join would hang.
    PostMessageW(hwnd, WM_USER, 0, 0);
    other.join();
}

}  // namespace
}  // namespace usertest

namespace usertest {
namespace {

std::atomic<HWND> g_reportTo{nullptr};

TEST_F(ThreadsTest, InputWhoseTargetChangedThreadIsForwardedToTheNewOwner) {
    // Away from the origin, where the pointer rests as a test begins: a window
    // that appears under the pointer hears a move of its own on the system.
    HWND mine = MakePopup(RECT{200, 0, 300, 100});
    harness.PumpUntilIdle();
    // Set before the other thread starts, so its first mouse move already knows where to report.
    g_reportTo = mine;
    std::promise<HWND> created;
    std::thread other([&] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            // Reports the move with its client coordinates unchanged; the WM_APP reaching the main
            // thread shows which thread handled the input.
            if (m == WM_MOUSEMOVE) PostMessageW(g_reportTo.load(), WM_APP, 0, l);
            if (m == WM_USER) PostQuitMessage(0);
            return DefWindowProcW(h, m, w, l);
        };
        wc.lpszClassName = L"UserTestOtherInput";
        RegisterClassW(&wc);
        HWND hwnd = CreateWindowExW(0, L"UserTestOtherInput", L"", WS_POPUP | WS_VISIBLE, 500, 500, 100, 100,
                                    nullptr, nullptr, nullptr, nullptr);
        created.set_value(hwnd);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    });
    HWND theirs = created.get_future().get();
    SetCapture(mine);  // the move is queued here...
    harness.Inject(winapi::harness::HeadlessHarness::RawKind::Move, POINT{520, 530});
    ReleaseCapture();  // ...but by the time it is taken, it belongs to the other thread
    MSG msg;
    // Waiting for WM_APP also gives this thread the chance to take the queued move and pass it on.
    ASSERT_TRUE(GetMessageW(&msg, nullptr, WM_APP, WM_APP));
    // Client coordinates of the new target, whose corner is at 500,500: 520 - 500 = 20 and 530 -
    // 500 = 30. Coordinates kept from the first target would differ.
    EXPECT_EQ(msg.lParam, MAKELPARAM(20, 30));
    EXPECT_EQ(Count(mine, WM_MOUSEMOVE), 0);
    PostMessageW(theirs, WM_USER, 0, 0);
    other.join();
}

}  // namespace
}  // namespace usertest

namespace usertest {
namespace {

TEST_F(ThreadsTest, LeavingForAWindowOfAnotherThreadEndsTheTrackingHere) {
    HWND mine = MakePopup(RECT{0, 0, 100, 100});
    harness.PumpUntilIdle();
    std::promise<HWND> created;
    std::thread other([&] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_USER) PostQuitMessage(0);
            return DefWindowProcW(h, m, w, l);
        };
        wc.lpszClassName = L"UserTestNeighbour";
        RegisterClassW(&wc);
        // Starts at x = 100, exactly where `mine` ends, so the pointer passes from one window to
        // the other with nothing between them.
        HWND hwnd = CreateWindowExW(0, L"UserTestNeighbour", L"", WS_POPUP | WS_VISIBLE, 100, 0, 100, 100,
                                    nullptr, nullptr, nullptr, nullptr);
        created.set_value(hwnd);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    });
    HWND theirs = created.get_future().get();
    // The pointer must be inside `mine` before tracking is requested, because a request made from
    // outside is answered with a leave straight away.
    harness.MoveTo(POINT{50, 50});
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, mine, 0};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    // Drops the move to 50,50, so that the counts below cover only the departure.
    ClearLog();
    harness.Inject(winapi::harness::HeadlessHarness::RawKind::Move, POINT{150, 50});  // into their window
    // Everything is pumped: some systems find the leave on a timer of this thread.
    harness.Advance(500);
    EXPECT_EQ(Count(mine, WM_MOUSELEAVE), 1);
    EXPECT_EQ(Count(mine, WM_MOUSEMOVE), 0);
    PostMessageW(theirs, WM_USER, 0, 0);
    other.join();
}

}  // namespace
}  // namespace usertest
