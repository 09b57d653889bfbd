// The list view base: layout through its subclass's two operations (map
// size and element rectangles) in batches, including requests made while a
// batch lays out; creating, deleting and rearranging elements; elements in a
// rectangle in element order after a reorder; move animations only for what
// is in view; dynamic elements exactly for the elements in view across
// scrolls; the delayed edit operation; and deleting elements or the whole
// list view from inside element and selection handlers.
#include "controls/CItemListViewBase.h"
#include "support/ListViewTestSupport.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A grid of cells, m_columns to a row.
class CGridList : public CItemListViewBase {
public:
    ~CGridList() override { Destroy(); }

    CSize CalcNeedMapSize() override {
        if (m_need) return *m_need;
        const int rows = (GetElementCount() + m_columns - 1) / m_columns;
        return CSize(m_columns * m_cell.cx, rows * m_cell.cy);
    }
    void CalcElementArrange(CArray<CRect, CRect>& rects, int first) const override {
        ++m_arrangeCalls;
        m_placed += rects.GetSize();
        for (INT_PTR i = 0; i < rects.GetSize(); ++i) {
            const int index = first + int(i);
            rects[i] = CRect(CPoint(index % m_columns * m_cell.cx, index / m_columns * m_cell.cy), m_cell);
        }
    }
    void OnRefreshItemsEnd() override {
        ++m_refreshes;
        if (!m_onRefreshEnd) return;
        const auto action = std::move(m_onRefreshEnd);
        m_onRefreshEnd = nullptr;
        action();
    }
    void OnDrawListViewElement(CItem*, CRDib*, const CRect&, const CRect&) override {}
    CItem* NewElement(int, void*) override { return m_deleted ? new CCountedElement(m_deleted) : new CItem; }
    void OnListViewEditOperation(int index, const CPoint&) override { m_edits.push_back(index); }
    void OnListViewNeedMapSizeChanged() override { ++m_needChanges; }

    using CItemListViewBase::RefreshItems;

    int m_columns = 1;
    CSize m_cell{60, 20};
    std::optional<CSize> m_need;
    mutable int m_arrangeCalls = 0;
    mutable long long m_placed = 0;
    int m_refreshes = 0;
    int m_needChanges = 0;
    std::function<void()> m_onRefreshEnd;
    std::shared_ptr<int> m_deleted = std::make_shared<int>(0);
    std::vector<int> m_edits;
};

class ListViewBaseTest : public ListWindowTest {
protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        list = new CGridList;
        deleted = list->m_deleted;
        ShowInWindow(list, CRect(0, 0, 200, 100));
    }
    void TearDown() override {
        delete list;
        ListWindowTest::TearDown();
    }
    std::vector<CItem*> Create(int count) {
        CItemPtrArray out;
        list->CreateElements(count, out, nullptr);
        std::vector<CItem*> created;
        for (INT_PTR i = 0; i < out.GetSize(); ++i) created.push_back(out.GetAt(i));
        return created;
    }
    // Scroll bars hidden: the client is the whole list view.
    void HideBars() {
        list->SetScrollBarVisible(CItemScrollBar::VHMODE_V, CItemScrollView::SCROLLBARMODE_HIDE);
        list->SetScrollBarVisible(CItemScrollBar::VHMODE_H, CItemScrollView::SCROLLBARMODE_HIDE);
    }

    CEventLog log;
    CGridList* list = nullptr;
    std::shared_ptr<int> deleted;
};

TEST_F(ListViewBaseTest, ElementsTakeTheirSubclassRectanglesAndTheMapAtLeastTheClient) {
    struct Case {
        int columns, count;
        CSize map;
        int index;
        CRect rect;
    };
    // The view is 200 x 100; bars appear when the map needs them (18 wide).
    const Case cases[] = {
        {1, 3, {200, 100}, 2, {0, 40, 60, 60}},       // small: the map fills the client
        {3, 7, {200, 100}, 5, {120, 20, 180, 40}},
        {1, 10, {182, 200}, 9, {0, 180, 60, 200}},    // taller than the client: a vertical bar
        {4, 8, {240, 82}, 7, {180, 20, 240, 40}},     // wider: a horizontal bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns, " << c.count << " elements");
        list->DeleteElementAll();
        list->m_columns = c.columns;
        Create(c.count);
        EXPECT_EQ(list->GetMapSize(), c.map);
        EXPECT_EQ(list->GetElement(c.index)->GetRect(), c.rect);
    }
}

