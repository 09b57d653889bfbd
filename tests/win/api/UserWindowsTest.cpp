// Window creation and destruction, the window tree, window longs, text,
// classes and invalid handles.
#include "support/UserTestSupport.h"

#include <algorithm>

#include <gmock/gmock.h>

#include <atomic>
#include <set>
#include <thread>

namespace usertest {
namespace {

// Shares the death check below with the parameterized suites derived from it.
class WindowsTest : public UserTest {
protected:
    // Every window that died got WM_DESTROY and WM_NCDESTROY once, in that
    // order, and nothing after WM_NCDESTROY.
    static void ExpectCleanDeaths(std::initializer_list<HWND> windows) {
        for (HWND hwnd : windows) {
            // Adds the handle to each failure, as one call may check several windows.
            SCOPED_TRACE(::testing::Message() << "window " << hwnd);
            EXPECT_FALSE(IsWindow(hwnd));
            const auto all = Messages(hwnd);
            int destroys = 0, ncDestroys = 0;
            for (const Recorded& r : all) {
                // Tested before the message itself is counted, so WM_NCDESTROY may be the last
                // entry, while a second one is reported here as well.
                if (ncDestroys)
                    ADD_FAILURE() << "message 0x" << std::hex << r.message << " after WM_NCDESTROY";
                if (r.message == WM_DESTROY) {
                    ++destroys;
                    EXPECT_EQ(ncDestroys, 0);
                }
                if (r.message == WM_NCDESTROY) ++ncDestroys;
            }
            // The loop catches a wrong order, but a message that never came shows only in these
            // totals.
            EXPECT_EQ(destroys, 1);
            EXPECT_EQ(ncDestroys, 1);
        }
    }
};

TEST_F(WindowsTest, CreationSendsItsMessagesInWindowsOrder) {
    int param = 42;
    CREATESTRUCTW seen{};
    // The creation messages arrive before CreateWindowExW returns a handle, so their handler has
    // to be left in advance for the next window of the recording class.
    PendingHandler() = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        // The structure belongs to the creation call and is valid only during the message; the
        // test copies it for the checks that follow.
        if (m == WM_CREATE) seen = *reinterpret_cast<CREATESTRUCTW*>(l);
        return std::nullopt;
    };
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, RecordingClass(), L"Title", WS_POPUP | WS_VISIBLE, 10, 20,
                                300, 200, nullptr, nullptr, nullptr, &param);
    ASSERT_NE(hwnd, nullptr);
    // The activation and the focus come inside the showing SetWindowPos.
    EXPECT_EQ(MessageIds(hwnd, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                                WM_WINDOWPOSCHANGED, WM_ACTIVATE, WM_SETFOCUS}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                                 WM_WINDOWPOSCHANGING, WM_ACTIVATE, WM_SETFOCUS, WM_WINDOWPOSCHANGED}));
    // The creation parameter must arrive as the same pointer, not as a copy of the value 42.
    EXPECT_EQ(seen.lpCreateParams, &param);
    EXPECT_EQ(seen.x, 10);
    EXPECT_EQ(seen.y, 20);
    EXPECT_EQ(seen.cx, 300);
    EXPECT_EQ(seen.cy, 200);
    EXPECT_EQ(seen.dwExStyle, static_cast<DWORD>(WS_EX_TOOLWINDOW));
    EXPECT_EQ(static_cast<DWORD>(seen.style), static_cast<DWORD>(WS_POPUP | WS_VISIBLE));
    const auto sizes = Messages(hwnd, {WM_SIZE});
    ASSERT_FALSE(sizes.empty());
    // A popup without a border has a client area as large as the window, so the first WM_SIZE
    // carries the full 300 by 200.
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(300, 200));
    wchar_t text[16];
    // Returns the number of characters without the terminating null.
    EXPECT_EQ(GetWindowTextW(hwnd, text, 16), 5);
    EXPECT_STREQ(text, L"Title");
}

// A creation message together with the answer that refuses the window.
struct RefusalCase {
    const char* name;
    UINT message;
    LRESULT answer;
};

class RefusedCreationTest : public WindowsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedCreationTest, FailsAndDestroysTheWindow) {
    const RefusalCase c = GetParam();
    HWND created = nullptr;
    PendingHandler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // A refused creation returns null, so the handle can only be learned from the messages. It
        // is noted before the refusal is given.
        created = h;
        if (m == c.message) return c.answer;
        return std::nullopt;
    };
    HWND hwnd = CreateWindowExW(0, RecordingClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
    EXPECT_EQ(hwnd, nullptr);
    // Without this, a creation that never reached the window procedure would look like a proper
    // refusal.
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(IsWindow(created));
    // Even a window refused at WM_NCCREATE, its earliest chance, gets the final message that lets
    // it free its data.
    EXPECT_EQ(Count(created, WM_NCDESTROY), 1);
    // Although WS_VISIBLE was asked for, a refused window must not appear even briefly.
    EXPECT_EQ(Count(created, WM_SHOWWINDOW), 0);
}

