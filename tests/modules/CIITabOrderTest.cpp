// The tab order: Tab, Shift+Tab and the arrows move the keyboard focus
// between the tab stops of a window, into and out of groups; Enter and Space
// click the focus item; the shared key receiver lives as long as the modules
// of its window.
#include "modules/CIITabOrder.h"
#include "support/FocusTestSupport.h"

#include "platform/CRDib.h"
#include "platform/CRDibTools.h"

namespace {

// Fixture whose stops are items with a tab order module and a number. The tests press keys and
// compare the name of the item that has the focus afterwards. Position plays no part in the order,
// so most stops share one default rectangle.
class TabOrderTest : public FocusWindowTest {
protected:
    // A new item that is a tab stop of the order.
    CFocusTestItem& AddStop(CItem& parent, const std::string& name, long order,
                            const CRect& rect = CRect(10, 10, 40, 30)) {
        CFocusTestItem& item = Add(parent, name, rect);
        CIITabOrder::CreateModule(&item)->SetTabOrder(order);
        return item;
    }
    // Looks the module up without creating one, so it is null for an item that never got a tab
    // order.
    static CIITabOrder* StopOf(const CItem& item) { return CIITabOrder::GetModule(&item); }
    // Counts the event hooks registered on the window. The modules share one receiver, so the
    // count is 1 however many stops there are, plus any hook a test registers itself.
    INT_PTR HookCount() const { return CItemsTestPeer::EventHookCount(m_wnd); }
};

using Names = std::vector<std::string>;

// The stops are added as 2, 3, 1 so that the order of adding and the order of numbers differ. The
// focus carries over from one check to the next: the first ends on "one", from where Shift+Tab
// wraps to "three", and the arrows again start from "one".
TEST_F(TabOrderTest, TabAndShiftTabCycleThroughTheNumbersNotTheOrderOfAdding) {
    AddStop(m_base, "two", 2);
    AddStop(m_base, "three", 3);
    AddStop(m_base, "one", 1);
    EXPECT_EQ(FocusAfterEach({kTab, kTab, kTab, kTab}), (Names{"one", "two", "three", "one"}))
        << "with no focus item Tab goes to the lowest number; past the highest it wraps";
    EXPECT_EQ(FocusAfterEach({kShiftTab, kShiftTab, kShiftTab}), (Names{"three", "two", "one"}));
    EXPECT_EQ(FocusAfterEach({kRight, kDown, kDown, kLeft, kUp}),
              (Names{"two", "three", "one", "three", "two"}))
        << "outside groups the arrows move as Tab does";
}

TEST_F(TabOrderTest, TheWindowGettingTheFocusWithNoFocusItemPicksTheLowestNumber) {
    AddStop(m_base, "three", 3);
    AddStop(m_base, "one", 1);
    ::SetFocus(nullptr);
    // Lets the window finish losing the focus before its memory of the focus item is cleared; the
    // other way round the loss could fill it again.
    harness.PumpUntilIdle();
    // Without this the window could go back to a remembered item instead of asking the tab order
    // for a start.
    CItemsTestPeer::ClearSavedFocus(m_wnd);
    m_wnd.SetFocus();
    harness.PumpUntilIdle();
    EXPECT_EQ(FocusName(), "one");
}

// The next stop must have a strictly higher number and the previous one a strictly lower number.
// From either stop numbered 2, Tab therefore gives 3 and Shift+Tab gives 1. Coming from outside,
// the stop added first stands for the number, in both directions.
TEST_F(TabOrderTest, OfTwoStopsWithOneNumberOnlyTheFirstAddedIsChosen) {
    AddStop(m_base, "one", 1);
    CFocusTestItem& first = AddStop(m_base, "first two", 2);
    CFocusTestItem& second = AddStop(m_base, "second two", 2);
    AddStop(m_base, "three", 3);
    EXPECT_EQ(FocusAfterEach({kTab, kTab, kTab, kTab, kShiftTab, kShiftTab}),
              (Names{"one", "first two", "three", "one", "three", "first two"}));
    first.SetFocus();
    EXPECT_EQ(FocusAfterEach({kTab}), Names{"three"}) << "the equal number is never the next";
    second.SetFocus();
    EXPECT_EQ(FocusAfterEach({kTab}), Names{"three"});
    second.SetFocus();
    EXPECT_EQ(FocusAfterEach({kShiftTab}), Names{"one"});
}

TEST_F(TabOrderTest, OrderZeroIsReachedOnlyByMovingBackFromAHigherNumber) {
    AddStop(m_base, "zero", 0);
    AddStop(m_base, "one", 1);
    AddStop(m_base, "two", 2);
    // Starting without a focus item looks for the lowest number above 0, which is 1. Wrapping from
    // 2 takes the lowest number of all, which is 0.
    EXPECT_EQ(FocusAfterEach({kTab, kTab, kTab}), (Names{"one", "two", "zero"}))
        << "entered from no focus item it is passed over; wrapping from the highest reaches it";
    // Begins on "zero", where the line before left the focus. Moving back from 0 wraps to the
    // highest number, and Tab from 0 goes to 1 as usual.
    EXPECT_EQ(FocusAfterEach({kShiftTab, kShiftTab, kShiftTab, kTab}), (Names{"two", "one", "zero", "one"}));
    // Removes the focus item so that the backward start is tested and not a move from "one".
    CItemsTestPeer::SetFocusItem(m_wnd, nullptr);
    EXPECT_EQ(FocusAfterEach({kShiftTab}), Names{"two"}) << "backward with no focus item: the highest";
}

TEST_F(TabOrderTest, TabEntersAndLeavesAGroupWhileTheArrowsMoveInsideIt) {
    AddStop(m_base, "a", 1);
    // The group's own number places it between "a" and "c". The numbers of its children form a
    // scale of their own, which is why the child "g1" and the outer stop "a" can both have 1.
    CFocusTestItem& group = AddStop(m_base, "group", 2, CRect(50, 50, 250, 250));
    AddStop(group, "g2", 2);
    AddStop(group, "g0", 0);
    AddStop(group, "g1", 1);
    AddStop(m_base, "c", 3);
    // One continuous walk: each step starts where the one before ended, so a step can't be taken
    // out or moved alone. Inside the group 0 is an ordinary number for the arrows, so Right from
    // "g2" wraps to "g0". Tab and Shift+Tab leave at once from wherever the focus is: Shift+Tab on
    // "g1" goes to "a", not to "g0".
    const struct {
        CFocusKey key;
        const char* focus;
    } steps[] = {
        {kTab, "a"},       {kTab, "g1"},                  // entered at the lowest number above 0
        {kTab, "c"},                                      // the next Tab leaves the group
        {kShiftTab, "g2"},                                // entered backward at the highest number
        {kLeft, "g1"},     {kUp, "g0"},   {kLeft, "g2"},  // the arrows wrap inside the group
        {kRight, "g0"},    {kDown, "g1"}, {kShiftTab, "a"},
        {kDown, "g1"},  // an arrow outside the group enters it too
        {kTab, "c"},       {kTab, "a"},
    };
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(FocusName(), step.focus)
            << "after the key " << step.key.vk << (step.key.shift ? "+shift" : "");
    }
}

