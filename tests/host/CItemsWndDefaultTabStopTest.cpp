// The default focus item: when the native window gets the keyboard focus and
// no item has it, the item of the smallest tab order number among those that
// can take it gets the focus.
#include "core/CItemsTabStop.h"
#include "support/ItemTestSupport.h"

namespace {

// A tab-order module as the window sees it.
class CTabStopModule : public CItemHookModule, public CItemsTabStop {
public:
    // Constructing the module on an item is enough for the window to count it, and deleting it
    // takes the number away again; the table tests change numbers from case to case that way.
    CTabStopModule(CItem* item, int order, bool enabled = true)
        : CItemHookModule(item), m_order(order), m_enabled(enabled) {}
    // A number of -1 stands for no tab order: the item is passed over, although -1 is smaller than
    // the other numbers used here.
    long GetTabOrder() const override { return m_order; }
    bool IsTabStopEnabled() const override { return m_enabled; }

private:
    int m_order;
    bool m_enabled;
};

class DefaultTabStopTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        m_wnd.ShowWindow(SW_SHOW);
        CreateChildren(m_base, {&first, &second});
        // An item needs the focus right to keep the focus itself; without it the focus moves on to
        // its parent, as a later test shows.
        for (CItem* item : {&first, &second}) item->SetFocusRight(true);
        first.SetRect(CRect(10, 10, 60, 30));
        second.SetRect(CRect(10, 40, 60, 60));
    }
    // The native window gets the keyboard focus.
    void FocusWindow() {
        ::SetFocus(nullptr);
        // Setting the focus to a window that already has it sends no message, so it is taken away
        // first and the window really receives it anew.
        m_wnd.SetFocus();
        harness.PumpUntilIdle();
    }

    CItem first, second;
};

TEST_F(DefaultTabStopTest, TheSmallestNumberAmongTheItemsThatCanTakeItWins) {
    const struct {
        const char* name;
        int firstOrder;
        bool firstEnabled;  // the module's tab stop
        CRect firstRect;
        bool firstItemEnabled;  // the item itself
        CItem* expected;        // second carries number 2, enabled, inside
    } cases[] = {
        {"smaller number", 1, true, CRect(10, 10, 60, 30), true, &first},
        {"larger number", 3, true, CRect(10, 10, 60, 30), true, &second},
        {"equal number, earlier in the tree", 2, true, CRect(10, 10, 60, 30), true, &first},
        {"no tab order", -1, true, CRect(10, 10, 60, 30), true, &second},
        {"tab stop off", 1, false, CRect(10, 10, 60, 30), true, &second},
        {"item disabled", 1, true, CRect(10, 10, 60, 30), false, &second},
        {"scrolled out to the right", 1, true, CRect(400, 10, 450, 30), true, &second},
        {"scrolled out above", 1, true, CRect(10, -40, 60, -20), true, &second},
        {"empty", 1, true, CRect(10, 10, 10, 30), true, &second},
    };
    // With numbers 1, 3 and 2 against second's 2, first wins, loses, and wins the tie by its place
    // in the tree. In the other cases first carries a number below 2 and would win by it, so
    // second getting the focus proves that first was passed over.
    for (const auto& c : cases) {
        CTabStopModule* firstStop = new CTabStopModule(&first, c.firstOrder, c.firstEnabled);
        CTabStopModule* secondStop = new CTabStopModule(&second, 2);
        first.SetRect(c.firstRect);
        first.SetEnable(c.firstItemEnabled);
        // The order matters: taking the focus away saves the item that had it, and the saved item
        // would come back before tab order numbers are looked at. Clearing the saved focus second
        // makes each case start from nothing.
        CItemsTestPeer::SetFocusItem(m_wnd, nullptr);
        CItemsTestPeer::ClearSavedFocus(m_wnd);

        FocusWindow();

        EXPECT_EQ(m_wnd.GetFocusItem(), c.expected) << c.name;
        delete firstStop;
        delete secondStop;
        first.SetEnable(true);
        first.SetRect(CRect(10, 10, 60, 30));
    }
}

TEST_F(DefaultTabStopTest, EqualNumbersGoToTheItemThatComesFirstInTheTree) {
    // first holds a child; second comes after first and its child.
    CItem child;
    // The tree order is now first, child, second: a parent, then its children, then its next
    // sibling.
    CreateChildren(first, {&child});
    child.SetRect(CRect(0, 0, 20, 10));
    child.SetFocusRight(true);
    const struct {
        const char* name;
        int firstOrder, childOrder, secondOrder;
        CItem* expected;
    } cases[] = {
        {"a parent before its child", 5, 5, 5, &first},
        {"a child before its parent's later sibling", -1, 5, 5, &child},
        {"a smaller number later in the tree", 5, 5, 4, &second},
    };
    // With 5, 5, 5 the tie goes to first. With -1, 5, 5 first drops out and child comes before
    // second. With 5, 5, 4 the smaller number beats any place in the tree.
    for (const auto& c : cases) {
        auto* firstStop = new CTabStopModule(&first, c.firstOrder);
        auto* childStop = new CTabStopModule(&child, c.childOrder);
        auto* secondStop = new CTabStopModule(&second, c.secondOrder);
        CItemsTestPeer::SetFocusItem(m_wnd, nullptr);
        CItemsTestPeer::ClearSavedFocus(m_wnd);
        FocusWindow();
        EXPECT_EQ(m_wnd.GetFocusItem(), c.expected) << c.name;
        CItemsTestPeer::SetFocusItem(m_wnd, nullptr);
        delete firstStop;
        delete childStop;
        delete secondStop;
    }
}

TEST_F(DefaultTabStopTest, HiddenItemsAndItemsWithoutModuleAreSkipped) {
    new CTabStopModule(&first, 1);
    // The only item with a number is now hidden, and second has the focus right but no module, so
    // no candidate is left and the focus item stays null.
    first.SetVisible(false);
    FocusWindow();
    EXPECT_EQ(m_wnd.GetFocusItem(), nullptr);
}

TEST_F(DefaultTabStopTest, AnItemWithoutFocusRightHandsTheFocusToItsParent) {
    CItem inner;
    CreateChildren(second, {&inner});
    inner.SetRect(CRect(0, 0, 20, 10));
    // Only inner has a number, so it is the one chosen; second has none and gets the focus purely
    // as the parent of the chosen item.
    new CTabStopModule(&inner, 1);
    FocusWindow();
    EXPECT_EQ(m_wnd.GetFocusItem(), &second);
}

TEST_F(DefaultTabStopTest, ASavedFocusItemComesBackInstead) {
    // By tab order first would win, being the only item with a number; second can therefore only
    // get the focus by having been saved.
    new CTabStopModule(&first, 1);
    CItemsTestPeer::SetFocusItem(m_wnd, &second);
    CItemsTestPeer::SetFocusItem(m_wnd, nullptr);  // saves second
    FocusWindow();
    EXPECT_EQ(m_wnd.GetFocusItem(), &second);
}

}  // namespace
