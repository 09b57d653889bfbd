// The host window's drop-target bridge: which drop-target item a drag point
// goes to, the leave, enter and over it sends as the point moves, what a
// drop and a leave of the window clear, and handlers that destroy the items
// the bridge is about to call.
#include "support/ItemTestSupport.h"

#include <afxole.h>

#include <algorithm>

namespace {

// Answers a fixed effect and logs the drag events.
class CDropItem : public CRecordingItem {
public:
    using CRecordingItem::CRecordingItem;
    DWORD OnDragEnter(COleDataObject*, DWORD, const CPoint&) override {
        Record("OnDragEnter");
        return m_effect;
    }
    DWORD OnDragOver(COleDataObject*, DWORD, const CPoint& point) override {
        // A false result from Record ends the handler before it touches m_overPoints or m_effect,
        // so such a call leaves no point behind and answers 0.
        if (!Record("OnDragOver")) return 0;
        m_overPoints.push_back(point);
        return m_effect;
    }
    void OnDragLeave() override { Record("OnDragLeave"); }
    int OnDrop(COleDataObject*, DWORD, const CPoint&) override {
        Record("OnDrop");
        return 1;
    }
    // Effect answered to enter and over alike; the tests expect the bridge to hand this 1 back,
    // which tells an item's answer from DROPEFFECT_NONE.
    DWORD m_effect = 1;
    std::vector<CPoint> m_overPoints;
};

// base ── a (10,10)-(110,110) target ── plain child (20,20)-(60,60)
//      └─ b (200,10)-(300,110) target
class DropTargetBridgeTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        CreateChildren(m_base, {&a, &b});
        CreateChildren(a, {&plain});
        a.SetRect(CRect(10, 10, 110, 110));
        // Relative to a, so plain covers base (30,30)-(70,70). It is not made a drop target, so
        // the point (40,40), which lies on it, has to go up to a.
        plain.SetRect(CRect(20, 20, 60, 60));
        b.SetRect(CRect(200, 10, 300, 110));
        a.SetDropTarget(true);
        b.SetDropTarget(true);
        log.clear();
    }

    // Keeps the order of the log. The colon ties the match to the start of the event name, and
    // OnDragMove passes the filter along with enter, over, leave and drop.
    CEventLog DragEvents() const {
        CEventLog kept;
        for (const std::string& entry : log) {
            if (entry.find(":OnDrag") != std::string::npos || entry.find(":OnDrop") != std::string::npos)
                kept.push_back(entry);
        }
        return kept;
    }

    // Declared before the items, which are given its address, so it is built first and destroyed
    // last.
    CEventLog log;
    CDropItem a{"a", &log}, b{"b", &log}, plain{"plain", &log};
};

