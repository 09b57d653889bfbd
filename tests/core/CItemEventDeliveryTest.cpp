// How CItem delivers each event of the interface to its hook modules and to
// itself: one row per event. Two modules M1 and M2 are attached in this
// order, so a forwarded event reaches M2 first.
#include "support/ItemTestSupport.h"

#include "core/CItemListViewColumnInfo.h"

#include "platform/CRRange.h"

#include <algorithm>
#include <iterator>

namespace {

// Selects how ExpectedLog builds the log a row must produce. Forward and ItemOnly rows call
// CItem's implementation by its qualified name, so CRecordingItem's override of that event is
// bypassed and the item adds no entry for it. That is why an ItemOnly row expects an empty log
// although the item was called.
enum class Delivery {
    Forward,          // CItem's implementation: every module, the newest first, nothing else
    ModulesThenItem,  // an internal handler: every module, then the item's own operation
    ItemOnly,         // CItem does not pass it on
    Special,          // CItem does more; the row gives the log
};

// Arguments the rows hand to the events.
struct CEventArgs {
    // A fresh set is built in each test body, so what a handler writes into an argument cannot
    // reach another row. Some rows pass the same rectangle or string twice, since the tests check
    // who is called and not with what.
    CRect rect{1, 2, 3, 4};
    CStringArray strings;
    CUIntArray numbers;
    CRRange<int> range{0, 1};
    CString text{L"text"};
    bool flag = true;
    int number = 0;
    CItemInterface::CPopupMenuInfo menu;
    CItemInterface::CToolTipInfo toolTip;
    CItemInterface::CEditBoxEndRequest endRequest{true, L"edit"};
    CItemsMsg msg;
    CItemPtrArray items;
    CItemListViewColumnInfo column;
};

// One row of the table. The event name serves as the text after the colon in log entries, as the
// suffix of the test name and as the value compared with the interface's list, so it has to be the
// exact identifier of the event.
struct CDeliveryCase {
    const char* event;
    Delivery delivery;
    // Raises the event on an item that is already created. The parent and the log are there for
    // the OnCreateEnd row, which destroys the item, empties the log and creates it again below the
    // same parent; the other rows leave both alone.
    std::function<void(CRecordingItem& item, CItem& parent, CEventArgs& args, CEventLog& log)> raise;
    // Entries in the order they must be recorded, written as tag, colon, event. ExpectedLog reads
    // them for Special rows alone; the macros leave the list empty.
    std::vector<std::string> specialLog;  // for Special rows
};

// Turns the name into both the text and the call, so the two cannot differ. The qualified call
// switches off virtual dispatch and runs CItem's implementation although the object is a
// CRecordingItem. The lambda captures nothing, so the arguments have to come from item or a, or be
// constants.
#define FORWARD(name, ...)                                                                   \
    CDeliveryCase {                                                                          \
#name, Delivery::Forward, [](CRecordingItem& item, CItem&, CEventArgs& a, CEventLog&) {    \
            (void)a;                                                                               \
            item.CItem::name(__VA_ARGS__);                                                         \
        },                                                                                         \
        {} \
    }
// Makes the same qualified call as FORWARD but expects silence: a module that hears the event
// fails the row. CasesThatReachModules leaves these rows out of the deletion suite.
#define ITEM_ONLY(name, ...)                                                                 \
    CDeliveryCase {                                                                          \
#name, Delivery::ItemOnly, [](CRecordingItem& item, CItem&, CEventArgs& a, CEventLog&) {   \
            (void)a;                                                                               \
            item.CItem::name(__VA_ARGS__);                                                         \
        },                                                                                         \
        {} \
    }
// Takes statements instead of call arguments; being variadic, it accepts commas in them. The event
// is raised by an operation that leads to it, such as Destroy for OnDestroy, so the virtual call
// reaches the item's override, which adds the third entry.
#define HANDLER(name, ...)                                                                   \
    CDeliveryCase {                                                                          \
#name, Delivery::ModulesThenItem,                                                          \
            [](CRecordingItem& item, CItem& parent, CEventArgs& a, CEventLog& log) {               \
                (void)item, (void)parent, (void)a, (void)log;                                      \
                __VA_ARGS__;                                                                       \
            },                                                                                     \
            {} \
    }