// The refusing values differ: WM_CREATE refuses with -1 and accepts 0, while WM_NCCREATE refuses
// with FALSE, which is 0.
INSTANTIATE_TEST_SUITE_P(Refusals, RefusedCreationTest,
                         ::testing::Values(RefusalCase{"CreateMinusOne", WM_CREATE, -1},
                                           RefusalCase{"NcCreateFalse", WM_NCCREATE, FALSE}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tree is parent with children a and b, a1 under a, and one popup owned by the parent.
TEST_F(WindowsTest, DestroyGoesOwnedFirstThenParentFirstDownAndChildrenFirstUp) {
    HWND parent = MakePopup(RECT{0, 0, 200, 200});
    HWND a = MakeChild(parent, RECT{0, 0, 50, 50});
    HWND a1 = MakeChild(a, RECT{0, 0, 10, 10});
    HWND b = MakeChild(parent, RECT{60, 0, 100, 50});
    // For a popup the parent argument names an owner: the window stays top-level but dies with its
    // owner.
    HWND owned = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{300, 0, 350, 50}, parent);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
    harness.PumpUntilIdle();
    ClearLog();

    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    // A null window asks for the records of all windows in one sequence; lists per window could
    // not show the order between them.
    for (const Recorded& r : Messages(nullptr, {WM_DESTROY, WM_NCDESTROY}))
        order.emplace_back(r.hwnd, r.message);
    // The owned popup is finished completely before the parent hears anything. Then WM_DESTROY
    // goes down as parent, a, a1, b, and WM_NCDESTROY comes back up as a1, a, b, parent.
    const std::vector<std::pair<HWND, UINT>> expected{
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {parent, WM_DESTROY}, {a, WM_DESTROY},
        {a1, WM_DESTROY},    {b, WM_DESTROY},       {a1, WM_NCDESTROY},   {a, WM_NCDESTROY},
        {b, WM_NCDESTROY},   {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    ExpectCleanDeaths({parent, a, a1, b, owned});
}

TEST_F(WindowsTest, DestructionReleasesCaptureAndFocusWithTheirMessagesFirst) {
    HWND parent = MakePopup(RECT{0, 0, 200, 200});
    HWND child = MakeChild(parent, RECT{0, 0, 50, 50});
    // Focus and capture go to the child while the parent is destroyed, so the cleanup must also
    // work for a descendant.
    SetFocus(child);
    SetCapture(child);
    ClearLog();
    DestroyWindow(parent);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    // No other window is there to take over, so the activation ends at null.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // The capture goes silently: a window being destroyed is not told.
    EXPECT_EQ(MessageIds(child, {WM_KILLFOCUS, WM_CAPTURECHANGED, WM_DESTROY}),
              (std::vector<UINT>{WM_KILLFOCUS, WM_DESTROY}));
    // The parent is told of its deactivation while it is still whole, before its own WM_DESTROY.
    EXPECT_EQ(MessageIds(parent, {WM_ACTIVATE, WM_DESTROY}), (std::vector<UINT>{WM_ACTIVATE, WM_DESTROY}));
}

// A visible window is hidden in the open before it is destroyed: a child
// hears WM_SHOWWINDOW(FALSE) first, a top-level window the position messages
// only; its children, and a hidden window, hear of the destruction alone.
TEST_F(WindowsTest, DestroyHidesAVisibleWindowWithItsMessagesFirst) {
    // Keeps just the messages that hiding and destroying a window can produce, in their order.
    const auto heard = [](HWND hwnd) {
        return MessageIds(hwnd, {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_DESTROY});
    };
    HWND popup = MakePopup(RECT{0, 0, 200, 200});
    HWND visibleChild = MakeChild(popup, RECT{0, 0, 50, 50});
    // Made without WS_VISIBLE, in contrast to its sibling from MakeChild.
    HWND hiddenChild = MakeWindow(WS_CHILD, RECT{60, 0, 100, 50}, popup);
    HWND grandchild = MakeChild(visibleChild, RECT{0, 0, 10, 10});
    harness.PumpUntilIdle();
    ClearLog();

    // Destroyed directly, so it is hidden first; the grandchild goes along with it and hears only
    // WM_DESTROY.
    EXPECT_TRUE(DestroyWindow(visibleChild));
    EXPECT_EQ(heard(visibleChild),
              (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_DESTROY}));
    const auto shown = Messages(visibleChild, {WM_SHOWWINDOW});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(heard(grandchild), (std::vector<UINT>{WM_DESTROY}));
    // Destroying a child must leave the parent's visibility alone.
    EXPECT_TRUE(IsWindowVisible(popup));

    EXPECT_TRUE(DestroyWindow(hiddenChild));
    EXPECT_EQ(heard(hiddenChild), (std::vector<UINT>{WM_DESTROY}));

    EXPECT_TRUE(DestroyWindow(popup));
    // The position messages without WM_SHOWWINDOW are what sets a top-level window apart from the
    // child above.
    EXPECT_EQ(heard(popup), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_DESTROY}));
    ExpectCleanDeaths({popup, visibleChild, hiddenChild, grandchild});
}

// A scenario of destruction from inside a handler: `setup` makes windows
// with handlers; `run` triggers it. Every window must die cleanly.
struct DestructionCase {
    const char* name;
    void (*scenario)(WindowsTest& test, std::vector<HWND>& windows);
};

// The scenarios are free functions and cannot reach the fixture's protected members, so this class
// passes the ones they need on as public methods.
class DestructionInHandlersTest : public WindowsTest, public ::testing::WithParamInterface<DestructionCase> {
public:
    HWND Popup(RECT r, Handler h = {}) { return MakePopup(r, std::move(h)); }
    HWND Child(HWND parent, RECT r, Handler h = {}) { return MakeChild(parent, r, std::move(h)); }
    winapi::harness::HeadlessHarness& Harness() { return harness; }
};

