// Item geometry: the size limits and notifications of SetRect, the
// coordinate spaces, the invalidation a change hands to the window, hit
// testing of children and the request to recompute the item under the mouse.
#include "support/ItemTestSupport.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

namespace {

using ItemGeometryTest = ItemWindowTest;

// Copies the log in its order without the entries that contain the given text. It matches anywhere
// in an entry, so "OnDraw" also drops OnDrawAfterChildDraw and OnDrawableChanged, and "Finished"
// drops OnChangedRectFinished under whatever tag.
std::vector<std::string> Without(const CEventLog& log, const std::string& event) {
    std::vector<std::string> kept;
    for (const std::string& entry : log) {
        if (entry.find(event) == std::string::npos) kept.push_back(entry);
    }
    return kept;
}

// One SetRect call: where the item starts, the limits in force, what is asked for, what must be
// stored and which events must follow. An empty list of events means the call has to stay silent.
struct CSetRectCase {
    const char* name;
    CRect before;
    CSize minimum, maximum;
    CRect requested;
    CRect stored;
    std::vector<std::string> heard;  // by the item's module
};

class SetRectTest : public ItemWindowTest, public ::testing::WithParamInterface<CSetRectCase> {};

// Sets up the starting rectangle and the limits, then checks a single SetRect against the row,
// both the stored rectangle and the full list of events.
TEST_P(SetRectTest, ClampsThenNotifiesPositionSizeRectInThisOrder) {
    const CSetRectCase& c = GetParam();
    CEventLog log;
    CItem item;
    CRecordingModule::Attach(&item, "m", &log);
    CreateChildren(m_base, {&item});
    item.SetRect(c.before);
    item.SetMinimumSize(c.minimum);
    item.SetMaximumSize(c.maximum);
    // Repeated because setting a limit can itself resize the item. The row therefore starts from
    // before as far as the limits allow: in MaximumWinsOverMinimum the 10 by 10 rectangle is held
    // at 20 by 30 here, so the later request changes the position alone.
    item.SetRect(c.before);
    log.clear();

    item.SetRect(c.requested);

    EXPECT_EQ(item.GetRect(), c.stored);
    EXPECT_EQ(log, c.heard);
}

// The values an item has when no limit was set, as LimitsApplyAtOnceAndAreReported checks.
const CSize kNoMinimum(0, 0), kNoMaximum(INT_MAX, INT_MAX);

// Events follow from comparing the old rectangle with the limited one, not with the request.
// RaisedToMinimum asks for 5 by 5, is held at 10 by 10 and so hears nothing.
// RaisedToMinimumWhileMoving keeps the requested corner (2, 2), adds the minimum of 10 to get (12,
// 12) and hears a size change because it was 12 wide before.
INSTANTIATE_TEST_SUITE_P(
    Changes, SetRectTest,
    ::testing::Values(
        CSetRectCase{"Move",
                     CRect(0, 0, 10, 10),
                     kNoMinimum,
                     kNoMaximum,
                     CRect(5, 5, 15, 15),
                     CRect(5, 5, 15, 15),
                     {"m:OnChangedPosition", "m:OnChangedRect", "m:OnChangedRectFinished"}},
        CSetRectCase{"Resize",
                     CRect(0, 0, 10, 10),
                     kNoMinimum,
                     kNoMaximum,
                     CRect(0, 0, 20, 30),
                     CRect(0, 0, 20, 30),
                     {"m:OnChangedSize", "m:OnChangedRect", "m:OnChangedRectFinished"}},
        CSetRectCase{
            "MoveAndResize",
            CRect(0, 0, 10, 10),
            kNoMinimum,
            kNoMaximum,
            CRect(1, 1, 2, 2),
            CRect(1, 1, 2, 2),
            {"m:OnChangedPosition", "m:OnChangedSize", "m:OnChangedRect", "m:OnChangedRectFinished"}},
        CSetRectCase{
            "Unchanged", CRect(3, 3, 9, 9), kNoMinimum, kNoMaximum, CRect(3, 3, 9, 9), CRect(3, 3, 9, 9), {}},
        CSetRectCase{"RaisedToMinimum",
                     CRect(0, 0, 10, 10),
                     CSize(10, 10),
                     kNoMaximum,
                     CRect(0, 0, 5, 5),
                     CRect(0, 0, 10, 10),
                     {}},
        CSetRectCase{
            "RaisedToMinimumWhileMoving",
            CRect(0, 0, 12, 12),
            CSize(10, 10),
            kNoMaximum,
            CRect(2, 2, 5, 5),
            CRect(2, 2, 12, 12),
            {"m:OnChangedPosition", "m:OnChangedSize", "m:OnChangedRect", "m:OnChangedRectFinished"}},
        CSetRectCase{"LoweredToMaximum",
                     CRect(0, 0, 10, 10),
                     kNoMinimum,
                     CSize(20, 15),
                     CRect(0, 0, 50, 50),
                     CRect(0, 0, 20, 15),
                     {"m:OnChangedSize", "m:OnChangedRect", "m:OnChangedRectFinished"}},
        // The limits already hold the item at 20 by 30 before the request.
        CSetRectCase{"MaximumWinsOverMinimum",
                     CRect(0, 0, 10, 10),
                     CSize(40, 40),
                     CSize(20, 30),
                     CRect(5, 5, 6, 6),
                     CRect(5, 5, 25, 35),
                     {"m:OnChangedPosition", "m:OnChangedRect", "m:OnChangedRectFinished"}}),
    [](const ::testing::TestParamInfo<CSetRectCase>& info) { return std::string(info.param.name); });

// A limit takes effect when it is set, with no further SetRect. 5 by 5 grows to the minimum of 8
// by 9, then shrinks to the maximum of 6 by 6, since the maximum wins when the two contradict.
TEST_F(ItemGeometryTest, LimitsApplyAtOnceAndAreReported) {
    CItem item;
    CreateChildren(m_base, {&item});
    item.SetRect(CRect(0, 0, 5, 5));
    item.SetMinimumSize(CSize(8, 9));
    EXPECT_EQ(item.GetRect(), CRect(0, 0, 8, 9));
    item.SetMaximumSize(CSize(6, 6));
    EXPECT_EQ(item.GetRect(), CRect(0, 0, 6, 6));
    CSize minimum, maximum;
    // The limits come back as they were set: the contradiction is settled in the rectangle and not
    // by altering the stored minimum.
    item.GetMinMaxSize(minimum, maximum);
    EXPECT_EQ(minimum, CSize(8, 9));
    EXPECT_EQ(maximum, CSize(6, 6));
    CItem plain;
    // An item that was never created reports the defaults.
    plain.GetMinMaxSize(minimum, maximum);
    EXPECT_EQ(minimum, CSize(0, 0));
    EXPECT_EQ(maximum, CSize(INT_MAX, INT_MAX));
}

// The tree is parent over listening and deaf, with one grandchild below each. A parent's change
// travels down through children that asked for it, so underDeaf hears nothing although it asked:
// deaf above it did not. underListening hears it although listening itself keeps its rectangle.
TEST_F(ItemGeometryTest, ChildrenHearParentChangesOnlyWhereEachLevelAskedAndBeforeTheParentFinishes) {
    CEventLog log;
    CItem parent, listening, deaf, underDeaf, underListening;
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&listening, &deaf});
    CreateChildren(deaf, {&underDeaf});
    CreateChildren(listening, {&underListening});
    listening.SetNotifyOnChangeParentRect(true);
    underDeaf.SetNotifyOnChangeParentRect(true);
    underListening.SetNotifyOnChangeParentRect(true);
    CRecordingModule::Attach(&parent, "parent", &log);
    for (CItem* item : {&listening, &deaf, &underDeaf, &underListening}) {
        const char* tag = item == &listening   ? "listening"
                          : item == &deaf      ? "deaf"
                          : item == &underDeaf ? "underDeaf"
                                               : "underListening";
        CRecordingModule::Attach(item, tag, &log);
    }
    // Drops what attaching and creating may have recorded, so the comparison below covers the one
    // move.
    log.clear();

    parent.SetRect(CRect(1, 1, 50, 50));

    // The descendants' entries stand between the parent's OnChangedRect and its
    // OnChangedRectFinished. Whoever acts on the latter can count on listening children having
    // reacted already.
    EXPECT_EQ(log, (std::vector<std::string>{"parent:OnChangedPosition", "parent:OnChangedSize",
                                             "parent:OnChangedRect", "listening:OnChangedParentRect",
                                             "underListening:OnChangedParentRect",
                                             "parent:OnChangedRectFinished"}));
}