// Rows stand in the order of the interface's own list, which HasOneRowPerEvent compares element by
// element, so a new event needs its row at the matching place. The OnCreateEnd row gets an item
// that was already created: it destroys it first and clears the log, which drops the OnDestroy
// entries of that step.
std::vector<CDeliveryCase> DeliveryCases() {
    return {
        HANDLER(OnCreateEnd, item.Destroy(); log.clear(); item.Create(&parent)),
            HANDLER(OnDestroy, item.Destroy()), FORWARD(OnRegistedChildItem, &item),
            FORWARD(OnChangeEnabledInherit), FORWARD(OnChangedPosition, true), FORWARD(OnChangedSize, false),
            {"OnChangedRect",
             Delivery::Special,
             [](CRecordingItem& item, CItem&, CEventArgs&, CEventLog&) { item.CItem::OnChangedRect(); },
             {"M2:OnChangedRect", "M1:OnChangedRect", "item:OnChangedRectFinished"}},
            FORWARD(OnChangedRectFinished),
            {"OnChangedParentRect",
             Delivery::Special,
             [](CRecordingItem& item, CItem&, CEventArgs&, CEventLog&) {
                 // A qualified call as in FORWARD, so the item's override stays out of the log and
                 // just the two modules are expected. The OnChangedRect row above is called the
                 // same way, yet ends with an item entry, because CItem raises
                 // OnChangedRectFinished as a virtual call of its own.
                 item.CItem::OnChangedParentRect(false);
             },
             {"M2:OnChangedParentRect", "M1:OnChangedParentRect"}},
            FORWARD(OnSetFocus), FORWARD(OnKillFocus), FORWARD(OnShowItem), FORWARD(OnDrawableChanged),
            FORWARD(OnColorDepthChanged, 7),
            {"OnLButtonDown",
             Delivery::Special,
             [](CRecordingItem& item, CItem&, CEventArgs&, CEventLog&) { CItemsTestPeer::LButtonDown(item); },
             {"M2:OnMouseButtonEvent", "M1:OnMouseButtonEvent", "item:OnMouseButtonEvent", "M2:OnLButtonDown",
              "M1:OnLButtonDown", "item:OnLButtonDown"}},
            {"OnLButtonUp",
             Delivery::Special,
             [](CRecordingItem& item, CItem&, CEventArgs&, CEventLog&) { CItemsTestPeer::LButtonUp(item); },
             {"M2:OnMouseButtonEvent", "M1:OnMouseButtonEvent", "item:OnMouseButtonEvent", "M2:OnLButtonUp",
              "M1:OnLButtonUp", "item:OnLButtonUp"}},
            {"OnLButtonDblClk",
             Delivery::Special,
             [](CRecordingItem& item, CItem&, CEventArgs&, CEventLog&) {
                 // One double click gives two rounds: OnMouseButtonEvent to M2, M1 and the item,
                 // then OnLButtonDblClk to the same three, six entries in all. The other button
                 // rows follow this pattern.
                 CItemsTestPeer::LButtonDblClk(item);
             },
             {"M2:OnMouseButtonEvent", "M1:OnMouseButtonEvent", "item:OnMouseButtonEvent",
              "M2:OnLButtonDblClk", "M1:OnLButtonDblClk", "item:OnLButtonDblClk"}},
            {"OnRButtonDown",
             Delivery::Special,
             [](CRecordingItem& item, CItem&, CEventArgs&, CEventLog&) { CItemsTestPeer::RButtonDown(item); },
             {"M2:OnMouseButtonEvent", "M1:OnMouseButtonEvent", "item:OnMouseButtonEvent", "M2:OnRButtonDown",
              "M1:OnRButtonDown", "item:OnRButtonDown"}},
            {"OnRButtonUp",
             Delivery::Special,
             [](CRecordingItem& item, CItem&, CEventArgs&, CEventLog&) { CItemsTestPeer::RButtonUp(item); },
             {"M2:OnMouseButtonEvent", "M1:OnMouseButtonEvent", "item:OnMouseButtonEvent", "M2:OnRButtonUp",
              "M1:OnRButtonUp", "item:OnRButtonUp"}},
            HANDLER(OnMouseMove, CItemsTestPeer::MouseMove(item)), FORWARD(OnMouseHover),
            FORWARD(OnMouseIn, CPoint(1, 1), nullptr), FORWARD(OnMouseOut, nullptr), ITEM_ONLY(OnTouchIn),
            ITEM_ONLY(OnTouchOut),
            {"OnMouseButtonEvent",
             Delivery::Special,
             [](CRecordingItem& item, CItem&, CEventArgs&, CEventLog&) { CItemsTestPeer::RButtonUp(item); },
             {"M2:OnMouseButtonEvent", "M1:OnMouseButtonEvent", "item:OnMouseButtonEvent", "M2:OnRButtonUp",
              "M1:OnRButtonUp", "item:OnRButtonUp"}},
            {"OnGetMouseCursor",
             Delivery::Special,
             [](CRecordingItem& item, CItem&, CEventArgs&, CEventLog&) { item.CItem::OnGetMouseCursor(); },
             {"M2:OnGetMouseCursor", "M1:OnGetMouseCursor"}},
            {"OnDraw",
             Delivery::Special,
             [](CRecordingItem& item, CItem&, CEventArgs& a, CEventLog&) {
                 // Both modules must hear the event even though the first argument is null.
                 item.CItem::OnDraw(nullptr, a.rect, a.rect);
             },
             {"M2:OnDraw", "M1:OnDraw"}},
            FORWARD(OnDrawAfterChildDraw, nullptr, a.rect, a.rect), FORWARD(OnCaptureChanged),
            {"OnKeyDown",
             Delivery::Special,
             [](CRecordingItem& item, CItem&, CEventArgs&, CEventLog&) { item.CItem::OnKeyDown('A', 1, 0); },
             {"M2:OnKeyDown", "M1:OnKeyDown"}},
            {"OnChildKeyDownNotify",
             Delivery::Special,
             [](CRecordingItem& item, CItem&, CEventArgs&, CEventLog&) {
                 // Goes through the peer and not through a qualified call, so the item's override
                 // is reached and adds the last entry. The OnKeyDown row before it calls CItem
                 // directly and ends with M1.
                 CItemsTestPeer::ChildKeyDownNotify(item);
             },
             {"M2:OnChildKeyDownNotify", "M1:OnChildKeyDownNotify", "item:OnChildKeyDownNotify"}},
            FORWARD(OnContextMenu, CPoint(2, 2)),
            {"OnNotifyMessage",
             Delivery::Special,
             [](CRecordingItem& item, CItem&, CEventArgs& a, CEventLog&) {
                 // A default-built message is enough, as the row checks the receivers and not the
                 // content.
                 item.CItem::OnNotifyMessage(a.msg);
             },
             {"M2:OnNotifyMessage", "M1:OnNotifyMessage"}},
            FORWARD(OnToolTipProc, CPoint(1, 1), a.toolTip), ITEM_ONLY(OnModalItem),
            ITEM_ONLY(OnEndModalItem, 1), ITEM_ONLY(OnDrawModalItemBegin, nullptr, a.rect),
            ITEM_ONLY(OnDragEnter, nullptr, 0, CPoint()), ITEM_ONLY(OnDragOver, nullptr, 0, CPoint()),
            ITEM_ONLY(OnDrop, nullptr, 0, CPoint()), ITEM_ONLY(OnDragLeave),
            ITEM_ONLY(OnDragMove, nullptr, 0, CPoint()), FORWARD(OnDragPeriodic, nullptr),
            FORWARD(OnTimer, 3), FORWARD(OnTextBoxChangeText),
            FORWARD(OnEditBoxGetStringCandidate, a.strings), FORWARD(OnEditBoxShowEditBox, true),
            FORWARD(OnEditBoxEndEditBox, false), ITEM_ONLY(OnEditBoxNotifyWMCOMMAND, 1, 2),
            FORWARD(OnEditBoxEndRequest, a.endRequest), FORWARD(OnClick, 0, CPoint(1, 1)),
            FORWARD(OnLButtonPeriodicBegin), FORWARD(OnLButtonPeriodic), FORWARD(OnChangeState),
            {"OnGetItemStateText",
             Delivery::Special,
             [](CRecordingItem& item, CItem&, CEventArgs&, CEventLog&) { item.CItem::GetItemStateText(); },
             {"M2:OnGetItemStateText", "M1:OnGetItemStateText"}},
            FORWARD(OnCheckBoxClick), FORWARD(OnChangeCheck), FORWARD(OnColumnHeaderColumnAdded, &item),
            FORWARD(OnColumnHeaderChangedColumnRect), FORWARD(OnColumnHeaderChangedStatus, a.strings),
            FORWARD(OnColumnHeaderResizeAreaDoubleClick, a.text),
            FORWARD(OnColumnHeaderIsPermitOrderChangeDrag, a.text, a.flag),
            FORWARD(OnColumnHeaderIsPermitOrderChange, 1, a.strings, a.flag),
            FORWARD(OnColumnHeaderOrderChanged, 1, a.strings, a.range, a.numbers),
            FORWARD(OnColumnHeaderContextMenu, a.menu, a.flag),
            FORWARD(OnColumnHeaderChevronMenu, a.menu, a.flag), ITEM_ONLY(OnListViewChangedView, true),
            FORWARD(OnListViewElementsCreated, a.items), FORWARD(OnListViewNeedMapSizeChanged),
            FORWARD(OnListViewEditOperation, 1, CPoint(1, 1)), FORWARD(OnListViewChangedViewMode),
            FORWARD(OnListViewElementDrawBegin, nullptr, a.rect, a.rect),
            FORWARD(OnListViewElementDraw, nullptr, a.rect, a.rect, a.column),
            FORWARD(OnListViewElementDrawEnd, nullptr, a.rect, a.rect),
            ITEM_ONLY(OnListViewColumnResizeAreaDoubleClick, a.text, a.number),
            FORWARD(OnListBoxAddString, 0, a.text, a.text), FORWARD(OnComboBoxAddString, 0, a.text, a.text),
            {"OnChangedFont",
             Delivery::Special,
             [](CRecordingItem& item, CItem&, CEventArgs&, CEventLog&) { item.CItem::OnChangedFont(); },
             {"M2:OnChangedFont", "M1:OnChangedFont"}},
            ITEM_ONLY(OnFadeInBegin), ITEM_ONLY(OnFadeOutBegin), ITEM_ONLY(OnFadeInEnd, false),
            ITEM_ONLY(OnFadeOutEnd, true), FORWARD(OnChangedMoveEnable), FORWARD(OnMoveBegin),
            FORWARD(OnMoveEnd, true), FORWARD(OnScrollViewMapSizeChanged),
            FORWARD(OnScrollViewChangedView, true), FORWARD(OnScrollViewExtentSelectChanged),
            ITEM_ONLY(OnScrollViewExtentSelectItemCreated), FORWARD(OnListBoxSelectChanged, true),
            FORWARD(OnSliderPositionChanged, false), FORWARD(OnSliderUserOperationEnd),
            FORWARD(OnScrollBarPositionChanged, true), FORWARD(OnScrollBarUserOperationEnd),
            FORWARD(OnComboBoxSelectChanged, true), FORWARD(OnGroupElementSelectChanged, true),
            FORWARD(OnGroupElementCursorChanged, false), ITEM_ONLY(OnGroupManagerReleaseElement, 1, 2),
            FORWARD(OnGroupManagerSelectChanged, a.numbers, true), FORWARD(OnGroupManagerCursorChanged, true),
            FORWARD(OnGroupManagerElementOrderChanged, 1, a.numbers, a.range, a.numbers),
            ITEM_ONLY(OnGroupManagerIsSelectable, 1), ITEM_ONLY(OnGroupManagerProcKeyDown, 'A', 1, 0),
            FORWARD(OnTabOrderPreProcess, a.flag, 'A', 1, 0),
    };
}

