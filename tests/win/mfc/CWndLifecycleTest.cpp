/*
 * Exercises CWnd against real window handles under a headless harness: creation, destruction,
 * handle maps, subclassing, window relations, PreTranslateMessage routing and exceptions thrown in
 * handlers. Small CWnd subclasses write strings to a log or bump counters from their handlers, and
 * the tests compare that record with the expected order of events. The logs are locals of the
 * test, so they are declared before the windows that write to them. Where a log is reached through
 * a file-level pointer, the test sets the pointer before the windows exist and sets it back to
 * null at the end.
 */
#include <afxwin.h>

#include <HeadlessHarnessGTest.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using winapi::harness::HeadlessHarness;

// Records what the object saw of its own creation and destruction.
class CLifeProbe : public CWnd {
public:
    // The log is borrowed, not owned, and must outlive the probe because PostNcDestroy still
    // writes to it. With deleteSelf the probe must come from new, since it ends in delete this.
    explicit CLifeProbe(std::vector<std::string>* events, bool deleteSelf = false)
        : m_events(events), m_deleteSelf(deleteSelf) {}

    // Returned by OnCreate: 0 lets creation go on, -1 makes WM_CREATE refuse the window. It has to
    // be set before CreateEx, which runs the handler before it returns.
    int createResult = 0;
    bool destroyInLButtonDown = false;
    // Copies of m_hWnd taken inside the handlers. They show whether the object was already
    // attached while CreateEx was still running.
    HWND seenAtNcCreate = nullptr;
    HWND seenAtCreate = nullptr;
    bool permanentAtCreate = false;

    // The log entry is written first because m_events is itself a member; after delete this no
    // member may be read.
    void PostNcDestroy() override {
        m_events->push_back("PostNcDestroy");
        if (m_deleteSelf) delete this;
    }

protected:
    afx_msg LRESULT OnNcCreate(WPARAM, LPARAM) {
        seenAtNcCreate = m_hWnd;
        m_events->push_back("NcCreate");
        // Default() passes on the message being handled. Its nonzero result lets creation
        // continue, while 0 from WM_NCCREATE would abort it.
        return Default();
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        seenAtCreate = m_hWnd;
        // FromHandlePermanent looks a handle up without making an object, so a match proves that
        // the probe was registered before WM_CREATE arrived.
        permanentAtCreate = FromHandlePermanent(m_hWnd) == this;
        m_events->push_back("Create " + std::string(lpCreateStruct->lpszName ? "named" : "unnamed"));
        // The base class may refuse the window itself, so its -1 is passed on before createResult
        // is considered.
        if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
        return createResult;
    }
    afx_msg void OnDestroy() {
        m_events->push_back("Destroy");
        CWnd::OnDestroy();
    }
    afx_msg void OnNcDestroy() {
        m_events->push_back("NcDestroy");
        CWnd::OnNcDestroy();
    }
    // DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns, so this entry has to be
    // logged first to stand ahead of theirs. The call stays the last statement because the object
    // may not exist after it.
    afx_msg void OnLButtonDown(UINT, CPoint) {
        m_events->push_back("LButtonDown");
        if (destroyInLButtonDown) DestroyWindow();  // may delete this object
    }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::string>* m_events;
    bool m_deleteSelf;
};

// WM_NCCREATE goes through ON_MESSAGE, so its handler takes the raw WPARAM and LPARAM and returns
// an LRESULT.
BEGIN_MESSAGE_MAP(CLifeProbe, CWnd)
ON_MESSAGE(WM_NCCREATE, OnNcCreate)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_NCDESTROY()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class CWndLifecycleTest : public winapi::harness::HeadlessTest {
protected:
    // The null class name leaves the choice of window class to PreCreateWindow. The title is not
    // null, which is why the probe logs "Create named". The result is returned unchecked so that
    // tests can expect failure as well.
    static BOOL CreatePopup(CWnd& wnd, DWORD style = WS_POPUP) {
        return wnd.CreateEx(0, nullptr, L"probe", style, 10, 10, 100, 80, nullptr, nullptr);
    }
};

