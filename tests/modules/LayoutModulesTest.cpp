// The layout modules: the splitter's target rectangles as a table (value
// modes, ranges, conflicts, the adjusted extent), thumb drags held at the
// limits, thumbs that go with their view, and a zero extent; sync rects by
// name that leave the item's own ancestors and descendants alone; dangles
// that follow a host and its ancestors, refuse their own relatives, and
// answer false without a parent; automatic rearrangement; the child item
// manager's duplicates.
#include "support/ItemTestSupport.h"
#include "modules/CIIAutoRearrange.h"
#include "modules/CIIChildItemManager.h"
#include "modules/CIISplitterView.h"
#include "modules/CIISyncRect.h"
#include "modules/CIISyncRectDangle.h"

#include <cmath>
#include <memory>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;
using Splitter = CIISplitterView;

// base ── view (0,0)-(100,200) ── first, second (targets)
//      └─ other (200,0)-(300,200) ── remote (a target under another parent)
class SplitterTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        m_wnd.SetWindowPos(nullptr, 30, 40, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
        CreateChildren(m_base, {&view, &other});
        view.SetRect(CRect(0, 0, 100, 200));
        other.SetRect(CRect(200, 0, 300, 200));
        CreateChildren(view, {&first, &second});
        CreateChildren(other, {&remote});
        splitter = Splitter::CreateModule(&view);
        CItemPtrArray firsts, seconds;
        firsts.Add(&first);
        seconds.Add(&second);
        splitter->SetTargetItem(Splitter::CLIENT_FIRST, firsts);
        splitter->SetTargetItem(Splitter::CLIENT_SECOND, seconds);
    }

    CItem view, other, first, second, remote;
    Splitter* splitter = nullptr;
};

TEST_F(SplitterTest, TheSplitFollowsTheValueModeRangesAndAdjustment) {
    struct Case {
        int direction, mode;
        double value;
        CRect adjust;
        CRRange<int> rangeFirst, rangeSecond;
        int firstEnd, secondStart;
    };
    const CRRange<int> any(0, INT_MAX);
    const Case cases[] = {
        {0, 0, 50, {}, any, any, 100, 100},
        {1, 0, 33.3, {}, any, any, 33, 33},
        {0, 2, 40, {}, any, any, 160, 160},
        {0, 1, 40, {}, any, any, 40, 40},
        {0, 0, 10, {}, {30, INT_MAX}, any, 30, 30},
        {0, 0, 50, {}, {0, 50}, {0, 100}, 49, 101},
        {0, 0, 50, {0, 10, 0, -10}, any, any, 100, 100},
        {0, 0, 0, {0, 10, 0, -10}, any, any, 10, 10},
        {0, 0, NAN, {}, any, any, 0, 0},
        {0, 0, 1e300, {}, any, any, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " mode " << c.mode << " value " << c.value);
        Splitter::CSetting setting;
        setting.nDirection = c.direction;
        setting.nValueMode = c.mode;
        setting.rcAdjust = c.adjust;
        setting.rangeFirst = c.rangeFirst;
        setting.rangeSecond = c.rangeSecond;
        splitter->SetSetting(setting);
        splitter->SetValue(c.value);
        CRect a, b;
        splitter->CalcTargetRect(c.value, a, b);
        if (c.direction == 0) {
            EXPECT_EQ(a, CRect(0, 0, 100, c.firstEnd));
            EXPECT_EQ(b, CRect(0, c.secondStart, 100, 200));
        } else {
            EXPECT_EQ(a, CRect(0, 0, c.firstEnd, 200));
            EXPECT_EQ(b, CRect(c.secondStart, 0, 100, 200));
        }
        EXPECT_EQ(first.GetRect(), a);
        EXPECT_EQ(second.GetRect(), b);
    }
}

TEST_F(SplitterTest, ATargetUnderAnotherParentLandsOnTheSameBasePlace) {
    CItemPtrArray seconds;
    seconds.Add(&remote);
    seconds.Add(&view);  // its own item is left out
    seconds.Add(nullptr);
    splitter->SetTargetItem(Splitter::CLIENT_SECOND, seconds);
    EXPECT_EQ(splitter->GetTargetItem(Splitter::CLIENT_SECOND).GetSize(), 1);
    EXPECT_EQ(remote.GetRectBaseScale(), CRect(0, 100, 100, 200));
    remote.SetRect(CRect(1, 1, 2, 2));
    splitter->SetValue(50.0);  // the current value arranges nothing
    EXPECT_EQ(remote.GetRect(), CRect(1, 1, 2, 2));
    view.SetRect(CRect(0, 0, 100, 100));  // a change of the view's rectangle does
    EXPECT_EQ(remote.GetRectBaseScale(), CRect(0, 50, 100, 100));
}

