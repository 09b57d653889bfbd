// Native windows kept over their items: following moves of the item and of
// its ancestors, a scroll view, the host window's scale, hiding and showing,
// moves under another parent, move animations with the moving-invisible
// setting; and the item, its ancestors, the module and the window deleted
// in every order, also from inside the window's own handlers.
#include "support/ItemTestSupport.h"
#include "support/TesselTestPrint.h"

#include "controls/CItemScrollView.h"
#include "modules/CIIWindow.h"
#include "platform/CRWindowMessageHook.h"

#include <functional>

namespace {

// The host window at (0, 0) with a container at (30, 40) and the item at
// (10, 20, 110, 60) in it: the item lies at (40, 60, 140, 100) in the
// window, and so does the native child window over it.
class WindowModuleTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        m_wnd.ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_container.Create(&m_base));
        m_container.SetRect(CRect(30, 40, 330, 260));
        m_item = new CItem;
        ASSERT_TRUE(m_item->Create(&m_container));
        m_item->SetRect(CRect(10, 20, 110, 60));
        m_native = MakeNative(0);
        m_module = CIIWindow::CreateModule(m_item);
        ASSERT_TRUE(m_module->SetWindow(m_native));
        m_module->RefreshWindow();
    }
    void TearDown() override {
        delete m_item;
        m_container.Destroy();
        if (::IsWindow(m_native)) ::DestroyWindow(m_native);
        ItemWindowTest::TearDown();
    }

    HWND MakeNative(DWORD style) {
        return ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | style, 0, 0, 10, 10, m_wnd.GetSafeHwnd(), nullptr,
                                 nullptr, nullptr);
    }
    static CRect PlaceOf(HWND hwnd) {
        CRect rect;
        ::GetWindowRect(hwnd, &rect);
        POINT topLeft{rect.left, rect.top};
        ::ScreenToClient(::GetParent(hwnd), &topLeft);
        return CRect(CPoint(topLeft), rect.Size());
    }
    static bool Shown(HWND hwnd) { return (::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

    CItem m_container;
    CItem* m_item = nullptr;
    HWND m_native = nullptr;
    CIIWindow* m_module = nullptr;
};

TEST_F(WindowModuleTest, TheWindowFollowsMovesOfTheItemAndOfEveryAncestor) {
    EXPECT_EQ(PlaceOf(m_native), CRect(40, 60, 140, 100));
    EXPECT_TRUE(Shown(m_native));
    struct Step {
        const char* what;
        std::function<void()> change;
        CRect expected;
    };
    const Step steps[] = {
        {"the item moves", [this] { m_item->SetRect(CRect(20, 30, 120, 70)); },
         {50, 70, 150, 110}},
        {"the item grows", [this] { m_item->SetRect(CRect(20, 30, 170, 90)); },
         {50, 70, 200, 130}},
        {"the container moves", [this] { m_container.SetRect(CRect(0, 0, 300, 220)); },
         {20, 30, 170, 90}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(PlaceOf(m_native), step.expected) << step.what;
    }
    // The host window scrolls a base item taller than its client.
    m_base.SetMinimumSize(CSize(300, 900));
    m_base.SetRect(CRect(0, 0, 300, 900));
    m_wnd.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 70), 0);
    ASSERT_EQ(m_item->GetRectWindowScale().top, 30 - 70);
    EXPECT_EQ(PlaceOf(m_native), m_item->GetRectWindowScale());
}

TEST_F(WindowModuleTest, TheClientAreaFollowsTheItemWhateverTheWindowsBorder) {
    const HWND bordered = MakeNative(WS_BORDER);
    CItem other;
    ASSERT_TRUE(other.Create(&m_container));
    other.SetRect(CRect(100, 100, 160, 130));
    ASSERT_TRUE(CIIWindow::CreateModule(&other)->SetWindow(bordered));
    other.SetRect(CRect(110, 100, 170, 130));
    CRect client;
    ::GetClientRect(bordered, &client);
    POINT origin{0, 0};
    ::ClientToScreen(bordered, &origin);
    ::ScreenToClient(m_wnd.GetSafeHwnd(), &origin);
    EXPECT_EQ(CRect(CPoint(origin), client.Size()), CRect(140, 140, 200, 170));
    other.Destroy();
    ::DestroyWindow(bordered);
}