TEST_F(CWndLifecycleTest, CreateExAttachesBeforeTheFirstMessages) {
    std::vector<std::string> events;
    CLifeProbe probe(&events);
    ASSERT_TRUE(CreatePopup(probe));
    ASSERT_NE(nullptr, probe.m_hWnd);
    // Equal handles mean that the object was attached during CreateEx, not after it returned;
    // otherwise the copies would still be null.
    EXPECT_EQ(probe.m_hWnd, probe.seenAtNcCreate);
    EXPECT_EQ(probe.m_hWnd, probe.seenAtCreate);
    EXPECT_TRUE(probe.permanentAtCreate);
    EXPECT_EQ((std::vector<std::string>{"NcCreate", "Create named"}), events);
    EXPECT_EQ(&probe, CWnd::FromHandle(probe.m_hWnd));
    EXPECT_EQ(&probe, CWnd::FromHandlePermanent(probe.m_hWnd));
    EXPECT_FALSE(CreatePopup(probe)) << "an attached object cannot create a second window";
}

TEST_F(CWndLifecycleTest, DestroyWindowDetachesThenCallsPostNcDestroy) {
    std::vector<std::string> events;
    CLifeProbe probe(&events);
    ASSERT_TRUE(CreatePopup(probe));
    // Destruction clears m_hWnd, so the handle is saved for the checks that follow.
    const HWND hWnd = probe.m_hWnd;
    // Drops the two creation entries so that the comparison covers destruction alone.
    events.clear();
    EXPECT_TRUE(probe.DestroyWindow());
    EXPECT_EQ((std::vector<std::string>{"Destroy", "NcDestroy", "PostNcDestroy"}), events);
    EXPECT_EQ(nullptr, probe.m_hWnd);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    // With no handle left, a second call reports failure and adds no events.
    EXPECT_FALSE(probe.DestroyWindow());
}

TEST_F(CWndLifecycleTest, RefusedCreationFailsAndCleansUp) {
    std::vector<std::string> events;
    // Heap allocation is required because PostNcDestroy deletes the probe during the failed
    // CreateEx. From then on the test reads the log, which lives on its own stack, and not the
    // probe.
    auto* probe = new CLifeProbe(&events, /*deleteSelf=*/true);
    probe->createResult = -1;
    EXPECT_FALSE(CreatePopup(*probe));  // the object is deleted by now
    // Windows sends WM_DESTROY to the refused window first; Wine does not.
    const auto destroy = std::find(events.begin(), events.end(), "Destroy");
    // With the extra message the log is NcCreate, Create named, Destroy, NcDestroy, PostNcDestroy,
    // which puts Destroy at index 2. Erasing it after that check lets one expected list serve both
    // platforms.
    if (destroy != events.end()) {
        EXPECT_EQ(destroy - events.begin(), 2);
        events.erase(destroy);
    }
    EXPECT_EQ((std::vector<std::string>{"NcCreate", "Create named", "NcDestroy", "PostNcDestroy"}), events);
}

TEST_F(CWndLifecycleTest, FailedPreCreateWindowCallsPostNcDestroy) {
    // PreCreateWindow refuses before a window exists, so no WM_NCDESTROY can lead to
    // PostNcDestroy. CreateEx has to make the call itself, or an object that deletes itself there
    // would leak.
    struct CRefuse : public CWnd {
        int postNcDestroy = 0;
        BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
        void PostNcDestroy() override { ++postNcDestroy; }
    } refuse;
    EXPECT_FALSE(CreatePopup(refuse));
    EXPECT_EQ(1, refuse.postNcDestroy);
    EXPECT_EQ(nullptr, refuse.m_hWnd);
}

struct DestroyCase {
    const char* name;
    bool injected;  // through the queue and DispatchMessage, or SendMessage
    bool deleteSelf;
};

// Joins the fixture, which supplies harness and CreatePopup, with the parameter that selects the
// case.
class CWndDestroyInHandlerTest : public CWndLifecycleTest, public testing::WithParamInterface<DestroyCase> {};

