// The host window's own lifetime: a window destroyed or deleted from inside
// any of its handlers (the PostNcDestroy idiom included), from a module's
// handler or inside a modal run; what it leaves behind (uncreated items,
// released hooks); modal runs that end when their window goes; and the
// misuse that must fail: a base item on a window without a native window,
// a child window without a parent.
#include "support/ItemTestSupport.h"

#include <algorithm>
#include <memory>

namespace {

using winapi::harness::HeadlessHarness;

// The usual MFC idiom: the object goes with its native window.
class CSelfDeletingWnd : public CItemsWnd {
public:
    explicit CSelfDeletingWnd(bool* deleted) : m_deleted(deleted) {}
    ~CSelfDeletingWnd() override { *m_deleted = true; }
    void PostNcDestroy() override { delete this; }

private:
    bool* m_deleted;
};

class CCountingHook : public CItemsWnd::CItemEventHook {
public:
    void OnHookTouchIn(CItem*) override { ++m_touches; }
    int m_touches = 0;
};

enum class Death { DestroyWindow, DeleteObject };

struct CHandlerCase {
    const char* event;  // the event whose handler ends the window
    bool inModule;      // in a hook module of the item rather than the item itself
};

class ItemsWndDeletedInHandlerTest : public winapi::harness::HeadlessTest,
                                     public ::testing::WithParamInterface<std::tuple<CHandlerCase, Death>> {
protected:
    void SetUp() override {
        m_wnd = new CSelfDeletingWnd(&m_deleted);
        ASSERT_TRUE(m_wnd->Create(nullptr, CRect(0, 0, 200, 100), WS_POPUP | WS_VISIBLE, 0));
        ASSERT_TRUE(m_base->Create(m_wnd));
        m_base->SetRect(CRect(0, 0, 200, 100));
        ASSERT_TRUE(m_item->Create(m_base.get()));
        m_item->SetRect(CRect(10, 10, 110, 60));
        m_item->SetFocusRight(true);
        ASSERT_TRUE(m_child->Create(m_item.get()));
        m_child->SetRect(CRect(80, 0, 100, 20));
        m_hook.Regist(m_wnd);
        m_wnd->SetFocus();
        harness.PumpUntilIdle();
    }
    void TearDown() override {
        if (!m_deleted) delete m_wnd;
    }

    void EndWindow(Death death) {
        if (m_deleted) return;
        if (death == Death::DestroyWindow)
            m_wnd->DestroyWindow();
        else
            delete m_wnd;
    }

    // Makes the event happen as a user (or the application) would.
    void Trigger(const std::string& event) {
        const POINT inside = HeadlessHarness::ScreenPoint(m_wnd->GetSafeHwnd(), 30, 30);
        const POINT outside = HeadlessHarness::ScreenPoint(m_wnd->GetSafeHwnd(), 150, 80);
        if (event == "OnKeyDown") {
            m_item->SetFocus();
            harness.Key('A');
        } else if (event == "OnKillFocus") {
            m_item->SetFocus();
            harness.NativeDeactivate();
        } else if (event == "OnTimer") {
            m_item->AddTimer(10);
            harness.Advance(20);
        } else if (event == "OnDraw") {
            m_item->UpdateItem(false);
            harness.PumpUntilIdle();
        } else if (event == "OnNotifyMessage") {
            m_item->PostMessageW(CItemsMsg(), 0);
            harness.PumpUntilIdle();
        } else if (event == "OnMouseOut") {
            harness.MoveTo(inside);
            harness.MoveTo(outside);
        } else if (event == "OnLButtonUp") {
            harness.Press(HeadlessHarness::Button::Left, inside);
            harness.Release(HeadlessHarness::Button::Left, inside);
        } else if (event == "OnRButtonDown") {
            harness.Press(HeadlessHarness::Button::Right, inside);
        } else if (event == "OnLButtonDown" || event == "OnMouseMove" || event == "OnMouseIn") {
            harness.MoveTo(outside);
            harness.Press(HeadlessHarness::Button::Left, inside);
        } else {
            FAIL() << "no way to trigger " << event;
        }
        harness.PumpUntilIdle();
    }

    CEventLog m_log;
    bool m_deleted = false;
    CSelfDeletingWnd* m_wnd = nullptr;
    std::unique_ptr<CItem> m_base = std::make_unique<CItem>();
    std::unique_ptr<CRecordingItem> m_item = std::make_unique<CRecordingItem>("item", &m_log);
    std::unique_ptr<CItem> m_child = std::make_unique<CItem>();
    CCountingHook m_hook;
};

TEST_P(ItemsWndDeletedInHandlerTest, TheWindowGoesAndLeavesItsItemsAndHooksUncreated) {
    const auto& [handlerCase, death] = GetParam();
    CEventRecorder* recorder = m_item.get();
    if (handlerCase.inModule) recorder = CRecordingModule::Attach(m_item.get(), "module", &m_log);
    bool ended = false;
    recorder->m_action = [&, death = death, event = std::string(handlerCase.event)](const std::string& seen) {
        if (seen != event || ended) return;
        ended = true;
        EndWindow(death);
    };
    Trigger(handlerCase.event);
    ASSERT_TRUE(ended) << handlerCase.event << " never came";
    EXPECT_TRUE(m_deleted);
    for (CItem* item : {m_base.get(), static_cast<CItem*>(m_item.get()), m_child.get()}) {
        EXPECT_FALSE(item->IsCreated());
        EXPECT_EQ(item->GetItemsWnd(), nullptr);
        EXPECT_EQ(item->GetParentItem(), nullptr);
        EXPECT_EQ(item->GetChildItems().GetSize(), 0);
    }
    EXPECT_EQ(m_hook.GetItemsWnd(), nullptr);
    harness.Advance(100);  // the item's timer, if any, finds it uncreated
    // Items and hooks deleted after their window touch nothing of it.
    m_child.reset();
    m_base.reset();
    m_item.reset();
    m_hook.Release();
}

const CHandlerCase kHandlerCases[] = {
    {"OnLButtonDown", false}, {"OnLButtonDown", true},     {"OnLButtonUp", false},   {"OnRButtonDown", false},
    {"OnMouseMove", false},   {"OnMouseIn", true},         {"OnMouseOut", false},    {"OnKeyDown", false},
    {"OnKeyDown", true},      {"OnKillFocus", false},      {"OnTimer", false},       {"OnDraw", false},
    {"OnDraw", true},         {"OnNotifyMessage", false},  {"OnNotifyMessage", true},
};

INSTANTIATE_TEST_SUITE_P(Handlers, ItemsWndDeletedInHandlerTest,
                         ::testing::Combine(::testing::ValuesIn(kHandlerCases),
                                            ::testing::Values(Death::DestroyWindow, Death::DeleteObject)),
                         [](const auto& info) {
                             const CHandlerCase& c = std::get<0>(info.param);
                             return std::string(c.event) + (c.inModule ? "_InModule" : "") +
                                    (std::get<1>(info.param) == Death::DestroyWindow ? "_Destroyed"
                                                                                      : "_Deleted");
                         });

// ---- modal runs ------------------------------------------------------------------

class ItemsWndModalLifetimeTest : public winapi::harness::HeadlessTest {
protected:
    CEventLog m_log;
};

TEST_F(ItemsWndModalLifetimeTest, NestedRunsEndWhenTheWindowIsDestroyedOrDeleted) {
    for (const Death death : {Death::DestroyWindow, Death::DeleteObject}) {
        SCOPED_TRACE(death == Death::DestroyWindow ? "destroyed" : "deleted");
        bool deleted = false;
        auto* wnd = new CSelfDeletingWnd(&deleted);
        ASSERT_TRUE(wnd->Create(nullptr, CRect(0, 0, 200, 100), WS_POPUP | WS_VISIBLE, 0));
        auto base = std::make_unique<CItem>();
        auto outer = std::make_unique<CRecordingItem>("outer", &m_log);
        auto inner = std::make_unique<CRecordingItem>("inner", &m_log);
        ASSERT_TRUE(base->Create(wnd));
        ASSERT_TRUE(outer->Create(base.get()));
        ASSERT_TRUE(inner->Create(base.get()));
        m_log.clear();
        int innerResult = -100;
        const int outerTimer = outer->AddTimer(10);
        outer->m_action = [&](const std::string& event) {
            if (event != "OnTimer" || innerResult != -100) return;
            outer->ReleaseTimer(outerTimer);
            inner->AddTimer(10);
            innerResult = inner->DoModalItem();
        };
        // Inside the inner run the items are destroyed and the window goes.
        inner->m_action = [&](const std::string& event) {
            if (event != "OnTimer") return;
            inner->Destroy();
            if (death == Death::DestroyWindow)
                wnd->DestroyWindow();
            else
                delete wnd;
        };
        EXPECT_EQ(outer->DoModalItem(), 2);
        EXPECT_NE(innerResult, -100);
        EXPECT_TRUE(deleted);
        EXPECT_FALSE(outer->IsCreated());
        EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "outer:OnEndModalItem"), 1);
    }
}