TEST_F(ListViewBaseTest, CreationIsOneBatchWithoutAnimationsAndNothingForNoElements) {
    CRecordingModule::Attach(list, "lv", &log);
    EXPECT_TRUE(Create(0).empty());
    EXPECT_TRUE(log.empty());
    list->m_arrangeCalls = 0;
    const auto elements = Create(1000);
    EXPECT_EQ(list->m_arrangeCalls, 1);
    for (CItem* element : elements) ASSERT_FALSE(element->IsMoving());
    EXPECT_EQ(list->GetElement(999)->GetRect(), CRect(0, 19980, 60, 20000));
    EXPECT_EQ(list->GetNeedMapSize(), CSize(60, 20000));
}

TEST_F(ListViewBaseTest, ElementsAddedOneAtATimeArePlacedOnceEach) {
    constexpr int kCount = 300;
    list->m_placed = 0;
    for (int i = 0; i < kCount; ++i) Create(1);
    // Each new element alone, and all of them again once: when the bar
    // showed and the map became narrower.
    EXPECT_LE(list->m_placed, 2 * kCount);
    EXPECT_EQ(list->GetElement(kCount - 1)->GetRectResult(), CRect(0, 20 * (kCount - 1), 60, 20 * kCount));
}

TEST_F(ListViewBaseTest, ElementsMadeInsideAnOuterBatchAppearInPlace) {
    std::vector<CItem*> elements;
    {
        const CItemListViewBase::CAfterRefresh batch(list);
        for (int i = 0; i < 4; ++i) elements.push_back(Create(1)[0]);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(elements[i]->IsMoving()) << "no glide out of the map's corner";
        EXPECT_EQ(elements[i]->GetRect(), CRect(0, 20 * i, 60, 20 * i + 20));
    }
}

TEST_F(ListViewBaseTest, ANegativeNeedGivesTheClientSize) {
    HideBars();
    list->m_need = CSize(-1, 5);
    Create(2);
    EXPECT_EQ(list->GetNeedMapSize(), CSize(0, 0));
    EXPECT_EQ(list->GetMapSize(), CSize(200, 100));
}

TEST_F(ListViewBaseTest, ALayoutRequestedWhileTheBatchEndsIsLaidOutByTheSameBatch) {
    Create(3);
    const int needChanges = list->m_needChanges;
    // The subclass changes its cells while the batch is laying out, and
    // asks for a layout (not at once): the batch takes it in another round.
    list->m_onRefreshEnd = [this] {
        list->m_cell = CSize(60, 30);
        list->RefreshItems(true, CRRange<int>(1, 2147483647), false);
    };
    list->RefreshItems(false);
    EXPECT_EQ(list->GetElement(0)->GetRectResult(), CRect(0, 0, 60, 20));  // outside the requested range
    EXPECT_EQ(list->GetElement(2)->GetRectResult(), CRect(0, 60, 60, 90));
    EXPECT_EQ(list->GetNeedMapSize(), CSize(60, 90));
    EXPECT_EQ(list->m_needChanges, needChanges + 1);
}

TEST_F(ListViewBaseTest, ALayoutThatAlwaysAsksForMoreEnds) {
    Create(3);
    std::function<void()> again = [this, &again] {
        list->m_onRefreshEnd = again;
        list->RefreshItems(true, CRRange<int>(0, 1), false);
    };
    list->m_onRefreshEnd = again;
    const int before = list->m_refreshes;
    list->RefreshItems(false);
    EXPECT_LT(list->m_refreshes - before, 100);
    list->m_onRefreshEnd = nullptr;
}