TEST_F(WindowModuleTest, HidingTheItemOrAnAncestorHidesTheWindowWhichReappearsWhereTheItemIsThen) {
    m_container.SetVisible(false);
    EXPECT_FALSE(Shown(m_native));
    m_item->SetRect(CRect(50, 50, 150, 90));
    EXPECT_FALSE(Shown(m_native)) << "a move while hidden does not show it";
    m_container.SetVisible(true);
    EXPECT_TRUE(Shown(m_native));
    EXPECT_EQ(PlaceOf(m_native), CRect(80, 90, 180, 130));

    m_item->SetVisible(false);
    m_module->SetInvisibleMove(true);
    m_item->SetRect(CRect(60, 50, 160, 90));
    EXPECT_EQ(PlaceOf(m_native), CRect(90, 90, 190, 130)) << "with invisible move a hidden item's window is placed";
    EXPECT_FALSE(Shown(m_native));
    m_item->SetVisible(true);
    EXPECT_TRUE(Shown(m_native));
}

TEST_F(WindowModuleTest, TheWindowFollowsTheMapOfAScrollView) {
    CItemScrollView view;
    ASSERT_TRUE(view.Create(&m_base));
    view.SetRect(CRect(0, 0, 200, 150));
    view.SetMapSize(CSize(600, 600));
    CItem onMap;
    ASSERT_TRUE(onMap.Create(view.GetMap()));
    onMap.SetRect(CRect(100, 100, 160, 120));
    const HWND native = MakeNative(0);
    ASSERT_TRUE(CIIWindow::CreateModule(&onMap)->SetWindow(native));
    const CRect before = onMap.GetRectWindowScale();
    view.SetViewPosition(CPoint(30, 50), 0);
    harness.PumpUntilIdle();
    const CRect after = onMap.GetRectWindowScale();
    EXPECT_EQ(after, CRect(before.left - 30, before.top - 50, before.right - 30, before.bottom - 50));
    EXPECT_EQ(PlaceOf(native), after);
    onMap.Destroy();
    view.Destroy();
    ::DestroyWindow(native);
}

TEST_F(WindowModuleTest, TheWindowFollowsTheHostWindowsScale) {
    ScaleItemsWnd(m_wnd, CSize(200, 150), CSize(800, 600));
    harness.PumpUntilIdle();
    ASSERT_DOUBLE_EQ(m_wnd.GetScaleRateX(), 4.0);
    EXPECT_EQ(PlaceOf(m_native), CRect(160, 240, 560, 400)) << "(40, 60, 140, 100) four times over";
}

TEST_F(WindowModuleTest, AfterAMoveUnderAnotherParentTheWindowFollowsTheNewAncestors) {
    CItem other;
    ASSERT_TRUE(other.Create(&m_base));
    other.SetRect(CRect(200, 10, 390, 290));
    ASSERT_TRUE(m_item->SetParentItem(&other));
    m_item->SetRect(CRect(12, 20, 112, 60));
    EXPECT_EQ(PlaceOf(m_native), CRect(212, 30, 312, 70));
    other.SetRect(CRect(150, 10, 340, 290));
    EXPECT_EQ(PlaceOf(m_native), CRect(162, 30, 262, 70));
    m_container.SetRect(CRect(0, 0, 10, 10));
    EXPECT_EQ(PlaceOf(m_native), CRect(162, 30, 262, 70)) << "the old parent no longer counts";
    EXPECT_EQ(CIIWindow::CIIWindowParentsHook::GetModule(&m_container), nullptr)
        << "the old parent's hook went with its last window";
    delete m_item;  // the item leaves before the parent it now sits under
    m_item = nullptr;
    EXPECT_EQ(CIIWindow::CIIWindowParentsHook::GetModule(&other), nullptr);
}

TEST_F(WindowModuleTest, WithMovingInvisibleTheWindowHidesWhileAMoveAnimationRuns) {
    m_module->SetMovingInvisible(true);
    m_container.Move(200, CRect(60, 40, 360, 260), 0.0);
    harness.Advance(100);
    EXPECT_TRUE(m_container.IsMoving());
    EXPECT_FALSE(Shown(m_native));
    harness.Advance(300);
    EXPECT_FALSE(m_container.IsMoving());
    EXPECT_TRUE(Shown(m_native));
    EXPECT_EQ(PlaceOf(m_native), CRect(70, 60, 170, 100));
}

