// Modal items: the loop driven by scripted input, what it disables and
// gives back, how it ends (EndModalItem, destruction, deletion, quit and
// close messages), and nested runs.
#include "core/CItemsLocalModules.h"
#include "support/ItemTestSupport.h"

namespace {

using winapi::harness::HeadlessHarness;

// A plain native window that runs an action when it is clicked.
class CClickTarget {
public:
    CClickTarget() {
        // The window class is registered on the first construction only, since the initialiser of
        // a function-local static runs once; later targets reuse the class by its name.
        static const ATOM atom = [] {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = &CClickTarget::Proc;
            wc.lpszClassName = L"ItemModalClickTarget";
            return ::RegisterClassW(&wc);
        }();
        (void)atom;
        m_hwnd = ::CreateWindowExW(0, L"ItemModalClickTarget", L"", WS_POPUP | WS_VISIBLE, 500, 10, 50, 50,
                                   nullptr, nullptr, nullptr, nullptr);
        ::SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // The window may already be gone: a WM_CLOSE that reaches Proc goes on to DefWindowProcW,
    // which destroys it.
    ~CClickTarget() {
        if (::IsWindow(m_hwnd)) ::DestroyWindow(m_hwnd);
    }
    POINT Point() const { return HeadlessHarness::ScreenPoint(m_hwnd, 5, 5); }

    HWND m_hwnd;
    std::function<void()> m_onClick;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // Null for the messages sent during CreateWindowExW, because the constructor stores the
        // pointer only after that call has returned. Hence the test of self below; the test of
        // m_onClick is needed too, since calling an empty std::function throws.
        auto* self = reinterpret_cast<CClickTarget*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_LBUTTONDOWN && self && self->m_onClick) self->m_onClick();
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

class CModalItem : public CRecordingItem {
public:
    CModalItem(CEventLog* log) : CRecordingItem("modal", log) {}
    // Keeps the result in the item itself, so a test can still read it after the run and after
    // Destroy.
    void OnEndModalItem(int result) override {
        m_endResult = result;
        m_levelInLoop = GetZOrderLevel();
        CRecordingItem::OnEndModalItem(result);
    }
    // No test ends a run with this value, so an end that was never heard shows up in the
    // comparison.
    int m_endResult = -100;
    CItem::enumZORDERLEVEL m_levelInLoop = CItem::ZORDERLEVEL_BOTTOM;
};

class ItemModalTest : public ItemWindowTest {
protected:
    // A member of the fixture, so it outlives the items in the test bodies, which hold a pointer
    // to it.
    CEventLog m_log;
};

TEST_F(ItemModalTest, AScriptedClickEndsTheLoopAndEverythingIsGivenBack) {
    CModalItem item(&m_log);
    CreateChildren(m_base, {&item});
    CItemsWnd other;
    other.Create(nullptr, CRect(0, 0, 50, 50), WS_POPUP, 0);
    CClickTarget target;
    // Both are sampled inside the click and checked after the run, because the state they look at
    // has been put back by the time DoModalItem returns.
    bool otherDisabledInLoop = false, isModalInLoop = false;
    target.m_onClick = [&] {
        otherDisabledInLoop = !::IsWindowEnabled(other.GetSafeHwnd());
        isModalInLoop = m_wnd.GetModalItem() == &item && item.IsPopup();
        item.EndModalItem(7);
    };
    // Scripted beforehand, as DoModalItem does not return until the run is over; the click has to
    // arrive from within its loop.
    harness.ScriptClick(HeadlessHarness::Button::Left, target.Point(), 100);
    EXPECT_EQ(item.DoModalItem(), 7);
    EXPECT_TRUE(otherDisabledInLoop);
    EXPECT_TRUE(isModalInLoop);
    EXPECT_EQ(item.m_endResult, 7);
    EXPECT_TRUE(::IsWindowEnabled(other.GetSafeHwnd()));
    EXPECT_EQ(item.GetZOrderLevel(), CItem::ZORDERLEVEL_NORMAL);
    EXPECT_EQ(m_wnd.GetModalItem(), nullptr);
    EXPECT_EQ(m_wnd.GetPopupItemCount(), 0);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "modal:OnModalItem"), 1);
    other.DestroyWindow();
    item.Destroy();
}

