// The progress bar control: the module's defaults before creation, its
// operations forwarded, and its class names.
#include "controls/CItemProgressBar.h"
#include "support/ItemTestSupport.h"

TEST(ProgressBarControl, AFreshControlAnswersWithTheModuleDefaults) {
    // The bar is never created here, so these answers come from its module alone, without a
    // window.
    CItemProgressBar bar;
    int lower = -1, upper = -1;
    bar.GetRange(&lower, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(bar.GetBarNum(), 1);
    EXPECT_EQ(bar.GetPos(0), 0);
    ASSERT_NE(bar.GetpIIProgressBar(), nullptr);
    EXPECT_EQ(bar.GetBarColor(5), 0xFF0000u);
    // Only bar 0 exists, so index 5 is out of range: reading it answers the default colour, and
    // writing to it must leave bar 0 as it was.
    bar.SetBarColor(0x123456, false, 5);
    EXPECT_EQ(bar.GetBarColor(0), 0xFF0000u);
    EXPECT_TRUE(bar.ExistClassName(L"CItemProgressBar"));
    EXPECT_TRUE(bar.ExistClassName(L"CItem"));
}

using ProgressBarControlTest = ItemWindowTest;

TEST_F(ProgressBarControlTest, TheOperationsAreTheModules) {
    CItemProgressBar bar;
    ASSERT_TRUE(bar.Create(&m_base));
    bar.SetRect(CRect(0, 0, 200, 10));
    EXPECT_EQ(bar.AddBar(), 1);
    bar.SetRefreshInterval(0, 1);
    bar.SetPos(50, false, 1);
    CRect filled, rest;
    // Position 50 of 0..100 over 200 pixels puts the split at x = 100; the two rectangles meet
    // there without gap or overlap.
    ASSERT_TRUE(bar.GetBarRect(&filled, &rest, 1));
    EXPECT_EQ(filled, CRect(0, 0, 100, 10));
    EXPECT_EQ(rest, CRect(100, 0, 200, 10));
    EXPECT_EQ(bar.GetpIIProgressBar()->GetPos(1), 50);
}
