// CRDibTools::DrawBoxFill and the writer's rules that every drawing tool
// shares: opacity and its rounding, clipping to the clip rectangle and to the
// bitmap, empty and inverted rectangles, the depths and the row padding.
#include "platform/CRDibTools.h"
#include "platform/CRDibMonoAPI.h"
#include "support/PictraTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using pictra_test::FillPadding;
using pictra_test::MakeFilled;
using pictra_test::PaddingBytes;
using pictra_test::Picture;
using pictra_test::PixelAt;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

struct BlendCase {
    int src;
    int dst;
    float opacity;
    int expected;
};

// src * a + dst * (1 - a), halves rounded up; the opacity clamped to [0, 1].
const BlendCase kBlendCases[] = {
    {255, 0, 0.5f, 128},    {0, 255, 0.5f, 128},     {1, 0, 0.5f, 1},          {0, 1, 0.5f, 1},
    {3, 0, 0.5f, 2},        {100, 51, 0.5f, 76},     {200, 100, 0.25f, 125},   {200, 100, 0.75f, 175},
    {255, 0, 1.0f / 3, 85}, {0, 255, 1.0f / 3, 170}, {255, 255, 0.7f, 255},    {0, 0, 0.3f, 0},
    {255, 0, 0.999f, 255},  {255, 0, 0.001f, 0},     {255, 0, 0.002f, 1},      {10, 20, 1.0f, 10},
    {10, 20, 0.0f, 20},     {10, 20, -0.0f, 20},     {10, 20, -1.0f, 20},      {10, 20, 2.0f, 10},
    {10, 20, kNaN, 20},     {10, 20, kInfinity, 10}, {10, 20, -kInfinity, 20}, {10, 20, 1e-30f, 20},
};

class DrawBoxFillBlend : public testing::TestWithParam<std::tuple<BlendCase, int>> {};

