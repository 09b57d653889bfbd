// Scaling and sizing of the host window: the rates computed from the client
// size, the conversions, refused settings, the halftone choice and the fit
// of the base item on WM_SIZE.
#include "support/ItemTestSupport.h"

#include <cmath>
#include <limits>

namespace {

using ItemsWndScaleTest = ItemWindowTest;

// Client size over fixed size gives each raw rate: 800/400 = 2.0 wide and 300/300 = 1.0 high. A
// fixed aspect then uses the smaller of the two for both axes. The minimum size is a floor: a 200
// by 150 client counts as 300 by 200, so 300/400 = 0.75 and 200/300, and a fixed aspect again
// takes 200/300. A zero in either fixed dimension leaves both rates at 1.0, so there is no
// division by it.
TEST_F(ItemsWndScaleTest, RatesFollowTheClientSize) {
    const struct {
        const char* name;
        CSize fixed, minimum, client;
        bool aspectFixed, aboveFixed;
        double rx, ry;
    } cases[] = {
        {"no growth above the fixed size", {400, 300}, {0, 0}, {800, 300}, true, false, 1.0, 1.0},
        {"aspect fixed takes the smaller", {400, 300}, {0, 0}, {800, 300}, true, true, 1.0, 1.0},
        {"free aspect stretches", {400, 300}, {0, 0}, {800, 300}, false, true, 2.0, 1.0},
        {"minimum size holds the shrink", {400, 300}, {300, 200}, {200, 150}, false, true, 0.75, 200.0 / 300},
        {"minimum with aspect fixed",
         {400, 300},
         {300, 200},
         {200, 150},
         true,
         true,
         200.0 / 300,
         200.0 / 300},
        {"fixed size 0 wide is not scaled", {0, 300}, {0, 0}, {800, 600}, true, true, 1.0, 1.0},
        {"fixed size 0 high is not scaled", {400, 0}, {0, 0}, {800, 600}, false, true, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window per case keeps the rates of one row from showing up as the result of the
        // next. CalcScaleRate takes the client size as an argument, so no native window has to
        // exist.
        CItemsWnd wnd;
        wnd.SetScalable(true);
        wnd.SetFixedSize(c.fixed);
        wnd.SetMinSize(c.minimum);
        wnd.SetAspectRateFixed(c.aspectFixed);
        wnd.SetScalableAboveFixedSize(c.aboveFixed);
        wnd.CalcScaleRate(c.client);
        EXPECT_DOUBLE_EQ(wnd.GetScaleRateX(), c.rx);
        EXPECT_DOUBLE_EQ(wnd.GetScaleRateY(), c.ry);
    }
}

// A refused size is refused as a whole: after (-1, 300) the old height stands as well, and the
// valid 10 of (10, -5) is not taken over.
TEST_F(ItemsWndScaleTest, UnusableSizesAndRatesAreRefused) {
    CItemsWnd wnd;
    wnd.SetFixedSize(CSize(400, 300));
    wnd.SetFixedSize(CSize(-1, 300));
    wnd.SetMinSize(CSize(10, -5));
    EXPECT_EQ(wnd.GetFixedSize(), CSize(400, 300));
    EXPECT_EQ(wnd.GetMinSize(), CSize(0, 0));
    // NaN and infinity need their own rows because a plain test for rate <= 0 lets both through: a
    // comparison with NaN is false, and infinity is greater than 0.
    const double bad[] = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (double rate : bad) {
        SCOPED_TRACE(rate);
        EXPECT_FALSE(wnd.SetScaleRate(rate, 1.0));
        EXPECT_FALSE(wnd.SetScaleRate(1.0, rate));
        // The setting starts as the window's current one and differs in the Y rate alone, so that
        // rate is what gets the whole setting refused.
        CItemsWnd::CScaleSetting setting = wnd.GetScaleSetting();
        setting.m_scaleRateY = rate;
        EXPECT_FALSE(wnd.SetScaleSetting(setting));
        EXPECT_DOUBLE_EQ(wnd.GetScaleRateY(), 1.0);
    }
    wnd.SetScalable(true);
    EXPECT_FALSE(wnd.CalcScaleRate(CSize(0, 0))) << "an empty client keeps the rates";
    EXPECT_DOUBLE_EQ(wnd.GetScaleRateX(), 1.0);
    // The return value tells whether the rates changed, not whether they were acceptable: the same
    // valid pair gives true the first time and false the second. A caller can't read false as a
    // refusal.
    EXPECT_TRUE(wnd.SetScaleRate(2.0, 0.5));
    EXPECT_FALSE(wnd.SetScaleRate(2.0, 0.5)) << "unchanged";
}

// Positive finite rates outside the limits are clamped to kMinScaleRate or kMaxScaleRate, unlike
// zero, negative, NaN and infinite ones, which are refused.
TEST_F(ItemsWndScaleTest, HostileRatesAreHeldInRangeAndPaintAndRouteSafely) {
    const struct {
        double rx, ry, expectedX, expectedY;
    } cases[] = {
        {1e9, 1e-9, CItemsWnd::kMaxScaleRate, CItemsWnd::kMinScaleRate},
        {1e-300, 1e300, CItemsWnd::kMinScaleRate, CItemsWnd::kMaxScaleRate},
        {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(), CItemsWnd::kMinScaleRate,
         CItemsWnd::kMaxScaleRate},
    };
    m_wnd.ShowWindow(SW_SHOW);
    m_wnd.SetFixedSize(CSize(400, 300));
    m_wnd.SetScalable(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rx);
        // The result is left unchecked on purpose of the row order: the first row ends with the
        // swapped rates at minimum and maximum, which is just what the second row clamps to, so
        // this call may change nothing.
        m_wnd.SetScaleRate(c.rx, c.ry);
        EXPECT_DOUBLE_EQ(m_wnd.GetScaleRateX(), c.expectedX);
        EXPECT_DOUBLE_EQ(m_wnd.GetScaleRateY(), c.expectedY);
        CItemsWnd::CScaleSetting setting = m_wnd.GetScaleSetting();
        // Swapping the two rates drives each axis to both limits and takes the clamping through
        // SetScaleSetting as well. The swap differs from what the window holds, so true can be
        // asserted.
        setting.m_scaleRateX = c.ry;
        setting.m_scaleRateY = c.rx;
        ASSERT_TRUE(m_wnd.SetScaleSetting(setting));
        EXPECT_DOUBLE_EQ(m_wnd.GetScaleRateX(), c.expectedY);
        EXPECT_DOUBLE_EQ(m_wnd.GetScaleRateY(), c.expectedX);
        // The sanitizer build reports any conversion that leaves the int range.
        m_base.UpdateItem(false);
        harness.PumpUntilIdle();
        // Two points are opposite corners of the 400 by 300 client. The third lies far outside,
        // with a negative y, so that routing has to convert large values of both signs.
        for (const POINT client : {POINT{0, 0}, POINT{399, 299}, POINT{2000000, -2000000}})
            harness.MoveTo(winapi::harness::HeadlessHarness::ScreenPoint(m_wnd.GetSafeHwnd(), client.x, client.y));
    }
}

// The margin is applied after scaling: 10 * 2 - 3 = 17 and 20 * 2 + 3 = 43. The expected values
// match adding 0.5 and cutting towards zero, so 1.5 becomes 2, while -10 * 0.5 - 1 = -6 becomes
// -5.5 and then -5. Edges too large for an int stop at INT_MAX.
TEST_F(ItemsWndScaleTest, ConversionsRoundAndStayInRange) {
    CItemsWnd wnd;
    const struct {
        double rx, ry;
        CRect rect;
        int margin;
        CRect scaled;
    } rects[] = {
        {2.0, 2.0, {10, 10, 20, 20}, 3, {17, 17, 43, 43}},
        {1.5, 1.5, {1, 1, 3, 3}, 0, {2, 2, 5, 5}},
        {0.5, 2.0, {-10, 4, 10, 8}, 1, {-5, 7, 6, 17}},
        {4.0, 4.0, {INT_MAX / 2, 0, INT_MAX, 1}, 3, {INT_MAX, -2, INT_MAX, 7}},
    };
    for (const auto& c : rects) {
        // SetScaleRate also returns false when the pair is already set, so a row that repeats the
        // current rates must pass too.
        ASSERT_TRUE(wnd.SetScaleRate(c.rx, c.ry) ||
                    (wnd.GetScaleRateX() == c.rx && wnd.GetScaleRateY() == c.ry));
        EXPECT_EQ(wnd.CalcScaleRect(c.rect, c.margin), c.scaled);
    }
    wnd.SetScaleRate(2.0, 4.0);
    // Points go the other way, from client to design, by division: 9/2 = 4.5 gives 5, 9/4 = 2.25
    // gives 2, and -4.5 gives -4 by the same rounding.
    EXPECT_EQ(wnd.CalcScalePoint(CPoint(9, 9)), CPoint(5, 2));
    EXPECT_EQ(wnd.CalcScalePoint(CPoint(-9, 0)), CPoint(-4, 0));
}

TEST_F(ItemsWndScaleTest, HalftoneIsChosenByTheRatesAndTheLock) {
    CItemsWnd wnd;
    auto halftone = [&] {
        // The cast is unchecked and relies on the window making its offscreen bitmap as a
        // CRDibOffscreen. The bitmap is fetched anew on each call, so no pointer is kept across
        // the setting changes.
        return static_cast<CItemsWnd::CRDibOffscreen*>(wnd.GetDibOffscreen())->m_useHalftone;
    };
    EXPECT_FALSE(halftone()) << "a display of many colours, unscaled";
    wnd.SetScaleRate(1.5, 1.5);
    EXPECT_FALSE(halftone()) << "not scalable";
    wnd.SetScalable(true);
    // The 1.5 set while scaling was off has been kept, so turning scaling on is enough. Halftone
    // needs both: scaling on and rates other than 1.0.
    EXPECT_TRUE(halftone());
    wnd.SetScaleRate(1.0, 1.0);
    EXPECT_FALSE(halftone());
}

TEST_F(ItemsWndScaleTest, ASizeMessageFitsTheBaseItemOrScalesTheDesign) {
    m_wnd.SetScalable(true);
    m_wnd.SetFixedSize(CSize(200, 150));
    ::SendMessageW(m_wnd.GetSafeHwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
    // 400/200 and 300/150 are both 2.0, so the result is the same with a fixed or a free aspect.
    EXPECT_DOUBLE_EQ(m_wnd.GetScaleRateX(), 2.0);
    EXPECT_EQ(m_base.GetRect(), CRect(0, 0, 200, 150)) << "the base keeps the design size";
    EXPECT_EQ(m_wnd.GetDibOffscreen()->GetSize(), CSize(200, 150));
    ::SendMessageW(m_wnd.GetSafeHwnd(), WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(m_base.GetRect(), CRect(0, 0, 200, 150)) << "minimising changes nothing";
    m_wnd.SetScalable(false);
    ::SendMessageW(m_wnd.GetSafeHwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
    EXPECT_EQ(m_base.GetRect(), CRect(0, 0, 400, 300)) << "unscaled, the base takes the client size";
}

}  // namespace

namespace {

using PlaceBaseItemTest = ItemWindowTest;

// Centring halves the spare room: (400 - 200) / 2 = 100 and (300 - 100) / 2 = 100. In the last row
// the width can't go below 500, so it stays and gets a horizontal bar. That bar takes its height
// from the client, and the item's height, free to shrink to 100, fits into 300 - bar without a
// vertical bar.
TEST_F(PlaceBaseItemTest, TheBaseItemIsCentredTakesTheClientOrScrolls) {
    const int bar = ::GetSystemMetrics(SM_CYHSCROLL);
    const struct {
        const char* name;
        CSize size, minimum;
        CRect expected;  // relative to a client of 400 by 300
        bool horizontalBar, verticalBar;
    } cases[] = {
        {"smaller: centred", {200, 100}, {0, 0}, {100, 100, 300, 200}, false, false},
        {"larger but may shrink: takes the client", {800, 600}, {0, 0}, {0, 0, 400, 300}, false, false},
        {"too wide to shrink: a horizontal bar", {500, 600}, {500, 100}, {0, 0, 500, 300 - bar}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::SetScrollPos(m_wnd.GetSafeHwnd(), SB_HORZ, 0, FALSE);
        const CRect placed = CItemsTestPeer::PlaceBaseItem(m_wnd, c.size, c.minimum);
        EXPECT_EQ(placed, c.expected);
        const LONG style = ::GetWindowLongW(m_wnd.GetSafeHwnd(), GWL_STYLE);
        EXPECT_EQ((style & WS_HSCROLL) != 0, c.horizontalBar);
        EXPECT_EQ((style & WS_VSCROLL) != 0, c.verticalBar);
    }
    m_wnd.SetScalable(true);
    m_wnd.SetFixedSize(CSize(200, 150));
    m_wnd.SetScaleRate(2.0, 2.0);
    // Centred in the 400 by 300 client, this item would start at (100, 75). At a rate of 2.0 it
    // already fills the client, so it has to stay at the origin.
    EXPECT_EQ(CItemsTestPeer::PlaceBaseItem(m_wnd, CSize(200, 150), CSize(0, 0)), CRect(0, 0, 200, 150))
        << "scaled: kept at (0, 0)";
}

}  // namespace
