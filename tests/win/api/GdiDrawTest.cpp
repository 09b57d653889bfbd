// Rectangles and lines: FillRect with brushes and system colours, FrameRect,
// the XOR focus rectangle, Rectangle, LineTo, and the colour attributes.
#include "support/GdiTestSupport.h"

using namespace gditest;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Renders the canvas as rows of '#' (not white) and '.' (white).
std::vector<std::string> Picture(const DibCanvas& canvas) {
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.Height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.Width(); ++x) row += canvas.Pixel(x, y) == kWhite ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

// The expected ink is the painted area after clipping to the 8 x 8 canvas, with all zeros standing
// for nothing painted.
struct FillCase {
    const char* name;
    RECT rect;
    RECT expectedInk;
};

class FillRectTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillRectTest, FillsLeftAndTopButNotRightAndBottom) {
    DibCanvas canvas(8, 8);
    // Success is expected for the empty, inverted and outside rectangles too: painting no pixel
    // isn't a failure.
    EXPECT_NE(FillRect(canvas.Dc(), &GetParam().rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    // RECT has no equality operator, so the two are compared as text.
    EXPECT_EQ(RectText(canvas.InkBounds()), RectText(GetParam().expectedInk));
}

// Overhanging runs from -3 to 2 and from -3 to 20, which the canvas cuts to columns 0..1 and rows
// 0..7. Inverted has right and bottom below left and top, and it must stay blank instead of being
// swapped into order.
INSTANTIATE_TEST_SUITE_P(Rects, FillRectTest,
                         ::testing::Values(FillCase{"Inside", {1, 2, 4, 3}, {1, 2, 4, 3}},
                                           FillCase{"Overhanging", {-3, -3, 2, 20}, {0, 0, 2, 8}},
                                           FillCase{"Empty", {3, 3, 3, 6}, {0, 0, 0, 0}},
                                           FillCase{"Inverted", {5, 5, 2, 2}, {0, 0, 0, 0}},
                                           FillCase{"Outside", {9, 0, 20, 8}, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FillRect, AcceptsSystemColourValuesAndBrushes) {
    // The black start makes the white window colour visible and gives the hollow brush something
    // to leave alone.
    DibCanvas canvas(3, 1, 24, false, kBlack);
    const RECT first{0, 0, 1, 1}, second{1, 0, 2, 1}, third{2, 0, 3, 1};
    // FillRect takes a system colour index plus one in place of a handle. The one is added because
    // index 0 would otherwise be a null handle.
    EXPECT_NE(FillRect(canvas.Dc(), &first, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), 0);
    EXPECT_NE(FillRect(canvas.Dc(), &second, GetSysColorBrush(COLOR_HIGHLIGHT)), 0);
    EXPECT_NE(FillRect(canvas.Dc(), &third, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
    EXPECT_EQ(canvas.Pixel(0, 0), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(canvas.Pixel(1, 0), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(canvas.Pixel(2, 0), kBlack) << "the hollow brush paints nothing";
    // DeleteObject reports success for the shared system brush without destroying it, and the next
    // line checks that the brush is still a live object.
    EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_HIGHLIGHT)));
    EXPECT_NE(GetObjectType(GetSysColorBrush(COLOR_HIGHLIGHT)), 0u) << "system brushes are not deleted";
}

TEST(FillRect, RefusesAnIndexPastTheLastSystemColour) {
    DibCanvas canvas(1, 1, 24, false, kBlack);
    const RECT pixel{0, 0, 1, 1};
    // As the value is index plus one, COLOR_MENUBAR + 1 is the highest accepted, and + 2 names an
    // index past it. The pixel check shows that the refused call paints nothing.
    EXPECT_EQ(FillRect(canvas.Dc(), &pixel, reinterpret_cast<HBRUSH>(COLOR_MENUBAR + 2)), 0);
    EXPECT_EQ(canvas.Pixel(0, 0), kBlack);
}

struct SysColorCase {
    int index;
    COLORREF colour;
};

class SysColorTest : public ::testing::TestWithParam<SysColorCase> {};

TEST_P(SysColorTest, HasTheStandardSchemeValue) {
    EXPECT_EQ(GetSysColor(GetParam().index), GetParam().colour);
}

// The expected colours are literals, so the suite passes just where GetSysColor answers with these
// values.
INSTANTIATE_TEST_SUITE_P(Colours, SysColorTest,
                         ::testing::Values(SysColorCase{COLOR_WINDOW, RGB(255, 255, 255)},
                                           SysColorCase{COLOR_WINDOWTEXT, RGB(0, 0, 0)},
                                           SysColorCase{COLOR_BTNFACE, RGB(240, 240, 240)},
                                           SysColorCase{COLOR_BTNSHADOW, RGB(160, 160, 160)},
                                           SysColorCase{COLOR_HIGHLIGHT, RGB(0, 120, 215)},
                                           SysColorCase{COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
                                           SysColorCase{COLOR_GRAYTEXT, RGB(109, 109, 109)},
                                           SysColorCase{COLOR_INFOBK, RGB(255, 255, 225)}));

TEST(FrameRect, DrawsAOneUnitBorder) {
    DibCanvas canvas(6, 5);
    // Right and bottom are exclusive: the border lies on columns 1 and 4 and rows 1 and 3, around
    // a hole of columns 2..3 in row 2.
    const RECT r{1, 1, 5, 4};
    EXPECT_NE(FrameRect(canvas.Dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    const std::vector<std::string> expected = {"......", ".####.", ".#..#.", ".####.", "......"};
    EXPECT_EQ(Picture(canvas), expected);
}

TEST(FrameRect, IsOneLogicalUnitWideUnderAScale) {
    DibCanvas canvas(8, 6);
    // SetWorldTransform fails unless the DC is in advanced graphics mode, so this call has to come
    // first.
    SetGraphicsMode(canvas.Dc(), GM_ADVANCED);
    const XFORM xf{2, 0, 0, 2, 0, 0};
    SetWorldTransform(canvas.Dc(), &xf);
    // The 4 x 3 rectangle maps to 8 x 6 device pixels. Its border of one logical unit becomes two
    // pixels thick and leaves a hole of 4 x 2.
    const RECT r{0, 0, 4, 3};
    FrameRect(canvas.Dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const std::vector<std::string> expected = {"########", "########", "##....##",
                                               "##....##", "########", "########"};
    EXPECT_EQ(Picture(canvas), expected);
}

// The focus rectangle inverts every other pixel of its border; drawing it a
// second time gives back the picture, whatever the clip or the background.
struct FocusCase {
    const char* name;
    RECT rect;
    RECT clip;  // empty = none
};

class DrawFocusRectTest : public ::testing::TestWithParam<FocusCase> {};

TEST_P(DrawFocusRectTest, DrawingTwiceRestoresThePixels) {
    const FocusCase& c = GetParam();
    DibCanvas canvas(9, 7);
    // Nearly all pixels get a colour of their own, so the restore check isn't limited to black and
    // white.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) canvas.SetPixel(x, y, RGB(x * 20, y * 30, 77));
    // The clip is applied when it has a width. Intersecting with the zeroed default would leave an
    // empty clip, and nothing would be drawn.
    if (c.clip.right > c.clip.left)
        IntersectClipRect(canvas.Dc(), c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
    const std::vector<COLORREF> before = canvas.Snapshot();
    EXPECT_TRUE(DrawFocusRect(canvas.Dc(), &c.rect));
    // Without this check a DrawFocusRect that does nothing would pass the test.
    EXPECT_NE(canvas.Snapshot(), before);
    EXPECT_TRUE(DrawFocusRect(canvas.Dc(), &c.rect));
    EXPECT_EQ(canvas.Snapshot(), before);
}

// In OneRow and OneColumn two opposite edges fall on the same pixels. Inverting them once per edge
// would cancel out at the first call and fail the changed-picture check. Clipped lets just the
// right column, 8, and the bottom row, 6, show.
INSTANTIATE_TEST_SUITE_P(Rects, DrawFocusRectTest,
                         ::testing::Values(FocusCase{"Plain", {1, 1, 8, 6}, {}},
                                           FocusCase{"OneRow", {0, 3, 9, 4}, {}},
                                           FocusCase{"OneColumn", {4, 0, 5, 7}, {}},
                                           FocusCase{"Overhanging", {-2, -2, 5, 5}, {}},
                                           FocusCase{"Clipped", {0, 0, 9, 7}, {2, 2, 9, 9}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawFocusRect, IsADottedBorder) {
    DibCanvas canvas(7, 5);
    const RECT r{0, 0, 7, 5};
    DrawFocusRect(canvas.Dc(), &r);
    // Every other pixel of each edge, on the device grid.
    const std::vector<std::string> expected = {"#.#.#.#", ".......", "#.....#", ".......", "#.#.#.#"};
    EXPECT_EQ(Picture(canvas), expected);
}

TEST(DrawFocusRect, AHugeRectangleShowsItsVisibleEdgesOnly) {
    DibCanvas canvas(6, 4);
    const RECT r{-100000000, 1, 100000000, 100000000};
    EXPECT_TRUE(DrawFocusRect(canvas.Dc(), &r));
    // The top edge at y = 1 is the one edge on the canvas, and x + y is even there for x = 1, 3,
    // 5. Counting the dots from the rectangle's own left corner would give the opposite columns.
    const std::vector<std::string> expected = {"......", ".#.#.#", "......", "......"};
    EXPECT_EQ(Picture(canvas), expected);
}

TEST(Rectangle, OutlinesWithThePenAndFillsWithTheBrush) {
    DibCanvas canvas(6, 5);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldBrush = SelectObject(canvas.Dc(), brush);
    // The default black pen outlines columns 1 to 4 and rows 1 to 3, so the blue brush shows in
    // columns 2 and 3 of row 2. The point (5, 4) is exclusive and stays white.
    EXPECT_TRUE(Rectangle(canvas.Dc(), 1, 1, 5, 4));
    EXPECT_EQ(canvas.Pixel(1, 1), kBlack);
    EXPECT_EQ(canvas.Pixel(4, 3), kBlack);
    EXPECT_EQ(canvas.Pixel(2, 2), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(5, 4), kWhite);
    SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
    // The first rectangle has to be wiped, or its ink would hide the smaller one drawn next.
    canvas.Fill(kWhite);
    Rectangle(canvas.Dc(), 1, 1, 5, 4);
    EXPECT_EQ(RectText(canvas.InkBounds()), RectText(RECT{1, 1, 4, 3})) << "one pixel less without a pen";
    // The brush is taken out of the DC before it is deleted, since a GDI object must not be
    // deleted while selected.
    SelectObject(canvas.Dc(), oldBrush);
    DeleteObject(brush);
}

TEST(LineTo, DrawsWithoutTheEndPointAndMovesTheCurrentPosition) {
    DibCanvas canvas(6, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(canvas.Dc(), pen);
    // Starting at -1 shows that MoveToEx really wrote the old position, which is 0 in a fresh DC.
    POINT previous{-1, -1};
    EXPECT_TRUE(MoveToEx(canvas.Dc(), 0, 1, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_TRUE(LineTo(canvas.Dc(), 5, 1));
    EXPECT_TRUE(LineTo(canvas.Dc(), 5, 3));
    // The second line starts where the first one stopped short.
    const std::vector<std::string> expected = {"......", "######", ".....#", "......"};
    EXPECT_EQ(Picture(canvas), expected);
    EXPECT_EQ(canvas.Pixel(2, 1), RGB(255, 0, 0));
    EXPECT_TRUE(LineTo(canvas.Dc(), -100000, 100000)) << "far-off lines are clipped, not a crash";
    SelectObject(canvas.Dc(), old);
    DeleteObject(pen);
}

TEST(TextAttributes, SettersReturnThePreviousValue) {
    DibCanvas canvas(1, 1);
    HDC dc = canvas.Dc();
    // The first call of each setter reveals the default of a new DC: black text, white background,
    // opaque mode, and left and top alignment.
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc), RGB(7, 8, 9));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // The value 3 is neither OPAQUE nor TRANSPARENT. The setter returns 0, and the next line
    // checks that the earlier mode is still there.
    EXPECT_EQ(SetBkMode(dc, 3), 0);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // TA_LEFT and TA_TOP are both 0, so a result of 0 is the real former alignment here and not a
    // sign of failure.
    EXPECT_EQ(SetTextAlign(dc, TA_RIGHT | TA_BOTTOM), static_cast<UINT>(TA_LEFT | TA_TOP));
    EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_RIGHT | TA_BOTTOM));
}

}  // namespace
