// Drop targets: which items receive a drag event and in what order, with the
// point relative to each; how the answers combine; the move and periodic
// events of a drag that hovers.
#include "support/ItemTestSupport.h"

#include "core/CIIDropTarget.h"

namespace {

// The OLE drop effects.
constexpr DWORD DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2, DROPEFFECT_LINK = 4;

// Attached to an item, answers enter and drop with values the test sets and notes the points it
// was given. An effect of 0 stands for no answer, while drops start out accepted with 1.
class CDragAnswerModule : public CRecordingModule {
public:
    explicit CDragAnswerModule(CItem* item) : CRecordingModule(item) {}
    DWORD OnDragEnter(COleDataObject*, DWORD, const CPoint& point) override {
        Record("OnDragEnter");
        m_points.push_back(point);
        return m_effect;
    }
    int OnDrop(COleDataObject*, DWORD, const CPoint&) override {
        Record("OnDrop");
        return m_drop;
    }
    DWORD m_effect = 0;
    int m_drop = 1;
    std::vector<CPoint> m_points;
};

// The same settable answers given by an item itself, so that a test can set the item's answer
// against its module's.
class CDragAnswerItem : public CRecordingItem {
public:
    using CRecordingItem::CRecordingItem;
    DWORD OnDragEnter(COleDataObject*, DWORD, const CPoint& point) override {
        Record("OnDragEnter");
        m_points.push_back(point);
        return m_effect;
    }
    int OnDrop(COleDataObject*, DWORD, const CPoint&) override {
        Record("OnDrop");
        return m_drop;
    }
    DWORD m_effect = 0;
    int m_drop = 1;
    std::vector<CPoint> m_points;
};

// top (receives) ── skipped (does not) ── parent (receives) ── target
class DragDropTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        CreateChildren(m_base, {&top});
        CreateChildren(top, {&skipped});
        CreateChildren(skipped, {&parent});
        CreateChildren(parent, {&target});
        // Each item sits at (10, 10) in its parent, so in base coordinates their corners are at
        // 10, 20, 30 and 40 on both axes.
        top.SetRect(CRect(10, 10, 300, 300));
        skipped.SetRect(CRect(10, 10, 200, 200));
        parent.SetRect(CRect(10, 10, 100, 100));
        target.SetRect(CRect(10, 10, 50, 50));
        // Only `top` and `parent` ask for the drag events of items below them; `skipped` lies
        // between the two to show that the way up does not stop at an item that doesn't.
        top.SetReceiveChildDragDropEvent(true);
        parent.SetReceiveChildDragDropEvent(true);
        target.SetDropTarget(true);
        // The constructor attaches the module to the target; the fixture keeps a plain pointer for
        // setting answers and never deletes it.
        module = new CDragAnswerModule(&target);
        module->m_tag = "mtarget";
        module->m_log = &log;
        log.clear();
    }

    // Declared before the items, which hold its address, so that it is destroyed after them.
    CEventLog log;
    CDragAnswerItem top{"top", &log}, skipped{"skipped", &log}, parent{"parent", &log},
        target{"target", &log};
    CDragAnswerModule* module = nullptr;
};

TEST_F(DragDropTest, FarthestReceiverFirstEachWithThePointRelativeToItself) {
    CItemsTestPeer::DragEnter(target, CPoint(45, 45));
    EXPECT_EQ(log, (std::vector<std::string>{"top:OnDragEnter", "parent:OnDragEnter", "mtarget:OnDragEnter",
                                             "target:OnDragEnter"}));
    // The offsets add up along the chain: 45 - 10 = 35 for `top`, 45 - 30 = 15 for `parent` and 45
    // - 40 = 5 for the target and its module.
    EXPECT_EQ(top.m_points, std::vector<CPoint>{CPoint(35, 35)});
    EXPECT_EQ(parent.m_points, std::vector<CPoint>{CPoint(15, 15)});
    EXPECT_EQ(module->m_points, std::vector<CPoint>{CPoint(5, 5)});
    EXPECT_EQ(target.m_points, std::vector<CPoint>{CPoint(5, 5)});
    EXPECT_TRUE(skipped.m_points.empty());
}

TEST_F(DragDropTest, EnterTakesTheLastNonZeroAnswerAndDropTheTargetItemsOwn) {
    // The answers are taken in calling order, `top`, module, item, and a later zero doesn't erase
    // an earlier effect: MOVE, LINK, 0 gives LINK. `parent` is left at 0 throughout.
    const struct {
        DWORD top, module, item;
        DWORD effect;
    } enters[] = {
        {0, 0, 0, 0},
        {DROPEFFECT_MOVE, 0, 0, DROPEFFECT_MOVE},
        {DROPEFFECT_MOVE, DROPEFFECT_LINK, 0, DROPEFFECT_LINK},
        {0, DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_COPY},
    };
    for (const auto& e : enters) {
        top.m_effect = e.top;
        module->m_effect = e.module;
        target.m_effect = e.item;
        // The point lies outside the target, whose corner is at (40, 40). That doesn't matter
        // here, as the event is handed straight to the target without a hit test.
        EXPECT_EQ(CItemsTestPeer::DragEnter(target, CPoint(20, 20)), e.effect);
    }
    // Unlike enter, the result equals the item's own column in each row, zero included; the
    // ancestors and the module are told but have no say.
    const struct {
        int top, parent, module, item;
        int result;
    } drops[] = {
        {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0},
        {0, 0, 1, 0, 0},  // a module's default answer does not accept what the item refused
        {1, 1, 1, 0, 0},  // nor do the ancestors'
        {2, 0, 0, 4, 4}, {0, 0, 0, 1, 1},
    };
    for (const auto& d : drops) {
        top.m_drop = d.top;
        parent.m_drop = d.parent;
        module->m_drop = d.module;
        target.m_drop = d.item;
        EXPECT_EQ(CItemsTestPeer::Drop(target, CPoint(20, 20)), d.result);
    }
}