// The handler destroys the window and, with deleteSelf, the object: nothing
// may touch the object afterwards (the sanitizer build checks).
TEST_P(CWndDestroyInHandlerTest, HandlerMayDestroyItsOwnWindow) {
    std::vector<std::string> events;
    // Allocated with new in the keep cases too, so that the same body runs for all four; the end
    // of the test deletes the probe when it has not deleted itself.
    auto* probe = new CLifeProbe(&events, GetParam().deleteSelf);
    // The window is visible so that a press injected at a screen position can land on it.
    ASSERT_TRUE(CreatePopup(*probe, WS_POPUP | WS_VISIBLE));
    harness.PumpUntilIdle();
    probe->destroyInLButtonDown = true;
    // Saved before the click, because afterwards probe may point to a deleted object.
    const HWND hWnd = probe->m_hWnd;
    events.clear();
    if (GetParam().injected)
        harness.Press(HeadlessHarness::Button::Left, harness.ScreenPoint(hWnd, 5, 5));
    else
        ::SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // Sent and injected clicks must give the same order: the handler's own entry, then the
    // destruction messages nested inside its DestroyWindow call.
    EXPECT_EQ((std::vector<std::string>{"LButtonDown", "Destroy", "NcDestroy", "PostNcDestroy"}), events);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    // The probe may be read here just in the cases where it did not delete itself.
    if (!GetParam().deleteSelf) {
        EXPECT_EQ(nullptr, probe->m_hWnd);
        delete probe;
    }
}

const DestroyCase kDestroyCases[] = {
    {"SentKeepObject", false, false},
    {"SentDeleteObject", false, true},
    {"InjectedKeepObject", true, false},
    {"InjectedDeleteObject", true, true},
};

// Names the instances after the case, for example HandlerMayDestroyItsOwnWindow/SentKeepObject,
// instead of by index.
INSTANTIATE_TEST_SUITE_P(Cases, CWndDestroyInHandlerTest, testing::ValuesIn(kDestroyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CWndLifecycleTest, DeletingTheObjectDestroysItsWindow) {
    std::vector<std::string> events;
    HWND hWnd = nullptr;
    {
        // The inner block ends the probe's life while the log and the saved handle remain
        // available for the checks.
        CLifeProbe probe(&events);
        ASSERT_TRUE(CreatePopup(probe));
        hWnd = probe.m_hWnd;
        events.clear();
    }
    EXPECT_FALSE(::IsWindow(hWnd));
    // The derived part is gone when CWnd's destructor destroys the window,
    // so only CWnd's own handling runs.
    EXPECT_TRUE(events.empty());
    // A map entry left behind would hand out a pointer to the dead stack object.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

// Its WM_NCDESTROY handler swallows the message, which tests that detaching and PostNcDestroy do
// not depend on the derived class calling the base.
class CForgetfulWnd : public CWnd {
public:
    int postNcDestroy = 0;
    void PostNcDestroy() override { ++postNcDestroy; }

protected:
    afx_msg void OnNcDestroy() {}  // does not call CWnd::OnNcDestroy
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CForgetfulWnd, CWnd)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

TEST_F(CWndLifecycleTest, ObjectIsDetachedEvenWhenItsHandlerSkipsTheBase) {
    CForgetfulWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));
    const HWND hWnd = wnd.m_hWnd;
    wnd.DestroyWindow();
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    // Exactly one call: the skipped base handler must not lose it, and the clean-up must not
    // repeat it.
    EXPECT_EQ(1, wnd.postNcDestroy);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

// ---------------------------------------------------------------------------
// Handle maps

LRESULT CALLBACK RecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// A plain window procedure has no object to hold a log, so it reaches the current test's log
// through this pointer. Null turns recording off.
std::vector<UINT>* g_foreignMessages = nullptr;

// The reply 700 is a marker: DefWindowProcW answers 0 for messages in the WM_APP range, so a
// sender that gets 700 knows this procedure was reached.
LRESULT CALLBACK RecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_foreignMessages) g_foreignMessages->push_back(message);
    if (message == WM_APP + 7) return 700;
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

