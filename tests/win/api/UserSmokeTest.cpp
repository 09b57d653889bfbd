/*
 * Checks the shortest path of the suite: a popup that is created and pumped once gets one
 * WM_CREATE, one WM_PAINT and is visible.
 */
#include "support/UserTestSupport.h"

namespace usertest {
namespace {

class SmokeTest : public UserTest {};

TEST_F(SmokeTest, CreatesShowsAndPaintsAWindow) {
    HWND hwnd = MakePopup(RECT{10, 10, 110, 60});
    ASSERT_NE(hwnd, nullptr);
    harness.PumpUntilIdle();
    EXPECT_EQ(Count(hwnd, WM_CREATE), 1);
    EXPECT_EQ(Count(hwnd, WM_PAINT), 1);
    EXPECT_TRUE(IsWindowVisible(hwnd));
}

}  // namespace
}  // namespace usertest
