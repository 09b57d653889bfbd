// The list view: the placement of report and icon modes (index to
// rectangle for a few sizes and margins, cells of no extent included), the
// rows per width, the cell under a point, keyboard navigation per mode,
// reordering by drag and drop, column drawing, and deleting things from
// inside its handlers.
#include "controls/CItemListView.h"
#include "support/ListViewTestSupport.h"
#include "support/TesselTestPrint.h"

#include <afxole.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using LV = CItemListView;

// List view under test. Its overrides read members that a test can set at any moment, so one class
// serves the reordering, column and deletion tests without further subclasses.
class CTestListView : public CItemListView {
public:
    // Destroy runs here, not in the base destructor, because by then virtual calls would no longer
    // reach the overrides of this class and its members would be gone.
    ~CTestListView() override { Destroy(); }
    bool OnIsOrderReplaceable() const override { return m_replaceable; }
    // The new elements share one counter object through the shared_ptr, so the count can outlive
    // both the elements and the list view.
    CItem* NewElement(int, void*) override { return new CCountedElement(m_deleted); }
    void OnListViewColumnResizeAreaDoubleClick(const CString& name, int& width) override {
        // Calling an empty std::function throws, hence the test. The handler answers by writing to
        // width; leaving it alone means no answer.
        if (m_onDoubleClick) m_onDoubleClick(name, width);
    }
    CItem* NewDynamicColumnElement(CItem* element, const CString& name) const override {
        // A null return leaves the column without an element. The base class makes the elements
        // for the other columns, so just the named one is held back.
        if (m_withoutElement == name) return nullptr;
        return CItemListView::NewDynamicColumnElement(element, name);
    }

    // Reordering is refused until a test turns it on.
    bool m_replaceable = false;
    std::shared_ptr<int> m_deleted = std::make_shared<int>(0);
    std::function<void(const CString&, int&)> m_onDoubleClick;
    CString m_withoutElement;  // the column that gets no dynamic column element
};

// Records the column drawing of an element.
class CColumnDrawLog : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CColumnDrawLog)
public:
    explicit CColumnDrawLog(CItem* item) : CItemHookModule(item) {}
    void OnListViewElementDraw(CRDib*, const CRect& rect, const CRect&, const CItemListViewColumnInfo& info) override {
        // The name is copied into a std::wstring so that the record does not depend on info after
        // the draw call, and so that whole vectors can be compared with EXPECT_EQ.
        columns.push_back({std::wstring(info.strName.GetString()), rect});
    }
    std::vector<std::pair<std::wstring, CRect>> columns;
};

// Fixture with one list view of 200 x 300. Several tests set no mode, size or margin and count on
// the defaults: icon mode with cells of 80 x 20 and a margin of 2, which is 82 x 22 from cell to
// cell.
class ListViewTest : public ListWindowTest {
protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        list = new CTestListView;
        ShowInWindow(list, CRect(0, 0, 200, 300));
    }
    void TearDown() override {
        // The list view goes before the window that holds it. A test that has deleted it must set
        // list to null, which makes this delete do nothing.
        delete list;
        ListWindowTest::TearDown();
    }
    void Create(int count) {
        CItemPtrArray out;
        list->CreateElements(count, out, nullptr);
    }
    // Tests read this right after a change, without advancing the clock, so it has to give the
    // rectangle an element is heading for and not one halfway through its glide.
    CRect RectOf(int index) const { return list->GetElement(index)->GetRectResult(); }

    CTestListView* list = nullptr;
};

// ---- placement ----------------------------------------------------------------------------

TEST_F(ListViewTest, IconElementsFlowInRowsOfTheCellsThatFit) {
    // A rowX of 0 means as many cells per row as fit the width; any other value fixes the number.
    struct Case {
        CSize size, margin;
        int rowX, width, count, index;
        CRect rect;
    };
    // The cell pitch is size plus margin, and half the margin lies before the element. Index 9 at
    // 2 per row is column 1 of row 4: left 1 * 82 + 1 = 83, top 4 * 22 + 1 = 89. In the last case
    // the pitch is 5 - 5 = 0, and half of -5 is cut to -2, which gives the corner (-2, -2).
    const Case cases[] = {
        {{80, 20}, {2, 2}, 0, 200, 10, 3, {83, 23, 163, 43}},   // 200 / 82: 2 per row
        {{80, 20}, {2, 2}, 0, 200, 10, 9, {83, 89, 163, 109}},
        {{30, 10}, {4, 6}, 0, 200, 12, 7, {70, 19, 100, 29}},   // cells of 34 x 16: 5 per row
        {{30, 10}, {4, 6}, 2, 200, 12, 7, {36, 51, 66, 61}},    // row x fixed at 2
        {{50, 50}, {0, 0}, 0, 200, 9, 5, {50, 50, 100, 100}},   // no margin: 4 per row
        {{0, 0}, {0, 0}, 0, 200, 9, 5, {0, 0, 0, 0}},           // cells of no extent: 200 per row, no division by 0
        {{5, 5}, {-5, -5}, 0, 200, 9, 5, {-2, -2, 3, 3}},       // nor of negative extent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.cx << "x" << c.size.cy << " margin " << c.margin.cx << " row x "
                                        << c.rowX << " index " << c.index);
        // The list is emptied before the settings change, so that Create places the new elements
        // under the complete set of the case and nothing remains from the one before.
        list->DeleteElementAll();
        list->SetRect(CRect(0, 0, c.width, 300));
        list->SetElementRectMargin(c.margin, LV::VIEWMODE_ICON);
        list->SetElementRectSize(c.size, LV::VIEWMODE_ICON);
        list->SetElementRowX(LV::VIEWMODE_ICON, c.rowX);
        Create(c.count);
        EXPECT_EQ(RectOf(c.index), c.rect);
        // GetElementRow gives the elements per row in x and the rows in y. The expected y is the
        // count divided by x and rounded up: 12 elements at 5 per row make (12 + 4) / 5 = 3 rows.
        int x = 0, y = 0;
        list->GetElementRow(x, y);
        EXPECT_EQ(y, (c.count + x - 1) / x);
    }
}