TEST_F(ItemGeometryTest, ChildrenHearParentChangesAfterTheirWishesOrTheirParentsChange) {
    // The parent remembers whether any child listens: every change of a
    // wish, of the children or of a child's parent must be seen.
    CEventLog log;
    CItem parent, other, child;
    CreateChildren(m_base, {&parent, &other});
    CreateChildren(parent, {&child});
    CRecordingModule::Attach(&child, "child", &log);
    // Resizes the given item and counts what the child hears. The width has to change at each
    // call, or SetRect would be silent and a count of 0 would prove nothing: a width of 0 gives
    // 20, then 26, 25, 24 and so on down to 20 again, no value following itself.
    const auto heard = [&](CItem& moved) {
        log.clear();
        moved.SetRect(CRect(0, 0, 20 + int(moved.GetRect().Width()) % 7, 20));
        return std::count(log.begin(), log.end(), "child:OnChangedParentRect");
    };
    EXPECT_EQ(heard(parent), 0);
    // The parent was just asked with no listener below it, so what it remembered must be dropped
    // when the wish changes, in this direction and in the opposite one below.
    child.SetNotifyOnChangeParentRect(true);
    EXPECT_EQ(heard(parent), 1);
    child.SetNotifyOnChangeParentRect(false);
    EXPECT_EQ(heard(parent), 0);
    child.SetNotifyOnChangeParentRect(true);
    // The old parent has to forget the listener and the new one has to learn of it, without the
    // child repeating its wish.
    ASSERT_TRUE(child.SetParentItem(&other));
    EXPECT_EQ(heard(parent), 0);
    EXPECT_EQ(heard(other), 1);
    // The child still carries its wish, but it has left the tree, so its last parent must stop
    // notifying it.
    child.Destroy();
    EXPECT_EQ(heard(other), 0);
}

TEST_F(ItemGeometryTest, ChildrenCreatedInABlockAreHeardAccordingToTheirOwnWishes) {
    // The parent learns of the block's wishes as it takes the block, after
    // it knew that none of its children listened, and after it knew one did.
    CEventLog log;
    CItem parent, first, deafNew, listeningNew, lateDeaf;
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&first});
    CRecordingModule::Attach(&listeningNew, "listening", &log);
    listeningNew.SetNotifyOnChangeParentRect(true);  // before it is created
    // Changes the parent's width at each call by the same cycle as in the test above and counts
    // the listener's entries.
    const auto heard = [&] {
        log.clear();
        parent.SetRect(CRect(0, 0, 20 + int(parent.GetRect().Width()) % 7, 20));
        return std::count(log.begin(), log.end(), "listening:OnChangedParentRect");
    };
    EXPECT_EQ(heard(), 0);
    // The call before this one let the parent find that no child listens. Taking a block with one
    // listener in it must overturn that.
    CreateChildren(parent, {&deafNew, &listeningNew});
    EXPECT_EQ(heard(), 1);
    CreateChildren(parent, {&lateDeaf});
    EXPECT_EQ(heard(), 1) << "a deaf block leaves the listener heard";
    // With the listener gone only deaf children are left, and the count has to return to 0.
    listeningNew.Destroy();
    EXPECT_EQ(heard(), 0);
}

