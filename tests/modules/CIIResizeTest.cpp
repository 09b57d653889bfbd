// Resizing and moving an item by its borders and title band: the hit areas
// and their cursors, drags within the size limits, the title band kept
// reachable inside the parent, the ends of a drag, and handlers that delete
// the item in the middle of one.
#include "support/ItemTestSupport.h"
#include "support/TesselTestPrint.h"

#include "modules/CIIResize.h"

namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// A parent at (20, 20) in the base item and the resizable item at
// (100, 100, 200, 180) in it: bands of 4, a title band of 16.
class ResizeTest : public ItemWindowTest {
protected:
    // The item is allocated on the heap because one test deletes it in the middle of a drag. It
    // ends up at (120, 120) in the base item: 20 from the parent plus 100 of its own.
    void SetUp() override {
        ItemWindowTest::SetUp();
        ShowAndFocusWindow();
        ASSERT_TRUE(m_parent.Create(&m_base));
        m_parent.SetRect(CRect(20, 20, 380, 280));
        m_item = new CRecordingItem("item", &m_log);
        ASSERT_TRUE(m_item->Create(&m_parent));
        m_item->SetRect(CRect(100, 100, 200, 180));
        m_resize = CIIResize::CreateModule(m_item);
        m_resize->SetSideResizeArea(4, 4, 4, 4);
        m_resize->SetTitleBarCY(16);
        harness.PumpUntilIdle();
    }
    void TearDown() override {
        // The item goes before its parent. After the test whose handler deleted it the pointer is
        // null, and deleting null does nothing.
        delete m_item;
        m_parent.Destroy();
        ItemWindowTest::TearDown();
    }

    // A point of the item (item coordinates) on the screen.
    POINT At(CPoint itemPoint) const {
        // Uses the item's present rectangle, so the same item point gives another screen point
        // once the item has moved. Item point (97, 40) is (217, 160) in the base item at the
        // start.
        const CRect base = m_item->GetRectBaseScale();
        return harness.ScreenPoint(m_wnd.GetSafeHwnd(), base.left + itemPoint.x, base.top + itemPoint.y);
    }
    static POINT Offset(POINT p, CPoint delta) { return POINT{p.x + delta.x, p.y + delta.y}; }

    // The press point is worked out once and the move and release are offset from it. Asking At
    // again after the move would add the distance the item has already been dragged.
    void Drag(CPoint itemPoint, CPoint delta) {
        const POINT press = At(itemPoint);
        harness.Press(Button::Left, press);
        harness.MoveTo(Offset(press, delta));
        harness.Release(Button::Left, Offset(press, delta));
    }

    CEventLog m_log;
    CItem m_parent;
    CRecordingItem* m_item = nullptr;
    CIIResize* m_resize = nullptr;
};

// A null name gives a null handle, which is what the item answers where no sizing arrow applies.
// System cursors are shared, so loading one again gives the same handle and it needs no
// destroying.
HICON SystemCursor(LPCWSTR name) {
    return name ? reinterpret_cast<HICON>(::LoadCursorW(nullptr, name)) : nullptr;
}

TEST_F(ResizeTest, HoveringTheBandsShowsTheirCursorsAndTheRestShowsTheItemsOwn) {
    struct Case {
        CPoint point;
        LPCWSTR cursor;
    };
    // The item is 100 by 80 with bands of 4: columns 0 to 3 and 96 to 99, rows 0 to 3 and 76 to
    // 79. Where two bands meet the corner's diagonal arrow wins. The title band is the top 16
    // rows, less the 4 that the top band takes for sizing.
    const Case cases[] = {
        {{1, 1}, IDC_SIZENWSE},   {{98, 78}, IDC_SIZENWSE}, {{98, 1}, IDC_SIZENESW}, {{1, 78}, IDC_SIZENESW},
        {{50, 1}, IDC_SIZENS},    {{50, 78}, IDC_SIZENS},   {{1, 40}, IDC_SIZEWE},   {{97, 40}, IDC_SIZEWE},
        {{50, 10}, nullptr},  // the title band moves: no sizing arrow
        {{50, 50}, nullptr},  // the interior
        {{50, 4}, nullptr},   // the first row below the top band is the title band's
    };
    for (const Case& c : cases) {
        harness.MoveTo(At(c.point));
        EXPECT_EQ(m_item->OnGetMouseCursor(), SystemCursor(c.cursor)) << c.point.x << "," << c.point.y;
    }
}

// One drag: the limits are set first, then the item is pressed at one point, moved by delta and
// released. The cases fill the fields by position, so the order of the fields matters.
struct DragCase {
    const char* name;
    CPoint press;  // item coordinates
    CPoint delta;
    CSize minimum, maximum;
    CRect expected;  // parent coordinates
};

class ResizeDragTest : public ResizeTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ResizeDragTest, DraggingMovesTheDraggedSidesOnly) {
    const DragCase& c = GetParam();
    m_item->SetMinimumSize(c.minimum);
    m_item->SetMaximumSize(c.maximum);
    Drag(c.press, c.delta);
    EXPECT_EQ(m_item->GetRect(), c.expected);
}

// A minimum of 0 and a maximum of INT_MAX leave the drag unlimited by size.
const CSize kNoMinimum(0, 0), kNoMaximum(INT_MAX, INT_MAX);