// In report mode a row starts at x = 0 and is as wide as the columns together or the view,
// whichever is more. The width given in the element size has no effect.
TEST_F(ListViewTest, ReportRowsSpanTheWiderOfColumnsAndMap) {
    struct Case {
        std::vector<int> widths;
        CSize size, margin;
        int index;
        // The top is index * (height + vertical margin) plus half that margin. Index 3 with height
        // 10 and margin 4 gives 3 * 14 + 2 = 44.
        CRect rect;
        int mapWidth;
    };
    // The list view is 200 x 300; 10 rows need no vertical bar at 22 apart.
    const Case cases[] = {
        {{}, {80, 20}, {2, 2}, 0, {0, 1, 200, 21}, 200},           // rows 22 apart, the first at y = 1
        {{}, {80, 20}, {2, 2}, 2, {0, 45, 200, 65}, 200},
        {{60, 50}, {80, 10}, {6, 4}, 3, {0, 44, 200, 54}, 200},    // the horizontal margin counts as 0
        {{120, 130}, {80, 10}, {2, 2}, 1, {0, 13, 250, 23}, 250},  // columns wider than the view
        {{}, {80, 0}, {2, 0}, 5, {0, 0, 200, 0}, 200},             // rows of no height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index);
        list->DeleteElementAll();
        // The header keeps its columns from case to case, so they are removed from the front by
        // name until none is left. Otherwise AddColumn would meet the names "0" and "1" again.
        while (list->GetActiveColumnHeader()->GetColumnSize() > 0)
            list->GetActiveColumnHeader()->DeleteColumn(list->ColumnNo2Name(0));
        for (size_t i = 0; i < c.widths.size(); ++i) {
            const CString name(std::to_wstring(i).c_str());
            ASSERT_TRUE(list->AddColumn(name));
            ASSERT_TRUE(list->SetColumnWidth(name, c.widths[i]));
        }
        harness.Advance(500);  // columns glide to their widths
        list->SetViewMode(LV::VIEWMODE_REPORT);
        list->SetElementRectMargin(c.margin, LV::VIEWMODE_REPORT);
        list->SetElementRectSize(c.size, LV::VIEWMODE_REPORT);
        Create(10);
        EXPECT_EQ(RectOf(c.index), c.rect);
        EXPECT_EQ(list->GetMapSize().cx, c.mapWidth);
        // The element size reads back with the real row width, 200 or 250 here, and not with the
        // 80 that was set.
        EXPECT_EQ(list->GetElementRectSize().cx, c.mapWidth);
    }
}

TEST_F(ListViewTest, TheOwnHeaderSitsAboveTheRowsInReportModeOnly) {
    list->SetColumnHeight(24);
    list->SetViewMode(LV::VIEWMODE_REPORT);
    Create(3);
    CItemColumnHeader* header = list->GetColumnHeader();
    ASSERT_EQ(header, list->GetActiveColumnHeader());
    EXPECT_TRUE(header->IsVisible());
    // The header takes its 24 pixels from the top of the scroll view's client area, so rows start
    // below it. Icon mode gives the space back, and the client top returns to 0.
    const CRect client = list->GetScrollView()->GetClientRect();
    EXPECT_EQ(client.top, 24);
    EXPECT_EQ(header->GetRect(), CRect(client.left, 0, client.right, 24));
    list->SetViewMode(LV::VIEWMODE_ICON);
    EXPECT_FALSE(header->IsVisible());
    EXPECT_EQ(list->GetScrollView()->GetClientRect().top, 0);
}

TEST_F(ListViewTest, ASizeForTheOtherModeWaitsUntilThatModeIsChosen) {
    Create(4);
    const CRect before = RectOf(3);
    // The list view is still in icon mode, so a size for report mode is stored but must not move
    // anything yet.
    list->SetElementRectSize(CSize(40, 40), LV::VIEWMODE_REPORT);
    EXPECT_EQ(RectOf(3), before);
    list->SetViewMode(LV::VIEWMODE_REPORT);
    EXPECT_EQ(RectOf(3).Height(), 40);
    EXPECT_EQ(list->GetMapSize().cy, 300) << "four rows of 42 fit the client";
    // Without a mode argument the size goes to the mode in use. Four rows of 100 + 2 make 408,
    // more than the 300 of the view, so the map grows.
    list->SetElementRectSize(CSize(40, 100));
    EXPECT_EQ(list->GetMapSize().cy, 408) << "the map size follows the rows";
}