#undef FORWARD
#undef ITEM_ONLY
#undef HANDLER

// Derives the log from the kind of delivery. OnTimer, a Forward row, gives M2:OnTimer, M1:OnTimer;
// OnMouseMove, a ModulesThenItem row, gives the same two for its name and then item:OnMouseMove.
std::vector<std::string> ExpectedLog(const CDeliveryCase& c) {
    const std::string event = c.event;
    switch (c.delivery) {
        case Delivery::Forward:
            return {"M2:" + event, "M1:" + event};
        case Delivery::ModulesThenItem:
            return {"M2:" + event, "M1:" + event, "item:" + event};
        case Delivery::ItemOnly:
            return {};
        case Delivery::Special:
            return c.specialLog;
    }
    // Reached just for a value outside the enumerators; it gives the function a result on that
    // path too.
    return {};
}

class EventDeliveryTest : public ItemWindowTest, public ::testing::WithParamInterface<CDeliveryCase> {};

// Compares the whole log, so a missing, an extra or a reordered entry fails the row.
TEST_P(EventDeliveryTest, ReachesModulesAndItemInTheOrderOfItsDeliveryKind) {
    const CDeliveryCase& c = GetParam();
    CEventLog log;
    CRecordingItem item("item", &log);
    // Makes the item's overrides record without passing the event on to the modules. Otherwise the
    // OnChangedRect row would go on after item:OnChangedRectFinished with the modules' entries for
    // the same event.
    item.m_forward = false;
    CRecordingModule::Attach(&item, "M1", &log);
    CRecordingModule::Attach(&item, "M2", &log);
    CreateChildren(m_base, {&item});
    CEventArgs args;
    // Creating the item has already been recorded, its OnCreateEnd for instance; what a row
    // expects starts here.
    log.clear();

    c.raise(item, m_base, args, log);

    EXPECT_EQ(log, ExpectedLog(c));
}