TEST_F(DragDropTest, HoveringMovesOnceThenRepeatsPeriodicEventsAtMostEvery200Ms) {
    auto count = [&](const std::string& entry) { return std::count(log.begin(), log.end(), entry); };
    CItemsTestPeer::DragOver(target, CPoint(20, 20));
    EXPECT_EQ(count("target:OnDragMove"), 1) << "the first drag-over is a move";
    EXPECT_EQ(count("target:OnDragPeriodic"), 0);
    // Half of the 200 ms: too early for a periodic event. The next 100 ms complete the interval.
    harness.Advance(100);
    CItemsTestPeer::DragOver(target, CPoint(20, 20));
    EXPECT_EQ(count("target:OnDragMove"), 1) << "resting: no move";
    EXPECT_EQ(count("target:OnDragPeriodic"), 0);
    harness.Advance(100);
    CItemsTestPeer::DragOver(target, CPoint(20, 20));
    // A second drag-over at the same moment: the interval starts again with the periodic event
    // just sent, so this one must not add another.
    CItemsTestPeer::DragOver(target, CPoint(20, 20));
    EXPECT_EQ(count("target:OnDragPeriodic"), 1);
    EXPECT_EQ(count("mtarget:OnDragPeriodic"), 1) << "the target's module hears it once";
    EXPECT_EQ(count("parent:OnDragPeriodic"), 1);
    CItemsTestPeer::DragOver(target, CPoint(21, 20));
    EXPECT_EQ(count("target:OnDragMove"), 2);
    // One for each of the five DragOver calls above, whether it also counted as a move, a periodic
    // event or neither.
    EXPECT_EQ(count("target:OnDragOver"), 5);
}

TEST_F(DragDropTest, TurningTheDropTargetOffForgetsTheDrag) {
    CItemsTestPeer::DragOver(target, CPoint(20, 20));
    target.SetDropTarget(false);
    EXPECT_FALSE(target.IsDropTarget());
    EXPECT_EQ(target.FindAttachModule<CIIDropTarget>(), nullptr);
    target.SetDropTarget(true);
    log.clear();
    // The same point as before the target was turned off. Had the old position survived, this
    // would count as resting and give no move.
    CItemsTestPeer::DragOver(target, CPoint(20, 20));
    EXPECT_EQ(std::count(log.begin(), log.end(), "target:OnDragMove"), 1) << "starts afresh";
}

TEST_F(DragDropTest, LeaveReachesEveryReceiverModulesFirst) {
    CItemsTestPeer::DragLeave(target);
    EXPECT_EQ(log, (std::vector<std::string>{"top:OnDragLeave", "parent:OnDragLeave", "mtarget:OnDragLeave",
                                             "target:OnDragLeave"}));
}

TEST_F(DragDropTest, AReceiverDestroyedDuringTheDispatchIsNotCalled) {
    // Each row names who destroys whom during OnDragEnter and the enters still expected; the
    // killer's own entry is the last one before the victim drops out.
    const struct {
        const char* name;
        CEventRecorder* killer;
        CItem* victim;
        CEventLog expected;
    } cases[] = {
        // with the middle one goes the target below it
        {"the farthest destroys the middle one", &top, &parent, {"top:OnDragEnter"}},
        {"the farthest destroys the target", &top, &target, {"top:OnDragEnter", "parent:OnDragEnter"}},
        {"the target's module destroys the target",
         module,
         &target,
         {"top:OnDragEnter", "parent:OnDragEnter", "mtarget:OnDragEnter"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The action runs for whatever the killer records, including events caused by the
        // destruction itself, so it acts on the enter alone.
        c.killer->m_action = [&](const std::string& event) {
            if (event == "OnDragEnter") c.victim->Destroy();
        };
        log.clear();
        CItemsTestPeer::DragEnter(target, CPoint(45, 45));
        CEventLog enters;
        for (const std::string& entry : log) {
            if (entry.find("OnDragEnter") != std::string::npos) enters.push_back(entry);
        }
        EXPECT_EQ(enters, c.expected);
        EXPECT_FALSE(m_wnd.HoldsItem(c.victim));
        // The action refers to this round's case, so it must not outlive the round.
        c.killer->m_action = nullptr;
        // Rebuild the chain for the next case.
        top.Destroy();
        // Only the tree is rebuilt. Rectangles, receive flags and the target's module are not set
        // again, so the later cases rely on these surviving a Destroy and a new Create.
        CreateChildren(m_base, {&top});
        if (!skipped.IsCreated()) CreateChildren(top, {&skipped});
        if (!parent.IsCreated()) CreateChildren(skipped, {&parent});
        if (!target.IsCreated()) CreateChildren(parent, {&target});
    }
}

}  // namespace