void DestroySelfWhileHandlingAPostedMessage(WindowsTest& t, std::vector<HWND>& w) {
    // Valid because these scenarios are only run by the suite whose fixture is this class; the
    // same holds for the casts below.
    auto& test = static_cast<DestructionInHandlersTest&>(t);
    w.push_back(test.Popup(RECT{0, 0, 50, 50}, [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            DestroyWindow(h);
            // If this were delivered, the log would show a message after WM_NCDESTROY and the
            // death check would fail.
            SendMessageW(h, WM_USER + 1, 0, 0);  // must go nowhere
            return 0;
        }
        return std::nullopt;
    }));
    // Posted, so the window dies while a message from the queue is being dispatched to it, not
    // inside a send.
    PostMessageW(w[0], WM_USER, 0, 0);
    test.Harness().PumpUntilIdle();
}

void ChildDestroysItsParentFromASentMessage(WindowsTest& t, std::vector<HWND>& w) {
    auto& test = static_cast<DestructionInHandlersTest&>(t);
    HWND parent = test.Popup(RECT{0, 0, 100, 100});
    HWND child = test.Child(parent, RECT{0, 0, 10, 10},
                            [parent](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                if (m == WM_USER) {
                                    // The child dies with its parent while its own handler is
                                    // still on the stack, so the layer must not touch the window
                                    // when the handler returns.
                                    DestroyWindow(parent);
                                    return 0;
                                }
                                return std::nullopt;
                            });
    HWND sibling = test.Child(parent, RECT{20, 0, 30, 10});
    // Listed before the trigger; the sibling shows that a window with no part in the handler goes
    // as well.
    w = {parent, child, sibling};
    SendMessageW(child, WM_USER, 0, 0);
}

void ParentDestroyHandlerDestroysAChildFirst(WindowsTest& t, std::vector<HWND>& w) {
    auto& test = static_cast<DestructionInHandlersTest&>(t);
    // The parent's handler is made before the child exists, so it gets a place that is filled in
    // later. Null until then.
    HWND* second = new HWND(nullptr);
    HWND parent =
        test.Popup(RECT{0, 0, 100, 100}, [second](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // The parent hears WM_DESTROY before its children do, so the second child dies
            // completely in here. The walk over the children that follows must then pass it by, or
            // it would hear its messages twice.
            if (m == WM_DESTROY) DestroyWindow(*second);
            // WM_NCDESTROY is the last message the handler can get, so nothing reads the handle
            // after this.
            if (m == WM_NCDESTROY) delete second;
            return std::nullopt;
        });
    HWND first = test.Child(parent, RECT{0, 0, 10, 10});
    *second = test.Child(parent, RECT{20, 0, 30, 10});
    // The handle is copied into the list now, because the destruction below frees the place it is
    // kept in.
    w = {parent, first, *second};
    DestroyWindow(parent);
}

void ChildDestroyHandlerDestroysItsParentAgain(WindowsTest& t, std::vector<HWND>& w) {
    auto& test = static_cast<DestructionInHandlersTest&>(t);
    HWND parent = test.Popup(RECT{0, 0, 100, 100});
    HWND child = test.Child(parent, RECT{0, 0, 10, 10},
                            [parent](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                // The parent is already being destroyed at both messages. The
                                // nested call must neither start the destruction again nor end it
                                // early.
                                if (m == WM_DESTROY || m == WM_NCDESTROY) DestroyWindow(parent);
                                return std::nullopt;
                            });
    w = {parent, child};
    DestroyWindow(parent);
}

void NcDestroyHandlerDestroysAnotherTopLevelWindow(WindowsTest& t, std::vector<HWND>& w) {
    auto& test = static_cast<DestructionInHandlersTest&>(t);
    HWND other = test.Popup(RECT{200, 0, 300, 100});
    HWND first =
        test.Popup(RECT{0, 0, 100, 100}, [other](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // The parent tree of the first window is nearly gone when a second, unrelated
            // destruction starts inside it, so the state of the outer one must survive the inner
            // one.
            if (m == WM_NCDESTROY) DestroyWindow(other);
            return std::nullopt;
        });
    // Both windows are listed, though only the first is destroyed directly.
    w = {first, other};
    DestroyWindow(first);
}

void ChildCreateDestroysTheParent(WindowsTest& t, std::vector<HWND>& w) {
    auto& test = static_cast<DestructionInHandlersTest&>(t);
    HWND parent = test.Popup(RECT{0, 0, 100, 100});
    // The child never gets returned to the caller, so its handle is carried out of the handler
    // through this place.
    HWND* created = new HWND(nullptr);
    HWND child = test.Child(parent, RECT{0, 0, 10, 10},
                            [parent, created](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                if (m == WM_CREATE) {
                                    *created = h;
                                    // Takes the child along while it is still being created,
                                    // before CreateWindowExW has finished with it.
                                    DestroyWindow(parent);
                                }
                                return std::nullopt;
                            });
    // The creation must notice that its window has died and return null, not a stale handle.
    EXPECT_EQ(child, nullptr);
    w = {parent, *created};
    delete created;
}

