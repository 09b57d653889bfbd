// The hit test keeps a table of each parent's child rectangles. Every change
// that moves what is under a point (a new rectangle, a new stacking order,
// visibility, children added, removed or moved to another parent) must show
// in the next lookup, and a class with its own OnCheckEffectiveMousePoint
// must still be asked every time.
#include "support/ItemTestSupport.h"

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// Hit only on the left half of its rectangle: a test narrower than the
// rectangle, which the table must not replace by the rectangle.
class CLeftHalfItem : public CItem {
public:
    // Half of the width counts from the left edge, and PtInRect leaves out the right edge: a
    // rectangle from x 10 to 110 is cut at 60 and hit on 10..59. The call is counted before the
    // test, so misses count too.
    bool OnCheckEffectiveMousePoint(const CPoint& point) override {
        ++m_asked;
        CRect left = GetRect();
        left.right = left.left + left.Width() / 2;
        return left.PtInRect(point) != FALSE;
    }
    int m_asked = 0;
};

// Hit on its rectangle and on a strip to its right: a test wider than the
// rectangle, built on CItem's own.
class CWideItem : public CItem {
public:
    bool OnCheckEffectiveMousePoint(const CPoint& point) override {
        if (CItem::OnCheckEffectiveMousePoint(point)) return true;
        // The strip is 20 wide and, like PtInRect, includes its near edge and leaves out its far
        // one: with right at 250 it takes x 250..269. The top and bottom limits are those of the
        // rectangle.
        const CRect& rect = GetRect();
        return point.y >= rect.top && point.y < rect.bottom && point.x >= rect.right &&
               point.x < rect.right + 20;
    }
};

// base (0,0)-(400,300) ── a (10,10)-(110,110)   lowest
//                      ├─ b (60,60)-(160,160)   overlaps a
//                      └─ c (200,10)-(300,110)  top, with a child c1 (10,10)-(50,50)
struct CHitTree {
    // Creation order is stacking order, so a, b and c end up lowest to topmost. Child rectangles
    // are relative to the parent: c1 covers base (210,20)-(250,60).
    CHitTree() {
        wnd.Create(nullptr, CRect(0, 0, 400, 300), WS_POPUP, 0);
        base.Create(&wnd);
        base.SetRect(CRect(0, 0, 400, 300));
        a.Create(&base);
        b.Create(&base);
        c.Create(&base);
        c1.Create(&c);
        a.SetRect(CRect(10, 10, 110, 110));
        b.SetRect(CRect(60, 60, 160, 160));
        c.SetRect(CRect(200, 10, 300, 110));
        c1.SetRect(CRect(10, 10, 50, 50));
    }
    ~CHitTree() {
        base.Destroy();
        wnd.DestroyWindow();
    }
    CItem* At(const CPoint& point) const { return wnd.CalcOnMouseItem(point); }

    CItemsWnd wnd;
    // extra stays uncreated here; the case that adds a child creates it.
    CItem base, a, b, c, c1, extra;
};

class HitTableTest : public ItemWindowTest {
protected:
    CItem* At(int x, int y) const { return m_wnd.CalcOnMouseItem(CPoint(x, y)); }
};