TEST_F(SplitterTest, AThumbDragStopsAtTheRangeLimits) {
    CItem thumb;
    CreateChildren(m_base, {&thumb});
    thumb.SetRect(CRect(0, 95, 100, 105));
    thumb.SetZOrderTop();
    CItemPtrArray thumbs;
    thumbs.Add(&thumb);
    thumbs.Add(&view);  // its own item and its parent get no thumb
    thumbs.Add(&m_base);
    splitter->SetThumbItem(thumbs);
    EXPECT_EQ(splitter->GetThumbCount(), 1);
    Splitter::CSetting setting;
    setting.rangeFirst = CRRange<int>(30, INT_MAX);
    setting.rangeSecond = CRRange<int>(40, INT_MAX);
    splitter->SetSetting(setting);
    const HWND hwnd = m_wnd.GetSafeHwnd();
    harness.Press(Button::Left, harness.ScreenPoint(hwnd, 50, 100));
    harness.MoveTo(harness.ScreenPoint(hwnd, 50, 120));
    EXPECT_EQ(second.GetRect().top, 120);
    EXPECT_DOUBLE_EQ(splitter->GetValue(), 60.0);
    harness.MoveTo(harness.ScreenPoint(hwnd, 50, 290));
    EXPECT_EQ(second.GetRect().top, 160) << "the second client keeps at least 40";
    EXPECT_DOUBLE_EQ(splitter->GetValue(), 80.0) << "the clamped corner's value is stored";
    harness.MoveTo(harness.ScreenPoint(hwnd, 50, 0));
    EXPECT_EQ(first.GetRect().bottom, 30);
    harness.Release(Button::Left, harness.ScreenPoint(hwnd, 50, 0));
    harness.MoveTo(harness.ScreenPoint(hwnd, 50, 150));
    EXPECT_EQ(first.GetRect().bottom, 30) << "no drag after the release";
}

TEST_F(SplitterTest, ThumbsGoWithTheirViewAndAZeroExtentGivesValueZero) {
    CItem thumb;
    CreateChildren(m_base, {&thumb});
    CItemPtrArray thumbs;
    thumbs.Add(&thumb);
    splitter->SetThumbItem(thumbs);
    ASSERT_NE(Splitter::CIIThumb::GetModule(&thumb), nullptr);
    Splitter::CSetting setting;
    setting.rcAdjust = CRect(0, 0, 0, -200);
    splitter->SetSetting(setting);
    const double value = splitter->CalcValueByPoint(CPoint(10, 10));
    EXPECT_FALSE(std::isnan(value));
    EXPECT_EQ(value, 0.0);

    view.DeleteHookModule(Splitter::GetModuleName());
    EXPECT_EQ(Splitter::CIIThumb::GetModule(&thumb), nullptr) << "the thumbs went with the view";
    harness.Press(Button::Left, harness.ScreenPoint(m_wnd.GetSafeHwnd(), 1, 1));
    harness.Release(Button::Left, harness.ScreenPoint(m_wnd.GetSafeHwnd(), 1, 1));
}

// base ── box (10,10)-(110,60) with a sync rect module
//      ├─ panel (200,100)-(300,200) ── mirror "m"
//      └─ holder (0,150)-(50,200) ── mirror2 "m"
class SyncRectTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        CreateChildren(m_base, {&box, &panel});
        box.SetRect(CRect(10, 10, 110, 60));
        panel.SetRect(CRect(200, 100, 300, 200));
        CreateChildren(panel, {&mirror});
        mirror.SetName(L"m");
        sync = CIISyncRect::CreateModule(&box);
    }
    CItem box, panel, mirror;
    CIISyncRect* sync = nullptr;
};

TEST_F(SyncRectTest, MatchingItemsTakeTheItemsPlaceAndRelativesAreLeftAlone) {
    CIISyncRect::CItemInfo info;
    info.strName = L"m";
    sync->SetTargetItem(info);
    EXPECT_EQ(mirror.GetRectBaseScale(), CRect(10, 10, 110, 60));
    box.SetRect(CRect(20, 20, 70, 70));
    EXPECT_EQ(mirror.GetRectBaseScale(), CRect(20, 20, 70, 70));

    mirror.SetRect(CRect(0, 0, 1, 1));
    sync->SetTargetItem(info);  // the same list arranges nothing
    EXPECT_EQ(mirror.GetRect(), CRect(0, 0, 1, 1));

    // The base item and the box's own child match too: neither moves.
    CItem inner;
    CreateChildren(box, {&inner});
    inner.SetRect(CRect(1, 2, 3, 4));
    inner.SetName(L"m");
    m_base.SetName(L"m");
    box.SetRect(CRect(30, 30, 80, 80));
    EXPECT_EQ(inner.GetRect(), CRect(1, 2, 3, 4));
    EXPECT_EQ(m_base.GetRect(), CRect(0, 0, 400, 300));
    EXPECT_EQ(mirror.GetRectBaseScale(), CRect(30, 30, 80, 80));
}

// base ── panel (100,100)-(300,300) ── host (10,10)-(60,40)
//      └─ follower
class DangleTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        CreateChildren(m_base, {&panel, &follower});
        panel.SetRect(CRect(100, 100, 300, 300));
        CreateChildren(panel, {&host});
        host.SetRect(CRect(10, 10, 60, 40));
        dangle = CIISyncRectDangle::CreateModule(&follower);
    }
    CItem panel, host, follower;
    CIISyncRectDangle* dangle = nullptr;
};

