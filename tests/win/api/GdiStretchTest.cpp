// StretchDIBits and BitBlt: the nearest and area-average filters at the
// framework's scales, orientation and mirroring, the world transform path,
// clipping and copies between DCs.
#include "support/GdiTestSupport.h"

#include <algorithm>
#include <vector>

using namespace gditest;

namespace {

// A 32-bit DIB image held in memory, written top-down by picture row.
class SourceDib {
public:
    // The sign of the height in the header carries the orientation, so it must agree with
    // m_topDown, which Set uses to find rows. The pixel buffer has padded rows and starts zeroed:
    // a 24-bit image one pixel wide takes 4 bytes a row.
    SourceDib(int width, int height, int bits = 32, bool topDown = false)
        : m_width(width),
          m_height(height),
          m_bitCount(bits),
          m_topDown(topDown),
          m_info(MakeDibInfo(width, topDown ? -height : height, bits)),
          m_bits(static_cast<size_t>(StrideOf(width, bits)) * height) {}

    // Takes y as a picture row and turns it into a memory row: with height 4 and bottom-up order,
    // y = 0 goes to row 3. It writes blue, green and red as whole bytes, so the depth must be 24
    // or 32, and the fourth byte of a 32-bit pixel stays 0. Coordinates aren't checked.
    void Set(int x, int y, COLORREF c) {
        const int row = m_topDown ? y : m_height - 1 - y;
        uint8_t* p =
            m_bits.data() + static_cast<size_t>(row) * StrideOf(m_width, m_bitCount) + x * (m_bitCount / 8);
        p[0] = GetBValue(c);
        p[1] = GetGValue(c);
        p[2] = GetRValue(c);
    }
    // The pointer refers to this object's own buffer, so it is good as long as the object lives.
    const void* Bits() const { return m_bits.data(); }
    const BITMAPINFO* Info() const { return &m_info; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width;
    int m_height;
    int m_bitCount;
    bool m_topDown;
    BITMAPINFO m_info;
    std::vector<uint8_t> m_bits;
};

// The value must lie in 0..255, because RGB keeps just the low byte of each component.
COLORREF Grey(int v) {
    return RGB(v, v, v);
}

// One row of greys stretched horizontally: the table gives the expected
// destination row, hand-computed. HALFTONE averages the source area under
// each destination pixel (at 1.5: pixel 1 covers [2/3, 4/3) of the source,
// half grey 0 and half grey 40).
struct RowCase {
    const char* name;
    int mode;
    int destWidth;
    // Holds one grey per destination pixel. The test indexes it up to destWidth, so it needs at
    // least that many entries.
    std::vector<int> expected;
};

class StretchRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(StretchRowTest, MatchesHandComputedRow) {
    const RowCase& c = GetParam();
    SourceDib source(4, 1);
    const int greys[] = {0, 40, 80, 120};
    for (int x = 0; x < 4; ++x) source.Set(x, 0, Grey(greys[x]));
    // The canvas is wider than the largest destWidth, 8, so there is a magenta pixel to the right
    // to check. Magenta isn't a grey and can't be mistaken for a result.
    DibCanvas canvas(10, 1, 24, false, RGB(255, 0, 255));
    SetStretchBltMode(canvas.Dc(), c.mode);
    // The expected result is the number of scan lines copied, 1 for this one-row source.
    EXPECT_EQ(StretchDIBits(canvas.Dc(), 0, 0, c.destWidth, 1, 0, 0, 4, 1, source.Bits(), source.Info(),
                            DIB_RGB_COLORS, SRCCOPY),
              1);
    for (int x = 0; x < c.destWidth; ++x) EXPECT_EQ(canvas.Pixel(x, 0), Grey(c.expected[x])) << "x = " << x;
    EXPECT_EQ(canvas.Pixel(c.destWidth, 0), RGB(255, 0, 255)) << "nothing right of the destination";
}

// The nearest rows follow from the pixel centres: at 1.5, destination pixel 1 has its centre at
// 1.5 * 4 / 6 = 1.0, source pixel 1, grey 40. When halving, BLACKONWHITE combines each pair with
// AND (80 & 120 = 80) and WHITEONBLACK with OR (80 | 120 = 120), while HALFTONE takes the mean,
// 100.
INSTANTIATE_TEST_SUITE_P(
    Scales, StretchRowTest,
    ::testing::Values(RowCase{"Nearest1_0", COLORONCOLOR, 4, {0, 40, 80, 120}},
                      RowCase{"Halftone1_0", HALFTONE, 4, {0, 40, 80, 120}},
                      RowCase{"Nearest1_5", COLORONCOLOR, 6, {0, 40, 40, 80, 120, 120}},
                      RowCase{"Halftone1_5", HALFTONE, 6, {0, 20, 40, 80, 100, 120}},
                      RowCase{"Nearest2_0", COLORONCOLOR, 8, {0, 0, 40, 40, 80, 80, 120, 120}},
                      RowCase{"Halftone2_0", HALFTONE, 8, {0, 0, 40, 40, 80, 80, 120, 120}},
                      RowCase{"NearestHalf", COLORONCOLOR, 2, {40, 120}},
                      RowCase{"HalftoneHalf", HALFTONE, 2, {20, 100}},
                      RowCase{"HalftoneQuarter", HALFTONE, 1, {60}},
                      RowCase{"BlackOnWhiteHalf", BLACKONWHITE, 2, {0, 80}},
                      RowCase{"WhiteOnBlackHalf", WHITEONBLACK, 2, {40, 120}},
                      RowCase{"BlackOnWhite2_0", BLACKONWHITE, 8, {0, 0, 40, 40, 80, 80, 120, 120}}),
    [](const auto& info) { return std::string(info.param.name); });

// A 4 x 4 picture whose red grows by 10 to the right and 60 downwards and
// whose green runs the other way, so rows, columns and channels all show.
void PaintGradient(SourceDib& source) {
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) source.Set(x, y, RGB(10 * x + 60 * y, 230 - 10 * x - 60 * y, 7));
}

TEST(StretchDibits, HalftoneHalvingAveragesEachTwoByTwoBlock) {
    SourceDib source(4, 4);
    PaintGradient(source);
    DibCanvas canvas(2, 2);
    SetStretchBltMode(canvas.Dc(), HALFTONE);
    StretchDIBits(canvas.Dc(), 0, 0, 2, 2, 0, 0, 4, 4, source.Bits(), source.Info(), DIB_RGB_COLORS, SRCCOPY);
    // Block means: red 10 * 0.5 + 60 * 0.5 = 35 at the top left, and so on.
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(35, 195, 7));
    EXPECT_EQ(canvas.Pixel(1, 0), RGB(55, 175, 7));
    EXPECT_EQ(canvas.Pixel(0, 1), RGB(155, 75, 7));
    // The bottom right block averages columns 2 and 3 and rows 2 and 3: red is 10 * 2.5 + 60 * 2.5
    // = 175 and green is 230 - 175 = 55.
    EXPECT_EQ(canvas.Pixel(1, 1), RGB(175, 55, 7));
}

