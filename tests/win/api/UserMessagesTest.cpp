// Posting, sending and retrieving messages on one thread.
#include "support/UserTestSupport.h"

#include <thread>

namespace usertest {
namespace {

// Registered before main, as the framework does from static initialisers.
const UINT g_registeredEarly = RegisterWindowMessageW(L"UserTest Early Message");

// Checks in which order messages are retrieved and where they go: posted and sent ones, filters,
// quit, paint, characters from keys and nested loops. MakeQuietWindow first gives a test a window
// with its creation messages pumped away and the log cleared. A test then either takes messages by
// hand with GetMessageW or PeekMessageW, where each step matters, or lets the harness pump and
// reads the log through Count, Messages or MessageIds. Tests that depend on time move the
// harness's clock with SetNow instead of waiting.
class MessagesTest : public UserTest {
protected:
    // Pumps the whole thread and clears the log, so make all the windows of a test before posting
    // anything; a later call would dispatch the waiting messages.
    HWND MakeQuietWindow(Handler handler = {}) {
        HWND hwnd = MakePopup(RECT{100, 100, 300, 200}, std::move(handler));
        harness.PumpUntilIdle();
        ClearLog();
        return hwnd;
    }
};

TEST_F(MessagesTest, RetrievalOrderIsPostedThenInputThenPaintThenTimer) {
    HWND hwnd = MakeQuietWindow();
    SetTimer(hwnd, 7, 10, nullptr);
    harness.SetNow(harness.Now() + 50);  // the timer is due
    InvalidateRect(hwnd, nullptr, FALSE);
    harness.Inject(winapi::harness::HeadlessHarness::RawKind::Move, POINT{150, 150});
    // The four sources are set up in exactly the reverse of the expected order, so the result
    // cannot come from the order of the calls.
    PostMessageW(hwnd, WM_USER, 1, 2);

    std::vector<UINT> order;
    MSG msg;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
        order.push_back(msg.message);
        // Dispatching is part of the test: WM_PAINT comes back until the window is validated, and
        // the timer would not get its turn.
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
}

TEST_F(MessagesTest, SentMessagesRunAtOnceAndPostedOnesAtDispatch) {
    HWND hwnd = MakeQuietWindow([](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) return static_cast<LRESULT>(w * 10);
        return std::nullopt;
    });
    // Sending calls the window procedure directly and returns its result, 4 * 10.
    EXPECT_EQ(SendMessageW(hwnd, WM_USER, 4, 0), 40);
    EXPECT_EQ(Count(hwnd, WM_USER), 1);

    EXPECT_TRUE(PostMessageW(hwnd, WM_USER, 5, 0));
    EXPECT_EQ(Count(hwnd, WM_USER), 1);  // not yet
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(msg.wParam, 5u);
    // The procedure runs only now, and its result, 5 * 10, comes back through the dispatch.
    EXPECT_EQ(DispatchMessageW(&msg), 50);
    EXPECT_EQ(Count(hwnd, WM_USER), 2);
}

TEST_F(MessagesTest, MessagesPostedToAWindowDestroyedBeforeRetrievalAreDropped) {
    HWND doomed = MakeQuietWindow();
    HWND other = MakeQuietWindow();
    PostMessageW(doomed, WM_USER, 0, 0);
    PostMessageW(other, WM_USER + 1, 0, 0);
    DestroyWindow(doomed);
    MSG msg;
    // The range covers both posted ids and keeps out messages the system may have for the thread
    // after the destruction.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, other);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
    EXPECT_FALSE(PostMessageW(doomed, WM_USER, 0, 0));
}

TEST_F(MessagesTest, QuitComesAfterEveryPostedMessage) {
    HWND hwnd = MakeQuietWindow();
    // Posted first but retrieved last: the quit is a mark on the thread that becomes WM_QUIT once
    // no posted message is left.
    PostQuitMessage(3);
    PostMessageW(hwnd, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    // GetMessageW returns FALSE for WM_QUIT but still fills msg, with the exit code in wParam.
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));  // taken once
}

// A window filter with a range of ids and the message it should find. When min and max are both 0,
// the range does not filter.
struct FilterCase {
    const char* name;
    int window;  // 0: A, 1: B, 2: thread messages only (-1), 3: any
    UINT min;
    UINT max;
    UINT expected;  // 0: nothing
};

class MessageFilterTest : public MessagesTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(MessageFilterTest, PeekFindsTheFirstMatchingMessageAndKeepsItWithNoRemove) {
    const FilterCase& c = GetParam();
    HWND a = MakeQuietWindow();
    HWND b = MakeQuietWindow();
    PostMessageW(a, WM_USER, 0, 0);
    PostMessageW(b, WM_USER + 1, 0, 0);
    // Has no window, so only the filters -1 and null can find it.
    PostThreadMessageW(GetCurrentThreadId(), WM_USER + 2, 0, 0);
    // Indexed by FilterCase::window, so the order must match the numbers given there.
    const HWND filter[] = {a, b, reinterpret_cast<HWND>(-1), nullptr};
    MSG msg;
    const BOOL found = PeekMessageW(&msg, filter[c.window], c.min, c.max, PM_NOREMOVE);
    if (!c.expected) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(msg.message, c.expected);
    MSG again;
    // The same message must still be there, since the first peek was made with PM_NOREMOVE.
    ASSERT_TRUE(PeekMessageW(&again, filter[c.window], c.min, c.max, PM_REMOVE));
    EXPECT_EQ(again.message, c.expected);
}