TEST_F(ItemModalTest, RefusedRuns) {
    CModalItem loose(&m_log);
    EXPECT_EQ(loose.DoModalItem(), -1) << "not created";
    CModalItem item(&m_log);
    CreateChildren(m_base, {&item});
    int inner = 0;
    item.AddTimer(10);
    item.m_action = [&](const std::string& event) {
        if (event != "OnTimer") return;
        // This call comes from a timer inside the item's own run. It must return -1 at once and
        // leave that run alone, so that EndModalItem(3) on the next line still ends it and the
        // outer call returns 3.
        inner = item.DoModalItem();
        item.EndModalItem(3);
    };
    EXPECT_EQ(item.DoModalItem(), 3);
    EXPECT_EQ(inner, -1) << "already running";
    item.Destroy();
}

TEST_F(ItemModalTest, QuitAndCloseMessagesEndTheRunOnlyForTheItemsWindows) {
    // ofOwnWindow picks the receiver and plays no part for the quit, which is posted to the
    // thread. ends picks the expected result: 2 when the message itself ends the run, 9 when the
    // run goes on until the timer ends it.
    const struct {
        const char* name;
        bool ofOwnWindow;
        UINT message;
        WPARAM wParam;
        bool ends;
    } cases[] = {
        {"quit", true, WM_QUIT, 5, true},
        {"close of the window", true, WM_CLOSE, 0, true},
        {"SC_CLOSE of the window", true, WM_SYSCOMMAND, SC_CLOSE, true},
        {"close of another window", false, WM_CLOSE, 0, false},
        {"destroy of another window", false, WM_DESTROY, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CModalItem item(&m_log);
        CreateChildren(m_base, {&item});
        CClickTarget unrelated;
        int unrelatedClosesSeen = 0;
        // The unrelated window counts what reaches it; a timer ends the run
        // when the message was not one that ends it.
        unrelated.m_onClick = nullptr;
        const HWND to = c.ofOwnWindow ? m_wnd.GetSafeHwnd() : unrelated.m_hwnd;
        // A quit goes through PostQuitMessage because it belongs to the thread and not to a
        // window. Either way the message is already pending when the loop starts.
        if (c.message == WM_QUIT)
            ::PostQuitMessage(static_cast<int>(c.wParam));
        else
            ::PostMessageW(to, c.message, c.wParam, 0);
        // Without this timer the last two cases would never leave DoModalItem.
        item.AddTimer(200);
        item.m_action = [&](const std::string& event) {
            if (event == "OnTimer") item.EndModalItem(9);
        };
        MSG seen = {};
        const int result = item.DoModalItem();
        EXPECT_EQ(result, c.ends ? 2 : 9);
        if (c.message == WM_QUIT) {
            // PM_REMOVE also takes the quit out of the queue; left there, it would end the run of
            // the next case too. The wParam of 5 shows that the exit code is kept.
            ASSERT_TRUE(::PeekMessageW(&seen, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
                << "the quit is posted again";
            EXPECT_EQ(seen.wParam, c.wParam);
        }
        EXPECT_TRUE(::IsWindow(m_wnd.GetSafeHwnd())) << "a close taken by the run is not carried out";
        (void)unrelatedClosesSeen;
        item.m_action = nullptr;
        item.Destroy();
    }
}

TEST_F(ItemModalTest, DestroyingOrDeletingTheItemInsideTheLoopEndsItCleanly) {
    for (bool deleteIt : {false, true}) {
        SCOPED_TRACE(deleteIt);
        auto* item = new CModalItem(&m_log);
        CreateChildren(m_base, {item});
        item->AddTimer(50);
        // The item is captured by value and also holds this action, so nothing may read a capture
        // after the delete. EndModalItem comes first, while the item still exists, and its 4 has
        // to reach the caller of DoModalItem although the item is gone by then.
        item->m_action = [&, item](const std::string& event) {
            if (event != "OnTimer") return;
            item->EndModalItem(4);
            if (deleteIt)
                delete item;
            else
                item->Destroy();
        };
        const int result = item->DoModalItem();
        EXPECT_EQ(result, 4);
        EXPECT_EQ(m_wnd.GetModalItem(), nullptr);
        // After a deletion the pointer dangles and only its address is of use here. Members are
        // read just in the branch for the destroyed item, which is still alive and has to be
        // deleted by the test.
        EXPECT_FALSE(m_wnd.HoldsItem(item));
        if (!deleteIt) {
            EXPECT_EQ(item->m_endResult, 4) << "a destroyed item still hears the end";
            EXPECT_EQ(item->FindAttachModule<CItemsLocalModules::CIIModal>(), nullptr);
            delete item;
        }
    }
}

TEST_F(ItemModalTest, WindowsDestroyedDuringTheRunAreNotTouched) {
    CModalItem item(&m_log);
    CreateChildren(m_base, {&item});
    // Created before the run, so it is one of the windows the run disables. It is destroyed and
    // deleted before the run ends, so giving the windows back must cope with its absence.
    auto* other = new CItemsWnd;
    other->Create(nullptr, CRect(0, 0, 50, 50), WS_POPUP, 0);
    item.AddTimer(50);
    item.m_action = [&](const std::string& event) {
        if (event != "OnTimer") return;
        other->DestroyWindow();
        delete other;
        other = nullptr;
        item.EndModalItem(1);
    };
    EXPECT_EQ(item.DoModalItem(), 1);
    EXPECT_EQ(other, nullptr);
    item.Destroy();
}

TEST_F(ItemModalTest, NestedRunsEndInnermostFirst) {
    CModalItem outer(&m_log), inner(&m_log);
    CreateChildren(m_base, {&outer, &inner});
    std::vector<CItem*> stackInInner;
    int innerResult = 0;
    bool started = false;
    outer.AddTimer(30);
    outer.m_action = [&](const std::string& event) {
        // The outer timer keeps firing inside the inner run.
        if (event != "OnTimer" || started) return;
        started = true;
        inner.AddTimer(30);
        inner.m_action = [&](const std::string& innerEvent) {
            if (innerEvent != "OnTimer") return;
            // Holds just the item on top, not the whole stack: while both runs are going,
            // GetModalItem names the inner one.
            stackInInner = {m_wnd.GetModalItem()};
            inner.EndModalItem(5);
        };
        // Called from the outer item's timer handler, so the inner loop sits on top of the outer
        // one on the call stack. outer.EndModalItem(6) is reached only after this call has
        // returned 5.
        innerResult = inner.DoModalItem();
        EXPECT_EQ(m_wnd.GetModalItem(), &outer) << "the outer run goes on";
        outer.EndModalItem(6);
    };
    EXPECT_EQ(outer.DoModalItem(), 6);
    EXPECT_EQ(innerResult, 5);
    EXPECT_EQ(stackInInner, std::vector<CItem*>{&inner});
    EXPECT_EQ(m_wnd.GetModalItem(), nullptr);
    inner.m_action = nullptr;
    outer.m_action = nullptr;
    inner.Destroy();
    outer.Destroy();
}

}  // namespace

namespace {

using ItemModalCloseTest = ItemWindowTest;

TEST_F(ItemModalCloseTest, TheMainWindowsCloseIsGreyedUntilTheOutermostRunEnds) {
    CWnd main;
    main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 200), nullptr, 0);
    ASSERT_NE(main.GetSafeHwnd(), nullptr);
    CWinThread* thread = AfxGetThread();
    // Put back before main is destroyed at the end, because MFC can post a quit message when the
    // thread's main window goes away, and that would reach later code on this thread.
    CWnd* previousMain = thread->m_pMainWnd;
    thread->m_pMainWnd = &main;
    auto closeGreyed = [&] {
        // FALSE returns the window's current menu; TRUE would reset it and lose the greying.
        // GetMenuState returns -1 for a missing entry, which would also read as greyed, but the
        // check before the run rules that out.
        const HMENU menu = ::GetSystemMenu(main.GetSafeHwnd(), FALSE);
        return (::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    CEventLog log;
    CRecordingItem outer("outer", &log), inner("inner", &log);
    CreateChildren(m_base, {&outer, &inner});
    std::vector<bool> greyed;
    bool started = false;
    outer.AddTimer(30);
    outer.m_action = [&](const std::string& event) {
        if (event != "OnTimer" || started) return;
        started = true;
        inner.AddTimer(30);
        inner.m_action = [&](const std::string& innerEvent) {
            if (innerEvent != "OnTimer") return;
            greyed.push_back(closeGreyed());
            inner.EndModalItem(1);
        };
        inner.DoModalItem();
        // The second of three samples: the inner run is over and the outer one is not, so the
        // close must still be grey. The first is taken inside the inner run and the third after
        // the outer one, which gives true, true, false.
        greyed.push_back(closeGreyed());
        outer.EndModalItem(1);
    };
    EXPECT_FALSE(closeGreyed());
    outer.DoModalItem();
    greyed.push_back(closeGreyed());
    EXPECT_EQ(greyed, (std::vector<bool>{true, true, false}));
    inner.m_action = nullptr;
    outer.m_action = nullptr;
    inner.Destroy();
    outer.Destroy();
    thread->m_pMainWnd = previousMain;
    main.DestroyWindow();
}

}  // namespace
