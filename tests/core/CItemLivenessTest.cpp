// An item destroyed or deleted from inside each kind of handler: the path
// that called the handler touches nothing of the dead item afterwards (the
// sanitizer build catches any touch), the window keeps no reference to it,
// and the dead item hears nothing more than its destruction tells it
// (OnDestroy, and OnCaptureChanged when it held the capture).
//
// The tree of every case, each with one hook module tagged "m" + its name:
//   base
//   └── parent
//       ├── item         (the item the trigger is aimed at)
//       │   └── child    (hears its parent's rectangle changes)
//       └── sibling
#include "support/ItemTestSupport.h"

#include <algorithm>

namespace {

// The item that dies is chosen apart from the item the trigger is aimed at, so a handler may also
// kill the parent, child or sibling of the item being served.
enum class Victim { Item, Parent, Child, Sibling };
// Destroyed calls Destroy() and keeps the C++ object, so its state can still be checked. Deleted
// frees the object too, so any later read or write through an old pointer touches freed memory.
enum class Fate { Destroyed, Deleted };

// The four items are owned through raw pointers. A null slot means the item was already deleted.
// All items and their modules write to the one log, so its order is the order of events across the
// whole tree.
struct CTree {
    CEventLog log;
    CRecordingItem* parent = nullptr;
    CRecordingItem* item = nullptr;
    CRecordingItem* child = nullptr;
    CRecordingItem* sibling = nullptr;