void KillFocusHandlerDestroysTheWindowGettingFocus(WindowsTest& t, std::vector<HWND>& w) {
    auto& test = static_cast<DestructionInHandlersTest&>(t);
    HWND parent = test.Popup(RECT{0, 0, 100, 100});
    HWND* target = new HWND(nullptr);
    HWND first = test.Child(parent, RECT{0, 0, 10, 10},
                            [target](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                // The target is empty until the second child has been made, and a
                                // focus change before that must not act.
                                if (m == WM_KILLFOCUS && *target) {
                                    DestroyWindow(*target);
                                    delete target;
                                }
                                return std::nullopt;
                            });
    *target = test.Child(parent, RECT{20, 0, 30, 10});
    // Copied before the focus moves, because the handler frees the place along with destroying the
    // window.
    const HWND second = *target;
    SetFocus(first);
    // The first child loses the focus during this call and destroys the window that was about to
    // get it. The layer must look again after WM_KILLFOCUS and not give the focus to a dead
    // window.
    SetFocus(second);
    EXPECT_EQ(GetFocus(), parent);  // the destroyed child left the focus to its parent
    // The focus is with the parent by now, so the first child gets no second WM_KILLFOCUS here.
    DestroyWindow(parent);
    w = {parent, first, second};
}

void CloseDestroysThroughTheDefaultProcedure(WindowsTest& t, std::vector<HWND>& w) {
    auto& test = static_cast<DestructionInHandlersTest&>(t);
    HWND frame = test.MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 100, 100});
    w = {frame};
    // Takes the long way: the default procedure turns SC_CLOSE into WM_CLOSE, and its default
    // handling of that destroys the window. No handler of the test takes part.
    SendMessageW(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(test.Count(frame, WM_CLOSE), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, DestructionInHandlersTest,
    ::testing::Values(
        DestructionCase{"SelfInPostedMessage", DestroySelfWhileHandlingAPostedMessage},
        DestructionCase{"ParentFromChild", ChildDestroysItsParentFromASentMessage},
        DestructionCase{"ChildFromParentDestroy", ParentDestroyHandlerDestroysAChildFirst},
        DestructionCase{"ParentAgainFromChildDestroy", ChildDestroyHandlerDestroysItsParentAgain},
        DestructionCase{"OtherFromNcDestroy", NcDestroyHandlerDestroysAnotherTopLevelWindow},
        DestructionCase{"ParentFromChildCreate", ChildCreateDestroysTheParent},
        DestructionCase{"FocusTargetFromKillFocus", KillFocusHandlerDestroysTheWindowGettingFocus},
        DestructionCase{"CloseCommand", CloseDestroysThroughTheDefaultProcedure}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(DestructionInHandlersTest, EveryWindowDiesOnceAndHearsNothingAfterwards) {
    std::vector<HWND> windows;
    GetParam().scenario(*this, windows);
    // Messages still queued for the dead windows would be dispatched here; if one reached a window
    // procedure, it would stand after WM_NCDESTROY in the log.
    harness.PumpUntilIdle();
    for (HWND hwnd : windows) ExpectCleanDeaths({hwnd});
}

TEST_F(WindowsTest, HandlesOfDestroyedWindowsAreNotReusedSoon) {
    std::set<HWND> seen;
    for (int i = 0; i < 2000; ++i) {
        HWND hwnd = MakeWindow(WS_POPUP, RECT{0, 0, 1, 1});
        // insert reports false when the set already holds the handle. The handles of dead windows
        // stay in the set, so each new one is compared with all before it.
        ASSERT_TRUE(seen.insert(hwnd).second) << "handle reused after " << i << " windows";
        DestroyWindow(hwnd);
    }
}

// Ownership and parenthood are separate relations; the popup here has an owner but is nobody's
// child, so the queries must tell the two apart.
TEST_F(WindowsTest, TheTreeAnswersParentOwnerSiblingAndAncestorQueries) {
    HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300});
    HWND first = MakeChild(frame, RECT{0, 0, 10, 10}, {}, 101);
    HWND second = MakeChild(frame, RECT{20, 0, 30, 10}, {}, 102);
    HWND grandchild = MakeChild(first, RECT{0, 0, 5, 5});
    // A child cannot own a window, so the top-level window above it becomes the owner.
    HWND popup = MakeWindow(WS_POPUP, RECT{0, 0, 10, 10}, first);  // owned by the frame
    HWND desktop = GetDesktopWindow();

    EXPECT_EQ(GetParent(first), frame);
    EXPECT_EQ(GetParent(grandchild), first);
    EXPECT_EQ(GetParent(popup), frame);  // a popup's parent is its owner
    // A top-level window without an owner has no parent in this sense, although GA_PARENT names
    // the desktop further down.
    EXPECT_EQ(GetParent(frame), nullptr);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), frame);
    EXPECT_EQ(GetWindow(frame, GW_CHILD), first);  // creation order is z-order
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
    EXPECT_EQ(GetWindow(second, GW_HWNDFIRST), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDLAST), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetAncestor(grandchild, GA_PARENT), first);
    // GA_ROOT climbs the parents only: from grandchild over first to frame.
    EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), frame);
    EXPECT_EQ(GetAncestor(frame, GA_PARENT), desktop);
    // GA_ROOTOWNER also follows owners, which leads from the popup to the frame.
    EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), frame);
    EXPECT_TRUE(IsChild(frame, grandchild));
    // Being owned does not make a window a descendant.
    EXPECT_FALSE(IsChild(frame, popup));
    EXPECT_FALSE(IsChild(first, second));
    EXPECT_EQ(GetDlgCtrlID(second), 102);
    EXPECT_EQ(GetDlgItem(frame, 101), first);
    // An id that no child has gives null, not some other child.
    EXPECT_EQ(GetDlgItem(frame, 999), nullptr);
    EXPECT_EQ(GetWindowThreadProcessId(first, nullptr), GetCurrentThreadId());
}

