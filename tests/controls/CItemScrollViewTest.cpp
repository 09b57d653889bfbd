// The scroll view: the bar visibility rules as a table, the parts and the
// bars' ranges, map size changes reported once, the wheel, the rubber-band
// extent selection over a few hundred items (with automatic scrolling on the
// virtual clock), a handler that ends the drag inside its own callback, the
// map-scroll drag, drag-over scrolling near the client's edges and
// destroy/re-create; scrolling by copying pixels against a full repaint.
#include "controls/CItemScrollView.h"
#include "platform/CRDibTools.h"
#include "support/ItemTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;
using View = CItemScrollView;
// Both constants also serve as indexes into CLayout::bar.
constexpr auto V = CItemScrollBar::VHMODE_V;
constexpr auto H = CItemScrollBar::VHMODE_H;

class CViewRecorder : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CViewRecorder)
public:
    explicit CViewRecorder(CItem* item) : CItemHookModule(item) {}
    void OnScrollViewMapSizeChanged() override { m_log->push_back("map size"); }
    void OnScrollViewChangedView(bool sizeChanged) override {
        m_log->push_back(sizeChanged ? "view size" : "view moved");
    }
    void OnScrollViewExtentSelectItemCreated() override { m_log->push_back("band created"); }
    void OnScrollViewExtentSelectChanged() override {
        m_log->push_back("band");
        // The call stays last: a handler may end the drag or delete the view from here, so nothing
        // in this method may use a member afterwards.
        if (m_onBand) m_onBand();
    }
    CEventLog* m_log = nullptr;
    // Empty unless a test sets it; it runs inside the band report, after the entry has been
    // logged.
    std::function<void()> m_onBand;
};

// The band's creation is told to the view's class only.
class CTestView : public CItemScrollView {
public:
    // Writes the same text as the recorder into the same log. A single "band created" entry
    // therefore shows that the view's own method was called and the module's was not.
    void OnScrollViewExtentSelectItemCreated() override { m_log->push_back("band created"); }
    CEventLog* m_log = nullptr;
};

