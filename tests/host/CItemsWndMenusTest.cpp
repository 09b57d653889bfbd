// The host window's popup menus (the command chosen by scripted keys, routed
// to a command target or posted to the owner, queued menus, update handlers,
// points on scaled windows), its tool tips (registered once per change,
// balloon or normal, shown after the delay, the high-contrast font) and
// WM_HELP to its listeners.
#include "CItemsWndMenusIds.h"
#include "host/CItemHelpNotifyInterface.h"
#include "support/ItemTestSupport.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using RawKind = winapi::harness::HeadlessHarness::RawKind;

enum : UINT { ID_FIRST = 501, ID_SECOND = 502, ID_THIRD = 503 };

// A top-level window that records the commands and help it receives.
struct OwnerLog {
    std::vector<WPARAM> commands;
    int helps = 0;
};

OwnerLog& Owned() {
    static OwnerLog log;
    return log;
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) Owned().commands.push_back(wParam);
    if (message == WM_HELP) ++Owned().helps;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeOwner() {
    WNDCLASSW wc{};
    if (!::GetClassInfoW(nullptr, L"ItemsMenuOwner", &wc)) {
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = L"ItemsMenuOwner";
        ::RegisterClassW(&wc);
    }
    Owned() = OwnerLog{};
    return ::CreateWindowExW(0, L"ItemsMenuOwner", L"", WS_POPUP | WS_VISIBLE, 500, 400, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
}

class CTarget : public CCmdTarget {
public:
    std::vector<UINT> commands;

    void OnFirst() { commands.push_back(ID_FIRST); }
    void OnSecond() { commands.push_back(ID_SECOND); }
    void OnUpdateFirst(CCmdUI* ui) { ui->SetCheck(1); }
    void OnUpdateSecond(CCmdUI* ui) { ui->Enable(FALSE); }

private:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTarget, CCmdTarget)
ON_COMMAND(ID_FIRST, OnFirst)
ON_COMMAND(ID_SECOND, OnSecond)
ON_UPDATE_COMMAND_UI(ID_FIRST, OnUpdateFirst)
ON_UPDATE_COMMAND_UI(ID_SECOND, OnUpdateSecond)
END_MESSAGE_MAP()

class MenusTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        m_wnd.SetWindowPos(nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        m_owner = MakeOwner();
        m_menu.CreatePopupMenu();
        m_menu.AppendMenu(MF_STRING, ID_FIRST, L"&First");
        m_menu.AppendMenu(MF_STRING, ID_SECOND, L"&Second");
        m_menu.AppendMenu(MF_STRING, ID_THIRD, L"&Third");
        harness.PumpUntilIdle();
    }
    void TearDown() override {
        ::DestroyWindow(m_owner);
        ItemWindowTest::TearDown();
    }

    // Chooses the item at `index` with the keys when the menu is open.
    void ScriptChoose(int index) {
        for (int i = 0; i <= index; ++i) harness.ScriptKey(VK_DOWN, 0, 50);
        harness.ScriptKey(VK_RETURN, 0, 50);
    }

    // The top-left corner of the open menu, read when the script gets here;
    // the menu is closed right after.
    void ScriptReadMenuCorner(POINT& corner) {
        harness.ScriptCall(
            [&corner] {
                RECT r{};
                ::GetWindowRect(::FindWindowW(L"#32768", nullptr), &r);
                corner = POINT{r.left, r.top};
            },
            100);
        harness.ScriptKey(VK_ESCAPE, 0, 50);
    }

    HWND m_owner = nullptr;
    CMenu m_menu;
};

struct RoutingCase {
    const char* name;
    bool withTarget;
    UINT flags;
    bool posted;  // WM_COMMAND reaches the owner
};

class MenuRoutingTest : public MenusTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(MenuRoutingTest, TheCommandGoesToTheTargetOrToTheOwner) {
    const RoutingCase c = GetParam();
    CTarget target;
    CPoint at(20, 20);
    ScriptChoose(2);
    EXPECT_EQ(m_wnd.ShowPopupMenu(&m_menu, &at, c.withTarget ? &target : nullptr, false, c.flags, m_owner),
              static_cast<UINT>(ID_THIRD));
    harness.PumpUntilIdle();
    EXPECT_EQ(Owned().commands, c.posted ? std::vector<WPARAM>{ID_THIRD} : std::vector<WPARAM>{});
    EXPECT_TRUE(target.commands.empty());  // no handler for the third
    ScriptChoose(0);
    m_wnd.ShowPopupMenu(&m_menu, &at, c.withTarget ? &target : nullptr, false, c.flags, m_owner);
    EXPECT_EQ(target.commands, c.withTarget ? std::vector<UINT>{ID_FIRST} : std::vector<UINT>{});
}