TEST_F(DangleTest, TheFollowerStaysOverItsHostAsTheHostOrAnAncestorMoves) {
    dangle->SetSyncHostItem(&host, true);
    EXPECT_EQ(follower.GetRect(), CRect(110, 110, 160, 140));
    host.SetRect(CRect(0, 0, 20, 20));
    EXPECT_EQ(follower.GetRect(), CRect(100, 100, 120, 120));
    panel.SetRect(CRect(50, 60, 250, 260));
    EXPECT_EQ(follower.GetRect(), CRect(50, 60, 70, 80));
    dangle->SetSyncHostItem(nullptr, true);
    panel.SetRect(CRect(0, 0, 200, 200));
    EXPECT_EQ(follower.GetRect(), CRect(50, 60, 70, 80)) << "detached";
}

TEST_F(DangleTest, RelativesAreRefusedAndAParentlessItemGetsNoRectangle) {
    CItem child;
    CreateChildren(follower, {&child});
    dangle->SetSyncHostItem(&child, true);
    EXPECT_EQ(dangle->GetSyncHostItem(), nullptr) << "a descendant";
    dangle->SetSyncHostItem(&m_base, true);
    EXPECT_EQ(dangle->GetSyncHostItem(), nullptr) << "an ancestor";
    CRect rect(1, 2, 3, 4);
    CIISyncRectDangle* baseDangle = CIISyncRectDangle::CreateModule(&m_base);
    EXPECT_FALSE(baseDangle->GetUpdateRect(rect, &host));
    EXPECT_EQ(rect, CRect(1, 2, 3, 4));
}

TEST_F(DangleTest, AHostThatGoesClearsItsFollowers) {
    {
        CItem temporary;
        CreateChildren(m_base, {&temporary});
        dangle->SetSyncHostItem(&temporary, false);
        EXPECT_EQ(CIISyncRectDangle::CIIHost::GetModule(&temporary)->GetFollowerCount(), 1);
    }
    EXPECT_EQ(dangle->GetSyncHostItem(), nullptr);
    dangle->SetSyncHostItem(&host, false);
    follower.DeleteHookModule(CIISyncRectDangle::GetModuleName());
    EXPECT_EQ(CIISyncRectDangle::CIIHost::GetModule(&host)->GetFollowerCount(), 0);
}

TEST_F(ItemWindowTest, AutoRearrangeFollowsTheParentAndAFixedSize) {
    CItem panel, child;
    CreateChildren(m_base, {&panel});
    panel.SetRect(CRect(0, 0, 100, 100));
    CreateChildren(panel, {&child});
    CIIAutoRearrange* rearrange = CIIAutoRearrange::CreateModule(&child);
    rearrange->SetSetting(CRRearrangeRect(CRRearrangeRect::OFFSETMODE_LEFT, 5, CRRearrangeRect::OFFSETMODE_TOP, 5,
                                          CRRearrangeRect::OFFSETMODE_RIGHT, -5, CRRearrangeRect::OFFSETMODE_BOTTOM, -5));
    EXPECT_EQ(child.GetRect(), CRect(0, 0, 0, 0)) << "nothing at once";
    panel.SetRect(CRect(0, 0, 200, 80));
    EXPECT_EQ(child.GetRect(), CRect(5, 5, 195, 75));
    rearrange->SetFixedSize(CSize(20, 0), true);
    EXPECT_EQ(child.GetRect(), CRect(5, 5, 25, 75));
    child.SetRect(CRect(0, 0, 1, 1));
    rearrange->SetFixedSize(CSize(20, 0), true);  // the same size: nothing
    EXPECT_EQ(child.GetRect(), CRect(0, 0, 1, 1));
}

TEST_F(ItemWindowTest, TheChildItemManagerKeepsEachItemOnce) {
    CItem owner, elsewhere;
    CreateChildren(m_base, {&owner, &elsewhere});
    CIIChildItemManager* manager = CIIChildItemManager::CreateModule(&owner);
    CItem* a = new CItem;
    CItem* b = new CItem;
    ASSERT_TRUE(b->Create(&elsewhere));
    EXPECT_TRUE(manager->RegistChildItem(a));
    EXPECT_TRUE(manager->RegistChildItem(a));
    EXPECT_TRUE(manager->RegistChildItem(b));
    EXPECT_EQ(a->GetParentItem(), &owner);
    EXPECT_EQ(b->GetParentItem(), &owner) << "taken from its other parent";
    EXPECT_EQ(manager->GetChildItems().GetSize(), 2);
    EXPECT_FALSE(manager->RegistChildItem(nullptr));
    manager->DeleteChildItem(b);
    EXPECT_EQ(owner.GetChildItems().GetSize(), 1);
    owner.DeleteAttachModule(CIIChildItemManager::GetModuleName());  // deletes a, once
    EXPECT_EQ(owner.GetChildItems().GetSize(), 0);
}

}  // namespace