const wchar_t* ForeignClass() {
    // The static initialiser registers the class once per process; a second registration under the
    // same name would fail. The returned pointer refers to the string literal, so it stays valid
    // after wc is gone.
    static const wchar_t* name = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"CWndLifecycleTest foreign";
        ::RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

// Calls the Windows API directly, so no CWnd is attached to the new window. The caller has to
// destroy it.
HWND CreateForeign() {
    return ::CreateWindowExW(0, ForeignClass(), L"foreign", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

TEST_F(CWndLifecycleTest, FromHandleGivesTemporaryObjectsForForeignWindows) {
    const HWND hWnd = CreateForeign();
    ASSERT_NE(nullptr, hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandle(nullptr));
    // The permanent lookup does not create anything, so an unattached handle gives null, even
    // after FromHandle has made a temporary for it.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    CWnd* temporary = CWnd::FromHandle(hWnd);
    ASSERT_NE(nullptr, temporary);
    EXPECT_EQ(hWnd, temporary->m_hWnd);
    EXPECT_EQ(temporary, CWnd::FromHandle(hWnd)) << "one temporary per handle";
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));

    // Attaching makes a permanent object, which FromHandle prefers.
    CWnd attached;
    ASSERT_TRUE(attached.Attach(hWnd));
    EXPECT_EQ(&attached, CWnd::FromHandle(hWnd));
    EXPECT_EQ(&attached, CWnd::FromHandlePermanent(hWnd));
    CWnd second;
    EXPECT_FALSE(second.Attach(hWnd)) << "one permanent object per handle";
    // Detach gives the handle back without destroying the window. Without it, the destructor of
    // attached would destroy the window too.
    EXPECT_EQ(hWnd, attached.Detach());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(hWnd, CWnd::FromHandle(hWnd)->m_hWnd);
    // Frees the temporaries while the window still exists; pointers obtained from FromHandle above
    // must not be used after this.
    CWnd::DeleteTempMap();
    ::DestroyWindow(hWnd);
}

// A temporary object stays valid while any message is being handled, even
// across an idle pass of a nested loop; idle processing outside any message
// deletes it (the sanitizer build would report a use after that).
class CIdleInHandler : public CWnd {
public:
    // The test sets foreign before sending the message; the handler stores in seen the handle it
    // read back through the temporary.
    HWND foreign = nullptr;
    HWND seen = nullptr;

protected:
    afx_msg void OnTimer(UINT_PTR) {
        CWnd* temporary = CWnd::FromHandle(foreign);
        AfxGetThread()->OnIdle(0);
        // Read after the idle pass on purpose: had that pass freed the temporary, this access
        // would touch freed memory.
        seen = temporary->m_hWnd;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleInHandler, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(CWndLifecycleTest, TemporaryObjectsSurviveIdleDuringAMessage) {
    CIdleInHandler wnd;
    ASSERT_TRUE(CreatePopup(wnd));
    wnd.foreign = CreateForeign();
    // Sending WM_TIMER runs the handler at once, so no real timer has to expire.
    wnd.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(wnd.foreign, wnd.seen);
    AfxGetThread()->OnIdle(0);
    // Looks the handle up again instead of keeping an old pointer, because the idle pass outside a
    // message may have deleted the earlier temporary.
    EXPECT_EQ(wnd.foreign, CWnd::FromHandle(wnd.foreign)->m_hWnd);
    ::DestroyWindow(wnd.foreign);
}

TEST_F(CWndLifecycleTest, HandleMapsArePerThread) {
    CWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));
    // Both pointers start as &wnd, a value the checks reject, so they pass only if the thread
    // really overwrote them.
    CWnd* fromOtherThread = &wnd;
    CWnd* permanentOnOtherThread = &wnd;
    std::thread other([&] {
        fromOtherThread = CWnd::FromHandle(wnd.m_hWnd);
        permanentOnOtherThread = CWnd::FromHandlePermanent(wnd.m_hWnd);
        // The temporary belongs to this thread's map and is freed here, so fromOtherThread is
        // later compared as an address and not dereferenced.
        CWnd::DeleteTempMap();
    });
    other.join();
    EXPECT_NE(&wnd, fromOtherThread);
    EXPECT_EQ(nullptr, permanentOnOtherThread);
}

TEST_F(CWndLifecycleTest, SubclassWindowRoutesThroughTheMapAndDefaultReachesTheOldProcedure) {
    std::vector<UINT> foreign;
    g_foreignMessages = &foreign;
    const HWND hWnd = CreateForeign();
    struct CSubclass : public CWnd {
        using CWnd::DefWindowProc;
    } wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    // Subclassing replaces the window's procedure with the shared MFC one, which finds the object
    // through the handle map.
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(AfxGetAfxWndProc()), ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
    // Discards the messages logged during creation and subclassing, so the next check sees one
    // entry.
    foreign.clear();
    EXPECT_EQ(700, ::SendMessageW(hWnd, WM_APP + 7, 0, 0));  // unmapped: the old procedure answers
    EXPECT_EQ((std::vector<UINT>{WM_APP + 7}), foreign);
    EXPECT_EQ(hWnd, wnd.UnsubclassWindow());
    // UnsubclassWindow puts the old procedure back and detaches the object but leaves the window
    // alive, so the test destroys it itself.
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&RecordingProc), ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    ::DestroyWindow(hWnd);
    // Reset after DestroyWindow, whose messages are still recorded, and before the log goes out of
    // scope.
    g_foreignMessages = nullptr;
}

