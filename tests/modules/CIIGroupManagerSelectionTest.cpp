// Selection in a group: presses and clicks with shift and ctrl in each mode,
// the cursor and the anchor, and the selection operations.
#include "support/GroupTestSupport.h"

namespace {

enum class Act { Press, RightPress, Click, PressThenClick };

struct CStep {
    Act act;
    int index;
    UINT flags = 0;
};

struct CMouseCase {
    const char* name;
    CIIGroupManager::enumSELECTMODE mode;
    std::vector<CStep> steps;
    std::vector<int> selection;
    int cursor;
    int first;
};

// Cases print as their names.
void PrintTo(const CMouseCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr auto NONE = CIIGroupManager::SELECTMODE_NONE;
constexpr auto SINGLE = CIIGroupManager::SELECTMODE_SINGLE;
constexpr auto MULTI = CIIGroupManager::SELECTMODE_MULTI;

const CMouseCase kMouseCases[] = {
    {"SinglePressMovesSelection", SINGLE, {{Act::Press, 0}, {Act::Press, 2}}, {2}, 2, 2},
    {"SingleIgnoresModifiers", SINGLE, {{Act::Press, 0}, {Act::Press, 3, MK_CONTROL | MK_SHIFT}}, {3}, 3, 3},
    {"SingleRightPressSelects", SINGLE, {{Act::RightPress, 4}}, {4}, 4, 4},
    {"MultiShiftExtendsFromAnchor", MULTI, {{Act::Press, 1}, {Act::Press, 4, MK_SHIFT}}, {1, 2, 3, 4}, 4, 1},
    {"MultiShiftKeepsAnchor",
     MULTI,
     {{Act::Press, 1}, {Act::Press, 4, MK_SHIFT}, {Act::Press, 0, MK_SHIFT}},
     {0, 1},
     0,
     1},
    {"MultiShiftWithoutAnchorStartsAtZero", MULTI, {{Act::Press, 2, MK_SHIFT}}, {0, 1, 2}, 2, 0},
    {"MultiShiftClickChangesNothingMore",
     MULTI,
     {{Act::PressThenClick, 1}, {Act::PressThenClick, 3, MK_SHIFT}},
     {1, 2, 3},
     3,
     1},
    {"MultiCtrlPressOnlyMovesAnchor",
     MULTI,
     {{Act::PressThenClick, 1}, {Act::Press, 3, MK_CONTROL}},
     {1},
     3,
     3},
    {"MultiCtrlClickToggles",
     MULTI,
     {{Act::PressThenClick, 1}, {Act::PressThenClick, 3, MK_CONTROL}, {Act::PressThenClick, 1, MK_CONTROL}},
     {3},
     1,
     1},
    {"MultiPressOnSelectedKeepsSelection",
     MULTI,
     {{Act::PressThenClick, 0},
      {Act::PressThenClick, 2, MK_CONTROL},
      {Act::PressThenClick, 4, MK_CONTROL},
      {Act::Press, 2}},
     {0, 2, 4},
     2,
     2},
    {"MultiClickReducesToElement",
     MULTI,
     {{Act::PressThenClick, 0},
      {Act::PressThenClick, 2, MK_CONTROL},
      {Act::PressThenClick, 4, MK_CONTROL},
      {Act::PressThenClick, 2}},
     {2},
     2,
     2},
    {"MultiPressOnUnselectedSelectsIt", MULTI, {{Act::PressThenClick, 0}, {Act::Press, 3}}, {3}, 3, 3},
    {"NoneOnlyMovesCursor", NONE, {{Act::PressThenClick, 2}, {Act::Press, 3, MK_SHIFT}}, {}, 3, 0},
    {"SingleClickAloneDoesNothing", SINGLE, {{Act::Click, 2}}, {}, -1, 0},
};

class GroupMouseTest : public GroupTest, public ::testing::WithParamInterface<CMouseCase> {};

TEST_P(GroupMouseTest, SelectionCursorAndAnchor) {
    const CMouseCase& c = GetParam();
    MakeElements(5);
    m_manager->SetSelectMode(c.mode);
    for (const CStep& step : c.steps) {
        switch (step.act) {
            case Act::Press:
                Press(step.index, step.flags);
                break;
            case Act::RightPress:
                CItemsTestPeer::RButtonDown(ElementItem(step.index), step.flags | MK_RBUTTON);
                break;
            case Act::Click:
                Click(step.index, step.flags);
                break;
            case Act::PressThenClick:
                Press(step.index, step.flags);
                Click(step.index, step.flags);
                break;
        }
    }
    EXPECT_EQ(Selection(), c.selection);
    EXPECT_EQ(CursorIndex(), c.cursor);
    EXPECT_EQ(FirstIndex(), c.first);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupMouseTest, ::testing::ValuesIn(kMouseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupTest, DisabledDefaultOperationIgnoresPressAndClick) {
    MakeElements(3);
    m_manager->SetSelectMode(MULTI);
    m_manager->SetDefaultOperationDisable(true);
    Press(1);
    Click(1);
    EXPECT_EQ(Selection(), std::vector<int>{});
    EXPECT_EQ(CursorIndex(), -1);
}

TEST_F(GroupTest, RefusedElementTakesNeitherCursorNorSelection) {
    MakeElements(3);
    m_group.m_selectable = [](int index) { return index != 2; };
    Press(0);
    Press(2);
    EXPECT_EQ(Selection(), std::vector<int>{0});
    EXPECT_EQ(CursorIndex(), 0);
    EXPECT_FALSE(m_manager->SetCursorElement(2));
    EXPECT_EQ(CursorIndex(), 0);
}

TEST_F(GroupTest, SetSelectHonoursTheMode) {
    MakeElements(3);
    Element(0)->SetSelect(true);
    Element(1)->SetSelect(true);
    EXPECT_EQ(Selection(), std::vector<int>{1}) << "single mode keeps one";

    m_manager->SetSelectMode(NONE);
    Element(2)->SetSelect(true);
    EXPECT_EQ(Selection(), std::vector<int>{1}) << "nothing is selected in mode none";
    Element(1)->SetSelect(false);
    EXPECT_EQ(Selection(), std::vector<int>{}) << "deselection still works";

    m_manager->SetSelectMode(MULTI);
    Element(0)->SetSelect(true);
    Element(2)->SetSelect(true);
    EXPECT_EQ(Selection(), (std::vector<int>{0, 2}));
    m_manager->SetSelectMode(SINGLE);
    EXPECT_EQ(Selection(), (std::vector<int>{0, 2})) << "changing the mode changes no selection";
}

TEST_F(GroupTest, SetSelectAllSelectsTheSelectableInMultiModeOnly) {
    MakeElements(5);
    m_group.m_selectable = [](int index) { return index != 1; };
    m_manager->SetSelectAll(true);
    EXPECT_EQ(Selection(), std::vector<int>{}) << "single mode";

    m_manager->SetSelectMode(MULTI);
    m_manager->SetSelectAll(true);
    EXPECT_EQ(Selection(), (std::vector<int>{0, 2, 3, 4}));
    m_manager->SetSelectAll(false);
    EXPECT_EQ(Selection(), std::vector<int>{});
}

TEST_F(GroupTest, SelectExceptElementSkipsOneAndDoesNotAsk) {
    MakeElements(4);
    int questions = 0;
    m_group.m_selectable = [&](int) { return ++questions, false; };
    m_manager->SelectExceptElement(2, true);
    EXPECT_EQ(Selection(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(m_log.empty()) << "no batch of its own";
}

TEST_F(GroupTest, CursorAndAnchorAccessors) {
    MakeElements(3);
    EXPECT_EQ(m_manager->GetCursorElement(), nullptr);
    EXPECT_TRUE(m_manager->SetCursorElement(1));
    EXPECT_TRUE(Element(1)->IsCursor());
    EXPECT_FALSE(Element(0)->IsCursor());
    EXPECT_TRUE(m_manager->SetCursorElement(7));
    EXPECT_EQ(m_manager->GetCursorElement(), nullptr) << "out of range clears";

    EXPECT_EQ(m_manager->GetFirstElement(), Element(0)) << "element 0 by default";
    m_manager->SetFirstElement(2);
    EXPECT_EQ(FirstIndex(), 2);
    m_manager->SetFirstElement(-1);
    EXPECT_EQ(FirstIndex(), 0) << "cleared, then element 0 again";

    EXPECT_TRUE(Element(2)->SetCursor());
    EXPECT_EQ(CursorIndex(), 2);
}

TEST_F(GroupTest, EmptyGroupHasNoFirstElement) {
    EXPECT_EQ(m_manager->GetFirstElement(), nullptr);
    EXPECT_EQ(m_manager->GetIIGroupElement(0), nullptr);
    EXPECT_EQ(m_manager->GetGroupElement(-1), nullptr);
}

TEST_F(GroupTest, ElementLookups) {
    MakeElements(4);
    EXPECT_EQ(CIIGroupManager::GetElementIndex(&ElementItem(3)), 3);
    EXPECT_EQ(CIIGroupManager::GetElementIndex(nullptr), -1);
    EXPECT_EQ(CIIGroupManager::GetElementIndex(&m_group), -1);
    EXPECT_EQ(Element(1)->GetGroupManagerItem(), &m_group);

    CIIGroupManager::CElementArray found;
    m_manager->GetElementInRect(CRect(50, 15, 60, 45), found);
    ASSERT_EQ(found.GetSize(), 3);
    EXPECT_EQ(found[0], Element(2)) << "the last element first";
    EXPECT_EQ(found[2], Element(0));
}

TEST_F(GroupTest, JoiningAnotherGroupLeavesTheFirst) {
    MakeElements(3);
    CGroupTestItem other("H", &m_log);
    ASSERT_TRUE(other.Create(&m_base));
    auto* otherManager = CIIGroupManager::CreateModule(&other);
    CIIGroupElement* moving = Element(0);

    moving->SetGroupManager(otherManager);
    EXPECT_EQ(moving->GetGroupManager(), otherManager);
    EXPECT_EQ(moving->GetElementIndex(), 0);
    EXPECT_EQ(m_manager->GetElementCount(), 2);
    EXPECT_EQ(Element(0)->GetElementIndex(), 0) << "renumbered";
    EXPECT_EQ(m_log, CEventLog{"G:Release(0,1)"});

    moving->SetGroupManager(nullptr);
    EXPECT_EQ(moving->GetGroupManager(), otherManager) << "null does nothing";
    moving->Destroy();
    EXPECT_EQ(otherManager->GetElementCount(), 0);
    EXPECT_EQ(moving->GetElementIndex(), -1);
}

}  // namespace

namespace {

// Real presses and releases on a shown window: the element's button module
// turns each press and release over the element into the click that ends a
// selection.
class GroupInputTest : public GroupTest {
protected:
    void SetUp() override {
        GroupTest::SetUp();
        m_wnd.ShowWindow(SW_SHOW);
        harness.PumpUntilIdle();
        MakeElements(5);
        m_manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
    }
    POINT PointOf(int index) const {
        return winapi::harness::HeadlessHarness::ScreenPoint(m_wnd.GetSafeHwnd(), 10, 20 * index + 10);
    }
    void ClickWith(UINT modifierKey, int index) {
        if (modifierKey) harness.KeyDown(modifierKey);
        harness.Click(winapi::harness::HeadlessHarness::Button::Left, PointOf(index));
        if (modifierKey) harness.KeyUp(modifierKey);
    }
};

TEST_F(GroupInputTest, ClicksWithShiftAndCtrl) {
    ClickWith(0, 1);
    ClickWith(VK_SHIFT, 3);
    ClickWith(VK_CONTROL, 0);
    EXPECT_EQ(Selection(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(CursorIndex(), 0);
}

TEST_F(GroupInputTest, PressOnSelectionKeepsItUntilTheRelease) {
    ClickWith(0, 1);
    ClickWith(VK_SHIFT, 3);
    harness.Press(winapi::harness::HeadlessHarness::Button::Left, PointOf(2));
    EXPECT_EQ(Selection(), (std::vector<int>{1, 2, 3})) << "kept for a drag";
    harness.Release(winapi::harness::HeadlessHarness::Button::Left, PointOf(2));
    EXPECT_EQ(Selection(), std::vector<int>{2});
}

TEST_F(GroupInputTest, ReleaseElsewhereIsNoClick) {
    ClickWith(0, 1);
    ClickWith(VK_SHIFT, 3);
    harness.Press(winapi::harness::HeadlessHarness::Button::Left, PointOf(2));
    harness.MoveTo(PointOf(4));
    harness.Release(winapi::harness::HeadlessHarness::Button::Left, PointOf(4));
    EXPECT_EQ(Selection(), (std::vector<int>{1, 2, 3}));
}

}  // namespace
