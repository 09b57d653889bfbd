// The free-height list view: rows stacked at their own heights, moved by
// height changes, deletions and reorders; the row under a point; and, after
// random height changes (negative and huge ones included), bulk changes,
// reorders and deletions, every top, every row rectangle and the row under
// random points checked against a direct computation.
#include "controls/CItemListViewFreeHeight.h"
#include "support/ListViewTestSupport.h"

#include <map>
#include <random>
#include <vector>

namespace {

// Gives new rows the heights the test queues, as an application's handler
// of the creation event would.
class CHeightGiver : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CHeightGiver)
public:
    explicit CHeightGiver(CItem* item) : CItemHookModule(item) {}
    void OnListViewElementsCreated(const CItemPtrArray& elements) override {
        for (INT_PTR i = 0; i < elements.GetSize() && i < INT_PTR(m_heights.size()); ++i)
            elements[i]->SetRect(CRect(0, 0, 10, m_heights[size_t(i)]));
        m_heights.clear();
    }
    std::vector<int> m_heights;
};

class ListViewFreeHeightTest : public ListWindowTest {
protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        list = new CItemListViewFreeHeight;
        giver = CHeightGiver::CreateModule(list);
        ShowInWindow(list, CRect(0, 0, 200, 100));
    }
    void TearDown() override {
        delete list;
        ListWindowTest::TearDown();
    }
    void Add(std::vector<int> heights) {
        giver->m_heights = heights;
        CItemPtrArray out;
        list->CreateElements(int(heights.size()), out, nullptr);
    }
    std::vector<int> Tops() const {
        std::vector<int> tops;
        for (int i = 0; i < list->GetElementCount(); ++i) {
            int top = -1, height = -1;
            EXPECT_TRUE(list->GetElementTopAndHeight(i, top, height));
            tops.push_back(top);
        }
        return tops;
    }

    CItemListViewFreeHeight* list = nullptr;
    CHeightGiver* giver = nullptr;
};

TEST_F(ListViewFreeHeightTest, RowsStackAtTheirHeightsAndMoveWithChanges) {
    Add({10, 30, 20});
    EXPECT_EQ(Tops(), (std::vector<int>{0, 10, 40}));
    EXPECT_EQ(list->GetNeedMapSize().cy, 60);
    list->SetElementHeight(0, 15);
    EXPECT_EQ(Tops(), (std::vector<int>{0, 15, 45}));
    EXPECT_EQ(list->GetNeedMapSize().cy, 65);
    harness.Advance(350);
    // Rows span the map's width whatever their own width was.
    EXPECT_EQ(list->GetElement(2)->GetRect(), CRect(0, 45, list->GetMap()->GetRect().Width(), 65));
    EXPECT_EQ(list->GetMap()->GetRect().Width(), 200);

    list->SetElementHeight(0, 10);
    list->DeleteElement(1);
    EXPECT_EQ(Tops(), (std::vector<int>{0, 10}));
    int top = 0, height = 0;
    EXPECT_FALSE(list->GetElementTopAndHeight(2, top, height));
}

TEST_F(ListViewFreeHeightTest, TheRowUnderAPoint) {
    EXPECT_EQ(list->GetNearElement(CPoint(5, 0)), -1);  // empty
    Add({10, 30, 20});
    const struct {
        int y, row;
    } cases[] = {{0, 0}, {9, 0}, {10, 1}, {39, 1}, {40, 2}, {59, 2}, {60, -1}, {-1, -1}};
    for (const auto& c : cases) EXPECT_EQ(list->GetNearElement(CPoint(5, c.y)), c.row) << c.y;
    list->SetViewPosition(CPoint(0, 20), 0);  // the map is no taller than the view: no scrolling
    EXPECT_EQ(list->GetNearElement(CPoint(5, 10)), 1);
}

TEST_F(ListViewFreeHeightTest, AReorderMovesTheRowsToTheirNewPlaces) {
    Add({10, 20, 30, 40});
    CUIntArray moved;
    moved.Add(3);
    ASSERT_TRUE(list->GetGroupManager()->ReplaceOrder(0, moved, false));
    EXPECT_EQ(Tops(), (std::vector<int>{0, 40, 50, 70}));
    EXPECT_EQ(list->GetNearElement(CPoint(0, 45)), 1);
    harness.Advance(350);
    EXPECT_EQ(list->GetElement(0)->GetRect().bottom, 40);
}