TEST_P(DrawBoxFillBlend, EveryChannelIsRoundedExactly) {
    const auto& [c, bitsPixel] = GetParam();
    CRDib dib;
    ASSERT_TRUE(MakeFilled(dib, 1, 1, bitsPixel, RGB(c.dst, c.dst, c.dst)));
    CRDibTools::DrawBoxFill(&dib, CRect(0, 0, 1, 1), RGB(c.src, c.dst, 255 - c.src), c.opacity,
                            CRect(0, 0, 1, 1));
    const BYTE* pixel =
        bitsPixel == 24 ? dib.GetpPixel24(0, 0) : reinterpret_cast<BYTE*>(dib.GetpPixel32(0, 0));
    // Red carries the case; green blends a colour with itself; blue the
    // mirrored source, so every byte position is checked.
    EXPECT_EQ(pixel[2], c.expected);
    EXPECT_EQ(pixel[1], c.dst);
    CRDib mirrored;
    ASSERT_TRUE(MakeFilled(mirrored, 1, 1, bitsPixel, RGB(0, 0, c.dst)));
    CRDibTools::DrawBoxFill(&mirrored, CRect(0, 0, 1, 1), RGB(0, 0, c.src), c.opacity, CRect(0, 0, 1, 1));
    EXPECT_EQ(PixelAt(mirrored, 0, 0), RGB(0, 0, c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawBoxFillBlend,
                         testing::Combine(testing::ValuesIn(kBlendCases), testing::Values(24, 32)));

TEST(CRDibTools, ClampOpacity) {
    EXPECT_EQ(CRDibTools::ClampOpacity(0.25f), 0.25f);
    EXPECT_EQ(CRDibTools::ClampOpacity(-3.0f), 0.0f);
    EXPECT_EQ(CRDibTools::ClampOpacity(7.0f), 1.0f);
    EXPECT_EQ(CRDibTools::ClampOpacity(kNaN), 0.0f);
    EXPECT_EQ(CRDibTools::ClampOpacity(kInfinity), 1.0f);
}

struct FillCase {
    const char* name;
    CRect rect;
    CRect clip;
    std::vector<std::string> picture;
};

// A 6 x 4 bitmap of '.', filled with '#'.
const FillCase kFillCases[] = {
    {"Inside", CRect(1, 1, 4, 3), CRect(0, 0, 6, 4), {"......", ".###..", ".###..", "......"}},
    {"Whole", CRect(0, 0, 6, 4), CRect(0, 0, 6, 4), {"######", "######", "######", "######"}},
    {"OnePixel", CRect(5, 3, 6, 4), CRect(0, 0, 6, 4), {"......", "......", "......", ".....#"}},
    {"ClipCutsTheRect", CRect(0, 0, 6, 4), CRect(2, 1, 4, 3), {"......", "..##..", "..##..", "......"}},
    {"RectBeyondTopLeft", CRect(-5, -5, 2, 2), CRect(0, 0, 6, 4), {"##....", "##....", "......", "......"}},
    {"RectBeyondBottomRight",
     CRect(4, 2, 60, 40),
     CRect(0, 0, 6, 4),
     {"......", "......", "....##", "....##"}},
    {"ClipBeyondBitmap",
     CRect(-9, -9, 90, 90),
     CRect(-100, 2, 100, 100),
     {"......", "......", "######", "######"}},
    {"ExtremeRect",
     CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
     CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
     {"######", "######", "######", "######"}},
    {"ClipOutsideBitmap", CRect(0, 0, 6, 4), CRect(6, 0, 10, 4), {"......", "......", "......", "......"}},
    {"ClipMissesRect", CRect(0, 0, 2, 2), CRect(3, 3, 6, 4), {"......", "......", "......", "......"}},
    {"EmptyRect", CRect(2, 1, 2, 3), CRect(0, 0, 6, 4), {"......", "......", "......", "......"}},
    {"InvertedRect", CRect(4, 3, 1, 1), CRect(0, 0, 6, 4), {"......", "......", "......", "......"}},
    {"InvertedClip", CRect(0, 0, 6, 4), CRect(6, 4, 0, 0), {"......", "......", "......", "......"}},
    {"EmptyClip", CRect(0, 0, 6, 4), CRect(0, 0, 0, 0), {"......", "......", "......", "......"}},
};

class DrawBoxFillClip : public testing::TestWithParam<std::tuple<FillCase, int>> {};

TEST_P(DrawBoxFillClip, TouchesOnlyTheRectInsideClipAndBitmap) {
    const auto& [c, bitsPixel] = GetParam();
    // Both colours survive the 5-bit channels of a 16-bit bitmap unchanged.
    const COLORREF back = RGB(41, 82, 165);
    const COLORREF fill = RGB(255, 8, 123);
    CRDib dib;
    ASSERT_TRUE(MakeFilled(dib, 6, 4, bitsPixel, back));
    CRDibTools::DrawBoxFill(&dib, c.rect, fill, 1.0f, c.clip);
    EXPECT_EQ(Picture(dib, {{back, '.'}, {fill, '#'}}), c.picture);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawBoxFillClip,
                         testing::Combine(testing::ValuesIn(kFillCases), testing::Values(16, 24, 32)),
                         [](const testing::TestParamInfo<std::tuple<FillCase, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Short runs are stored from a pattern row in wide pieces,
// long ones by copying: every length covers exactly its own pixels.
TEST(DrawBoxFill, RunsOfEveryLengthCoverExactlyTheirPixels) {
    const COLORREF back = RGB(41, 82, 165);
    const COLORREF fill = RGB(255, 8, 123);
    constexpr int kWidth = 72, kLeft = 3;
    for (int bitsPixel : {16, 24, 32}) {
        for (int length = 1; length <= kWidth - kLeft; ++length) {
            SCOPED_TRACE(testing::Message() << bitsPixel << " bits, " << length << " pixels");
            CRDib dib;
            ASSERT_TRUE(MakeFilled(dib, kWidth, 3, bitsPixel, back));
            CRDibTools::DrawBoxFill(&dib, CRect(kLeft, 1, kLeft + length, 3), fill, 1.0f, CRect(0, 0, kWidth, 3));
            std::string expected(kWidth, '.');
            expected.replace(kLeft, length, std::string(length, '#'));
            EXPECT_EQ(Picture(dib, {{back, '.'}, {fill, '#'}}),
                      (std::vector<std::string>{std::string(kWidth, '.'), expected, expected}));
        }
    }
}

TEST(DrawBoxFill, TranslucentFillBlendsEveryPixelOnce) {
    CRDib dib;
    ASSERT_TRUE(MakeFilled(dib, 7, 5, 24, RGB(0, 0, 0)));
    CRDibTools::DrawBoxFill(&dib, CRect(1, 1, 6, 4), RGB(255, 255, 255), 0.5f, CRect(0, 0, 7, 5));
    const COLORREF half = RGB(128, 128, 128);
    EXPECT_EQ(Picture(dib, {{RGB(0, 0, 0), '.'}, {half, 'o'}}),
              (std::vector<std::string>{".......", ".ooooo.", ".ooooo.", ".ooooo.", "......."}));
}

TEST(DrawBoxFill, NullOrEmptyBitmapIsIgnored) {
    CRDibTools::DrawBoxFill(nullptr, CRect(0, 0, 5, 5), RGB(1, 2, 3), 1.0f, CRect(0, 0, 5, 5));
    CRDib empty;
    CRDibTools::DrawBoxFill(&empty, CRect(0, 0, 5, 5), RGB(1, 2, 3), 1.0f, CRect(0, 0, 5, 5));
    EXPECT_FALSE(empty.IsCreated());
}

struct PaddingCase {
    int width;
    int bitsPixel;
    float opacity;
};

const PaddingCase kPaddingCases[] = {
    {1, 24, 1.0f}, {2, 24, 1.0f}, {3, 24, 1.0f}, {5, 24, 1.0f}, {1, 24, 0.5f}, {2, 24, 0.5f},
    {3, 24, 0.5f}, {5, 24, 0.5f}, {1, 16, 1.0f}, {3, 16, 0.5f}, {5, 16, 1.0f},
};

class DrawBoxFillPadding : public testing::TestWithParam<PaddingCase> {};

TEST_P(DrawBoxFillPadding, RowPaddingIsNeverWritten) {
    const PaddingCase& c = GetParam();
    CRDib dib;
    ASSERT_TRUE(dib.Create(CSize(c.width, 3), c.bitsPixel));
    FillPadding(dib, 0xAB);
    const std::vector<BYTE> padding = PaddingBytes(dib);
    ASSERT_FALSE(padding.empty());
    CRDibTools::DrawBoxFill(&dib, CRect(-10, -10, 100, 100), RGB(255, 255, 255), c.opacity,
                            CRect(-10, -10, 100, 100));
    EXPECT_EQ(PaddingBytes(dib), padding);
    EXPECT_NE(PixelAt(dib, c.width - 1, 2), RGB(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Widths, DrawBoxFillPadding, testing::ValuesIn(kPaddingCases));

TEST(DrawBoxFill, FourthByteAtThirtyTwoBitsTakesTheColourAlpha) {
    CRDib dib;
    ASSERT_TRUE(dib.Create(CSize(2, 1), 32));
    CRDibTools::DrawBoxFill(&dib, CRect(0, 0, 1, 1), CRDib::RGBA(1, 2, 3, 200), 1.0f, CRect(0, 0, 2, 1));
    CRDibTools::DrawBoxFill(&dib, CRect(1, 0, 2, 1), RGB(1, 2, 3), 1.0f, CRect(0, 0, 2, 1));
    EXPECT_EQ(*dib.GetpPixel32(0, 0), 0xC8010203u);
    EXPECT_EQ(*dib.GetpPixel32(1, 0), 0x00010203u);
    CRDibTools::DrawBoxFill(&dib, CRect(0, 0, 2, 1), CRDib::RGBA(0, 0, 0, 100), 0.5f, CRect(0, 0, 2, 1));
    EXPECT_EQ(CRDib::GetAlphaValue(*dib.GetpPixel32(0, 0)), 150);
    EXPECT_EQ(CRDib::GetAlphaValue(*dib.GetpPixel32(1, 0)), 50);
}

struct Depth16Case {
    COLORREF colour;
    float opacity;
    COLORREF over;
    WORD expected;
};

// 5-5-5 with red on top; channels rounded as (c * 31 + 127) / 255.
const Depth16Case kDepth16Cases[] = {
    {RGB(255, 0, 0), 1.0f, RGB(0, 0, 0), 0x7C00},     {RGB(0, 255, 0), 1.0f, RGB(0, 0, 0), 0x03E0},
    {RGB(0, 0, 255), 1.0f, RGB(0, 0, 0), 0x001F},     {RGB(128, 128, 128), 1.0f, RGB(0, 0, 0), 0x4210},
    {RGB(255, 255, 255), 0.5f, RGB(0, 0, 0), 0x4210}, {RGB(0, 0, 0), 0.5f, RGB(255, 255, 255), 0x4210},
    {RGB(255, 255, 255), 0.0f, RGB(0, 0, 0), 0x0000}, {RGB(4, 3, 12), 1.0f, RGB(255, 255, 255), 0x0001},
};

class DrawBoxFill16 : public testing::TestWithParam<Depth16Case> {};

TEST_P(DrawBoxFill16, StoresAndBlendsFiveBitChannels) {
    const Depth16Case& c = GetParam();
    CRDib dib;
    ASSERT_TRUE(MakeFilled(dib, 1, 1, 16, c.over));
    CRDibTools::DrawBoxFill(&dib, CRect(0, 0, 1, 1), c.colour, c.opacity, CRect(0, 0, 1, 1));
    EXPECT_EQ(*dib.GetpPixel16(0, 0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawBoxFill16, testing::ValuesIn(kDepth16Cases));

TEST(DrawBoxFill, LargeFillMatchesPixelByPixelFill) {
    // The fast row copy must give the same bytes as filling pixel by pixel.
    for (const int bitsPixel : {16, 24, 32}) {
        CRDib fast;
        CRDib slow;
        ASSERT_TRUE(MakeFilled(fast, 37, 11, bitsPixel, RGB(9, 8, 7)));
        ASSERT_TRUE(MakeFilled(slow, 37, 11, bitsPixel, RGB(9, 8, 7)));
        const CRect area(3, 2, 36, 10);
        CRDibTools::DrawBoxFill(&fast, area, RGB(200, 150, 100), 1.0f, CRect(0, 0, 37, 11));
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                CRDibTools::DrawBoxFill(&slow, CRect(x, y, x + 1, y + 1), RGB(200, 150, 100), 1.0f,
                                        CRect(0, 0, 37, 11));
        }
        const std::vector<BYTE> fastBytes(fast.GetpBits(), fast.GetpBits() + fast.GetLineBytes() * 11);
        const std::vector<BYTE> slowBytes(slow.GetpBits(), slow.GetpBits() + slow.GetLineBytes() * 11);
        EXPECT_EQ(fastBytes, slowBytes) << bitsPixel;
    }
}

// A fill and its frame in one call give the bytes of DrawBoxFill followed
// by DrawBoxFrame, whichever way the call stores them (one pass where both
// are opaque and the rectangle narrow, two elsewhere), padding included.
TEST(DrawBoxFillFrame, GivesTheBytesOfAFillFollowedByAFrame) {
    constexpr int kWidth = 69, kHeight = 12;
    const CRect all(0, 0, kWidth, kHeight);
    const struct {
        const char* name;
        CRect rect, clip;
        float fillOpacity, frameOpacity;
    } cases[] = {
        {"inside", CRect(3, 2, 15, 10), all, 1.0f, 1.0f},
        {"clipped on the left and top", CRect(3, 2, 15, 10), CRect(5, 4, 40, 12), 1.0f, 1.0f},
        {"clipped on the right and bottom", CRect(3, 2, 15, 10), CRect(0, 0, 14, 9), 1.0f, 1.0f},
        {"clip inside the frame", CRect(3, 2, 15, 10), CRect(4, 3, 14, 9), 1.0f, 1.0f},
        {"past the bitmap's edges", CRect(-4, -3, 6, 20), CRect(-100, -100, 100, 100), 1.0f, 1.0f},
        {"one pixel wide", CRect(7, 1, 8, 11), all, 1.0f, 1.0f},
        {"two pixels wide", CRect(7, 1, 9, 11), all, 1.0f, 1.0f},
        {"one row", CRect(2, 5, 30, 6), all, 1.0f, 1.0f},
        {"two rows", CRect(2, 5, 30, 7), all, 1.0f, 1.0f},
        {"one pixel", CRect(2, 5, 3, 6), all, 1.0f, 1.0f},
        {"64 pixels wide", CRect(2, 1, 66, 11), all, 1.0f, 1.0f},
        {"65 pixels wide", CRect(2, 1, 67, 11), all, 1.0f, 1.0f},
        {"65 wide, clipped to 10", CRect(2, 1, 67, 11), CRect(20, 0, 30, 12), 1.0f, 1.0f},
        {"translucent fill", CRect(3, 2, 15, 10), all, 0.5f, 1.0f},
        {"translucent frame", CRect(3, 2, 15, 10), all, 1.0f, 0.5f},
        {"both translucent, clipped", CRect(3, 2, 15, 10), CRect(5, 0, 12, 9), 0.25f, 0.75f},
        {"no fill", CRect(3, 2, 15, 10), all, 0.0f, 1.0f},
        {"no frame", CRect(3, 2, 15, 10), all, 1.0f, 0.0f},
        {"opacities past the range", CRect(3, 2, 15, 10), all, 2.0f, kInfinity},
        {"NaN opacity", CRect(3, 2, 15, 10), all, kNaN, kNaN},
        {"empty", CRect(3, 2, 3, 10), all, 1.0f, 1.0f},
        {"inverted", CRect(15, 10, 3, 2), all, 1.0f, 1.0f},
        {"clip misses", CRect(3, 2, 15, 10), CRect(20, 0, 30, 12), 1.0f, 1.0f},
        {"the widest rectangle", CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), all, 1.0f, 1.0f},
    };
    const COLORREF fill = CRDib::RGBA(200, 30, 90, 120), frame = CRDib::RGBA(10, 220, 40, 250);
    for (const int bitsPixel : {16, 24, 32}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << bitsPixel << " bits");
            CRDib once, twice;
            ASSERT_TRUE(once.Create(CSize(kWidth, kHeight), bitsPixel));
            ASSERT_TRUE(twice.Create(CSize(kWidth, kHeight), bitsPixel));
            // A background of every value, padding included.
            const size_t size = static_cast<size_t>(once.GetLineBytes()) * kHeight;
            std::mt19937 random(7);
            for (size_t i = 0; i < size; ++i) once.GetpBits()[i] = twice.GetpBits()[i] = static_cast<BYTE>(random());
            CRDibTools::DrawBoxFillFrame(&once, c.rect, fill, c.fillOpacity, frame, c.frameOpacity, c.clip);
            CRDibTools::DrawBoxFill(&twice, c.rect, fill, c.fillOpacity, c.clip);
            CRDibMonoAPI::DrawBoxFrame(&twice, c.rect, frame, c.frameOpacity, c.clip);
            EXPECT_EQ(std::vector<BYTE>(once.GetpBits(), once.GetpBits() + size),
                      std::vector<BYTE>(twice.GetpBits(), twice.GetpBits() + size));
        }
    }
    CRDibTools::DrawBoxFillFrame(nullptr, CRect(0, 0, 5, 5), fill, 1.0f, frame, 1.0f, CRect(0, 0, 5, 5));
}

}  // namespace
