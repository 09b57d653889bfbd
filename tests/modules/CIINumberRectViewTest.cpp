// The number scale: sizing, conversions both ways on forward and backward
// scales, tick positions, refused zooms and steps, and extreme values.
#include "support/ItemTestSupport.h"
#include "modules/CIINumberRectView.h"

#include <limits>
#include <vector>

class NumberRectViewTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        ASSERT_TRUE(m_item.Create(&m_base));
        // Only 10 wide and set before the module is made, so that the module's own sizing shows:
        // the width becomes 100 while left, top and bottom stay.
        m_item.SetRect(CRect(10, 20, 20, 50));
        m_view = CIINumberRectView::CreateModule(&m_item);
    }
    // Takes the first pixel column and a width in pixels, not numbers of the scale. The ticks come
    // back in an unsigned array, so each is cast to int to make negative ones such as -50 readable
    // again.
    std::vector<int> Positions(int first, int width) const {
        CUIntArray numbers;
        m_view->GetDrawPositions(first, width, numbers);
        std::vector<int> result;
        for (INT_PTR i = 0; i < numbers.GetSize(); ++i) result.push_back(int(numbers[i]));
        return result;
    }

    CItem m_item;
    CIINumberRectView* m_view = nullptr;
};

TEST_F(NumberRectViewTest, ANewModuleSizesItsItemToTheRange) {
    EXPECT_EQ(m_item.GetRect(), CRect(10, 20, 110, 50));
    // Both ends of the range count, which makes 11 ticks at the starting step of 10.
    EXPECT_EQ(Positions(0, 100), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST_F(NumberRectViewTest, TheZoomWidensTheItemAndScalesTheConversions) {
    // The range of 100 numbers at zoom 2.0 takes 200 pixels. Position 25 lies at 25 * 2 = 50, and
    // pixel 51 gives 25.5, of which the fraction is dropped. A width of 300 needs a zoom of 300 /
    // 100 = 3.0.
    m_view->SetZoom(2.0);
    EXPECT_EQ(m_item.GetRect().Width(), 200);
    EXPECT_EQ(m_view->Position2PixelPoint(25), 50);
    EXPECT_EQ(m_view->PixelPoint2Position(51), 25);
    EXPECT_EQ(m_view->GetZoomByPixelWidth(300), 3.0);
}

TEST_F(NumberRectViewTest, ABackwardScaleConvertsAndGetsItsTicks) {
    // On this scale the left edge is 100, so 75 lies 25 pixels in. Columns 0 to 30 cover the
    // numbers 100 down to 70, yet the ticks are returned in ascending order.
    m_view->SetNumberRect(CRNumberRect(100, 0));
    EXPECT_EQ(m_view->Position2PixelPoint(75), 25);
    EXPECT_EQ(m_view->PixelPoint2Position(25), 75);
    EXPECT_EQ(Positions(0, 30), (std::vector<int>{70, 80, 90, 100}));
}

TEST_F(NumberRectViewTest, NegativeNumbersTickOnTheirMultiples) {
    m_view->SetNumberRect(CRNumberRect(-50, 50));
    EXPECT_EQ(Positions(0, 100).front(), -50);
    EXPECT_EQ(Positions(0, 100).back(), 50);
    // Number -25 lies at column 25, so the window covers -25 to 25. The first multiple of 10
    // inside it is -20; rounding away from zero would give -30, outside the window.
    EXPECT_EQ(Positions(m_view->Position2PixelPoint(-25), 50).front(), -20);
}

TEST_F(NumberRectViewTest, RefusedZoomsAndStepsChangeNothing) {
    // NaN needs its own case because every ordered comparison with it is false, so a test such as
    // zoom <= 0 does not catch it.
    for (double zoom : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        m_view->SetZoom(zoom);
        EXPECT_EQ(m_view->GetZoom(), 1.0);
    }
    for (int step : {0, -10}) {
        m_view->SetDrawStep(step);
        EXPECT_EQ(m_view->GetDrawStep(), 10);
    }
    m_view->SetNumberRect(CRNumberRect(7, 7));
    EXPECT_EQ(m_view->GetZoomByPixelWidth(300), 0.0);  // no zoom spans a range of one number
    // The 0.0 that means "no zoom" can be passed straight on: SetZoom refuses it and the old zoom
    // stays.
    m_view->SetZoom(m_view->GetZoomByPixelWidth(300));
    EXPECT_EQ(m_view->GetZoom(), 1.0);
}

TEST_F(NumberRectViewTest, AHugeRangeStaysWithinIntAndTicksAtMostOncePerPixel) {
    // The range spans 4,000,000,000 numbers, more than an int holds, and the zoom of 4.0 asks for
    // four times that in pixels. A width above 0 shows that the result did not wrap to a negative
    // one.
    m_view->SetNumberRect(CRNumberRect(-2000000000, 2000000000));
    m_view->SetZoom(4.0);
    EXPECT_EQ(m_item.GetRect().right, m_item.GetRect().left + m_item.GetRect().Width());
    EXPECT_GT(m_item.GetRect().Width(), 0);
    // At this zoom one pixel covers 1000 numbers, so a step of 1 would put 1000 ticks on each
    // pixel. The limit of 101 is one tick for each column from 0 to 100.
    m_view->SetZoom(0.001);
    m_view->SetDrawStep(1);
    const std::vector<int> ticks = Positions(0, 100);
    EXPECT_LE(ticks.size(), 101u);
    EXPECT_FALSE(ticks.empty());
}

TEST_F(NumberRectViewTest, DrawsGreenTicksAcrossTheMiddle) {
    m_wnd.ShowWindow(SW_SHOW);
    m_item.SetDefaultDrawEnable(true);
    harness.PumpUntilIdle();
    const HWND hwnd = m_wnd.GetSafeHwnd();
    // The tick of 30 at column 30 of the item, from y 7 to 22 (middle 15).
    EXPECT_EQ(harness.SurfacePixel(hwnd, 10 + 30, 20 + 15), 0x00FA00u);
    EXPECT_EQ(harness.SurfacePixel(hwnd, 10 + 30, 20 + 8), 0x00FA00u);
    // Column 35 lies halfway between the ticks of 30 and 40.
    EXPECT_NE(harness.SurfacePixel(hwnd, 10 + 35, 20 + 15), 0x00FA00u);
}
