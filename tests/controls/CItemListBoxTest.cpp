// The list box: one full-width row per string inside the blank, narrower
// when a vertical bar shows; strings, keys and their look-ups; selection;
// row heights (none too small to step by); the mouse element; keys; rows
// added one at a time placed one at a time; and deleting the list box from
// its own selection report.
#include "controls/CItemListBox.h"
#include "support/ListViewTestSupport.h"

#include <functional>
#include <vector>

namespace {

// A list view that counts the rectangles it computes.
class CCountingListView : public CItemListView {
public:
    // Destroy is called here and not left to the base class, because virtual calls made during it
    // reach this class's overrides only while its own destructor is running.
    ~CCountingListView() override { Destroy(); }
    // The counts are taken before the base class fills the array, so m_placed grows by the number
    // of rectangles handed in. The method is const, hence the mutable counters.
    void CalcElementArrange(CArray<CRect, CRect>& rects, int first) const override {
        ++m_layouts;
        m_placed += static_cast<long long>(rects.GetSize());
        CItemListView::CalcElementArrange(rects, first);
    }
    mutable int m_layouts = 0;
    mutable long long m_placed = 0;
};

class CTestListBox : public CItemListBox {
public:
    // As above, and the vectors the overrides write to still exist at this point.
    ~CTestListBox() override { Destroy(); }
    // The list box gets its view from this factory, which is what makes the cast in Counting()
    // valid.
    CItemListView* NewListView() const override { return new CCountingListView; }
    void OnListBoxSelectChanged(bool byUser) override {
        m_reports.push_back(byUser);
        // The hook comes last because it may delete the list box.
        if (m_onSelect) m_onSelect();
    }
    void OnListBoxAddString(int index, const CString&, const CString&) override { m_added.push_back(index); }
    // Call this only while the list box is created; after Destroy, GetListView returns null.
    CCountingListView& Counting() const { return *static_cast<CCountingListView*>(GetListView()); }

    std::vector<bool> m_reports;
    std::vector<int> m_added;
    std::function<void()> m_onSelect;
};

class ListBoxTest : public ListWindowTest {
protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        box = new CTestListBox;
        ShowInWindow(box, CRect(10, 10, 130, 110));
    }
    void TearDown() override {
        delete box;
        ListWindowTest::TearDown();
    }
    // The numbering starts at "Row 0" in each call, so two calls on the same list give equal
    // texts.
    void Add(int count) {
        for (int i = 0; i < count; ++i) {
            CString text;
            text.Format(L"Row %d", i);
            box->AddString(text, L"");
        }
    }
    // The rectangle does not depend on scrolling: row 399 has its top at 8779 although the view is
    // about 100 high. The index must exist, since GetElement returns null for others.
    CRect RowRect(int index) const { return box->GetElement(index)->GetRectResult(); }
    std::vector<int> Indices(const CUIntArray& array) const {
        std::vector<int> out;
        for (INT_PTR i = 0; i < array.GetSize(); ++i) out.push_back(static_cast<int>(array[i]));
        return out;
    }

    CTestListBox* box = nullptr;
};

TEST_F(ListBoxTest, RowsFillTheViewOneToALineAndNarrowWithAVerticalBar) {
    box->SetListViewBlank(CRect(2, 2, 2, 2));
    EXPECT_EQ(box->GetListView()->GetRect(), CRect(2, 2, 118, 98));
    struct Case {
        int rows;
        int width;  // of each row: the client less the margin
    };
    // Inside the blank the view is 116 wide and 96 high, so rows are 116 - 2 = 114 wide, or 116 -
    // 18 - 2 = 96 beside the bar. The last case goes back to two rows to show that they widen
    // again once the bar is gone.
    const Case cases[] = {{3, 114}, {10, 96}, {2, 114}};  // 10 rows of 22 need the bar (18 wide)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        box->DeleteStringAll();
        Add(c.rows);
        for (int i = 0; i < c.rows; ++i) {
            EXPECT_EQ(RowRect(i), CRect(1, 1 + 22 * i, 1 + c.width, 21 + 22 * i)) << i;
        }
        EXPECT_EQ(box->GetListView()->GetMapSize().cx, c.width + 2) << "never wider than the view";
    }
}