// A module that deletes its item while the event is delivered: the modules
// that would come later and the item itself hear nothing more, and nothing
// touches the deleted item (the sanitizer build checks that).
class ItemDeletedDuringDeliveryTest : public ItemWindowTest,
                                      public ::testing::WithParamInterface<CDeliveryCase> {};

TEST_P(ItemDeletedDuringDeliveryTest, EndsTheDeliveryAtOnce) {
    const CDeliveryCase& c = GetParam();
    CEventLog log;
    // A plain pointer, because M2 deletes the item in the middle of the test and an owner would
    // delete it a second time.
    auto* item = new CRecordingItem("item", &log);
    item->m_forward = false;
    CRecordingModule::Attach(item, "M1", &log);
    // M2 is the one that acts because it hears events first: that leaves both M1 and the item as
    // receivers that must stay silent afterwards.
    CRecordingModule* m2 = CRecordingModule::Attach(item, "M2", &log);
    CreateChildren(m_base, {item});
    CEventArgs args;
    const std::string event = c.event;
    // Runs inside the delivery, while CItem is still walking its modules. The action fires on the
    // row's event alone, so earlier events of the same operation pass normally. Nothing may use
    // the item after the delete.
    m2->m_action = [item, event](const std::string& received) {
        if (received == event) delete item;
    };
    log.clear();

    c.raise(*item, m_base, args, log);

    // After M2's turn only the destruction of the item is heard (its OnDestroy
    // to the modules, unless the event was OnDestroy itself).
    const auto turn = std::find(log.begin(), log.end(), "M2:" + event);
    // Without this check a row whose event missed M2 would leave the item alive and send std::next
    // past the end of the log.
    ASSERT_NE(turn, log.end());
    // Entries before M2's turn are not examined. In the OnLButtonDown row the OnMouseButtonEvent
    // round comes first and is complete; in the OnMouseButtonEvent row the item dies at the first
    // entry, so the OnRButtonUp round must not follow.
    for (auto entry = std::next(turn); entry != log.end(); ++entry) {
        // In the OnDestroy row the item is already ending when it is deleted, so even one more
        // entry fails here: OnDestroy must not be announced twice.
        EXPECT_NE(event, "OnDestroy") << *entry;
        EXPECT_TRUE(*entry == "M2:OnDestroy" || *entry == "M1:OnDestroy") << *entry;
    }
    // The item was the base item's one child, so its deletion must also have taken it out of the
    // parent's list.
    EXPECT_EQ(m_base.GetChildItems().GetSize(), 0);
}

