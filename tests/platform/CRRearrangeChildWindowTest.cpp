// CRRearrangeChildWindow and CRMachineInfo: native windows placed by rules
// in their parent, and what the display reports.
#include "platform/CRMachineInfo.h"
#include "platform/CRRearrangeChildWindow.h"

#include "support/TesselTestPrint.h"
#include "support/TesselTestWindows.h"

#include <HeadlessGdiSettings.h>

#include <gtest/gtest.h>

namespace {

using namespace tessel_test;
using Rule = CRRearrangeRect;

// GetWindowRect answers in screen coordinates, while the expected rectangles are in the parent's
// client area. MapWindowPoints converts the RECT as two consecutive POINTs, hence the cast and the
// count of 2.
CRect RectInParent(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<LPPOINT>(&rect), 2);
    return CRect(rect);
}

// The size is that of the whole window with its frame, so tests read the client area again
// afterwards. The flags make the call ignore the NULL and the two zeros, so position and z-order
// stay.
void ResizeParent(HWND parent, int width, int height) {
    SetWindowPos(parent, NULL, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

// Left and top are 10 and 20 from the near edges; right and bottom are negative offsets from the
// far ones. In a client area of 400 by 300 this gives (10, 20, 370, 260).
const Rule kMargins(Rule::OFFSETMODE_LEFT, 10, Rule::OFFSETMODE_TOP, 20, Rule::OFFSETMODE_RIGHT, -30,
                    Rule::OFFSETMODE_BOTTOM, -40);

TEST(TesselRearrangeChildWindow, PlacesOnRefreshAndFollowsResizes) {
    // Declared before the rearranger and so destroyed after it: the rearranger goes while the
    // window helper still exists.
    CWindows windows;
    const HWND parent = windows.TopLevel(400, 300);
    const HWND child = windows.Child(parent, RECT{0, 0, 10, 10});
    RECT client;
    // A frame may take part of the 400 by 300, so the expected rectangle is worked out from the
    // real client size.
    GetClientRect(parent, &client);
    const CSize size(client.right, client.bottom);

    CRRearrangeChildWindow rearranger;
    ASSERT_TRUE(rearranger.SetHookWindow(parent));
    rearranger.AddSetting(child, kMargins);
    EXPECT_EQ(RectInParent(child), CRect(0, 0, 10, 10)) << "nothing moves before RefreshRearrange";
    rearranger.RefreshRearrange();
    EXPECT_EQ(RectInParent(child), CRect(10, 20, size.cx - 30, size.cy - 40));

    // RefreshRearrange isn't called again here; the new placement has to come from the hook on the
    // parent.
    ResizeParent(parent, 600, 500);
    GetClientRect(parent, &client);
    EXPECT_EQ(RectInParent(child), CRect(10, 20, client.right - 30, client.bottom - 40));
}

// A second AddSetting for the same child replaces the first, so the count stays 1. The strip fixes
// left and right only; top and bottom use OFFSETMODE_NONE and keep the child's own 6 and 60.
TEST(TesselRearrangeChildWindow, LaterSettingGovernsAndEdgesLeftAloneStay) {
    CWindows windows;
    const HWND parent = windows.TopLevel(400, 300);
    const HWND child = windows.Child(parent, RECT{5, 6, 50, 60});
    CRRearrangeChildWindow rearranger;
    rearranger.SetHookWindow(parent);
    rearranger.AddSetting(child, kMargins);
    const Rule rightStrip(Rule::OFFSETMODE_RIGHT, -20, Rule::OFFSETMODE_NONE, 0, Rule::OFFSETMODE_RIGHT, 0,
                          Rule::OFFSETMODE_NONE, 0);
    rearranger.AddSetting(child, rightStrip);
    EXPECT_EQ(rearranger.GetSettingCount(), 1);
    Rule stored;
    ASSERT_TRUE(rearranger.GetSetting(child, stored));
    EXPECT_EQ(stored, rightStrip);

    rearranger.RefreshRearrange();
    RECT client;
    GetClientRect(parent, &client);
    EXPECT_EQ(RectInParent(child), CRect(client.right - 20, 6, client.right, 60));
}

TEST(TesselRearrangeChildWindow, MinimisedParentKeepsTheChildren) {
    CWindows windows;
    const HWND parent = windows.TopLevel(400, 300);
    const HWND child = windows.Child(parent, RECT{0, 0, 10, 10});
    CRRearrangeChildWindow rearranger;
    rearranger.SetHookWindow(parent);
    rearranger.AddSetting(child, kMargins);
    rearranger.RefreshRearrange();
    const CRect placed = RectInParent(child);
    // A minimised window has no useful client area to measure, so this message must not shrink or
    // move the children.
    SendMessageW(parent, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(RectInParent(child), placed);
    // The message claims 100 by 100 although the parent keeps its size. Taken at its word, it
    // would put the right edge at 70 and the bottom at 60.
    SendMessageW(parent, WM_SIZE, SIZE_RESTORED, MAKELPARAM(100, 100));
    EXPECT_EQ(RectInParent(child), CRect(10, 20, placed.right, placed.bottom))
        << "placement reads the client area, not the WM_SIZE parameters";
}

TEST(TesselRearrangeChildWindow, ChildrenThatAreGoneAreDropped) {
    CWindows windows;
    const HWND parent = windows.TopLevel(400, 300);
    const HWND kept = windows.Child(parent, RECT{0, 0, 10, 10});
    const HWND gone = windows.Child(parent, RECT{0, 0, 10, 10});
    CRRearrangeChildWindow rearranger;
    rearranger.SetHookWindow(parent);
    rearranger.AddSetting(kept, kMargins);
    rearranger.AddSetting(gone, kMargins);
    // A NULL child is ignored, which is why the count below is 2 and not 3.
    rearranger.AddSetting(NULL, kMargins);
    EXPECT_EQ(rearranger.GetSettingCount(), 2);
    // Destroying the window doesn't touch the stored setting here; the refresh that follows finds
    // it gone and drops it, while the other child is still placed.
    DestroyWindow(gone);
    rearranger.RefreshRearrange();
    EXPECT_EQ(rearranger.GetSettingCount(), 1);
    EXPECT_EQ(RectInParent(kept).TopLeft(), CPoint(10, 20));
    EXPECT_TRUE(rearranger.RemoveSetting(kept));
    EXPECT_FALSE(rearranger.RemoveSetting(kept));
}

// SetHookWindow is left out on purpose. The setting is accepted, but without a parent to measure
// the refresh must leave the child in place.
TEST(TesselRearrangeChildWindow, WithoutAParentNothingHappens) {
    CWindows windows;
    const HWND parent = windows.TopLevel(400, 300);
    const HWND child = windows.Child(parent, RECT{1, 2, 3, 4});
    CRRearrangeChildWindow rearranger;
    rearranger.AddSetting(child, kMargins);
    rearranger.RefreshRearrange();
    EXPECT_EQ(RectInParent(child), CRect(1, 2, 3, 4));
}

TEST(TesselMachineInfo, DisplayBitsFollowTheScreenDC) {
    for (int bits : {16, 24, 32}) {
        winapi::HeadlessGdiSettings::SetDisplayBitsPixel(bits);
        EXPECT_EQ(CRMachineInfo::GetDisplayBitsPixel(), bits);
    }
    // Ends the depth forced by the loop, which would otherwise stay at 32 for whatever runs next.
    winapi::HeadlessGdiSettings::Reset();
    EXPECT_TRUE(CRMachineInfo::IsWindowsVISTAorLater());
}

}  // namespace