TEST_F(ListViewBaseTest, DeletingAndRearrangingElements) {
    const auto old = Create(3);
    list->DeleteElement(5);
    EXPECT_EQ(list->GetElementCount(), 3);
    EXPECT_EQ(*deleted, 0);

    CArray<int, int> order;
    for (int value : {2, 0, 0, 7}) order.Add(value);
    list->RearrangeElement(order);
    ASSERT_EQ(list->GetElementCount(), 4);
    EXPECT_EQ(list->GetElement(0), old[2]);
    EXPECT_EQ(list->GetElement(1), old[0]);
    EXPECT_TRUE(list->GetElement(2) != old[1] && list->GetElement(3) != old[1]);
    EXPECT_EQ(*deleted, 1);  // old 1
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CItemListViewBase::GetElementIndex(list->GetElement(i)), i);
    EXPECT_EQ(list->GetElement(3)->GetRectResult(), CRect(0, 60, 60, 80));

    list->RearrangeElement(CArray<int, int>());
    EXPECT_EQ(list->GetElementCount(), 0);
    EXPECT_EQ(*deleted, 5);

    CItemPtrArray created;
    list->AdjustElementCount(4, created);
    EXPECT_EQ(created.GetSize(), 4);
    list->AdjustElementCount(1, created);
    EXPECT_EQ(created.GetSize(), 0);
    EXPECT_EQ(list->GetElementCount(), 1);
}

TEST_F(ListViewBaseTest, DeletingTheFrontHalfLaysTheRestOutOnce) {
    Create(2000);
    list->m_arrangeCalls = 0;
    list->DeleteElement(CRRange<int>(0, 1000));
    EXPECT_EQ(list->GetElementCount(), 1000);
    EXPECT_EQ(*deleted, 1000);
    EXPECT_EQ(list->m_arrangeCalls, 1);
    EXPECT_EQ(list->GetElement(0)->GetRectResult(), CRect(0, 0, 60, 20));
}