TEST_F(ItemGeometryTest, CoordinateSpaces) {
    // base centred at (3, 4) in the 400 x 300 window (it cannot grow past
    // 394 x 292); parent at (10, 20); child at (5, 5).
    CItem parent, child;
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&child});
    m_base.SetMaximumSize(CSize(394, 292));
    // Asks for the whole client area and is held to the maximum. The spare 6 by 8 pixels are split
    // evenly, which puts the corner at (3, 4).
    m_base.SetRect(CRect(0, 0, 400, 300));
    parent.SetRect(CRect(10, 20, 110, 120));
    child.SetRect(CRect(5, 5, 25, 15));

    // The child's corner shows how the spaces stack: (5, 5) in its parent, plus (10, 20) gives
    // (15, 25) in the base item, plus (3, 4) gives (18, 29) in the window. Its size stays 20 by 10
    // throughout. In this tree the result rectangles equal the plain ones.
    const struct {
        const char* space;
        const CItem* item;
        std::function<CRect(const CItem&)> get;
        CRect expected;
    } cases[] = {
        {"own", &child, [](const CItem& i) { return i.GetRectMyScale(); }, CRect(0, 0, 20, 10)},
        {"parent", &child, [](const CItem& i) { return i.GetRect(); }, CRect(5, 5, 25, 15)},
        {"base", &child, [](const CItem& i) { return i.GetRectBaseScale(); }, CRect(15, 25, 35, 35)},
        {"base of base", &m_base, [](const CItem& i) { return i.GetRectBaseScale(); }, CRect(0, 0, 394, 292)},
        {"window", &child, [](const CItem& i) { return i.GetRectWindowScale(); }, CRect(18, 29, 38, 39)},
        {"window of base", &m_base, [](const CItem& i) { return i.GetRectWindowScale(); },
         CRect(3, 4, 397, 296)},
        {"result", &child, [](const CItem& i) { return i.GetRectResult(); }, CRect(5, 5, 25, 15)},
        {"result base", &child, [](const CItem& i) { return i.GetRectResultBaseScale(); },
         CRect(15, 25, 35, 35)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.get(*c.item), c.expected) << c.space;
    EXPECT_EQ(child.GetPositionBaseScale(), CPoint(15, 25));
    EXPECT_EQ(m_base.GetPositionBaseScale(), CPoint(0, 0));
    EXPECT_EQ(child.GetPositionResultBaseScale(), CPoint(15, 25));
    EXPECT_EQ(child.GetSize(), CSize(20, 10));

    // Client coordinate (0, 0) converted to the screen is the offset between window and screen
    // space, wherever the window happens to stand.
    CPoint origin(0, 0);
    ::ClientToScreen(m_wnd.GetSafeHwnd(), &origin);
    CRect screen = child.GetRectWindowScale();
    screen.OffsetRect(origin);
    EXPECT_EQ(child.GetRectScreenScale(), screen);
}

TEST_F(ItemGeometryTest, SizeAndPositionSettersKeepTheOtherHalf) {
    CItem item;
    CreateChildren(m_base, {&item});
    item.SetRect(CRect(2, 3, 12, 13));
    // The corner (2, 3) stays, so the far edges become 2 + 4 and 3 + 5.
    item.SetSize(CSize(4, 5));
    EXPECT_EQ(item.GetRect(), CRect(2, 3, 6, 8));
    // The size 4 by 5 stays, so the far edges become 14 and 15.
    item.SetPosition(CPoint(10, 10));
    EXPECT_EQ(item.GetRect(), CRect(10, 10, 14, 15));
}