TEST_F(ItemsWndModalLifetimeTest, ARunEndsWhenItsWindowOrFrameIsDestroyed) {
    for (const bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "the frame" : "the window");
        CItemsWnd parent;
        ASSERT_TRUE(parent.Create(nullptr, CRect(0, 0, 300, 200), WS_POPUP | WS_VISIBLE, 0));
        CItemsWnd wnd;
        ASSERT_TRUE(wnd.Create(parent.GetSafeHwnd(), CRect(0, 0, 200, 100), WS_CHILD | WS_VISIBLE, 0));
        CItem base;
        CRecordingItem item("modal", &m_log);
        ASSERT_TRUE(base.Create(&wnd));
        ASSERT_TRUE(item.Create(&base));
        item.AddTimer(10);
        item.m_action = [&](const std::string& event) {
            if (event == "OnTimer") (frame ? parent : wnd).DestroyWindow();
        };
        EXPECT_EQ(item.DoModalItem(), 2);
        EXPECT_EQ(wnd.GetModalItem(), nullptr);
        item.Destroy();
        base.Destroy();
    }
}

TEST_F(ItemsWndModalLifetimeTest, ARunAskedForDuringAPaintIsRefusedAtOnce) {
    CItemsWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, CRect(0, 0, 200, 100), WS_POPUP | WS_VISIBLE, 0));
    CItem base;
    CRecordingItem item("item", &m_log);
    ASSERT_TRUE(base.Create(&wnd));
    base.SetRect(CRect(0, 0, 200, 100));
    ASSERT_TRUE(item.Create(&base));
    item.SetRect(CRect(0, 0, 50, 50));
    harness.PumpUntilIdle();
    int result = -100;
    item.m_action = [&](const std::string& event) {
        if (event == "OnDraw" && result == -100) result = item.DoModalItem();
    };
    item.UpdateItem(false);
    harness.PumpUntilIdle();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "item:OnModalItem"), 0);
    EXPECT_EQ(wnd.GetModalItem(), nullptr);
    item.Destroy();
    base.Destroy();
}