// Rectangles are compared as "left,top,right,bottom" text, which keeps a failing table row
// readable.
std::string Text(const CRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST(ScrollViewPartsTest, TheBarsAppearByTheirModesAndTheRoomLeft) {
    struct Case {
        CSize map;
        View::enumSCROLLBARMODE vMode, hMode;
        CRect margin, blank;
        CRect vbar, hbar, client;
    };
    const auto A = View::SCROLLBARMODE_AUTO, S = View::SCROLLBARMODE_SHOW, N = View::SCROLLBARMODE_HIDE;
    const CRect none(0, 0, 0, 0);
    // The view is 200 x 100 and a bar is 18 thick. A map of exactly 200 x 100 needs no bar. At 210
    // x 90 the width calls for the horizontal bar, which leaves a height of 82, less than 90, so
    // the vertical bar must follow. At 180 x 150 the vertical bar leaves a width of 182, still
    // enough for 180. In the last row the margin moves the bars inward, while the blank shrinks
    // the client alone: its left is 5 + 1 and its right 175 - 3.
    const Case cases[] = {
        {{300, 50}, A, A, none, none, none, {0, 82, 200, 100}, {0, 0, 200, 82}},
        {{300, 300}, A, A, none, none, {182, 0, 200, 82}, {0, 82, 182, 100}, {0, 0, 182, 82}},
        {{100, 50}, A, A, none, none, none, none, {0, 0, 200, 100}},
        {{200, 100}, A, A, none, none, none, none, {0, 0, 200, 100}},
        {{210, 90}, A, A, none, none, {182, 0, 200, 82}, {0, 82, 182, 100}, {0, 0, 182, 82}},  // second pass
        {{180, 150}, A, A, none, none, {182, 0, 200, 100}, none, {0, 0, 182, 100}},
        {{10, 10}, S, S, none, none, {182, 0, 200, 82}, {0, 82, 182, 100}, {0, 0, 182, 82}},
        {{900, 900}, N, N, none, none, none, none, {0, 0, 200, 100}},
        {{900, 900}, A, N, none, none, {182, 0, 200, 100}, none, {0, 0, 182, 100}},
        {{300, 300}, A, A, {5, 6, 7, 8}, {1, 2, 3, 4}, {175, 6, 193, 74}, {5, 74, 175, 92}, {6, 8, 172, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << c.map.cx << "x" << c.map.cy << " modes " << c.vMode << c.hMode);
        View::CLayout layout;
        layout.bar[V].mode = c.vMode;
        layout.bar[H].mode = c.hMode;
        layout.rcMargin = c.margin;
        layout.rcClientBlank = c.blank;
        CRect vbar, hbar, client;
        View::CalcPartsRect(CSize(200, 100), c.map, layout, vbar, hbar, client);
        EXPECT_EQ(Text(vbar), Text(c.vbar));
        EXPECT_EQ(Text(hbar), Text(c.hbar));
        EXPECT_EQ(Text(client), Text(c.client));
    }
    // The reverse question: how large a view must be to show the whole map. With the default
    // layout that is the map's own size, with no room added for bars.
    EXPECT_EQ(View::CalcJustScrollViewSize(CSize(300, 120), View::CLayout()), CSize(300, 120));
    View::CLayout shown;
    shown.bar[V].mode = View::SCROLLBARMODE_SHOW;
    shown.rcMargin = CRect(1, 2, 3, 4);
    // Width is 300 + margins 1 + 3 + the shown vertical bar's 18 = 322; height is 120 + 2 + 4 =
    // 126, with nothing added for the horizontal bar.
    EXPECT_EQ(View::CalcJustScrollViewSize(CSize(300, 120), shown), CSize(322, 126));
}

// base ── view (20,20)-(220,120): 200 x 100
class ScrollViewTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        m_wnd.SetWindowPos(nullptr, 30, 40, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
        CreateChildren(m_base, {view.get()});
        view->SetRect(CRect(20, 20, 220, 120));
        // The recorder and the view share one log, so the order of entries across both can be
        // checked. They are attached after the rectangle is set, which keeps the first layout out
        // of it.
        CViewRecorder::CreateModule(view.get())->m_log = &log;
        view->m_log = &log;
        harness.PumpUntilIdle();
    }
    void TearDown() override {
        // The view goes before the cells, because its map still refers to them as children. A test
        // may already have deleted the view; resetting an empty pointer does nothing.
        view.reset();
        cells.clear();
        ItemWindowTest::TearDown();
    }
    POINT At(int viewX, int viewY) const { return harness.ScreenPoint(m_wnd.GetSafeHwnd(), 20 + viewX, 20 + viewY); }
    // Looked up anew on each call; the view must still exist.
    CViewRecorder* Recorder() const { return CViewRecorder::GetModule(view.get()); }
    void Range(CItemScrollBar::VHMODE mode, int& min, int& max) const { view->GetScrollBar(mode)->GetScrollRange(min, max); }
    // A map of 300 x 300 on which a press starts that drag.
    void UseDrag(int kind) {
        // The map exceeds the view both ways, so both bars show and the client is 182 x 82. The
        // size change is reported, so tests that check the log clear it after this helper.
        view->SetMapSize(CSize(300, 300));
        View::CProperty property;
        // The property starts from its defaults, so setting it on the view also replaces whatever
        // was set there before.
        property.SetMapDragKind(kind);
        view->SetProperty(property);
    }
    // 20 x 20 cells of 10 x 10 on the map, every 15 pixels.
    void FillMap() {
        CItemPtrArray block;
        for (int i = 0; i < 400; ++i) {
            // The vector owns the cells and the map gets plain pointers, so the cells must outlive
            // their place in the map.
            cells.push_back(std::make_unique<CItem>());
            block.Add(cells.back().get());
        }
        ASSERT_TRUE(view->GetMap()->CreateChildItems(block));
        // Cell i lies in column i % 20 and row i / 20. The 5 pixel gaps let a press reach the map
        // itself, and the last cell ends at 295, inside the 300 map.
        for (int i = 0; i < 400; ++i) cells[i]->SetRect(CRect(CPoint(i % 20 * 15, i / 20 * 15), CSize(10, 10)));
    }

    std::unique_ptr<CTestView> view = std::make_unique<CTestView>();
    std::vector<std::unique_ptr<CItem>> cells;
    CEventLog log;
};

TEST_F(ScrollViewTest, TheBarsTakeTheRangesAndPagesOfTheMapAndTheClient) {
    view->SetMapSize(CSize(300, 50));
    EXPECT_FALSE(view->GetScrollBar(V)->IsVisible());
    EXPECT_EQ(view->GetScrollBar(H)->GetRect(), CRect(0, 82, 200, 100));
    int min = -1, max = -1;
    Range(H, min, max);
    // The maximum is the hidden part, 300 - 200 = 100, and the page is the client's width of 200.
    EXPECT_EQ(max, 100);
    EXPECT_EQ(view->GetScrollBar(H)->GetPageNum(), 200);
    EXPECT_EQ(view->GetClientRect(), CRect(0, 0, 200, 82));
    // The corner item fills the square between the two bars, so it shows only when both do.
    EXPECT_FALSE(view->GetRightBottomItem()->IsVisible());

    view->SetMapSize(CSize(300, 300));
    EXPECT_TRUE(view->GetRightBottomItem()->IsVisible());
    EXPECT_EQ(view->GetRightBottomItem()->GetRect(), CRect(182, 82, 200, 100));
    CRect vbar, hbar;
    view->GetVHScrollBarRect(&vbar, &hbar);
    EXPECT_EQ(vbar, CRect(182, 0, 200, 82));
    EXPECT_EQ(hbar, CRect(0, 82, 182, 100));

    view->SetMapSize(CSize(50, 40));
    EXPECT_FALSE(view->GetScrollBar(V)->IsEnabled());
    EXPECT_FALSE(view->GetScrollBar(H)->IsEnabled());
    EXPECT_EQ(view->GetMap()->GetRect(), CRect(0, 0, 50, 40));
    View::CProperty centre;
    centre.SetCenterMap(true);
    view->SetProperty(centre);
    // Centred in the 200 x 100 client: (200 - 50) / 2 = 75 and (100 - 40) / 2 = 30.
    EXPECT_EQ(view->GetMap()->GetRect(), CRect(75, 30, 125, 70));
}

TEST_F(ScrollViewTest, AMapSizeChangeClampsThePositionsAndReportsOnce) {
    view->SetMapSize(CSize(300, 300));
    view->SetViewPosition(CPoint(1000, 1000), 0);
    // The far end is the map less the client: 300 - 82 = 218 down and 300 - 182 = 118 across.
    EXPECT_EQ(view->GetScrollBar(V)->GetScrollPos(), 218);
    EXPECT_EQ(view->GetScrollBar(H)->GetScrollPos(), 118);
    EXPECT_EQ(view->GetViewofMap(), CRect(118, 218, 300, 300));
    log.clear();
    view->SetMapSize(CSize(250, 250));
    int min = -1, max = -1;
    Range(V, min, max);
    EXPECT_EQ(max, 168);
    Range(H, min, max);
    EXPECT_EQ(max, 68);
    // The map's origin is the negated scroll position. Both axes were clamped, to 168 and 68, yet
    // the log holds a single move.
    EXPECT_EQ(view->GetMap()->GetRect(), CRect(-68, -168, 182, 82));
    EXPECT_EQ(log, (CEventLog{"map size", "view moved"}));

    log.clear();
    // The client widens to 202, so the horizontal maximum falls to 250 - 202 = 48, below the
    // position of 68. The change is told as one size report, with no separate move.
    view->SetRect(CRect(20, 20, 240, 120));
    EXPECT_EQ(log, (CEventLog{"view size"}));
}

TEST_F(ScrollViewTest, TheWheelScrollsTheVerticalBarAndTheHorizontalOneWithoutIt) {
    view->SetMapSize(CSize(300, 300));
    view->SetMouseWheelMoveVal(V, 30);
    EXPECT_EQ(view->GetMouseWheelMoveVal(V), 30);
    // A mode outside the enum answers 0 and must not index past the two bars.
    EXPECT_EQ(view->GetMouseWheelMoveVal(static_cast<CItemScrollBar::VHMODE>(5)), 0);
    view->SetFocus();  // the view takes the focus, and with it the wheel
    log.clear();
    harness.Wheel(-120, At(50, 50));
    EXPECT_EQ(view->GetViewofMap().top, 30);
    EXPECT_EQ(log, (CEventLog{"view moved"}));
    // A height of 60 fits the 82 left above the horizontal bar, so the vertical bar is gone and
    // the wheel turns to the horizontal one, with its own step of 10.
    view->SetMapSize(CSize(300, 60));
    harness.Wheel(-120, At(50, 50));
    EXPECT_EQ(view->GetViewofMap().left, 10);
}

TEST_F(ScrollViewTest, ARubberBandSpansThePressAndThePointerAndFindsTheItemsUnderIt) {
    UseDrag(View::CProperty::MAPDRAG_EXTENTSELECT);
    FillMap();
    int under = 0;
    Recorder()->m_onBand = [&] {
        CRect rect;
        // A failed ASSERT here leaves only the lambda; the test itself goes on.
        ASSERT_TRUE(view->GetExtentSelectRect(rect));
        CItemPtrArray found;
        view->GetMap()->GetChildItemsInRect(rect, found);
        under = static_cast<int>(found.GetSize()) - 1;  // the band is a child of the map too
    };
    // Drops the map size report made by UseDrag.
    log.clear();
    harness.Press(Button::Left, At(57, 57));  // between the cells
    EXPECT_EQ(log, (CEventLog{"band created"}));
    harness.MoveTo(At(10, 80));
    CRect rect;
    ASSERT_TRUE(view->GetExtentSelectRect(rect));
    // The pointer moved left and down from the press, so the rectangle must come out normalised.
    // Nothing is scrolled yet, which makes view and map coordinates equal.
    EXPECT_EQ(rect, CRect(10, 57, 57, 80));
    // Edges are exclusive: column 0 ends at 10, where the band starts, and is left out; row 5
    // starts at 75, above the band's bottom of 80, and counts.
    EXPECT_EQ(under, 3 * 2) << "columns 1 to 3, rows 4 and 5";
    harness.MoveTo(At(170, 75));
    EXPECT_EQ(view->GetExtentSelectRect(rect) ? rect : CRect(), CRect(57, 57, 170, 75));
    // The band's bottom is now 75, exactly where row 5 starts, so that row no longer counts.
    EXPECT_EQ(under, 8) << "columns 4 to 11, row 4";
    harness.Release(Button::Left, At(170, 75));
    EXPECT_FALSE(view->GetExtentSelectRect(rect));
    EXPECT_EQ(view->GetExtentSelect(), nullptr);
    EXPECT_EQ(view->GetMap()->GetChildItems().GetSize(), 400) << "the band left the map";
}

TEST_F(ScrollViewTest, ABandHeldBelowTheClientScrollsOnTheClock) {
    UseDrag(View::CProperty::MAPDRAG_EXTENTSELECT);
    harness.Press(Button::Left, At(50, 50));
    harness.MoveTo(At(50, 82 + 40));  // 40 below the client
    // Read after the move, so any scrolling done by the move itself is not counted.
    const int first = view->GetViewofMap().top;
    harness.Advance(400);
    EXPECT_GT(view->GetViewofMap().top, first);
    // 40 pixels below the client gives 20 per 100 ms, so 400 ms allow 80, plus one step for where
    // the timer stood at the start.
    EXPECT_LE(view->GetViewofMap().top - first, 4 * 20 + 20) << "half the distance per 100 ms";
    harness.Release(Button::Left, At(50, 122));
}

TEST_F(ScrollViewTest, AHandlerThatEndsTheDragInsideItsCallbackIsSafe) {
    UseDrag(View::CProperty::MAPDRAG_EXTENTSELECT);
    // Ends the capture from inside the move that is still being handled; the view must notice on
    // return that its drag and band are gone.
    Recorder()->m_onBand = [&] { view->GetMap()->CaptureOff(); };
    harness.Press(Button::Left, At(50, 50));
    harness.MoveTo(At(90, 70));
    EXPECT_EQ(view->GetExtentSelect(), nullptr) << "the drag ended with the capture";
    harness.Release(Button::Left, At(90, 70));
    harness.Advance(1000);  // the next press is no double click

    Recorder()->m_onBand = [&] { view.reset(); };
    harness.Press(Button::Left, At(50, 50));
    harness.MoveTo(At(90, 70));
    EXPECT_EQ(view, nullptr);
    // The release arrives after the view was deleted. At() still works, as it uses only the window
    // and fixed offsets.
    harness.Release(Button::Left, At(90, 70));
}

TEST_F(ScrollViewTest, TheMapScrollDragChangesNothing) {
    UseDrag(View::CProperty::MAPDRAG_MAPSCROLL);
    // Setting up the drag reported a map size change; without this the log could not be empty.
    log.clear();
    harness.Press(Button::Left, At(50, 50));
    harness.MoveTo(At(10, 10));
    harness.Release(Button::Left, At(10, 10));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(view->GetExtentSelect(), nullptr);
}

TEST_F(ScrollViewTest, AnOleDragRestingNearAnEdgeScrollsTheView) {
    view->SetMapSize(CSize(300, 300));
    view->SetDragOverMoveValue(7, -3);
    int x = -1, y = -1;
    view->GetDragOverMoveValue(x, y);
    EXPECT_EQ(x, 7);
    // A negative step becomes 0 for its own axis and leaves the other at 7.
    EXPECT_EQ(y, 0);
    view->SetDragOverMoveValue(7, 5);
    CItem* client = view->GetClientCItem();
    EXPECT_TRUE(client->IsDropTarget());
    struct Case {
        CPoint point;  // client coordinates
        CPoint moved;
    };
    // The client is 182 x 82. (100, 70) is 12 from the bottom and scrolls down; (10, 40) is 10
    // from the left; (170, 10) is near two edges and moves on both axes; (100, 40) is near none.
    const Case cases[] = {{{100, 70}, {0, 5}}, {{10, 40}, {-7, 0}}, {{100, 40}, {0, 0}}, {{170, 10}, {7, -5}}};
    for (const Case& c : cases) {
        // Starting from (50, 50), inside the limits of 118 and 218, leaves room to move in either
        // direction.
        view->SetViewPosition(CPoint(50, 50), 0);
        CItemsTestPeer::SetMousePoint(m_wnd, c.point + client->GetPositionBaseScale());
        // No real drag runs: the pointer is planted in the window and the periodic callback is
        // called by hand, once per case.
        CItemScrollView::CIIScrollViewClientItem::GetModule(client)->OnDragPeriodic(nullptr);
        EXPECT_EQ(view->GetViewofMap().TopLeft(), CPoint(50, 50) + c.moved);
    }
}

TEST_F(ScrollViewTest, DestroyedAndCreatedAgainItKeepsItsChildren) {
    view->SetMapSize(CSize(300, 300));
    const std::vector<CItem*> children = ChildrenOf(*view);
    ASSERT_EQ(children.size(), 4u);
    for (int round = 0; round < 3; ++round) {
        view->Destroy();
        CreateChildren(m_base, {view.get()});
        EXPECT_EQ(ChildrenOf(*view), children);
        // The client must hold the map and nothing else; a second map after re-creation would fail
        // here.
        EXPECT_EQ(ChildrenOf(*view->GetClientCItem()), std::vector<CItem*>{view->GetMap()});
    }
}

// A cell of its own colour that counts its paints.
class CColourCell : public CItem {
public:
    explicit CColourCell(COLORREF fill) : m_fill(fill) {}
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        ++s_paints;
        CRDibTools::DrawBoxFill(dib, itemRect, m_fill, 1.0f, clip);
    }
    // Shared by all cells and carried over between tests, so a test zeroes it just before the
    // scroll it measures.
    static inline int s_paints = 0;

private:
    COLORREF m_fill;
};