// Each case spoils the stop numbered 2, or the item around it, in one way. Tab from 1 must then
// land on 3 and Shift+Tab must come back to 1. The box is 400 by 300, so a left edge of 400 is the
// first column outside it, and a bottom edge of 0 leaves no row inside.
TEST_F(TabOrderTest, StopsThatCannotTakeTheFocusAreSkipped) {
    struct Case {
        const char* name;
        std::function<void(CFocusTestItem& box, CFocusTestItem& middle)> spoil;
    };
    const Case cases[] = {
        {"disabled", [](CFocusTestItem&, CFocusTestItem& b) { b.SetEnable(false); }},
        {"hidden", [](CFocusTestItem&, CFocusTestItem& b) { b.SetVisible(false); }},
        {"inside a hidden item", [](CFocusTestItem& box, CFocusTestItem&) { box.SetVisible(false); }},
        {"zero width", [](CFocusTestItem&, CFocusTestItem& b) { b.SetRect(CRect(10, 10, 10, 30)); }},
        {"zero height", [](CFocusTestItem&, CFocusTestItem& b) { b.SetRect(CRect(10, 10, 40, 10)); }},
        {"scrolled out to the right",
         [](CFocusTestItem&, CFocusTestItem& b) { b.SetRect(CRect(400, 10, 430, 30)); }},
        {"scrolled out above", [](CFocusTestItem&, CFocusTestItem& b) { b.SetRect(CRect(10, -20, 40, 0)); }},
        {"its parent scrolled out",
         [](CFocusTestItem& box, CFocusTestItem&) { box.SetRect(CRect(-400, 0, 0, 300)); }},
        {"tab stop off", [](CFocusTestItem&, CFocusTestItem& b) { StopOf(b)->SetTabStopEnable(false); }},
        {"no number", [](CFocusTestItem&, CFocusTestItem& b) { StopOf(b)->SetTabOrder(-1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFocusTestItem& a = AddStop(m_base, "a", 1);
        CFocusTestItem& box = Add(m_base, "box", CRect(0, 0, 400, 300));
        CFocusTestItem& b = AddStop(box, "b", 2);
        AddStop(m_base, "c", 3);
        // Runs after the stop has its number, since some cases take the number or the enable flag
        // away again.
        c.spoil(box, b);
        a.SetFocus();
        EXPECT_EQ(FocusAfterEach({kTab, kShiftTab}), (Names{"c", "a"}));
        // Leaves the window empty for the next case. Stops left over would have the same numbers
        // as the new ones and, being added first, would be chosen instead.
        DeleteItems();
    }
}

// The only child stop is disabled, so there is nothing to enter. The group then counts as no stop
// at all: the focus does not fall back on the group item itself.
TEST_F(TabOrderTest, AGroupWithoutAnEligibleStopIsSkipped) {
    CFocusTestItem& a = AddStop(m_base, "a", 1);
    CFocusTestItem& group = AddStop(m_base, "group", 2, CRect(50, 50, 250, 250));
    AddStop(group, "inner", 1).SetEnable(false);
    AddStop(m_base, "c", 3);
    a.SetFocus();
    EXPECT_EQ(FocusAfterEach({kTab, kShiftTab}), (Names{"c", "a"}));
}

TEST_F(TabOrderTest, EnterAndSpaceClickTheFocusItemWhenAMouseClickCouldReachIt) {
    struct Case {
        const char* name;
        std::function<void(CFocusTestItem& box, CFocusTestItem& item)> change;
        bool clicked;
    };
    const Case cases[] = {
        {"enabled and shown", [](CFocusTestItem&, CFocusTestItem&) {}, true},
        {"disabled", [](CFocusTestItem&, CFocusTestItem& item) { item.SetEnable(false); }, false},
        {"inside a disabled item", [](CFocusTestItem& box, CFocusTestItem&) { box.SetEnable(false); }, false},
        {"hidden", [](CFocusTestItem&, CFocusTestItem& item) { item.SetVisible(false); }, false},
    };
    for (const CFocusKey& key : {kEnter, kSpace}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (key.vk == VK_RETURN ? " (Enter)" : " (Space)"));
            CFocusTestItem& box = Add(m_base, "box", CRect(0, 0, 400, 300));
            CFocusTestItem& item = AddStop(box, "item", 1);
            // The focus is given before the item is changed, because the case is about an item
            // that becomes disabled or hidden while it has the focus.
            item.SetFocus();
            c.change(box, item);
            Press(key);
            ASSERT_EQ(item.m_clicks.size(), c.clicked ? 1u : 0u);
            // The click is made up from a key, so it has no mouse flags and the point (0, 0)
            // instead of a cursor position.
            if (c.clicked) {
                EXPECT_EQ(item.m_clicks[0].flags, 0u);
                EXPECT_EQ(item.m_clicks[0].point, CPoint(0, 0));
            }
            // Holds for the refused cases too: neither the change nor the key takes the focus
            // away.
            EXPECT_EQ(m_wnd.GetFocusItem(), &item);
            DeleteItems();
        }
    }
}

// Unlike Tab, Enter does not pick a starting stop when there is no focus item.
TEST_F(TabOrderTest, EnterWithoutAFocusItemDoesNothing) {
    CFocusTestItem& item = AddStop(m_base, "item", 1);
    Press(kEnter);
    EXPECT_TRUE(item.m_clicks.empty());
    EXPECT_EQ(FocusName(), "none");
}

// If the tab order acted on them, Tab would go to "next", Right to "second" and Enter would click
// "first". A key counts as used whether the focus item or its parent took it, and then neither the
// focus nor the click list may change.
TEST_F(TabOrderTest, AKeyThatAnItemUsesIsLeftAlone) {
    const struct {
        const char* name;
        CFocusKey key;
        bool byParent;
    } cases[] = {
        {"Tab used by the focus item", kTab, false},
        {"Tab used by its parent", kTab, true},
        {"Right used by the focus item", kRight, false},
        {"Enter used by its parent", kEnter, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFocusTestItem& group = AddStop(m_base, "group", 1, CRect(0, 0, 200, 200));
        CFocusTestItem& first = AddStop(group, "first", 1);
        AddStop(group, "second", 2);
        AddStop(m_base, "next", 2, CRect(250, 10, 300, 30));
        (c.byParent ? group.m_usedChildKey : first.m_usedKey) = c.key.vk;
        first.SetFocus();
        Press(c.key);
        EXPECT_EQ(FocusName(), "first");
        EXPECT_TRUE(first.m_clicks.empty());
        DeleteItems();
    }
}

// Top-level items are asked before the tab order handles a key, and one refusal is enough. The
// blocker neither has the focus nor contains the focus item, so its say does not depend on where
// the focus is.
TEST_F(TabOrderTest, ATopLevelItemCanBlockEveryKeyOfTheTabOrder) {
    CEventLog asked;
    CFocusTestItem& first = AddStop(m_base, "first", 1);
    CFocusTestItem& blocker = AddStop(m_base, "blocker", 5);
    CFocusTestItem& group = AddStop(m_base, "group", 3, CRect(100, 100, 200, 200));
    CFocusTestItem& inner = AddStop(group, "inner", 1);
    for (CFocusTestItem* item : {&first, &blocker, &group, &inner}) item->m_askedLog = &asked;
    first.SetFocus();
    Press(kTab);
    EXPECT_EQ(asked, (CEventLog{"group", "blocker", "first"})) << "the top level only, the last added first";
    // With no one blocking, Tab goes from number 1 to the next number, 3, which is the group, and
    // enters it at "inner".
    EXPECT_EQ(FocusName(), "inner");

    inner.m_blocksTabOrder = true;
    // The focus has to go back to "first", or a blocked Tab and a successful one could not be told
    // apart.
    first.SetFocus();
    Press(kTab);
    EXPECT_EQ(FocusName(), "inner") << "an item below the top level is not asked";

    blocker.m_blocksTabOrder = true;
    for (const CFocusKey& key : {kTab, kShiftTab, kRight, kLeft, kDown, kUp, kEnter, kSpace}) {
        first.SetFocus();
        Press(key);
        EXPECT_EQ(FocusName(), "first") << key.vk;
        EXPECT_TRUE(first.m_clicks.empty()) << key.vk;
    }
}

TEST_F(TabOrderTest, TheFocusGoesToTheNearestItemWithTheFocusRight) {
    AddStop(m_base, "a", 1);
    // Has the focus right but no tab order module, so Tab can reach it only through the stop
    // inside it.
    CFocusTestItem& holder = Add(m_base, "holder", CRect(50, 50, 250, 250));
    holder.SetFocusRight(true);
    CFocusTestItem& inner = AddStop(holder, "inner", 2);
    // Has to come after AddStop, which sets the number and with it the focus right. The stop is
    // still eligible, and the focus then goes up to the nearest item that may hold it.
    inner.SetFocusRight(false);  // taken after the number gave it
    EXPECT_EQ(FocusAfterEach({kTab, kTab}), (Names{"a", "holder"}));
}

// A module gives its item the focus right as soon as it has both a number of 0 or more and its
// enable flag. Losing either one switches the tab stop off but leaves the focus right, which other
// code may rely on.
TEST_F(TabOrderTest, TheNumberAndTheEnableFlagGiveTheFocusRightButNeverTakeIt) {
    const struct {
        const char* name;
        std::vector<std::pair<long, bool>> steps;  // order, then the enable flag, set in that sequence
        bool focusRight;
        bool enabled;
    } cases[] = {
        {"a number", {{2, true}}, true, true},
        {"order 0", {{0, true}}, true, true},
        {"no number", {{-1, true}}, false, false},
        {"a number with the stop off", {{2, false}}, false, false},
        {"switched on later", {{2, false}, {2, true}}, true, true},
        {"the number taken away", {{2, true}, {-1, true}}, true, false},
        {"the stop switched off", {{2, true}, {2, false}}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFocusTestItem& item = Add(m_base, "item");
        CIITabOrder* stop = CIITabOrder::CreateModule(&item);
        EXPECT_FALSE(stop->IsTabStopEnabled()) << "no number at first";
        EXPECT_EQ(stop->GetTabOrder(), -1);
        // In each step the flag is set before the number. For {2, false} the stop is therefore off
        // by the time the number arrives, and no focus right is given on the way.
        for (const auto& [order, enable] : c.steps) {
            stop->SetTabStopEnable(enable);
            stop->SetTabOrder(order);
        }
        EXPECT_EQ(item.IsFocusRight(), c.focusRight);
        // Reports the flag and the number together: with the flag on and the number -1 the answer
        // is still false.
        EXPECT_EQ(stop->IsTabStopEnabled(), c.enabled);
        DeleteItems();
    }
}

// The receiver is registered with the first module of a window and removed with the last. A module
// that leaves in between changes neither the count nor the handling of the remaining stops.
TEST_F(TabOrderTest, TheModulesOfAWindowShareOneReceiverThatDiesWithTheLast) {
    EXPECT_EQ(HookCount(), 0);
    CFocusTestItem& a = AddStop(m_base, "a", 1);
    CFocusTestItem& b = AddStop(m_base, "b", 2);
    EXPECT_EQ(HookCount(), 1);
    a.DeleteHookModule(CIITabOrder::GetModuleName());
    EXPECT_EQ(HookCount(), 1);
    b.SetFocus();
    // "b" is the only stop left, so Tab wraps from it to itself.
    EXPECT_EQ(FocusAfterEach({kTab}), Names{"b"}) << "a module that left takes its stop along";
    b.DeleteHookModule(CIITabOrder::GetModuleName());
    EXPECT_EQ(HookCount(), 0);
    // "b" still has the focus but no module, so the Tab that follows starts from an item outside
    // the order.
    CIITabOrder::CreateModule(&a)->SetTabOrder(1);
    EXPECT_EQ(HookCount(), 1) << "a new receiver once the old one expired";
    EXPECT_EQ(FocusAfterEach({kTab}), Names{"a"});

    CItemsWnd other;
    other.Create(nullptr, CRect(0, 0, 100, 100), WS_POPUP, 0);
    CItem otherBase;
    ASSERT_TRUE(otherBase.Create(&other));
    // Made directly so that the test can delete it by itself while its item still exists. The
    // constructor alone is enough to register the receiver of the second window.
    auto* otherStop = new CIITabOrder(&otherBase);
    EXPECT_EQ(CItemsTestPeer::EventHookCount(other), 1) << "each window has its own";
    EXPECT_EQ(HookCount(), 1);
    delete otherStop;
    EXPECT_EQ(CItemsTestPeer::EventHookCount(other), 0);
    otherBase.Destroy();
    other.DestroyWindow();
}

TEST_F(TabOrderTest, AModuleMadeBeforeItsItemHasAWindowAttachesWhenTheItemIsCreated) {
    AddStop(m_base, "one", 1);
    // Set up by hand because the fixture's Add creates the item in the window straight away, and
    // here the module has to exist first.
    m_items.push_back(std::make_unique<CFocusTestItem>());
    CFocusTestItem& late = *m_items.back();
    late.m_name = "late";
    // The item belongs to no window yet, so there is nothing to register with. The number set now
    // is kept until the item is created.
    CIITabOrder::CreateModule(&late)->SetTabOrder(2);
    CreateChildren(m_base, {&late});
    // An item without width or height is no eligible stop, so it needs a rectangle before Tab can
    // reach it.
    late.SetRect(CRect(50, 10, 90, 30));
    // The late module joined the receiver that "one" had already brought, instead of registering a
    // second.
    EXPECT_EQ(HookCount(), 1);
    EXPECT_EQ(FocusAfterEach({kTab, kTab, kTab}), (Names{"one", "late", "one"}));
}

// Destroying an item resets its number but keeps the item object and its module. The receiver
// counts modules that are attached to the window, so it goes with the last destroyed item even
// though both modules still exist.
TEST_F(TabOrderTest, ADestroyedItemLeavesTheTreeAndComesBackWithoutANumber) {
    CFocusTestItem& one = AddStop(m_base, "one", 1);
    CFocusTestItem& two = AddStop(m_base, "two", 2);
    two.Destroy();
    EXPECT_EQ(StopOf(two)->GetTabOrder(), -1);
    EXPECT_EQ(FocusAfterEach({kTab, kTab}), (Names{"one", "one"}));
    one.Destroy();
    EXPECT_EQ(HookCount(), 0);

    CreateChildren(m_base, {&one, &two});
    // The rectangles are set again so that the missing numbers alone explain why the first Tab
    // finds no stop.
    one.SetRect(CRect(10, 10, 40, 30));
    two.SetRect(CRect(50, 10, 90, 30));
    EXPECT_EQ(HookCount(), 1);
    EXPECT_EQ(FocusAfterEach({kTab}), Names{"none"}) << "created again, but without numbers";
    // A number is all that was missing: the module attached itself again when the item was
    // created.
    StopOf(two)->SetTabOrder(2);
    EXPECT_EQ(FocusAfterEach({kTab}), Names{"two"});
}

TEST_F(TabOrderTest, DestroyingAGroupTakesItsStopsAlong) {
    CFocusTestItem& group = AddStop(m_base, "group", 1, CRect(50, 50, 250, 250));
    AddStop(group, "inner", 1);
    AddStop(m_base, "other", 2);
    // Only the group is destroyed by name. Its child "inner" has to leave the order with it, or
    // Tab could go to an item that is no longer in the window.
    group.Destroy();
    EXPECT_EQ(FocusAfterEach({kTab, kTab}), (Names{"other", "other"}));
}

// A hook registered before the modules hears each key after the receiver.
class CLaterHook : public CItemsWnd::CItemEventHook {
public:
    void OnAfterKeyDown(UINT nChar, UINT, UINT, bool) override { m_keys.push_back(nChar); }
    std::vector<UINT> m_keys;
};

// While the receiver handles a key it calls into items, and an item's handler may delete all items
// and with them the modules that keep the receiver alive. The receiver has to outlast its own call
// and the walk over the hooks must continue. The three cases delete at different depths: in the
// click, in the focus change and in the question asked before the key is handled.
TEST_F(TabOrderTest, TheReceiverSurvivesItsModulesDyingWhileItHandlesAKey) {
    struct Case {
        const char* name;
        CFocusKey key;
        // Makes the items delete every item (and so every module) at one point.
        std::function<void(CFocusTestItem& first, CFocusTestItem& second, std::function<void()> killAll)> arm;
    };
    const Case cases[] = {
        {"in the click of Enter", kEnter,
         [](CFocusTestItem& first, CFocusTestItem&, std::function<void()> kill) { first.m_onClick = kill; }},
        {"in the focus change of Tab", kTab,
         [](CFocusTestItem&, CFocusTestItem& second, std::function<void()> kill) {
             second.m_onSetFocus = kill;
         }},
        {"in the question before the key", kTab,
         [](CFocusTestItem&, CFocusTestItem& second, std::function<void()> kill) {
             second.m_onPreProcess = kill;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLaterHook later;
        // Must come before the first stop is added. Registered after the receiver it would hear
        // the key first and show nothing about how the walk went on.
        later.Regist(&m_wnd);
        // The second stop is the next one for Tab, so its focus handler runs, and as the item
        // added last it is the first to be asked before the key.
        CFocusTestItem& first = AddStop(m_base, "first", 1);
        CFocusTestItem& second = AddStop(m_base, "second", 2);
        first.SetFocus();
        c.arm(first, second, [this] { DeleteItems(); });
        Press(c.key);
        EXPECT_EQ(later.m_keys, std::vector<UINT>{c.key.vk}) << "the walk goes on to the other hooks";
        // The one hook still counted is the test's own.
        EXPECT_EQ(HookCount(), 1) << "the receiver died with its modules";
        EXPECT_EQ(FocusName(), "none");
    }
}

// A hook registered after the modules hears each key before the receiver.
class CEarlierHook : public CItemsWnd::CItemEventHook {
public:
    void OnAfterKeyDown(UINT, UINT, UINT, bool) override {
        // Runs a copy, so the function stays alive even if the action replaces m_action while it
        // runs.
        if (const auto action = m_action) action();
    }
    std::function<void()> m_action;
};

TEST_F(TabOrderTest, AReceiverMadeWhileTheWindowHandsOutAKeyDoesNotHearThatKey) {
    // The first receiver has to be registered before the hook, so that the hook hears the key
    // earlier and can remove the receiver before its turn.
    AddStop(m_base, "old", 1);
    CEarlierHook earlier;
    earlier.Regist(&m_wnd);
    // The old receiver dies and a new one (likely at the same address) is registered.
    earlier.m_action = [this] {
        // Deleting first makes the old receiver expire, so that the new stop has to bring its own
        // instead of joining it.
        DeleteItems();
        AddStop(m_base, "new", 1);
    };
    Press(kTab);
    EXPECT_EQ(FocusName(), "none") << "the key was handed out before the new receiver existed";
    // Otherwise the second Tab would replace the items again, and once more no receiver would be
    // old enough to hear it.
    earlier.m_action = nullptr;
    Press(kTab);
    EXPECT_EQ(FocusName(), "new");
}

// The handlers note the flag at the moment of each focus change. Tab to "a" gives true, the direct
// SetFocus on "b" false, Shift+Tab back to "a" true, and the two NextFocusControl calls, to "b"
// and back to "a", true each. The flag must be off again once a move is over.
TEST_F(TabOrderTest, TabProcessingIsSetOnlyWhileTabMovesTheFocus) {
    CFocusTestItem& a = AddStop(m_base, "a", 1);
    CFocusTestItem& b = AddStop(m_base, "b", 2);
    std::vector<bool> seen;
    for (CFocusTestItem* item : {&a, &b}) {
        // The item pointer is captured by value because the loop variable changes, and the list by
        // reference so that both handlers write into one sequence.
        item->m_onSetFocus = [&seen, item] { seen.push_back(StopOf(*item)->IsTabProcessing()); };
    }
    Press(kTab);
    b.SetFocus();
    Press(kShiftTab);
    StopOf(a)->NextFocusControl(true);
    StopOf(a)->NextFocusControl(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, true, true}));
    EXPECT_FALSE(StopOf(a)->IsTabProcessing());
    EXPECT_EQ(FocusName(), "a") << "NextFocusControl moved forward and back";
}

// Where the inverted pixels of a drawing lie: how many there are in the
// area, and how many of them fall off the one-pixel ring of the rectangle.
struct CInversion {
    int count = 0;
    int offRing = 0;
};

// The pixel test is passed in so that a bitmap in memory and the window's surface can share the
// count. Rectangles exclude their right and bottom edges, so the last ring column is right - 1.
// PtInRect is needed besides the edge comparisons, since x == left also holds for pixels above or
// below the ring.
template <class IsInverted>
CInversion CountInverted(const CRect& area, const CRect& ring, IsInverted&& isInverted) {
    CInversion found;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (!isInverted(x, y)) continue;
            ++found.count;
            const bool onRing = ring.PtInRect(CPoint(x, y)) && (x == ring.left || x == ring.right - 1 ||
                                                                y == ring.top || y == ring.bottom - 1);
            if (!onRing) ++found.offRing;
        }
    }
    return found;
}

TEST_F(TabOrderTest, TheFocusRectangleIsADottedRingThreePixelsInside) {
    CRDib dib;
    ASSERT_TRUE(dib.Create(CSize(20, 20), 24));
    CIITabOrder::DrawFocusRect(&dib, CRect(0, 0, 20, 20));
    // Comparing the three bytes with 0xFF works whatever their colour order. Inverting a black
    // pixel gives white, so white marks the drawn dots.
    const auto isWhite = [&](int x, int y) {
        const BYTE* p = dib.GetpPixel24(x, y);
        return p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF;
    };
    // 20 by 20 less 3 on each side leaves a square of 14. Its ring has 4 * 14 - 4 = 52 pixels, and
    // every other one makes 26.
    const CInversion found = CountInverted(CRect(0, 0, 20, 20), CRect(3, 3, 17, 17), isWhite);
    EXPECT_EQ(found.count, 26) << "every other pixel of the ring of 14 by 14";
    EXPECT_EQ(found.offRing, 0);
    EXPECT_NE(isWhite(5, 3), isWhite(6, 3)) << "dotted";
    EXPECT_NE(isWhite(3, 8), isWhite(3, 9)) << "dotted";

    CRDib empty;
    CIITabOrder::DrawFocusRect(&empty, CRect(0, 0, 20, 20));  // no device context: nothing
    CIITabOrder::DrawFocusRect(nullptr, CRect(0, 0, 20, 20));
}

// An item that draws the focus rectangle while it has the focus.
class CFocusFramedItem : public CFocusTestItem {
public:
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        // Paints the whole item black first, which wipes the old dots. The focus rectangle inverts
        // what lies beneath it, so drawing it again over itself would make it vanish.
        CRDibTools::DrawBoxFill(dib, itemRect, RGB(0, 0, 0), 1.0f, clip);
        if (GetItemsWnd()->GetFocusItem() == this) CIITabOrder::DrawFocusRect(dib, itemRect);
    }
};