TEST_F(WindowsTest, SetParentMovesAWindowUnderItsNewParent) {
    HWND left = MakePopup(RECT{0, 0, 100, 100});
    HWND right = MakePopup(RECT{200, 0, 300, 100});
    HWND child = MakeChild(left, RECT{10, 10, 20, 20});
    // Returns the previous parent.
    EXPECT_EQ(SetParent(child, right), left);
    EXPECT_EQ(GetParent(child), right);
    // The child was the only one on the left, so its old parent must now have none.
    EXPECT_EQ(GetWindow(left, GW_CHILD), nullptr);
    RECT r;
    GetWindowRect(child, &r);
    // The position relative to the parent is kept: 10 inside a window that starts at 200 gives 210
    // on the screen.
    EXPECT_EQ(r.left, 210);
    // `child` now lies below `right`, so accepting this would close a loop in which every walk up
    // the parents runs forever.
    EXPECT_EQ(SetParent(right, child), nullptr);  // a cycle is refused
}

TEST_F(WindowsTest, StyleChangesAreAnnouncedAndStored) {
    HWND hwnd = MakePopup(RECT{0, 0, 10, 10});
    ClearLog();
    const LONG_PTR old = SetWindowLongPtrW(hwnd, GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_BORDER);
    // The previous style is returned. WS_CLIPSIBLINGS is in it though MakePopup is not asked for
    // it here: a top-level window gets it when it is created.
    EXPECT_EQ(static_cast<DWORD>(old), static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS));
    // A top-level window keeps clipping its siblings; a child gets just what it is given.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
              static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS));
    // One change gives exactly one pair and nothing else: setting the style by itself neither
    // moves nor repaints the window.
    EXPECT_EQ(MessageIds(hwnd), (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
    // GWL_STYLE is negative. Going through INT_PTR extends the sign to the full width, as it is in
    // the wParam of the message.
    EXPECT_EQ(Messages(hwnd)[0].wParam, static_cast<WPARAM>(static_cast<INT_PTR>(GWL_STYLE)));
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_EXSTYLE), WS_EX_TOOLWINDOW);
    // The user data starts at zero, and setting it returns the value before.
    EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 1234);
    SetWindowLongPtrW(hwnd, GWLP_ID, 77);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_ID), 77);
    // Zero can be a valid stored value, so only the last error tells a failure; it is cleared
    // first to rule out an older one.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, 4096), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));

    HWND child = MakeChild(hwnd, RECT{0, 0, 5, 5});
    SetWindowLongPtrW(child, GWL_STYLE, WS_CHILD | WS_BORDER);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE)),
              static_cast<DWORD>(WS_CHILD | WS_BORDER));
}

// The procedure that SubclassProc passes its messages on to. It stays set after the subclass has
// removed itself, since the running call still needs it.
WNDPROC g_previousProc = nullptr;
// The messages that came through the subclass. RecordingProc keeps its own log, so the two can be
// compared.
std::vector<UINT> g_subclassSaw;

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
    g_subclassSaw.push_back(m);
    if (m == WM_USER + 1) {
        // Removes itself from inside its own callback.
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousProc));
    }
    // Forwards in any case, so the recording procedure sees even the message in which the subclass
    // takes itself off.
    return CallWindowProcW(g_previousProc, hwnd, m, w, l);
}

TEST_F(WindowsTest, SubclassingSeesMessagesFirstAndCanRemoveItselfInsideItsCallback) {
    HWND hwnd = MakePopup(RECT{0, 0, 10, 10});
    g_subclassSaw.clear();
    // Setting the procedure returns the one it replaces, which is all the subclass needs for its
    // chain.
    g_previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    EXPECT_EQ(g_previousProc, RecordingProc);
    ClearLog();
    SendMessageW(hwnd, WM_USER, 0, 0);
    SendMessageW(hwnd, WM_USER + 1, 0, 0);
    SendMessageW(hwnd, WM_USER + 2, 0, 0);
    // WM_USER + 2 is missing: the removal takes effect with the very next message.
    EXPECT_EQ(g_subclassSaw, (std::vector<UINT>{WM_USER, WM_USER + 1}));
    EXPECT_EQ(MessageIds(hwnd), (std::vector<UINT>{WM_USER, WM_USER + 1, WM_USER + 2}));
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(RecordingProc));
}

TEST_F(WindowsTest, WindowTextGoesThroughMessagesAndTruncates) {
    HWND hwnd = MakePopup(RECT{0, 0, 10, 10});
    ClearLog();
    EXPECT_TRUE(SetWindowTextW(hwnd, L"Hello world"));
    EXPECT_EQ(Count(hwnd, WM_SETTEXT), 1);
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 11);
    wchar_t small[6];
    // Six characters of room hold five of the text and the null, so "Hello world" is cut to
    // "Hello".
    EXPECT_EQ(GetWindowTextW(hwnd, small, 6), 5);
    EXPECT_STREQ(small, L"Hello");
    EXPECT_EQ(Count(hwnd, WM_GETTEXT), 1);
    // Another thread of the process is answered by the window's own thread:
    // the text is sent for, not read from the window's record.
    int fromOther = -1;
    std::wstring otherText;
    // Set last by the reader. The main thread cannot simply join, since the reader waits for an
    // answer from it.
    std::atomic<bool> done = false;
    std::thread reader([&] {
        wchar_t buffer[32];
        // Waits until the window's thread handles the WM_GETTEXT that this call sends; the pumping
        // loop below is what lets it return.
        fromOther = GetWindowTextW(hwnd, buffer, 32);
        otherText = buffer;
        done = true;
    });
    while (!done) harness.PumpUntilIdle();
    // After the join the reader's two plain variables can be read without further protection.
    reader.join();
    EXPECT_EQ(fromOther, 11);
    EXPECT_EQ(otherText, L"Hello world");
    EXPECT_EQ(Count(hwnd, WM_GETTEXT), 2);
}