// base ── view (20,20)-(220,120) over a map of 30 x 30 cells of 10 x 10
class ScrollByCopyTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        m_wnd.SetWindowPos(nullptr, 30, 40, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
        CreateChildren(m_base, {&view});
        view.SetRect(CRect(20, 20, 220, 120));
        view.SetMapSize(CSize(300, 300));
        CItemPtrArray block;
        for (int i = 0; i < 900; ++i) {
            // Red steps by 8 per column and green by 8 per row, so neighbours differ and pixels
            // copied to the wrong place show up in the picture.
            cells.push_back(std::make_unique<CColourCell>(RGB(i % 30 * 8, i / 30 * 8, (i * 37) % 256)));
            block.Add(cells.back().get());
        }
        ASSERT_TRUE(view.GetMap()->CreateChildItems(block));
        for (int i = 0; i < 900; ++i) cells[i]->SetRect(CRect(CPoint(i % 30 * 10, i / 30 * 10), CSize(10, 10)));
        harness.PumpUntilIdle();
    }
    void TearDown() override {
        // The view is a plain member and cannot be deleted here, so the whole tree is destroyed
        // first; only then are the cells freed that the map had as children.
        m_base.Destroy();
        cells.clear();
        ItemWindowTest::TearDown();
    }
    // Covers the whole 400 x 300 window, so stray pixels on the bars or outside the view are
    // caught as well.
    std::vector<uint32_t> Picture() const {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) pixels.push_back(harness.SurfacePixel(m_wnd.GetSafeHwnd(), x, y));
        return pixels;
    }
    // The picture after the scroll, and the one a full repaint makes.
    void ExpectSameAsFullRepaint() {
        harness.PumpUntilIdle();
        const std::vector<uint32_t> scrolled = Picture();
        m_base.UpdateItem(false);
        harness.PumpUntilIdle();
        // A plain comparison keeps the failure message short, where EXPECT_EQ would print pixel
        // values.
        EXPECT_TRUE(scrolled == Picture());
    }

    CItemScrollView view;
    std::vector<std::unique_ptr<CColourCell>> cells;
};

