// DIB sections: memory layout (row padding, byte order, orientation), what
// GetObjectW reports, GetDIBits conversions and SetDIBitsToDevice bands.
#include "support/GdiTestSupport.h"

#include <cstring>

using namespace gditest;

namespace {

// Stride is the expected byte length of one row: width times bits, rounded up to a whole 32-bit
// unit. For 5 pixels at 24 bits that is 120 bits, so four units and 16 bytes.
struct LayoutCase {
    int width;
    int bits;
    int stride;
};

class DibLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DibLayoutTest, RowsArePaddedToFourBytes) {
    const LayoutCase c = GetParam();
    HDC dc = CreateCompatibleDC(nullptr);
    // Room for the full colour table of the palette depths.
    struct {
        // BITMAPINFO itself declares a single colour entry. An 8-bit header describes 256 of them,
        // so the table has to lie directly behind the header, or CreateDIBSection would read past
        // the struct.
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info{MakeDibInfo(c.width, 3, c.bits).bmiHeader, {}};
    void* bits = nullptr;
    HBITMAP bitmap =
        CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    // Both checks are ASSERTs because the handle and the pixel pointer are used further down.
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bits, nullptr);
    DIBSECTION ds{};
    // The buffer size selects the answer: with room for a DIBSECTION, GetObjectW also returns the
    // info header, which the biSizeImage and biHeight checks below need.
    ASSERT_EQ(GetObjectW(bitmap, sizeof(ds), &ds), static_cast<int>(sizeof(DIBSECTION)));
    EXPECT_EQ(ds.dsBm.bmWidth, c.width);
    EXPECT_EQ(ds.dsBm.bmHeight, 3);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, c.stride);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, c.bits);
    EXPECT_EQ(ds.dsBm.bmPlanes, 1);
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    // The image size counts padded rows. At 33 pixels and 1 bit a row takes 8 bytes, so three rows
    // give 24.
    EXPECT_EQ(ds.dsBmih.biSizeImage, static_cast<DWORD>(c.stride * 3));
    EXPECT_EQ(ds.dsBmih.biHeight, 3);
    // The whole image is addressable and starts zeroed.
    const auto* p = static_cast<const uint8_t*>(bits);
    // Running to stride * 3 instead of width * 3 takes in the padding and the very last byte of
    // the section.
    for (int i = 0; i < c.stride * 3; ++i) ASSERT_EQ(p[i], 0) << i;
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// The narrow depths probe the rounding: 9 one-bit pixels still fit 4 bytes, while 33 need one bit
// more than a 32-bit unit and go to 8. Three 24-bit pixels are 72 bits, rounded up to 96, or 12
// bytes.
INSTANTIATE_TEST_SUITE_P(Widths, DibLayoutTest,
                         ::testing::Values(LayoutCase{1, 32, 4}, LayoutCase{3, 32, 12}, LayoutCase{1, 24, 4},
                                           LayoutCase{3, 24, 12}, LayoutCase{5, 24, 16},
                                           LayoutCase{7, 24, 24}, LayoutCase{3, 16, 8}, LayoutCase{5, 8, 8},
                                           LayoutCase{9, 1, 4}, LayoutCase{33, 1, 8}, LayoutCase{3, 4, 4}));

// FillRect of one pixel shows where Windows puts it in memory: the last row
// first for a bottom-up DIB, bytes blue, green, red.
struct OrientationCase {
    int bits;
    bool topDown;
};

class DibOrientationTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(DibOrientationTest, PixelLandsInTheWindowsRowAndByteOrder) {
    const auto [bitCount, topDown] = GetParam();
    // The canvas starts black, so that a non-zero byte later can come from the fill alone.
    DibCanvas canvas(5, 3, bitCount, topDown, RGB(0, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0x11, 0x22, 0x33));
    const RECT pixel{1, 0, 2, 1};  // second pixel of the top row
    FillRect(canvas.Dc(), &pixel, brush);
    // Picture row 0 is memory row 0 when top-down, and the last of the three memory rows, 2, when
    // bottom-up.
    const int row = topDown ? 0 : 2;
    // For 24 bits bottom-up the stride is 16, so the pixel starts at 2 * 16 + 3 = 35. For 32 bits
    // it is 2 * 20 + 4 = 44.
    const uint8_t* p = canvas.Bits() + row * canvas.Stride() + 1 * (bitCount / 8);
    EXPECT_EQ(p[0], 0x33);  // blue
    EXPECT_EQ(p[1], 0x22);  // green
    EXPECT_EQ(p[2], 0x11);  // red
    // Nothing else changed, padding included.
    int nonZero = 0;
    // All three colour components are non-zero, so exactly three bytes must differ from zero. At
    // 32 bits this also requires the fourth byte of the painted pixel to stay 0.
    for (int i = 0; i < canvas.Stride() * 3; ++i) nonZero += canvas.Bits()[i] != 0;
    EXPECT_EQ(nonZero, 3);
    DeleteObject(brush);
}

