// The floating window: a child window holding a title strip and a main item
// window, laid out as it is resized, and kept at margins inside its parent.
#include "host/CItemsFloatingWnd.h"
#include "host/CItemsWnd.h"

#include <HeadlessHarnessGTest.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a plain popup parent and a floating window inside it, then judges the layout from
// outside through Win32 rectangles. Title and Main come out relative to the floating window and
// Floating relative to m_parent, so expected values can be worked out from the sizes and margins
// alone. The parent has neither caption nor border, so its client area is its full 400 by 300.
// SetUp builds the parent first and TearDown removes it last, after the child and its object.
LPCWSTR ParentClass() {
    static const ATOM atom = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.lpszClassName = L"FloatingWndTestParent";
        return ::RegisterClassW(&wc);
    }();
    return atom ? L"FloatingWndTestParent" : nullptr;
}

// A rectangle in the coordinates of the window's parent.
CRect InParent(HWND hwnd) {
    // GetWindowRect answers in screen coordinates. Mapping with a count of 2 treats the rectangle
    // as its two corner points and moves both.
    CRect r;
    ::GetWindowRect(hwnd, &r);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hwnd), reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

class FloatingWndTest : public winapi::harness::HeadlessTest {
protected:
    void SetUp() override {
        m_parent = ::CreateWindowExW(0, ParentClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                     nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
        m_floating = std::make_unique<CItemsFloatingWnd>(m_parent);
        ASSERT_TRUE(::IsWindow(m_floating->GetSafeHwnd()));
    }
    void TearDown() override {
        // TearDown also runs after a fatal failure in SetUp, and one test drops the object itself,
        // so the pointer may be null here.
        if (m_floating) m_floating->DestroyWindow();
        m_floating.reset();
        ::DestroyWindow(m_parent);
    }

    // The two zeros are no position: SWP_NOMOVE makes the call ignore them.
    void Size(int cx, int cy) { m_floating->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE); }
    CRect Title() const { return InParent(m_floating->GetpTitleBarItemsWnd()->GetSafeHwnd()); }
    CRect Main() const { return InParent(m_floating->GetpMainItemsWnd()->GetSafeHwnd()); }
    CRect Floating() const { return InParent(m_floating->GetSafeHwnd()); }

    HWND m_parent = nullptr;
    std::unique_ptr<CItemsFloatingWnd> m_floating;
};

TEST_F(FloatingWndTest, ItStartsAsAVisibleChildWithTheMainWindowFillingIt) {
    EXPECT_EQ(::GetParent(m_floating->GetSafeHwnd()), m_parent);
    EXPECT_TRUE(m_floating->GetStyle() & WS_CHILD);
    EXPECT_TRUE(m_floating->IsWindowVisible());
    EXPECT_FALSE(m_floating->IsTitleBarVisible());
    // The height has its default, that of a system caption, even while the strip is hidden.
    EXPECT_EQ(m_floating->GetTitleBarHeight(), ::GetSystemMetrics(SM_CYCAPTION));
    Size(200, 100);
    EXPECT_EQ(Main(), CRect(0, 0, 200, 100));
    EXPECT_FALSE(m_floating->GetpTitleBarItemsWnd()->IsWindowVisible());
}

TEST_F(FloatingWndTest, TheTitleStripTakesItsHeightFromTheTopAndNeverMoreThanThereIs) {
    Size(200, 100);
    m_floating->SetTitleBarVisible(true);
    ASSERT_TRUE(m_floating->SetTitleBarHeight(30));
    EXPECT_TRUE(m_floating->IsTitleBarVisible());
    EXPECT_EQ(Title(), CRect(0, 0, 200, 30));
    // The main window starts where the strip ends and keeps 100 - 30 = 70 rows.
    EXPECT_EQ(Main(), CRect(0, 30, 200, 100));

    // Zero is refused with false, while setting the height already in force counts as success.
    EXPECT_FALSE(m_floating->SetTitleBarHeight(0));
    EXPECT_TRUE(m_floating->SetTitleBarHeight(30));
    ASSERT_TRUE(m_floating->SetTitleBarHeight(500));  // taller than the window
    // A plain subtraction would give 100 - 500 = -400; the height stops at zero instead.
    EXPECT_EQ(Main().Height(), 0);
    EXPECT_GE(Main().Width(), 0);

    m_floating->SetTitleBarVisible(false);
    // With the strip hidden its height no longer counts, although the last one set was 500.
    EXPECT_EQ(Main(), CRect(0, 0, 200, 100));
}

TEST_F(FloatingWndTest, AutoResizeKeepsTheLatestMarginsAsTheParentIsResized) {
    m_floating->SetAutoResize(true, CRect(10, 20, 30, 40));
    // The margins apply at once, without a resize of the parent: right is 400 - 30 = 370, bottom
    // 300 - 40 = 260.
    EXPECT_EQ(Floating(), CRect(10, 20, 370, 260));
    ::SetWindowPos(m_parent, nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(Floating(), CRect(10, 20, 470, 360));

    m_floating->SetAutoResize(true, CRect(5, 5, 5, 5));  // replaces the first margins
    ::SetWindowPos(m_parent, nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(Floating(), CRect(5, 5, 295, 195));
    bool enabled = false;
    CRect margins;
    m_floating->GetAutoResize(enabled, margins);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(margins, CRect(5, 5, 5, 5));

    // The parent is 300 by 200 by now, so the margins would leave 300 - 400 = -100 across and 200
    // - 300 = -100 down; both are held at zero.
    m_floating->SetAutoResize(true, CRect(200, 150, 200, 150));  // wider than the parent
    EXPECT_EQ(Floating().Width(), 0);
    EXPECT_EQ(Floating().Height(), 0);

    m_floating->SetAutoResize(false, CRect(1, 1, 1, 1));
    m_floating->GetAutoResize(enabled, margins);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(margins.IsRectEmpty());
}

TEST_F(FloatingWndTest, TheFocusGoesOnToTheMainWindowAndDestroyingDetachesFirst) {
    m_floating->SetFocus();
    EXPECT_EQ(::GetFocus(), m_floating->GetpMainItemsWnd()->GetSafeHwnd());
    // Both handles are read while the windows exist, so that IsWindow can be asked about them
    // after the destruction.
    HWND hwnd = m_floating->GetSafeHwnd();
    HWND main = m_floating->GetpMainItemsWnd()->GetSafeHwnd();
    EXPECT_TRUE(m_floating->DestroyWindow());
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_FALSE(::IsWindow(main));
    // The object is deleted after its window has gone, which its destructor must bear.
    m_floating.reset();
}

}  // namespace
