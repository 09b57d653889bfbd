// Finding the children whose rectangles meet a rectangle, through the
// parent's table of child rectangles: the same answer as a walk over every
// child, in stacking order, after children move in place (in order, the
// topmost, anywhere), restack or leave, and after a pile of random moves
// that now and then put every child back in place.
#include "support/ItemTestSupport.h"

#include <memory>
#include <random>
#include <vector>

namespace {

bool Meets(const CRect& a, const CRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom && !a.IsRectEmpty() &&
           !b.IsRectEmpty();
}

// base ── 40 x 30 cells of 10 x 10, row by row (1,200 children)
class ChildrenInRectTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        CItemPtrArray block;
        for (int i = 0; i < 1200; ++i) {
            cells.push_back(std::make_unique<CItem>());
            block.Add(cells.back().get());
        }
        ASSERT_TRUE(m_base.CreateChildItems(block));
        for (int i = 0; i < 1200; ++i) cells[i]->SetRect(CRect(CPoint(i % 40 * 10, i / 40 * 10), CSize(10, 10)));
    }
    void TearDown() override {
        m_base.Destroy();
        cells.clear();
        ItemWindowTest::TearDown();
    }
    std::vector<CItem*> Found(const CRect& rect) const {
        CItemPtrArray found;
        m_base.GetChildItemsInRect(rect, found);
        std::vector<CItem*> out;
        for (INT_PTR i = 0; i < found.GetSize(); ++i) out.push_back(found[i]);
        return out;
    }
    std::vector<CItem*> Walked(const CRect& rect) const {
        std::vector<CItem*> out;
        for (INT_PTR i = 0; i < m_base.GetChildItems().GetSize(); ++i)
            if (Meets(m_base.GetChildItems()[i]->GetRect(), rect)) out.push_back(m_base.GetChildItems()[i]);
        return out;
    }

    std::vector<std::unique_ptr<CItem>> cells;
};

TEST_F(ChildrenInRectTest, TheAnswerIsTheWalksAnswerForRectanglesOfEveryKind) {
    const CRect rects[] = {
        {0, 0, 400, 300},   {15, 15, 16, 16}, {10, 10, 20, 20}, {9, 9, 11, 11},  {395, 295, 500, 500},
        {-50, -50, 0, 0},   {100, 0, 100, 300}, {0, 150, 400, 151}, {-1000, 20, 1000, 25}, {123, 45, 278, 199},
    };
    for (const CRect& rect : rects) {
        SCOPED_TRACE(testing::Message() << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom);
        EXPECT_EQ(Found(rect), Walked(rect));
    }
    EXPECT_EQ(Found(CRect(10, 10, 20, 20)), std::vector<CItem*>{cells[41].get()}) << "edges that only touch do not meet";
}

TEST_F(ChildrenInRectTest, MovesRestackingAndRemovalShowInTheNextAnswer) {
    const CRect query(95, 95, 205, 155);
    EXPECT_EQ(Found(query), Walked(query));
    cells.back()->SetRect(CRect(100, 100, 400, 140));  // the topmost grows over the query
    EXPECT_EQ(Found(query), Walked(query));
    for (int i = 0; i < 40; ++i) cells[i]->SetRect(cells[i]->GetRect() + CPoint(0, 120));  // a row moved in order
    EXPECT_EQ(Found(query), Walked(query));
    cells[600]->SetRect(CRect(0, 0, 5, 5));  // a child from the middle goes to the top-left
    EXPECT_EQ(Found(CRect(0, 0, 3, 3)), Walked(CRect(0, 0, 3, 3)));
    EXPECT_EQ(Found(query), Walked(query));
    cells[500]->SetZOrderTop();
    cells[550]->Destroy();
    EXPECT_EQ(Found(query), Walked(query));
    EXPECT_EQ(Found(CRect(0, 0, 400, 300)), Walked(CRect(0, 0, 400, 300)));
}

TEST_F(ChildrenInRectTest, RandomMovesNeverLeaveTheTableBehind) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> cell(0, 1199), coordinate(-20, 420), size(0, 60);
    for (int round = 0; round < 300; ++round) {
        // Back in the grid now and then: the cells stand in stacking order
        // along the axis again, and the table goes back to using that.
        if (round % 50 == 49) {
            for (int i = 0; i < 1200; ++i)
                cells[i]->SetRect(CRect(CPoint(i % 40 * 10, i / 40 * 10), CSize(10, 10)));
            ASSERT_EQ(Found(CRect(95, 95, 205, 155)), Walked(CRect(95, 95, 205, 155))) << "round " << round;
        }
        const int moved = round % 3 == 0 ? 1199 : cell(random);
        const CPoint at(coordinate(random), coordinate(random));
        cells[moved]->SetRect(CRect(at, CSize(size(random), size(random))));
        const CRect query(CPoint(coordinate(random), coordinate(random)), CSize(size(random) * 2, size(random) * 2));
        ASSERT_EQ(Found(query), Walked(query)) << "round " << round;
    }
}

}  // namespace
