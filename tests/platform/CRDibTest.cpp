// CRDib: creation and its failures, the memory layout (bottom-up rows,
// padding, byte order), pixel accessors and the copy to a device context.
#include "platform/CRDib.h"
#include "platform/CRDibTools.h"
#include "support/PictraTestSupport.h"

#include <afxwin.h>
#include <gtest/gtest.h>

#include <climits>
#include <vector>

using pictra_test::MakeFilled;
using pictra_test::PixelAt;

namespace {

// Tests the bitmap class from creation to copying. Table cases check which sizes and depths Create
// accepts, and that a refused or destroyed bitmap reports the same empty state as a new one.
// Further tests fix the memory layout that the accessors rely on: rows padded to four bytes,
// stored bottom-up, in blue, green, red order at 24 bits. DrawToDC is tested twice, first with a
// subclass that records the computed rectangles and then through GDI into a second bitmap. The
// last tests draw with GDI straight into the bitmap's own device context.
struct CreateCase {
    const char* name;
    CSize size;
    int bitsPixel;
    bool created;
};

// Besides plain bad values, the refused sizes include ones that only careful arithmetic catches.
// Two negative sides have a positive product. 65536 x 65536 at 24 bits needs 3 * 2^32 bytes, which
// is 0 in 32-bit arithmetic. INT_MAX x INT_MAX at 32 bits exceeds even a signed 64-bit integer.
// 16384 x 16385 at 32 bits fits in an int but is 65536 bytes over 1 GiB.
const CreateCase kCreateCases[] = {
    {"OnePixel24", CSize(1, 1), 24, true},
    {"Depth16", CSize(7, 3), 16, true},
    {"Depth32", CSize(7, 3), 32, true},
    {"WideRow", CSize(4000, 1), 24, true},
    {"TallColumn", CSize(1, 4000), 24, true},
    {"Depth8", CSize(4, 4), 8, false},
    {"Depth1", CSize(4, 4), 1, false},
    {"Depth0", CSize(4, 4), 0, false},
    {"Depth33", CSize(4, 4), 33, false},
    {"NegativeDepth", CSize(4, 4), -24, false},
    {"ZeroWidth", CSize(0, 4), 24, false},
    {"ZeroHeight", CSize(4, 0), 24, false},
    {"NegativeWidth", CSize(-4, 4), 24, false},
    {"NegativeHeight", CSize(4, -4), 24, false},
    {"BothNegative", CSize(-4, -4), 32, false},
    {"MostNegative", CSize(INT_MIN, INT_MIN), 24, false},
    {"RowBytesOverflowInt", CSize(INT_MAX, 1), 32, false},
    {"ProductOverflowInt", CSize(65536, 65536), 24, false},
    {"ProductOverflow64", CSize(INT_MAX, INT_MAX), 32, false},
    {"JustAboveOneGiB", CSize(16384, 16385), 32, false},
    {"HugeHeightOneColumn", CSize(1, INT_MAX), 24, false},
};

class CRDibCreate : public testing::TestWithParam<CreateCase> {};

// Create's return value, IsCreated and the getters have to tell the same story, so a caller may
// rely on any of them after a failure.
TEST_P(CRDibCreate, ReportsSuccessAndKeepsStateConsistent) {
    const CreateCase& c = GetParam();
    CRDib dib;
    EXPECT_EQ(dib.Create(c.size, c.bitsPixel), c.created);
    EXPECT_EQ(dib.IsCreated(), c.created);
    if (c.created) {
        EXPECT_EQ(dib.GetSize(), c.size);
        EXPECT_EQ(dib.GetBitsPixel(), c.bitsPixel);
        ASSERT_NE(dib.GetpBitmapInfo(), nullptr);
        EXPECT_EQ(dib.GetpBitmapInfo()->bmiHeader.biHeight, c.size.cy);  // positive: bottom-up
        EXPECT_EQ(dib.GetpBitmapInfo()->bmiHeader.biCompression, static_cast<DWORD>(BI_RGB));
        EXPECT_NE(dib.GetpCDC(), nullptr);
    } else {
        EXPECT_EQ(dib.GetSize(), CSize(0, 0));
        // 8 is what a bitmap without an image reports; it is not a depth that Create accepts.
        EXPECT_EQ(dib.GetBitsPixel(), 8);
        EXPECT_EQ(dib.GetLineBytes(), 0);
        EXPECT_EQ(dib.GetpBits(), nullptr);
        EXPECT_EQ(dib.GetpBitmapInfo(), nullptr);
        EXPECT_EQ(dib.GetpCDC(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CRDibCreate, testing::ValuesIn(kCreateCases),
                         [](const testing::TestParamInfo<CreateCase>& info) { return info.param.name; });

// The getters have to answer without an image: the pointers are null and the size is zero, so
// callers can test the result instead of calling IsCreated first.
TEST(CRDib, EmptyBitmapReportsNoImage) {
    CRDib dib;
    EXPECT_FALSE(dib.IsCreated());
    EXPECT_EQ(dib.GetSize(), CSize(0, 0));
    EXPECT_EQ(dib.GetBitsPixel(), 8);
    EXPECT_EQ(dib.GetpLine(0), nullptr);
    EXPECT_EQ(dib.GetpPixel24(0, 0), nullptr);
    EXPECT_EQ(dib.GetpCDC(), nullptr);
    dib.Destroy();  // harmless on an empty bitmap
    EXPECT_FALSE(dib.IsCreated());
}

TEST(CRDib, FailedCreateLeavesTheBitmapEmpty) {
    CRDib dib;
    ASSERT_TRUE(dib.Create(CSize(4, 4), 24));
    // A failed Create does not keep the earlier image. Pointers obtained from the 4 x 4 bitmap
    // must not be used after this call.
    EXPECT_FALSE(dib.Create(CSize(-1, 4), 24));
    EXPECT_FALSE(dib.IsCreated());
    EXPECT_EQ(dib.GetSize(), CSize(0, 0));
}

TEST(CRDib, CreateAgainReplacesTheImageWithZeroPixels) {
    CRDib dib;
    // Filled with a colour other than black, so leftover pixels would show up in the check for
    // zeros below.
    ASSERT_TRUE(MakeFilled(dib, 3, 3, 24, RGB(9, 9, 9)));
    ASSERT_TRUE(dib.Create(CSize(5, 2), 32));
    EXPECT_EQ(dib.GetSize(), CSize(5, 2));
    EXPECT_EQ(dib.GetBitsPixel(), 32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelAt(dib, x, y), RGB(0, 0, 0)) << x << "," << y;
    }
}

TEST(CRDib, DestroyEmptiesTheBitmap) {
    CRDib dib;
    ASSERT_TRUE(dib.Create(CSize(4, 4), 24));
    // Destroy takes the device context and the bitmap header along with the pixels, so pointers to
    // them must not be kept across it.
    dib.Destroy();
    EXPECT_FALSE(dib.IsCreated());
    EXPECT_EQ(dib.GetpCDC(), nullptr);
    EXPECT_EQ(dib.GetpBitmapInfo(), nullptr);
}

// DeleteImage takes the pointer by reference and compares it with the bitmap's own buffer. On a
// match it frees the image and sets the caller's pointer to null; otherwise it changes nothing.
TEST(CRDib, DeleteImageReleasesOnlyItsOwnPixels) {
    CRDib dib;
    ASSERT_TRUE(dib.Create(CSize(4, 4), 24));
    BYTE foreign[4] = {};
    // Points to an array on the stack, which must not be freed.
    BYTE* notOwned = foreign;
    dib.DeleteImage(notOwned);
    EXPECT_EQ(notOwned, foreign);
    EXPECT_TRUE(dib.IsCreated());

    BYTE* own = dib.GetpBits();
    // Releasing the pixels empties the whole bitmap, device context included, just as Destroy
    // does.
    dib.DeleteImage(own);
    EXPECT_EQ(own, nullptr);
    EXPECT_FALSE(dib.IsCreated());
    EXPECT_EQ(dib.GetpCDC(), nullptr);
}

struct LayoutCase {
    int width;
    int bitsPixel;
    // Row size rounded up to a multiple of four bytes. Width 5 at 24 bits needs 15 bytes and takes
    // 16; width 3 at 16 bits needs 6 and takes 8.
    int lineBytes;
};

const LayoutCase kLayoutCases[] = {
    {1, 24, 4}, {2, 24, 8}, {3, 24, 12}, {4, 24, 12}, {5, 24, 16}, {1, 16, 4},
    {2, 16, 4}, {3, 16, 8}, {5, 16, 12}, {1, 32, 4},  {3, 32, 12}, {5, 32, 20},
};

class CRDibLayout : public testing::TestWithParam<LayoutCase> {};

// Checks the computed row size against the real buffer. Moving one line down the picture means
// going back by GetLineBytes in memory, so code that walks the rows must not assume that addresses
// rise with y.
TEST_P(CRDibLayout, RowsArePaddedToFourBytesAndStoredBottomUp) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(CRDib::CalcLineBytes(c.width, c.bitsPixel), c.lineBytes);
    CRDib dib;
    ASSERT_TRUE(dib.Create(CSize(c.width, 3), c.bitsPixel));
    EXPECT_EQ(dib.GetLineBytes(), c.lineBytes);
    // The image size counts the padding: three full rows, not just the bytes of the pixels.
    EXPECT_EQ(dib.GetpBitmapInfo()->bmiHeader.biSizeImage, static_cast<DWORD>(c.lineBytes * 3));
    // Line y is row height - y - 1 of the buffer.
    EXPECT_EQ(dib.GetpLine(2), dib.GetpBits());
    EXPECT_EQ(dib.GetpLine(1), dib.GetpBits() + c.lineBytes);
    EXPECT_EQ(dib.GetpLine(0), dib.GetpBits() + 2 * c.lineBytes);
    // Lines outside 0 to height - 1 give null instead of an address next to the buffer.
    EXPECT_EQ(dib.GetpLine(3), nullptr);
    EXPECT_EQ(dib.GetpLine(-1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Widths, CRDibLayout, testing::ValuesIn(kLayoutCases));

TEST(CRDib, PixelAccessorsAddressTheirDepthOnly) {
    CRDib dib;
    ASSERT_TRUE(dib.Create(CSize(5, 3), 24));
    EXPECT_EQ(dib.GetpPixel24(0, 0), dib.GetpLine(0));
    // Column 4 at 3 bytes per pixel starts at byte 12 of its line.
    EXPECT_EQ(dib.GetpPixel24(4, 1), dib.GetpLine(1) + 12);
    // Column 5 would begin at byte 15, inside the 16-byte row but in its padding, so the check has
    // to use the width and not the row size.
    EXPECT_EQ(dib.GetpPixel24(5, 0), nullptr);
    EXPECT_EQ(dib.GetpPixel24(-1, 0), nullptr);
    EXPECT_EQ(dib.GetpPixel24(0, 3), nullptr);
    // The position is valid but the depth is not: an accessor for another pixel size returns null,
    // since its pointer would step through the row at the wrong stride.
    EXPECT_EQ(dib.GetpPixel32(0, 0), nullptr);
    EXPECT_EQ(dib.GetpPixel16(0, 0), nullptr);

    ASSERT_TRUE(dib.Create(CSize(5, 3), 32));
    // Column 3 at 4 bytes per pixel is byte 12. The cast lets the typed pixel pointer be compared
    // with the byte pointer of the line.
    EXPECT_EQ(reinterpret_cast<BYTE*>(dib.GetpPixel32(3, 2)), dib.GetpLine(2) + 12);
    ASSERT_TRUE(dib.Create(CSize(5, 3), 16));
    // Column 3 at 2 bytes per pixel is byte 6.
    EXPECT_EQ(reinterpret_cast<BYTE*>(dib.GetpPixel16(3, 2)), dib.GetpLine(2) + 6);
}

TEST(CRDib, PixelsAreStoredBlueGreenRed) {
    CRDib dib;
    ASSERT_TRUE(dib.Create(CSize(3, 2), 24));
    CRDibTools::DrawBoxFill(&dib, CRect(1, 0, 2, 1), RGB(10, 20, 30), 1.0f, CRect(0, 0, 3, 2));
    const BYTE* line = dib.GetpLine(0);
    // Three pixels of 3 bytes; the row's 3 padding bytes are left out of the comparison.
    const std::vector<BYTE> top(line, line + 9);
    EXPECT_EQ(top, (std::vector<BYTE>{0, 0, 0, 30, 20, 10, 0, 0, 0}));
    // The top line is the last row in memory.
    EXPECT_EQ(dib.GetpBits()[dib.GetLineBytes() + 3], 30);
}

TEST(CRDib, RgbaPacksRedFirstAndAlphaOnTop) {
    static_assert(CRDib::RGBA(0x11, 0x22, 0x33, 0x44) == 0x44332211u);
    static_assert(CRDib::GetAlphaValue(0x44332211u) == 0x44);
    // RGB leaves the top byte at 0, so a plain COLORREF reads as alpha 0 even for white. Code that
    // takes its alpha from such a value must not expect 255.
    static_assert(CRDib::GetAlphaValue(RGB(255, 255, 255)) == 0);
    EXPECT_EQ(CRDib::RGBA(1, 2, 3, 0), RGB(1, 2, 3));
}

// Records the copies DrawToDC makes instead of making them.
class CRecordingDib : public CRDib {
public:
    struct Copy {
        CRect dest;
        CRect src;
    };
    // Overrides the virtual function through which DrawToDC copies, so the rectangles can be
    // checked without a real device context. It returns the number of source rows, which is above
    // 0 for a source that is not empty and so reads as success.
    int StretchDIBits(HDC, const CRect& dest, const CRect& src) const override {
        m_copies.push_back({dest, src});
        return src.Height();
    }
    // Mutable because the override has to be const, like the function it replaces.
    mutable std::vector<Copy> m_copies;
};

struct DrawToDCCase {
    const char* name;
    CPoint point;
    // Target size. (0, 0) keeps the size of the source, but a zero in just one direction, such as
    // (0, 5), is an empty target and copies nothing.
    CSize size;
    // Part of the bitmap, counted from the top left. All zeros means the whole image; another
    // empty or inverted rectangle copies nothing. A part that sticks out is cut, and the target
    // shrinks in proportion: (-5, 0, 5, 8) stretched to 20 x 16 has a scale of 2, so losing 5
    // columns moves the target's left edge from 0 to 10.
    CRect src;
    bool copied;
    // Expected target and source rectangles; they are not looked at when copied is false.
    CRect dest;
    CRect source;
};

// The bitmap is 10 x 8.
const DrawToDCCase kDrawToDCCases[] = {
    {"WholeAtOrigin", CPoint(0, 0), CSize(0, 0), CRect(0, 0, 0, 0), true, CRect(0, 0, 10, 8),
     CRect(0, 0, 10, 8)},
    {"WholeAtPoint", CPoint(5, 7), CSize(0, 0), CRect(0, 0, 0, 0), true, CRect(5, 7, 15, 15),
     CRect(0, 0, 10, 8)},
    {"WholeNegativePoint", CPoint(-3, -2), CSize(0, 0), CRect(0, 0, 0, 0), true, CRect(-3, -2, 7, 6),
     CRect(0, 0, 10, 8)},
    {"WholeStretched", CPoint(1, 1), CSize(20, 16), CRect(0, 0, 0, 0), true, CRect(1, 1, 21, 17),
     CRect(0, 0, 10, 8)},
    {"WholeShrunk", CPoint(0, 0), CSize(5, 4), CRect(0, 0, 0, 0), true, CRect(0, 0, 5, 4),
     CRect(0, 0, 10, 8)},
    {"PartUnscaled", CPoint(3, 4), CSize(0, 0), CRect(2, 1, 6, 5), true, CRect(3, 4, 7, 8),
     CRect(2, 1, 6, 5)},
    {"PartSameSizeGiven", CPoint(3, 4), CSize(4, 4), CRect(2, 1, 6, 5), true, CRect(3, 4, 7, 8),
     CRect(2, 1, 6, 5)},
    {"PartStretched", CPoint(0, 0), CSize(8, 8), CRect(2, 1, 6, 5), true, CRect(0, 0, 8, 8),
     CRect(2, 1, 6, 5)},
    {"SourceCutAtTopLeft", CPoint(10, 10), CSize(0, 0), CRect(-2, -2, 4, 4), true, CRect(12, 12, 16, 16),
     CRect(0, 0, 4, 4)},
    {"SourceCutAtBottomRight", CPoint(0, 0), CSize(0, 0), CRect(8, 6, 12, 12), true, CRect(0, 0, 2, 2),
     CRect(8, 6, 10, 8)},
    {"StretchedSourceCut", CPoint(0, 0), CSize(20, 16), CRect(-5, 0, 5, 8), true, CRect(10, 0, 20, 16),
     CRect(0, 0, 5, 8)},
    {"EmptySource", CPoint(0, 0), CSize(0, 0), CRect(3, 3, 3, 5), false, CRect(0, 0, 0, 0),
     CRect(0, 0, 0, 0)},
    {"InvertedSource", CPoint(0, 0), CSize(0, 0), CRect(5, 5, 2, 2), false, CRect(0, 0, 0, 0),
     CRect(0, 0, 0, 0)},
    {"SourceOutside", CPoint(0, 0), CSize(0, 0), CRect(20, 20, 30, 30), false, CRect(0, 0, 0, 0),
     CRect(0, 0, 0, 0)},
    {"ZeroWidthSize", CPoint(0, 0), CSize(0, 5), CRect(0, 0, 0, 0), false, CRect(0, 0, 0, 0),
     CRect(0, 0, 0, 0)},
    {"NegativeSize", CPoint(0, 0), CSize(-10, 8), CRect(0, 0, 0, 0), false, CRect(0, 0, 0, 0),
     CRect(0, 0, 0, 0)},
};

class CRDibDrawToDC : public testing::TestWithParam<DrawToDCCase> {};

TEST_P(CRDibDrawToDC, EveryCopyGoesThroughTheVirtualStretch) {
    const DrawToDCCase& c = GetParam();
    CRecordingDib dib;
    ASSERT_TRUE(dib.Create(CSize(10, 8), 24));
    HDC anyDC = reinterpret_cast<HDC>(dib.GetpBits());  // never used by the recorder
    EXPECT_EQ(dib.DrawToDC(anyDC, c.point, c.size, c.src), c.copied);
    if (!c.copied) {
        EXPECT_TRUE(dib.m_copies.empty());
        return;
    }
    // ASSERT is needed here, because the next lines index the first element.
    ASSERT_EQ(dib.m_copies.size(), 1u);
    EXPECT_EQ(dib.m_copies[0].dest, c.dest);
    EXPECT_EQ(dib.m_copies[0].src, c.source);
}

INSTANTIATE_TEST_SUITE_P(Cases, CRDibDrawToDC, testing::ValuesIn(kDrawToDCCases),
                         [](const testing::TestParamInfo<DrawToDCCase>& info) { return info.param.name; });

TEST(CRDibDrawToDCRefusals, NothingWithoutImageOrDeviceContext) {
    CRecordingDib empty;
    // The handle is a made-up value that is not null, so the missing image is the only reason left
    // to refuse.
    EXPECT_FALSE(empty.DrawToDC(reinterpret_cast<HDC>(&empty), CPoint(0, 0), CSize(0, 0), CRect(0, 0, 0, 0)));
    EXPECT_TRUE(empty.m_copies.empty());

    CRecordingDib dib;
    ASSERT_TRUE(dib.Create(CSize(4, 4), 24));
    EXPECT_FALSE(dib.DrawToDC(nullptr, CPoint(0, 0), CSize(0, 0), CRect(0, 0, 0, 0)));
    EXPECT_TRUE(dib.m_copies.empty());
}

// The real copy, through GDI, into another bitmap's device context.
class CRDibCopy : public testing::Test {
protected:
    // Runs before each copy test. A failed ASSERT here makes the test body be skipped, so the
    // bodies can use both bitmaps without checking them.
    void SetUp() override {
        // Source: 3 x 2, each pixel its own colour.
        ASSERT_TRUE(m_source.Create(CSize(3, 2), 24));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const CRect pixel(x, y, x + 1, y + 1);
                // The pixel's own rectangle serves as both box and clip, so each fill changes just
                // that pixel.
                CRDibTools::DrawBoxFill(&m_source, pixel, Colour(x, y), 1.0f, pixel);
            }
        }
        // The target has 32 bits and the source 24, so the copy also has to convert the pixels.
        ASSERT_TRUE(MakeFilled(m_target, 8, 6, 32, kBack));
        ASSERT_NE(m_target.GetpCDC(), nullptr);
    }
    // Red depends on the column and green on the row, so a mirrored, flipped or shifted copy gives
    // a wrong colour. Pixel (2, 1) is RGB(90, 150, 7).
    static COLORREF Colour(int x, int y) { return RGB(10 + 40 * x, 100 + 50 * y, 7); }
    HDC TargetDC() { return m_target.GetpCDC()->GetSafeHdc(); }

    static constexpr COLORREF kBack = RGB(1, 2, 3);
    CRDib m_source;
    CRDib m_target;
};

TEST_F(CRDibCopy, UnscaledCopyLandsRightSideUp) {
    ASSERT_TRUE(m_source.DrawToDC(TargetDC(), CPoint(2, 1), CSize(0, 0), CRect(0, 0, 0, 0)));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The 3 x 2 source placed at (2, 1) covers columns 2 to 4 and rows 1 and 2.
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(PixelAt(m_target, x, y), inside ? Colour(x - 2, y - 1) : kBack) << x << "," << y;
        }
    }
}