TEST_F(ListBoxTest, StringsKeysAndTheirLookUps) {
    EXPECT_EQ(box->AddString(L"apple", L"k"), 0);
    EXPECT_EQ(box->AddString(L"pear", L"k"), 1);
    EXPECT_EQ(box->AddString(L"apple", L"other"), 2);
    EXPECT_EQ(box->m_added, (std::vector<int>{0, 1, 2}));
    CUIntArray found;
    // Neither keys nor texts have to be unique, so a look-up yields an array of indices, in row
    // order.
    box->Key2Index(L"k", found);
    EXPECT_EQ(Indices(found), (std::vector<int>{0, 1}));
    box->String2Index(L"pear", found);  // appends
    EXPECT_EQ(Indices(found), (std::vector<int>{0, 1, 1}));
    found.RemoveAll();
    box->String2Index(L"apple", found);
    EXPECT_EQ(Indices(found), (std::vector<int>{0, 2}));

    CString key = L"unchanged";
    EXPECT_EQ(box->GetString(2, key), CString(L"apple"));
    EXPECT_EQ(key, CString(L"other"));
    // The marker text shows that a failed GetString leaves the caller's key alone.
    key = L"unchanged";
    // With three rows, -1 and 3 are the nearest indices outside the range on either side.
    for (const int outside : {-1, 3}) {
        EXPECT_EQ(box->GetString(outside, key), CString());
        EXPECT_EQ(key, CString(L"unchanged"));
        EXPECT_FALSE(box->DeleteString(outside));
        EXPECT_FALSE(box->SetStringEnable(outside, false));
        bool enabled = true;
        EXPECT_FALSE(box->GetStringEnable(outside, enabled));
        EXPECT_FALSE(box->SelectString(outside, true));
        EXPECT_EQ(box->GetElement(outside), nullptr);
    }
    EXPECT_TRUE(box->SetStringEnable(1, false));
    bool enabled = true;
    EXPECT_TRUE(box->GetStringEnable(1, enabled));
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(box->DeleteString(0));
    EXPECT_EQ(box->GetStringNumber(), 2);
    // "pear" moves from index 1 to 0, so indices kept from before a deletion are no longer valid.
    EXPECT_EQ(box->GetString(0, key), CString(L"pear"));
    EXPECT_EQ(RowRect(1), CRect(1, 23, 119, 43)) << "the rows close up";
}

TEST_F(ListBoxTest, SelectionAndSelectMode) {
    Add(6);
    box->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
    box->SelectString(1, true);
    box->SelectString(4, true);
    CUIntArray selected;
    EXPECT_EQ(box->GetSelectedIndex(selected), 4);
    EXPECT_EQ(Indices(selected), (std::vector<int>{1, 4}));
    box->m_reports.clear();
    box->SetSelectMode(CIIGroupManager::SELECTMODE_SINGLE);
    EXPECT_TRUE(box->m_reports.empty()) << "a new mode reports nothing";
    EXPECT_EQ(box->GetSelectedIndex(selected), 4) << "and keeps the selection";
    box->SetSelectAll(false);
    // The array still held entries from the earlier call and comes back empty: unlike the
    // look-ups, GetSelectedIndex does not append.
    EXPECT_EQ(box->GetSelectedIndex(selected), -1);
    EXPECT_TRUE(selected.GetSize() == 0);
}