TEST_F(TabOrderTest, GainingAndLosingTheFocusRepaintsTheItemsFocusRectangle) {
    // Made by hand because Add creates plain test items, which do not draw the focus rectangle.
    m_items.push_back(std::make_unique<CFocusFramedItem>());
    CFocusTestItem& framed = *m_items.back();
    framed.m_name = "framed";
    CreateChildren(m_base, {&framed});
    const CRect rect(20, 20, 60, 50);
    framed.SetRect(rect);
    CIITabOrder::CreateModule(&framed)->SetTabOrder(1);
    AddStop(m_base, "other", 2, CRect(100, 20, 140, 50));
    harness.PumpUntilIdle();
    // The item's 40 by 30 less 3 on each side is 34 by 24. Its ring has 2 * 34 + 2 * 24 - 4 = 112
    // pixels, half of them inverted, which makes 56.
    const auto framePixels = [&] {
        return CountInverted(rect, CRect(23, 23, 57, 47), [&](int x, int y) {
            return winapi::harness::HeadlessHarness::SurfacePixel(m_wnd.GetSafeHwnd(), x, y) == 0xFFFFFFu;
        });
    };
    EXPECT_EQ(framePixels().count, 0);
    // The test asks for no repaint itself, so the dots can appear here, and vanish after the next
    // Tab, only if the focus change repaints the item.
    Press(kTab);
    EXPECT_EQ(framePixels().count, 56) << "every other pixel of the ring of 34 by 24";
    EXPECT_EQ(framePixels().offRing, 0);
    Press(kTab);
    EXPECT_EQ(FocusName(), "other");
    EXPECT_EQ(framePixels().count, 0);
}

}  // namespace