TEST_F(WindowsTest, ClassesAreFoundByAnyCaseAndKeepTheirSettings) {
    // Called for its effect: the class must be registered before a window is made under another
    // spelling of its name.
    RecordingClass();  // registered as "UserTestWindow"
    HWND hwnd = MakeWindow(WS_POPUP, RECT{0, 0, 10, 10}, nullptr, {}, 0, L"usertestwindow");
    ASSERT_NE(hwnd, nullptr);
    wchar_t name[32];
    // The name comes back as it was registered, 14 characters, not in the spelling used for the
    // creation.
    EXPECT_EQ(GetClassNameW(hwnd, name, 32), 14);
    EXPECT_STREQ(name, L"UserTestWindow");
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCL_STYLE), static_cast<ULONG_PTR>(CS_DBLCLKS));
    // LoadCursorW without an instance gives the shared system cursor, so comparing handles is
    // enough.
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR)),
              LoadCursorW(nullptr, IDC_ARROW));
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    // A name that differs only in case is the same class and is refused as a duplicate.
    wc.lpszClassName = L"USERTESTWINDOW";
    SetLastError(0);
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    EXPECT_FALSE(UnregisterClassW(L"UserTestWindow", nullptr));  // it has a window
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    // The last error is set afresh by this failure, so the one left by UnregisterClassW does not
    // need to be cleared.
    EXPECT_EQ(
        CreateWindowExW(0, L"NoSuchClass", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    // Windows answers ERROR_CANNOT_FIND_WND_CLASS; Wine ERROR_CLASS_DOES_NOT_EXIST.
    EXPECT_THAT(GetLastError(), ::testing::AnyOf(static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS),
                                                 static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST)));
    EXPECT_EQ(
        CreateWindowExW(0, RecordingClass(), L"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);  // a child needs a parent
}

TEST_F(WindowsTest, AnotherThreadCannotDestroyAWindow) {
    HWND hwnd = MakePopup(RECT{0, 0, 10, 10});
    // Starts as TRUE, so that only the call itself can turn it into a refusal.
    BOOL destroyed = TRUE;
    DWORD error = 0;
    std::thread([&] {
        destroyed = DestroyWindow(hwnd);
        // The last error is kept per thread, so it must be read here; the main thread would see
        // its own.
        error = GetLastError();
    }).join();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(IsWindow(hwnd));
}

// Invalid handles: every call answers with its failure value, never crashes.
struct InvalidCall {
    const char* name;
    // Returns true when the call gave its documented failure value for the handle. Further
    // conditions may also demand that output was left alone.
    bool (*failsFor)(HWND);
};

class InvalidHandleTest : public WindowsTest,
                          public ::testing::WithParamInterface<std::tuple<int, InvalidCall>> {
protected:
    // Turns a kind number from the parameter list into a handle. The names in InvalidHandleName
    // follow the same numbering, so both must change together.
    HWND Handle(int kind) {
        switch (kind) {
            case 0:
                return nullptr;
            case 1:
                // A plausible number that no window was given, so it must be rejected by lookup
                // and not only by a test for null.
                return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFF1234));
            // A handle that was valid a moment ago. It catches a layer that still finds the record
            // of a dead window.
            case 2: {
                HWND gone = MakeWindow(WS_POPUP, RECT{0, 0, 10, 10});
                DestroyWindow(gone);
                return gone;
            }
            default:
                // All bits set, the largest possible value, to try the range checks of the lookup.
                return reinterpret_cast<HWND>(~static_cast<uintptr_t>(0));
        }
    }
};

TEST_P(InvalidHandleTest, CallsFailQuietly) {
    // The parameter is a pair: the kind of handle and the call to try on it.
    const auto& [kind, call] = GetParam();
    EXPECT_TRUE(call.failsFor(Handle(kind)));
}