INSTANTIATE_TEST_SUITE_P(Formats, DibOrientationTest,
                         ::testing::Values(OrientationCase{24, false}, OrientationCase{24, true},
                                           OrientationCase{32, false}, OrientationCase{32, true}));

TEST(DibSection, SixteenBitPixelsAreFiveFiveFive) {
    DibCanvas canvas(2, 1, 16, true, RGB(0, 0, 0));
    // Each component keeps its top five bits: 255 >> 3 is 31 and 8 >> 3 is 1, the smallest blue
    // that survives.
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 8));
    const RECT pixel{0, 0, 1, 1};
    FillRect(canvas.Dc(), &pixel, brush);
    uint16_t v;
    // The copy reads the pixel as one 16-bit value without casting the byte pointer to another
    // type.
    std::memcpy(&v, canvas.Bits(), 2);
    // Red sits in bits 10 to 14 and blue in bits 0 to 4, which gives 0x7C01. With a 5-6-5 layout
    // red would start at bit 11 and the comparison would fail.
    EXPECT_EQ(v, (31 << 10) | 1);
    DeleteObject(brush);
}

// One header that CreateDIBSection must turn down, with the usage flag passed beside it. The name
// becomes the test's suffix.
struct BadHeaderCase {
    const char* name;
    LONG width;
    LONG height;
    WORD bits;
    DWORD compression;
    UINT usage;
};

class DibBadHeaderTest : public ::testing::TestWithParam<BadHeaderCase> {};

TEST_P(DibBadHeaderTest, IsRefused) {
    const BadHeaderCase c = GetParam();
    BITMAPINFO info = MakeDibInfo(c.width, c.height, c.bits);
    info.bmiHeader.biCompression = c.compression;
    // The pointer starts non-null, so the last check proves that a refused call writes null to it
    // and doesn't merely leave it alone.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &info, c.usage, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
}