TEST_F(ListBoxTest, RowHeightsNeverVanish) {
    Add(5);
    struct Case {
        int height;
        int stored;  // GetStringHeight
        int step;    // GetStringHeightAddMarign, with the default margin of 2
    };
    // The step is the stored height plus 2. Heights of 0 and -2 are both stored as 1, giving a
    // step of 3 and putting row 4 at 1 + 4 * 3 = 13.
    const Case cases[] = {{30, 30, 32}, {0, 1, 3}, {-2, 1, 3}, {12, 12, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_TRUE(box->SetStringHeight(c.height));
        EXPECT_EQ(box->GetStringHeight(), c.stored);
        EXPECT_EQ(box->GetStringHeightAddMarign(), c.step);
        EXPECT_EQ(RowRect(4).top, 1 + 4 * c.step);
        EXPECT_EQ(RowRect(4).Height(), c.stored);
    }
    // A step made 0 by the margin itself still moves one row at a time.
    box->GetListView()->SetElementRectMargin(CSize(2, -1));
    // Height 1 and margin -1 add up to a step of 0. Counted in single pixels, a page holds far
    // more than five rows, so Page Down from row 0 stops at the last one, row 4.
    box->SetStringHeight(1);
    ShowAndFocusWindow();
    box->SetFocus();
    box->GetListView()->SetCursorElement(0);
    harness.Key(VK_NEXT);
    harness.PumpUntilIdle();
    EXPECT_EQ(box->GetListView()->GetCursorElementIndex(), 4) << "a page of 1-pixel steps";
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndClearTheMouseElement) {
    Add(8);
    ShowAndFocusWindow();
    box->SetFocus();
    // Over a row (the list box at (10, 10), rows of 22 from y = 1).
    const auto overRow = [&](int row) {
        // Two positions one pixel apart make sure the mouse really moves, even if it already stood
        // over that row. For row 2, y is 10 + 1 + 44 + 5 = 60.
        for (const int x : {40, 41}) harness.MoveTo(harness.ScreenPoint(m_wnd.GetSafeHwnd(), x, 10 + 1 + row * 22 + 5));
        harness.PumpUntilIdle();
    };
    overRow(2);
    EXPECT_EQ(box->GetMouseElement(), box->GetElement(2));
    EXPECT_EQ(box->GetListView()->GetCursorElementIndex(), 2) << "the cursor follows the mouse";
    box->m_reports.clear();
    // The pointer stays over row 2, yet the key moves on from the cursor to row 3 and the mouse
    // element is dropped.
    harness.Key(VK_DOWN);
    harness.PumpUntilIdle();
    EXPECT_EQ(box->GetMouseElement(), nullptr);
    EXPECT_EQ(box->GetListView()->GetCursorElementIndex(), 3);
    CUIntArray selected;
    EXPECT_EQ(box->GetSelectedIndex(selected), 3);
    EXPECT_EQ(box->m_reports, (std::vector<bool>{true}));
    overRow(3);
    ASSERT_EQ(box->GetMouseElement(), box->GetElement(3));
    box->DeleteString(3);
    // No messages are pumped in between, so the deletion itself has to clear the pointer to the
    // deleted row.
    EXPECT_EQ(box->GetMouseElement(), nullptr);
    overRow(1);
    ASSERT_EQ(box->GetMouseElement(), box->GetElement(1));
    box->GetListView()->DeleteElement(1);  // not through the list box
    EXPECT_EQ(box->GetMouseElement(), nullptr);
}

TEST_F(ListBoxTest, RowsAddedOneAtATimeArePlacedOneAtATime) {
    constexpr int kRows = 400;
    CCountingListView& list = box->Counting();
    list.m_placed = 0;
    Add(kRows);
    // Each new row alone, and everything again once, when the bar shows.
    EXPECT_LE(list.m_placed, 3 * kRows);
    EXPECT_EQ(RowRect(kRows - 1).top, 1 + 22 * (kRows - 1));
    EXPECT_EQ(RowRect(0).Width(), 120 - 18 - 2) << "all rows narrowed for the bar";

    box->DeleteStringAll();
    list.m_layouts = 0;
    {
        // The inner braces matter: while the batch lives no layout is done, and its end at the
        // closing brace brings the rows up to date.
        const CItemListBox::CAddBatch batch(box);
        Add(kRows);
        EXPECT_EQ(list.m_layouts, 0);
    }
    EXPECT_LE(list.m_layouts, 2) << "one layout for the burst (and one for the bar)";
    EXPECT_EQ(RowRect(kRows - 1), CRect(1, 1 + 22 * (kRows - 1), 101, 21 + 22 * (kRows - 1)));
}

TEST_F(ListBoxTest, ASelectionReportDeletesTheListBox) {
    Add(4);
    ShowAndFocusWindow();
    box->SetFocus();
    box->m_onSelect = [this] {
        delete box;
        box = nullptr;
    };
    // The report comes while the key is still being handled, so the list box disappears beneath
    // its own callers.
    harness.Key(VK_DOWN);
    harness.PumpUntilIdle();
    EXPECT_EQ(box, nullptr);
}

TEST_F(ListBoxTest, DestroyedAndCreatedAgainItStartsEmpty) {
    Add(3);
    box->Destroy();
    // The C++ object outlives Destroy and still answers calls: it has no rows, and adding one
    // fails with -1.
    EXPECT_EQ(box->GetListView(), nullptr);
    EXPECT_EQ(box->GetStringNumber(), 0);
    EXPECT_EQ(box->AddString(L"x", L""), -1);
    ASSERT_TRUE(box->Create(&m_base));
    EXPECT_EQ(box->GetStringNumber(), 0);
    // Indices start at 0 again, so nothing of the three earlier rows is carried over.
    EXPECT_EQ(box->AddString(L"x", L""), 0);
}

}  // namespace
