// Trees at their limits: a chain as deep as items may go is painted, hit
// tested, shown and hidden, searched and destroyed (on the stack of the
// interface thread), places past the limit are refused; chains of nested
// popups keep their bookkeeping as they are un-popped and destroyed; and a
// base item grown from inside a paint waits for the paint's end.
#include "support/ItemTestSupport.h"

#include <memory>
#include <vector>

namespace {

using winapi::harness::HeadlessHarness;

// Counts its own OnDraw calls, so a test can tell whether a paint reached it and how often, and
// leaves the drawing itself to CItem.
class CCountingItem : public CItem {
public:
    void OnDraw(CRDib* dib, const CRect& rect, const CRect& clip) override {
        ++m_draws;
        CItem::OnDraw(dib, rect, clip);
    }
    int m_draws = 0;
};

class ItemDeepTreeTest : public ItemWindowTest {
protected:
    void TearDown() override {
        // Destroying the base item takes the chain out of the tree while the chain's objects still
        // exist; only then are they deleted.
        m_base.Destroy();
        while (!m_chain.empty()) m_chain.pop_back();  // the deepest first
        ItemWindowTest::TearDown();
    }

    // A chain of `count` items below the base item, each filling its parent.
    void BuildChain(int count) {
        CItem* parent = &m_base;
        for (int i = 0; i < count; ++i) {
            // The vector may move its pointers as it grows, but the items stay where they are, so
            // `parent` remains valid from one level to the next.
            m_chain.push_back(std::make_unique<CCountingItem>());
            // A failed ASSERT leaves only this helper; the test that called it runs on with a
            // shorter chain.
            ASSERT_TRUE(m_chain.back()->Create(parent)) << "level " << i + 1;
            m_chain.back()->SetRect(CRect(0, 0, 100, 100));
            parent = m_chain.back().get();
        }
    }