// A limit stops the dragged side and leaves the opposite one: with a minimum width of 40 and the
// right edge at 200, the left edge stops at 160 though the drag asks for 180. For the title band
// only the strip of 16 rows counts. Dragged up it stops at top -12, because 20 - 12 + 16 = 24 is
// the fence's top; dragged right it stops at left 356, because 20 + 356 = 376 is the fence's
// right.
INSTANTIATE_TEST_SUITE_P(
    Drags, ResizeDragTest,
    ::testing::Values(
        DragCase{"RightBandWidens", {97, 40}, {30, 5}, kNoMinimum, kNoMaximum, {100, 100, 230, 180}},
        DragCase{"RightBandStopsAtTheMaximum", {97, 40}, {50, 0}, kNoMinimum, {120, 500}, {100, 100, 220, 180}},
        DragCase{"LeftBandStopsAtTheMinimumWithTheRightEdgeFixed", {2, 40}, {80, 0}, {40, 20}, kNoMaximum,
                 {160, 100, 200, 180}},
        DragCase{"RightBandPastTheLeftEdgeStopsAtTheMinimum", {97, 40}, {-150, 0}, {10, 0}, kNoMaximum,
                 {100, 100, 110, 180}},
        DragCase{"TopBandStopsAtTheMinimumWithTheBottomFixed", {50, 1}, {0, 90}, {0, 30}, kNoMaximum,
                 {100, 150, 200, 180}},
        DragCase{"BottomRightCornerSizesBoth", {98, 78}, {10, 20}, kNoMinimum, kNoMaximum, {100, 100, 210, 200}},
        DragCase{"TopLeftCornerSizesBoth", {1, 1}, {-10, -10}, kNoMinimum, kNoMaximum, {90, 90, 200, 180}},
        DragCase{"TitleBandMoves", {50, 10}, {15, 25}, kNoMinimum, kNoMaximum, {115, 125, 215, 205}},
        // The fence is the parent's area deflated by 4: (24, 24, 376, 276)
        // in the base item; the title strip stops where it touches it.
        DragCase{"TitleBandStopsTouchingTheFenceOnTheRight", {50, 10}, {300, 0}, kNoMinimum, kNoMaximum,
                 {356, 100, 456, 180}},
        DragCase{"TitleBandStopsTouchingTheFenceAbove", {50, 10}, {0, -120}, kNoMinimum, kNoMaximum,
                 {100, -12, 200, 68}},
        DragCase{"TitleBandMayHangOverTheEdge", {50, 10}, {-150, 0}, kNoMinimum, kNoMaximum,
                 {-50, 100, 50, 180}},
        DragCase{"TheInteriorDragsNothing", {50, 50}, {30, 30}, kNoMinimum, kNoMaximum, {100, 100, 200, 180}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(ResizeTest, ADragEndsWithTheReleaseAndWithTheCaptureGone) {
    const POINT press = At(CPoint(97, 40));
    harness.Press(Button::Left, press);
    harness.MoveTo(Offset(press, CPoint(10, 0)));
    EXPECT_EQ(m_item->GetRect(), CRect(100, 100, 210, 180));
    harness.Release(Button::Left, Offset(press, CPoint(10, 0)));
    harness.MoveTo(Offset(press, CPoint(40, 0)));
    EXPECT_EQ(m_item->GetRect(), CRect(100, 100, 210, 180)) << "moves after the release size nothing";

    // The item is 110 wide by now, so its right band has moved to columns 106 to 109.
    harness.Press(Button::Left, At(CPoint(107, 40)));
    // Called directly on the module, with the button still down, so that only the capture notice
    // can end the drag.
    m_resize->OnCaptureChanged();
    harness.MoveTo(Offset(press, CPoint(60, 0)));
    EXPECT_EQ(m_item->GetRect(), CRect(100, 100, 210, 180)) << "a lost capture ends the drag";
    // Lets go of the button that is still held in the harness.
    harness.Release(Button::Left, Offset(press, CPoint(60, 0)));
}

// The base item is 400 wide and has no parent, so x 395 lies in its right band of 10. A drag by
// -50 would make it 350 wide if root items could be sized.
TEST_F(ResizeTest, ARootItemIsNotResized) {
    CIIResize* onBase = CIIResize::CreateModule(&m_base);
    onBase->SetSideResizeArea(10, 10, 10, 10);
    const POINT press = harness.ScreenPoint(m_wnd.GetSafeHwnd(), 395, 150);
    harness.Press(Button::Left, press);
    harness.MoveTo(Offset(press, CPoint(-50, 0)));
    harness.Release(Button::Left, Offset(press, CPoint(-50, 0)));
    EXPECT_EQ(m_base.GetRect(), CRect(0, 0, 400, 300));
}

TEST_F(ResizeTest, AHandlerThatDeletesTheItemDuringADragEndsItSafely) {
    m_item->m_action = [this](const std::string& event) {
        // The log reports other events too; only the rectangle change made by the drag itself
        // triggers the deletion.
        if (event != "OnChangedRect") return;
        delete m_item;
        m_item = nullptr;
    };
    const POINT press = At(CPoint(97, 40));
    harness.Press(Button::Left, press);
    harness.MoveTo(Offset(press, CPoint(10, 0)));
    EXPECT_EQ(m_item, nullptr);
    // The button is still down with its item gone, so the rest of the drag must reach the window
    // without touching the deleted item or its module.
    harness.MoveTo(Offset(press, CPoint(20, 0)));
    harness.Release(Button::Left, Offset(press, CPoint(20, 0)));
}

}  // namespace
