// The window's popup list: popups taken out in any order leave the others in
// painting order (as listed, as drawn and as hit), a restacked popup keeps
// its popup descendants above it in their own order, and a hit test that
// empties the list while it is walked stays on live items.
#include "support/ItemTestSupport.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Notes each draw of itself into the shared order.
class CDrawOrderItem : public CItem {
public:
    explicit CDrawOrderItem(std::vector<const CItem*>* drawn) : m_drawn(drawn) {}
    void OnDraw(CRDib* dib, const CRect& rect, const CRect& clip) override {
        m_drawn->push_back(this);
        CItem::OnDraw(dib, rect, clip);
    }
    bool OnCheckEffectiveMousePoint(const CPoint& point) override {
        if (!m_onHitTest) return CItem::OnCheckEffectiveMousePoint(point);
        m_onHitTest();
        return false;
    }
    std::function<void()> m_onHitTest;  // declines the point once it ran

private:
    std::vector<const CItem*>* m_drawn;
};

class ItemsWndPopupsTest : public ItemWindowTest {
protected:
    static constexpr int kPopups = 12;
    const CPoint kInside{50, 50};  // inside every popup

    void SetUp() override {
        ItemWindowTest::SetUp();
        m_wnd.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        m_base.Destroy();
        m_items.clear();
        ItemWindowTest::TearDown();
    }

    // A popup at the same place as all others, under the parent.
    CDrawOrderItem* AddPopup(CItem& parent) {
        m_items.push_back(std::make_unique<CDrawOrderItem>(&m_drawn));
        CDrawOrderItem* popup = m_items.back().get();
        EXPECT_TRUE(popup->Create(&parent));
        popup->SetRect(CRect(10, 10, 110, 110));
        popup->SetPopup(true);
        return popup;
    }
    std::vector<CItem*> Listed() const {
        CItemPtrArray popups;
        m_wnd.GetPopupItems(popups);
        std::vector<CItem*> listed;
        for (INT_PTR i = 0; i < popups.GetSize(); ++i) listed.push_back(popups[i]);
        return listed;
    }
    // The popups in the order one full repaint draws them.
    std::vector<const CItem*> DrawnPopups() {
        harness.PumpUntilIdle();
        m_drawn.clear();
        m_base.UpdateItem(false);
        harness.PumpUntilIdle();
        std::vector<const CItem*> popups;
        for (const CItem* item : m_drawn)
            if (item->IsPopup()) popups.push_back(item);
        return popups;
    }

    std::vector<const CItem*> m_drawn;
    std::vector<std::unique_ptr<CDrawOrderItem>> m_items;
};

TEST_F(ItemsWndPopupsTest, PopupsTakenOutInAnyOrderLeaveTheRestInPaintingOrder) {
    const struct {
        const char* name;
        std::vector<int> taken;  // in this order
        bool destroy;            // destroyed, or un-popped
    } cases[] = {
        {"un-popped from the lowest", {0, 1, 2, 3, 4, 5, 6, 7}, false},
        {"destroyed from the topmost", {11, 10, 9, 8, 7, 6, 5}, true},
        {"every other un-popped", {0, 2, 4, 6, 8, 10}, false},
        {"the middle destroyed outwards", {5, 6, 4, 7, 3, 8, 2}, true},
        {"all un-popped, the topmost last", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CItem*> expected;
        for (int i = 0; i < kPopups; ++i) expected.push_back(AddPopup(m_base));
        std::vector<CItem*> all = expected;
        for (const int taken : c.taken) {
            if (c.destroy)
                all[static_cast<size_t>(taken)]->Destroy();
            else
                all[static_cast<size_t>(taken)]->SetPopup(false);
            expected.erase(std::find(expected.begin(), expected.end(), all[static_cast<size_t>(taken)]));
            ASSERT_EQ(Listed(), expected) << "after taking " << taken;
            EXPECT_EQ(m_wnd.GetPopupItemCount(), static_cast<INT_PTR>(expected.size()));
            if (!expected.empty()) {
                EXPECT_EQ(m_wnd.CalcOnMouseItem(kInside), expected.back());
            }
        }
        EXPECT_EQ(DrawnPopups(), std::vector<const CItem*>(expected.begin(), expected.end()));
        // Popped again, a popup goes on top of those left.
        CItem* const again = all[static_cast<size_t>(c.taken.front())];
        if (!c.destroy) {
            again->SetPopup(true);
            expected.push_back(again);
            EXPECT_EQ(Listed(), expected);
            EXPECT_EQ(m_wnd.CalcOnMouseItem(kInside), again);
        }
        for (CItem* item : all) item->Destroy();
        EXPECT_EQ(m_wnd.GetPopupItemCount(), 0);
        m_items.clear();
    }
}

TEST_F(ItemsWndPopupsTest, ARestackedPopupKeepsItsPopupDescendantsAboveItInTheirOrder) {
    const struct {
        const char* name;
        int delta;
        std::vector<int> expected;  // 0 the popup, 1 its child, 2 its grandchild, 3 and 4 others
    } cases[] = {
        {"to the top", 32767, {3, 4, 0, 1, 2}},
        {"up past one other", 3, {3, 0, 1, 2, 4}},
        {"down from the top, past the other", -1, {3, 0, 4, 1, 2}},
        {"down past the bottom", -32767, {0, 3, 4, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CItem*> items;
        items.push_back(AddPopup(m_base));
        items.push_back(AddPopup(*items[0]));
        items.push_back(AddPopup(*items[1]));
        items.push_back(AddPopup(m_base));
        items.push_back(AddPopup(m_base));
        if (c.delta < 0) items[0]->SetZOrder(32767);  // starts on top: 3 4 0 1 2
        items[0]->SetZOrder(c.delta);
        std::vector<CItem*> expected;
        for (const int i : c.expected) expected.push_back(items[static_cast<size_t>(i)]);
        EXPECT_EQ(Listed(), expected);
        EXPECT_EQ(DrawnPopups(), std::vector<const CItem*>(expected.begin(), expected.end()));
        items[0]->Destroy();
        items[3]->Destroy();
        items[4]->Destroy();
        m_items.clear();
    }
}

TEST_F(ItemsWndPopupsTest, AHitTestThatTakesOutThePopupsBelowWhileTheyAreWalkedStaysOnLiveItems) {
    std::vector<CDrawOrderItem*> popups;
    for (int i = 0; i < kPopups; ++i) popups.push_back(AddPopup(m_base));
    CDrawOrderItem* const topmost = popups.back();
    // The topmost declines the point after destroying every other popup
    // but the lowest and un-popping that one: the walk goes on below.
    topmost->m_onHitTest = [&] {
        for (size_t i = 1; i + 1 < popups.size(); ++i) popups[i]->Destroy();
        popups[0]->SetPopup(false);
    };
    EXPECT_EQ(m_wnd.CalcOnMouseItem(kInside), popups[0]) << "now a child of the base item at the point";
    EXPECT_EQ(Listed(), std::vector<CItem*>{topmost});
}

}  // namespace