// The calculation is static and takes plain layout structures, so this test needs no window and no
// list view.
TEST(ListViewRowsTest, RowsPerWidthTryAnAutomaticBarBothWays) {
    using Bar = CItemScrollView;
    struct Case {
        CSize view, size, margin;
        int rowX;
        Bar::enumSCROLLBARMODE bar;
        LV::enumVIEWMODE mode;
        int count;
        CSize result;
    };
    // The bar takes 18 of the 100 pixels. With cells of 25, 100 / 25 = 4 per row makes 5 rows of
    // 125 in height, too tall, so an automatic bar leads to 82 / 25 = 3 per row and 7 rows. A
    // hidden bar keeps the first answer and a shown one starts from the narrower width. No
    // elements give 0 rows, and a mode outside the known ones gives {0, 0}.
    const Case cases[] = {
        // 120 > 100: again with the bar, the client 82 wide: still 2 per row.
        {{100, 100}, {38, 38}, {2, 2}, 0, Bar::SCROLLBARMODE_AUTO, LV::VIEWMODE_ICON, 5, {2, 3}},
        // Cells of 25: 4 per row do not fit in height; with the bar 3 per row.
        {{100, 100}, {23, 23}, {2, 2}, 0, Bar::SCROLLBARMODE_AUTO, LV::VIEWMODE_ICON, 20, {3, 7}},
        {{100, 100}, {23, 23}, {2, 2}, 0, Bar::SCROLLBARMODE_HIDE, LV::VIEWMODE_ICON, 20, {4, 5}},
        {{100, 100}, {23, 23}, {2, 2}, 0, Bar::SCROLLBARMODE_SHOW, LV::VIEWMODE_ICON, 20, {3, 7}},
        {{100, 100}, {23, 23}, {2, 2}, 3, Bar::SCROLLBARMODE_AUTO, LV::VIEWMODE_ICON, 7, {3, 3}},
        {{100, 100}, {0, 0}, {0, 0}, 0, Bar::SCROLLBARMODE_HIDE, LV::VIEWMODE_ICON, 5, {100, 1}},
        {{100, 100}, {23, 23}, {2, 2}, 0, Bar::SCROLLBARMODE_AUTO, LV::VIEWMODE_ICON, 0, {4, 0}},
        {{100, 100}, {23, 23}, {2, 2}, 0, Bar::SCROLLBARMODE_AUTO, LV::VIEWMODE_REPORT, 7, {1, 7}},
        {{100, 100}, {23, 23}, {2, 2}, 0, Bar::SCROLLBARMODE_AUTO, static_cast<LV::enumVIEWMODE>(5), 7, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " bar " << c.bar << " row x " << c.rowX);
        LV::CLayout layout;
        // Just the icon entry is filled in. The report case needs none of it, since the answer
        // there is one element per row and as many rows as elements.
        layout.mode[LV::VIEWMODE_ICON].szElement = c.size;
        layout.mode[LV::VIEWMODE_ICON].szMargin = c.margin;
        layout.mode[LV::VIEWMODE_ICON].nRowX = c.rowX;
        Bar::CLayout scroll;
        scroll.bar[CItemScrollBar::VHMODE_V].mode = c.bar;
        EXPECT_EQ(LV::CalcElementRowXByRect(c.view, layout, scroll, c.mode, c.count), c.result);
    }
}

// GetNearElementDirect gives the raw slot number, row * 3 + column, even where no element is.
// GetNearElement limits it to 0..6, and GetReplaceInsertIndex gives an insert position that may be
// 7, behind the last element.
TEST_F(ListViewTest, TheCellUnderAPointAndTheInsertPosition) {
    list->SetElementRowX(LV::VIEWMODE_ICON, 3);
    Create(7);  // cells of 82 x 22, 3 per row
    struct Case {
        CPoint point;
        int direct, nearest, insert;
    };
    // The point (90, 15) is in column 1 of row 0 and below the middle of the 22 high cell, so the
    // insert position is 2, while (90, 5) gives 1. The point (10, 200) is in row 200 / 22 = 9,
    // hence slot 27, with 6 as the nearest element.
    const Case cases[] = {
        {{0, 0}, 0, 0, 0},        {{90, 5}, 1, 1, 1},      {{90, 15}, 1, 1, 2},  // below the middle: after it
        {{170, 30}, 5, 5, 5},     {{250, 30}, 6, 6, 6},    // past the last column: the slot after the row
        {{10, 200}, 27, 6, 7},    {{-5, -5}, -3, 0, 0},    // above the map: row -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(list->GetNearElementDirect(c.point), c.direct);
        EXPECT_EQ(list->GetNearElement(c.point), c.nearest);
        EXPECT_EQ(list->GetReplaceInsertIndex(c.point), c.insert);
    }
    // Cells of no extent are 1 pixel: no division by zero.
    list->SetElementRectMargin(CSize(0, 0), LV::VIEWMODE_ICON);
    list->SetElementRectSize(CSize(0, 0), LV::VIEWMODE_ICON);
    // Three cells per row still hold, so the point (2, 1) with cells of 1 pixel is row 1, column
    // 2: 1 * 3 + 2 = 5.
    EXPECT_EQ(list->GetNearElementDirect(CPoint(2, 1)), 5);
    // With no elements there is no index to limit to, and both answer -1 instead of 0.
    list->DeleteElementAll();
    EXPECT_EQ(list->GetNearElement(CPoint(0, 0)), -1);
    EXPECT_EQ(list->GetReplaceInsertIndex(CPoint(0, 0)), -1);
}

// ---- keys ---------------------------------------------------------------------------------

enum : unsigned { PLAIN = 0, SHIFT = 1 };

// One key press: the state before it, the key, and the cursor and the whole selection expected
// after it.
struct CNavCase {
    // This becomes part of the test's name, so googletest requires it to be unique and made of
    // letters, digits and underscores.
    const char* name;
    LV::enumVIEWMODE mode;
    int rowX;   // icon mode
    int count;
    UINT key;
    unsigned modifiers;
    int start;  // the cursor before; -1: none
    int cursor;
    std::vector<int> selection;
};