TEST_F(ItemGeometryTest, AMoveInvalidatesOldAndNewPlaceClippedByTheAncestors) {
    CItem parent, item, transparent, inside;
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&item, &transparent});
    CreateChildren(transparent, {&inside});
    parent.SetRect(CRect(100, 100, 200, 200));
    item.SetRect(CRect(10, 10, 20, 20));
    transparent.SetAlwaysTransparent(true);
    transparent.SetRect(CRect(0, 0, 50, 50));
    inside.SetRect(CRect(0, 0, 5, 5));

    // The rows build on each other. The second starts where the first left the item, at base (130,
    // 110); its new place would reach (220, 220), but the parent ends at (200, 200). The third
    // moves an always transparent item, so it hands over just the 5 by 5 of its child, before and
    // after the move.
    const struct {
        const char* name;
        CItem* item;
        CRect to;
        std::vector<CRect> areas;  // handed to the window, base coordinates
    } cases[] = {
        {"opaque: one union", &item, CRect(30, 10, 40, 20), {CRect(110, 110, 140, 120)}},
        {"clipped by the parent", &item, CRect(90, 90, 120, 120), {CRect(130, 110, 200, 200)}},
        {"transparent: old and new place, only where children are",
         &transparent,
         CRect(20, 20, 70, 70),
         {CRect(100, 100, 105, 105), CRect(120, 120, 125, 125)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the set-up or the previous row handed over, so the list holds the areas of
        // one move.
        CItemsTestPeer::ClearRenewalRects(m_wnd);
        c.item->SetRect(c.to);
        // The window's renewal list covers exactly the areas (disjoint ones
        // stay apart, overlapping ones merge): compare the unions.
        CRect all;
        // The copy keeps source and target apart, as UnionRect writes into the object it is called
        // on.
        for (const CRect& area : c.areas) all.UnionRect(CRect(all), area);
        CRect renewed;
        for (INT_PTR i = 0; i < m_wnd.GetRenewalRects().GetSize(); ++i)
            renewed.UnionRect(CRect(renewed), m_wnd.GetRenewalRects()[i]);
        ASSERT_GE(m_wnd.GetRenewalRects().GetSize(), 1);
        // Fewer rectangles than listed are accepted, as the window may merge areas; more are not.
        EXPECT_LE(m_wnd.GetRenewalRects().GetSize(), static_cast<INT_PTR>(c.areas.size()));
        EXPECT_EQ(renewed, all);
    }
}

TEST_F(ItemGeometryTest, ABatchOfChildRectanglesNotifiesAsSetRectAndInvalidatesOnceAtItsEnd) {
    CEventLog log;
    CItem parent, placed, fresh, stranger;
    CreateChildren(m_base, {&parent, &stranger});
    CreateChildren(parent, {&placed, &fresh});
    parent.SetRect(CRect(100, 100, 200, 200));
    placed.SetRect(CRect(10, 10, 20, 20));
    CRecordingModule::Attach(&placed, "placed", &log);
    CRecordingModule::Attach(&fresh, "fresh", &log);
    // Lets the window work off the set-up, so that neither old areas nor an already posted mouse
    // request can be taken for the batch's.
    PumpMessages();
    CItemsTestPeer::ClearRenewalRects(m_wnd);
    ASSERT_FALSE(CItemsTestPeer::IsPostProcMousePending(m_wnd));
    {
        // The area is handed over when the batch goes out of scope, so the inner block decides
        // when that happens. The events are not held back: they come during each SetRect of the
        // batch.
        CItem::CChildRectBatch batch(&parent);
        batch.SetRect(&placed, CRect(30, 10, 40, 20));
        batch.SetRect(&fresh, CRect(0, 50, 10, 60));
        EXPECT_EQ(m_wnd.GetRenewalRects().GetSize(), 0) << "nothing is handed over before the end";
        EXPECT_FALSE(CItemsTestPeer::IsPostProcMousePending(m_wnd));
        // The stranger belongs to the base item and not to the batch's parent. Its area arrives at
        // once, is counted and is cleared again, so that the check after the block sees the
        // batch's area alone.
        batch.SetRect(&stranger, CRect(5, 5, 6, 6));  // not a child: set alone
        EXPECT_EQ(m_wnd.GetRenewalRects().GetSize(), 1);
        CItemsTestPeer::ClearRenewalRects(m_wnd);
    }
    EXPECT_EQ(placed.GetRect(), CRect(30, 10, 40, 20));
    EXPECT_EQ(fresh.GetRect(), CRect(0, 50, 10, 60));
    // placed keeps its 10 by 10 and hears no size change; fresh starts without a size and hears
    // both. Each child's events are complete before the next child's begin.
    EXPECT_EQ(log, (std::vector<std::string>{"placed:OnChangedPosition", "placed:OnChangedRect",
                                             "placed:OnChangedRectFinished", "fresh:OnChangedPosition",
                                             "fresh:OnChangedSize", "fresh:OnChangedRect",
                                             "fresh:OnChangedRectFinished"}));
    // The old and the new places of both, in base coordinates, as one area.
    ASSERT_EQ(m_wnd.GetRenewalRects().GetSize(), 1);
    // The union of placed before (110, 110, 120, 120) and after (130, 110, 140, 120) with fresh
    // after (100, 150, 110, 160). The empty old place of fresh adds nothing; otherwise the area
    // would start at 100 and not at 110 from the top.
    EXPECT_EQ(CRect(m_wnd.GetRenewalRects()[0]), CRect(100, 110, 140, 160));
    EXPECT_TRUE(CItemsTestPeer::IsPostProcMousePending(m_wnd));
}

TEST_F(ItemGeometryTest, ABatchBelowAnAlwaysTransparentParentInvalidatesTheOldPlaceToo) {
    // Such a parent invalidates only where its children are now: the place a
    // child leaves would stay painted if it waited for the batch's end.
    CItem parent, child;
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&child});
    parent.SetRect(CRect(100, 100, 200, 200));
    // Set before the list is cleared, so the checks below see what the batch hands over under this
    // setting.
    parent.SetAlwaysTransparent(true);
    child.SetRect(CRect(10, 10, 20, 20));
    CItemsTestPeer::ClearRenewalRects(m_wnd);
    {
        CItem::CChildRectBatch batch(&parent);
        batch.SetRect(&child, CRect(30, 10, 40, 20));
    }
    CRect renewed;
    for (INT_PTR i = 0; i < m_wnd.GetRenewalRects().GetSize(); ++i)
        renewed.UnionRect(CRect(renewed), m_wnd.GetRenewalRects()[i]);
    // Covers the old place (110, 110, 120, 120) and the new one (130, 110, 140, 120). Without the
    // old one the area would begin at 130.
    EXPECT_EQ(renewed, CRect(110, 110, 140, 120));
}

TEST_F(ItemGeometryTest, ABatchWhoseParentAChildsHandlerDeletedEndsQuietly) {
    // Declared before the items, so it is still there when they and their modules are destroyed.
    CEventLog log;
    // Items do not own their children: these outlive the parent.
    const auto first = std::make_unique<CItem>(), second = std::make_unique<CItem>();
    auto parent = std::make_unique<CItem>();
    CreateChildren(m_base, {parent.get()});
    CreateChildren(*parent, {first.get(), second.get()});
    parent->SetRect(CRect(0, 0, 100, 100));
    // Fires in the middle of the batch's first SetRect and deletes the parent the batch was built
    // for. The batch must notice this before it uses the parent again, both in the next SetRect
    // and at its end.
    CRecordingModule::Attach(first.get(), "first", &log)->m_action = [&](const std::string& event) {
        if (event == "OnChangedRect") parent.reset();  // its children go with it
    };
    PumpMessages();
    CItemsTestPeer::ClearRenewalRects(m_wnd);
    {
        CItem::CChildRectBatch batch(parent.get());
        batch.SetRect(first.get(), CRect(0, 0, 10, 10));
        // Proves that the handler ran; without the deletion the rest of the test would show
        // nothing.
        EXPECT_FALSE(parent);
        batch.SetRect(second.get(), CRect(0, 10, 10, 20));  // no child of anything now: set alone
    }
    // The deleted parent's own teardown invalidated its area; the batch added nothing after it.
    for (INT_PTR i = 0; i < m_wnd.GetRenewalRects().GetSize(); ++i)
        EXPECT_EQ(CRect(m_wnd.GetRenewalRects()[i]), CRect(0, 0, 100, 100));
    // The second child has lost its parent but still takes its rectangle.
    EXPECT_EQ(second->GetRect(), CRect(0, 10, 10, 20));
}