// GoogleTest needs parameter names that are unique and made of letters, digits and underscores.
// Event identifiers meet that as long as no event has two rows.
std::string CaseName(const ::testing::TestParamInfo<CDeliveryCase>& info) {
    return info.param.event;
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, EventDeliveryTest, ::testing::ValuesIn(DeliveryCases()), CaseName);

// An ItemOnly row would never reach M2, so its deletion would not happen and the check for M2's
// turn would fail.
std::vector<CDeliveryCase> CasesThatReachModules() {
    std::vector<CDeliveryCase> cases;
    for (const CDeliveryCase& c : DeliveryCases()) {
        if (c.delivery != Delivery::ItemOnly) cases.push_back(c);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryEventModulesHear, ItemDeletedDuringDeliveryTest,
                         ::testing::ValuesIn(CasesThatReachModules()), CaseName);

// The table covers the interface.
TEST(EventDeliveryTable, HasOneRowPerEvent) {
    std::vector<std::string> events;
// Applied to the interface's event list, it keeps the name of an entry and drops the return type,
// the parameters and the arguments.
#define ITEMS_TEST_NAME(ret, name, params, args) events.push_back(#name);
    ITEMS_TEST_EVENTS(ITEMS_TEST_NAME)
#undef ITEMS_TEST_NAME
    std::vector<std::string> rows;
    for (const CDeliveryCase& c : DeliveryCases()) rows.push_back(c.event);
    // Equal vectors mean the same events in the same order, so a forgotten, doubled or misplaced
    // row shows up here.
    EXPECT_EQ(rows, events);
}

}  // namespace