// At exactly 2.0 each destination pixel lies within a single source pixel, so the area average has
// one contributor and must equal the nearest result.
TEST(StretchDibits, HalftoneScaleUpByTwoEqualsNearest) {
    SourceDib source(4, 4);
    PaintGradient(source);
    DibCanvas nearest(8, 8), halftone(8, 8);
    SetStretchBltMode(nearest.Dc(), COLORONCOLOR);
    SetStretchBltMode(halftone.Dc(), HALFTONE);
    for (HDC dc : {nearest.Dc(), halftone.Dc()})
        StretchDIBits(dc, 0, 0, 8, 8, 0, 0, 4, 4, source.Bits(), source.Info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(nearest.Snapshot(), halftone.Snapshot());
    // Comparing the two canvases alone would also pass if both were wrong in the same way. Pixel
    // (3, 5) halves to source (1, 2), which has red 130 and green 100.
    EXPECT_EQ(nearest.Pixel(3, 5), RGB(10 * 1 + 60 * 2, 230 - 10 - 120, 7));
}

// A flat colour survives only if the filter's weights add up to exactly one after rounding. The
// widths shrink and enlarge 7 columns by uneven ratios while 5 rows grow to 7, so an error of one
// step in any channel would be counted.
TEST(StretchDibits, FlatAreasKeepTheirColourAtEveryScale) {
    SourceDib source(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) source.Set(x, y, RGB(201, 13, 99));
    for (int destWidth : {3, 5, 9, 11, 13, 20}) {
        DibCanvas canvas(destWidth, 7);
        SetStretchBltMode(canvas.Dc(), HALFTONE);
        StretchDIBits(canvas.Dc(), 0, 0, destWidth, 7, 0, 0, 7, 5, source.Bits(), source.Info(),
                      DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(canvas.CountPixels([](COLORREF c) { return c != RGB(201, 13, 99); }), 0) << destWidth;
    }
}

// The source y of a bottom-up DIB counts from its bottom row, that of a
// top-down DIB from its top row; the picture is upright either way.
struct OrientationCase {
    bool topDown;
    int sourceY;
    // The source row, counted from the top of the picture, that must appear in destination row 0.
    int firstPictureRow;
};

class StretchOrientationTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(StretchOrientationTest, SourceRowsAreCountedAsWindowsDoes) {
    const OrientationCase c = GetParam();
    SourceDib source(1, 4, 24, c.topDown);
    // The rows are grey 0, 50, 100 and 150, so a grey names its picture row.
    for (int y = 0; y < 4; ++y) source.Set(0, y, Grey(y * 50));
    DibCanvas canvas(1, 2);
    StretchDIBits(canvas.Dc(), 0, 0, 1, 2, 0, c.sourceY, 1, 2, source.Bits(), source.Info(), DIB_RGB_COLORS,
                  SRCCOPY);
    EXPECT_EQ(canvas.Pixel(0, 0), Grey(c.firstPictureRow * 50));
    EXPECT_EQ(canvas.Pixel(0, 1), Grey((c.firstPictureRow + 1) * 50));
}

// For a two-row part of the four-row bottom-up image the first picture row is 4 - 2 - sourceY, so
// 0 gives 2 and 2 gives 0. The case with sourceY 1 gives 1 either way. Top-down uses sourceY as it
// is.
INSTANTIATE_TEST_SUITE_P(Orientations, StretchOrientationTest,
                         ::testing::Values(OrientationCase{false, 0, 2}, OrientationCase{false, 2, 0},
                                           OrientationCase{false, 1, 1}, OrientationCase{true, 0, 0},
                                           OrientationCase{true, 2, 2}));

TEST(StretchDibits, TheFrameworkCopyOfABottomUpBitmapIsUpright) {
    // CRDib's call: source y = bitmap height - source bottom.
    SourceDib source(2, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) source.Set(x, y, RGB(x * 100, y * 100, 0));
    DibCanvas canvas(2, 2);
    const RECT src{0, 1, 2, 3};
    // With a source bottom of 3 the y becomes 0, the lowest two rows of the picture, which are
    // rows 1 and 2.
    StretchDIBits(canvas.Dc(), 0, 0, 2, 2, src.left, 3 - src.bottom, 2, 2, source.Bits(), source.Info(),
                  DIB_RGB_COLORS, SRCCOPY);
    // The top left pixel comes from source (0, 1) and the bottom right from (1, 2), so a flip or a
    // shift by one row changes both.
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(0, 100, 0));
    EXPECT_EQ(canvas.Pixel(1, 1), RGB(100, 200, 0));
}

struct MirrorCase {
    const char* name;
    // With a negative width the x is the far edge: 4 with -4 covers the same pixels 0..3 as 0 with
    // 4.
    int destX, destWidth, sourceX, sourceWidth;
    std::vector<int> expected;
};

class StretchMirrorTest : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(StretchMirrorTest, OppositeSignsMirror) {
    const MirrorCase& c = GetParam();
    SourceDib source(4, 1);
    for (int x = 0; x < 4; ++x) source.Set(x, 0, Grey(x * 40));
    // The background of 255 is brighter than any source grey, the highest being 120, so a pixel
    // left unpainted is noticed.
    DibCanvas canvas(4, 1, 32, true, Grey(255));
    StretchDIBits(canvas.Dc(), c.destX, 0, c.destWidth, 1, c.sourceX, 0, c.sourceWidth, 1, source.Bits(),
                  source.Info(), DIB_RGB_COLORS, SRCCOPY);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.Pixel(x, 0), Grey(c.expected[x])) << x;
}