TEST_F(ItemGeometryTest, VisiblePartIsClippedByAncestorsButNotAboveAPopup) {
    CItem parent, child, popup;
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&child, &popup});
    parent.SetRect(CRect(10, 10, 60, 60));
    child.SetRect(CRect(40, 40, 80, 80));
    popup.SetRect(CRect(40, 40, 80, 80));
    popup.SetPopup(true);
    CRect rect;
    // The child reaches from (50, 50) to (90, 90) in the base item and the parent ends at (60,
    // 60), which leaves 10 by 10. The popup has the same rectangle and keeps all of it.
    ASSERT_TRUE(child.GetValidateRect(rect));
    EXPECT_EQ(rect, CRect(50, 50, 60, 60));
    ASSERT_TRUE(popup.GetValidateRect(rect));
    EXPECT_EQ(rect, CRect(50, 50, 90, 90));
    child.SetRect(CRect(70, 70, 80, 80));
    // A recognisable value: when no part is visible, the caller's rectangle must be left as it
    // was.
    rect = CRect(1, 2, 3, 4);
    EXPECT_FALSE(child.GetValidateRect(rect));
    EXPECT_EQ(rect, CRect(1, 2, 3, 4));
    // A popup escapes its parent's clipping but not its parent's hiding.
    parent.SetVisible(false);
    EXPECT_FALSE(popup.GetValidateRect(rect));
}

// The visible part, as the rule states it, from the public geometry: cut by
// the item and each ancestor up to the nearest popup or the base item.
bool ExpectedVisiblePart(const CItem& item, CRect& part) {
    // An item that is hidden, has a hidden ancestor or is not created has no visible part,
    // whatever its rectangle.
    if (!item.IsDrawn() || !item.IsCreated()) return false;
    // Starts in the item's own space, with its corner at (0, 0).
    CRect rect(CPoint(0, 0), item.GetSize());
    const CItem* at = &item;
    // Each round shifts the rectangle into the parent's space and cuts it by the item at that
    // level. For the child of the previous test: (0, 0, 40, 40) becomes (40, 40, 80, 80), then
    // (50, 50, 90, 90), cut by the parent to (50, 50, 60, 60). The walk stops at a popup, so
    // nothing above it cuts.
    for (; at->GetParentItem() && !at->IsPopup(); at = at->GetParentItem()) {
        rect.OffsetRect(at->GetRect().TopLeft());
        // An empty intersection gives false, which also covers an item without width or height in
        // the first round.
        if (!rect.IntersectRect(CRect(rect), at->GetRect())) return false;
    }
    // The level where the walk stopped has not cut yet. Its base rectangle supplies both the last
    // shift and the last cut.
    const CRect bounds = at->GetRectBaseScale();
    rect.OffsetRect(bounds.TopLeft());
    if (!rect.IntersectRect(CRect(rect), bounds)) return false;
    // Written on success alone, the same rule GetValidateRect has to follow.
    part = rect;
    return true;
}

// Random trees under random changes (moves, popups, new parents, hiding,
// destruction and re-creation), each item's visible part asked for in a
// random order after every change and by the change's own invalidation: what is remembered between the asks
// never differs from the rule.
TEST_F(ItemGeometryTest, TheVisiblePartFollowsEveryChangeOfTheTree) {
    constexpr int kItems = 30, kSteps = 600;
    // A fixed seed, so a failing step can be run again with the same numbers.
    std::mt19937 random(20270103);
    // Gives 0 up to n - 1; n must be positive.
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<std::unique_ptr<CItem>> items;
    for (int i = 0; i < kItems; ++i) items.push_back(std::make_unique<CItem>());
    // Corners start as low as -50 and sizes may be 0, so items that stick out, lie outside or are
    // empty all come up.
    const auto randomRect = [&] {
        const int left = below(300) - 50, top = below(250) - 50;
        return CRect(left, top, left + below(200), top + below(200));
    };
    // A created item, or the base item.
    const auto randomParent = [&]() -> CItem* {
        // One pick more than there are items stands for the base item. It has to be tested before
        // the index is used, as items has no element at kItems.
        const int pick = below(kItems + 1);
        return pick == kItems || !items[static_cast<size_t>(pick)]->IsCreated() ? &m_base
                                                                                 : items[static_cast<size_t>(pick)].get();
    };
    for (auto& item : items) {
        ASSERT_TRUE(item->Create(randomParent()));
        item->SetRect(randomRect());
    }
    // Painted between the steps, so that each change's invalidation asks
    // for visible parts (nothing is asked while the whole bitmap waits).
    m_wnd.ShowWindow(SW_SHOW);
    for (int step = 0; step < kSteps; ++step) {
        // Paints what the last step invalidated, so the coming change finds a window that is up to
        // date.
        harness.PumpUntilIdle();
        const size_t changed = static_cast<size_t>(below(kItems));
        CItem& item = *items[changed];
        // A destroyed item comes back here, perhaps under another parent. This matters because
        // remembered values from its former life must not return with it.
        if (!item.IsCreated()) {
            ASSERT_TRUE(item.Create(randomParent()));
            item.SetRect(randomRect());
        } else {
            switch (below(6)) {
            // Two of the six outcomes are moves, so plain geometry changes come up twice as often
            // as the others.
            case 0:
            case 1:
                item.SetRect(randomRect());
                break;
            case 2:
                item.SetPopup(!item.IsPopup());
                break;
            case 3:
                item.SetParentItem(randomParent());  // refused inside its own subtree
                break;
            case 4:
                item.SetVisible(!item.IsVisible());
                break;
            default:
                // Takes the subtree below it along; those items come back one at a time as later
                // steps pick them.
                item.Destroy();
                break;
            }
        }
        std::vector<size_t> order(kItems);
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        // The changed item goes to the front, so its part is worked out before other asks could
        // refresh what is remembered on the way. The search cannot fail, as order holds each index
        // once.
        std::swap(*std::find(order.begin(), order.end(), changed), order.front());  // asked first
        for (const size_t i : order) {
            CRect expected(0, 0, 0, 0), actual(0, 0, 0, 0);
            const bool expectedSeen = ExpectedVisiblePart(*items[i], expected);
            ASSERT_EQ(items[i]->GetValidateRect(actual), expectedSeen) << "step " << step << ", item " << i;
            // The rectangles are compared when something is visible; otherwise the equal answers
            // are the whole result.
            if (expectedSeen) {
                ASSERT_EQ(actual, expected) << "step " << step << ", item " << i;
            }
        }
    }
    // Ends the whole tree first. Parents and children lie in the vector in no fixed order, and
    // they are freed from the back.
    m_base.Destroy();
    while (!items.empty()) items.pop_back();
}

