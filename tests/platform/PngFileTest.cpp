// PNG files: bitmaps and raw surfaces written and read back, and the
// failures reported instead of thrown.
#include "platform/PngFile.h"
#include "platform/CRDibTools.h"
#include "support/PictraTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using pictra_test::PixelAt;

namespace {

// Saves pictures as PNG through both SavePng overloads, one taking a CRDib and one taking raw
// 32-bit pixels with a width and height, and reads them back with LoadPng. The fixture gives each
// test a folder of its own, empty before the body runs and deleted after it, and File builds paths
// inside it. The round trips compare size and colour; the other tests pass unusable input or paths
// and expect false.
class PngFileTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                (std::string("items_png_") + info->test_suite_name() + "_" + info->name() + "_" +
                 std::to_string(std::random_device{}()));
        std::filesystem::remove_all(m_dir);
        // A parameterised test has slashes in both names, such as Depths/PngDibRoundTrip and
        // PixelsComeBackTopDown/0, so the path can be several folders deep and the missing parents
        // must be made too.
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path File(const char* name) const { return m_dir / name; }

    std::filesystem::path m_dir;
};

// Every pixel its own colour, so a flipped or shifted row is seen.
COLORREF PatternColour(int x, int y) {
    // At (4, 2) the blue sum is 270, which RGB cuts to the byte 14; red and green alone still tell
    // the 15 pixels apart, even at five bits a channel.
    return RGB(40 * x + 3, 60 * y + 5, (x * 7 + y * 13) * 5);
}

class PngDibRoundTrip : public PngFileTest, public testing::WithParamInterface<int> {};

TEST_P(PngDibRoundTrip, PixelsComeBackTopDown) {
    const int bitsPixel = GetParam();
    CRDib dib;
    ASSERT_TRUE(dib.Create(CSize(5, 3), bitsPixel));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            CRDibTools::DrawBoxFill(&dib, CRect(x, y, x + 1, y + 1), PatternColour(x, y), 1.0f,
                                    CRect(0, 0, 5, 3));
    }
    ASSERT_TRUE(SavePng(dib, File("dib.png")));
    PngImage image;
    ASSERT_TRUE(LoadPng(File("dib.png"), image));
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Read from the bitmap, not from PatternColour, because 16 bits a pixel cannot hold
            // the full pattern colour.
            const COLORREF stored = PixelAt(dib, x, y);
            // COLORREF keeps red in the low byte, the image keeps it in bits 16 to 23: RGB(43, 5,
            // 35) is 0x0023052B and is expected as 0x2B0523.
            const std::uint32_t expected =
                (GetRValue(stored) << 16) | (GetGValue(stored) << 8) | GetBValue(stored);
            EXPECT_EQ(image.At(x, y), expected) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, PngDibRoundTrip, testing::Values(16, 24, 32));

TEST_F(PngFileTest, RawSurfaceRoundTripIgnoresTheTopByte) {
    const std::vector<std::uint32_t> pixels = {0x00FF0000, 0x0000FF00, 0x000000FF,
                                               0xAA123456, 0x00FFFFFF, 0x00000000};
    ASSERT_TRUE(SavePng(pixels.data(), 3, 2, File("raw.png")));
    PngImage image;
    ASSERT_TRUE(LoadPng(File("raw.png"), image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels,
              (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0}));
    // Row 1 starts at index 3 of the three-wide surface, the pixel saved with 0xAA on top.
    EXPECT_EQ(image.At(0, 1), 0x123456u);
}

TEST_F(PngFileTest, WritingReportsFailures) {
    const std::uint32_t pixel = 0;
    CRDib empty;
    CRDib dib;
    // A valid bitmap, so the failures that use it can only come from the path.
    ASSERT_TRUE(dib.Create(CSize(2, 2), 24));
    EXPECT_FALSE(SavePng(empty, File("empty.png")));
    EXPECT_FALSE(SavePng(dib, m_dir / "no" / "such" / "dir" / "x.png"));
    EXPECT_FALSE(SavePng(dib, m_dir));  // a directory
    EXPECT_FALSE(SavePng(nullptr, 1, 1, File("null.png")));
    EXPECT_FALSE(SavePng(&pixel, 0, 1, File("zero.png")));
    EXPECT_FALSE(SavePng(&pixel, 1, -1, File("negative.png")));
    EXPECT_FALSE(std::filesystem::exists(File("empty.png")));
}

TEST_F(PngFileTest, ReadingReportsFailuresAndKeepsTheImage) {
    PngImage image;
    // A marker value that shows whether a failed load touched the image.
    image.width = 7;
    EXPECT_FALSE(LoadPng(File("missing.png"), image));
    {
        // The inner block closes the stream, so the text is on disk before LoadPng opens the file.
        std::ofstream junk(File("junk.png"), std::ios::binary);
        junk << "this is not a picture";
    }
    EXPECT_FALSE(LoadPng(File("junk.png"), image));

    // A real file cut short.
    const std::vector<std::uint32_t> pixels(64 * 64, 0x00336699);
    ASSERT_TRUE(SavePng(pixels.data(), 64, 64, File("whole.png")));
    const auto size = std::filesystem::file_size(File("whole.png"));
    std::filesystem::copy_file(File("whole.png"), File("cut.png"));
    // The signature at the front survives, so this fails later than the junk file does.
    std::filesystem::resize_file(File("cut.png"), size / 2);
    EXPECT_FALSE(LoadPng(File("cut.png"), image));
    EXPECT_EQ(image.width, 7);
    EXPECT_FALSE(LoadPng(m_dir, image));
}

}  // namespace