    // Ordered from the top down: the item at index n has depth n + 1, which the index arithmetic
    // in the tests relies on.
    std::vector<std::unique_ptr<CCountingItem>> m_chain;
};

TEST_F(ItemDeepTreeTest, AChainAsDeepAsAllowedIsPaintedHitTestedAndDestroyed) {
    m_wnd.ShowWindow(SW_SHOW);
    BuildChain(CItem::kMaxDepth);
    CCountingItem& deepest = *m_chain.back();
    EXPECT_EQ(deepest.GetDepth(), CItem::kMaxDepth);
    harness.PumpUntilIdle();
    EXPECT_EQ(deepest.m_draws, 1);
    // Each level covers the same 100 x 100 area, so (50, 50) lies in all of them and the hit test
    // has to go down to the last.
    harness.MoveTo(HeadlessHarness::ScreenPoint(m_wnd.GetSafeHwnd(), 50, 50));
    EXPECT_EQ(m_wnd.GetOnMouseItem(), &deepest);
    // Only the top of the chain is hidden; the deepest item's IsDrawn must follow from its
    // ancestor's state, not its own.
    m_chain.front()->SetVisible(false);
    EXPECT_FALSE(deepest.IsDrawn());
    m_chain.front()->SetVisible(true);
    EXPECT_TRUE(deepest.IsDrawn());
    deepest.SetName(L"deepest");
    EXPECT_EQ(m_base.SearchChildCItem(L"deepest", CString(), true), &deepest);

    CItem tooDeep;
    EXPECT_FALSE(tooDeep.Create(&deepest)) << "one level past the limit";
    EXPECT_FALSE(tooDeep.IsCreated());

    // The objects stay in m_chain after the Destroy, so each can still be asked whether it is
    // created.
    m_chain.front()->Destroy();
    for (const auto& item : m_chain) EXPECT_FALSE(item->IsCreated());
    EXPECT_EQ(m_base.GetChildItems().GetSize(), 0);
}

TEST_F(ItemDeepTreeTest, AMoveIsRefusedWhereTheSubtreeWouldPassTheLimit) {
    BuildChain(10);
    CItem side;
    ASSERT_TRUE(side.Create(&m_base));
    // Index 4 is the item at depth 5; with indices 5 to 9 below it the subtree is six levels high.
    CItem* subtree = m_chain[4].get();
    ASSERT_TRUE(subtree->SetParentItem(&side));
    // `side` is at depth 1, so the subtree's top comes to depth 2 and its last item five levels
    // lower, at 7.
    EXPECT_EQ(m_chain.back()->GetDepth(), 2 + 5);
    ASSERT_TRUE(subtree->SetParentItem(m_chain[3].get()));
    EXPECT_EQ(m_chain.back()->GetDepth(), 10);

    std::vector<std::unique_ptr<CItem>> deep;
    CItem* parent = &side;
    // Starting below `side` at depth 1, the loop adds kMaxDepth - 6 levels, which puts the last
    // item at kMaxDepth - 5.
    for (int i = 1; i < CItem::kMaxDepth - 5; ++i) {
        deep.push_back(std::make_unique<CItem>());
        ASSERT_TRUE(deep.back()->Create(parent));
        parent = deep.back().get();
    }
    EXPECT_EQ(parent->GetDepth(), CItem::kMaxDepth - 5);
    // Here the subtree's top would be at kMaxDepth - 4 and its last item at kMaxDepth + 1, one too
    // deep. The check must count the levels below the moved item, not just the item's own place.
    EXPECT_FALSE(subtree->SetParentItem(parent)) << "its six levels would pass the limit";
    EXPECT_EQ(subtree->GetParentItem(), m_chain[3].get());
    EXPECT_TRUE(subtree->SetParentItem(deep[deep.size() - 2].get())) << "one level higher fits";
    EXPECT_EQ(m_chain.back()->GetDepth(), CItem::kMaxDepth);
    // By now the chain from index 4 down hangs below `side` too, so this Destroy detaches it
    // together with the `deep` items before those are deleted from the deepest up.
    side.Destroy();
    while (!deep.empty()) deep.pop_back();
}

TEST_F(ItemDeepTreeTest, NestedPopupsKeepTheirBookkeepingWhenUnpoppedAndDestroyed) {
    for (const bool unpopFirst : {true, false}) {
        SCOPED_TRACE(unpopFirst ? "un-popped, then destroyed" : "destroyed");
        BuildChain(50);
        for (const auto& item : m_chain) item->SetPopup(true);
        EXPECT_EQ(m_wnd.GetPopupItemCount(), 50);
        EXPECT_TRUE(CItemsTestPeer::HasPopupDescendants(m_base));
        CItemPtrArray below;
        m_chain[10]->GetAllPopupChildCItem(below);
        // The items at indices 11 to 49 lie below index 10: 39 popups, not counting the item
        // asked.
        EXPECT_EQ(below.GetSize(), 39);
        EXPECT_EQ(below[0], m_chain.back().get()) << "the list's last first";
        if (unpopFirst) {
            for (const auto& item : m_chain) item->SetPopup(false);
            EXPECT_EQ(m_wnd.GetPopupItemCount(), 0);
            for (const auto& item : m_chain) EXPECT_FALSE(CItemsTestPeer::HasPopupDescendants(*item));
            EXPECT_FALSE(CItemsTestPeer::HasPopupDescendants(m_base));
            // One popup at the very bottom must mark ancestors that are no longer popups
            // themselves, all the way up to the first.
            m_chain.back()->SetPopup(true);
            EXPECT_TRUE(CItemsTestPeer::HasPopupDescendants(*m_chain.front()));
        }
        m_chain[20]->Destroy();
        // Destroying index 20 takes indices 20 to 49 along. If nothing was un-popped, the 20
        // popups above remain; otherwise the only popup was the deepest, which has just gone.
        EXPECT_EQ(m_wnd.GetPopupItemCount(), unpopFirst ? 0 : 20);
        EXPECT_EQ(CItemsTestPeer::HasPopupDescendants(m_base), !unpopFirst);
        EXPECT_FALSE(CItemsTestPeer::HasPopupDescendants(*m_chain[19]));
        m_chain.front()->Destroy();
        EXPECT_EQ(m_wnd.GetPopupItemCount(), 0);
        EXPECT_FALSE(CItemsTestPeer::HasPopupDescendants(m_base));
        // BuildChain appends, so the chain must be empty before the next pass for the indices to
        // hold again.
        m_chain.clear();
    }
}

// A child that grows the base item from inside the paint: the bitmap being
// drawn into stays until the paint ends, and the new size waits for it.
class CGrowingItem : public CItem {
public:
    void OnDraw(CRDib* dib, const CRect& rect, const CRect& clip) override {
        m_dibInPaint = dib;
        if (m_grow) {
            // Cleared before the growing, so it happens in one paint only; the test also reads the
            // flag to know that the paint took place.
            m_grow = false;
            GetBaseItem()->SetMinimumSize(m_growTo);  // larger than the client
            GetBaseItem()->SetRect(CRect(CPoint(0, 0), m_growTo));
        }
        // Asked from the window after the resize but still within the paint, so it can be compared
        // with the bitmap passed in.
        m_dibAfterGrowing = GetItemsWnd()->GetDibOffscreen();
        CItem::OnDraw(dib, rect, clip);
    }
    bool m_grow = false;
    CSize m_growTo;
    CRDib* m_dibInPaint = nullptr;
    CRDib* m_dibAfterGrowing = nullptr;
};

TEST_F(ItemDeepTreeTest, ABaseItemGrownDuringAPaintGetsItsBitmapAfterThePaint) {
    m_wnd.ShowWindow(SW_SHOW);
    CGrowingItem child;
    ASSERT_TRUE(child.Create(&m_base));
    child.SetRect(CRect(0, 0, 50, 50));
    harness.PumpUntilIdle();
    const struct {
        const char* name;
        CSize size;
        bool made;
    } cases[] = {
        {"a size the bitmap can take", CSize(500, 400), true},
        {"a size past the bitmap's limit", CSize(1 << 20, 1 << 20), false},
    };
    // The refused size has to come last: it leaves the window without a bitmap, and then the child
    // would not be drawn to start another case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        child.m_grow = true;
        child.m_growTo = c.size;
        child.UpdateItem(false);
        harness.PumpUntilIdle();
        EXPECT_FALSE(child.m_grow);
        EXPECT_EQ(child.m_dibAfterGrowing, child.m_dibInPaint) << "the bitmap stays for the paint";
        ASSERT_EQ(m_wnd.GetDibOffscreen() != nullptr, c.made);
        if (c.made) {
            EXPECT_EQ(m_wnd.GetDibOffscreen()->GetSize(), c.size);
        }
    }
    // Without a bitmap nothing is painted; a usable size brings it back.
    m_base.SetMinimumSize(CSize(0, 0));
    m_base.SetRect(CRect(0, 0, 400, 300));
    ASSERT_NE(m_wnd.GetDibOffscreen(), nullptr);
    // Forgets the pointer from the earlier paints, so the check below can only pass if the child
    // is drawn again.
    child.m_dibInPaint = nullptr;
    harness.PumpUntilIdle();
    EXPECT_EQ(child.m_dibInPaint, m_wnd.GetDibOffscreen());
    child.Destroy();
}

}  // namespace