// Some entries accept null at once because it has a meaning of its own there: SetFocus takes the
// focus away, SetTimer makes a thread timer, and InvalidateRect addresses all windows.
const InvalidCall kInvalidCalls[] = {
    {"IsWindow", [](HWND h) { return !IsWindow(h); }},
    {"GetParent", [](HWND h) { return GetParent(h) == nullptr; }},
    {"GetWindow", [](HWND h) { return GetWindow(h, GW_CHILD) == nullptr; }},
    {"GetAncestor", [](HWND h) { return GetAncestor(h, GA_ROOT) == nullptr; }},
    {"GetWindowLongPtr", [](HWND h) { return GetWindowLongPtrW(h, GWL_STYLE) == 0; }},
    {"SetWindowLongPtr", [](HWND h) { return SetWindowLongPtrW(h, GWLP_USERDATA, 5) == 0; }},
    {"SetWindowPos", [](HWND h) { return !SetWindowPos(h, nullptr, 0, 0, 5, 5, SWP_NOZORDER); }},
    {"ShowWindow", [](HWND h) { return !ShowWindow(h, SW_SHOW); }},
    {"DestroyWindow", [](HWND h) { return !DestroyWindow(h); }},
    {"SendMessage", [](HWND h) { return SendMessageW(h, WM_USER, 0, 0) == 0; }},
    {"GetClientRect",
     [](HWND h) {
         RECT r;
         return !GetClientRect(h, &r);
     }},
    {"SetFocus", [](HWND h) { return SetFocus(h) == nullptr || h == nullptr; }},
    {"SetCapture", [](HWND h) { return SetCapture(h) == nullptr; }},
    {"GetDlgCtrlID", [](HWND h) { return GetDlgCtrlID(h) == 0; }},
    {"GetWindowTextLength", [](HWND h) { return GetWindowTextLengthW(h) == 0; }},
    {"SetWindowText", [](HWND h) { return !SetWindowTextW(h, L"x"); }},
    {"GetClassName",
     [](HWND h) {
         wchar_t name[8];
         return GetClassNameW(h, name, 8) == 0;
     }},
    {"SetTimer", [](HWND h) { return h == nullptr || SetTimer(h, 1, 10, nullptr) == 0; }},
    {"KillTimer", [](HWND h) { return !KillTimer(h, 1); }},
    {"BeginPaint",
     [](HWND h) {
         PAINTSTRUCT ps;
         return BeginPaint(h, &ps) == nullptr;
     }},
    {"EnableWindow", [](HWND h) { return !EnableWindow(h, FALSE) && !IsWindowEnabled(h); }},
    {"GetScrollPos", [](HWND h) { return GetScrollPos(h, SB_VERT) == 0; }},
    {"SetScrollInfo",
     [](HWND h) {
         SCROLLINFO si{sizeof(si), SIF_RANGE, 0, 10, 0, 0, 0};
         return SetScrollInfo(h, SB_VERT, &si, TRUE) == 0;
     }},
    {"TrackMouseEvent",
     [](HWND h) {
         TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, h, 0};
         return !TrackMouseEvent(&tme);
     }},
    {"InvalidateRect", [](HWND h) { return h == nullptr || !InvalidateRect(h, nullptr, TRUE); }},
    {"ValidateRect", [](HWND h) { return h == nullptr || !ValidateRect(h, nullptr); }},  // null: all windows
    {"UpdateWindow", [](HWND h) { return !UpdateWindow(h); }},
    {"GetMenu", [](HWND h) { return GetMenu(h) == nullptr; }},
    {"GetSystemMenu", [](HWND h) { return GetSystemMenu(h, FALSE) == nullptr; }},
    {"ClientToScreen",
     [](HWND h) {
         POINT pt{1, 2};
         // A failed conversion must not touch the point, so the odd start values are compared as
         // well.
         return !ClientToScreen(h, &pt) && pt.x == 1 && pt.y == 2;
     }},
    {"IsWindowVisible", [](HWND h) { return !IsWindowVisible(h); }},
    {"GetWindowThreadProcessId", [](HWND h) { return GetWindowThreadProcessId(h, nullptr) == 0; }},
};

// Builds names such as Destroyed_SetFocus from kind 2 and the entry "SetFocus". The framework
// wants each name unique and made of letters, digits and underscores.
std::string InvalidHandleName(const ::testing::TestParamInfo<std::tuple<int, InvalidCall>>& info) {
    static const char* const kinds[] = {"Null", "Garbage", "Destroyed", "AllOnes"};
    return std::string(kinds[std::get<0>(info.param)]) + "_" + std::get<1>(info.param).name;
}

// Pairs each of the four handle kinds with each call, so a new table entry adds four tests.
INSTANTIATE_TEST_SUITE_P(Handles, InvalidHandleTest,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3),
                                            ::testing::ValuesIn(kInvalidCalls)),
                         InvalidHandleName);

TEST_F(WindowsTest, PostingToInvalidHandlesFails) {
    HWND gone = MakeWindow(WS_POPUP, RECT{0, 0, 10, 10});
    DestroyWindow(gone);
    EXPECT_FALSE(PostMessageW(gone, WM_USER, 0, 0));
    // A number that never was a window fails in the same way as the destroyed one above.
    EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234)), WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_TRUE(PostMessageW(nullptr, WM_USER, 0, 0));  // a thread message
}

// What one walk has seen, and where it is to stop. The null in stopAt equals no enumerated window,
// so by default the walk runs to its end.
struct EnumState {
    std::vector<HWND> seen;
    HWND stopAt = nullptr;
};

BOOL CALLBACK EnumRecorder(HWND hwnd, LPARAM lParam) {
    // The enumeration passes lParam through untouched, which carries the state without a global.
    auto* state = reinterpret_cast<EnumState*>(lParam);
    state->seen.push_back(hwnd);
    // The window is recorded before the answer is given, so the one that ends the walk is still in
    // the list.
    return hwnd != state->stopAt;
}