TEST_F(CWndLifecycleTest, CreateExWithAForeignClassSubclassesAfterCreation) {
    std::vector<UINT> foreign;
    g_foreignMessages = &foreign;
    std::vector<std::string> events;
    {
        CLifeProbe probe(&events);
        // The class brings its own window procedure, so MFC subclasses the window once it exists.
        // The probe therefore misses NcCreate and Create but receives what comes later.
        ASSERT_TRUE(probe.CreateEx(0, ForeignClass(), L"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        EXPECT_TRUE(events.empty()) << "creation messages went to the class procedure only";
        EXPECT_NE(foreign.end(), std::find(foreign.begin(), foreign.end(), static_cast<UINT>(WM_CREATE)));
        EXPECT_EQ(&probe, CWnd::FromHandlePermanent(probe.m_hWnd));
        foreign.clear();
        // The probe's map has no entry for this message, so it falls through to RecordingProc,
        // which answers 700.
        EXPECT_EQ(700, probe.SendMessage(WM_APP + 7));
        probe.SendMessage(WM_LBUTTONDOWN, 0, 0);
        EXPECT_EQ((std::vector<std::string>{"LButtonDown"}), events);
        events.clear();
        probe.DestroyWindow();
        EXPECT_EQ((std::vector<std::string>{"Destroy", "NcDestroy", "PostNcDestroy"}), events);
        // The class procedure sees WM_NCDESTROY although the probe handles it, because the base
        // handler passes it on.
        EXPECT_NE(foreign.end(), std::find(foreign.begin(), foreign.end(), static_cast<UINT>(WM_NCDESTROY)))
            << "Default() reached the class procedure";
    }
    g_foreignMessages = nullptr;
}

// ---------------------------------------------------------------------------
// Relations and wrappers

TEST_F(CWndLifecycleTest, ParentsOwnersAndTopLevel) {
    // Locals are destroyed in reverse order: popup, grandchild, child, top. Owned and child
    // windows thus go before the windows they depend on.
    CWnd top, child, grandchild, popup;
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"top", WS_OVERLAPPED, 0, 0, 200, 200, nullptr, nullptr));
    ASSERT_TRUE(child.Create(nullptr, L"child", WS_VISIBLE, CRect(10, 10, 100, 100), &top, 5));
    ASSERT_TRUE(grandchild.Create(nullptr, L"grandchild", WS_VISIBLE, CRect(1, 2, 30, 40), &child, 6));
    // A child cannot own a popup, so Windows uses the child's top-level window as the owner. That
    // is why the popup's top-level parent is expected to be top.
    ASSERT_TRUE(popup.CreateEx(0, nullptr, L"popup", WS_POPUP, 0, 0, 10, 10, grandchild.m_hWnd, nullptr));
    EXPECT_EQ(&child, grandchild.GetParent());
    EXPECT_EQ(&top, child.GetParent());
    EXPECT_EQ(&top, grandchild.GetTopLevelParent());
    EXPECT_EQ(&top, popup.GetTopLevelParent());
    EXPECT_EQ(&top, top.GetTopLevelParent());
    EXPECT_EQ(&top, grandchild.GetParentOwner());
    EXPECT_EQ(&top, top.GetParentOwner());
    EXPECT_EQ(&popup, popup.GetParentOwner()) << "a popup is not a child: it is its own";
    EXPECT_EQ(nullptr, CWnd().GetParentOwner());
    EXPECT_TRUE(top.IsChild(&grandchild));
    EXPECT_FALSE(grandchild.IsChild(&top));
    EXPECT_EQ(6, grandchild.GetDlgCtrlID());
    EXPECT_EQ(&grandchild, child.GetDlgItem(6));
    // Create adds WS_CHILD itself; the call above passed just WS_VISIBLE.
    EXPECT_TRUE(child.GetStyle() & WS_CHILD);
    // A safe owner is never a child window.
    EXPECT_EQ(&top, CWnd::GetSafeOwner(&grandchild));
    HWND disabled = nullptr;
    EXPECT_EQ(&top, CWnd::GetSafeOwner(&child, &disabled));
    EXPECT_EQ(nullptr, disabled) << "the owner itself is the top level: nothing else to disable";
    CRect rect;
    grandchild.GetClientRect(&rect);
    // The window has no frame, so the client area equals its size: 30 - 1 = 29 wide and 40 - 2 =
    // 38 high.
    EXPECT_EQ(CRect(0, 0, 29, 38), rect);
    CPoint origin(0, 0);
    grandchild.ClientToScreen(&origin);
    CPoint back = origin;
    grandchild.ScreenToClient(&back);
    EXPECT_EQ(CPoint(0, 0), back);
    CRect screen(0, 0, 5, 5);
    // Both corners move by the same offset, so the rectangle keeps its size of 5 by 5.
    grandchild.ClientToScreen(&screen);
    EXPECT_EQ(origin, screen.TopLeft());
    EXPECT_EQ(origin + CSize(5, 5), screen.BottomRight());
}