TEST_F(CRDibCopy, PartOfTheSourceIsCountedFromTheTop) {
    // Selects columns 1 and 2 of the lower row. Counted from the bottom, as the rows lie in
    // memory, the same rectangle would pick the upper row and give Colour(1, 0) at the target's
    // corner.
    ASSERT_TRUE(m_source.DrawToDC(TargetDC(), CPoint(0, 0), CSize(0, 0), CRect(1, 1, 3, 2)));
    EXPECT_EQ(PixelAt(m_target, 0, 0), Colour(1, 1));
    EXPECT_EQ(PixelAt(m_target, 1, 0), Colour(2, 1));
    EXPECT_EQ(PixelAt(m_target, 2, 0), kBack);
    EXPECT_EQ(PixelAt(m_target, 0, 1), kBack);
}

TEST_F(CRDibCopy, DoubledCopyRepeatsEveryPixel) {
    ::SetStretchBltMode(TargetDC(), COLORONCOLOR);
    // 3 x 2 becomes 6 x 4, so each source pixel fills a 2 x 2 block. COLORONCOLOR matters here
    // because a halftone mode could mix neighbouring colours and break the exact comparison.
    ASSERT_TRUE(m_source.DrawToDC(TargetDC(), CPoint(1, 1), CSize(6, 4), CRect(0, 0, 0, 0)));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(PixelAt(m_target, 1 + x, 1 + y), Colour(x / 2, y / 2)) << x << "," << y;
    }
    EXPECT_EQ(PixelAt(m_target, 0, 0), kBack);
    EXPECT_EQ(PixelAt(m_target, 7, 5), kBack);
}