// A layout that owns its children places them in one batch: each child
// gets what SetRect would give it, hears nothing, and the window is handed
// one area covering where the drawn ones were and are.
TEST_F(ItemGeometryTest, ABatchOfChildRectanglesIsUnheardAndInvalidatedOnce) {
    CEventLog log;  // outlives the items, which record their end
    CItem parent, a, b, hidden, limited, other;
    CreateChildren(m_base, {&parent, &other});
    CreateChildren(parent, {&a, &b, &hidden, &limited});
    parent.SetRect(CRect(100, 100, 300, 200));
    a.SetRect(CRect(0, 0, 10, 10));
    b.SetRect(CRect(10, 0, 20, 10));
    hidden.SetRect(CRect(0, 50, 10, 60));
    hidden.SetVisible(false);
    // The minimum gives the item 30 by 5 at the parent's corner already, which counts as its old
    // place below.
    limited.SetMinimumSize(CSize(30, 5));
    other.SetRect(CRect(0, 0, 5, 5));
    for (CItem* item : {&a, &b, &hidden, &limited, &other}) CRecordingModule::Attach(item, "m", &log);
    PumpMessages();
    CItemsTestPeer::ClearRenewalRects(m_wnd);

    // Covers in one call the cases a layout can meet, so the single area at the end shows which of
    // them contribute to it.
    parent.SetChildRectsUnheard({{&a, CRect(40, 0, 50, 10)},
                                 {&b, CRect(10, 0, 20, 10)},           // where it is: nothing to do
                                 {&hidden, CRect(150, 50, 160, 60)},   // moves, draws nothing
                                 {&limited, CRect(60, 20, 70, 30)},    // held to its minimum
                                 {&other, CRect(1, 1, 2, 2)}});        // not a child: skipped

    EXPECT_EQ(a.GetRect(), CRect(40, 0, 50, 10));
    EXPECT_EQ(b.GetRect(), CRect(10, 0, 20, 10));
    EXPECT_EQ(hidden.GetRect(), CRect(150, 50, 160, 60));
    // The request is 10 by 10. The width is raised to 30 and the height of 10 already exceeds the
    // minimum of 5, so the far corner is (90, 30).
    EXPECT_EQ(limited.GetRect(), CRect(60, 20, 90, 30));
    EXPECT_EQ(other.GetRect(), CRect(0, 0, 5, 5));
    // Entries of drawing are left out, as painting is no notice of the change; nothing else may
    // have been heard.
    EXPECT_TRUE(Without(log, "OnDraw").empty());
    ASSERT_EQ(m_wnd.GetRenewalRects().GetSize(), 1);
    // The far corner comes from limited's new place, (160, 120, 190, 130). hidden moved to (250,
    // 150), which would have stretched the area had it counted.
    EXPECT_EQ(m_wnd.GetRenewalRects()[0], CRect(100, 100, 190, 130)) << "a's old and new place and limited's";
    EXPECT_TRUE(CItemsTestPeer::IsPostProcMousePending(m_wnd));
    CPoint inChild;
    // The point lies in a's new place, where no child was before the batch.
    EXPECT_EQ(parent.MousePoint2pChildCItem(CPoint(45, 5), &inChild), &a) << "the hit table follows";
}

TEST_F(ItemGeometryTest, MovedItemsAskTheWindowOnceToRecomputeTheItemUnderTheMouse) {
    CItem a, b;
    CreateChildren(m_base, {&a, &b});
    // Works off the request that creating the items may have caused, so the count below starts
    // from none.
    PumpMessages();
    ASSERT_FALSE(CItemsTestPeer::IsPostProcMousePending(m_wnd));
    a.SetRect(CRect(0, 0, 5, 5));
    b.SetRect(CRect(5, 5, 10, 10));
    a.SetVisible(false);
    EXPECT_TRUE(CItemsTestPeer::IsPostProcMousePending(m_wnd));
    int posted = 0;
    MSG msg;
    // Both ends of the filter are the same message, so nothing else is taken from the queue.
    // Dispatching it lets the window handle the request, after which it no longer counts as
    // pending.
    while (::PeekMessageW(&msg, m_wnd.GetSafeHwnd(), CItemsWnd::WM_ITEMSWND_POSTPROCMOUSE,
                          CItemsWnd::WM_ITEMSWND_POSTPROCMOUSE, PM_REMOVE)) {
        ++posted;
        ::DispatchMessageW(&msg);
    }
    // Three changes to two items have to share one message.
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(CItemsTestPeer::IsPostProcMousePending(m_wnd));
}