TEST_F(WindowsTest, EnumChildWindowsWalksEveryDescendantParentFirst) {
    HWND top = MakePopup(RECT{0, 0, 200, 200});
    HWND first = MakeChild(top, RECT{0, 0, 50, 50});
    HWND inner = MakeChild(first, RECT{0, 0, 10, 10});
    HWND second = MakeChild(top, RECT{60, 0, 110, 50});
    EnumState all;
    EnumChildWindows(top, EnumRecorder, reinterpret_cast<LPARAM>(&all));
    ASSERT_EQ(all.seen.size(), 3u);
    // Compares positions in the list: a child must come before its own descendants.
    EXPECT_LT(std::find(all.seen.begin(), all.seen.end(), first) - all.seen.begin(),
              std::find(all.seen.begin(), all.seen.end(), inner) - all.seen.begin());
    // Only its presence is checked; where it stands relative to the first branch is left open.
    EXPECT_NE(std::find(all.seen.begin(), all.seen.end(), second), all.seen.end());

    EnumState stopped;
    // Stopping at the very first window must leave a list of one, though three windows could be
    // visited.
    stopped.stopAt = all.seen[0];
    EnumChildWindows(top, EnumRecorder, reinterpret_cast<LPARAM>(&stopped));
    EXPECT_EQ(stopped.seen.size(), 1u);  // FALSE ends the walk
}

}  // namespace
}  // namespace usertest

namespace usertest {
namespace {

// Bad arguments other than handles: refused with the failure value.
struct BadCall {
    const char* name;
    bool (*refused)(HWND valid);
};

class BadArgumentTest : public WindowsTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(BadArgumentTest, IsRefusedQuietly) {
    HWND hwnd = MakePopup(RECT{0, 0, 50, 50});
    EXPECT_TRUE(GetParam().refused(hwnd));
    // A refused call must leave the window alive.
    EXPECT_TRUE(IsWindow(hwnd));
}

// Entries return true if the call was refused; those that ignore their handle test calls that need
// no window of the fixture.
const BadCall kBadCalls[] = {
    {"GetMessageWithoutMsg", [](HWND) { return GetMessageW(nullptr, nullptr, 0, 0) == -1; }},
    {"GetMessageForAnotherThreadsWindow",
     [](HWND) {
         MSG msg;
         // GetMessageW answers -1 for an error, which a loop must tell from the 0 of WM_QUIT.
         return GetMessageW(&msg, reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234)), 0, 0) == -1;
     }},
    {"PeekMessageWithoutMsg", [](HWND) { return !PeekMessageW(nullptr, nullptr, 0, 0, PM_REMOVE); }},
    {"BeginPaintWithoutStruct", [](HWND h) { return BeginPaint(h, nullptr) == nullptr; }},
    {"EndPaintWithForeignDC",  // answers TRUE, as it always does, and releases nothing
     [](HWND h) {
         PAINTSTRUCT ps{};
         ps.hdc = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x999));
         return EndPaint(h, &ps) != FALSE;
     }},
    {"GetTextIntoNothing", [](HWND h) { return GetWindowTextW(h, nullptr, 10) == 0; }},
    {"GetTextIntoZeroLength",
     [](HWND h) {
         // A marker: with a length of zero there is no room even for the null, so the character
         // must survive.
         wchar_t c = L'x';
         return GetWindowTextW(h, &c, 0) == 0 && c == L'x';
     }},
    {"ClassNameIntoNothing", [](HWND h) { return GetClassNameW(h, nullptr, 10) == 0; }},
    {"ScrollInfoWithoutStruct", [](HWND h) { return SetScrollInfo(h, SB_VERT, nullptr, TRUE) == 0; }},
    {"ScrollBarOfNoKind", [](HWND h) { return GetScrollPos(h, 7) == 0 && !ShowScrollBar(h, 7, TRUE); }},
    {"TrackWithoutStruct", [](HWND) { return !TrackMouseEvent(nullptr); }},
    {"RegisterNothing", [](HWND) { return RegisterClassW(nullptr) == 0 && RegisterClassExW(nullptr) == 0; }},
    {"RegisterWithoutProcedure",
     [](HWND) {
         // Everything but the procedure is in order for this name, so its absence is what gets
         // refused.
         WNDCLASSW wc{};
         wc.lpszClassName = L"UserTestNoProc";
         return RegisterClassW(&wc) == 0;
     }},
    {"CreateOfNoClass",
     [](HWND) {
         return CreateWindowExW(0, nullptr, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr) ==
                nullptr;
     }},
    {"CallNoProcedure", [](HWND h) { return CallWindowProcW(nullptr, h, WM_USER, 0, 0) == 0; }},
    {"SendToTheDesktop", [](HWND) { return SendMessageW(GetDesktopWindow(), WM_USER, 0, 0) == 0; }},
    {"DestroyTheDesktop", [](HWND) { return !DestroyWindow(GetDesktopWindow()); }},
    {"ParentUnderItsOwnChild",
     [](HWND h) {
         // Uses the fixture's window as parent; the child goes with it when that window is
         // destroyed.
         HWND child =
             CreateWindowExW(0, RecordingClass(), L"", WS_CHILD, 0, 0, 1, 1, h, nullptr, nullptr, nullptr);
         // Checks the tree as well as the answer, since a refused move must leave the child where
         // it was.
         return SetParent(h, child) == nullptr && GetParent(child) == h;
     }},
    {"WindowLongOutOfRange", [](HWND h) { return SetWindowLongPtrW(h, 1 << 20, 5) == 0; }},
    {"ThirtyTwoBitProcedure", [](HWND h) { return GetWindowLongW(h, GWLP_WNDPROC) == 0; }},
    {"ClientRectIntoNothing",
     [](HWND h) { return !GetClientRect(h, nullptr) && !GetWindowRect(h, nullptr); }},
};

INSTANTIATE_TEST_SUITE_P(Arguments, BadArgumentTest, ::testing::ValuesIn(kBadCalls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace usertest
