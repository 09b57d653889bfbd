/*
 * Checks how a command id finds its handler through a message map, how update handlers set the
 * state of menu items and windows, and how CMenu objects relate to the menu handles they wrap. The
 * command tests share one probe window whose command handlers write to a log, so a test sends an
 * id and then compares the log or the resulting item state. The menu tests need no probe: they
 * build menus, query them by position or by command id, and follow who owns a handle. Ownership
 * decides the order of calls there, because a CMenu destroys its menu unless it is detached first.
 */
#include <afxwin.h>

#include <HeadlessHarnessGTest.h>
#include <gtest/gtest.h>

#include "win/api/UserMenuResourceIds.h"

#include <string>
#include <vector>

namespace {

constexpr UINT ID_OPEN = 100;
constexpr UINT ID_SAVE = 101;
constexpr UINT ID_DISABLED = 102;
constexpr UINT ID_ROUTED = 103;
// This id has no entry in the probe's map, so it stands for a command that nobody handles.
constexpr UINT ID_NO_HANDLER = 104;
constexpr UINT ID_RANGE_FIRST = 200;
constexpr UINT ID_RANGE_LAST = 209;
constexpr UINT ID_CHECKED = 105;
constexpr UINT ID_RENAMED = 106;

class CCommandProbe : public CWnd {
public:
    // Text left by the command handlers in the order they ran. Tests that loop over cases clear it
    // before each one.
    std::vector<std::string> log;

protected:
    afx_msg void OnOpen() { log.push_back("open"); }
    afx_msg void OnSave() { log.push_back("save"); }
    // Reaching this handler through WM_COMMAND is a failure, and the logged text says so in the
    // test output.
    afx_msg void OnDisabled() { log.push_back("disabled command ran"); }
    afx_msg void OnRange(UINT nID) { log.push_back("range " + std::to_string(nID)); }
    afx_msg void OnUpdateOpen(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    // ContinueRouting marks the update as not handled, so DoUpdate reports FALSE and falls back to
    // its check for a command handler.
    afx_msg void OnUpdateRouted(CCmdUI* pCmdUI) { pCmdUI->ContinueRouting(); }
    afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    afx_msg void OnUpdateRenamed(CCmdUI* pCmdUI) { pCmdUI->SetText(L"Renamed"); }
    DECLARE_MESSAGE_MAP()
};

// The entries are uneven on purpose of the cases below: ID_SAVE has a command handler but no
// update handler, while ID_ROUTED, ID_CHECKED and ID_RENAMED have an update handler but no command
// handler. Adding a missing counterpart would change the expected results.
BEGIN_MESSAGE_MAP(CCommandProbe, CWnd)
ON_COMMAND(ID_OPEN, OnOpen)
ON_COMMAND(ID_SAVE, OnSave)
ON_COMMAND(ID_DISABLED, OnDisabled)
ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
ON_UPDATE_COMMAND_UI(ID_OPEN, OnUpdateOpen)
ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
ON_UPDATE_COMMAND_UI(ID_ROUTED, OnUpdateRouted)
ON_UPDATE_COMMAND_UI(ID_CHECKED, OnUpdateChecked)
ON_UPDATE_COMMAND_UI(ID_RENAMED, OnUpdateRenamed)
END_MESSAGE_MAP()

class CCmdTargetTest : public winapi::harness::HeadlessTest {
protected:
    // The probe needs a real window because one test reaches it through SendMessage. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(probe.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    }

