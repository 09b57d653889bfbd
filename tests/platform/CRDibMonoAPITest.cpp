// CRDibMonoAPI: frames, 3-D edges and lines, as small pictures.
#include "platform/CRDibMonoAPI.h"
#include "platform/CRDibTools.h"
#include "support/PictraTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <map>
#include <string>
#include <vector>

using pictra_test::FillPadding;
using pictra_test::MakeFilled;
using pictra_test::PaddingBytes;
using pictra_test::Picture;
using pictra_test::PixelAt;

namespace {

// Draws box frames, raised or pressed edges and lines into small bitmaps and compares the result
// with pictures made of characters. Each table case fills a fresh bitmap with a background colour,
// makes one drawing call and has Picture turn the pixels back into rows of text, top row first.
// The tables run at several colour depths, and separate tests cover blending, exact shades and the
// padding bytes at the end of rows. Rectangles exclude their right and bottom edges, and lines
// exclude their end point.
const COLORREF kBack = RGB(41, 82, 165);
// Picture looks colours up by exact value, at 16 bits as well. Each channel of both colours is a
// five-bit value with its top bits repeated below, such as 41 = 5 * 8 + 1 and 123 = 15 * 8 + 3, so
// it can survive five-bit storage unchanged.
const COLORREF kInk = RGB(255, 8, 123);

using Rows = std::vector<std::string>;

// One frame and the picture it must leave. CRect(1, 1, 5, 4) covers columns 1 to 4 and rows 1 to
// 3. Sides outside the bitmap or clip are dropped, not moved to the border: CRect(-2, -2, 3, 3)
// shows just its right side in column 2 and its bottom side in row 2. Empty or inverted rectangles
// and an inverted clip draw nothing.
struct FrameCase {
    const char* name;
    CRect rect;
    // Limits which pixels may change without changing the shape, so a clip that lies within the
    // hole of the frame leaves the bitmap untouched.
    CRect clip;
    Rows picture;
};

// A 6 x 5 bitmap of '.'; the frame in '#'.
const FrameCase kFrameCases[] = {
    {"Inside", CRect(1, 1, 5, 4), CRect(0, 0, 6, 5), {"......", ".####.", ".#..#.", ".####.", "......"}},
    {"Whole", CRect(0, 0, 6, 5), CRect(0, 0, 6, 5), {"######", "#....#", "#....#", "#....#", "######"}},
    {"OneRowHigh", CRect(1, 2, 5, 3), CRect(0, 0, 6, 5), {"......", "......", ".####.", "......", "......"}},
    {"OneColumnWide",
     CRect(2, 1, 3, 4),
     CRect(0, 0, 6, 5),
     {"......", "..#...", "..#...", "..#...", "......"}},
    {"TwoByTwo", CRect(2, 2, 4, 4), CRect(0, 0, 6, 5), {"......", "......", "..##..", "..##..", "......"}},
    {"OnePixel", CRect(3, 0, 4, 1), CRect(0, 0, 6, 5), {"...#..", "......", "......", "......", "......"}},
    {"ClippedToLeftHalf",
     CRect(0, 0, 6, 5),
     CRect(0, 0, 3, 5),
     {"###...", "#.....", "#.....", "#.....", "###..."}},
    {"ClipInsideTheHole",
     CRect(0, 0, 6, 5),
     CRect(1, 1, 5, 4),
     {"......", "......", "......", "......", "......"}},
    {"BeyondTopLeft",
     CRect(-2, -2, 3, 3),
     CRect(0, 0, 6, 5),
     {"..#...", "..#...", "###...", "......", "......"}},
    {"BeyondBottomRight",
     CRect(3, 2, 9, 9),
     CRect(-50, -50, 50, 50),
     {"......", "......", "...###", "...#..", "...#.."}},
    {"AroundTheBitmap",
     CRect(-1, -1, 7, 6),
     CRect(0, 0, 6, 5),
     {"......", "......", "......", "......", "......"}},
    {"ExtremeRect",
     CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
     CRect(0, 0, 6, 5),
     {"......", "......", "......", "......", "......"}},
    {"EmptyRect", CRect(1, 1, 1, 4), CRect(0, 0, 6, 5), {"......", "......", "......", "......", "......"}},
    {"InvertedRect",
     CRect(5, 4, 1, 1),
     CRect(0, 0, 6, 5),
     {"......", "......", "......", "......", "......"}},
    {"InvertedClip",
     CRect(1, 1, 5, 4),
     CRect(6, 5, 0, 0),
     {"......", "......", "......", "......", "......"}},
};

// The parameter pairs a case with a bit depth, so one picture serves all three depths.
class DrawBoxFrame : public testing::TestWithParam<std::tuple<FrameCase, int>> {};

TEST_P(DrawBoxFrame, DrawsTheOutlineInsideClipAndBitmap) {
    const auto& [c, bitsPixel] = GetParam();
    CRDib dib;
    ASSERT_TRUE(MakeFilled(dib, 6, 5, bitsPixel, kBack));
    CRDibMonoAPI::DrawBoxFrame(&dib, c.rect, kInk, 1.0f, c.clip);
    EXPECT_EQ(Picture(dib, {{kBack, '.'}, {kInk, '#'}}), c.picture);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawBoxFrame,
                         testing::Combine(testing::ValuesIn(kFrameCases), testing::Values(16, 24, 32)),
                         [](const testing::TestParamInfo<std::tuple<FrameCase, int>>& info) {
                             // The depth is part of the name, as in Inside_16, because test names
                             // within one instantiation must be unique.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// A frame inside the clip is drawn in one pass down its rows, its rows
// stored in wide pieces: every width and height, at every depth and at
// every start column, outlines exactly its own pixels.
TEST(DrawBoxFrameSizes, EverySizeOutlinesExactlyItsPixels) {
    // Frames start at row 1, so row 0 shows any write above them, and the tallest, 6 rows, ends on
    // the last row of the bitmap.
    constexpr int kWidth = 40, kHeight = 7;
    for (int bitsPixel : {16, 24, 32}) {
        // At 24 bits a pixel takes 3 bytes, so these columns start at bytes 0, 3, 6 and 9 of the
        // row, which covers all four positions within a 4-byte word.
        for (int left : {0, 1, 2, 3}) {
            for (int width = 1; left + width <= kWidth; ++width) {
                for (int height = 1; height <= kHeight - 1; ++height) {
                    // Adds depth, column and size to a failure message; without it a mismatch
                    // could not be placed among the loop's combinations.
                    SCOPED_TRACE(testing::Message() << bitsPixel << " bits, at " << left << ", " << width << " x "
                                                    << height);
                    CRDib dib;
                    ASSERT_TRUE(MakeFilled(dib, kWidth, kHeight, bitsPixel, kBack));
                    const CRect rect(left, 1, left + width, 1 + height);
                    CRDibMonoAPI::DrawBoxFrame(&dib, rect, kInk, 1.0f, CRect(0, 0, kWidth, kHeight));
                    // The expected rows come from a plain test of each pixel, independent of how
                    // the frame is drawn.
                    Rows expected(kHeight, std::string(kWidth, '.'));
                    for (int y = rect.top; y < rect.bottom; ++y)
                        for (int x = rect.left; x < rect.right; ++x)
                            if (x == rect.left || x == rect.right - 1 || y == rect.top || y == rect.bottom - 1)
                                expected[y][x] = '#';
                    // ASSERT ends the test at the first wrong size, where EXPECT could repeat the
                    // same fault for thousands of sizes.
                    ASSERT_EQ(Picture(dib, {{kBack, '.'}, {kInk, '#'}}), expected);
                }
            }
        }
    }
}

// A corner lies on both a horizontal and a vertical side. White at half opacity turns black into
// 128, and a second blend of the same pixel would bring it to about 191. The one-column, one-row
// and one-pixel rectangles push this further, as their opposite sides fall on the same pixels.
TEST(DrawBoxFrameBlend, TranslucentFrameHasEvenCorners) {
    for (const CRect rect : {CRect(0, 0, 5, 4), CRect(1, 1, 2, 4), CRect(0, 1, 5, 2), CRect(2, 2, 3, 3)}) {
        CRDib dib;
        ASSERT_TRUE(MakeFilled(dib, 5, 4, 24, RGB(0, 0, 0)));
        CRDibMonoAPI::DrawBoxFrame(&dib, rect, RGB(255, 255, 255), 0.5f, CRect(0, 0, 5, 4));
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                // PtInRect excludes the right and bottom edges and keeps the side comparisons from
                // matching pixels beyond the ends of a side.
                const bool onFrame = rect.PtInRect(CPoint(x, y)) && (x == rect.left || x == rect.right - 1 ||
                                                                     y == rect.top || y == rect.bottom - 1);
                EXPECT_EQ(PixelAt(dib, x, y), onFrame ? RGB(128, 128, 128) : RGB(0, 0, 0)) << x << "," << y;
            }
        }
    }
}

TEST(DrawBoxFrameBlend, OpacityZeroTouchesNothing) {
    CRDib dib;
    ASSERT_TRUE(MakeFilled(dib, 4, 4, 24, kBack));
    // NaN has to be treated like zero here, although it is neither below nor equal to 0 in a
    // comparison.
    for (const float opacity : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        CRDibMonoAPI::DrawBoxFrame(&dib, CRect(0, 0, 4, 4), kInk, opacity, CRect(0, 0, 4, 4));
    EXPECT_EQ(Picture(dib, {{kBack, '.'}}), (Rows{"....", "....", "....", "...."}));
}

// Shades of 0x808080: k quarters towards white or black.
const COLORREF kGrey = RGB(128, 128, 128);
const COLORREF kWhite2 = RGB(192, 192, 192);  // (128 * 2 + 255 * 2 + 2) / 4
const COLORREF kWhite3 = RGB(223, 223, 223);  // (128 + 255 * 3 + 2) / 4
const COLORREF kBlack2 = RGB(64, 64, 64);     // (128 * 2 + 2) / 4
const COLORREF kBlack3 = RGB(32, 32, 32);     // (128 + 2) / 4

// Lower case stands for two quarters of the way and upper case for three, w toward white and b
// toward black.
const std::map<COLORREF, char> kShades = {
    {kBack, '.'}, {kWhite2, 'w'}, {kWhite3, 'W'}, {kBlack2, 'b'}, {kBlack3, 'B'}};

// One edge drawn in kGrey, with its expected shades written in the letters of kShades.
struct EdgeCase {
    const char* name;
    CRect rect;
    // True lights the top and left sides and shades the bottom and right; false swaps light and
    // shadow.
    bool raised;
    CRect clip;
    Rows picture;
};

// The outer ring of a raised edge is w at top and left and B at bottom and right; the inner ring
// is W and b. The bottom and right sides own the shared corners, so the top row reads wwwwwB. The
// same rule decides thin shapes: a raised edge one row high is all B, a pressed one a single
// column wide is all W. A 2 x 2 edge has no room for an inner ring, and a 3 x 3 edge leaves it one
// pixel, b.
const EdgeCase kEdgeCases[] = {
    {"Raised",
     CRect(0, 0, 6, 5),
     true,
     CRect(0, 0, 6, 5),
     {"wwwwwB", "wWWWbB", "wW..bB", "wbbbbB", "BBBBBB"}},
    {"Pressed",
     CRect(0, 0, 6, 5),
     false,
     CRect(0, 0, 6, 5),
     {"bbbbbW", "bBBBwW", "bB..wW", "bwwwwW", "WWWWWW"}},
    {"RaisedClipped",
     CRect(0, 0, 6, 5),
     true,
     CRect(0, 0, 3, 2),
     {"www...", "wWW...", "......", "......", "......"}},
    {"RaisedBeyondBitmap",
     CRect(-1, -1, 4, 4),
     true,
     CRect(-9, -9, 9, 9),
     {"WWbB..", "W.bB..", "bbbB..", "BBBB..", "......"}},
    {"ThreeByThree",
     CRect(1, 1, 4, 4),
     true,
     CRect(0, 0, 6, 5),
     {"......", ".wwB..", ".wbB..", ".BBB..", "......"}},
    {"TwoByTwo",
     CRect(1, 1, 3, 3),
     true,
     CRect(0, 0, 6, 5),
     {"......", ".wB...", ".BB...", "......", "......"}},
    {"OneRowHigh",
     CRect(1, 1, 5, 2),
     true,
     CRect(0, 0, 6, 5),
     {"......", ".BBBB.", "......", "......", "......"}},
    {"OneColumnPressed",
     CRect(1, 1, 2, 4),
     false,
     CRect(0, 0, 6, 5),
     {"......", ".W....", ".W....", ".W....", "......"}},
    {"EmptyRect",
     CRect(1, 1, 1, 4),
     true,
     CRect(0, 0, 6, 5),
     {"......", "......", "......", "......", "......"}},
    {"InvertedRect",
     CRect(5, 4, 0, 0),
     false,
     CRect(0, 0, 6, 5),
     {"......", "......", "......", "......", "......"}},
};

// Pairs an edge case with a bit depth, in the same way as DrawBoxFrame.
class DrawEdge : public testing::TestWithParam<std::tuple<EdgeCase, int>> {};

TEST_P(DrawEdge, LightAndShadowSidesInTwoRings) {
    const auto& [c, bitsPixel] = GetParam();
    CRDib dib;
    ASSERT_TRUE(MakeFilled(dib, 6, 5, bitsPixel, kBack));
    CRDibMonoAPI::DrawEdge(&dib, c.rect, c.raised, kGrey, 1.0f, c.clip);
    EXPECT_EQ(Picture(dib, kShades), c.picture);
}

// Depth 16 is not among the values: kShades is matched exactly, and a shade such as 223 needs the
// eight-bit channels of depths 24 and 32.
INSTANTIATE_TEST_SUITE_P(Cases, DrawEdge,
                         testing::Combine(testing::ValuesIn(kEdgeCases), testing::Values(24, 32)),
                         [](const testing::TestParamInfo<std::tuple<EdgeCase, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Shading moves toward white or black by quarters of the remaining distance instead of scaling the
// colour, so black still gets a light side and white still gets a shadow.
TEST(DrawEdgeShades, BlackAndWhiteEdgesStayVisible) {
    // A black raised edge: white-ward shades of black, black shadow.
    CRDib dib;
    ASSERT_TRUE(MakeFilled(dib, 4, 4, 24, kBack));
    CRDibMonoAPI::DrawEdge(&dib, CRect(0, 0, 4, 4), true, RGB(0, 0, 0), 1.0f, CRect(0, 0, 4, 4));
    EXPECT_EQ(PixelAt(dib, 0, 0), RGB(128, 128, 128));
    // The inner light shade of black: (0 + 255 * 3 + 2) / 4 = 191.75, cut to 191.
    EXPECT_EQ(PixelAt(dib, 1, 1), RGB(191, 191, 191));
    EXPECT_EQ(PixelAt(dib, 3, 3), RGB(0, 0, 0));
    // A white pressed edge.
    CRDibMonoAPI::DrawEdge(&dib, CRect(0, 0, 4, 4), false, RGB(255, 255, 255), 1.0f, CRect(0, 0, 4, 4));
    EXPECT_EQ(PixelAt(dib, 0, 0), RGB(128, 128, 128));
    // The second edge is opaque and covers the first completely. Its inner shadow is (255 + 2) / 4
    // = 64.25, cut to 64.
    EXPECT_EQ(PixelAt(dib, 1, 1), RGB(64, 64, 64));
    EXPECT_EQ(PixelAt(dib, 3, 3), RGB(255, 255, 255));
}

TEST(DrawEdgeShades, ChannelsAreShadedSeparatelyAndBlended) {
    CRDib dib;
    ASSERT_TRUE(MakeFilled(dib, 4, 4, 24, RGB(0, 0, 0)));
    // The shade is worked out first and then blended at half opacity. Pixel (3, 0) is the
    // top-right corner, which belongs to the right side and so takes the shadow; its blue value of
    // 12.5 rounds up to 13.
    CRDibMonoAPI::DrawEdge(&dib, CRect(0, 0, 4, 4), true, RGB(200, 0, 100), 0.5f, CRect(0, 0, 4, 4));
    // white 2 of (200, 0, 100) = (228, 128, 178), half over black.
    EXPECT_EQ(PixelAt(dib, 0, 0), RGB(114, 64, 89));
    // black 3 = (50, 0, 25), half over black.
    EXPECT_EQ(PixelAt(dib, 3, 0), RGB(25, 0, 13));
}

// One line and its picture. The longer axis takes one pixel per step and the other coordinate is
// rounded, with halves going away from the start: from (0, 0) to (6, 3), x = 1 has y = 0.5 and
// lands in row 1. Going back from (6, 3), x = 5 has y = 2.5 and lands in row 2, so the two
// directions can mark different pixels.
struct LineCase {
    const char* name;
    CPoint from;
    CPoint to;
    // Clipping must not bend the line: the visible pixels are those of the full line, even when
    // its ends are INT_MIN and INT_MAX and their distance does not fit in an int.
    CRect clip;
    Rows picture;
};

// An 8 x 5 bitmap of '.'; the line in '#'. The end point is not drawn.
const LineCase kLineCases[] = {
    {"Horizontal",
     CPoint(1, 1),
     CPoint(5, 1),
     CRect(0, 0, 8, 5),
     {"........", ".####...", "........", "........", "........"}},
    {"HorizontalBackwards",
     CPoint(5, 1),
     CPoint(1, 1),
     CRect(0, 0, 8, 5),
     {"........", "..####..", "........", "........", "........"}},
    {"Vertical",
     CPoint(2, 0),
     CPoint(2, 4),
     CRect(0, 0, 8, 5),
     {"..#.....", "..#.....", "..#.....", "..#.....", "........"}},
    {"Diagonal",
     CPoint(0, 0),
     CPoint(4, 4),
     CRect(0, 0, 8, 5),
     {"#.......", ".#......", "..#.....", "...#....", "........"}},
    {"ShallowSlope",
     CPoint(0, 0),
     CPoint(6, 3),
     CRect(0, 0, 8, 5),
     {"#.......", ".##.....", "...##...", ".....#..", "........"}},
    {"ShallowSlopeBackwards",
     CPoint(6, 3),
     CPoint(0, 0),
     CRect(0, 0, 8, 5),
     {".#......", "..##....", "....##..", "......#.", "........"}},
    {"SteepSlope",
     CPoint(7, 0),
     CPoint(5, 4),
     CRect(0, 0, 8, 5),
     {".......#", "......#.", "......#.", ".....#..", "........"}},
    {"Empty",
     CPoint(3, 3),
     CPoint(3, 3),
     CRect(0, 0, 8, 5),
     {"........", "........", "........", "........", "........"}},
    {"Clipped",
     CPoint(0, 2),
     CPoint(8, 2),
     CRect(2, 0, 5, 5),
     {"........", "........", "..###...", "........", "........"}},
    {"BeyondTheBitmap",
     CPoint(-100, 3),
     CPoint(100, 3),
     CRect(-1000, -1000, 1000, 1000),
     {"........", "........", "........", "########", "........"}},
    {"OutsideTheBitmap",
     CPoint(-10, -1),
     CPoint(10, -1),
     CRect(-1000, -1000, 1000, 1000),
     {"........", "........", "........", "........", "........"}},
    {"ExtremeDiagonal",
     CPoint(INT_MIN, INT_MIN),
     CPoint(INT_MAX, INT_MAX),
     CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
     {"#.......", ".#......", "..#.....", "...#....", "....#..."}},
    {"ExtremeVerticalUp",
     CPoint(4, INT_MAX),
     CPoint(4, INT_MIN),
     CRect(0, 0, 8, 5),
     {"....#...", "....#...", "....#...", "....#...", "....#..."}},
    {"InvertedClip",
     CPoint(0, 2),
     CPoint(8, 2),
     CRect(8, 5, 0, 0),
     {"........", "........", "........", "........", "........"}},
};

// Pairs a line case with a bit depth.
class DrawLine : public testing::TestWithParam<std::tuple<LineCase, int>> {};

TEST_P(DrawLine, DrawsTheLinePixelsInsideClipAndBitmap) {
    const auto& [c, bitsPixel] = GetParam();
    CRDib dib;
    ASSERT_TRUE(MakeFilled(dib, 8, 5, bitsPixel, kBack));
    CRDibMonoAPI::DrawLine(&dib, CRLine(c.from, c.to), kInk, 1.0f, c.clip);
    EXPECT_EQ(Picture(dib, {{kBack, '.'}, {kInk, '#'}}), c.picture);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawLine,
                         testing::Combine(testing::ValuesIn(kLineCases), testing::Values(16, 24, 32)),
                         [](const testing::TestParamInfo<std::tuple<LineCase, int>>& info) {
                             // Gives names such as Diagonal_24.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(DrawLineBlend, TranslucentLineBlendsEachPixelOnce) {
    CRDib dib;
    ASSERT_TRUE(MakeFilled(dib, 6, 6, 24, RGB(0, 0, 0)));
    CRDibMonoAPI::DrawLine(&dib, CRLine(CPoint(0, 0), CPoint(5, 3)), RGB(255, 255, 255), 0.5f,
                           CRect(0, 0, 6, 6));
    int drawn = 0;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const COLORREF pixel = PixelAt(dib, x, y);
            // One blend of white at half opacity over black gives 128. A pixel visited twice would
            // be lighter and match neither colour.
            EXPECT_TRUE(pixel == RGB(0, 0, 0) || pixel == RGB(128, 128, 128)) << x << "," << y;
            if (pixel != RGB(0, 0, 0)) ++drawn;
        }
    }
    // From (0, 0) to (5, 3) the longer axis has 5 steps, and the end point is left out, so 5
    // pixels remain.
    EXPECT_EQ(drawn, 5);
}

TEST(DrawLineBlend, TickMarkOfSixteenPixels) {
    // A scale's tick: from (x, m - 8) to (x, m + 8) covers rows m - 8 .. m + 7.
    CRDib dib;
    ASSERT_TRUE(MakeFilled(dib, 3, 30, 24, kBack));
    // Here m is 15: the line runs from 15 - 8 = 7 to 15 + 8 = 23 and covers rows 7 to 22, sixteen
    // in all.
    CRDibMonoAPI::DrawLine(&dib, CRLine(CPoint(1, 7), CPoint(1, 23)), RGB(0, 250, 0), 1.0f,
                           CRect(0, 0, 3, 30));
    for (int y = 0; y < 30; ++y)
        EXPECT_EQ(PixelAt(dib, 1, y), y >= 7 && y < 23 ? RGB(0, 250, 0) : kBack) << y;
}

TEST(OutlinePadding, RowPaddingIsNeverWritten) {
    // At 24 bits these widths take 3, 6, 9 and 15 bytes, padded to 4, 8, 12 and 16, which leaves
    // 1, 2, 3 and 1 spare bytes. Width 4 would fill its 12 bytes exactly and have nothing to
    // check.
    for (const int width : {1, 2, 3, 5}) {
        CRDib dib;
        ASSERT_TRUE(dib.Create(CSize(width, 4), 24));
        FillPadding(dib, 0x5A);
        // Taken after the fill and before the drawing, as the state to compare with at the end.
        const std::vector<BYTE> padding = PaddingBytes(dib);
        // The clip reaches well past the bitmap, so the bitmap's own bounds have to stop the
        // drawing.
        const CRect all(-5, -5, 50, 50);
        for (const float opacity : {1.0f, 0.5f}) {
            CRDibMonoAPI::DrawBoxFrame(&dib, CRect(0, 0, width, 4), kInk, opacity, all);
            CRDibMonoAPI::DrawEdge(&dib, CRect(0, 0, width, 4), true, kInk, opacity, all);
            CRDibMonoAPI::DrawLine(&dib, CRLine(CPoint(-3, 1), CPoint(40, 1)), kInk, opacity, all);
            // Runs down the last column, whose pixels lie directly before the padding.
            CRDibMonoAPI::DrawLine(&dib, CRLine(CPoint(width - 1, -3), CPoint(width - 1, 40)), kInk, opacity,
                                   all);
        }
        EXPECT_EQ(PaddingBytes(dib), padding) << width;
    }
}

}  // namespace