// Huge asks for 2^20 rows of 2^22 bytes, 2^42 in all. That product wraps to 0 in 32 bits, so a
// size computed too narrowly would look tiny instead of being refused. GoogleTest needs the names
// to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Headers, DibBadHeaderTest,
                         ::testing::Values(BadHeaderCase{"ZeroWidth", 0, 4, 32, BI_RGB, DIB_RGB_COLORS},
                                           BadHeaderCase{"ZeroHeight", 4, 0, 32, BI_RGB, DIB_RGB_COLORS},
                                           BadHeaderCase{"NegativeWidth", -4, 4, 32, BI_RGB, DIB_RGB_COLORS},
                                           BadHeaderCase{"OddDepth", 4, 4, 12, BI_RGB, DIB_RGB_COLORS},
                                           BadHeaderCase{"Compressed", 4, 4, 8, BI_RLE8, DIB_RGB_COLORS},
                                           BadHeaderCase{"Huge", 1 << 20, 1 << 20, 32, BI_RGB,
                                                         DIB_RGB_COLORS},
                                           BadHeaderCase{"PaletteIndices", 4, 4, 8, BI_RGB, DIB_PAL_COLORS}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DibSection, NullInfoIsRefused) {
    // The pointer for the pixel address is null as well, so the refusal has to happen without
    // writing through it.
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST(DibSection, GetObjectWithABitmapSizedBufferGivesBitmap) {
    DibCanvas canvas(6, 2, 24, false);
    BITMAP bm{};
    // The same handle that fills a DIBSECTION for a larger buffer fills the plain BITMAP here, and
    // the return value is the number of bytes written.
    ASSERT_EQ(GetObjectW(canvas.Bitmap(), sizeof(bm), &bm), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(bm.bmWidth, 6);
    EXPECT_EQ(bm.bmHeight, 2);
    // Six 24-bit pixels are 18 bytes, padded to 20.
    EXPECT_EQ(bm.bmWidthBytes, 20);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    EXPECT_EQ(bm.bmBits, canvas.Bits());
    // One byte short of a BITMAP yields 0 and not a truncated struct.
    EXPECT_EQ(GetObjectW(canvas.Bitmap(), sizeof(bm) - 1, &bm), 0);
}

// GetDIBits converts to the requested format and orientation.
struct GetDibitsCase {
    int sourceBits;
    bool sourceTopDown;
    int outBits;
    bool outTopDown;
};

class GetDibitsTest : public ::testing::TestWithParam<GetDibitsCase> {};

TEST_P(GetDibitsTest, ReadsBackEveryPixel) {
    const GetDibitsCase c = GetParam();
    constexpr int kW = 3, kH = 2;
    DibCanvas canvas(kW, kH, c.sourceBits, c.sourceTopDown);
    // The six colours are all different, and the components of the last three differ from one
    // another, so a swapped channel, a flipped row or a mirrored column gives a mismatch.
    const COLORREF colours[kH][kW] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                      {RGB(10, 20, 30), RGB(40, 50, 60), RGB(248, 128, 8)}};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) canvas.SetPixel(x, y, colours[y][x]);
    // A negative height in the header requests a top-down result.
    BITMAPINFO out = MakeDibInfo(kW, c.outTopDown ? -kH : kH, c.outBits);
    // The filler gives any pixel that GetDIBits skips the value (0xEE, 0xEE, 0xEE), which is none
    // of the six colours. The size uses the padded stride: 12 * 2 bytes at 24 bits.
    std::vector<uint8_t> buffer(static_cast<size_t>(StrideOf(kW, c.outBits)) * kH, 0xEE);
    ASSERT_EQ(GetDIBits(canvas.Dc(), canvas.Bitmap(), 0, kH, buffer.data(), &out, DIB_RGB_COLORS), kH);
    // DibPixel is given the same signed height as the request, because the sign decides which
    // memory row holds picture row y.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            EXPECT_EQ(DibPixel(buffer.data(), kW, c.outTopDown ? -kH : kH, c.outBits, x, y), colours[y][x])
                << x << "," << y;
}

// The pairs cover widening, narrowing, a change of orientation at one depth, and a plain copy with
// nothing to convert.
INSTANTIATE_TEST_SUITE_P(Conversions, GetDibitsTest,
                         ::testing::Values(GetDibitsCase{32, true, 24, false},
                                           GetDibitsCase{24, false, 32, true},
                                           GetDibitsCase{24, false, 24, true},
                                           GetDibitsCase{32, false, 32, false},
                                           GetDibitsCase{24, true, 32, false}));

TEST(GetDibits, ScanLinesCountFromTheBottomOfABottomUpResult) {
    DibCanvas canvas(1, 4, 32, true);
    for (int y = 0; y < 4; ++y) canvas.SetPixel(0, y, RGB(y * 10, 0, 0));
    BITMAPINFO out = MakeDibInfo(1, 4, 32);
    uint32_t rows[2] = {};
    // Scan lines 1 and 2 of a bottom-up DIB are picture rows 2 and 1.
    ASSERT_EQ(GetDIBits(canvas.Dc(), canvas.Bitmap(), 1, 2, rows, &out, DIB_RGB_COLORS), 2);
    // Picture row y has red y * 10. Scan 1 of four is row 4 - 1 - 1 = 2, red 20, and in a 32-bit
    // pixel red occupies bits 16 to 23.
    EXPECT_EQ(rows[0], 20u << 16);
    EXPECT_EQ(rows[1], 10u << 16);
}