// Later siblings lie on top of earlier ones. hidden and rejecting cover everything and come last,
// so a hit on low or high shows that both were passed over.
TEST_F(ItemGeometryTest, TopmostDrawnChildThatTakesTheMouseIsHit) {
    CItem low, high, hidden, rejecting;
    CreateChildren(m_base, {&low, &high, &hidden, &rejecting});
    low.SetRect(CRect(0, 0, 50, 50));
    high.SetRect(CRect(20, 20, 70, 70));
    hidden.SetRect(CRect(0, 0, 100, 100));
    hidden.SetVisible(false);
    rejecting.SetRect(CRect(0, 0, 100, 100));
    rejecting.SetAcceptMouse(CItem::ACCEPTMOUSE_REJECT);

    // Points are in the base item's space and the relative one in the hit child's: (30, 30) lies
    // in low and high, goes to high and becomes (10, 10). Right and bottom edges are outside, so
    // (69, 69) hits and (70, 70) does not.
    const struct {
        CPoint point;
        CItem* hit;
        CPoint relative;
    } cases[] = {
        {CPoint(10, 10), &low, CPoint(10, 10)},  {CPoint(30, 30), &high, CPoint(10, 10)},
        {CPoint(69, 69), &high, CPoint(49, 49)}, {CPoint(70, 70), nullptr, CPoint()},
        {CPoint(90, 5), nullptr, CPoint()},
    };
    for (const auto& c : cases) {
        // Starts outside the expected values, so a hit that fails to write the point is noticed.
        CPoint relative(-1, -1);
        EXPECT_EQ(m_base.MousePoint2pChildCItem(c.point, &relative), c.hit) << c.point.x << "," << c.point.y;
        if (c.hit) {
            EXPECT_EQ(relative, c.relative);
        }
    }
    rejecting.SetAcceptMouse(CItem::ACCEPTMOUSE_ACCEPT);
    // The second argument may be null when the caller does not need the relative point.
    EXPECT_EQ(m_base.MousePoint2pChildCItem(CPoint(90, 5), nullptr), &rejecting);
    rejecting.SetAcceptMouse(CItem::ACCEPTMOUSE_THROUGH);
    // Where no other child takes the mouse, letting it through ends like rejecting it.
    EXPECT_EQ(m_base.MousePoint2pChildCItem(CPoint(90, 5), nullptr), nullptr);
}

TEST_F(ItemGeometryTest, EffectiveMousePointIsTheRectangleInParentCoordinates) {
    CItem item;
    CreateChildren(m_base, {&item});
    item.SetRect(CRect(10, 10, 20, 20));
    // In the parent's space (10, 10) is the item's first corner; in the item's own space it would
    // already be outside.
    EXPECT_TRUE(item.OnCheckEffectiveMousePoint(CPoint(10, 10)));
    EXPECT_TRUE(item.OnCheckEffectiveMousePoint(CPoint(19, 19)));
    // The right edge does not belong to the item: 19 is in, 20 is out.
    EXPECT_FALSE(item.OnCheckEffectiveMousePoint(CPoint(20, 10)));
    EXPECT_FALSE(item.OnCheckEffectiveMousePoint(CPoint(5, 15)));
}

TEST_F(ItemGeometryTest, MouseQueriesFollowTheWindowState) {
    CItem item, other;
    CreateChildren(m_base, {&item, &other});
    item.SetRect(CRect(10, 10, 20, 20));
    EXPECT_FALSE(item.IsMouseIn());
    // The state is set through the peer, so the test does not depend on where the real pointer is.
    CItemsTestPeer::SetOnMouseItem(m_wnd, &item);
    CItemsTestPeer::SetMousePoint(m_wnd, CPoint(15, 15));
    EXPECT_TRUE(item.IsMouseIn());
    EXPECT_TRUE(item.IsMouseInRect());
    EXPECT_FALSE(other.IsMouseInRect());
    // The answer belongs to the window, so any item in it can be asked.
    EXPECT_EQ(other.GetMouseFocusItem(), &item);
    // A capture goes before the item under the mouse, whichever item is asked.
    CItemsTestPeer::SetCaptureItem(m_wnd, &other);
    EXPECT_EQ(item.GetMouseFocusItem(), &other);
    other.SetEnable(false);  // releases the capture
    EXPECT_EQ(item.GetMouseFocusItem(), &item);
    item.SetEnable(false);
    // A disabled item cannot hold the mouse, and with the capture gone there is no other
    // candidate.
    EXPECT_EQ(item.GetMouseFocusItem(), nullptr);
    CItemsTestPeer::SetLastLButtonDownPoint(m_wnd, CPoint(12, 9));
    // (12, 9) less the item's corner (10, 10). The result may be negative, as the button can go
    // down outside the item.
    EXPECT_EQ(item.GetLastLButtonDownPoint(), CPoint(2, -1));
    // Without a window each query has to answer with false or null.
    CItem detached;
    EXPECT_FALSE(detached.IsMouseIn());
    EXPECT_FALSE(detached.IsMouseInRect());
    EXPECT_EQ(detached.GetMouseFocusItem(), nullptr);
}

TEST_F(ItemGeometryTest, ItemThatIsNotCreatedKeepsItsRectangleAwayFromAnyWindow) {
    CEventLog log;
    CItem item;
    CRecordingModule::Attach(&item, "m", &log);
    item.SetRect(CRect(1, 1, 4, 4));
    EXPECT_EQ(item.GetRect(), CRect(1, 1, 4, 4));
    // Position, size and rectangle are reported before creation too. The filter leaves open
    // whether OnChangedRectFinished comes as well.
    EXPECT_EQ(Without(log, "Finished"),
              (std::vector<std::string>{"m:OnChangedPosition", "m:OnChangedSize", "m:OnChangedRect"}));
}