// Down from 5 would be 8, past the end, so the cursor takes 6. With no cursor the keys work as if
// it stood on 0: Left stays there and Down goes to 3. Page up from 20 would be 20 - 26 = -6 and
// ends at 0. Shift selects the span between the start and the new cursor.
const CNavCase kNavCases[] = {
    // Icon mode, 7 elements 3 to a row: 0 1 2 / 3 4 5 / 6.
    {"IconRightAlongTheRow", LV::VIEWMODE_ICON, 3, 7, VK_RIGHT, PLAIN, 0, 1, {1}},
    {"IconRightStopsAtTheRowsEnd", LV::VIEWMODE_ICON, 3, 7, VK_RIGHT, PLAIN, 2, 2, {2}},
    {"IconLeftStopsAtTheRowsStart", LV::VIEWMODE_ICON, 3, 7, VK_LEFT, PLAIN, 3, 3, {3}},
    {"IconLeftAlongTheRow", LV::VIEWMODE_ICON, 3, 7, VK_LEFT, PLAIN, 4, 3, {3}},
    {"IconDownARow", LV::VIEWMODE_ICON, 3, 7, VK_DOWN, PLAIN, 1, 4, {4}},
    {"IconDownIntoAShortLastRow", LV::VIEWMODE_ICON, 3, 7, VK_DOWN, PLAIN, 4, 6, {6}},
    {"IconDownIntoAShortLastRowTakesItsLast", LV::VIEWMODE_ICON, 3, 7, VK_DOWN, PLAIN, 5, 6, {6}},
    {"IconDownStaysInTheLastRow", LV::VIEWMODE_ICON, 3, 7, VK_DOWN, PLAIN, 6, 6, {6}},
    {"IconUpARow", LV::VIEWMODE_ICON, 3, 7, VK_UP, PLAIN, 5, 2, {2}},
    {"IconUpStaysInTheFirstRow", LV::VIEWMODE_ICON, 3, 7, VK_UP, PLAIN, 1, 1, {1}},
    {"IconWithoutCursorLeftTakesTheFirst", LV::VIEWMODE_ICON, 3, 7, VK_LEFT, PLAIN, -1, 0, {0}},
    {"IconWithoutCursorDownFromTheFirst", LV::VIEWMODE_ICON, 3, 7, VK_DOWN, PLAIN, -1, 3, {3}},
    {"IconShiftDownExtends", LV::VIEWMODE_ICON, 3, 7, VK_DOWN, SHIFT, 1, 4, {1, 2, 3, 4}},
    {"IconHome", LV::VIEWMODE_ICON, 3, 7, VK_HOME, PLAIN, 5, 0, {0}},
    {"IconEnd", LV::VIEWMODE_ICON, 3, 7, VK_END, PLAIN, 1, 6, {6}},
    // A page is 13 cells of 22 in the 300 high view, times 2 per row.
    {"IconPageDown", LV::VIEWMODE_ICON, 2, 100, VK_NEXT, PLAIN, 1, 27, {27}},
    {"IconPageUpClamps", LV::VIEWMODE_ICON, 2, 100, VK_PRIOR, PLAIN, 20, 0, {0}},
    // Report mode: rows of 22, a page of 13.
    {"ReportDown", LV::VIEWMODE_REPORT, 0, 30, VK_DOWN, PLAIN, 3, 4, {4}},
    {"ReportUp", LV::VIEWMODE_REPORT, 0, 30, VK_UP, PLAIN, 3, 2, {2}},
    {"ReportRightIsNotAKeyOfIt", LV::VIEWMODE_REPORT, 0, 30, VK_RIGHT, PLAIN, 3, 3, {3}},
    {"ReportPageDown", LV::VIEWMODE_REPORT, 0, 30, VK_NEXT, PLAIN, 3, 16, {16}},
    {"ReportShiftPageUp", LV::VIEWMODE_REPORT, 0, 30, VK_PRIOR, SHIFT, 16, 3, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    {"ReportOtherKey", LV::VIEWMODE_REPORT, 0, 30, 'Q', PLAIN, 3, 3, {3}},
};

class ListViewKeyTest : public ListViewTest, public ::testing::WithParamInterface<CNavCase> {
protected:
    void SetUp() override {
        ListViewTest::SetUp();
        ShowAndFocusWindow();
    }
    // The indices are turned into a std::vector<int> so that EXPECT_EQ can compare and print them.
    // The expected lists ascend, so the order in which the list view reports the indices counts
    // too.
    std::vector<int> Selection() const {
        CUIntArray indices;
        list->GetSelectedElementIndices(indices);
        std::vector<int> selected;
        for (INT_PTR i = 0; i < indices.GetSize(); ++i) selected.push_back(static_cast<int>(indices[i]));
        return selected;
    }
    // The key goes straight to the group manager. DoKeyDown is given nothing about Shift, so the
    // key state has to be held down through the harness for the length of the call.
    void PressKey(UINT key, unsigned modifiers) {
        if (modifiers & SHIFT) harness.KeyDown(VK_SHIFT);
        list->GetGroupManager()->DoKeyDown(key, 1, 0);
        if (modifiers & SHIFT) harness.KeyUp(VK_SHIFT);
    }
};

TEST_P(ListViewKeyTest, CursorAndSelection) {
    const CNavCase& c = GetParam();
    // Multiple selection is needed for the Shift cases, which expect spans of several elements.
    list->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
    list->SetViewMode(c.mode);
    list->SetElementRowX(LV::VIEWMODE_ICON, c.rowX);
    Create(c.count);
    // A start of -1 skips this block, so the key meets a list with neither cursor nor selection.
    if (c.start >= 0) {
        list->SetCursorElement(c.start);
        // The first element is the fixed end of a Shift selection: from 1, Shift with Down reaches
        // 4 and selects 1 to 4. Without it the span would have no defined start.
        list->SetFirstElement(c.start);
        // The start is selected beforehand, so the cases also show that a plain move drops the old
        // selection and that a key that does nothing leaves it in place.
        list->SetElementSelect(c.start, true);
    }
    PressKey(c.key, c.modifiers);
    EXPECT_EQ(list->GetCursorElementIndex(), c.cursor);
    EXPECT_EQ(Selection(), c.selection);
}

INSTANTIATE_TEST_SUITE_P(Modes, ListViewKeyTest, ::testing::ValuesIn(kNavCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The page length is the view height divided by the row pitch. A pitch of 0 or below counts as 1
// pixel, so the division stays defined.
TEST_F(ListViewTest, PagesOfRowsWithoutHeightStepOneRowAtATime) {
    ShowAndFocusWindow();
    list->SetViewMode(LV::VIEWMODE_REPORT);
    list->SetElementRectMargin(CSize(0, 0));
    list->SetElementRectSize(CSize(80, 0));
    // There must be more than 300 elements, or the page would be cut short at the last one and its
    // length would not show.
    Create(500);
    list->SetCursorElement(0);
    list->GetGroupManager()->DoKeyDown(VK_NEXT, 1, 0);
    EXPECT_EQ(list->GetCursorElementIndex(), 300) << "a page is the view height in 1-pixel rows";
    // Height 0 with margin -4 gives a negative pitch. The page is again 300 rows, which brings the
    // cursor from 300 back to 0.
    list->SetElementRectMargin(CSize(0, -4));
    list->GetGroupManager()->DoKeyDown(VK_PRIOR, 1, 0);
    EXPECT_EQ(list->GetCursorElementIndex(), 0);
}

TEST_F(ListViewTest, ACursorMovedByKeyScrollsIntoView) {
    ShowAndFocusWindow();
    list->SetViewMode(LV::VIEWMODE_REPORT);
    Create(100);
    list->SetCursorElement(0);
    list->GetGroupManager()->DoKeyDown(VK_END, 1, 0);
    // The last row ends at 99 * 22 + 1 + 20 = 2199. The view scrolls just far enough to show it,
    // so its bottom edge stops there and not at the end of the map, which includes the margin.
    EXPECT_EQ(list->GetViewofMap().bottom, RectOf(99).bottom) << "just inside";
    EXPECT_TRUE(list->IsElementInView(list->GetElement(99)));
}

// ---- reordering drag ----------------------------------------------------------------------

TEST_F(ListViewTest, DroppingDraggedElementsMovesTheSelectedOnes) {
    list->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
    list->SetViewMode(LV::VIEWMODE_REPORT);
    Create(6);
    // The original order is kept as pointers. The orders in the cases are indices into this
    // vector, whatever places the elements have by then.
    std::vector<CItem*> before = ElementsOf(*list);
    list->SetElementSelect(0, true);
    list->SetElementSelect(1, true);
    CItem other;
    other.Create(&m_base);
    // The insert position is checked while the drag is over the list view, the order after the
    // drop. The one case that moves elements comes last, since the others expect the original
    // order.
    struct Case {
        bool replaceable;
        CItem* dragged;
        DWORD effect;
        int insert;  // during the drag
        int dropResult;
        std::vector<int> order;  // old indices
    };
    // The point lies in the lower half of row 4 (rows of 22 from y = 1).
    const CPoint point(10, 1 + 4 * 22 + 15);
    const Case cases[] = {
        {false, before[0], DROPEFFECT_NONE, -1, 0, {0, 1, 2, 3, 4, 5}},   // the list view does not reorder
        {true, &other, DROPEFFECT_NONE, -1, 0, {0, 1, 2, 3, 4, 5}},       // not one of its elements
        {true, before[0], DROPEFFECT_MOVE, 5, 1, {2, 3, 4, 0, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "replaceable " << c.replaceable);
        list->m_replaceable = c.replaceable;
        // The test peer names the dragged item directly and calls the drag handlers itself, so no
        // real OLE drag has to run.
        CItemsTestPeer::SetDraggingItem(m_wnd, c.dragged);
        EXPECT_EQ(CItemsTestPeer::DragOver(*list, point, MK_LBUTTON), c.effect);
        EXPECT_EQ(list->GetReplaceInsertIndex(), c.insert);
        EXPECT_EQ(CItemsTestPeer::Drop(*list, point, DROPEFFECT_MOVE), c.dropResult);
        // A drop clears the insert position whether or not it was accepted.
        EXPECT_EQ(list->GetReplaceInsertIndex(), -1);
        CItemsTestPeer::SetDraggingItem(m_wnd, nullptr);
        for (size_t i = 0; i < c.order.size(); ++i) EXPECT_EQ(list->GetElement(int(i)), before[c.order[i]]) << i;
    }
    harness.Advance(400);
    EXPECT_EQ(RectOf(3), CRect(0, 67, 200, 87)) << "moved elements glide to their rows";
    EXPECT_EQ(list->GetElement(3), before[0]);
    // The selection belongs to the elements and travels with them: 0 and 1 were selected and are
    // now at 3 and 4.
    EXPECT_TRUE(list->IsElementSelected(3) && list->IsElementSelected(4));
    CItemsTestPeer::SetDraggingItem(m_wnd, before[0]);
    list->m_replaceable = true;
    CItemsTestPeer::DragOver(*list, point, MK_LBUTTON);
    // Leaving without a drop has to clear the insert position as well.
    CItemsTestPeer::DragLeave(*list);
    EXPECT_EQ(list->GetReplaceInsertIndex(), -1);
    CItemsTestPeer::SetDraggingItem(m_wnd, nullptr);
}

// ---- columns ------------------------------------------------------------------------------

class ListViewColumnsTest : public ListViewTest {
protected:
    // The columns lie at 0 to 50, 50 to 120 and 120 to 160. Their 160 pixels are less than the
    // view's 200, so rows are as wide as the view until a test widens a column.
    void SetUp() override {
        ListViewTest::SetUp();
        list->SetColumnHeight(20);
        list->SetViewMode(LV::VIEWMODE_REPORT);
        for (const auto& [name, width] : {std::pair{L"a", 50}, {L"b", 70}, {L"c", 40}}) {
            ASSERT_TRUE(list->AddColumn(name));
            ASSERT_TRUE(list->SetColumnWidth(name, width));
        }
        // Widths change over time, so the clock is advanced until the header has its final layout.
        // Tests that compare column rectangles rely on this.
        harness.Advance(500);
    }
    // This dereferences the active header, so it must not be called after a test has set that
    // header to null.
    CItemColumnHeader& Header() const { return *list->GetActiveColumnHeader(); }
    // Asks for a redraw of one element and returns the columns it drew, in drawing order. The draw
    // happens while the harness pumps, so the log is read after that.
    std::vector<std::pair<std::wstring, CRect>> DrawnColumns(int index) {
        CItem* element = list->GetElement(index);
        auto* log = CColumnDrawLog::CreateModuleR(element);
        // The element may still carry a log from an earlier call in the same test, and old entries
        // would mix with the new ones.
        log->columns.clear();
        element->UpdateItem(false);
        harness.PumpUntilIdle();
        return log->columns;
    }
    std::vector<std::wstring> InfoNames(LV::enumVIEWMODE mode) const {
        CItemListViewColumnInfoArray infos;
        list->GetColumnInfo(infos, mode);
        std::vector<std::wstring> names;
        for (INT_PTR i = 0; i < infos.GetSize(); ++i) names.push_back(infos[i].strName.GetString());
        return names;
    }
};

TEST_F(ListViewColumnsTest, ElementsDrawTheirColumnsWhereTheHeaderHasThem) {
    Create(5);
    using Columns = std::vector<std::pair<std::wstring, CRect>>;
    // Element 1 is at (0, 23) in the map, the map's top at 20 in the view.
    const CPoint origin = list->GetElement(1)->GetPositionBaseScale();
    // Expected rectangles are built from the element's drawn position, since the draw hook
    // receives view coordinates and not ones relative to the element.
    const auto at = [&](int l, int r) { return CRect(origin.x + l, origin.y, origin.x + r, origin.y + 20); };
    EXPECT_EQ(DrawnColumns(1), (Columns{{L"a", at(0, 50)}, {L"b", at(50, 120)}, {L"c", at(120, 160)}}));

    CItemColumnHeader::CColumnInfo b;
    ASSERT_TRUE(Header().GetColumnInfo(L"b", b));
    // The column's info is read, changed in one flag and written back, so its other settings stay.
    // With b hidden, c moves left by 70, from 120 to 50.
    b.nFlags &= ~CItemColumnHeader::COLUMNFLAG_VISIBLE;
    Header().SetColumnInfo(static_cast<const CItemColumnHeader::CColumnInfoLow&>(b));
    harness.Advance(500);
    EXPECT_EQ(DrawnColumns(1), (Columns{{L"a", at(0, 50)}, {L"c", at(50, 90)}})) << "hidden columns are not drawn";

    // Icon mode: only columns with a rectangle of their own.
    list->SetViewMode(LV::VIEWMODE_ICON);
    harness.Advance(1000);  // the elements glide to their icon places first
    EXPECT_TRUE(DrawnColumns(1).empty());
    // The rectangle is relative to the element, which is why the expected one is shifted by the
    // element's position.
    list->SetColumnElementRect(L"c", LV::VIEWMODE_ICON, CRect(4, 4, 36, 16));
    const CPoint icon = list->GetElement(1)->GetPositionBaseScale();
    EXPECT_EQ(DrawnColumns(1), (Columns{{L"c", CRect(icon.x + 4, icon.y + 4, icon.x + 36, icon.y + 16)}}));
    CItemListViewColumnInfo info;
    // The point is relative to the element too: (10, 10) lies inside c's rectangle, and (1, 1)
    // lies outside and finds no column.
    EXPECT_TRUE(list->GetColumnInfoByPoint(CPoint(10, 10), info));
    EXPECT_EQ(info.strName, CString(L"c"));
    EXPECT_FALSE(list->GetColumnInfoByPoint(CPoint(1, 1), info));
}

TEST_F(ListViewColumnsTest, RowsFollowHeaderResizesAndTheHorizontalScroll) {
    Create(5);
    EXPECT_EQ(RectOf(0).Width(), 200);
    // The sum is 50 + 300 + 40 = 390, wider than the view, so map and rows take that width and
    // horizontal scrolling becomes possible.
    ASSERT_TRUE(list->SetColumnWidth(L"b", 300));  // 390 wide in all
    harness.Advance(500);
    EXPECT_EQ(list->GetMapSize().cx, 390);
    EXPECT_EQ(RectOf(4), CRect(0, 89, 390, 109));
    list->SetViewPosition(CPoint(100, 0), 0);
    harness.PumpUntilIdle();
    EXPECT_EQ(Header().GetColumnsContainer()->GetRect().left, -100) << "the header's strip scrolls with the rows";
    CItemListViewColumnInfo info;
    ASSERT_TRUE(list->GetColumnInfo(L"c", info, LV::VIEWMODE_REPORT));
    // Column rectangles do not include the scroll position: c stays at 350 to 390 although the
    // view has moved by 100. Its number counts from 0.
    EXPECT_EQ(info.rect, CRect(350, 0, 390, 20));
    EXPECT_EQ(info.nNumber, 2);
}

TEST_F(ListViewColumnsTest, DynamicColumnElementsFollowTheirColumnsThroughReorders) {
    list->SetDynamicElement(true);
    Create(40);
    harness.PumpUntilIdle();
    // Dynamic elements exist for exactly the elements in view, not for all 40. This is checked
    // again after each scroll below.
    EXPECT_EQ(DynamicIndices(*list), IndicesInView(*list));
    CItem* dynamicElement = CItemListViewBase::GetDynamicElementFromElement(list->GetElement(2));
    ASSERT_NE(dynamicElement, nullptr);
    CItem* c = LV::GetDynamicColumnElementFromDynamicElement(dynamicElement, L"c");
    ASSERT_NE(c, nullptr);
    // A column element is a child of the row's dynamic element, so its rectangle starts at that
    // row's corner and has no vertical offset.
    EXPECT_EQ(c->GetRect(), CRect(120, 0, 160, 20));
    EXPECT_EQ(LV::GetElementNoFromDynamicColumnElement(c), 2);
    EXPECT_EQ(LV::GetListViewFromDynamicColumnElement(c), list);
    CStringArray moved;
    moved.Add(L"c");
    ASSERT_TRUE(Header().ReplaceColumnOrder(0, moved));  // c, a, b
    harness.Advance(500);
    EXPECT_EQ(InfoNames(LV::VIEWMODE_REPORT), (std::vector<std::wstring>{L"c", L"a", L"b"}));
    // The same pointer comes back: a reorder moves the column elements and does not make new ones,
    // so pointers to them stay good.
    EXPECT_EQ(LV::GetDynamicColumnElementFromDynamicElement(dynamicElement, L"c"), c);
    EXPECT_EQ(c->GetRect(), CRect(0, 0, 40, 20));
    EXPECT_EQ(LV::GetDynamicColumnElementFromDynamicElement(dynamicElement, L"a")->GetRect(), CRect(40, 0, 90, 20));
    // The 40 rows of 22 make 880, so the second position lies at the very end of the map. The last
    // one returns to the top, where dynamic elements are needed again.
    for (const int y : {400, 880, 0}) {
        SCOPED_TRACE(y);
        list->SetViewPosition(CPoint(0, y), 0);
        harness.PumpUntilIdle();
        EXPECT_EQ(DynamicIndices(*list), IndicesInView(*list));
    }
}

TEST_F(ListViewColumnsTest, AColumnThatGotNoElementIsAskedForAgainAtTheNextDraw) {
    // This has to be set before dynamic elements are turned on, so that the first request for b is
    // already refused.
    list->m_withoutElement = L"b";
    list->SetDynamicElement(true);
    Create(3);
    harness.PumpUntilIdle();
    CItem* dynamicElement = CItemListViewBase::GetDynamicElementFromElement(list->GetElement(0));
    ASSERT_NE(dynamicElement, nullptr);
    EXPECT_EQ(LV::GetDynamicColumnElementFromDynamicElement(dynamicElement, L"b"), nullptr);
    EXPECT_NE(LV::GetDynamicColumnElementFromDynamicElement(dynamicElement, L"c"), nullptr);
    list->m_withoutElement.Empty();
    // Lifting the refusal does nothing by itself; the missing element is asked for when the row is
    // drawn, so a redraw is requested.
    list->GetMap()->UpdateItem(false);
    harness.PumpUntilIdle();
    CItem* b = LV::GetDynamicColumnElementFromDynamicElement(dynamicElement, L"b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetRect(), CRect(50, 0, 120, 20));
}

TEST_F(ListViewColumnsTest, OnlyColumnElementsGiveAnElementNumber) {
    list->SetDynamicElement(true);
    Create(3);
    harness.PumpUntilIdle();
    CItem* dynamicElement = CItemListViewBase::GetDynamicElementFromElement(list->GetElement(1));
    ASSERT_NE(dynamicElement, nullptr);
    CItem stray;
    stray.Create(dynamicElement);  // a child of a dynamic element that the list view did not make
    CItem plain;
    // The look-ups must reject null, an item that was never created, a foreign child of a dynamic
    // element, the dynamic element itself, a list element and the list view.
    const CItem* notColumns[] = {nullptr, &plain, &stray, dynamicElement, list->GetElement(1), list};
    for (const CItem* item : notColumns) {
        EXPECT_EQ(LV::GetElementNoFromDynamicColumnElement(item), -1);
        EXPECT_EQ(LV::GetListViewFromDynamicColumnElement(item), nullptr);
        CItemListViewColumnInfo info;
        EXPECT_FALSE(LV::GetColumnInfoFromDynamicColumnElement(item, info, LV::VIEWMODE_REPORT));
    }
    // The item is a local whose parent belongs to the list view, so it is taken out before the
    // fixture deletes that parent.
    stray.Destroy();
}

TEST_F(ListViewColumnsTest, ColumnOperationsAnswerWhatTheHeaderAnswers) {
    EXPECT_TRUE(list->SetColumnTitle(L"a", L"Alpha"));
    EXPECT_FALSE(list->SetColumnTitle(L"nope", L"x"));
    EXPECT_EQ(list->ColumnName2No(L"b"), 1);
    EXPECT_EQ(list->ColumnName2No(L"nope"), -1);
    EXPECT_EQ(list->ColumnNo2Name(2), CString(L"c"));
    // Without an active header there are no columns to ask: changes return false, look-ups give -1
    // or false, and the list of columns is empty.
    list->SetActiveColumnHeader(nullptr);
    EXPECT_FALSE(list->SetColumnTitle(L"a", L"x"));
    EXPECT_FALSE(list->AddColumn(L"d"));
    EXPECT_EQ(list->ColumnName2No(L"a"), -1);
    CItemListViewColumnInfo info;
    EXPECT_FALSE(list->GetColumnInfo(L"a", info, LV::VIEWMODE_REPORT));
    EXPECT_TRUE(InfoNames(LV::VIEWMODE_REPORT).empty());
    EXPECT_FALSE(list->GetColumnHeader()->IsVisible()) << "the own header shows only while it is followed";
}

TEST_F(ListViewColumnsTest, ADoubleClickOnAGripTakesTheWidthTheListViewsAsk) {
    struct Case {
        int answer;  // -1: the list view does not answer
        int width;
    };
    // No answer and an answer of 3 both end at a width of 8, the least a column gets here, while
    // 120 is taken as it is.
    const Case cases[] = {{-1, 8}, {3, 8}, {120, 120}};
    for (const Case& c : cases) {
        // The handler refers to the current case and is replaced in each round, so it is meant to
        // run just within its own round.
        list->m_onDoubleClick = [&](const CString& name, int& width) {
            EXPECT_EQ(name, CString(L"b"));
            if (c.answer >= 0) width = c.answer;
        };
        Header().OnColumnHeaderResizeAreaDoubleClick(L"b");
        harness.Advance(500);
        EXPECT_EQ(Header().GetColumn(L"b")->GetRectResult().Width(), c.width);
    }
}

// ---- shared headers -------------------------------------------------------------------

class SharedHeaderTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        header = new CItemColumnHeader;
        first = new CTestListView;
        second = new CTestListView;
        CreateChildren(m_base, {header, first, second});
        header->SetRect(CRect(0, 0, 300, 20));
        // Both list views start to follow the header while it has no columns, so the column added
        // afterwards reaches them through the header's notifications.
        for (CTestListView* list : {first, second}) {
            list->SetRect(CRect(0, 20, 300, 200));
            list->SetViewMode(LV::VIEWMODE_REPORT);
            list->SetActiveColumnHeader(header);
            CItemPtrArray out;
            list->CreateElements(3, out, nullptr);
        }
        ASSERT_TRUE(header->AddColumn(L"a"));
        ASSERT_TRUE(header->SetColumnWidth(L"a", 400));
        harness.Advance(500);
    }
    // List views go before the header they follow. A test that deletes one of the three itself
    // sets its pointer to null, so nothing is deleted twice.
    void TearDown() override {
        delete first;
        delete second;
        delete header;
        ItemWindowTest::TearDown();
    }
    // Counts the list views registered with the header through the module attached to it. A header
    // without that module has none.
    static int Followers(const CItemColumnHeader* h) {
        const auto* module = LV::CIIColumnHeader::GetModule(h);
        return module ? static_cast<int>(module->GetListViews().GetSize()) : 0;
    }

    CItemColumnHeader* header = nullptr;
    CTestListView* first = nullptr;
    CTestListView* second = nullptr;
};

TEST_F(SharedHeaderTest, BothFollowItsColumnsAndDestroyingOneDetachesOnlyIt) {
    EXPECT_EQ(first->GetElement(2)->GetRect().Width(), 400);
    EXPECT_EQ(second->GetElement(2)->GetRect().Width(), 400);
    EXPECT_FALSE(first->GetColumnHeader()->IsVisible());
    EXPECT_EQ(Followers(header), 2);
    delete first;
    first = nullptr;
    EXPECT_EQ(Followers(header), 1);
    ASSERT_TRUE(header->SetColumnWidth(L"a", 250));
    harness.Advance(500);
    // The column is now 250 wide, less than the view's 300, so the rows keep the width of the
    // view.
    EXPECT_EQ(second->GetElement(2)->GetRect().Width(), 300) << "no narrower than the view";
}

TEST_F(SharedHeaderTest, BothFollowItsReorders) {
    ASSERT_TRUE(header->AddColumn(L"b"));
    ASSERT_TRUE(header->SetColumnWidth(L"b", 30));
    CStringArray moved;
    moved.Add(L"b");
    // Column b moves to the front with its 30 pixels, so a starts at 30 with number 1, and rows
    // are 30 + 400 = 430 wide.
    ASSERT_TRUE(header->ReplaceColumnOrder(0, moved));
    harness.Advance(500);
    for (CTestListView* list : {first, second}) {
        CItemListViewColumnInfo a;
        ASSERT_TRUE(list->GetColumnInfo(L"a", a, LV::VIEWMODE_REPORT));
        EXPECT_EQ(a.nNumber, 1);
        EXPECT_EQ(a.rect.left, 30);
        EXPECT_EQ(list->GetElement(0)->GetRectResult().Width(), 430) << "as wide as the columns";
    }
}

TEST_F(SharedHeaderTest, AHeaderDeletedFirstLeavesNoListViewPointingAtIt) {
    // Reverse of the usual order: the header goes while both list views still follow it, and each
    // has to drop its pointer.
    delete header;
    header = nullptr;
    for (CTestListView* list : {first, second}) {
        EXPECT_EQ(list->GetActiveColumnHeader(), nullptr);
        EXPECT_EQ(list->ColumnName2No(L"a"), -1);
        // Changing the mode there and back forces a new layout in both modes, which would reach
        // for the header if a pointer to it were left.
        list->SetViewMode(LV::VIEWMODE_ICON);  // lays out without the header
        list->SetViewMode(LV::VIEWMODE_REPORT);
    }
    harness.PumpUntilIdle();
}

// ---- handlers that delete -------------------------------------------------------------

TEST_F(ListViewColumnsTest, AResizeHandlerDeletesTheListView) {
    list->m_onDoubleClick = [this](const CString&, int& width) {
        width = 100;
        delete list;
        list = nullptr;
    };
    // The list view owns the header: both go, and the double click ends quietly.
    Header().OnColumnHeaderResizeAreaDoubleClick(L"a");
    // The null pointer shows that the handler ran, and it keeps TearDown from deleting the list
    // view again.
    EXPECT_EQ(list, nullptr);
}

TEST_F(SharedHeaderTest, AResizeHandlerDeletesTheSharedHeader) {
    first->m_onDoubleClick = [this](const CString&, int& width) {
        width = 100;
        delete header;
        header = nullptr;
    };
    bool secondAsked = false;
    second->m_onDoubleClick = [&](const CString&, int&) { secondAsked = true; };
    // The second list view answers before the first one deletes the header. The call must then end
    // without using the header again, and both list views must have let go of it.
    header->OnColumnHeaderResizeAreaDoubleClick(L"a");
    EXPECT_EQ(header, nullptr);
    EXPECT_TRUE(secondAsked) << "the last list view is asked first";
    EXPECT_EQ(first->GetActiveColumnHeader(), nullptr);
    EXPECT_EQ(second->GetActiveColumnHeader(), nullptr);
}

TEST_F(ListViewTest, AKeySelectionHandlerDeletesTheListView) {
    ShowAndFocusWindow();
    Create(5);
    list->SetCursorElement(0);
    auto* action = CActionModule::CreateModule(list);
    // Names the event that runs the action, here the selection made by the group manager, so the
    // deletion happens in the middle of the key handling.
    action->m_on = "manager select";
    action->m_action = [this] {
        delete list;
        list = nullptr;
    };
    // The manager is fetched beforehand because list is null after the key press. It is not used
    // again after that call.
    CIIGroupManager* manager = list->GetGroupManager();
    manager->DoKeyDown(VK_NEXT, 1, 0);
    EXPECT_EQ(list, nullptr);
}

}  // namespace
