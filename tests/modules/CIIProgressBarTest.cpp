// The progress bar module on the virtual clock: clamping, glides and their
// interruption, the synchronous run to the maximum, time estimates, bar
// order, reversed and empty ranges, and bars that do not exist.
#include "support/ItemTestSupport.h"
#include "modules/CIIProgressBar.h"

class ProgressBarTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        ASSERT_TRUE(m_item.Create(&m_base));
        // The width of 100 matches the starting range of 0 to 100, so in most tests a column reads
        // directly as a position.
        m_item.SetRect(CRect(0, 0, 100, 10));
        m_bar = CIIProgressBar::CreateModule(&m_item);
    }
    // The drawn column of a bar: its filled part's right edge.
    int Column(int bar = 0) const {
        // The second rectangle is not wanted, so null is passed for it. EXPECT is used because
        // ASSERT cannot return from a function with a result.
        CRect filled;
        EXPECT_TRUE(m_bar->GetBarRect(&filled, nullptr, bar));
        return filled.right;
    }

    CItem m_item;
    CIIProgressBar* m_bar = nullptr;
};

TEST_F(ProgressBarTest, ANewModuleHasOneBlueBarAtZero) {
    int lower = -1, upper = -1;
    m_bar->GetRange(&lower, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(m_bar->GetBarNum(), 1);
    EXPECT_EQ(m_bar->GetPos(0), 0);
    // A COLORREF keeps blue in its high byte, so this value is pure blue.
    EXPECT_EQ(m_bar->GetBarColor(0), 0xFF0000u);
    EXPECT_EQ(m_bar->GetBarColorDepth(0), 89);
    EXPECT_TRUE(m_bar->IsBackVisible());
    EXPECT_EQ(m_bar->GetBarBackColor(), 0u);
}

TEST_F(ProgressBarTest, PositionsAreClampedIntoTheRange) {
    // An interval of 0 turns the glide off, so the drawn column matches the position without
    // advancing the clock.
    m_bar->SetRefreshInterval(0, 0);
    m_bar->SetPos(150, false, 0);
    EXPECT_EQ(m_bar->GetPos(0), 100);
    m_bar->SetPos(-5, false, 0);
    EXPECT_EQ(m_bar->GetPos(0), 0);
    m_bar->SetPos(40, true, 0);
    EXPECT_EQ(Column(), 40);
}

// With the starting interval of 1000 ms, half the time covers half the way: 0 to 80 stands at 40
// after 500 ms. The second move then runs from 40 to 50 and stands at 45 after another 500 ms. The
// last 600 ms pass the end of the interval, and the bar stays on 50.
TEST_F(ProgressBarTest, AMoveGlidesOverTheIntervalAndAnInterruptionStartsWhereTheBarIsSeen) {
    m_bar->SetPos(80, false, 0);
    EXPECT_EQ(Column(), 0);
    harness.Advance(500);
    EXPECT_EQ(Column(), 40);
    m_bar->SetPos(50, false, 0);  // from the 40 seen, not from 80
    EXPECT_EQ(Column(), 40);
    harness.Advance(500);
    EXPECT_EQ(Column(), 45);
    harness.Advance(600);
    EXPECT_EQ(Column(), 50);
}

TEST_F(ProgressBarTest, ABarThatNeverGlidedShowsItsPositionAtOnce) {
    // The clock is not advanced and the interval is left as it was. A move to the maximum shows
    // the full bar right away, whereas the move to 80 in the glide test begins at column 0.
    m_bar->SetPos(100, false, 0);
    EXPECT_EQ(Column(), 100);
}

TEST_F(ProgressBarTest, ARunToTheMaximumStepsAndSleepsOnTheVirtualClock) {
    m_bar->SetRange(0, 1000);
    m_item.SetRect(CRect(0, 0, 1000, 10));
    // The interval is 0 only while 37 is set, so the bar stands there without a glide. The run
    // after it needs the interval of 1000 ms back.
    m_bar->SetRefreshInterval(0, 0);
    m_bar->SetPos(37, false, 0);
    m_bar->SetRefreshInterval(1000, 0);
    const DWORD start = harness.Now();
    // Returns only when the bar has reached the maximum, sleeping on the virtual clock meanwhile.
    // From 37 there are 96 steps of 10 up to 997 and a last one cut to 3, which makes 97 sleeps of
    // 10 ms, or 970 ms.
    m_bar->SetPos(1000, true, 0);
    EXPECT_EQ(m_bar->GetPos(0), 1000);
    EXPECT_EQ(harness.Now() - start, 97u * 10u);  // 47, 57, ..., 997, 1000
}

TEST_F(ProgressBarTest, AReversedRangeIsTakenTheRightWayRound) {
    m_bar->SetRange(100, 0);
    int lower = -1, upper = -1;
    m_bar->GetRange(&lower, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    m_bar->SetPos(100, true, 0);  // ends
    EXPECT_EQ(m_bar->GetPos(0), 100);
}

TEST_F(ProgressBarTest, AnEmptyRangeDividesByNothing) {
    // The position was 0 and is clamped to 5 by the new range. The later 7 is clamped to 5 too,
    // and as the range has no length the bar is drawn full instead of dividing by it.
    m_bar->SetRange(5, 5);
    EXPECT_EQ(m_bar->GetPos(0), 5);
    m_bar->SetPos(7, true, 0);
    EXPECT_EQ(Column(), 100);
    int elapsed = 0, remaining = 0;
    EXPECT_TRUE(m_bar->GetProgressTime(elapsed, remaining, 0));
    // The largest int stands for "no estimate", given when the share done cannot be worked out.
    EXPECT_EQ(remaining, 2147483647);
}

TEST_F(ProgressBarTest, TheTimeEstimateFollowsTheShareDone) {
    int elapsed = 0, remaining = 0;
    ASSERT_TRUE(m_bar->GetProgressTime(elapsed, remaining, 0));
    // At position 0 nothing is done yet, so there is no rate to estimate from.
    EXPECT_EQ(remaining, 2147483647);
    m_bar->SetPos(0, false, 0);  // restarts the clock
    harness.Advance(3000);
    m_bar->SetRefreshInterval(0, 0);
    m_bar->SetPos(25, false, 0);
    ASSERT_TRUE(m_bar->GetProgressTime(elapsed, remaining, 0));
    EXPECT_EQ(elapsed, 3000);
    // 25 of 100 took 3000 ms, so the other 75 take 3000 * 75 / 25 = 9000 ms. The move to 25 did
    // not restart the clock, unlike the move to 0.
    EXPECT_EQ(remaining, 9000);
}

// Bar 1 at 20 comes first. Bars 0 and 2 are both at 50, and index order decides between them, so
// equal bars are not drawn in a changing order.
TEST_F(ProgressBarTest, BarsOrderByPositionAndKeepTheirIndexOrderWhenEqual) {
    m_bar->AddBar();
    m_bar->AddBar();
    for (int bar = 0; bar < 3; ++bar) m_bar->SetRefreshInterval(0, bar);
    m_bar->SetPos(50, false, 0);
    m_bar->SetPos(20, false, 1);
    m_bar->SetPos(50, false, 2);
    CUIntArray order;
    m_bar->GetAscendBarNo(order);
    ASSERT_EQ(order.GetSize(), 3);
    EXPECT_EQ(order[0], 1u);
    EXPECT_EQ(order[1], 0u);
    EXPECT_EQ(order[2], 2u);
}

TEST_F(ProgressBarTest, ANewRangeClampsOnlyTheFirstBar) {
    m_bar->AddBar();
    m_bar->SetRefreshInterval(0, 0);
    m_bar->SetRefreshInterval(0, 1);
    m_bar->SetPos(40, false, 0);
    m_bar->SetPos(40, false, 1);
    m_bar->SetRange(0, 10);
    EXPECT_EQ(m_bar->GetPos(0), 10);
    // Bar 1 keeps 40 although the range now ends at 10, so code that reads the later bars must not
    // assume that their positions lie in the range.
    EXPECT_EQ(m_bar->GetPos(1), 40);
}

// The setters ignore an index that is too high or negative. The getters answer with the values a
// new bar has, while GetBarRect and GetProgressTime report the failure by returning false.
TEST_F(ProgressBarTest, ABarThatDoesNotExistAnswersWithTheDefaults) {
    m_bar->SetBarColor(0x123456, true, 5);
    m_bar->SetPos(30, true, -1);
    EXPECT_EQ(m_bar->GetBarColor(5), 0xFF0000u);
    EXPECT_EQ(m_bar->GetBarColorDepth(5), 89);
    EXPECT_EQ(m_bar->GetRefreshInterval(5), 1000u);
    EXPECT_EQ(m_bar->GetPos(5), 0);
    CRect filled;
    EXPECT_FALSE(m_bar->GetBarRect(&filled, nullptr, 5));
    int elapsed = 0, remaining = 0;
    EXPECT_FALSE(m_bar->GetProgressTime(elapsed, remaining, 5));
}

TEST_F(ProgressBarTest, AnItemOfNoWidthHasAnEmptyBar) {
    m_item.SetRect(CRect(0, 0, 0, 10));
    m_bar->SetRefreshInterval(0, 0);
    m_bar->SetPos(50, false, 0);
    EXPECT_EQ(Column(), 0);
    // The glide is switched on again because only an interrupted glide has to turn the drawn
    // column back into a position. That conversion divides by the item's width, which is 0 here.
    m_bar->SetRefreshInterval(1000, 0);
    m_bar->SetPos(70, false, 0);
    m_bar->SetPos(80, false, 0);  // a begin position from a column of an empty item
    EXPECT_EQ(Column(), 0);
}

TEST_F(ProgressBarTest, DrawsTheBackAndTheBarsInTheirOwnOpacity) {
    m_wnd.ShowWindow(SW_SHOW);
    m_bar->SetRefreshInterval(0, 0);
    m_bar->SetBarColorDepth(128, false, 0);
    m_bar->SetBarColor(RGB(0, 0, 255), false, 0);
    m_bar->SetBarBackColor(RGB(0, 255, 0), false);
    m_item.SetColorDepth(64, false);
    // Half of 100 columns are filled, so x 20 lies in the bar and x 70 on the back.
    m_bar->SetPos(50, true, 0);
    harness.PumpUntilIdle();
    EXPECT_EQ(harness.SurfacePixel(m_wnd.GetSafeHwnd(), 20, 5), 0x0000FFu);
    // Only the green channel is looked at: the back is blended by the item's colour depth, and the
    // test does not fix the exact shade.
    EXPECT_NE(harness.SurfacePixel(m_wnd.GetSafeHwnd(), 70, 5) & 0x00FF00u, 0u);
}