// Hears no rectangle change, as the list's element modules do.
class CRectDeafModule : public CItemHookModule {
public:
    explicit CRectDeafModule(CItem* item) : CItemHookModule(item) {}
    ~CRectDeafModule() override = default;
    // The answer is no for exactly this class. A derived class may override the rectangle events,
    // so it counts as hearing without having to override this method too.
    bool HearsRectChanges() const override { return !IsOfExactClass<CRectDeafModule>(); }
};

// Derived from a deaf class, and hearing after all.
class CRectHearingModule : public CRectDeafModule {
public:
    CRectHearingModule(CItem* item, CEventLog* log) : CRectDeafModule(item), m_log(log) {}
    // Records the event and does not pass it on to the base class.
    void OnChangedRect() override { m_log->push_back("derived:OnChangedRect"); }

private:
    // Not owned; the log has to outlive the module.
    CEventLog* m_log;
};

// The item may skip its modules when none of them hears rectangle changes. Adding, deleting and
// reordering modules must each bring that knowledge up to date, so a move follows every step.
TEST_F(ItemGeometryTest, RectangleChangesReachEveryModuleThatMayHearThemAsModulesComeAndGo) {
    CEventLog log;
    CRecordingItem item("item", &log);
    // No pointer is kept: the module is tied to the item through its constructor and stays in
    // place for the whole test.
    new CRectDeafModule(&item);
    CreateChildren(m_base, {&item});
    item.SetRect(CRect(0, 0, 5, 5));
    int x = 0;
    // Shifts the item one pixel to the right at constant size, so position and rectangle events
    // come but no size event. Entries that do not start with OnChanged, such as drawing, are
    // filtered out.
    const auto move = [&] {
        log.clear();
        ++x;
        item.SetRect(CRect(x, 0, x + 5, 5));
        std::vector<std::string> heard;
        std::copy_if(log.begin(), log.end(), std::back_inserter(heard),
                     [](const std::string& entry) { return entry.find(":OnChanged") != std::string::npos; });
        return heard;
    };
    using CHeard = std::vector<std::string>;
    // This item forwards, unlike in the delivery tests: its own entry comes first and those of its
    // modules follow directly.
    const CHeard itemAlone{"item:OnChangedPosition", "item:OnChangedRect", "item:OnChangedRectFinished"};
    EXPECT_EQ(move(), itemAlone);

    auto* derived = new CRectHearingModule(&item, &log);
    // The derived module overrides OnChangedRect alone and therefore adds a single entry.
    EXPECT_EQ(move(), (CHeard{"item:OnChangedPosition", "item:OnChangedRect", "derived:OnChangedRect",
                              "item:OnChangedRectFinished"}));
    delete derived;
    EXPECT_EQ(move(), itemAlone);

    CRecordingModule* recording = CRecordingModule::Attach(&item, "m", &log);
    EXPECT_EQ(move(), (CHeard{"item:OnChangedPosition", "m:OnChangedPosition", "item:OnChangedRect", "m:OnChangedRect",
                              "item:OnChangedRectFinished", "m:OnChangedRectFinished"}));
    recording->OrderToLast();
    // Three events heard by the item and by the recording module; the order was checked before, so
    // the count is enough after the reordering.
    EXPECT_EQ(move().size(), 6u);
    ASSERT_TRUE(item.DeleteHookModule(CRecordingModule::GetModuleName()));
    // With the last hearing module gone, the item is back to its own entries.
    EXPECT_EQ(move(), itemAlone);
}

}  // namespace

namespace {

// Coordinates at the ends of the int range are held in the item range, and
// every rectangle derived from them (base, window, screen, visible part)
// stays inside the int range; the sanitizer build reports any overflow.
using ItemHostileGeometryTest = ItemWindowTest;

// Uses a child below a parent that is itself far out, so that sums of two large offsets are formed
// as well.
TEST_F(ItemHostileGeometryTest, RectanglesAtTheEndsOfTheIntRangeAreHeldInTheItemRange) {
    constexpr int kMax = CItem::kMaxCoordinate;
    // Each edge is held by itself. Near INT_MAX all four end at the limit, which leaves an empty
    // rectangle and not an inverted one.
    const struct {
        const char* name;
        CRect requested;
        CRect held;
    } cases[] = {
        {"the whole int range", CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), CRect(-kMax, -kMax, kMax, kMax)},
        {"near INT_MAX", CRect(INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX), CRect(kMax, kMax, kMax, kMax)},
        {"inside the range", CRect(-kMax, 0, kMax, 10), CRect(-kMax, 0, kMax, 10)},
    };
    // With the window visible, invalidation and painting also work with these rectangles.
    m_wnd.ShowWindow(SW_SHOW);
    CItem parent, child;
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&child});
    parent.SetRect(CRect(INT_MAX / 2, INT_MAX / 2, INT_MAX, INT_MAX));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        child.SetRect(c.requested);
        EXPECT_EQ(child.GetRect(), c.held);
        EXPECT_GE(child.GetRect().Width(), 0);
        const CRect base = child.GetRectBaseScale();
        // The sum of two held corners has to fit into an int, which is what the limit on
        // coordinates is for.
        EXPECT_EQ(base.TopLeft(), parent.GetRect().TopLeft() + c.held.TopLeft());
        // Sizes alone are compared, as the position depends on where the window stands.
        EXPECT_EQ(child.GetRectScreenScale().Size(), c.held.Size());
        CRect visible;
        EXPECT_FALSE(child.GetValidateRect(visible)) << "the parent lies outside the base item";
        // The argument spans the whole int range, so the shifting and clipping of an update area
        // is tested together with the item's own rectangle.
        child.UpdateItemRect(CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), false);
        harness.PumpUntilIdle();
    }
    // Here the right edge would be the left edge plus INT_MAX; the coordinate limit has to win
    // over the minimum size.
    child.SetMinimumSize(CSize(INT_MAX, INT_MAX));
    EXPECT_EQ(child.GetRect().right, kMax) << "a minimum size cannot push the rectangle past the range";
    child.Destroy();
    parent.Destroy();
}

}  // namespace