// The null window takes messages of windows and of the thread alike, so anyInRange finds the one
// on B before the one on the thread. In windowAndRangeMiss window A has only WM_USER, which lies
// below the range.
INSTANTIATE_TEST_SUITE_P(
    Filters, MessageFilterTest,
    ::testing::Values(FilterCase{"windowA", 0, 0, 0, WM_USER}, FilterCase{"windowB", 1, 0, 0, WM_USER + 1},
                      FilterCase{"threadOnly", 2, 0, 0, WM_USER + 2},
                      FilterCase{"anyInRange", 3, WM_USER + 1, WM_USER + 2, WM_USER + 1},
                      FilterCase{"rangeOnThread", 3, WM_USER + 2, WM_USER + 2, WM_USER + 2},
                      FilterCase{"windowAndRangeMiss", 0, WM_USER + 1, WM_USER + 2, 0},
                      FilterCase{"emptyRange", 3, WM_APP, WM_APP + 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessagesTest, PaintIsOneMessageForManyInvalidations) {
    HWND hwnd = MakeQuietWindow();
    // Five separate strips, from x = 0 to 5 up to x = 40 to 45, add up to one update region, and a
    // single WM_PAINT answers for all of it.
    for (int i = 0; i < 5; ++i) {
        RECT r{i * 10, 0, i * 10 + 5, 5};
        InvalidateRect(hwnd, &r, FALSE);
    }
    harness.PumpUntilIdle();
    EXPECT_EQ(Count(hwnd, WM_PAINT), 1);
}

TEST_F(MessagesTest, AWindowThatNeverValidatesKeepsGettingPaint) {
    // Stays false while the window is made: MakeQuietWindow pumps until idle, and a window that
    // never validates would keep the queue busy.
    bool neverValidate = false;
    HWND hwnd = MakeQuietWindow([&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_PAINT && neverValidate) return 0;  // no BeginPaint
        return std::nullopt;
    });
    neverValidate = true;
    InvalidateRect(hwnd, nullptr, FALSE);
    MSG msg;
    // Only the window's paint is asked for: the system may have messages of
    // its own for the thread.
    for (int i = 0; i < 3; ++i) {
        // PM_REMOVE does not use up a WM_PAINT. It is produced anew as long as the window has an
        // update region, and only ValidateRect below ends that.
        ASSERT_TRUE(PeekMessageW(&msg, hwnd, WM_PAINT, WM_PAINT, PM_REMOVE));
        EXPECT_EQ(msg.hwnd, hwnd);
        DispatchMessageW(&msg);
    }
    ValidateRect(hwnd, nullptr);
    EXPECT_FALSE(PeekMessageW(&msg, hwnd, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(MessagesTest, HiddenWindowsGetNoPaintUntilShown) {
    // Made without WS_VISIBLE, and without MakeQuietWindow, which makes its windows through
    // MakePopup.
    HWND hwnd = MakeWindow(WS_POPUP, RECT{0, 0, 50, 50});
    InvalidateRect(hwnd, nullptr, TRUE);
    harness.PumpUntilIdle();
    EXPECT_EQ(Count(hwnd, WM_PAINT), 0);
    ShowWindow(hwnd, SW_SHOWNA);
    harness.PumpUntilIdle();
    EXPECT_EQ(Count(hwnd, WM_PAINT), 1);
}

TEST_F(MessagesTest, MessageTimeAndPositionAreThoseOfThePost) {
    HWND hwnd = MakeQuietWindow();
    harness.MoveTo(POINT{120, 130});
    const DWORD posted = harness.Now();
    PostMessageW(hwnd, WM_USER, 0, 0);
    // The clock moves between post and retrieval, so a time stamped at retrieval would be 250 too
    // large.
    harness.SetNow(posted + 250);
    MSG msg;
    // The narrow range passes over mouse messages that the move above may have left.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.time, posted);
    EXPECT_EQ(GetMessageTime(), static_cast<LONG>(posted));
    EXPECT_EQ(msg.pt.x, 120);
    EXPECT_EQ(msg.pt.y, 130);
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(120, 130)));
}

TEST_F(MessagesTest, RegisteredMessagesAreProcessWideAndCaseInsensitive) {
    const UINT a = RegisterWindowMessageW(L"UserTest Message A");
    const UINT b = RegisterWindowMessageW(L"UserTest Message B");
    // Registered ids come from 0xC000 to 0xFFFF, clear of the ranges starting at WM_USER and
    // WM_APP.
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterWindowMessageW(L"usertest message a"), a);
    EXPECT_EQ(RegisterWindowMessageW(L"UserTest Early Message"), g_registeredEarly);
    EXPECT_NE(g_registeredEarly, 0u);
    UINT fromThread = 0;
    // The join comes before fromThread is read, so the two threads never touch it at the same
    // time.
    std::thread([&] { fromThread = RegisterWindowMessageW(L"UserTest Message B"); }).join();
    EXPECT_EQ(fromThread, b);
    EXPECT_EQ(RegisterWindowMessageW(L""), 0u);
    EXPECT_EQ(RegisterWindowMessageW(nullptr), 0u);
}

TEST_F(MessagesTest, TranslateMessageMakesTheCharacterTheKeyCarried) {
    HWND hwnd = MakeQuietWindow();
    SetFocus(hwnd);
    harness.Key('A', L'\u00e9');  // a layout that types é on this key
    harness.Key('B');             // no character given: the US layout's
    const auto chars = Messages(hwnd, {WM_CHAR});
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>(L'\u00e9'));
    EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>(L'b'));
    const auto downs = Messages(hwnd, {WM_KEYDOWN});
    ASSERT_EQ(downs.size(), 2u);
    // The character carries the lParam of the key-down it was made from, with its repeat count and
    // scan code.
    EXPECT_EQ(chars[0].lParam, downs[0].lParam);
}

