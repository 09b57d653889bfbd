// The element's own drawing: a translucent fill when selected and an inset
// frame when it is the cursor, only with default drawing on.
#include "support/GroupTestSupport.h"

#include "platform/CRDib.h"
#include "platform/CRDibMonoAPI.h"
#include "platform/CRDibTools.h"

#include <cstring>

namespace {

class GroupDrawTest : public GroupTest {
protected:
    void SetUp() override {
        GroupTest::SetUp();
        MakeElements(2);
        // The tests start with default drawing on; the last one turns it off again to show that
        // the switch alone decides.
        ElementItem(0).SetDefaultDrawEnable(true);
    }
    // A white 100 by 20 surface with the element drawn on it.
    static void WhiteSurface(CRDib& dib) {
        ASSERT_TRUE(dib.Create(CSize(100, 20), 24));
        // A row of 100 pixels at 3 bytes is 300 bytes, already a multiple of 4, so rows have no
        // padding and SamePixels() compares nothing but pixels.
        std::memset(dib.GetpBits(), 0xFF, static_cast<size_t>(dib.GetLineBytes()) * 20);
    }
    void DrawElement(CRDib& dib) {
        WhiteSurface(dib);
        Element(0)->OnDraw(&dib, kRect, kRect);
    }
    static bool SamePixels(const CRDib& a, const CRDib& b) {
        return std::memcmp(a.GetpBits(), b.GetpBits(), static_cast<size_t>(a.GetLineBytes()) * 20) == 0;
    }

    const CRect kRect{0, 0, 100, 20};
};

TEST_F(GroupDrawTest, PlainElementDrawsNothing) {
    CRDib drawn, white;
    DrawElement(drawn);
    WhiteSurface(white);
    EXPECT_TRUE(SamePixels(drawn, white));
}

TEST_F(GroupDrawTest, SelectedCursorElementDrawsFillAndFrame) {
    Element(0)->SetSelect(true);
    m_manager->SetCursorElement(0);
    CRDib drawn, expected;
    DrawElement(drawn);
    WhiteSurface(expected);
    const float depth = ElementItem(0).GetColorDepth_f();
    // The expected picture repeats the steps in drawing order, fill first and then the frame 2
    // pixels inside the edge. Both are blended, so swapping them would change the frame's pixels.
    CRDibTools::DrawBoxFill(&expected, kRect, 0x640000, static_cast<float>(depth / 3.0), kRect);
    CRDibMonoAPI::DrawBoxFrame(&expected, CRect(2, 2, 98, 18), 0xFF0000, depth * 0.5f, kRect);
    EXPECT_TRUE(SamePixels(drawn, expected));

    // (50, 10) is the middle of the surface, away from the frame, so it shows the fill alone.
    const BYTE* fill = drawn.GetpPixel24(50, 10);  // blue, green, red
    EXPECT_GT(fill[0], fill[2]) << "a blue tint";
    EXPECT_LT(fill[2], 0xFF);
}

TEST_F(GroupDrawTest, NothingWithoutDefaultDrawing) {
    ElementItem(0).SetDefaultDrawEnable(false);
    // Selected and cursor at once, so both parts would be drawn if the switch were ignored.
    Element(0)->SetSelect(true);
    m_manager->SetCursorElement(0);
    CRDib drawn, white;
    DrawElement(drawn);
    WhiteSurface(white);
    EXPECT_TRUE(SamePixels(drawn, white));
}

}  // namespace