TEST_F(CWndLifecycleTest, ModifyStyleReportsChangesAndAppliesFrames) {
    CWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));
    EXPECT_FALSE(wnd.ModifyStyle(0, WS_POPUP)) << "no change";
    // SWP_FRAMECHANGED makes Windows recalculate the frame, which a change of style bits alone
    // does not do.
    EXPECT_TRUE(wnd.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED));
    EXPECT_TRUE(wnd.GetStyle() & WS_BORDER);
    EXPECT_TRUE(wnd.ModifyStyle(WS_BORDER, 0));
    EXPECT_FALSE(wnd.GetStyle() & WS_BORDER);
    EXPECT_TRUE(wnd.ModifyStyleEx(0, WS_EX_TOOLWINDOW));
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_TOOLWINDOW);
    wnd.ShowWindow(SW_SHOW);
    EXPECT_TRUE(wnd.IsWindowVisible());
    wnd.EnableWindow(FALSE);
    EXPECT_FALSE(wnd.IsWindowEnabled());
    // SetWindowPos takes a position and a size, so the edges become 5 + 50 = 55 and 6 + 60 = 66.
    // The CRect given to MoveWindow below holds edges already and comes back unchanged.
    wnd.SetWindowPos(&CWnd::wndTop, 5, 6, 50, 60, SWP_NOACTIVATE);
    CRect rect;
    wnd.GetWindowRect(&rect);
    EXPECT_EQ(CRect(5, 6, 55, 66), rect);
    wnd.MoveWindow(CRect(1, 2, 3, 4));
    wnd.GetWindowRect(&rect);
    EXPECT_EQ(CRect(1, 2, 3, 4), rect);
}

