// CRCmdTarget::UpdateCmdTarget: menu item states from a command target's
// update handlers, automatic disabling, sub-menus and handlers that change
// the menu.
#include "platform/CRCmdTarget.h"

#include "support/TesselTestPrint.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

enum : UINT {
    ID_DISABLED_BY_HANDLER = 101,
    ID_CHECKED_BY_HANDLER = 102,
    ID_COMMAND_ONLY = 103,
    ID_NO_HANDLER = 104,
    ID_REMOVES_FIRST = 105,
    ID_AFTER_REMOVER = 106,
    ID_SUB_DISABLED = 201,
    ID_SUB_NO_HANDLER = 202,
    ID_SYSTEM = 0xF060,  // SC_CLOSE: never disabled automatically
};

class CTarget : public CCmdTarget {
public:
    std::vector<UINT> updated;
    bool removeFirst = false;

    void OnUpdateDisabled(CCmdUI* ui) { Note(ui)->Enable(FALSE); }
    void OnUpdateChecked(CCmdUI* ui) { Note(ui)->SetCheck(1); }
    void OnUpdateRemover(CCmdUI* ui) {
        Note(ui);
        if (removeFirst) ui->m_pMenu->DeleteMenu(0, MF_BYPOSITION);
    }
    void OnUpdateAfterRemover(CCmdUI* ui) { Note(ui)->SetCheck(1); }
    void OnUpdateSubDisabled(CCmdUI* ui) { Note(ui)->Enable(FALSE); }
    void OnCommandOnly() {}

private:
    CCmdUI* Note(CCmdUI* ui) {
        updated.push_back(ui->m_nID);
        return ui;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTarget, CCmdTarget)
ON_UPDATE_COMMAND_UI(ID_DISABLED_BY_HANDLER, OnUpdateDisabled)
ON_UPDATE_COMMAND_UI(ID_CHECKED_BY_HANDLER, OnUpdateChecked)
ON_UPDATE_COMMAND_UI(ID_REMOVES_FIRST, OnUpdateRemover)
ON_UPDATE_COMMAND_UI(ID_AFTER_REMOVER, OnUpdateAfterRemover)
ON_UPDATE_COMMAND_UI(ID_SUB_DISABLED, OnUpdateSubDisabled)
ON_COMMAND(ID_COMMAND_ONLY, OnCommandOnly)
END_MESSAGE_MAP()

// A popup menu: the five items, a separator, a sub-menu, the system command.
class CTestMenu {
public:
    CTestMenu() {
        m_sub.CreatePopupMenu();
        m_sub.AppendMenu(MF_STRING, ID_SUB_DISABLED, L"sub disabled");
        m_sub.AppendMenu(MF_STRING, ID_SUB_NO_HANDLER, L"sub without handler");
        m_menu.CreatePopupMenu();
        for (UINT id : {ID_DISABLED_BY_HANDLER, ID_CHECKED_BY_HANDLER, ID_COMMAND_ONLY, ID_NO_HANDLER,
                        ID_REMOVES_FIRST, ID_AFTER_REMOVER}) {
            m_menu.AppendMenu(MF_STRING, id, L"item");
        }
        m_menu.AppendMenu(MF_SEPARATOR);
        m_menu.AppendMenu(MF_POPUP, UINT_PTR(m_sub.m_hMenu), L"sub");
        m_menu.AppendMenu(MF_STRING, ID_SYSTEM, L"close");
    }
    ~CTestMenu() {
        m_menu.DestroyMenu();  // destroys the sub-menu with it
        m_sub.Detach();
    }
    CMenu& Menu() { return m_menu; }