TEST_F(ListViewFreeHeightTest, NegativeAndHugeHeightsKeepTheTopsOrdered) {
    Add({10, 10, 10});
    list->SetElementHeight(0, -50);
    list->SetElementHeight(1, 2000000000);
    EXPECT_EQ(Tops(), (std::vector<int>{0, 0, CItem::kMaxCoordinate}));
    list->SetElementHeight(2, 2000000000);
    EXPECT_GE(list->GetNeedMapSize().cy, 0);
    EXPECT_EQ(list->GetNearElement(CPoint(0, 5)), 1);
}

// A bulk change whose span starts before the first row or runs past the
// last takes the heights of the rows that exist, and the rows after the
// span still follow.
TEST_F(ListViewFreeHeightTest, BulkHeightsClipToTheRowsThatExist) {
    struct Case {
        int first;
        std::vector<int> heights;
        std::vector<int> tops;
        int mapHeight;
    };
    const Case cases[] = {
        {0, {20, 20}, {0, 20, 40, 50}, 60},      // the front, the rest moves down
        {-2, {5, 5, 1, 2}, {0, 1, 3, 13}, 23},   // starts before the first row
        {2, {30, 40, 50}, {0, 10, 20, 50}, 90},  // runs past the last
        {1, {10, 10}, {0, 10, 20, 30}, 40},      // nothing changes
        {4, {99}, {0, 10, 20, 30}, 40},          // wholly past the end
        {1, {-7, 10, 3}, {0, 10, 10, 20}, 23},   // clamped at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        list->DeleteElementAll();
        Add({10, 10, 10, 10});
        CArray<int, int> bulk;
        for (int height : c.heights) bulk.Add(height);
        list->SetElementHeights(c.first, bulk);
        EXPECT_EQ(Tops(), c.tops);
        EXPECT_EQ(list->GetNeedMapSize().cy, c.mapHeight);
    }
}

TEST_F(ListViewFreeHeightTest, RandomChangesAgreeWithADirectComputation) {
    std::mt19937 random(17);
    std::uniform_int_distribution<int> heightOf(-5, 40);
    Add(std::vector<int>(300, 12));
    std::map<const CItem*, int> heights;
    for (int i = 0; i < list->GetElementCount(); ++i) heights[list->GetElement(i)] = 12;
    const auto setHeight = [&](int index, int height) {
        heights[list->GetElement(index)] = std::max(height, 0);
    };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const int count = list->GetElementCount();
        switch (round % 4) {
            case 0: {
                const int index = int(random() % count), height = heightOf(random);
                list->SetElementHeight(index, height);
                setHeight(index, height);
                break;
            }
            case 1: {
                const int first = int(random() % count);
                CArray<int, int> bulk;
                for (int i = first; i < std::min(count, first + 25); ++i) {
                    bulk.Add(heightOf(random));
                    setHeight(i, bulk[bulk.GetSize() - 1]);
                }
                list->SetElementHeights(first, bulk);
                break;
            }
            case 2: {
                CUIntArray moved;
                for (int k = 0; k < 3; ++k) {
                    const UINT index = UINT(random() % count);
                    bool repeated = false;
                    for (INT_PTR m = 0; m < moved.GetSize(); ++m) repeated |= moved[m] == index;
                    if (!repeated) moved.Add(index);
                }
                ASSERT_TRUE(list->GetGroupManager()->ReplaceOrder(int(random() % (count + 1)), moved, false));
                break;
            }
            default:
                list->DeleteElement(int(random() % count));
                break;
        }
        std::vector<long long> tops;
        long long y = 0;
        for (int i = 0; i < list->GetElementCount(); ++i) {
            tops.push_back(y);
            y += heights[list->GetElement(i)];
        }
        ASSERT_EQ(Tops(), std::vector<int>(tops.begin(), tops.end()));
        EXPECT_EQ(list->GetNeedMapSize().cy, y);
        for (int probe = 0; probe < 20; ++probe) {
            const long long at = static_cast<long long>(random() % (y + 10));
            int expected = -1;
            for (int i = 0; i < list->GetElementCount(); ++i) {
                if (tops[size_t(i)] <= at && at < tops[size_t(i)] + heights[list->GetElement(i)]) expected = i;
            }
            ASSERT_EQ(list->GetElementAtMapY(at), expected) << at;
        }
    }
    harness.Advance(350);
    for (int i = 0; i < list->GetElementCount(); ++i) {
        int top = 0, height = 0;
        list->GetElementTopAndHeight(i, top, height);
        ASSERT_EQ(list->GetElement(i)->GetRect(), CRect(0, top, list->GetMap()->GetRect().Width(), top + height)) << i;
    }
}

}  // namespace