TEST_F(CWndLifecycleTest, FocusCaptureTimersAndScrollBars) {
    CWnd wnd;
    // WS_VSCROLL gives the window the standard vertical bar that the SB_VERT calls below work on.
    ASSERT_TRUE(CreatePopup(wnd, WS_POPUP | WS_VISIBLE | WS_VSCROLL));
    harness.PumpUntilIdle();
    wnd.SetFocus();
    EXPECT_EQ(&wnd, CWnd::GetFocus());
    wnd.SetCapture();
    EXPECT_EQ(&wnd, CWnd::GetCapture());
    ::ReleaseCapture();
    EXPECT_EQ(nullptr, CWnd::GetCapture());
    EXPECT_EQ(7u, wnd.SetTimer(7, 100, nullptr));
    EXPECT_TRUE(wnd.KillTimer(7));
    wnd.SetScrollRange(SB_VERT, 0, 50);
    wnd.SetScrollPos(SB_VERT, 20);
    EXPECT_EQ(20, wnd.GetScrollPos(SB_VERT));
    // Passed in zeroed: the wrapper has to fill in the size and the mask, or the query would fail.
    SCROLLINFO info = {};
    EXPECT_TRUE(wnd.GetScrollInfo(SB_VERT, &info));
    EXPECT_EQ(50, info.nMax);
    // Limits the update to the position; the range read back below must still be 0 to 50.
    info.fMask = SIF_POS;
    info.nPos = 30;
    wnd.SetScrollInfo(SB_VERT, &info);
    EXPECT_EQ(30, wnd.GetScrollPos(SB_VERT));
    // Starting at -1 makes sure that the 0 read back was really written by the call.
    int low = -1, high = -1;
    wnd.GetScrollRange(SB_VERT, &low, &high);
    EXPECT_EQ(0, low);
    EXPECT_EQ(50, high);
    CString text;
    wnd.SetWindowText(L"title");
    wnd.GetWindowText(text);
    EXPECT_TRUE(text == L"title");
    EXPECT_EQ(5, wnd.GetWindowTextLength());
    EXPECT_NE(nullptr, CWnd::GetDesktopWindow());
}

// ---------------------------------------------------------------------------
// PreTranslateMessage along the parent chain

std::vector<std::string>* g_preTranslated = nullptr;

class CChainWnd : public CWnd {
public:
    // eatMessage is the one message that PreTranslateMessage claims. Passing 0 matches none of the
    // messages posted here, so such a window lets them pass.
    CChainWnd(const char* name, UINT eatMessage) : m_name(name), m_eatMessage(eatMessage) {}
    // Logs before deciding, so the window that eats a message appears in the log too. TRUE ends
    // the walk and prevents dispatch. The pointer is used without a null check, so the test must
    // set it before pumping.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        g_preTranslated->push_back(m_name + " pre");
        return pMsg->message == m_eatMessage;
    }
    std::vector<std::string> handled;

protected:
    afx_msg void OnKeyDown(UINT, UINT, UINT) { g_preTranslated->push_back(m_name + " keydown"); }
    afx_msg void OnChar(UINT, UINT, UINT) { g_preTranslated->push_back(m_name + " char"); }
    afx_msg void OnKeyUp(UINT, UINT, UINT) { g_preTranslated->push_back(m_name + " keyup"); }
    DECLARE_MESSAGE_MAP()

private:
    std::string m_name;
    UINT m_eatMessage;
};

BEGIN_MESSAGE_MAP(CChainWnd, CWnd)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_KEYUP()
END_MESSAGE_MAP()

struct ChainCase {
    // Each case posts one message to the leaf and lists the complete log it should produce,
    // including any handler that runs after the walk.
    const char* name;
    UINT message;
    std::vector<std::string> expected;
};

class PreTranslateChainTest : public CWndLifecycleTest, public testing::WithParamInterface<ChainCase> {};