    CCommandProbe probe;
};

// Calls the router directly, so update handlers play no part. Both ends of the range are tried:
// 200 and 209 reach OnRange with their own id, and 210 finds nothing.
TEST_F(CCmdTargetTest, OnCmdMsgRoutesCommandsById) {
    struct Case {
        UINT id;
        BOOL handled;
        const char* logged;
    };
    const Case cases[] = {
        {ID_OPEN, TRUE, "open"},
        {ID_SAVE, TRUE, "save"},
        {ID_RANGE_FIRST, TRUE, "range 200"},
        {ID_RANGE_LAST, TRUE, "range 209"},
        {ID_RANGE_LAST + 1, FALSE, nullptr},
        {ID_NO_HANDLER, FALSE, nullptr},
    };
    for (const Case& c : cases) {
        probe.log.clear();
        EXPECT_EQ(c.handled, probe.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr)) << c.id;
        // A null logged text means that the log must stay empty, which shows that an unhandled id
        // did not run some other handler.
        EXPECT_EQ(c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{}, probe.log)
            << c.id;
    }
}

TEST_F(CCmdTargetTest, HandlerInfoOnlyReportsTheHandler) {
    AFX_CMDHANDLERINFO info = {nullptr, nullptr};
    // Passing a handler info structure turns the call into a query: it fills in the target and
    // must not run OnSave, hence the empty log.
    EXPECT_TRUE(probe.OnCmdMsg(ID_SAVE, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(&probe, info.pTarget);
    EXPECT_TRUE(probe.log.empty());
    // Reset first, or the target left by the successful query would hide what the failing one
    // does.
    info.pTarget = nullptr;
    EXPECT_FALSE(probe.OnCmdMsg(ID_NO_HANDLER, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(nullptr, info.pTarget);
}

// Goes through WM_COMMAND instead of OnCmdMsg, and there a command is dropped when its update
// handler disables it.
TEST_F(CCmdTargetTest, MenuCommandsPassTheirUpdateHandlerFirst) {
    struct Case {
        UINT id;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {ID_OPEN, {"open"}},
        {ID_SAVE, {"save"}},  // no update handler: enabled
        {ID_DISABLED, {}},    // disabled by its update handler: dropped
    };
    for (const Case& c : cases) {
        probe.log.clear();
        // A high word of 0 together with an lParam of 0 marks the command as coming from a menu
        // and not from a control.
        probe.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        EXPECT_EQ(c.logged, probe.log) << c.id;
    }
}

TEST_F(CCmdTargetTest, CmdUIUpdatesMenuItems) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    const UINT ids[] = {ID_OPEN, ID_SAVE, ID_DISABLED, ID_ROUTED, ID_NO_HANDLER, ID_CHECKED, ID_RENAMED};
    for (UINT id : ids) ASSERT_TRUE(menu.AppendMenu(MF_STRING, id, L"item"));
    struct Expectation {
        UINT id;
        // Passed to DoUpdate: when TRUE, an item with neither an update handler nor a command
        // handler is grayed.
        BOOL disableIfNoHandler;
        // The expected return value of DoUpdate. It speaks of the update handler alone, so ID_SAVE
        // expects FALSE although its item stays enabled.
        BOOL handled;
        bool grayed;
        bool checked;
    };
    const Expectation expectations[] = {
        {ID_OPEN, TRUE, TRUE, false, false},
        {ID_SAVE, TRUE, FALSE, false, false},  // a command handler exists: stays enabled
        {ID_DISABLED, TRUE, TRUE, true, false},
        {ID_ROUTED, TRUE, FALSE, true, false},  // passed on, no command handler: disabled
        {ID_NO_HANDLER, TRUE, FALSE, true, false},
        {ID_NO_HANDLER, FALSE, FALSE, false, false},
        {ID_CHECKED, FALSE, TRUE, false, true},
    };
    // The position is found by walking the menu until the id matches. The loop has no other end,
    // so each id in the table must also be in the ids array.
    for (const Expectation& e : expectations) {
        // Start each case from an enabled, unchecked item.
        UINT index = 0;
        while (menu.GetMenuItemID(static_cast<int>(index)) != e.id) ++index;
        // ID_NO_HANDLER appears twice and its first case leaves the item grayed. Without this
        // reset the second case, which expects it enabled, would fail.
        menu.EnableMenuItem(index, MF_BYPOSITION | MF_ENABLED);
        menu.CheckMenuItem(index, MF_BYPOSITION | MF_UNCHECKED);
        CCmdUI state;
        state.m_pMenu = &menu;
        state.m_nIndex = index;
        state.m_nIndexMax = menu.GetMenuItemCount();
        state.m_nID = e.id;
        EXPECT_EQ(e.handled, state.DoUpdate(&probe, e.disableIfNoHandler)) << e.id;
        const UINT menuState = menu.GetMenuState(index, MF_BYPOSITION);
        EXPECT_EQ(e.grayed, (menuState & MF_GRAYED) != 0) << e.id;
        EXPECT_EQ(e.checked, (menuState & MF_CHECKED) != 0) << e.id;
    }
    CCmdUI rename;
    rename.m_pMenu = &menu;
    // ID_RENAMED is the last of the seven appended ids, so its position is 6.
    rename.m_nIndex = 6;
    rename.m_nID = ID_RENAMED;
    rename.DoUpdate(&probe, FALSE);
    CString text;
    menu.GetMenuString(6, text, MF_BYPOSITION);
    EXPECT_TRUE(text == L"Renamed");
    // Changing the text must leave the command id in place, or the renamed item would no longer
    // send its command.
    EXPECT_EQ(ID_RENAMED, menu.GetMenuItemID(6));
}

// With m_pOther set and no menu, the same update calls act on a window: Enable enables or disables
// it and SetText changes its caption.
TEST_F(CCmdTargetTest, CmdUIEnablesWindows) {
    CWnd button;
    ASSERT_TRUE(button.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CCmdUI state;
    state.m_pOther = &button;
    // Disabling comes first because the window starts enabled; the later ID_OPEN update then has a
    // change to make.
    state.m_nID = ID_DISABLED;
    state.DoUpdate(&probe, TRUE);
    EXPECT_FALSE(button.IsWindowEnabled());
    state.m_nID = ID_OPEN;
    state.DoUpdate(&probe, TRUE);
    EXPECT_TRUE(button.IsWindowEnabled());
    state.SetText(L"label");
    CString text;
    button.GetWindowText(text);
    EXPECT_TRUE(text == L"label");
}

class CMenuTest : public winapi::harness::HeadlessTest {};

TEST_F(CMenuTest, BuildsAndQueriesMenus) {
    CMenu popup;
    // Both failed loads must leave popup without a handle, or the CreatePopupMenu that follows
    // would be refused.
    EXPECT_FALSE(popup.LoadMenu(1));
    EXPECT_FALSE(popup.LoadMenu(L"menu"));
    ASSERT_TRUE(popup.CreatePopupMenu());
    EXPECT_FALSE(popup.CreatePopupMenu()) << "already attached";
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, 11, L"Inner");
    EXPECT_TRUE(popup.AppendMenu(MF_STRING, 1, L"First"));
    EXPECT_TRUE(popup.AppendMenu(MF_SEPARATOR));
    // For MF_POPUP the id argument carries the submenu's handle.
    EXPECT_TRUE(popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.m_hMenu), L"Sub"));
    // Inserting at position 0 moves the others down, so the order becomes Zeroth (id 2), First (id
    // 1), the separator and Sub.
    EXPECT_TRUE(popup.InsertMenu(0, MF_BYPOSITION | MF_STRING, 2, L"Zeroth"));
    EXPECT_EQ(4u, popup.GetMenuItemCount());
    EXPECT_EQ(2u, popup.GetMenuItemID(0));
    EXPECT_EQ(1u, popup.GetMenuItemID(1));
    // A separator reports id 0, whereas an item that opens a submenu reports -1.
    EXPECT_EQ(0u, popup.GetMenuItemID(2));
    EXPECT_EQ(static_cast<UINT>(-1), popup.GetMenuItemID(3));
    EXPECT_EQ(&sub, popup.GetSubMenu(3)) << "the permanent object of the submenu";
    EXPECT_EQ(nullptr, popup.GetSubMenu(0));
    // The 1 is a command id here, naming the item First. The call returns the state before the
    // change, hence MF_ENABLED; CheckMenuItem does the same.
    EXPECT_EQ(MF_ENABLED, popup.EnableMenuItem(1, MF_BYCOMMAND | MF_GRAYED));
    EXPECT_TRUE(popup.GetMenuState(1, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(MF_UNCHECKED, popup.CheckMenuItem(1, MF_BYCOMMAND | MF_CHECKED));
    EXPECT_TRUE(popup.GetMenuState(1, MF_BYCOMMAND) & MF_CHECKED);
    CString text;
    // The return value is the text length, 6 for "Zeroth".
    EXPECT_EQ(6, popup.GetMenuString(0, text, MF_BYPOSITION));
    EXPECT_TRUE(text == L"Zeroth");
    EXPECT_TRUE(popup.DeleteMenu(0, MF_BYPOSITION));
    EXPECT_EQ(3u, popup.GetMenuItemCount());
    // sub is declared after popup, so its destructor runs first and would destroy a submenu that
    // popup still lists.
    sub.Detach();  // owned by popup now: destroyed with it
}

// A load must not replace a menu that is already attached, since that would lose the first handle,
// and a missing resource must leave the object empty.
TEST_F(CMenuTest, LoadMenuAttachesTheResourceAndRefusesWhatIsMissing) {
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_SAMPLE_MENU), RT_MENU), AfxGetResourceHandle());
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_SAMPLE_MENU));
    EXPECT_EQ(menu.GetMenuItemCount(), 2u);
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuItemID(0), static_cast<UINT>(ID_FILE_OPEN));
    EXPECT_FALSE(menu.LoadMenu(IDR_SINGLE_MENU));  // already holds a menu
    CMenu missing;
    EXPECT_FALSE(missing.LoadMenu(999));
    EXPECT_EQ(missing.GetSafeHmenu(), nullptr);
}