TEST_F(ItemsWndModalLifetimeTest, ADeferredDrawScopeMayEndAfterItsWindow) {
    auto* wnd = new CItemsWnd;
    ASSERT_TRUE(wnd->Create(nullptr, CRect(0, 0, 20, 20), WS_POPUP, 0));
    CItemsWnd::CDeferDraw defer(*wnd);
    CItemsWnd::CDeferDraw nested(*wnd);
    const CItemsWnd::CDeferDraw copy(defer);
    delete wnd;  // the sanitizer build reports a scope that touches it as it ends
}

TEST_F(ItemsWndModalLifetimeTest, AnAssignedDeferredDrawScopeStillEndsTheDeferralItBegan) {
    CItemsWnd first, second;
    ASSERT_TRUE(first.Create(nullptr, CRect(0, 0, 20, 20), WS_POPUP, 0));
    ASSERT_TRUE(second.Create(nullptr, CRect(0, 0, 20, 20), WS_POPUP, 0));
    auto onFirst = std::make_unique<CItemsWnd::CDeferDraw>(first);
    {
        const CItemsWnd::CDeferDraw onSecond(second);
        *onFirst = onSecond;  // now names the second window
        onFirst.reset();
        EXPECT_FALSE(CItemsTestPeer::IsDrawDeferred(first)) << "the first window's deferral ended with its scope";
        EXPECT_TRUE(CItemsTestPeer::IsDrawDeferred(second));
    }
    EXPECT_FALSE(CItemsTestPeer::IsDrawDeferred(second));
}

// ---- misuse that must fail ---------------------------------------------------------

TEST_F(ItemsWndModalLifetimeTest, CreationWithoutANativeWindowOrParentFails) {
    CItemsWnd neverCreated;
    CItem base;
    EXPECT_FALSE(base.Create(&neverCreated));
    EXPECT_FALSE(base.IsCreated());
    EXPECT_EQ(neverCreated.GetpCItemBase(), nullptr);

    const HWND gone = [] {
        CItemsWnd wnd;
        wnd.Create(nullptr, CRect(0, 0, 10, 10), WS_POPUP, 0);
        const HWND hwnd = wnd.GetSafeHwnd();
        wnd.DestroyWindow();
        return hwnd;
    }();
    const struct {
        const char* name;
        HWND parent;
        DWORD style;
        bool created;
    } cases[] = {
        {"a top-level window", nullptr, WS_POPUP, true},
        {"a child without a parent", nullptr, WS_CHILD, false},
        {"a parent that is gone", gone, WS_CHILD, false},
        {"a popup owned by a window that is gone", gone, WS_POPUP, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CItemsWnd wnd;
        EXPECT_EQ(wnd.Create(c.parent, CRect(0, 0, 10, 10), c.style, 0), c.created);
        EXPECT_EQ(wnd.GetSafeHwnd() != nullptr, c.created);
        if (c.created) {
            EXPECT_FALSE(wnd.Create(nullptr, CRect(0, 0, 10, 10), WS_POPUP, 0)) << "once only";
        }
    }
}

}  // namespace