INSTANTIATE_TEST_SUITE_P(
    Flags, MenuRoutingTest,
    ::testing::Values(RoutingCase{"OwnerWithDefaultFlags", false, TPM_RIGHTBUTTON, true},
                      RoutingCase{"OwnerAsksForTheCommand", false, TPM_RIGHTBUTTON | TPM_RETURNCMD, false},
                      RoutingCase{"OwnerWithoutNotifications", false, TPM_RIGHTBUTTON | TPM_NONOTIFY, false},
                      RoutingCase{"Target", true, TPM_RIGHTBUTTON, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenusTest, UpdateHandlersOfTheTargetEnableAndCheckTheItems) {
    CTarget target;
    harness.ScriptKey(VK_ESCAPE, 0, 100);
    EXPECT_EQ(m_wnd.ShowPopupMenu(&m_menu, nullptr, &target, true, TPM_RIGHTBUTTON, m_owner), 0u);
    EXPECT_EQ(m_menu.GetMenuState(ID_FIRST, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(m_menu.GetMenuState(ID_SECOND, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    // bUpdate: an item no handler takes is disabled.
    EXPECT_EQ(m_menu.GetMenuState(ID_THIRD, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
}

TEST_F(MenusTest, PostedMenusAreShownOneAfterTheOtherInPostingOrder) {
    CMenu second;
    second.CreatePopupMenu();
    second.AppendMenu(MF_STRING, 601, L"Other");
    CItemInterface::CPopupMenuInfo first;
    first.SetMenuHandle(m_menu.GetSafeHmenu());
    first.nTrackFlags = TPM_RIGHTBUTTON;
    first.hWndOwner = m_owner;
    CItemInterface::CPopupMenuInfo other = first;
    other.SetMenuHandle(second.GetSafeHmenu());
    EXPECT_EQ(m_wnd.ShowPopupMenu(first, true), 0u);
    EXPECT_EQ(m_wnd.ShowPopupMenu(other, true), 0u);
    ScriptChoose(1);  // the first menu's second item
    ScriptChoose(0);  // then the other menu's only item
    harness.PumpUntilIdle();
    harness.PumpUntilIdle();
    EXPECT_EQ(Owned().commands, (std::vector<WPARAM>{ID_SECOND, 601}));
    EXPECT_EQ(harness.ScriptedEventsLeft(), 0u);
    // A request that finds the queue empty does nothing.
    m_wnd.PostMessage(CItemsWnd::WM_ITEMSWND_SHOWPOPUPMENU, 0, 0);
    harness.PumpUntilIdle();
    EXPECT_EQ(Owned().commands.size(), 2u);
}

TEST_F(MenusTest, AResourceMenuIsLoadedAndItsSubMenuShown) {
    CPoint at(10, 10);
    harness.ScriptKey('C', L'c', 100);
    EXPECT_EQ(m_wnd.ShowPopupMenu(IDR_ITEMS_CONTEXT, 0, &at, nullptr, false, TPM_RIGHTBUTTON, m_owner),
              static_cast<UINT>(ID_ITEMS_COPY));
    CItemInterface::CPopupMenuInfo request;
    request.SetMenuResource(IDR_ITEMS_CONTEXT, 0);
    request.hWndOwner = m_owner;
    harness.ScriptKey('T', L't', 100);
    EXPECT_EQ(m_wnd.ShowPopupMenu(request, false), static_cast<UINT>(ID_ITEMS_CUT));
}

struct FailureCase {
    const char* name;
    CItemInterface::CPopupMenuInfo (*request)();
};

class MenuFailureTest : public MenusTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MenuFailureTest, AMenuThatCannotBeFoundAnswersMinusOne) {
    CItemInterface::CPopupMenuInfo request = GetParam().request();
    request.hWndOwner = m_owner;
    EXPECT_EQ(m_wnd.ShowPopupMenu(request, false), static_cast<UINT>(-1));
    EXPECT_EQ(::FindWindowW(L"#32768", nullptr), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, MenuFailureTest,
    ::testing::Values(
        FailureCase{"SubMenuPastTheLast",
                    [] {
                        CItemInterface::CPopupMenuInfo r;
                        r.SetMenuResource(IDR_ITEMS_CONTEXT, 1);
                        return r;
                    }},
        FailureCase{"NegativeSubMenu",
                    [] {
                        CItemInterface::CPopupMenuInfo r;
                        r.SetMenuResource(IDR_ITEMS_CONTEXT, -1);
                        return r;
                    }},
        FailureCase{"MissingResource",
                    [] {
                        CItemInterface::CPopupMenuInfo r;
                        r.SetMenuResource(9999, 0);
                        return r;
                    }},
        FailureCase{"NoMenuHandle",
                    [] {
                        CItemInterface::CPopupMenuInfo r;
                        r.SetMenuHandle(nullptr);
                        return r;
                    }},
        FailureCase{"NoKind", [] { return CItemInterface::CPopupMenuInfo(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenusTest, TheResourceFormsAnswerMinusOneForWhatCannotBeLoaded) {
    CPoint at(10, 10);
    EXPECT_EQ(m_wnd.ShowPopupMenu(IDR_ITEMS_CONTEXT, 5, &at), static_cast<UINT>(-1));
    EXPECT_EQ(m_wnd.ShowPopupMenu(9999, 0, &at), static_cast<UINT>(-1));
    EXPECT_EQ(m_wnd.ShowPopupMenu(static_cast<CMenu*>(nullptr), &at), static_cast<UINT>(-1));
}

TEST_F(MenusTest, ARequestLeftAtItsConstructedPointOpensAtTheCursor) {
    const POINT cursor{260, 190};
    harness.MoveTo(cursor);
    CItemInterface::CPopupMenuInfo request;
    request.SetMenuHandle(m_menu.GetSafeHmenu());
    request.hWndOwner = m_owner;
    POINT corner{};
    ScriptReadMenuCorner(corner);
    m_wnd.ShowPopupMenu(request, false);
    EXPECT_EQ(corner.x, cursor.x);
    EXPECT_EQ(corner.y, cursor.y);
}

struct PlaceCase {
    const char* name;
    double rate;
    CPoint itemPosition;
    CPoint offset;  // relative to the item
    CPoint client;  // where the menu opens
};

class MenuPlacementTest : public MenusTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(MenuPlacementTest, AnItemsMenuOpensAtItsPointInTheScaledWindow) {
    const PlaceCase c = GetParam();
    CItem item;
    ASSERT_TRUE(item.Create(&m_base));
    item.SetRect(CRect(c.itemPosition, CSize(50, 50)));
    if (c.rate != 1.0) CItemsTestPeer::SetScaleRates(m_wnd, true, c.rate, c.rate);
    CItemInterface::CPopupMenuInfo request;
    request.SetMenuHandle(m_menu.GetSafeHmenu());
    request.hWndOwner = m_owner;
    request.ptOffset = c.offset;
    POINT corner{};
    ScriptReadMenuCorner(corner);
    item.ShowPopupMenu(request);
    const POINT expected = harness.ScreenPoint(m_wnd.GetSafeHwnd(), c.client.x, c.client.y);
    EXPECT_EQ(corner.x, expected.x);
    EXPECT_EQ(corner.y, expected.y);
    CPoint resourcePoint = c.offset;
    ScriptReadMenuCorner(corner);
    item.ShowPopupMenu(IDR_ITEMS_CONTEXT, 0, &resourcePoint, nullptr, false, TPM_RIGHTBUTTON, m_owner);
    EXPECT_EQ(corner.x, expected.x);
    EXPECT_EQ(corner.y, expected.y);
    item.Destroy();
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuPlacementTest,
                         ::testing::Values(PlaceCase{"Unscaled", 1.0, CPoint(30, 40), CPoint(5, 6), CPoint(35, 46)},
                                           PlaceCase{"ScaledTwice", 2.0, CPoint(30, 40), CPoint(5, 6), CPoint(70, 92)},
                                           PlaceCase{"ScaledByAHalf", 0.5, CPoint(30, 40), CPoint(6, 6),
                                                     CPoint(18, 23)}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- tool tips ----------------------------------------------------------------------

// An item whose tip the test decides.
class CTipItem : public CItem {
public:
    void OnToolTipProc(const CPoint& point, CToolTipInfo& info) override {
        ++asked;
        lastPoint = point;
        info.bShow = !text.IsEmpty();
        info.bBalloon = balloon;
        info.strText = text;
        info.rcArea = area;
    }
    CString text = L"Tip";
    bool balloon = false;
    CRect area{0, 0, INT_MAX, INT_MAX};
    int asked = 0;
    CPoint lastPoint;
};

class ToolTipsTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        m_wnd.SetWindowPos(nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        ASSERT_TRUE(m_item.Create(&m_base));
        m_item.SetRect(CRect(40, 30, 140, 90));
        m_wnd.GetToolTipCtrl(m_normal, m_balloon);
        harness.PumpUntilIdle();
    }
    void TearDown() override {
        m_item.Destroy();
        ItemWindowTest::TearDown();
    }

    // Moves the pointer there and relays the move as the application's loop does.
    void MoveTo(int clientX, int clientY) {
        harness.MoveTo(harness.ScreenPoint(m_wnd.GetSafeHwnd(), clientX, clientY));
        MSG msg{m_wnd.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(clientX, clientY), 0, POINT{}};
        CWnd::WalkPreTranslateTree(m_wnd.GetSafeHwnd(), &msg);
    }

    static CString ToolText(CToolTipCtrl* control) {
        CToolInfo info;
        if (!control->GetToolInfo(info, &m_wndOf(control), 1)) return L"<none>";
        return info.szText;
    }
    static CRect ToolRect(CToolTipCtrl* control) {
        CToolInfo info;
        control->GetToolInfo(info, &m_wndOf(control), 1);
        return info.rect;
    }
    static CWnd& m_wndOf(CToolTipCtrl* control) { return *CWnd::FromHandle(::GetWindow(control->GetSafeHwnd(), GW_OWNER)); }

    CTipItem m_item;
    CToolTipCtrl* m_normal = nullptr;
    CToolTipCtrl* m_balloon = nullptr;
};

TEST_F(ToolTipsTest, TheWindowHasTwoControlsWhileItsNativeWindowLives) {
    ASSERT_NE(m_normal, nullptr);
    ASSERT_NE(m_balloon, nullptr);
    EXPECT_NE(m_normal->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(m_balloon->GetStyle() & TTS_BALLOON);
    EXPECT_EQ(m_normal->SendMessage(TTM_GETMAXTIPWIDTH), 512);
    CItemsWnd never;
    CToolTipCtrl* normal = m_normal;
    CToolTipCtrl* balloon = m_balloon;
    never.GetToolTipCtrl(normal, balloon);
    EXPECT_EQ(normal, nullptr);
    EXPECT_EQ(balloon, nullptr);
    const HWND normalWindow = m_normal->GetSafeHwnd();
    m_wnd.DestroyWindow();
    m_wnd.GetToolTipCtrl(normal, balloon);
    EXPECT_EQ(normal, nullptr);
    EXPECT_FALSE(::IsWindow(normalWindow));
}

TEST_F(ToolTipsTest, ATipIsRegisteredOnceWhileItStaysTheSame) {
    MoveTo(50, 40);
    EXPECT_EQ(m_item.lastPoint, CPoint(10, 10));
    ASSERT_EQ(m_normal->GetToolCount(), 1);
    EXPECT_EQ(ToolText(m_normal), CString(L"Tip"));
    EXPECT_EQ(ToolRect(m_normal), CRect(40, 30, 140, 90));  // clipped to the item, in the client area
    // A mark on the registered tool survives moves that ask for the same tip.
    TOOLINFOW mark{};
    mark.cbSize = sizeof(mark);
    mark.hwnd = m_wnd.GetSafeHwnd();
    mark.uId = 1;
    mark.lpszText = const_cast<wchar_t*>(L"mark");
    m_normal->SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&mark));
    MoveTo(60, 45);
    EXPECT_EQ(ToolText(m_normal), CString(L"mark"));
    m_item.text = L"Changed";
    MoveTo(61, 45);
    EXPECT_EQ(ToolText(m_normal), CString(L"Changed"));
    EXPECT_EQ(m_normal->GetToolCount(), 1);
    MoveTo(300, 200);  // over the base item, which asks for no tip
    EXPECT_EQ(m_normal->GetToolCount(), 0);
}

TEST_F(ToolTipsTest, ABalloonRequestReplacesTheNormalTip) {
    MoveTo(50, 40);
    ASSERT_EQ(m_normal->GetToolCount(), 1);
    m_item.balloon = true;
    MoveTo(51, 40);
    EXPECT_EQ(m_normal->GetToolCount(), 0);
    EXPECT_EQ(m_balloon->GetToolCount(), 1);
    EXPECT_EQ(ToolText(m_balloon), CString(L"Tip"));
}

TEST_F(ToolTipsTest, TheTipAreaIsTheItemsPartInTheScaledWindow) {
    CItemsTestPeer::SetScaleRates(m_wnd, true, 2.0, 2.0);
    m_item.area = CRect(10, 10, 30, 500);  // past the item's bottom: clipped
    MoveTo(120, 100);                       // base (60, 50): inside the item
    EXPECT_EQ(ToolRect(m_normal), CRect(100, 80, 140, 180));
}

TEST_F(ToolTipsTest, TheTipIsShownAfterTheInitialDelay) {
    MoveTo(50, 40);
    MoveTo(52, 41);
    EXPECT_FALSE(m_normal->IsWindowVisible());
    harness.Advance(GetDoubleClickTime() + 200);
    EXPECT_TRUE(m_normal->IsWindowVisible());
}

// The fonts the manager hands to its normal control, seen on their way in.
std::vector<HFONT>& FontsSet() {
    static std::vector<HFONT> fonts;
    return fonts;
}
WNDPROC g_controlProc = nullptr;
LRESULT CALLBACK SeeFonts(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFONT) FontsSet().push_back(reinterpret_cast<HFONT>(wParam));
    return ::CallWindowProcW(g_controlProc, hwnd, message, wParam, lParam);
}

TEST_F(ToolTipsTest, InHighContrastTheManagerOwnsOneFontMadeFromTheItemsFont) {
    if (!harness.SetHighContrast(true)) GTEST_SKIP() << "the system's high-contrast setting is the user's";
    FontsSet().clear();
    g_controlProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        m_normal->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SeeFonts)));
    MoveTo(50, 40);
    ASSERT_EQ(FontsSet().size(), 1u);
    LOGFONTW logfont{};
    ASSERT_TRUE(::GetObjectW(FontsSet()[0], sizeof(logfont), &logfont));
    EXPECT_EQ(logfont.lfHeight, m_item.GetLogfont().lfHeight);
    MoveTo(51, 40);  // the same tip: no new font
    EXPECT_EQ(FontsSet().size(), 1u);
    m_item.text = L"Another";
    MoveTo(52, 40);
    ASSERT_EQ(FontsSet().size(), 2u);
    EXPECT_EQ(::GetObjectType(FontsSet()[0]), 0u);  // replaced: the old one is gone
    EXPECT_NE(::GetObjectType(FontsSet()[1]), 0u);
    m_wnd.DestroyWindow();
    EXPECT_EQ(::GetObjectType(FontsSet()[1]), 0u);  // and the last one with the window's tool tips
}

// ---- help -------------------------------------------------------------------------

class CHelpListener : public CItemHelpNotifyInterface {
public:
    CHelpListener(std::vector<int>& order, int id) : m_order(order), m_id(id) {}
    void OnHelp(HELPINFO*) override { m_order.push_back(m_id); }

private:
    std::vector<int>& m_order;
    int m_id;
};

TEST_F(MenusTest, HelpReachesEveryListenerInOrderAndGoesNoFurther) {
    CItemsWnd child;
    child.Create(m_owner, CRect(0, 0, 50, 50), WS_CHILD | WS_VISIBLE, 0);
    std::vector<int> order;
    CHelpListener first(order, 1), second(order, 2);
    child.AddHelpNotifyInterface(&first);
    child.AddHelpNotifyInterface(&second);
    HELPINFO info{};
    info.cbSize = sizeof(info);
    EXPECT_EQ(child.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), TRUE);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(Owned().helps, 0);
    child.DestroyWindow();
}

}  // namespace