TEST_F(ScrollByCopyTest, ScrollingCopiesThePixelsAndPaintsOnlyTheUncoveredStrip) {
    CColourCell::s_paints = 0;
    view.SetViewPosition(CPoint(0, 10), 0);
    harness.PumpUntilIdle();
    // The uncovered strip is map rows 82 to 92, which touches two rows of cells, and a client 182
    // wide touches 19 columns: 38 paints at most.
    EXPECT_LE(CColourCell::s_paints, 2 * 19) << "one row of cells uncovered (a full repaint paints 171)";
    ExpectSameAsFullRepaint();
    // Covers moves up, down, sideways and on both axes at once. The jump to (118, 218) is longer
    // than the client is high, so no old pixels can be reused, and the last step goes one pixel
    // back on each axis.
    const CPoint positions[] = {{0, 45}, {0, 5}, {37, 5}, {3, 60}, {90, 1}, {0, 0}, {118, 218}, {117, 217}};
    for (const CPoint& position : positions) {
        SCOPED_TRACE(testing::Message() << "to " << position.x << "," << position.y);
        view.SetViewPosition(position, 0);
        ExpectSameAsFullRepaint();
    }
}

TEST_F(ScrollByCopyTest, AnItemOverTheClientOrASmallMapMakeItPaintInFull) {
    CColourCell cover(RGB(255, 0, 255));
    CreateChildren(m_base, {&cover});
    cover.SetRect(CRect(50, 50, 90, 90));  // over the view's client
    harness.PumpUntilIdle();
    CColourCell::s_paints = 0;
    view.SetViewPosition(CPoint(0, 2), 0);
    harness.PumpUntilIdle();
    // A full repaint touches 9 rows of 19 cells, 171 in all. Copying would have dragged the
    // cover's pixels along with the map.
    EXPECT_GT(CColourCell::s_paints, 150);
    ExpectSameAsFullRepaint();
    cover.Destroy();

    // The cover is gone by now, so the second full repaint has to come from the switch.
    view.SetScrollByCopy(false);
    CColourCell::s_paints = 0;
    view.SetViewPosition(CPoint(0, 4), 0);
    harness.PumpUntilIdle();
    EXPECT_GT(CColourCell::s_paints, 150);
    ExpectSameAsFullRepaint();
}

}  // namespace