    // Returns a reference to the pointer itself, so the caller can null the slot before deleting
    // what it pointed to.
    CRecordingItem*& Slot(Victim victim) {
        switch (victim) {
            case Victim::Item:
                return item;
            case Victim::Parent:
                return parent;
            case Victim::Child:
                return child;
            case Victim::Sibling:
                break;
        }
        return sibling;
    }
};

// One row of the trigger table. The test calls prepare before the killing hooks are installed and
// run afterwards, so only events raised by run can kill the victim.
struct CTrigger {
    const char* name;
    const char* event;  // the victim dies the first time anybody receives it
    // A deleted victim's slot is null once the hook has fired, so a body with several steps puts
    // the call meant to raise the event last and reads no slot after it.
    std::function<void(CTree& tree, CItemsWnd& wnd, CItem& base)> run;
    // Before anybody acts.
    std::function<void(CTree& tree, winapi::harness::HeadlessHarness& harness)> prepare =
        [](CTree&, winapi::harness::HeadlessHarness&) {};
};

// Names become part of the test names and so must be unique. Events may repeat: three rows wait
// for OnDrawableChanged but reach it by hiding the item, hiding its parent or moving it under
// another parent.
std::vector<CTrigger> Triggers() {
    return {
        {"LButtonDown", "OnLButtonDown",
         [](CTree& t, CItemsWnd&, CItem&) { CItemsTestPeer::LButtonDown(*t.item); }},
        {"LButtonDownCaptures", "OnMouseButtonEvent",
         [](CTree& t, CItemsWnd&, CItem&) {
             // The same press as in the first row, but with capture on press switched on, and the
             // victim dies at OnMouseButtonEvent instead of OnLButtonDown.
             t.item->SetLButtonDownMouseCapture(true);
             CItemsTestPeer::LButtonDown(*t.item);
         }},
        {"LButtonUp", "OnLButtonUp",
         [](CTree& t, CItemsWnd&, CItem&) {
             // The item holds the capture when the button goes up, so the victim can die while the
             // window still has a captured item to let go of.
             t.item->CaptureOn();
             CItemsTestPeer::LButtonUp(*t.item);
         }},
        {"LButtonDblClk", "OnLButtonDblClk",
         [](CTree& t, CItemsWnd&, CItem&) { CItemsTestPeer::LButtonDblClk(*t.item); }},
        {"RButtonDown", "OnRButtonDown",
         [](CTree& t, CItemsWnd&, CItem&) { CItemsTestPeer::RButtonDown(*t.item); }},
        {"RButtonUp", "OnRButtonUp",
         [](CTree& t, CItemsWnd&, CItem&) { CItemsTestPeer::RButtonUp(*t.item); }},
        {"MouseMove", "OnMouseMove",
         [](CTree& t, CItemsWnd&, CItem&) { CItemsTestPeer::MouseMove(*t.item); }},
        {"KeyDown", "OnKeyDown", [](CTree& t, CItemsWnd&, CItem&) { CItemsTestPeer::KeyDown(*t.item); }},
        {"KeyUpTheTree", "OnChildKeyDownNotify",
         [](CTree& t, CItemsWnd&, CItem&) { CItemsTestPeer::KeyDown(*t.item); }},
        {"FocusMovesAway", "OnKillFocus",
         [](CTree& t, CItemsWnd& wnd, CItem&) {
             // Both items need the right to the focus first. The item then takes it, and
             // OnKillFocus is expected when the sibling takes it over.
             t.item->SetFocusRight(true);
             t.sibling->SetFocusRight(true);
             t.item->SetFocus();
             t.sibling->SetFocus();
             (void)wnd;
         }},
        {"FocusArrives", "OnSetFocus",
         [](CTree& t, CItemsWnd&, CItem&) {
             // The focus comes by way of a mouse press here, so the death falls in the middle of
             // button handling and not in a plain SetFocus call.
             t.item->SetFocusRight(true);
             CItemsTestPeer::LButtonDown(*t.item);
         }},
        {"CaptureLost", "OnCaptureChanged",
         [](CTree& t, CItemsWnd&, CItem&) {
             t.item->CaptureOn();
             t.item->CaptureOff();
         }},
        {"Moved", "OnChangedPosition",
         [](CTree& t, CItemsWnd&, CItem&) { t.item->SetRect(CRect(5, 5, 25, 25)); }},
        {"Resized", "OnChangedSize",
         [](CTree& t, CItemsWnd&, CItem&) { t.item->SetRect(CRect(0, 0, 30, 30)); }},
        {"RectChanged", "OnChangedRect",
         [](CTree& t, CItemsWnd&, CItem&) { t.item->SetRect(CRect(5, 5, 25, 25)); }},
        {"ParentRectChanged", "OnChangedParentRect",
         [](CTree& t, CItemsWnd&, CItem&) { t.item->SetRect(CRect(5, 5, 25, 25)); }},
        {"RectFinished", "OnChangedRectFinished",
         [](CTree& t, CItemsWnd&, CItem&) { t.item->SetRect(CRect(5, 5, 25, 25)); }},
        {"Hidden", "OnDrawableChanged", [](CTree& t, CItemsWnd&, CItem&) { t.item->SetVisible(false); }},
        {"ParentHidden", "OnDrawableChanged",
         [](CTree& t, CItemsWnd&, CItem&) { t.parent->SetVisible(false); }},
        {"Shown", "OnShowItem", [](CTree& t, CItemsWnd&, CItem&) { t.item->SetVisible(false); }},
        {"Disabled", "OnChangeEnabledInherit",
         [](CTree& t, CItemsWnd&, CItem&) { t.parent->SetEnable(false); }},
        {"DisabledWhileCaptured", "OnCaptureChanged",
         [](CTree& t, CItemsWnd&, CItem&) {
             // The capture sits on the child while the item above it is disabled, so the loss is
             // caused from one level up the tree.
             t.child->CaptureOn();
             t.item->SetEnable(false);
         }},
        {"ColorDepth", "OnColorDepthChanged",
         [](CTree& t, CItemsWnd&, CItem&) { t.item->SetColorDepth(10, true); }},
        {"FontChanged", "OnChangedFont", [](CTree& t, CItemsWnd&, CItem&) { t.parent->SetFontHeight(-30); }},
        {"ColourChanged", "OnChangedFont",
         [](CTree& t, CItemsWnd&, CItem&) { t.parent->SetTextColor(RGB(1, 2, 3)); }},
        {"MoveSwitch", "OnChangedMoveEnable",
         [](CTree& t, CItemsWnd&, CItem&) { t.item->SetMoveEnable(false); }},
        {"Timer", "OnTimer", [](CTree& t, CItemsWnd&, CItem&) { t.item->OnTimer(1); }},
        {"DragPeriodicForwarded", "OnDragPeriodic",
         [](CTree& t, CItemsWnd&, CItem&) { t.item->OnDragPeriodic(nullptr); }},
        {"Click", "OnClick", [](CTree& t, CItemsWnd&, CItem&) { t.item->OnClick(0, CPoint(1, 1)); }},
        {"PostedMessage", "OnNotifyMessage",
         [](CTree& t, CItemsWnd&, CItem&) {
             // Two messages are queued before either is delivered. If handling the first kills the
             // sibling or the parent, the second is still waiting for an item that is already
             // dead.
             CItemsMsg msg;
             t.item->PostMessageW(msg, 0);
             t.sibling->PostMessageW(msg, 0);
             // Pumping inside run delivers the messages while the hooks are still installed and
             // the test's locals are alive.
             PumpMessages();
         }},
        {"ChildCreated", "OnRegistedChildItem",
         [](CTree& t, CItemsWnd&, CItem&) {
             // This item is a local, so its destructor runs after the hook, possibly when the item
             // it was created under is already gone.
             CItem late;
             late.Create(t.item);
         }},
        {"CreateEnd", "OnCreateEnd",
         [](CTree& t, CItemsWnd&, CItem&) {
             // The tree was created before the hooks existed, so the item has to be created again
             // to raise OnCreateEnd under them. Destroying it first also takes its child out of
             // the window.
             t.item->Destroy();
             t.item->Create(t.parent);
         }},
        {"Destroyed", "OnDestroy", [](CTree& t, CItemsWnd&, CItem&) { t.item->Destroy(); }},
        {"ParentDestroyed", "OnDestroy", [](CTree& t, CItemsWnd&, CItem&) { t.parent->Destroy(); }},
        {"Reparented", "OnDrawableChanged",
         [](CTree& t, CItemsWnd&, CItem&) { t.item->SetParentItem(t.sibling); },
         [](CTree& t, winapi::harness::HeadlessHarness&) { t.sibling->SetVisible(false); }},
        {"DragEnter", "OnDragEnter",
         [](CTree& t, CItemsWnd&, CItem&) {
             CItemsTestPeer::DragEnter(*t.item, {3, 3});
         },
         [](CTree& t, winapi::harness::HeadlessHarness&) {
             // Set in prepare so that neither call can trigger the hook. The parent is also made a
             // receiver of its child's drag events, which gives the event more than one possible
             // listener.
             t.item->SetDropTarget(true);
             t.parent->SetReceiveChildDragDropEvent(true);
         }},
        {"DragMove", "OnDragMove",
         [](CTree& t, CItemsWnd&, CItem&) {
             // Three rows make this same drag-over call and differ in the event at which the
             // victim dies: OnDragMove here, OnDragPeriodic and OnDragOver below. The one path is
             // thus interrupted at different stages.
             CItemsTestPeer::DragOver(*t.item, {3, 3});
         },
         [](CTree& t, winapi::harness::HeadlessHarness&) {
             t.item->SetDropTarget(true);
             t.parent->SetReceiveChildDragDropEvent(true);
         }},
        {"DragHoverPeriodic", "OnDragPeriodic",
         [](CTree& t, CItemsWnd&, CItem&) {
             CItemsTestPeer::DragOver(*t.item, {3, 3});
         },
         [](CTree& t, winapi::harness::HeadlessHarness& harness) {
             t.item->SetDropTarget(true);
             t.parent->SetReceiveChildDragDropEvent(true);
             harness.Advance(250);  // a periodic event is due on the next drag-over
         }},
        {"DragOver", "OnDragOver",
         [](CTree& t, CItemsWnd&, CItem&) {
             CItemsTestPeer::DragOver(*t.item, {3, 3});
         },
         [](CTree& t, winapi::harness::HeadlessHarness&) {
             t.item->SetDropTarget(true);
             t.parent->SetReceiveChildDragDropEvent(true);
         }},
        {"Drop", "OnDrop",
         [](CTree& t, CItemsWnd&, CItem&) {
             CItemsTestPeer::Drop(*t.item, {3, 3});
         },
         [](CTree& t, winapi::harness::HeadlessHarness&) {
             t.item->SetDropTarget(true);
             t.parent->SetReceiveChildDragDropEvent(true);
         }},
        {"DragLeave", "OnDragLeave", [](CTree& t, CItemsWnd&, CItem&) { CItemsTestPeer::DragLeave(*t.item); },
         [](CTree& t, winapi::harness::HeadlessHarness&) {
             t.item->SetDropTarget(true);
             t.parent->SetReceiveChildDragDropEvent(true);
         }},
        {"Hover", "OnMouseHover",
         [](CTree& t, CItemsWnd& wnd, CItem&) {
             t.item->SetMouseHover(400);
             // The window is told directly which item is under the mouse, and the hover is then
             // delivered by hand, so the case needs no mouse movement or waiting.
             CItemsTestPeer::SetOnMouseItem(wnd, t.item);
             CItemsTestPeer::DeliverMouseHover(wnd);
         }},
    };
}

struct CLivenessCase {
    CTrigger trigger;
    Victim victim;
    Fate fate;
};

const char* VictimName(Victim victim) {
    switch (victim) {
        case Victim::Item:
            return "item";
        case Victim::Parent:
            return "parent";
        case Victim::Child:
            return "child";
        case Victim::Sibling:
            break;
    }
    return "sibling";
}

// Builds the full product of triggers, victims and fates: each trigger gives 4 x 2 = 8 cases,
// including ones whose event is never reached and which the test then skips.
std::vector<CLivenessCase> LivenessCases() {
    std::vector<CLivenessCase> cases;
    for (const CTrigger& trigger : Triggers()) {
        for (Victim victim : {Victim::Item, Victim::Parent, Victim::Child, Victim::Sibling}) {
            for (Fate fate : {Fate::Destroyed, Fate::Deleted}) cases.push_back({trigger, victim, fate});
        }
    }
    return cases;
}

class ItemLivenessTest : public ItemWindowTest, public ::testing::WithParamInterface<CLivenessCase> {
protected:
    void TearDown() override {
        // The actions refer to the test body's locals.
        for (CRecordingItem* item : {m_tree.child, m_tree.item, m_tree.sibling, m_tree.parent}) {
            if (!item) continue;
            // Deleting an item can itself raise events such as OnDestroy, so the hooks are cleared
            // on all surviving items, and on their modules, before the first delete.
            item->m_action = nullptr;
            CRecordingModule::GetModule(item)->m_action = nullptr;
        }
        // Children go before their parents, and all of them before the base fixture is torn down.
        // Deleting a null slot does nothing.
        for (CRecordingItem* item : {m_tree.child, m_tree.item, m_tree.sibling, m_tree.parent}) delete item;
        ItemWindowTest::TearDown();
    }

