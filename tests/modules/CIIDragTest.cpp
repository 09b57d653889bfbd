// The drag module: the threshold around the press as a table of moves, the
// press areas of several properties, ids, and the conditions under which no
// drag starts (no capture, a drag already running). The drag itself is
// recorded, not run: the item's OnDragDrop answers at once.
#include "support/ItemTestSupport.h"
#include "messaging/CItemsMsg.h"
#include "modules/CIIDrag.h"

#include <vector>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// Keeps the ids of the drags it was asked to start.
class CDragSourceItem : public CItem {
public:
    DWORD OnDragDrop(int param, COleDataSource&, DWORD, COleDropSource*) override {
        m_started.push_back(param);
        return 0;
    }
    std::vector<int> m_started;
};

// base ── source (20,20)-(120,80)
class DragModuleTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        CreateChildren(m_base, {&source});
        source.SetRect(CRect(20, 20, 120, 80));
        source.SetLButtonDownMouseCapture(true);
    }
    // A press at the point (item coordinates) that holds the capture, then
    // a move to press + offset; the queued drag start is delivered.
    void PressAndMove(CPoint press, CSize offset) {
        CItemsTestPeer::SetLastLButtonDownPoint(m_wnd, press + CSize(20, 20));
        CItemsTestPeer::SetCaptureItem(m_wnd, &source);
        CItemsTestPeer::MouseMove(source, MK_LBUTTON, press + offset, &source);
        PumpMessages();
        CItemsTestPeer::SetCaptureItem(m_wnd, nullptr);
    }

    CDragSourceItem source;
};

TEST_F(DragModuleTest, AMoveStartsADragOnceItLeavesTheThresholdRectangle) {
    struct Case {
        CSize threshold;
        CSize move;
        bool drag;
    };
    const Case cases[] = {
        {{4, 4}, {3, 0}, false},   {{4, 4}, {4, 0}, true},   {{4, 4}, {-4, 0}, false},
        {{4, 4}, {-5, 0}, true},   {{4, 4}, {0, 3}, false},  {{4, 4}, {0, 4}, true},
        {{4, 4}, {0, -4}, false},  {{4, 4}, {0, -5}, true},  {{4, 4}, {3, -4}, false},
        {{0, 0}, {0, 0}, false},   {{0, 0}, {1, 0}, true},   {{0, 0}, {-1, 0}, true},
        {{-3, -3}, {0, 0}, false},  // a negative threshold counts as 0: staying put starts nothing
        {{-3, -3}, {0, 1}, true},  {{10, 0}, {9, 0}, false}, {{10, 0}, {0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold.cx << "x" << c.threshold.cy << " move "
                                        << c.move.cx << "," << c.move.cy);
        const int id = source.AddDragProp(CRect(), c.threshold);
        source.m_started.clear();
        PressAndMove(CPoint(50, 30), c.move);
        EXPECT_EQ(source.m_started, c.drag ? std::vector<int>{id} : std::vector<int>{});
        source.DeleteDragProp(id);
    }
}

TEST_F(DragModuleTest, TheNewestPropertyWhoseAreaHoldsThePressDecides) {
    const int left = source.AddDragProp(CRect(0, 0, 50, 60), CSize(2, 2));
    const int right = source.AddDragProp(CRect(50, 0, 100, 60), CSize(2, 2));
    const int whole = source.AddDragProp(CRect(0, 0, 100, 30), CSize(2, 2));
    EXPECT_NE(left, right);
    EXPECT_NE(right, whole);
    PressAndMove(CPoint(10, 40), CSize(5, 0));
    PressAndMove(CPoint(70, 40), CSize(5, 0));
    PressAndMove(CPoint(70, 10), CSize(5, 0));  // the newest area covers both halves' top
    EXPECT_EQ(source.m_started, (std::vector<int>{left, right, whole}));

    source.DeleteDragProp(whole);
    source.DeleteDragProp(left);
    source.m_started.clear();
    PressAndMove(CPoint(10, 40), CSize(5, 0));  // no area holds the press any more
    EXPECT_TRUE(source.m_started.empty());
    EXPECT_EQ(source.AddDragProp(CRect(), CSize(1, 1)), std::min(left, whole)) << "a freed id is given again";
}

TEST_F(DragModuleTest, NoDragStartsWithoutTheCaptureOrWhileADragRuns) {
    source.AddDragProp(CRect(), CSize(2, 2));
    CItemsTestPeer::SetLastLButtonDownPoint(m_wnd, CPoint(70, 50));
    CItemsTestPeer::MouseMove(source, MK_LBUTTON, CPoint(90, 30), nullptr);
    PumpMessages();
    EXPECT_TRUE(source.m_started.empty()) << "without the capture";

    CItemsTestPeer::SetDraggingItem(m_wnd, &source);
    PressAndMove(CPoint(50, 30), CSize(10, 0));
    CItemsTestPeer::SetDraggingItem(m_wnd, nullptr);
    EXPECT_TRUE(source.m_started.empty()) << "while the item is being dragged";

    source.DeleteDragProp(1234);  // unknown ids change nothing
    CItem plain;
    plain.DeleteDragProp(0);  // nor does an item without the module
    EXPECT_EQ(CIIDrag::GetModule(&plain), nullptr);
}

TEST_F(DragModuleTest, BurstsOfMovesStartOneDrag) {
    source.AddDragProp(CRect(), CSize(2, 2));
    CItemsTestPeer::SetLastLButtonDownPoint(m_wnd, CPoint(70, 50));
    CItemsTestPeer::SetCaptureItem(m_wnd, &source);
    for (int x = 60; x < 70; ++x) CItemsTestPeer::MouseMove(source, MK_LBUTTON, CPoint(x, 30), &source);
    PumpMessages();
    EXPECT_EQ(source.m_started.size(), 1u);
}

TEST_F(DragModuleTest, InjectedPressAndMoveStartTheDrag) {
    m_wnd.SetWindowPos(nullptr, 30, 40, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
    harness.PumpUntilIdle();
    const int id = source.AddDragProp(CRect(), CSize(4, 4));
    const HWND hwnd = m_wnd.GetSafeHwnd();
    harness.Press(Button::Left, harness.ScreenPoint(hwnd, 60, 50));
    harness.MoveTo(harness.ScreenPoint(hwnd, 63, 50));
    EXPECT_TRUE(source.m_started.empty());
    harness.MoveTo(harness.ScreenPoint(hwnd, 64, 50));
    EXPECT_EQ(source.m_started, std::vector<int>{id});
    harness.Release(Button::Left, harness.ScreenPoint(hwnd, 64, 50));
}

}  // namespace