TEST_F(HitTableTest, LookupsFollowEveryChangeOfTheTree) {
    using Change = void (*)(CHitTree&);
    using Expected = CItem* (*)(CHitTree&);
    // The rows hold functions of the tree because each row gets a tree of its own, so no item
    // address exists when they are written. Checking before as well as after shows that the change
    // itself moved the answer, or, where both are b, that it did not.
    const struct {
        const char* name;
        CPoint point;
        Change change;
        Expected before, after;
    } cases[] = {
        {"a rectangle moved away", CPoint(20, 20),
         [](CHitTree& t) { t.a.SetRect(CRect(320, 200, 380, 260)); },
         [](CHitTree& t) -> CItem* { return &t.a; }, [](CHitTree& t) -> CItem* { return &t.base; }},
        {"a rectangle moved under the point", CPoint(350, 250),
         [](CHitTree& t) { t.a.SetRect(CRect(320, 200, 380, 260)); },
         [](CHitTree& t) -> CItem* { return &t.base; }, [](CHitTree& t) -> CItem* { return &t.a; }},
        {"a resized under the upper one", CPoint(150, 150), [](CHitTree& t) { t.a.SetSize(CSize(200, 200)); },
         [](CHitTree& t) -> CItem* { return &t.b; }, [](CHitTree& t) -> CItem* { return &t.b; }},
        {"a resized to the point", CPoint(180, 180), [](CHitTree& t) { t.a.SetSize(CSize(200, 200)); },
         [](CHitTree& t) -> CItem* { return &t.base; }, [](CHitTree& t) -> CItem* { return &t.a; }},
        {"the lower of two raised", CPoint(80, 80), [](CHitTree& t) { t.a.SetZOrderTop(); },
         [](CHitTree& t) -> CItem* { return &t.b; }, [](CHitTree& t) -> CItem* { return &t.a; }},
        {"the lower of two raised by one", CPoint(80, 80), [](CHitTree& t) { t.a.SetZOrder(1); },
         [](CHitTree& t) -> CItem* { return &t.b; }, [](CHitTree& t) -> CItem* { return &t.a; }},
        {"the upper of two lowered by one", CPoint(80, 80), [](CHitTree& t) { t.b.SetZOrder(-1); },
         [](CHitTree& t) -> CItem* { return &t.b; }, [](CHitTree& t) -> CItem* { return &t.a; }},
        {"the upper of two lowered", CPoint(80, 80), [](CHitTree& t) { t.b.SetZOrderBottom(); },
         [](CHitTree& t) -> CItem* { return &t.b; }, [](CHitTree& t) -> CItem* { return &t.a; }},
        {"the upper of two hidden", CPoint(80, 80), [](CHitTree& t) { t.b.SetVisible(false); },
         [](CHitTree& t) -> CItem* { return &t.b; }, [](CHitTree& t) -> CItem* { return &t.a; }},
        {"a hidden item shown again", CPoint(80, 80),
         [](CHitTree& t) {
             t.b.SetVisible(false);
             // Builds the table while b is hidden, so that showing b again has to undo an answer
             // already looked up.
             t.At(CPoint(80, 80));
             t.b.SetVisible(true);
         },
         [](CHitTree& t) -> CItem* { return &t.b; }, [](CHitTree& t) -> CItem* { return &t.b; }},
        {"the parent of a child hidden", CPoint(220, 20), [](CHitTree& t) { t.c.SetVisible(false); },
         [](CHitTree& t) -> CItem* { return &t.c1; }, [](CHitTree& t) -> CItem* { return &t.base; }},
        {"a child added on top", CPoint(80, 80),
         [](CHitTree& t) {
             t.extra.Create(&t.base);
             t.extra.SetRect(CRect(70, 70, 90, 90));
         },
         [](CHitTree& t) -> CItem* { return &t.b; }, [](CHitTree& t) -> CItem* { return &t.extra; }},
        {"the upper of two destroyed", CPoint(80, 80), [](CHitTree& t) { t.b.Destroy(); },
         [](CHitTree& t) -> CItem* { return &t.b; }, [](CHitTree& t) -> CItem* { return &t.a; }},
        {"a child moved to another parent", CPoint(20, 20), [](CHitTree& t) { t.c1.SetParentItem(&t.a); },
         [](CHitTree& t) -> CItem* { return &t.a; }, [](CHitTree& t) -> CItem* { return &t.c1; }},
        {"a child moved away from its parent", CPoint(220, 20), [](CHitTree& t) { t.c1.SetParentItem(&t.a); },
         [](CHitTree& t) -> CItem* { return &t.c1; }, [](CHitTree& t) -> CItem* { return &t.c; }},
        {"a child's rectangle moved inside its parent", CPoint(280, 90),
         [](CHitTree& t) { t.c1.SetRect(CRect(60, 60, 100, 100)); },
         [](CHitTree& t) -> CItem* { return &t.c; }, [](CHitTree& t) -> CItem* { return &t.c1; }},
        {"a popup over the tree", CPoint(80, 80),
         [](CHitTree& t) {
             t.c1.SetPopup(true);
             // Its size stays 40 by 40, so it covers (80,80), a point outside its parent c: the
             // popup is found although the parent is not hit.
             t.c1.SetPosition(CPoint(-130, 60));  // base (70, 70)
         },
         [](CHitTree& t) -> CItem* { return &t.b; }, [](CHitTree& t) -> CItem* { return &t.c1; }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CHitTree tree;
        // Every table is built before the change: a coarse grid of lookups.
        for (int y = 0; y < 300; y += 10) {
            // 30 rows of 40 points reach each item created by the tree, so the tables exist before
            // the change.
            for (int x = 0; x < 400; x += 10) tree.At(CPoint(x, y));
        }
        EXPECT_EQ(tree.At(test.point), test.before(tree));
        test.change(tree);
        // Two worked rows: a at (10,10) resized to 200 by 200 reaches (210,210), so it wins
        // (180,180) but still loses (150,150) to b; c1 moved under a covers base (20,20)-(60,60)
        // and wins (20,20).
        EXPECT_EQ(tree.At(test.point), test.after(tree));
    }
}

TEST_F(HitTableTest, ClassesWithTheirOwnTestAreAskedEveryTime) {
    CLeftHalfItem half;
    CWideItem wide;
    CItem plain;
    CreateChildren(m_base, {&plain, &half, &wide});
    plain.SetRect(CRect(10, 10, 110, 110));
    half.SetRect(CRect(10, 200, 110, 250));   // hit on x 10..59
    wide.SetRect(CRect(200, 200, 250, 250));  // hit on x 200..269
    // 59 and 60 lie on either side of the cut through half, 260 is in wide's strip and 270 just
    // past it. (100,220) is inside half's rectangle yet belongs to the base, which a table of
    // rectangles alone would get wrong.
    const struct {
        CPoint point;
        CItem* expected;
    } cases[] = {
        {CPoint(20, 220), &half},    {CPoint(59, 220), &half},    {CPoint(60, 220), &m_base},
        {CPoint(100, 220), &m_base}, {CPoint(200, 220), &wide},   {CPoint(249, 220), &wide},
        {CPoint(260, 220), &wide},   {CPoint(270, 220), &m_base}, {CPoint(20, 20), &plain},
    };
    // The second round asks the same points with the tables already built.
    for (int round = 0; round < 2; ++round) {
        for (const auto& test : cases) {
            SCOPED_TRACE(testing::Message()
                         << "round " << round << " at " << test.point.x << "," << test.point.y);
            EXPECT_EQ(At(test.point.x, test.point.y), test.expected);
        }
    }
    const int asked = half.m_asked;
    // (300,280) is outside all three rectangles. The count still has to rise, because a class with
    // its own test may be hit anywhere, as CWideItem is beside its rectangle.
    At(300, 280);
    EXPECT_GT(half.m_asked, asked) << "asked although the point is far outside its rectangle";
    half.Destroy();
    wide.Destroy();
    plain.Destroy();
}

// Restacks its siblings from inside its hit test: the walk must go on over
// the children as they are now, not over the table it began with.
class CRestackingItem : public CItem {
public:
    // Both changes are made once, during the first hit test after the pointers are set. Each
    // pointer is cleared before its item is touched, so a hit test set off by the change would not
    // repeat it. The item's own answer comes last and is CItem's.
    bool OnCheckEffectiveMousePoint(const CPoint& point) override {
        if (m_raise) {
            CItem* raise = m_raise;
            m_raise = nullptr;
            raise->SetRect(CRect(0, 0, 400, 300));
            raise->SetZOrderBottom();
        }
        if (m_destroy) {
            CItem* destroy = m_destroy;
            m_destroy = nullptr;
            destroy->Destroy();
        }
        return CItem::OnCheckEffectiveMousePoint(point);
    }
    // Despite the name, this item goes to the bottom; what grows is its rectangle, to
    // (0,0)-(400,300).
    CItem* m_raise = nullptr;
    CItem* m_destroy = nullptr;
};

TEST_F(HitTableTest, AHitTestThatChangesTheChildrenIsFollowedForTheRestOfTheWalk) {
    CItem low, moved, gone;
    CRestackingItem restacking;
    // Lowest to topmost, so the walk meets restacking first and would go on to gone, moved and
    // low.
    CreateChildren(m_base, {&low, &moved, &gone, &restacking});
    low.SetRect(CRect(0, 0, 100, 100));
    moved.SetRect(CRect(300, 200, 350, 250));
    gone.SetRect(CRect(0, 0, 100, 100));
    restacking.SetRect(CRect(200, 200, 250, 250));
    EXPECT_EQ(At(50, 50), &gone);
    restacking.m_raise = &moved;   // now covering everything, but lowest
    restacking.m_destroy = &gone;  // the table's next entry
    // restacking is asked first and misses, but its test puts moved at the bottom and destroys
    // gone. The order is then moved, low, restacking: the walk passes the destroyed item by and
    // stops at low, although moved now covers (50,50) too.
    EXPECT_EQ(At(50, 50), &low);
    EXPECT_EQ(At(50, 50), &low);
    EXPECT_EQ(At(150, 150), &moved);
    restacking.Destroy();
    low.Destroy();
    moved.Destroy();
}

// Many children, laid out as layouts lay them (side by side, stacked, a
// grid) or piled at random, then moved, hidden and restacked at random: each
// lookup must answer what a walk over every child, topmost first, answers.
TEST_F(HitTableTest, LookupsAmongManyChildrenAnswerWhatAWalkOverAllOfThemAnswers) {
    using Layout = std::function<CRect(int index, std::mt19937& random)>;
    const struct {
        const char* name;
        Layout layout;
    } layouts[] = {
        {"side by side", [](int i, std::mt19937&) { return CRect(CPoint(i * 2, 100), CSize(2, 30)); }},
        {"stacked", [](int i, std::mt19937&) { return CRect(CPoint(50, i), CSize(300, 1)); }},
        {"a grid",
         [](int i, std::mt19937&) { return CRect(CPoint(i % 20 * 20, i / 20 * 20), CSize(20, 20)); }},
        {"piled up",
         [](int, std::mt19937& random) {
             // Sizes start at 0, so some rectangles may be empty and contain no point. Positions
             // from -30 put some partly or wholly beyond the left or top edge.
             std::uniform_int_distribution<int> at(-30, 390), size(0, 120);
             return CRect(CPoint(at(random), at(random)), CSize(size(random), size(random)));
         }},
    };
    constexpr int kChildren = 200;
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // A fixed seed, started afresh for each layout, repeats the same run with a given build.
        std::mt19937 random(11);
        std::vector<std::unique_ptr<CItem>> children;
        CItemPtrArray block;
        for (int i = 0; i < kChildren; ++i) {
            children.push_back(std::make_unique<CItem>());
            block.Add(children.back().get());
        }
        ASSERT_TRUE(m_base.CreateChildItems(block));
        for (int i = 0; i < kChildren; ++i) children[i]->SetRect(layout.layout(i, random));
        // The reference answer: no table, just the child list as it stands at the call, read from
        // its end since the topmost child is last. The index is signed so that the loop can end
        // below 0.
        const auto walked = [&](const CPoint& point) -> CItem* {
            const CItemPtrArray& now = m_base.GetChildItems();
            for (INT_PTR i = now.GetSize() - 1; i >= 0; --i) {
                if (now[i]->IsVisible() && now[i]->GetRect().PtInRect(point)) return now[i];
            }
            return &m_base;
        };
        // change runs to 5 while four cases act, so about a third of the rounds look up in an
        // unchanged tree.
        std::uniform_int_distribution<int> coordinate(-10, 409), child(0, kChildren - 1), change(0, 5);
        for (int round = 0; round < 400; ++round) {
            CItem& changed = *children[child(random)];
            switch (change(random)) {
                case 0:
                    // Takes the place of a randomly chosen index, so two children can share a cell
                    // and leave another one empty.
                    changed.SetRect(layout.layout(child(random), random));
                    break;
                case 1:
                    // The remainder keeps its sign, so the shift in x is -6..6; y moves down by 3.
                    changed.SetPosition(changed.GetRect().TopLeft() + CPoint(coordinate(random) % 7, 3));
                    break;
                case 2:
                    changed.SetVisible(!changed.IsVisible());
                    break;
                case 3:
                    // From -10, ten places down, to 49 up, which can ask for more places than
                    // there are above or below.
                    changed.SetZOrder(coordinate(random) % 50);
                    break;
                default:
                    break;  // lookups on an unchanged table
            }
            for (int n = 0; n < 20; ++n) {
                const CPoint point(coordinate(random), coordinate(random));
                ASSERT_EQ(At(point.x, point.y), walked(point))
                    << "round " << round << " at " << point.x << "," << point.y;
            }
        }
        // The next layout fills the same base, and walked looks through the children in it, so the
        // old ones have to go first.
        for (auto& item : children) item->Destroy();
    }
}

}  // namespace
