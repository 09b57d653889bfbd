// Items that move and size the top-level window: the mode table (cursor,
// system command, capture), the system's move and size loop, the module's
// own drag with the host window scaled, a maximized window, and a host
// window without a native window.
#include "support/ItemTestSupport.h"
#include "support/TesselTestPrint.h"

#include "modules/CIIWindowResize.h"
#include "platform/CRRect.h"

namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// A top-level frame at (100, 100, 500, 400) holding the host window as its
// child over its whole client area; the item fills the base item.
class WindowResizeTest : public winapi::harness::HeadlessTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                                     nullptr));
        ASSERT_TRUE(m_wnd.Create(m_frame.GetSafeHwnd(), CRect(0, 0, 400, 300), WS_CHILD | WS_VISIBLE, 0));
        ASSERT_TRUE(m_base.Create(&m_wnd));
        m_base.SetRect(CRect(0, 0, 400, 300));
        ASSERT_TRUE(m_item.Create(&m_base));
        m_item.SetRect(CRect(0, 0, 400, 300));
        m_module = CIIWindowResize::CreateModule(&m_item);
        harness.PumpUntilIdle();
    }
    void TearDown() override {
        m_base.Destroy();
        m_wnd.DestroyWindow();
        m_frame.DestroyWindow();
    }

    CRect FrameRect() const {
        CRect rect;
        m_frame.GetWindowRect(&rect);
        return rect;
    }
    POINT At(int x, int y) const { return harness.ScreenPoint(m_wnd.GetSafeHwnd(), x, y); }

    CWnd m_frame;
    CItemsWnd m_wnd;
    CItem m_base, m_item;
    CIIWindowResize* m_module = nullptr;
};

TEST_F(WindowResizeTest, EachModeHasItsCursorItsSystemCommandAndItsCapture) {
    struct Case {
        int mode;
        LPCWSTR cursor;
        WPARAM command;
    };
    const Case cases[] = {
        {3, IDC_SIZENWSE, 0xf004}, {2, IDC_SIZENS, 0xf003},   {6, IDC_SIZENESW, 0xf005},
        {1, IDC_SIZEWE, 0xf001},   {4, IDC_SIZEWE, 0xf002},   {9, IDC_SIZENESW, 0xf007},
        {8, IDC_SIZENS, 0xf006},   {12, IDC_SIZENWSE, 0xf008}, {15, nullptr, 0xf012},
        {5, nullptr, 0},  // left and right: dragged by the module itself
        {0, nullptr, 0},
    };
    for (const Case& c : cases) {
        m_module->SetMode(c.mode);
        m_item.ReleaseCursor();
        harness.MoveTo(At(200 + c.mode, 150));
        const HICON expected = c.cursor ? reinterpret_cast<HICON>(::LoadCursorW(nullptr, c.cursor)) : nullptr;
        EXPECT_EQ(m_item.OnGetMouseCursor(), expected) << "mode " << c.mode;
        EXPECT_EQ(CIIWindowResize::GetSysCommand(c.mode), c.command) << "mode " << c.mode;
        EXPECT_EQ(m_item.IsButtonDownMouseCapture(), c.command == 0) << "mode " << c.mode;
    }
}

TEST_F(WindowResizeTest, TheSystemsLoopMovesOrSizesTheTopLevelWindow) {
    struct Case {
        int mode;
        CRect expected;
    };
    const Case cases[] = {
        {15, CRect(130, 110, 530, 410)},  // the caption
        {12, CRect(130, 110, 560, 420)},  // the bottom-right corner, after the move
        {1, CRect(160, 110, 560, 420)},   // the left border
    };
    for (const Case& c : cases) {
        m_module->SetMode(c.mode);
        const POINT press = At(200, 150);
        const POINT to{press.x + 30, press.y + 10};
        DragThroughSystemLoop(harness, press, to);
        const CRect frame = FrameRect();
        EXPECT_EQ(frame, c.expected) << "mode " << c.mode << ": " << frame.left << "," << frame.top << ","
                                     << frame.right << "," << frame.bottom;
    }
}