TEST_F(ListViewBaseTest, ElementsInARectangleComeInElementOrderAfterAReorder) {
    list->m_columns = 3;
    const auto old = Create(6);
    CUIntArray moved;
    for (UINT index : {5u, 4u}) moved.Add(index);
    ASSERT_TRUE(list->GetGroupManager()->ReplaceOrder(0, moved, false));
    CItemPtrArray found;
    list->GetElementInRect(CRect(0, 0, 180, 40), found);
    ASSERT_EQ(found.GetSize(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(found[i], list->GetElement(i)) << i;
    EXPECT_EQ(found[0], old[5]);

    harness.Advance(350);  // the elements glide to their new places
    found.RemoveAll();
    list->GetElementInRect(CRect(61, 21, 119, 39), found);  // the middle cell of the second row
    ASSERT_EQ(found.GetSize(), 1);
    EXPECT_EQ(CItemListViewBase::GetElementIndex(found[0]), 4);
}

TEST_F(ListViewBaseTest, OnlyElementsThatMoveInViewSlide) {
    Create(40);  // 20 apart: 0 to 4 are in the 100-pixel view
    list->m_cell = CSize(60, 10);
    list->RefreshItems(true);
    EXPECT_TRUE(list->GetElement(2)->IsMoving());     // stays in view
    EXPECT_TRUE(list->GetElement(8)->IsMoving());     // from outside into view
    EXPECT_FALSE(list->GetElement(30)->IsMoving());   // outside to outside: jumps
    EXPECT_EQ(list->GetElement(30)->GetRect(), CRect(0, 300, 60, 310));
    harness.Advance(350);
    EXPECT_FALSE(list->GetElement(8)->IsMoving());
    EXPECT_EQ(list->GetElement(8)->GetRect(), CRect(0, 80, 60, 90));

    {
        const CItemListViewBase::CRegulateElementAnime off(list, false);
        list->m_cell = CSize(60, 20);
        list->RefreshItems(true);
        EXPECT_FALSE(list->GetElement(2)->IsMoving());
    }
    EXPECT_TRUE(list->GetProperties().IsAnimeAnyEdge());
}

TEST_F(ListViewBaseTest, EdgeAnimationSwitchesAreScoped) {
    using R = CItemListViewBase::CRegulateElementAnime;
    {
        const R some(list, true, false, true, false);
        EXPECT_TRUE(list->GetProperties().IsAnimeEdge(0));
        EXPECT_FALSE(list->GetProperties().IsAnimeEdge(1));
        {
            const R nested(list, CItemListViewBase::ANIME_OFF, CItemListViewBase::ANIME_NOCHANGE,
                           static_cast<CItemListViewBase::enumANIME>(7), CItemListViewBase::ANIME_ON);
            EXPECT_FALSE(list->GetProperties().IsAnimeEdge(0));
            EXPECT_TRUE(list->GetProperties().IsAnimeEdge(2));  // unknown value: unchanged
            EXPECT_TRUE(list->GetProperties().IsAnimeEdge(3));
        }
        EXPECT_TRUE(list->GetProperties().IsAnimeEdge(0));
        EXPECT_FALSE(list->GetProperties().IsAnimeEdge(3));
    }
    for (int edge = 0; edge < 4; ++edge) EXPECT_TRUE(list->GetProperties().IsAnimeEdge(edge));
}

TEST_F(ListViewBaseTest, DynamicElementsExistExactlyForTheElementsInView) {
    list->SetDynamicElement(true);
    Create(60);
    harness.PumpUntilIdle();
    EXPECT_FALSE(DynamicIndices(*list).empty());
    EXPECT_EQ(DynamicIndices(*list), IndicesInView(*list));
    for (const int y : {300, 310, 1100, 0}) {
        SCOPED_TRACE(y);
        list->SetViewPosition(CPoint(0, y), 0);
        harness.PumpUntilIdle();
        EXPECT_EQ(DynamicIndices(*list), IndicesInView(*list));
    }
    CItem* element = list->GetElement(1);
    CItem* dynamicElement = CItemListViewBase::GetDynamicElementFromElement(element);
    ASSERT_NE(dynamicElement, nullptr);
    EXPECT_EQ(dynamicElement->GetRect(), CRect(0, 0, 60, 20));  // fills its element
    list->m_cell = CSize(70, 20);
    {
        const CItemListViewBase::CRegulateElementAnime off(list, false);
        list->RefreshItems(true);
    }
    EXPECT_EQ(dynamicElement->GetRect(), CRect(0, 0, 70, 20));  // and follows it
    EXPECT_EQ(CItemListViewBase::GetListViewFromDynamicElement(dynamicElement), list);
    list->DeleteElement(1);  // its dynamic element goes with it
    harness.PumpUntilIdle();
    EXPECT_EQ(DynamicIndices(*list), IndicesInView(*list));
    list->DeleteDynamicElementAll();
    EXPECT_TRUE(DynamicIndices(*list).empty());
}

TEST_F(ListViewBaseTest, ASecondClickOnTheSelectedCursorStartsAnEditUnlessADoubleClickFollows) {
    list->SetFocusRight(true);
    Create(3);
    ShowAndFocusWindow();
    list->SetFocus();
    CItem* element = list->GetElement(1);
    const auto click = [&] {
        CItemsTestPeer::LButtonDown(*element, MK_LBUTTON, CPoint(5, 5));
        CItemsTestPeer::LButtonUp(*element, 0, CPoint(5, 5));
    };
    click();  // selects
    ASSERT_TRUE(list->IsElementSelected(1));
    harness.Advance(1500);
    EXPECT_TRUE(list->m_edits.empty());
    click();  // the second click
    harness.Advance(999);
    EXPECT_TRUE(list->m_edits.empty());
    harness.Advance(1);
    harness.PumpUntilIdle();
    EXPECT_EQ(list->m_edits, (std::vector<int>{1}));

    click();
    CItemsTestPeer::LButtonDblClk(*element, MK_LBUTTON, CPoint(5, 5));
    harness.Advance(1500);
    harness.PumpUntilIdle();
    EXPECT_EQ(list->m_edits.size(), 1u);
}

TEST_F(ListViewBaseTest, APressOnTheBareMapClearsTheSelection) {
    Create(3);
    list->SetElementSelect(0, true);
    CItemsTestPeer::LButtonDown(*list->GetMap(), MK_LBUTTON, CPoint(100, 90));
    CItemsTestPeer::LButtonUp(*list->GetMap(), 0, CPoint(100, 90));
    EXPECT_EQ(list->GetSelectedElementIndex(), -1);
}

TEST_F(ListViewBaseTest, TheRubberBandSelectsTheElementsUnderItAndTheOneUnderThePointerBecomesTheCursor) {
    using Button = winapi::harness::HeadlessHarness::Button;
    list->m_columns = 3;
    list->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
    Create(12);  // 4 rows of 3 cells of 60 x 20: the map's right strip and bottom are bare
    CItemScrollView::CProperty property;
    property.SetMapDragKind(CItemScrollView::CProperty::MAPDRAG_EXTENTSELECT);
    list->GetScrollView()->SetProperty(property);
    list->SetElementSelect(0, true);
    const auto at = [&](int x, int y) { return harness.ScreenPoint(m_wnd.GetSafeHwnd(), x, y); };
    harness.Press(Button::Left, at(190, 90));
    harness.MoveTo(at(70, 30));
    CUIntArray selected;
    list->GetSelectedElementIndices(selected);
    std::vector<UINT> indices(selected.GetData(), selected.GetData() + selected.GetSize());
    EXPECT_EQ(indices, (std::vector<UINT>{4, 5, 7, 8, 10, 11}));
    EXPECT_EQ(list->GetCursorElementIndex(), 4);
    harness.Release(Button::Left, at(70, 30));
}

TEST_F(ListViewBaseTest, MovingTheViewToAnElement) {
    Create(40);
    list->MoveViewForElement(list->GetElement(20), CItemListViewBase::MOVEVIEW_INSIDE, 0);
    EXPECT_EQ(list->GetViewofMap().bottom, 420);
    list->MoveViewForElement(list->GetElement(20), CItemListViewBase::MOVEVIEW_INSIDE, 0);
    EXPECT_EQ(list->GetViewofMap().bottom, 420);  // already inside: no move
    list->MoveViewForElement(list->GetElement(10), CItemListViewBase::MOVEVIEW_TOP, 0);
    EXPECT_EQ(list->GetViewofMap().top, 200);
    list->MoveViewForElement(list->GetElement(10), CItemListViewBase::MOVEVIEW_CENTER, 0);
    EXPECT_EQ(list->GetViewofMap().top, 210 - list->GetViewofMap().Height() / 2);
}

// ---- deleting from inside handlers ------------------------------------------------------

TEST_F(ListViewBaseTest, AnElementHandlerDeletesTheListView) {
    Create(5);
    auto* action = CActionModule::CreateModule(list->GetElement(2));
    action->m_on = "select";
    action->m_action = [this] {
        delete list;
        list = nullptr;
    };
    CItemsTestPeer::LButtonDown(*list->GetElement(2), MK_LBUTTON, CPoint(1, 1));
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(*deleted, 5);
}

TEST_F(ListViewBaseTest, ASelectionHandlerDeletesElements) {
    Create(6);
    auto* action = CActionModule::CreateModule(list);
    action->m_on = "manager select";
    action->m_action = [this] { list->DeleteElement(CRRange<int>(0, 4)); };
    CItemsTestPeer::LButtonDown(*list->GetElement(3), MK_LBUTTON, CPoint(1, 1));
    EXPECT_EQ(list->GetElementCount(), 2);
    EXPECT_EQ(*deleted, 4);
    EXPECT_EQ(list->GetElement(1)->GetRectResult(), CRect(0, 20, 60, 40));
}

TEST_F(ListViewBaseTest, ADeletedElementsHandlerDeletesTheListView) {
    Create(6);
    auto* action = CActionModule::CreateModule(list->GetElement(1));
    action->m_on = "destroy";
    action->m_action = [this] {
        delete list;
        list = nullptr;
    };
    list->DeleteElement(CRRange<int>(0, 3));
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(*deleted, 6);
}

TEST_F(ListViewBaseTest, ACreationHandlerDeletesTheListView) {
    auto* action = CActionModule::CreateModule(list);
    action->m_on = "created";
    action->m_action = [this] {
        delete list;
        list = nullptr;
    };
    Create(4);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(*deleted, 4);
}

TEST_F(ListViewBaseTest, DestroyedAndCreatedAgainItStartsEmptyWithANewScrollView) {
    Create(3);
    list->Destroy();
    EXPECT_EQ(list->GetElementCount(), 0);
    EXPECT_EQ(list->GetScrollView(), nullptr);
    ASSERT_TRUE(list->Create(&m_base));
    ASSERT_NE(list->GetMap(), nullptr);
    Create(2);
    EXPECT_EQ(list->GetElement(1)->GetRect(), CRect(0, 20, 60, 40));
}

}  // namespace