TEST_F(DropTargetBridgeTest, ThePointGoesToTheNearestDropTargetWithLeaveBeforeEnter) {
    // The steps build on each other: each starts with the drag-over item and point the one before
    // it left. That is why resting, the same (40,40) again, sends OnDragOver but no OnDragMove.
    const struct {
        const char* step;
        CPoint client;
        DWORD effect;
        CItem* dragOver;
        CEventLog events;
    } steps[] = {
        {"into a", {15, 15}, 1, &a, {"a:OnDragEnter", "a:OnDragMove", "a:OnDragOver"}},
        {"over a's plain child: still a", {40, 40}, 1, &a, {"a:OnDragMove", "a:OnDragOver"}},
        {"resting", {40, 40}, 1, &a, {"a:OnDragOver"}},
        {"from a to b", {250, 50}, 1, &b, {"a:OnDragLeave", "b:OnDragEnter", "b:OnDragMove", "b:OnDragOver"}},
        {"nowhere", {350, 250}, DROPEFFECT_NONE, nullptr, {"b:OnDragLeave"}},
        {"back into a", {15, 15}, 1, &a, {"a:OnDragEnter", "a:OnDragMove", "a:OnDragOver"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        log.clear();
        EXPECT_EQ(CItemsTestPeer::BridgeDragOver(m_wnd, s.client), s.effect);
        EXPECT_EQ(m_wnd.GetOnDragOver(), s.dragOver);
        EXPECT_EQ(DragEvents(), s.events);
    }
    // The last step was client (15,15); less a's corner (10,10) that is (5,5).
    EXPECT_EQ(a.m_overPoints.back(), CPoint(5, 5)) << "relative to the item";
    EXPECT_EQ(m_wnd.GetMouseState().m_flags, UINT{MK_LBUTTON});
}

TEST_F(DropTargetBridgeTest, ADropClearsTheDragOverItemWithoutALeave) {
    CItemsTestPeer::BridgeDragOver(m_wnd, CPoint(15, 15));
    log.clear();
    EXPECT_TRUE(CItemsTestPeer::BridgeDrop(m_wnd, CPoint(15, 15)));
    EXPECT_EQ(DragEvents(), CEventLog{"a:OnDrop"});
    EXPECT_EQ(m_wnd.GetOnDragOver(), nullptr);
    log.clear();
    EXPECT_FALSE(CItemsTestPeer::BridgeDrop(m_wnd, CPoint(350, 250))) << "no drop target there";
    EXPECT_TRUE(DragEvents().empty());
}

TEST_F(DropTargetBridgeTest, LeavingTheWindowLeavesTheItem) {
    CItemsTestPeer::BridgeDragOver(m_wnd, CPoint(250, 50));
    log.clear();
    CItemsTestPeer::BridgeDragLeave(m_wnd);
    // The first leave cleared the drag-over item, so the second finds nothing to send to and the
    // log holds one leave.
    CItemsTestPeer::BridgeDragLeave(m_wnd);
    EXPECT_EQ(DragEvents(), CEventLog{"b:OnDragLeave"});
    EXPECT_EQ(m_wnd.GetOnDragOver(), nullptr);
}

TEST_F(DropTargetBridgeTest, PointsOfAScaledWindowAreDividedByTheRates) {
    CItemsTestPeer::SetScaleRates(m_wnd, true, 2.0, 2.0);
    EXPECT_EQ(CItemsTestPeer::BridgeDragOver(m_wnd, CPoint(500, 100)), DWORD{1});
    EXPECT_EQ(m_wnd.GetOnDragOver(), &b) << "client (500, 100) is base (250, 50)";
    // Base (250,50) less b's corner (200,10): the item too gets its point in unscaled units.
    EXPECT_EQ(b.m_overPoints.back(), CPoint(50, 40));
    CItemsTestPeer::SetScaleRates(m_wnd, false, 1.0, 1.0);
}

TEST_F(DropTargetBridgeTest, HandlersThatDestroyItemsEndTheBridgeCall) {
    // The victim is y in all three rows. In the first, x destroys it while being left, before y is
    // entered; in the others y destroys itself. The last column names an event that would have
    // followed had y lived.
    const struct {
        const char* name;
        bool killerIsFirst;
        const char* event;
        bool victimIsFirst;
        const char* mustNotHappen;
    } cases[] = {
        {"leave destroys the item entered next", true, "OnDragLeave", false, "y:OnDragEnter"},
        {"enter destroys itself", false, "OnDragEnter", false, "y:OnDragOver"},
        {"move destroys itself", false, "OnDragMove", false, "y:OnDragOver"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Above a and b, at their places.
        CDropItem x("x", &log), y("y", &log);
        CreateChildren(m_base, {&x, &y});
        x.SetRect(CRect(10, 10, 110, 110));
        y.SetRect(CRect(200, 10, 300, 110));
        x.SetDropTarget(true);
        y.SetDropTarget(true);
        // Makes x the drag-over item, so the next call, at (250,50), has a leave to send before
        // y's enter.
        CItemsTestPeer::BridgeDragOver(m_wnd, CPoint(15, 15));
        ASSERT_EQ(m_wnd.GetOnDragOver(), &x);
        log.clear();
        CDropItem* victim = c.victimIsFirst ? &x : &y;
        (c.killerIsFirst ? x : y).m_action = [&](const std::string& event) {
            if (event == c.event) victim->Destroy();
        };
        EXPECT_EQ(CItemsTestPeer::BridgeDragOver(m_wnd, CPoint(250, 50)), DWORD{DROPEFFECT_NONE});
        EXPECT_EQ(std::count(log.begin(), log.end(), c.mustNotHappen), 0);
        EXPECT_FALSE(victim->IsCreated());
        EXPECT_EQ(m_wnd.GetOnDragOver(), nullptr);
        EXPECT_FALSE(m_wnd.HoldsItem(victim));
        // The action refers to locals of this round; it is taken off before the leave and the
        // Destroy calls below can set off more events.
        x.m_action = y.m_action = nullptr;
        CItemsTestPeer::BridgeDragLeave(m_wnd);
        x.Destroy();
        y.Destroy();
    }
}

}  // namespace