TEST_F(CMenuTest, HandlesAttachDetachAndDestroy) {
    HMENU raw = ::CreatePopupMenu();
    // No object owns this handle yet, so FromHandle makes a temporary wrapper. Asking again
    // returns the same wrapper, while the permanent lookup finds nothing.
    CMenu* temporary = CMenu::FromHandle(raw);
    ASSERT_NE(nullptr, temporary);
    EXPECT_EQ(raw, temporary->GetSafeHmenu());
    EXPECT_EQ(temporary, CMenu::FromHandle(raw));
    EXPECT_EQ(nullptr, CMenu::FromHandlePermanent(raw));
    {
        // Once attached, owner takes precedence over the temporary wrapper in FromHandle. The
        // inner scope ends its life so that the check after it can see the menu go.
        CMenu owner;
        ASSERT_TRUE(owner.Attach(raw));
        EXPECT_EQ(&owner, CMenu::FromHandle(raw));
        EXPECT_EQ(raw, static_cast<HMENU>(owner));
    }
    EXPECT_FALSE(::IsMenu(raw)) << "the owning object destroyed the menu";
    CMenu::DeleteTempMap();  // the temporary object leaves the handle alone

    CMenu kept;
    ASSERT_TRUE(kept.CreateMenu());
    // Detach hands the menu back to the caller: kept is empty, its DestroyMenu fails, and the menu
    // lives until the explicit ::DestroyMenu.
    HMENU handle = kept.Detach();
    EXPECT_EQ(nullptr, kept.m_hMenu);
    EXPECT_FALSE(kept.DestroyMenu());
    EXPECT_TRUE(::IsMenu(handle));
    ::DestroyMenu(handle);
}

TEST_F(CMenuTest, SystemMenuOfAWindow) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    CMenu* system = wnd.GetSystemMenu(FALSE);
    ASSERT_NE(nullptr, system);
    // The change is read back through a second GetSystemMenu call, which shows that both calls
    // reach the same menu of the window and not a fresh copy.
    system->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_TRUE(wnd.GetSystemMenu(FALSE)->GetMenuState(SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
}

}  // namespace