    // The item is only allocated here and joins the window later through CreateChildren. The
    // fixture owns it through the slot it is stored in.
    CRecordingItem* NewItem(const std::string& tag) {
        auto* item = new CRecordingItem(tag, &m_tree.log);
        CRecordingModule::Attach(item, "m" + tag, &m_tree.log);
        return item;
    }

    // The tags of the victim and of what dies with it.
    std::vector<std::string> TagsDyingWith(Victim victim) const {
        // Follows the tree downwards: the parent takes all four items with it, the item takes its
        // child, and the two leaves die alone. It must be kept in step with the tree built in the
        // test.
        switch (victim) {
            case Victim::Parent:
                return {"parent", "item", "child", "sibling"};
            case Victim::Item:
                return {"item", "child"};
            case Victim::Child:
                return {"child"};
            case Victim::Sibling:
                break;
        }
        return {"sibling"};
    }

    CTree m_tree;
};

TEST_P(ItemLivenessTest, NothingTouchesTheDeadItemAfterItsHandler) {
    const CLivenessCase& c = GetParam();
    m_tree.parent = NewItem("parent");
    m_tree.item = NewItem("item");
    m_tree.child = NewItem("child");
    m_tree.sibling = NewItem("sibling");
    // The tree is created from the top down, so each parent already exists in the window when its
    // children are created.
    CreateChildren(m_base, {m_tree.parent});
    CreateChildren(*m_tree.parent, {m_tree.item, m_tree.sibling});
    CreateChildren(*m_tree.item, {m_tree.child});
    m_tree.parent->SetRect(CRect(0, 0, 200, 200));
    // The later rectangles are chosen against this one: (5, 5, 25, 25) keeps the 20 by 20 size and
    // changes only the position, while (0, 0, 30, 30) keeps the corner and changes only the size.
    m_tree.item->SetRect(CRect(0, 0, 20, 20));
    m_tree.child->SetRect(CRect(1, 1, 5, 5));
    m_tree.sibling->SetRect(CRect(50, 50, 60, 60));
    // The child asks to be told of its parent's rectangle changes, which the case waiting for
    // OnChangedParentRect depends on.
    m_tree.child->SetNotifyOnChangeParentRect(true);

    c.trigger.prepare(m_tree, harness);
    CRecordingItem* victim = m_tree.Slot(c.victim);
    // The pointer and serial are saved while the victim is alive. For a deleted victim they serve
    // only as values to look up, since the object can no longer be asked.
    const WORD victimSerial = victim->GetSerial();
    bool acted = false;
    // Every hook gets its own copy of this lambda, but all copies share acted by reference, so
    // only the first receipt among the four items and their modules kills the victim.
    auto act = [&, event = std::string(c.trigger.event)](const std::string& received) {
        if (acted || received != event) return;
        // Set before the kill because destruction raises events of its own. When the awaited event
        // is OnDestroy, the hook would otherwise enter itself again.
        acted = true;
        m_tree.log.push_back("ACT");
        if (c.fate == Fate::Destroyed) {
            victim->Destroy();
            return;
        }
        CRecordingItem* dying = m_tree.Slot(c.victim);
        // The slot is nulled before the delete, so neither code running during destruction nor
        // TearDown can reach the object through it. The delete stays last because it may free the
        // very hook that is running, along with its captures.
        m_tree.Slot(c.victim) = nullptr;
        delete dying;
    };
    for (CRecordingItem* item : {m_tree.parent, m_tree.item, m_tree.child, m_tree.sibling}) {
        item->m_action = act;
        CRecordingModule::GetModule(item)->m_action = act;
    }
    // Drops what creation, layout and prepare have logged, so the log starts with the trigger.
    m_tree.log.clear();

    c.trigger.run(m_tree, m_wnd, m_base);

    // Without this a case whose event never came would pass the checks for a victim that had not
    // died, or fail them for no reason.
    if (!acted) GTEST_SKIP() << "the trigger does not reach " << c.trigger.event << " here";
    EXPECT_FALSE(m_wnd.HoldsItem(victim));
    EXPECT_FALSE(m_wnd.IsCreatedCItem(victim, victimSerial));
    // Only a destroyed victim may be dereferenced here. A deleted one is checked solely through
    // the window.
    if (c.fate == Fate::Destroyed) {
        EXPECT_FALSE(victim->IsCreated());
        EXPECT_EQ(victim->GetParentItem(), nullptr);
    }
    // Whatever the victim heard before the ACT mark is legitimate, so the scan starts there.
    const auto actAt = std::find(m_tree.log.begin(), m_tree.log.end(), "ACT");
    for (auto entry = actAt; entry != m_tree.log.end(); ++entry) {
        for (const std::string& tag : TagsDyingWith(c.victim)) {
            for (const std::string& who : {tag, "m" + tag}) {
                // Matches only at the start of the entry and includes the colon, so
                // "mitem:OnDestroy" counts for the module tag "mitem" and not for "item".
                if (entry->rfind(who + ":", 0) != 0) continue;
                // Destruction itself tells the item, and a captured item loses the capture.
                EXPECT_TRUE(*entry == who + ":OnDestroy" || *entry == who + ":OnCaptureChanged")
                    << *entry << " heard after its death";
            }
        }
    }
}

// Gives names such as LButtonDown_item_Destroyed, which show the trigger, the victim and the fate
// of a failing case.
std::string LivenessName(const ::testing::TestParamInfo<CLivenessCase>& info) {
    return std::string(info.param.trigger.name) + "_" + VictimName(info.param.victim) +
           (info.param.fate == Fate::Destroyed ? "_Destroyed" : "_Deleted");
}

INSTANTIATE_TEST_SUITE_P(EveryHandler, ItemLivenessTest, ::testing::ValuesIn(LivenessCases()), LivenessName);

// Deleting from inside one's own destruction, in the ways a teardown can nest.
using NestedDestructionTest = ItemWindowTest;

// The parent is freed while its own Destroy() is still on the call stack and waiting for the
// child's handler to return. The child and the sibling are owned by the test and must outlive it,
// detached from the window.
TEST_F(NestedDestructionTest, ParentDeletedFromItsChildsOnDestroy) {
    CEventLog log;
    auto* parent = new CRecordingItem("parent", &log);
    auto* child = new CRecordingItem("child", &log);
    CItem sibling;
    CreateChildren(m_base, {parent});
    CreateChildren(*parent, {&sibling, child});
    child->m_action = [&](const std::string& event) {
        if (event == "OnDestroy") delete parent;
    };
    parent->Destroy();
    EXPECT_FALSE(m_wnd.HoldsItem(parent));
    EXPECT_FALSE(m_wnd.HoldsItem(child));
    EXPECT_FALSE(sibling.IsCreated());
    EXPECT_FALSE(child->IsCreated());
    EXPECT_EQ(child->GetParentItem(), nullptr);
    EXPECT_TRUE(ChildrenOf(m_base).empty());
    // The hook is still installed, and another OnDestroy would delete the parent twice, so this
    // relies on the child being destroyed already.
    delete child;
}

// Popup state has to be undone even when the parent disappears halfway through the child's
// destruction. Both the item's own flag and the window's popup count are checked.
TEST_F(NestedDestructionTest, PopupChildLeftWithoutParentIsAPlainItemAgain) {
    CEventLog log;
    auto* parent = new CRecordingItem("parent", &log);
    CRecordingItem child("child", &log);
    CreateChildren(m_base, {parent});
    CreateChildren(*parent, {&child});
    child.SetPopup(true);
    child.m_action = [&](const std::string& event) {
        if (event == "OnDestroy") delete parent;
    };
    parent->Destroy();
    // The child is created again below and will be destroyed again later, and the old hook would
    // then delete the parent a second time.
    child.m_action = nullptr;
    EXPECT_FALSE(child.IsPopup());
    EXPECT_EQ(m_wnd.GetPopupItemCount(), 0);
    EXPECT_FALSE(m_wnd.HoldsItem(&child));
    // Creating the same object again shows that no popup state was carried over from its first
    // life.
    ASSERT_TRUE(child.Create(&m_base));
    EXPECT_FALSE(child.IsPopup());
    EXPECT_EQ(m_wnd.GetPopupItemCount(), 0);
}

TEST_F(NestedDestructionTest, ItemDeletedFromItsOwnOnDestroy) {
    CEventLog log;
    auto* item = new CRecordingItem("item", &log);
    CItem child;
    CreateChildren(m_base, {item});
    CreateChildren(*item, {&child});
    // The hook is set on the module attached to the item, so the delete frees the item from within
    // a call made to its own module. No delete follows at the end of the test for that reason.
    CRecordingModule::Attach(item, "m", &log)->m_action = [&](const std::string& event) {
        if (event == "OnDestroy") delete item;
    };
    item->Destroy();
    EXPECT_FALSE(m_wnd.HoldsItem(item));
    EXPECT_FALSE(child.IsCreated());
    EXPECT_TRUE(ChildrenOf(m_base).empty());
}

TEST_F(NestedDestructionTest, SiblingDeletedWhileTheParentDestroysItsChildren) {
    CEventLog log;
    auto* first = new CRecordingItem("first", &log);
    auto* second = new CRecordingItem("second", &log);
    CItem parent;
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {first, second});
    // The second child frees the first while the parent is working through its children, so the
    // parent cannot rely on a list of them taken beforehand.
    second->m_action = [&](const std::string& event) {
        if (event == "OnDestroy" && first) {
            // Nulling the shared pointer before the delete keeps a repeated event from freeing the
            // item twice, and lets the final check on it prove that the hook ran.
            CRecordingItem* doomed = first;
            first = nullptr;
            delete doomed;
        }
    };
    parent.Destroy();
    EXPECT_FALSE(second->IsCreated());
    EXPECT_TRUE(ChildrenOf(parent).empty());
    EXPECT_EQ(first, nullptr);
    delete second;
}

TEST_F(NestedDestructionTest, ChildCreatedFromOnDestroyIsDestroyedToo) {
    CEventLog log;
    CRecordingItem parent("parent", &log);
    CItem late;
    CreateChildren(m_base, {&parent});
    // A new child is attached when its parent is already being destroyed. It must be gone from the
    // window as well once Destroy() returns, or it would be left under a dead parent.
    parent.m_action = [&](const std::string& event) {
        if (event == "OnDestroy") late.Create(&parent);
    };
    parent.Destroy();
    EXPECT_FALSE(late.IsCreated());
    EXPECT_FALSE(m_wnd.HoldsItem(&late));
}

}  // namespace