TEST_F(MessagesTest, PlainCharactersArriveAsCharMessages) {
    HWND hwnd = MakeQuietWindow();
    SetFocus(hwnd);
    harness.Type(L"h\u00fc!");
    std::wstring typed;
    for (const Recorded& r : Messages(hwnd, {WM_CHAR})) typed.push_back(static_cast<wchar_t>(r.wParam));
    EXPECT_EQ(typed, L"h\u00fc!");
    // Text given without real keys arrives under the key code VK_PACKET, and the character itself
    // comes in the WM_CHAR.
    EXPECT_EQ(Messages(hwnd, {WM_KEYDOWN}).front().wParam, static_cast<WPARAM>(VK_PACKET));
}

TEST_F(MessagesTest, AltKeysBecomeSystemMessagesAndSystemCharacters) {
    HWND hwnd = MakeQuietWindow();
    SetFocus(hwnd);
    harness.KeyDown(VK_MENU);
    harness.Key('X', L'x');
    harness.KeyUp(VK_MENU);
    // Alt down gives the first WM_SYSKEYDOWN; X gives the second, its WM_SYSCHAR and the
    // WM_SYSKEYUP. Alt comes up as a plain WM_KEYUP because another key was pressed while it was
    // held.
    EXPECT_EQ(MessageIds(hwnd, {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR, WM_SYSCHAR}),
              (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_KEYUP}));
    // Alt alone ends as a system key (the one that opens the menu).
    ClearLog();
    harness.Key(VK_MENU);
    EXPECT_EQ(MessageIds(hwnd, {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP}),
              (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYUP}));
}

TEST_F(MessagesTest, ModalLoopsNestInsideWindowProcedures) {
    std::vector<int> seen;
    HWND hwnd = MakeQuietWindow([&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_USER) return std::nullopt;
        seen.push_back(static_cast<int>(w));
        if (w == 1) {
            // A nested loop, as a modal item or menu runs one.
            PostMessageW(h, WM_USER, 2, 0);
            PostMessageW(h, WM_APP, 0, 0);
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0)) {
                // Leaves before dispatching, so WM_APP only ends the nested loop and never reaches
                // the window.
                if (msg.message == WM_APP) break;
                DispatchMessageW(&msg);
            }
            seen.push_back(-1);
        }
        return 0;
    });
    // Both are queued before pumping starts. Handling 1 posts 2 and WM_APP behind the waiting 3,
    // so the nested loop takes 3, then 2, stops at WM_APP and records -1.
    PostMessageW(hwnd, WM_USER, 1, 0);
    PostMessageW(hwnd, WM_USER, 3, 0);
    harness.PumpUntilIdle();
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 2, -1}));
}

TEST_F(MessagesTest, WaitMessageReturnsWhenSomethingCanBeRetrieved) {
    HWND hwnd = MakeQuietWindow();
    PostMessageW(hwnd, WM_USER, 0, 0);
    // The message is already queued, so the wait returns at once.
    EXPECT_TRUE(WaitMessage());
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));  // WaitMessage took nothing
}

TEST_F(MessagesTest, DispatchIgnoresMessagesWithoutALiveWindow) {
    // With no window there is no procedure to call, and the result is 0; the same holds for a
    // handle that belongs to no window.
    MSG msg{nullptr, WM_USER, 0, 0, 0, {0, 0}};
    EXPECT_EQ(DispatchMessageW(&msg), 0);
    msg.hwnd = reinterpret_cast<HWND>(0x12345678);
    EXPECT_EQ(DispatchMessageW(&msg), 0);
}

TEST_F(MessagesTest, DispatchOfNoMessageIsIgnored) {
    // A null pointer must also give 0 instead of being read.
    EXPECT_EQ(DispatchMessageW(nullptr), 0);
}

}  // namespace
}  // namespace usertest