TEST_F(WindowResizeTest, TheModulesOwnDragFollowsTheMouseOnTheScreenWhateverTheScale) {
    ScaleItemsWnd(m_wnd, CSize(200, 150), CSize(400, 300));
    harness.PumpUntilIdle();
    ASSERT_DOUBLE_EQ(m_wnd.GetScaleRateX(), 2.0);
    m_item.SetRect(CRect(0, 0, 200, 150));
    m_module->SetMode(CRRect::SIDE_LEFT | CRRect::SIDE_RIGHT);
    const POINT press = At(200, 150);
    harness.Press(Button::Left, press);
    harness.MoveTo(POINT{press.x + 30, press.y + 10});
    EXPECT_EQ(FrameRect(), CRect(130, 100, 530, 400)) << "30 screen pixels right, however the items are scaled";
    harness.Release(Button::Left, POINT{press.x + 30, press.y + 10});
    harness.MoveTo(POINT{press.x + 80, press.y + 10});
    EXPECT_EQ(FrameRect(), CRect(130, 100, 530, 400)) << "the release ended the drag";
}

TEST_F(WindowResizeTest, AMaximizedWindowIsNeitherMovedNorSized) {
    m_frame.ShowWindow(SW_MAXIMIZE);
    harness.PumpUntilIdle();
    const CRect maximized = FrameRect();
    m_module->SetMode(CRRect::SIDE_LEFT | CRRect::SIDE_RIGHT);
    const POINT press = At(200, 150);
    harness.Press(Button::Left, press);
    harness.MoveTo(POINT{press.x + 30, press.y});
    harness.Release(Button::Left, POINT{press.x + 30, press.y});
    EXPECT_EQ(FrameRect(), maximized);
    m_module->SetMode(12);
    harness.MoveTo(POINT{press.x + 40, press.y});
    EXPECT_EQ(m_item.OnGetMouseCursor(), nullptr) << "no sizing cursor on a maximized window";
}

TEST_F(WindowResizeTest, AnItemWhoseHostWindowLostItsNativeWindowDoesNothing) {
    m_wnd.DestroyWindow();
    for (int mode : {15, 5}) {
        m_module->SetMode(mode);
        CItemsTestPeer::LButtonDown(m_item, MK_LBUTTON, CPoint(1, 1));
        CItemsTestPeer::MouseMove(m_item, MK_LBUTTON, CPoint(5, 5));
        CItemsTestPeer::LButtonUp(m_item, 0, CPoint(5, 5));
    }
    EXPECT_EQ(FrameRect(), CRect(100, 100, 500, 400));
}

TEST_F(WindowResizeTest, AHostWindowThatIsItselfTopLevelIsTheWindowMovedAndSized) {
    CItemsWnd top;
    ASSERT_TRUE(top.Create(nullptr, CRect(50, 50, 250, 150), WS_POPUP | WS_VISIBLE, 0));
    CItem base, grip;
    ASSERT_TRUE(base.Create(&top));
    base.SetRect(CRect(0, 0, 200, 100));
    ASSERT_TRUE(grip.Create(&base));
    grip.SetRect(CRect(0, 0, 200, 100));
    CIIWindowResize* module = CIIWindowResize::CreateModule(&grip);
    harness.PumpUntilIdle();
    const struct {
        int mode;
        CRect expected;
    } cases[] = {{CRRect::SIDE_MOVE, CRect(80, 60, 280, 160)}, {CRRect::SIDE_RIGHT, CRect(80, 60, 310, 160)}};
    for (const auto& c : cases) {
        module->SetMode(c.mode);
        const POINT press = harness.ScreenPoint(top.GetSafeHwnd(), 100, 50);
        const POINT to{press.x + 30, press.y + 10};
        DragThroughSystemLoop(harness, press, to);
        CRect rect;
        top.GetWindowRect(&rect);
        EXPECT_EQ(rect, c.expected) << "mode " << c.mode;
    }
    EXPECT_EQ(FrameRect(), CRect(100, 100, 500, 400)) << "no other window moves";
    base.Destroy();
    top.DestroyWindow();
}

}  // namespace