TEST(GetDibits, WithoutBitsFillsTheFormat) {
    DibCanvas canvas(7, 5, 24, false);
    BITMAPINFO info{};
    // With biSize set, biBitCount left at 0 and no pixel buffer, the call is a query that fills in
    // the header.
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_NE(GetDIBits(canvas.Dc(), canvas.Bitmap(), 0, 5, nullptr, &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(info.bmiHeader.biWidth, 7);
    EXPECT_EQ(info.bmiHeader.biHeight, 5);
    EXPECT_EQ(info.bmiHeader.biBitCount, 24);
    // Seven 24-bit pixels take 21 bytes, padded to 24, for five rows.
    EXPECT_EQ(info.bmiHeader.biSizeImage, 5u * 24);
}

TEST(GetDibits, RefusesWhatIsNotABitmap) {
    DibCanvas canvas(2, 2);
    BITMAPINFO info = MakeDibInfo(2, 2, 32);
    uint32_t pixels[4];
    HBRUSH brush = CreateSolidBrush(0);
    // A live GDI handle of the wrong type must be told apart from a bitmap. The next two calls
    // pass a null bitmap and a null DC.
    EXPECT_EQ(GetDIBits(canvas.Dc(), reinterpret_cast<HBITMAP>(brush), 0, 2, pixels, &info, DIB_RGB_COLORS),
              0);
    EXPECT_EQ(GetDIBits(canvas.Dc(), nullptr, 0, 2, pixels, &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(nullptr, canvas.Bitmap(), 0, 2, pixels, &info, DIB_RGB_COLORS), 0);
    DeleteObject(brush);
}

TEST(GetDibits, RefusesAStartPastTheLastScanLine) {
    DibCanvas canvas(2, 2);
    BITMAPINFO info = MakeDibInfo(2, 2, 32);
    uint32_t pixels[4];
    EXPECT_EQ(GetDIBits(canvas.Dc(), canvas.Bitmap(), 5, 2, pixels, &info, DIB_RGB_COLORS), 0);
}

TEST(SetDibitsToDevice, CopiesABandOfScanLinesUnscaled) {
    DibCanvas canvas(4, 4, 32, true);
    // A bottom-up 2 x 4 DIB of which only scan lines 1..2 are passed.
    const BITMAPINFO info = MakeDibInfo(2, 4, 32);
    const uint32_t band[4] = {0x00111111, 0x00222222, 0x00333333, 0x00444444};  // scan 1 then scan 2
    // The two arguments before the buffer are the first scan line, 1, and the number of lines, 2.
    // The result counts the lines in the band, not the four of the rectangle.
    EXPECT_EQ(SetDIBitsToDevice(canvas.Dc(), 1, 0, 2, 4, 0, 0, 1, 2, band, &info, DIB_RGB_COLORS), 2);
    // Scan 2 is picture row 1, scan 1 picture row 2; rows 0 and 3 are not
    // in the band and stay white.
    EXPECT_EQ(canvas.Pixel(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(1, 1), RGB(0x33, 0x33, 0x33));
    EXPECT_EQ(canvas.Pixel(2, 1), RGB(0x44, 0x44, 0x44));
    EXPECT_EQ(canvas.Pixel(1, 2), RGB(0x11, 0x11, 0x11));
    EXPECT_EQ(canvas.Pixel(2, 2), RGB(0x22, 0x22, 0x22));
    EXPECT_EQ(canvas.Pixel(1, 3), RGB(255, 255, 255));
    // The destination covers columns 1 and 2, so columns 0 and 3 stay white even in a row that the
    // band paints.
    EXPECT_EQ(canvas.Pixel(0, 1), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(3, 1), RGB(255, 255, 255));
}

TEST(DibSection, PaletteImagesAreReadThroughTheirColourTable) {
    DibCanvas canvas(4, 1);
    struct {
        BITMAPINFOHEADER header;
        // RGBQUAD stores blue first: {0, 0, 255, 0} is red for index 0, and {255, 0, 0, 0} is blue
        // for index 1.
        RGBQUAD colors[2];
    } info{MakeDibInfo(4, 1, 1).bmiHeader, {{0, 0, 255, 0}, {255, 0, 0, 0}}};
    // The highest bit is the leftmost pixel, so 0110 reads red, blue, blue, red. The other three
    // bytes pad the row to four.
    const uint8_t bits[4] = {0b01100000, 0, 0, 0};
    StretchDIBits(canvas.Dc(), 0, 0, 4, 1, 0, 0, 4, 1, bits, reinterpret_cast<const BITMAPINFO*>(&info),
                  DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(3, 0), RGB(255, 0, 0));
}

}  // namespace