TEST_F(WindowModuleTest, ReleasingTheWindowLeavesItWhereItIsAndEveryParentsHookGoes) {
    m_module->ReleaseWindow();
    EXPECT_EQ(m_module->GetWindow(), nullptr);
    for (CItem* item : {m_item, &m_container, &m_base})
        EXPECT_EQ(CIIWindow::CIIWindowParentsHook::GetModule(item), nullptr);
    m_item->SetRect(CRect(0, 0, 50, 50));
    EXPECT_EQ(PlaceOf(m_native), CRect(40, 60, 140, 100));
    EXPECT_FALSE(m_module->SetWindow(nullptr)) << "not a window";
}

// Every order in which the item, its ancestor, the module and the window go
// (the sanitizers watch what follows).
enum class Order { ItemFirst, WindowFirst, ModuleFirst, AncestorFirst };

class WindowModuleOrderTest : public WindowModuleTest, public ::testing::WithParamInterface<Order> {};

TEST_P(WindowModuleOrderTest, DeletingInAnyOrderLeavesNothingBehind) {
    switch (GetParam()) {
        case Order::ItemFirst:
            delete m_item;
            m_item = nullptr;
            ::DestroyWindow(m_native);
            break;
        case Order::WindowFirst:
            ::DestroyWindow(m_native);
            m_item->SetRect(CRect(0, 0, 30, 30));
            m_container.SetVisible(false);
            delete m_item;
            m_item = nullptr;
            break;
        case Order::ModuleFirst:
            delete m_module;
            m_container.SetRect(CRect(0, 0, 100, 100));
            EXPECT_EQ(CIIWindow::CIIWindowParentsHook::GetModule(&m_container), nullptr);
            break;
        case Order::AncestorFirst:
            m_container.Destroy();  // destroys the item with it; TearDown deletes it
            break;
    }
    m_base.SetRect(CRect(1, 1, 401, 301));
    EXPECT_EQ(CIIWindow::CIIWindowParentsHook::GetModule(&m_base), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Orders, WindowModuleOrderTest,
                         ::testing::Values(Order::ItemFirst, Order::WindowFirst, Order::ModuleFirst,
                                           Order::AncestorFirst));

// Deletes an item when its window is moved.
class CDeleteOnMove : public CRWindowMessageHook {
public:
    std::function<void()> m_onMove;
    bool OnSubProc(UINT message, WPARAM, LPARAM) override {
        if (message == WM_WINDOWPOSCHANGED && m_onMove) {
            auto call = m_onMove;
            m_onMove = nullptr;
            call();
        }
        return false;
    }
};

TEST_F(WindowModuleTest, AWindowWhoseMoveDeletesItemsStopsTheRefreshSafely) {
    // Two windows listed by the container; moving the first deletes the
    // second item, and then the container itself is deleted.
    CItem* second = new CItem;
    ASSERT_TRUE(second->Create(&m_container));
    second->SetRect(CRect(0, 0, 20, 20));
    const HWND secondNative = MakeNative(0);
    ASSERT_TRUE(CIIWindow::CreateModule(second)->SetWindow(secondNative));
    CDeleteOnMove onSecondMove, onFirstMove;
    onSecondMove.SetHookWindow(secondNative);
    onFirstMove.SetHookWindow(m_native);
    // The last registered window is refreshed first: the second.
    onSecondMove.m_onMove = [&] {
        delete m_item;
        m_item = nullptr;
    };
    m_container.SetRect(CRect(35, 40, 335, 260));
    EXPECT_EQ(m_item, nullptr);
    EXPECT_EQ(PlaceOf(secondNative), CRect(35, 40, 55, 60));

    onSecondMove.m_onMove = [&] { m_container.Destroy(); };
    m_container.SetRect(CRect(36, 40, 336, 260));
    EXPECT_FALSE(m_container.IsCreated());
    delete second;
    ::DestroyWindow(secondNative);
}

}  // namespace