// One negative width reverses the row. Two cancel each other, so BothNegative must give the plain
// order.
INSTANTIATE_TEST_SUITE_P(Signs, StretchMirrorTest,
                         ::testing::Values(MirrorCase{"Plain", 0, 4, 0, 4, {0, 40, 80, 120}},
                                           MirrorCase{"NegativeDest", 4, -4, 0, 4, {120, 80, 40, 0}},
                                           MirrorCase{"NegativeSource", 0, 4, 4, -4, {120, 80, 40, 0}},
                                           MirrorCase{"BothNegative", 4, -4, 4, -4, {0, 40, 80, 120}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StretchDibits, VerticalMirrorWithNegativeDestHeight) {
    SourceDib source(1, 3, 32, true);
    for (int y = 0; y < 3; ++y) source.Set(0, y, Grey(y * 100));
    DibCanvas canvas(1, 3);
    // Starting at 3 and going up by 3 covers rows 0..2 in reverse, so source row 2, grey 200,
    // lands on top.
    StretchDIBits(canvas.Dc(), 0, 3, 1, -3, 0, 0, 1, 3, source.Bits(), source.Info(), DIB_RGB_COLORS,
                  SRCCOPY);
    EXPECT_EQ(canvas.Pixel(0, 0), Grey(200));
    EXPECT_EQ(canvas.Pixel(0, 2), Grey(0));
}

// Under a world transform the destination rectangle maps through it; with
// HALFTONE a scale of 1.5 gives the averaged row in both device rows.
struct TransformCase {
    const char* name;
    FLOAT scale;
    int mode;
    int destX;
    std::vector<int> expected;  // device row from device x = 0
};

class StretchTransformTest : public ::testing::TestWithParam<TransformCase> {};

TEST_P(StretchTransformTest, DestinationMapsThroughTheWorldTransform) {
    const TransformCase& c = GetParam();
    SourceDib source(4, 1);
    for (int x = 0; x < 4; ++x) source.Set(x, 0, Grey(x * 40));
    DibCanvas canvas(12, 4, 32, true, Grey(255));
    // The result of SetGraphicsMode is the previous mode. The transform on the following lines is
    // accepted in advanced mode only, hence the ASSERT.
    ASSERT_EQ(SetGraphicsMode(canvas.Dc(), GM_ADVANCED), GM_COMPATIBLE);
    const XFORM xf{c.scale, 0, 0, c.scale, 0, 0};
    ASSERT_TRUE(SetWorldTransform(canvas.Dc(), &xf));
    SetStretchBltMode(canvas.Dc(), c.mode);
    StretchDIBits(canvas.Dc(), c.destX, 0, 4, 1, 0, 0, 4, 1, source.Bits(), source.Info(), DIB_RGB_COLORS,
                  SRCCOPY);
    // Both scales in the table give two device rows: 1.5 + 0.5 and 2.0 + 0.5 both truncate to 2.
    const int rows = static_cast<int>(c.scale + 0.5f);
    for (int y = 0; y < rows; ++y)
        for (size_t x = 0; x < c.expected.size(); ++x)
            EXPECT_EQ(canvas.Pixel(static_cast<int>(x), y), Grey(c.expected[x])) << x << "," << y;
    EXPECT_EQ(canvas.Pixel(0, rows), Grey(255)) << "no row below the mapped rectangle";
}

// The destination x is logical: in Nearest2_0 a destX of 1 starts at device column 2, hence the
// two leading 255 entries. At 1.5 the four logical units become six device pixels.
INSTANTIATE_TEST_SUITE_P(
    Scales, StretchTransformTest,
    ::testing::Values(
        TransformCase{"Nearest2_0", 2.0f, COLORONCOLOR, 1, {255, 255, 0, 0, 40, 40, 80, 80, 120, 120, 255}},
        TransformCase{"Halftone2_0", 2.0f, HALFTONE, 0, {0, 0, 40, 40, 80, 80, 120, 120, 255}},
        TransformCase{"Halftone1_5", 1.5f, HALFTONE, 0, {0, 20, 40, 80, 100, 120, 255}},
        TransformCase{"Nearest1_5", 1.5f, COLORONCOLOR, 0, {0, 40, 40, 80, 120, 120, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StretchDibits, ClipRectanglesAreInDeviceCoordinates) {
    SourceDib source(4, 1);
    for (int x = 0; x < 4; ++x) source.Set(x, 0, Grey(x * 40));
    DibCanvas canvas(8, 2, 32, true, Grey(255));
    SetGraphicsMode(canvas.Dc(), GM_ADVANCED);
    const XFORM xf{2, 0, 0, 2, 0, 0};
    SetWorldTransform(canvas.Dc(), &xf);
    // Logical (0, 0, 2, 1) is device (0, 0, 4, 2).
    EXPECT_EQ(IntersectClipRect(canvas.Dc(), 0, 0, 2, 1), SIMPLEREGION);
    StretchDIBits(canvas.Dc(), 0, 0, 4, 1, 0, 0, 4, 1, source.Bits(), source.Info(), DIB_RGB_COLORS, SRCCOPY);
    // Device column 3 belongs to source pixel 3 / 2 = 1, grey 40. Column 4 would have been grey
    // 80, but lies just outside the clip.
    EXPECT_EQ(canvas.Pixel(3, 1), Grey(40));
    EXPECT_EQ(canvas.Pixel(4, 0), Grey(255));
    EXPECT_EQ(canvas.InkBounds(Grey(255)).right, 4);
}

// A part of a stretch, against the same part of the whole stretch. A part
// whose ends fall on whole pixels of both sides, stretched on its own, gives
// the whole stretch's pixels except next to its inner ends, where the filter
// misses the neighbours beyond them: on coarse grids (2.0, 1.5, 1.25, 0.5)
// wherever it begins, on finer ones (1.3: ten source pixels on thirteen)
// when it begins where the whole begins. The host window's scaled copy cuts
// its tiles so.
void PaintNoise(SourceDib& source) {
    unsigned seed = 12345;
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            source.Set(x, y, RGB((seed >> 8) & 255, (seed >> 16) & 255, (seed >> 24) & 255));
        }
}

struct PartCase {
    const char* name;
    int mode;
    int destWidth, destHeight;  // of a 160 x 120 source
    // Every edge of the part must scale to a whole destination pixel, which the test asserts
    // before it draws.
    RECT part;                  // in the source, on whole pixels of both sides
};

class StretchPartTest : public ::testing::TestWithParam<PartCase> {};

TEST_P(StretchPartTest, MatchesTheWholeAwayFromItsInnerEnds) {
    const PartCase& c = GetParam();
    // Maps the part to the destination with integer division. For Halftone1_5 columns 40..100
    // become 40 * 240 / 160 = 60 up to 150.
    const RECT dest{c.part.left * c.destWidth / 160, c.part.top * c.destHeight / 120,
                    c.part.right * c.destWidth / 160, c.part.bottom * c.destHeight / 120};
    // Multiplying back proves that the divisions had no remainder. A rounded edge would shift the
    // part against the whole, and the pixel comparison would mean nothing.
    ASSERT_EQ(dest.left * 160, c.part.left * c.destWidth);
    ASSERT_EQ(dest.top * 120, c.part.top * c.destHeight);
    ASSERT_EQ(dest.right * 160, c.part.right * c.destWidth);
    ASSERT_EQ(dest.bottom * 120, c.part.bottom * c.destHeight);
    SourceDib source(160, 120, 24);
    PaintNoise(source);
    DibCanvas whole(c.destWidth, c.destHeight);
    SetStretchBltMode(whole.Dc(), c.mode);
    StretchDIBits(whole.Dc(), 0, 0, c.destWidth, c.destHeight, 0, 0, 160, 120, source.Bits(), source.Info(),
                  DIB_RGB_COLORS, SRCCOPY);
    // The canvas is exactly the size of the part, so its pixel (0, 0) corresponds to (dest.left,
    // dest.top) in the whole.
    DibCanvas part(dest.right - dest.left, dest.bottom - dest.top);
    SetStretchBltMode(part.Dc(), c.mode);
    // Source rows of a bottom-up DIB count from its last row.
    StretchDIBits(part.Dc(), 0, 0, part.Width(), part.Height(), c.part.left, 120 - c.part.bottom,
                  c.part.right - c.part.left, c.part.bottom - c.part.top, source.Bits(), source.Info(),
                  DIB_RGB_COLORS, SRCCOPY);
    // Two source pixels on the device from an inner end.
    const int nearX = (2 * c.destWidth + 159) / 160, nearY = (2 * c.destHeight + 119) / 120;
    for (int y = dest.top; y < dest.bottom; ++y)
        for (int x = dest.left; x < dest.right; ++x) {
            // A side counts as inner when the whole stretch continues beyond it. The Corner case
            // ends at the destination's right and bottom, so its pixels are compared right up to
            // those two edges.
            const bool nearInnerEnd = (dest.left > 0 && x < dest.left + nearX) ||
                                      (dest.top > 0 && y < dest.top + nearY) ||
                                      (dest.right < c.destWidth && x >= dest.right - nearX) ||
                                      (dest.bottom < c.destHeight && y >= dest.bottom - nearY);
            if (nearInnerEnd) continue;
            ASSERT_EQ(part.Pixel(x - dest.left, y - dest.top), whole.Pixel(x, y)) << x << "," << y;
        }
}

// The Leading cases begin at 0, 0, as the finer grids require: at 1.3, 130 source columns end at
// 169 and 90 rows at 117. Nearest1_3 may begin at 30, which maps to 39, because that filter picks
// single pixels and doesn't weigh neighbours.
INSTANTIATE_TEST_SUITE_P(Parts, StretchPartTest,
                         ::testing::Values(PartCase{"Halftone1_5", HALFTONE, 240, 180, {40, 30, 100, 90}},
                                           PartCase{"Halftone1_5Corner", HALFTONE, 240, 180, {100, 60, 160, 120}},
                                           PartCase{"Halftone2_0", HALFTONE, 320, 240, {7, 5, 47, 91}},
                                           PartCase{"Halftone1_25", HALFTONE, 200, 150, {40, 32, 120, 88}},
                                           PartCase{"Halftone0_5", HALFTONE, 80, 60, {20, 30, 100, 60}},
                                           PartCase{"Halftone1_3Leading", HALFTONE, 208, 156, {0, 0, 130, 90}},
                                           PartCase{"Halftone1_1Leading", HALFTONE, 176, 132, {0, 0, 150, 110}},
                                           PartCase{"Nearest1_3", COLORONCOLOR, 208, 156, {30, 20, 130, 90}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Clipping a stretch keeps the whole stretch's pixels in what it lets through.
TEST(StretchDibits, AClippedHalftoneStretchKeepsTheWholeStretchsPixels) {
    SourceDib source(40, 30, 24);
    PaintNoise(source);
    DibCanvas whole(60, 45), clipped(60, 45);
    for (HDC dc : {whole.Dc(), clipped.Dc()}) SetStretchBltMode(dc, HALFTONE);
    // The clip's left edge, 10, is 6.67 in source pixels, so it cuts through a source pixel.
    // Restarting the filter at the clip would give other averages there.
    IntersectClipRect(clipped.Dc(), 10, 8, 37, 29);
    for (HDC dc : {whole.Dc(), clipped.Dc()})
        StretchDIBits(dc, 0, 0, 60, 45, 0, 0, 40, 30, source.Bits(), source.Info(), DIB_RGB_COLORS, SRCCOPY);
    // The loop covers the clip rectangle alone. This test makes no claim about the pixels outside
    // it.
    for (int y = 8; y < 29; ++y)
        for (int x = 10; x < 37; ++x) ASSERT_EQ(clipped.Pixel(x, y), whole.Pixel(x, y)) << x << "," << y;
}

// Destinations and sources far beyond the bitmap: only the bitmap's own
// pixels change (the sanitizer build catches any write outside it).
struct ExtremeCase {
    const char* name;
    int destX, destY, destW, destH, srcX, srcY, srcW, srcH;
    bool drawsSomething;
};

// Pairs each rectangle with a stretch mode, as the filters may reach their bounds in different
// ways.
class StretchExtremeTest : public ::testing::TestWithParam<std::tuple<ExtremeCase, int>> {};

TEST_P(StretchExtremeTest, StaysInsideTheBitmap) {
    const auto& [c, mode] = GetParam();
    SourceDib source(4, 4);
    PaintGradient(source);
    // The gradient has blue 7 throughout, which averaging or combining with AND doesn't change, so
    // no painted pixel can equal this background with blue 3.
    DibCanvas canvas(3, 3, 24, false, RGB(1, 2, 3));
    SetStretchBltMode(canvas.Dc(), mode);
    StretchDIBits(canvas.Dc(), c.destX, c.destY, c.destW, c.destH, c.srcX, c.srcY, c.srcW, c.srcH,
                  source.Bits(), source.Info(), DIB_RGB_COLORS, SRCCOPY);
    const int changed = canvas.CountPixels([](COLORREF p) { return p != RGB(1, 2, 3); });
    EXPECT_EQ(changed > 0, c.drawsSomething);
}

// HugeDest starts at (2, 2) and so shows in just one pixel of the 3 x 3 canvas. HugeShrink
// squeezes two million source pixels into one, whose centre falls at source (0, 2), inside the
// image, so that even the nearest filter draws. FarLeft ends at -99990, well off the canvas.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, StretchExtremeTest,
    ::testing::Combine(
        ::testing::Values(ExtremeCase{"Overhanging", -1, -1, 5, 5, -1, -1, 6, 6, true},
                          ExtremeCase{"HugeDest", 2, 2, 1000000, 1000000, 0, 0, 4, 4, true},
                          ExtremeCase{"FarLeft", -100000, 0, 10, 3, 0, 0, 4, 4, false},
                          ExtremeCase{"SourceOutside", 0, 0, 3, 3, 100, 100, 4, 4, false},
                          ExtremeCase{"HugeShrink", 0, 0, 1, 1, -1000000, -999998, 2000000, 2000000, true},
                          ExtremeCase{"MirroredHuge", 1000000, 0, -1000000, 3, 0, 0, 4, 4, true}),
        ::testing::Values(COLORONCOLOR, HALFTONE, BLACKONWHITE)),
    [](const auto& info) {
        // The mode number is appended because a rectangle's name alone would occur once for each
        // of the three modes, and test names must be unique.
        return std::string(std::get<0>(info.param).name) + std::to_string(std::get<1>(info.param));
    });

// Each call has one thing wrong: no DC, no pixels, no header, and last a source width of 0, for
// which no scale exists. All must return 0.
TEST(StretchDibits, RefusesBadArguments) {
    SourceDib source(2, 2);
    DibCanvas canvas(2, 2);
    EXPECT_EQ(
        StretchDIBits(nullptr, 0, 0, 2, 2, 0, 0, 2, 2, source.Bits(), source.Info(), DIB_RGB_COLORS, SRCCOPY),
        0);
    EXPECT_EQ(
        StretchDIBits(canvas.Dc(), 0, 0, 2, 2, 0, 0, 2, 2, nullptr, source.Info(), DIB_RGB_COLORS, SRCCOPY),
        0);
    EXPECT_EQ(
        StretchDIBits(canvas.Dc(), 0, 0, 2, 2, 0, 0, 2, 2, source.Bits(), nullptr, DIB_RGB_COLORS, SRCCOPY),
        0);
    EXPECT_EQ(StretchDIBits(canvas.Dc(), 0, 0, 2, 2, 0, 0, 0, 2, source.Bits(), source.Info(), DIB_RGB_COLORS,
                            SRCCOPY),
              0);
}

TEST(StretchDibits, StretchModeAndBrushOriginAreKept) {
    DibCanvas canvas(1, 1);
    EXPECT_EQ(GetStretchBltMode(canvas.Dc()), BLACKONWHITE);
    EXPECT_EQ(SetStretchBltMode(canvas.Dc(), HALFTONE), BLACKONWHITE);
    EXPECT_EQ(GetStretchBltMode(canvas.Dc()), HALFTONE);
    // An unknown mode returns 0 and, as the next line checks, leaves HALFTONE in force.
    EXPECT_EQ(SetStretchBltMode(canvas.Dc(), 9), 0);
    EXPECT_EQ(GetStretchBltMode(canvas.Dc()), HALFTONE);
    // The -1 values show that the call really stored the former origin, 0, 0 for a new DC.
    POINT previous{-1, -1};
    EXPECT_TRUE(SetBrushOrgEx(canvas.Dc(), 3, 4, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 0);
    // The caller may pass null when the former origin isn't wanted. The origin is read back below
    // to confirm the change from 3, 4.
    EXPECT_TRUE(SetBrushOrgEx(canvas.Dc(), 0, 0, nullptr));
    POINT now{-1, -1};
    EXPECT_TRUE(GetBrushOrgEx(canvas.Dc(), &now));
    EXPECT_EQ(now.x, 0);
    EXPECT_EQ(GetStretchBltMode(nullptr), 0);
}

// The unscaled copy of 24-bit rows to a 32-bit surface (every frame's copy
// to its window) takes pixels in wide groups: each row length and start
// lands every pixel, and reads nothing past the row (the source here is
// exactly one row, so a read past it is outside the image).
TEST(StretchDibits, UnscaledWideningKeepsEveryPixelAtEveryLengthAndStart) {
    for (int width = 1; width <= 70; ++width) {
        SourceDib source(width, 1, 24);
        // Red and blue grow with x and green falls, so each pixel of a row is unique and a shift
        // by one shows. The largest blue is 69 * 3 = 207, within a byte.
        for (int x = 0; x < width; ++x) source.Set(x, 0, RGB(x, 255 - x, x * 3));
        // The starts 0 to 3 put the first source byte at offsets 0, 3, 6 and 9, which gives each
        // alignment within four bytes. The min keeps at least one pixel to copy.
        for (int start = 0; start < std::min(width, 4); ++start) {
            const int count = width - start;
            // One spare pixel on either side of the copy stays at the background colour unless a
            // wide write runs over.
            DibCanvas dest(count + 2, 1, 32, true, RGB(1, 2, 3));
            ASSERT_EQ(StretchDIBits(dest.Dc(), 1, 0, count, 1, start, 0, count, 1, source.Bits(), source.Info(),
                                    DIB_RGB_COLORS, SRCCOPY),
                      1);
            EXPECT_EQ(dest.Pixel(0, 0), RGB(1, 2, 3));
            EXPECT_EQ(dest.Pixel(count + 1, 0), RGB(1, 2, 3));
            for (int x = 0; x < count; ++x)
                ASSERT_EQ(dest.Pixel(x + 1, 0), RGB(start + x, 255 - start - x, (start + x) * 3))
                    << "width " << width << " start " << start << " pixel " << x;
        }
    }
}

TEST(BitBlt, CopiesBetweenMemoryDcsOfDifferentDepths) {
    DibCanvas source(3, 2, 24, false);
    // The rest of the source keeps the canvas's default white, which the check at dest (1, 1)
    // relies on.
    source.SetPixel(2, 1, RGB(9, 8, 7));
    DibCanvas dest(4, 4, 32, true, RGB(0, 0, 0));
    EXPECT_TRUE(BitBlt(dest.Dc(), 1, 1, 3, 2, source.Dc(), 0, 0, SRCCOPY));
    // Source (2, 1) moves by the destination corner (1, 1) to (3, 2).
    EXPECT_EQ(dest.Pixel(3, 2), RGB(9, 8, 7));
    EXPECT_EQ(dest.Pixel(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(dest.Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(dest.InkBounds(RGB(0, 0, 0)).left, 1);
}

TEST(BitBlt, OverlappingCopyInsideOneBitmapScrolls) {
    DibCanvas canvas(6, 1, 32, true);
    for (int x = 0; x < 6; ++x) canvas.SetPixel(x, 0, Grey(x * 10));
    // Source columns 0..4 overlap destination columns 1..5. The result must be as if the source
    // had been read first: copying in place from left to right would spread pixel 0 over the whole
    // row.
    EXPECT_TRUE(BitBlt(canvas.Dc(), 1, 0, 5, 1, canvas.Dc(), 0, 0, SRCCOPY));
    const int expected[] = {0, 0, 10, 20, 30, 40};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.Pixel(x, 0), Grey(expected[x])) << x;
}

TEST(BitBlt, ScaledDestinationStretches) {
    DibCanvas source(2, 1);
    source.SetPixel(0, 0, Grey(10));
    source.SetPixel(1, 0, Grey(20));
    DibCanvas dest(4, 2, 32, true, Grey(255));
    SetGraphicsMode(dest.Dc(), GM_ADVANCED);
    // The 2 x 1 logical rectangle becomes 4 x 2 device pixels, so BitBlt has to stretch: columns 0
    // and 1 show the first source pixel, 2 and 3 the second.
    const XFORM xf{2, 0, 0, 2, 0, 0};
    SetWorldTransform(dest.Dc(), &xf);
    BitBlt(dest.Dc(), 0, 0, 2, 1, source.Dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(dest.Pixel(1, 1), Grey(10));
    EXPECT_EQ(dest.Pixel(2, 1), Grey(20));
}

struct RopCase {
    const char* name;
    DWORD rop;
    COLORREF expected;
};

class BitBltRopTest : public ::testing::TestWithParam<RopCase> {};

TEST_P(BitBltRopTest, SourcelessOperations) {
    const RopCase& c = GetParam();
    DibCanvas canvas(3, 1, 32, true, RGB(10, 20, 30));
    // PATCOPY paints with the brush selected in the DC. The other three operations must ignore it,
    // so its colour must not appear in their results.
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ previous = SelectObject(canvas.Dc(), brush);
    // A null source DC is accepted here because none of these operations reads a source.
    EXPECT_TRUE(BitBlt(canvas.Dc(), 1, 0, 1, 1, nullptr, 0, 0, c.rop));
    EXPECT_EQ(canvas.Pixel(1, 0), c.expected);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(canvas.Pixel(2, 0), RGB(10, 20, 30));
    SelectObject(canvas.Dc(), previous);
    DeleteObject(brush);
}

// DstInvert turns each component into 255 minus itself: 10, 20, 30 become 245, 235, 225.
INSTANTIATE_TEST_SUITE_P(Rops, BitBltRopTest,
                         ::testing::Values(RopCase{"Blackness", BLACKNESS, RGB(0, 0, 0)},
                                           RopCase{"Whiteness", WHITENESS, RGB(255, 255, 255)},
                                           RopCase{"PatCopy", PATCOPY, RGB(1, 2, 3)},
                                           RopCase{"DstInvert", DSTINVERT, RGB(245, 235, 225)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BitBlt, SourceCopyNeedsASourceDc) {
    DibCanvas canvas(2, 2);
    // SRCCOPY does read a source, so the null DC that the sourceless operations accept makes this
    // call fail.
    EXPECT_FALSE(BitBlt(canvas.Dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 2, 2, canvas.Dc(), 0, 0, SRCCOPY));
}

}  // namespace

// An unscaled copy whose source reaches past the image on one side or
// another: every filter copies the image's pixels one for one and leaves the
// destination pixels without a source alone, at each source depth.
struct UnscaledCase {
    const char* name;
    int srcX, srcY;  // the 6x6 source rectangle's corner over the 4x4 image
};

// The tuple holds the offset, the source depth in bits and the stretch mode, in the order the test
// unpacks them.
class StretchUnscaledTest : public ::testing::TestWithParam<std::tuple<UnscaledCase, int, int>> {};

TEST_P(StretchUnscaledTest, CopiesTheImagePixelsOneForOne) {
    const auto& [c, bits, mode] = GetParam();
    SourceDib source(4, 4, bits, true);  // top-down: source rows counted from the top
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) source.Set(x, y, RGB(8 + 40 * x, 16 + 40 * y, 200));
    // The 6 x 6 destination starts at (1, 1) on an 8 x 8 canvas, which leaves a rim one pixel wide
    // to reveal stray writes.
    DibCanvas canvas(8, 8, 32, true, RGB(1, 2, 3));
    SetStretchBltMode(canvas.Dc(), mode);
    StretchDIBits(canvas.Dc(), 1, 1, 6, 6, c.srcX, c.srcY, 6, 6, source.Bits(), source.Info(), DIB_RGB_COLORS,
                  SRCCOPY);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Goes back from a canvas pixel to its source pixel: with srcX -2, canvas column 3 is
            // source column 0, and columns 1 and 2 have no source.
            const int sx = x - 1 + c.srcX, sy = y - 1 + c.srcY;
            // A pixel is expected to change only if it lies in the destination rectangle and its
            // source lies in the 4 x 4 image. Everything else keeps the background.
            const bool inside = x >= 1 && x < 7 && y >= 1 && y < 7 && sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
            const COLORREF expected = inside ? RGB(8 + 40 * sx, 16 + 40 * sy, 200) : RGB(1, 2, 3);
            ASSERT_EQ(canvas.Pixel(x, y), expected) << x << "," << y;
        }
}

// PastBottomRight starts at (1, 2), so source columns 1..3 and rows 2..3 land on canvas columns
// 1..3 and rows 1..2. Beyond starts at column 5 of a 4-column image, so the canvas must stay
// untouched.
INSTANTIATE_TEST_SUITE_P(
    Offsets, StretchUnscaledTest,
    ::testing::Combine(::testing::Values(UnscaledCase{"Inside", 0, 0}, UnscaledCase{"PastTopLeft", -2, -1},
                                         UnscaledCase{"PastBottomRight", 1, 2}, UnscaledCase{"Beyond", 5, 0}),
                       ::testing::Values(24, 32), ::testing::Values(COLORONCOLOR, HALFTONE)),
    [](const auto& info) {
        // Depth and mode both go into the name to keep it unique, with the underscore separating
        // the two numbers, as in Inside24_3 for COLORONCOLOR.
        return std::string(std::get<0>(info.param).name) + std::to_string(std::get<1>(info.param)) + "_" +
               std::to_string(std::get<2>(info.param));
    });