TEST(CRDibDeviceContext, GdiDrawingLandsInTheBitmapPixels) {
    CRDib dib;
    ASSERT_TRUE(MakeFilled(dib, 6, 4, 24, RGB(255, 255, 255)));
    CDC* dc = dib.GetpCDC();
    ASSERT_NE(dc, nullptr);
    HBRUSH brush = ::CreateSolidBrush(RGB(200, 0, 0));
    // FillRect leaves out the right and bottom edges, so this covers just the pixels (1, 2) and
    // (2, 2). The checks below look at the neighbours to the right, above and below.
    const RECT area = {1, 2, 3, 3};
    ::FillRect(dc->GetSafeHdc(), &area, brush);
    ::DeleteObject(brush);
    EXPECT_EQ(PixelAt(dib, 1, 2), RGB(200, 0, 0));
    EXPECT_EQ(PixelAt(dib, 2, 2), RGB(200, 0, 0));
    EXPECT_EQ(PixelAt(dib, 3, 2), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(dib, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(dib, 1, 3), RGB(255, 255, 255));
}

// DrawFocusRect draws a dotted outline by inverting pixels, so which outline pixels change is not
// fixed. The test asks that at least one of them does and that nothing off the outline is touched.
TEST(CRDibDeviceContext, FocusRectangleLandsInTheBitmapPixels) {
    CRDib dib;
    ASSERT_TRUE(MakeFilled(dib, 8, 8, 24, RGB(255, 255, 255)));
    const RECT area = {1, 1, 7, 7};
    ASSERT_TRUE(::DrawFocusRect(dib.GetpCDC()->GetSafeHdc(), &area));
    int changed = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The right and bottom edges at 7 are excluded, so the outline runs along columns and
            // rows 1 and 6.
            const bool onOutline =
                (x == 1 || x == 6 || y == 1 || y == 6) && x >= 1 && x <= 6 && y >= 1 && y <= 6;
            if (!onOutline) {
                EXPECT_EQ(PixelAt(dib, x, y), RGB(255, 255, 255)) << x << "," << y;
            }
            if (PixelAt(dib, x, y) != RGB(255, 255, 255)) ++changed;
        }
    }
    EXPECT_GT(changed, 0);
}

TEST(CRDibDeviceContext, RecreatedBitmapGetsAWorkingContext) {
    CRDib dib;
    ASSERT_TRUE(dib.Create(CSize(2, 2), 24));
    ASSERT_TRUE(dib.Create(CSize(4, 4), 32));
    HBRUSH brush = ::CreateSolidBrush(RGB(0, 90, 0));
    // Pixel (3, 3) lies outside the first 2 x 2 bitmap, so the fill can only show up if the
    // context belongs to the new pixels.
    const RECT area = {3, 3, 4, 4};
    ::FillRect(dib.GetpCDC()->GetSafeHdc(), &area, brush);
    ::DeleteObject(brush);
    EXPECT_EQ(PixelAt(dib, 3, 3), RGB(0, 90, 0));
}

}  // namespace