    // "g" grayed, "c" checked, "-" neither, for the command id.
    std::string State(UINT id) {
        const UINT state = m_menu.GetMenuState(id, MF_BYCOMMAND);
        if (state == UINT(-1)) return "missing";
        std::string text;
        if (state & MF_GRAYED) text += "g";
        if (state & MF_CHECKED) text += "c";
        return text.empty() ? "-" : text;
    }

private:
    CMenu m_menu;
    CMenu m_sub;
};

struct CUpdateCase {
    const char* what;
    bool disableIfNoHandler;
    bool includeSubMenus;
    std::map<UINT, std::string> states;
};

const CUpdateCase kUpdate[] = {
    {"handlers only",
     false,
     false,
     {{ID_DISABLED_BY_HANDLER, "g"},
      {ID_CHECKED_BY_HANDLER, "c"},
      {ID_COMMAND_ONLY, "-"},
      {ID_NO_HANDLER, "-"},
      {ID_AFTER_REMOVER, "c"},
      {ID_SUB_DISABLED, "-"},
      {ID_SUB_NO_HANDLER, "-"},
      {ID_SYSTEM, "-"}}},
    // An update handler that does not call Enable leaves the item to the
    // automatic rule: without a command handler it is disabled.
    {"automatic disabling",
     true,
     false,
     {{ID_DISABLED_BY_HANDLER, "g"},
      {ID_CHECKED_BY_HANDLER, "gc"},
      {ID_COMMAND_ONLY, "-"},
      {ID_NO_HANDLER, "g"},
      {ID_AFTER_REMOVER, "gc"},
      {ID_SUB_DISABLED, "-"},
      {ID_SUB_NO_HANDLER, "-"},
      {ID_SYSTEM, "-"}}},
    {"sub-menus too",
     false,
     true,
     {{ID_NO_HANDLER, "-"}, {ID_SUB_DISABLED, "g"}, {ID_SUB_NO_HANDLER, "-"}, {ID_SYSTEM, "-"}}},
    {"everything",
     true,
     true,
     {{ID_COMMAND_ONLY, "-"},
      {ID_NO_HANDLER, "g"},
      {ID_SUB_DISABLED, "g"},
      {ID_SUB_NO_HANDLER, "g"},
      {ID_SYSTEM, "-"}}},
};

class TesselUpdateCmdTarget : public testing::TestWithParam<CUpdateCase> {};

TEST_P(TesselUpdateCmdTarget, ItemStates) {
    CTestMenu menu;
    CTarget target;
    CRCmdTarget::UpdateCmdTarget(&target, &menu.Menu(), GetParam().disableIfNoHandler,
                                 GetParam().includeSubMenus);
    for (const auto& [id, state] : GetParam().states) EXPECT_EQ(menu.State(id), state) << "item " << id;
}

INSTANTIATE_TEST_SUITE_P(Tessel, TesselUpdateCmdTarget, testing::ValuesIn(kUpdate), TESSEL_CASE_NAMES);

TEST(TesselUpdateCmdTarget, HandlerRemovingAnItemDoesNotSkipTheNext) {
    CTestMenu menu;
    CTarget target;
    target.removeFirst = true;
    CRCmdTarget::UpdateCmdTarget(&target, &menu.Menu(), false, true);
    EXPECT_EQ(menu.State(ID_DISABLED_BY_HANDLER), "missing");
    EXPECT_EQ(menu.State(ID_AFTER_REMOVER), "c");
    EXPECT_EQ(target.updated, (std::vector<UINT>{ID_DISABLED_BY_HANDLER, ID_CHECKED_BY_HANDLER,
                                                 ID_REMOVES_FIRST, ID_AFTER_REMOVER, ID_SUB_DISABLED}));
}

TEST(TesselUpdateCmdTarget, NullTargetOrMenuDoesNothing) {
    CTestMenu menu;
    CTarget target;
    CRCmdTarget::UpdateCmdTarget(nullptr, &menu.Menu(), true, true);
    CRCmdTarget::UpdateCmdTarget(&target, nullptr, true, true);
    EXPECT_EQ(menu.State(ID_NO_HANDLER), "-");
    EXPECT_TRUE(target.updated.empty());
}

}  // namespace
