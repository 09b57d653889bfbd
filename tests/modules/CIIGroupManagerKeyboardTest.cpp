// Keyboard navigation in a group: (mode, key, modifiers, start) -> (cursor,
// selection), the usable-element rules, wrapping, and the key strategy hooks.
#include "support/GroupTestSupport.h"

namespace {

constexpr auto NONE = CIIGroupManager::SELECTMODE_NONE;
constexpr auto SINGLE = CIIGroupManager::SELECTMODE_SINGLE;
constexpr auto MULTI = CIIGroupManager::SELECTMODE_MULTI;

enum Modifier : unsigned { PLAIN = 0, SHIFT = 1, CTRL = 2 };

struct CKeyCase {
    const char* name;
    CIIGroupManager::enumSELECTMODE mode;
    UINT key;
    unsigned modifiers;
    int startCursor;  // -1: none
    std::vector<int> startSelection;
    int startFirst;  // -1: not set
    bool round;
    int hidden;    // -1: none
    int disabled;  // -1: none
    bool handled;
    int cursor;
    std::vector<int> selection;
};

// Cases print as their names.
void PrintTo(const CKeyCase& c, std::ostream* out) {
    *out << c.name;
}

// Five elements.
const CKeyCase kKeyCases[] = {
    {"DownMovesAndSelects", SINGLE, VK_DOWN, PLAIN, 1, {1}, -1, false, -1, -1, true, 2, {2}},
    {"UpMovesAndSelects", SINGLE, VK_UP, PLAIN, 1, {1}, -1, false, -1, -1, true, 0, {0}},
    {"DownWithoutCursorStartsAtZero", SINGLE, VK_DOWN, PLAIN, -1, {}, -1, false, -1, -1, true, 1, {1}},
    {"DownOnLastStays", SINGLE, VK_DOWN, PLAIN, 4, {4}, -1, false, -1, -1, true, 4, {4}},
    {"DownOnLastWraps", SINGLE, VK_DOWN, PLAIN, 4, {4}, -1, true, -1, -1, true, 0, {0}},
    {"UpOnFirstStays", SINGLE, VK_UP, PLAIN, 0, {0}, -1, false, -1, -1, true, 0, {0}},
    {"UpOnFirstWraps", SINGLE, VK_UP, PLAIN, 0, {0}, -1, true, -1, -1, true, 4, {4}},
    {"DownInsideDoesNotWrap", SINGLE, VK_DOWN, PLAIN, 1, {}, -1, true, -1, -1, true, 2, {2}},
    {"Home", SINGLE, VK_HOME, PLAIN, 3, {}, -1, false, -1, -1, true, 0, {0}},
    {"End", SINGLE, VK_END, PLAIN, 1, {}, -1, false, -1, -1, true, 4, {4}},
    {"DownSkipsHidden", SINGLE, VK_DOWN, PLAIN, 1, {}, -1, false, 2, -1, true, 3, {3}},
    {"DownSkipsOwnDisabled", SINGLE, VK_DOWN, PLAIN, 1, {}, -1, false, -1, 2, true, 3, {3}},
    {"UpSkipsHidden", SINGLE, VK_UP, PLAIN, 3, {}, -1, false, 2, -1, true, 1, {1}},
    {"EndSkipsHidden", SINGLE, VK_END, PLAIN, 0, {}, -1, false, 4, -1, true, 3, {3}},
    {"HomeSkipsDisabled", SINGLE, VK_HOME, PLAIN, 3, {}, -1, false, -1, 0, true, 1, {1}},
    {"DownOnLastUsableStays", SINGLE, VK_DOWN, PLAIN, 3, {}, -1, false, 4, -1, true, 3, {3}},
    {"DownOnLastUsableWraps", SINGLE, VK_DOWN, PLAIN, 3, {}, -1, true, 4, -1, true, 0, {0}},
    {"LeftIsNotUsed", SINGLE, VK_LEFT, PLAIN, 1, {1}, -1, false, -1, -1, false, 1, {1}},
    {"RightIsNotUsed", SINGLE, VK_RIGHT, PLAIN, 1, {1}, -1, false, -1, -1, false, 1, {1}},
    {"CtrlAInSingleIsNotUsed", SINGLE, 'A', CTRL, 1, {1}, -1, false, -1, -1, false, 1, {1}},
    {"CtrlASelectsAll", MULTI, 'A', CTRL, 1, {1}, -1, false, -1, -1, true, 1, {0, 1, 2, 3, 4}},
    {"PlainAIsNotUsed", MULTI, 'A', PLAIN, 1, {1}, -1, false, -1, -1, false, 1, {1}},
    {"MultiDownSelectsOne", MULTI, VK_DOWN, PLAIN, 1, {0, 1}, -1, false, -1, -1, true, 2, {2}},
    {"MultiShiftDownExtends", MULTI, VK_DOWN, SHIFT, 1, {1}, 1, false, -1, -1, true, 2, {1, 2}},
    {"MultiShiftUpFromAnchor", MULTI, VK_UP, SHIFT, 1, {}, 3, false, -1, -1, true, 0, {0, 1, 2, 3}},
    {"MultiShiftEndFromDefaultAnchor",
     MULTI,
     VK_END,
     SHIFT,
     2,
     {4},
     -1,
     false,
     -1,
     -1,
     true,
     4,
     {0, 1, 2, 3, 4}},
    {"MultiCtrlDownOnlyMovesCursor", MULTI, VK_DOWN, CTRL, 1, {1, 3}, -1, false, -1, -1, true, 2, {1, 3}},
    {"NoneMovesCursorOnly", NONE, VK_DOWN, PLAIN, 1, {}, -1, false, -1, -1, true, 2, {}},
};

class GroupKeyTest : public GroupTest {
protected:
    void SetUp() override {
        GroupTest::SetUp();
        // Injected keys reach the focused window, and taking them sets the key state.
        ShowAndFocusWindow();
    }
    // DoKeyDown reads the modifiers from the thread's key state.
    bool PressKey(UINT key, unsigned modifiers) {
        if (modifiers & SHIFT) harness.KeyDown(VK_SHIFT);
        if (modifiers & CTRL) harness.KeyDown(VK_CONTROL);
        const bool handled = m_manager->DoKeyDown(key, 1, 0);
        if (modifiers & CTRL) harness.KeyUp(VK_CONTROL);
        if (modifiers & SHIFT) harness.KeyUp(VK_SHIFT);
        return handled;
    }
};

class GroupKeyTableTest : public GroupKeyTest, public ::testing::WithParamInterface<CKeyCase> {};

TEST_P(GroupKeyTableTest, CursorAndSelection) {
    const CKeyCase& c = GetParam();
    MakeElements(5);
    m_manager->SetSelectMode(MULTI);
    for (int index : c.startSelection) Element(index)->SetSelect(true);
    m_manager->SetSelectMode(c.mode);
    if (c.startCursor >= 0) m_manager->SetCursorElement(c.startCursor);
    if (c.startFirst >= 0) m_manager->SetFirstElement(c.startFirst);
    m_manager->SetRoundSelect(c.round);
    if (c.hidden >= 0) ElementItem(c.hidden).SetVisible(false);
    if (c.disabled >= 0) ElementItem(c.disabled).SetEnable(false);

    EXPECT_EQ(PressKey(c.key, c.modifiers), c.handled);
    EXPECT_EQ(CursorIndex(), c.cursor);
    EXPECT_EQ(Selection(), c.selection);
    EXPECT_EQ(m_manager->IsRoundSelect(), c.round) << "navigation leaves the setting alone";
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupKeyTableTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupKeyTest, MultiPlainMoveMakesTheTargetTheAnchor) {
    MakeElements(5);
    m_manager->SetSelectMode(MULTI);
    m_manager->SetCursorElement(1);
    PressKey(VK_DOWN, PLAIN);
    PressKey(VK_DOWN, SHIFT);
    PressKey(VK_DOWN, SHIFT);
    EXPECT_EQ(FirstIndex(), 2);
    EXPECT_EQ(Selection(), (std::vector<int>{2, 3, 4}));
}

TEST_F(GroupKeyTest, RefusedTargetKeepsTheCursor) {
    MakeElements(3);
    m_manager->SetCursorElement(0);
    m_group.m_selectable = [](int index) { return index != 1; };
    EXPECT_TRUE(PressKey(VK_DOWN, PLAIN)) << "element 1 is skipped";
    EXPECT_EQ(CursorIndex(), 2);
}

TEST_F(GroupKeyTest, EmptyGroupUsesNoKey) {
    EXPECT_FALSE(PressKey(VK_DOWN, PLAIN));
    EXPECT_FALSE(PressKey(VK_HOME, PLAIN));
}

TEST_F(GroupKeyTest, ItemMayTakeTheKeyFirst) {
    MakeElements(3);
    m_group.m_procKeyDown = [](UINT key) { return key == VK_DOWN; };
    EXPECT_TRUE(PressKey(VK_DOWN, PLAIN));
    EXPECT_EQ(CursorIndex(), -1) << "the operation did not run";
}

TEST_F(GroupKeyTest, KeysReachTheManagerFromItsItemAndFromChildren) {
    MakeElements(3);
    EXPECT_TRUE(CItemsTestPeer::KeyDown(m_group, VK_END));
    EXPECT_EQ(CursorIndex(), 2);
    EXPECT_TRUE(CItemsTestPeer::ChildKeyDownNotify(m_group, VK_HOME));
    EXPECT_EQ(CursorIndex(), 0);
}

// A strategy that maps Right to the next element, wrapping as Tab does.
class CWrappingRight : public CIIGroupManager::CIIGroupKeyDownOperation {
public:
    int CalcNextCursor(UINT nChar, bool ctrl, bool shift) override {
        if (nChar == VK_RIGHT) return Next(1, true);
        return CIIGroupKeyDownOperation::CalcNextCursor(nChar, ctrl, shift);
    }
};

TEST_F(GroupKeyTest, StrategyWrapsWithoutTouchingTheSetting) {
    MakeElements(3);
    CWrappingRight strategy;
    m_manager->SetGroupKeyDownOperation(&strategy);
    m_manager->SetCursorElement(2);
    EXPECT_TRUE(PressKey(VK_RIGHT, PLAIN));
    EXPECT_EQ(CursorIndex(), 0);
    EXPECT_FALSE(m_manager->IsRoundSelect());
    EXPECT_TRUE(PressKey(VK_UP, PLAIN));
    EXPECT_EQ(CursorIndex(), 0) << "Up still follows the setting";
    EXPECT_EQ(strategy.GetGroupManager(), m_manager);
}

struct CRefreshCase {
    const char* name;
    bool round;
    bool backward;
    int start;
    int hidden;
    int cursor;
};

// Cases print as their names.
void PrintTo(const CRefreshCase& c, std::ostream* out) {
    *out << c.name;
}

const CRefreshCase kRefreshCases[] = {
    {"ForwardKeepsUsableCursor", false, false, 2, -1, 2},
    {"ForwardLeavesHiddenCursor", false, false, 2, 2, 3},
    {"BackwardLeavesHiddenCursor", false, true, 2, 2, 1},
    {"ForwardWithRoundGoesToFirst", true, false, 2, -1, 0},
    {"BackwardWithRoundGoesToLast", true, true, 2, -1, 4},
    {"NoCursorForwardTakesZero", false, false, -1, -1, 0},
};

class GroupRefreshTest : public GroupKeyTest, public ::testing::WithParamInterface<CRefreshCase> {};

TEST_P(GroupRefreshTest, RefreshCursor) {
    const CRefreshCase& c = GetParam();
    MakeElements(5);
    if (c.start >= 0) m_manager->SetCursorElement(c.start);
    if (c.hidden >= 0) ElementItem(c.hidden).SetVisible(false);
    m_manager->SetRoundSelect(c.round);
    m_manager->RefreshCursor(c.backward);
    EXPECT_EQ(CursorIndex(), c.cursor);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupRefreshTest, ::testing::ValuesIn(kRefreshCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupKeyTest, RefreshClearsTheCursorWhenNothingIsUsable) {
    MakeElements(2);
    m_manager->SetCursorElement(1);
    ElementItem(0).SetVisible(false);
    ElementItem(1).SetVisible(false);
    m_manager->RefreshCursor(false);
    EXPECT_EQ(m_manager->GetCursorElement(), nullptr);
}

TEST_F(GroupKeyTest, StepsAreClampedToTheUsableEnds) {
    MakeElements(5);
    CIIGroupManager::CIIGroupKeyDownOperation operation;
    EXPECT_EQ(operation.Next(1), -1) << "unbound";
    EXPECT_FALSE(operation.SelectAll());
    operation.SetGroupManager(m_manager);
    m_manager->SetCursorElement(2);
    EXPECT_EQ(operation.Next(100), 4);
    EXPECT_EQ(operation.Back(100), 0);
    EXPECT_EQ(operation.Next(2147483647), 4);
    EXPECT_EQ(operation.Back(2147483647), 0);
    EXPECT_EQ(operation.Home(), 0);
    EXPECT_EQ(operation.End(), 4);
}

}  // namespace