TEST_P(PreTranslateChainTest, PumpOffersTheMessageUpToTheTopLevelWindow) {
    std::vector<std::string> log;
    g_preTranslated = &log;
    {
        // The arguments decide where a message stops: top claims WM_KEYDOWN and child claims
        // WM_CHAR, while owner and leaf claim nothing.
        CChainWnd owner("owner", 0);
        CChainWnd top("top", WM_KEYDOWN);
        CChainWnd child("child", WM_CHAR);
        CChainWnd leaf("leaf", 0);
        ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        // For a popup this handle sets the owner, not a parent, so the walk from leaf should end
        // at top.
        ASSERT_TRUE(top.CreateEx(0, nullptr, L"top", WS_POPUP, 0, 0, 100, 100, owner.m_hWnd, nullptr));
        ASSERT_TRUE(child.Create(nullptr, L"child", 0, CRect(0, 0, 50, 50), &top, 1));
        ASSERT_TRUE(leaf.Create(nullptr, L"leaf", 0, CRect(0, 0, 20, 20), &child, 2));
        harness.PumpUntilIdle();
        // Creation and pumping may already have logged something; the comparison needs the posted
        // message alone.
        log.clear();
        ASSERT_TRUE(leaf.PostMessage(GetParam().message, 'A', 1));
        // Takes one message from the queue, offers it along the chain and dispatches it if nobody
        // claims it. The result is TRUE even for an eaten message, since FALSE stands for WM_QUIT.
        EXPECT_TRUE(AfxGetThread()->PumpMessage());
        EXPECT_EQ(GetParam().expected, log);
    }
    g_preTranslated = nullptr;
}

// In the first case leaf and child let WM_KEYDOWN pass and top claims it, so no "leaf keydown"
// follows. WM_KEYUP is claimed by nobody and reaches the leaf's handler after three offers.
const ChainCase kChainCases[] = {
    {"EatenByTopLevel", WM_KEYDOWN, {"leaf pre", "child pre", "top pre"}},
    {"EatenByParent", WM_CHAR, {"leaf pre", "child pre"}},
    // The owner of the top-level window is not on the chain.
    {"DispatchedWhenNobodyEatsIt", WM_KEYUP, {"leaf pre", "child pre", "top pre", "leaf keyup"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PreTranslateChainTest, testing::ValuesIn(kChainCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Throws from message handlers to check that MFC's window procedure catches the exception and
// turns it into a result for that message.
class CThrowingWnd : public CWnd {
public:
    bool throwInCreate = false;
    int postNcDestroy = 0;
    void PostNcDestroy() override { ++postNcDestroy; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        // The exception leaves before the base handler runs; MFC answers a WM_CREATE that threw
        // with -1, which refuses the window.
        if (throwInCreate) AfxThrowMemoryException();
        return CWnd::OnCreate(lpCreateStruct);
    }
    afx_msg LRESULT OnOutOfRange(WPARAM, LPARAM) {
        CUIntArray empty;
        return static_cast<LRESULT>(empty.GetAt(3));  // raises CInvalidArgException
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
ON_WM_CREATE()
ON_MESSAGE(WM_APP + 3, OnOutOfRange)
END_MESSAGE_MAP()

TEST_F(CWndLifecycleTest, ExceptionsInHandlersEndOnlyThatMessage) {
    CThrowingWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));
    // The exception must not reach the sender; the failed message yields 0 and the object stays
    // attached to its window.
    EXPECT_EQ(0, wnd.SendMessage(WM_APP + 3, 0, 0));
    EXPECT_TRUE(::IsWindow(wnd.m_hWnd));
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));
    // Default() still sees the right message afterwards.
    wnd.SetWindowText(L"still working");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_TRUE(text == L"still working");

    CThrowingWnd refused;
    // Has to be set before CreatePopup, because OnCreate runs inside that call.
    refused.throwInCreate = true;
    EXPECT_FALSE(CreatePopup(refused)) << "WM_CREATE fails";
    EXPECT_EQ(nullptr, refused.m_hWnd);
    // A creation that fails by exception cleans up like one refused by return value, with a single
    // PostNcDestroy.
    EXPECT_EQ(1, refused.postNcDestroy);
}

}  // namespace
